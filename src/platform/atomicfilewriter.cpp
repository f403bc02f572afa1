#include "atomicfilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

AtomicFileWriter::Result failed(const QString &path, const QString &why)
{
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

bool writeAll(QFileDevice &file, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes all of `data` into the open, new file `file` and closes it; on any
// failure removes the file and says why (empty when all went well).
QString writeAndCloseOrRemove(QFile &file, const QByteArray &data)
{
    bool written = writeAll(file, data) && file.error() == QFileDevice::NoError;
    if (written) {
        file.close();
        written = file.error() == QFileDevice::NoError;
    }
    if (written)
        return {};
    QString why = file.errorString();
    file.close();
    QFile::remove(file.fileName());
    return why.isEmpty() ? QStringLiteral("write failed") : why;
}

} // namespace

AtomicFileWriter::Result AtomicFileWriter::write(const QString &path, const QByteArray &data,
                                                 QFileDevice::Permissions permissions)
{
    if (path.isEmpty())
        return failed(path, QStringLiteral("no file name"));

    QSaveFile file(path);
    // Writing in place would leave a cut-short file behind on failure.
    file.setDirectWriteFallback(false);
    // Unbuffered: QSaveFile otherwise holds up to 16 KiB and only finds out at
    // commit() that the disk is full, after which it renames the short file in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString());

    if (!writeAll(file, data) || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, why);
    }
    if (!file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, why);
    }
    if (::fsync(file.handle()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return failed(path, why);
    }
    if (permissions && !file.setPermissions(permissions)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, why);
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return {true, {}};
}

AtomicFileWriter::Result AtomicFileWriter::writeScratch(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return failed(path, QStringLiteral("no file name"));
    // QSaveFile syncs on commit whatever it is told, so a plain file. What
    // sits at the path goes first and the file must be new: a link there is
    // replaced, never written through.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString());
    const QString why = writeAndCloseOrRemove(file, data);
    if (!why.isEmpty())
        return failed(path, why);
    return {true, {}};
}

AtomicFileWriter::Result AtomicFileWriter::writeUnsynced(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return failed(path, QStringLiteral("no file name"));
    // A new file beside the target: a link at the path is replaced by the
    // rename, never written through.
    QString temporary;
    QFile file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = QStringLiteral("%1.%2.%3.new").arg(path).arg(QCoreApplication::applicationPid()).arg(attempt);
        file.setFileName(temporary);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(temporary))
            return failed(path, file.errorString());
    }
    if (!file.isOpen())
        return failed(path, file.errorString());
    const QString why = writeAndCloseOrRemove(file, data);
    if (!why.isEmpty())
        return failed(path, why);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return failed(path, why);
    }
    return {true, {}};
}

AtomicFileWriter::Result AtomicFileWriter::syncFileSystemOf(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(folder, QString::fromLocal8Bit(std::strerror(errno)));
    // The folder's own entries are synced too, so the new names survive.
    const bool synced = ::syncfs(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    if (!synced)
        return failed(folder, QString::fromLocal8Bit(std::strerror(error)));
    return {true, {}};
}

QFileDevice::Permissions AtomicFileWriter::ownerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}
