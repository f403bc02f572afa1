#pragma once

#include <QString>

// Answers "where is the working folder": the folder that holds the
// application bundle. Every path of the application's data starts there.
// Tests point it at a temporary folder with setPath().
class WorkingFolder final
{
public:
    // The executable's folder cut three times at its last "/":
    // <working folder>/tallyo.app/Contents/MacOS -> <working folder>.
    static QString fromExecutableDir(const QString &executableDir);

    // The working folder; before setPath() it is derived from the running
    // executable.
    static QString path();
    static void setPath(const QString &path);

    // Makes the working folder the process's current folder.
    static bool makeCurrent();

    // Absolute path of a name inside the working folder.
    static QString filePath(const QString &relative);
};
