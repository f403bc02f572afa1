#pragma once

#include <QString>

// The system version read from a version text such as
// "Version 10.12.5 (Build 16F73)" and whether that system has App Nap.
class MacSystemVersion
{
public:
    explicit MacSystemVersion(const QString &versionText);

    // The second blank-separated word, such as "10.12.5"; empty without one.
    QString version() const { return m_version; }
    // First and second numbers of the version; 0 when missing or not a number.
    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }

    // App Nap exists from 10.9 on, including every later major version.
    bool hasAppNap() const;

private:
    QString m_version;
    int m_major = 0;
    int m_minor = 0;
};
