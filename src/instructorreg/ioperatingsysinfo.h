#pragma once

#include <QObject>
#include <QString>

// The name and version of the operating system, for the registration record.
// One instance must not be called from two threads at once: platformVersion()
// writes m_platformVersion.
class IOperatingSysInfo : public QObject
{
    Q_OBJECT
public:
    explicit IOperatingSysInfo(QObject *parent = nullptr) : QObject(parent) {}
    ~IOperatingSysInfo() override = default;

    virtual QString platform() = 0;
    virtual QString platformVersion() = 0;

protected:
    QString m_platformVersion;
};
