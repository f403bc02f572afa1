#pragma once

#include <QString>
#include <QStringList>

// The vote-reception statistics windows, run modally.
class IStatisticsWindows
{
public:
    virtual ~IStatisticsWindows() = default;

    // Empty arguments open the window without data.
    virtual void showActiveSessionStatistics(const QString &sessionName, const QString &logPath) = 0;
    virtual void showSessionStatistics(const QStringList &sessionNames) = 0;
};
