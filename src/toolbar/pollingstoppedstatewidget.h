#pragma once

#include <QWidget>

// The panel that reads "Polling stopped"; the toolbar keeps it as the second
// page of its panel stack.
class PollingStoppedStateWidget final : public QWidget
{
    Q_OBJECT
public:
    explicit PollingStoppedStateWidget(QWidget *parent = nullptr);
};
