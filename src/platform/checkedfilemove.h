#pragma once

#include <QFlags>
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

    enum MergeOption {
        NoMergeOption = 0,
        MakeMissingFolders = 1,   // the destination's missing parents are made
        RemoveEmptiedFolders = 2, // source folders emptied by the merge go
    };
    Q_DECLARE_FLAGS(MergeOptions, MergeOption)

    static Result move(const QString &source, const QString &destination);
    // Moves a folder into a destination folder that may already exist, entry
    // by entry (each through move()); a file or link is moved as move() does.
    // A name taken at the destination by another file stops the merge there,
    // leaving what was not yet moved in the source. A merge cut off (the
    // process killed) can be run again and finishes the job: a file or link
    // already at the destination and identical to its source counts as moved
    // and its source goes, and the temporary files of copies cut off are
    // removed. Without MakeMissingFolders the destination's parent must exist.
    static Result merge(const QString &source, const QString &destination, MergeOptions options = NoMergeOption);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CheckedFileMove::MergeOptions)
