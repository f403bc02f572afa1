#pragma once

#include <QObject>
#include <QString>

// Holds the title of the settings dialog's mobile tab.
class Branding final : public QObject
{
    Q_OBJECT
public:
    explicit Branding(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    static const QString MobileBrand;
};
