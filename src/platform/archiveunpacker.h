#pragma once

#include <QString>
#include <QStringList>

// The one way the application unpacks a zip archive. Every entry is checked
// before anything is written: a link entry, an absolute name or a name that
// would land outside the target folder (through "..", or through a link
// already in the folder) refuses the whole archive. Files replace files of
// the same name through the checked atomic writer, so an existing link is
// replaced, never written through.
class ArchiveUnpacker final
{
public:
    struct Result
    {
        bool ok = false;
        QStringList files;     // absolute paths of the files written, in archive order
        QString errorString;   // empty when ok
        explicit operator bool() const { return ok; }
    };

    // Unpacks archive into folder, which is created when missing. Scratch
    // files (a private working folder's, read back by this process only)
    // are not synced to the disk.
    static Result unpack(const QString &archive, const QString &folder, bool scratch = false);
};
