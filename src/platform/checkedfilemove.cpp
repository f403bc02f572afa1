#include "checkedfilemove.h"

#include "platform/checkedfilecopy.h"
#include "platform/loghandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

CheckedFileMove::Result failed(const QString &path, const QString &why)
{
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

bool isThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies a file, a link (as a link) or a whole folder; every file checked.
CheckedFileMove::Result copyTree(const QString &source, const QString &destination)
{
    // A link is copied as a link, so a relative one still points into the
    // moved tree.
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isDir()) {
        const CheckedFileCopy::Result copied = CheckedFileCopy::copyEntry(source, destination);
        return {copied.ok, copied.errorString};
    }
    if (!QDir().mkdir(destination))
        return failed(destination, QStringLiteral("the folder could not be made"));
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        const CheckedFileMove::Result copied = copyTree(source + QLatin1Char('/') + name,
                                                        destination + QLatin1Char('/') + name);
        if (!copied)
            return copied;
    }
    return {true, QString()};
}

// The same bytes, or links with the same text: what a copy of source would be.
bool sameEntry(const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (from.isSymLink() || to.isSymLink()) {
        QByteArray a;
        QByteArray b;
        return from.isSymLink() && to.isSymLink() && CheckedFileCopy::linkText(source, &a) && CheckedFileCopy::linkText(destination, &b) && a == b;
    }
    if (!from.isFile() || !to.isFile() || from.size() != to.size())
        return false;
    QFile a(source);
    QFile b(destination);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        const QByteArray block = a.read(64 * 1024);
        if (block.isEmpty() || block != b.read(block.size()))
            return false;
    }
    return b.atEnd();
}

// Temporary files that copies into folder, cut off, left for these names.
void removeLeftovers(const QString &folder, const QStringList &names)
{
    const QSet<QString> wanted(names.cbegin(), names.cend());
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || wanted.contains(entry.fileName()))
            continue;
        if (!CheckedFileCopy::leftoverOf(entry.fileName(), wanted).isEmpty())
            QFile::remove(entry.filePath());
    }
}

void removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

CheckedFileMove::Result CheckedFileMove::move(const QString &source, const QString &destination)
{
    if (!isThere(source))
        return failed(source, QStringLiteral("no such file or folder"));
    if (isThere(destination))
        return failed(destination, QStringLiteral("already exists"));
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0)
        return {true, QString()};
    if (errno != EXDEV)
        return failed(source, QString::fromLocal8Bit(std::strerror(errno)));

    const Result copied = copyTree(source, destination);
    if (!copied) {
        removeTree(destination);
        return copied;
    }
    removeTree(source);
    if (isThere(source))
        TYO7_DEBUG() << "moved, but the source could not be removed:" << source;
    return {true, QString()};
}

CheckedFileMove::Result CheckedFileMove::merge(const QString &source, const QString &destination,
                                               MergeOptions options)
{
    const QFileInfo info(source);
    // A link to a folder is moved as a link: its target is not ours to empty.
    if (!info.isDir() || info.isSymLink()) {
        // Copied before a move was cut off, while the source was still there.
        if (isThere(destination) && sameEntry(source, destination)) {
            removeTree(source);
            if (isThere(source))
                TYO7_DEBUG() << "already moved, but the source could not be removed:" << source;
            return {true, QString()};
        }
        return move(source, destination);
    }
    const QFileInfo target(destination);
    if (!(options & MakeMissingFolders) && !target.dir().exists())
        return failed(destination, QStringLiteral("the parent folder does not exist"));
    if (!QDir().mkpath(destination) || !QFileInfo(destination).isDir())
        return failed(destination, QStringLiteral("the folder could not be made"));
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    removeLeftovers(destination, entries);
    for (const QString &name : entries) {
        const Result merged = merge(source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name,
                                    options);
        if (!merged)
            return merged;
    }
    // An emptied source folder would block moving the tree back as a whole.
    if (options & RemoveEmptiedFolders)
        QDir().rmdir(source);
    return {true, QString()};
}
