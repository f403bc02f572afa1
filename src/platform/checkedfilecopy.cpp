#include "checkedfilecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <climits>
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
// Where that name would not fit the file system, the short form stands for
// the destination's name by a digest of it: ".tallyo-copy-" + 16 hex digits
// + "-" + six letters or digits, so a clean-up still tells whose it is.
const QLatin1String shortTemporaryPrefix(".tallyo-copy-");
constexpr int shortTemporaryDigestLength = 16;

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

// The longest file name, in bytes, that the file system holding folder
// takes (ecryptfs: 143). Capped at NAME_MAX: vfat reports a byte budget
// (1530) for names it limits to 255 UTF-16 units, which 255 bytes never pass.
qint64 copyNameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0)
        return NAME_MAX;
    return std::min<qint64>(limit, NAME_MAX);
}

QString shortTemporaryDigest(const QString &name)
{
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(shortTemporaryDigestLength));
}

QString temporaryTemplate(const QFileInfo &target)
{
    const QString folder = target.absolutePath() + QLatin1Char('/');
    const QString full = temporaryPrefix + target.fileName() + temporaryMarker + temporarySuffix;
    if (QFile::encodeName(full).size() <= copyNameLimit(target.absolutePath()))
        return folder + full;
    return folder + shortTemporaryPrefix + shortTemporaryDigest(target.fileName()) + QLatin1Char('-')
           + temporarySuffix;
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
    QTemporaryFile out(temporaryTemplate(target));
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

    // Qt names a temporary file made with O_TMPFILE only when asked, and
    // keeps the reason a naming failed to itself; errno still holds it.
    errno = 0;
    const QString temporary = out.fileName();
    if (temporary.isEmpty())
        return failed(destination,
                      errno != 0 ? systemError() : QStringLiteral("the temporary file could not be named"));

    // rename(2) replaces the destination in one step and never copies.
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        return failed(destination, systemError());
    out.setAutoRemove(false);
    return {true, {}};
}

CheckedFileCopy::Result CheckedFileCopy::copyEntry(const QString &source, const QString &destination)
{
    if (!QFileInfo(source).isSymLink())
        return copy(source, destination);
    QByteArray target;
    if (!linkText(source, &target))
        return failed(source, systemError());
    if (::symlink(target.constData(), QFile::encodeName(destination).constData()) != 0)
        return failed(destination, systemError());
    return {true, {}};
}

bool CheckedFileCopy::linkText(const QString &link, QByteArray *text)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target - 1);
    if (length < 0)
        return false;
    *text = QByteArray(target, int(length));
    return true;
}

QString CheckedFileCopy::leftoverOf(const QString &fileName, const QSet<QString> &names)
{
    static const QRegularExpression full(QStringLiteral("^\\.(.+)") + QRegularExpression::escape(temporaryMarker)
                                         + QStringLiteral("[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = full.match(fileName);
    if (match.hasMatch())
        return names.contains(match.captured(1)) ? match.captured(1) : QString();

    static const QRegularExpression shortForm(QStringLiteral("^") + QRegularExpression::escape(shortTemporaryPrefix)
                                              + QStringLiteral("([0-9a-f]{%1})-[A-Za-z0-9]{6}$")
                                                    .arg(shortTemporaryDigestLength));
    const QRegularExpressionMatch shortMatch = shortForm.match(fileName);
    if (!shortMatch.hasMatch())
        return QString();
    const QString digest = shortMatch.captured(1);
    for (const QString &name : names) {
        if (shortTemporaryDigest(name) == digest)
            return name;
    }
    return QString();
}
