#pragma once

#include <QString>
#include <QStringList>

// Starts a program as a process of its own that outlives this one: by its
// absolute path (no PATH search), with an argument list (no shell), in the
// given current folder. Returns whether the program could be started.
class DetachedLauncher final
{
public:
    static bool start(const QString &absoluteProgram, const QStringList &arguments, const QString &workingFolder);

private:
    DetachedLauncher() = default;
};
