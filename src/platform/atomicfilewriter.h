#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The one way the application writes a data file. The bytes go to a
// temporary file beside the target, unbuffered, so a full disk or a file-size
// limit shows at the write itself; the file is flushed and synced before it
// replaces the target. On any failure the temporary file is dropped and the
// old file stays byte for byte.
class AtomicFileWriter final
{
public:
    struct Result
    {
        bool ok = false;
        QString errorString;   // empty when ok
        explicit operator bool() const { return ok; }
    };

    // Writes data to path. permissions, when given, are applied before the
    // file becomes visible (0600 for files that hold credentials).
    static Result write(const QString &path, const QByteArray &data,
                        QFileDevice::Permissions permissions = {});

    // For a scratch file of a private working folder that this process reads
    // back and then drops or rebuilds, never for a file a user or another
    // program keeps: written as a new file in place of the old one and not
    // synced. Every write and the close are still checked; a failure leaves
    // no file.
    static Result writeScratch(const QString &path, const QByteArray &data);

    // For one file of a batch that is synced as a whole once the batch is
    // written (see syncFileSystemOf): replaces the target in one step, as
    // write() does, but without waiting for the disk. A failure leaves the
    // old file as it was.
    static Result writeUnsynced(const QString &path, const QByteArray &data);

    // Waits until everything written to the file system that holds folder
    // is on the disk: one wait for a whole batch of unsynced files.
    static Result syncFileSystemOf(const QString &folder);

    // Owner read/write only, for files that hold passwords, keys or tokens.
    static QFileDevice::Permissions ownerOnly();
};
