#include "checkedfilecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 chunkSize = 64 * 1024;
// The temporary file beside the destination: "." + name + the marker + six
// letters or digits. The marker tells it apart from a user's ".name.backup",
// so a merge run again removes only what a copy cut off left behind.
const QLatin1String temporaryPrefix(".");
const QLatin1String temporaryMarker(".tallyo-copy-");
const QLatin1String temporarySuffix("XXXXXX");

CheckedFileCopy::Result failed(const QString &path, const QString &why)
{
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads a full block (fewer bytes only at the end of the file); -1 on error.
qint64 readBlock(QFile &file, char *block)
{
    qint64 got = 0;
    while (got < chunkSize) {
        const qint64 n = file.read(block + got, chunkSize - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Reads both files back from their start and compares them byte for byte: a
// plain comparison checks the copy as surely as a digest of each and costs a
// small part of it, which counts for the pictures a report copies.
bool sameContent(QFile &source, QFile &copy)
{
    if (!source.seek(0) || !copy.seek(0))
        return false;
    QByteArray a(int(chunkSize), Qt::Uninitialized);
    QByteArray b(int(chunkSize), Qt::Uninitialized);
    while (true) {
        const qint64 m = readBlock(source, a.data());
        const qint64 n = readBlock(copy, b.data());
        if (m < 0 || n < 0 || m != n)
            return false;
        if (m == 0)
            return true;
        if (std::memcmp(a.constData(), b.constData(), size_t(m)) != 0)
            return false;
    }
}

} // namespace

CheckedFileCopy::Result CheckedFileCopy::copy(const QString &source, const QString &destination, bool scratch)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(source, in.errorString());
    if (destination.isEmpty() || QFileInfo(destination).isDir())
        return failed(destination, QStringLiteral("not a file name"));

    const QFileInfo target(destination);
    QTemporaryFile out(target.absolutePath() + QLatin1Char('/') + temporaryPrefix + target.fileName()
                       + temporaryMarker + temporarySuffix);
    if (!out.open())
        return failed(destination, out.errorString());

    qint64 size = 0;
    QByteArray block(int(chunkSize), Qt::Uninitialized);
    while (true) {
        const qint64 got = readBlock(in, block.data());
        if (got < 0)
            return failed(source, in.errorString());
        if (got == 0)
            break;
        size += got;
        if (out.write(block.constData(), got) != got)
            return failed(destination, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return failed(source, in.errorString());
    if (!out.flush())
        return failed(destination, out.errorString());
    if (!scratch && ::fsync(out.handle()) != 0)
        return failed(destination, systemError());

    if (out.size() != size || !sameContent(in, out))
        return failed(destination, QStringLiteral("the copy does not match its source"));
    if (!out.setPermissions(in.permissions()))
        return failed(destination, out.errorString());

    // rename(2) replaces the destination in one step and never copies.
    const QByteArray from = QFile::encodeName(out.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        return failed(destination, systemError());
    out.setAutoRemove(false);
    return {true, {}};
}

QString CheckedFileCopy::leftoverOf(const QString &fileName)
{
    static const QRegularExpression leftover(QStringLiteral("^\\.(.+)") + QRegularExpression::escape(temporaryMarker)
                                             + QStringLiteral("[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = leftover.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}
