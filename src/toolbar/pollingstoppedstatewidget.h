#pragma once

#include <QWidget>

class QLabel;

// The panel that reads "Polling stopped"; the toolbar keeps it as the second
// page of its panel stack.
class PollingStoppedStateWidget final : public QWidget
{
    Q_OBJECT
public:
    explicit PollingStoppedStateWidget(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
