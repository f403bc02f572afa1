#pragma once

#include <QString>
#include <QStringList>

// The one way the application unpacks a zip archive. Every entry is checked
// before anything is written: a link entry, an absolute name, a name with a
// NUL byte, two entries that land on one file, an entry or an archive larger
// than the limits, or a name that would land outside the target folder
// (through "..", or through a link already in the folder) refuses the whole
// archive. Entries are streamed into a scratch folder inside the target and
// each one's size and CRC checked; only when all of them are whole do they
// replace the files of the same names, by rename, so an existing link is
// replaced, never written through. A refused archive leaves the folder as it
// was.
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

    // How much one archive may unpack, in bytes. The defaults leave report
    // templates plenty of room.
    struct Limits
    {
        qint64 entryBytes = 64LL * 1024 * 1024;
        qint64 totalBytes = 256LL * 1024 * 1024;
    };

    // Unpacks archive into folder, which is created when missing. Scratch
    // files (a private working folder's, read back by this process only)
    // are not synced to the disk.
    static Result unpack(const QString &archive, const QString &folder, bool scratch = false);
    static Result unpack(const QString &archive, const QString &folder, bool scratch, const Limits &limits);
};
