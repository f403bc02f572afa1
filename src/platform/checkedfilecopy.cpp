#include "checkedfilecopy.h"

#include <QCryptographicHash>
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
// The temporary file beside the destination: "." + name + "." + six letters.
const QLatin1String temporaryPrefix(".");
const QLatin1String temporarySuffix(".XXXXXX");

CheckedFileCopy::Result failed(const QString &path, const QString &why)
{
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads the whole file back from its start; the hash of what is there.
bool hashOf(QFile &file, QByteArray *hash)
{
    if (!file.seek(0))
        return false;
    QCryptographicHash sum(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray block = file.read(chunkSize);
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        sum.addData(block);
    }
    *hash = sum.result();
    return file.error() == QFileDevice::NoError;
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
                       + temporarySuffix);
    if (!out.open())
        return failed(destination, out.errorString());

    QCryptographicHash sum(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!in.atEnd()) {
        const QByteArray block = in.read(chunkSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return failed(source, in.errorString());
        sum.addData(block);
        size += block.size();
        if (out.write(block) != block.size())
            return failed(destination, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return failed(source, in.errorString());
    if (!out.flush())
        return failed(destination, out.errorString());
    if (!scratch && ::fsync(out.handle()) != 0)
        return failed(destination, systemError());

    QByteArray copied;
    if (!hashOf(out, &copied) || out.size() != size || copied != sum.result())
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
    static const QRegularExpression leftover(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = leftover.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}
