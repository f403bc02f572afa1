#pragma once

#include <QString>

// The one way the application moves a file or a folder. QFile::rename falls
// back to an unchecked copy across file systems; here a move within one file
// system is a plain rename, and across file systems every file goes through
// CheckedFileCopy and the source is removed only once the whole destination
// is in place. Like QFile::rename, an existing destination is never replaced.
class CheckedFileMove final
{
public:
    struct Result
    {
        bool ok = false;
        QString errorString;   // empty when ok
        explicit operator bool() const { return ok; }
    };

    static Result move(const QString &source, const QString &destination);
};
