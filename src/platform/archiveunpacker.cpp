/*
 * Unpacks a zip archive in three phases: it checks the whole listing against naming rules and size
 * limits, streams each file entry into a staging folder inside the target while holding it to its
 * declared size and CRC, and only then renames the staged files over their targets. unpackInto
 * runs the phases in order and returns the first refusal. MadeFolders records each folder created
 * on the way, so unpack can remove the ones left empty when the result fails. Entries are matched
 * across the phases by their position in the listing, and stageEntries checks that position
 * against the zip's own walk.
 */
#include "archiveunpacker.h"

#include "containedpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <quacrc32.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The file-type bits of a Unix mode; within them 0120000 marks a symbolic link.
constexpr quint32 fileTypeMask = 0170000;
constexpr quint32 linkType = 0120000;
// Bytes read per step, and the size of the one buffer streamEntry reuses for every chunk.
constexpr qint64 chunkSize = 64 * 1024;

// A failed Result: ok stays false and files stays empty.
ArchiveUnpacker::Result refused(const QString &why)
{
    ArchiveUnpacker::Result result;
    result.errorString = why;
    return result;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A plain rename replaces an existing target, a link included, in one step on POSIX; on failure
// errno is left set for systemError().
bool renamed(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isLink(const QuaZipFileInfo64 &entry)
{
    // Unix hosts keep the file mode in the upper half of the external
    // attributes; the link type there is a link whoever made the archive.
    return ((entry.externalAttr >> 16) & fileTypeMask) == linkType;
}

// Counts slash and backslash roots and drive letters, so "C:x" is absolute even without a
// separator.
bool isAbsoluteName(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return true;
    return name.size() >= 2 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':');
}

// Zip marks a folder entry by a trailing slash on its name.
bool isFolder(const QuaZipFileInfo64 &entry)
{
    return entry.name.endsWith(QLatin1Char('/'));
}

// cleanPath folds "." and "..", so entry "a/../b" in folder "/t" gives "/t/b"; this form is the
// key for the duplicate check and for placing.
QString targetOf(const QuaZipFileInfo64 &entry, const QString &folder)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + entry.name);
}

// Why the entry may not be unpacked into folder; empty when it may.
QString entryRefusal(const QuaZipFileInfo64 &entry, const QString &folder)
{
    const QString &name = entry.name;
    if (name.isEmpty())
        return QStringLiteral("an entry without a name");
    // The file system would cut the name at the NUL and write another file.
    if (name.contains(QChar(0)))
        return QStringLiteral("the entry %1 has a NUL byte in its name")
            .arg(QString(name).replace(QChar(0), QStringLiteral("\\0")));
    if (isLink(entry))
        return QStringLiteral("the entry %1 is a link").arg(name);
    if (isAbsoluteName(name))
        return QStringLiteral("the entry %1 has an absolute name").arg(name);
    if (!ContainedPath::isInside(folder + QLatin1Char('/') + name, folder))
        return QStringLiteral("the entry %1 would land outside %2").arg(name, QDir::toNativeSeparators(folder));
    return QString();
}

// Why the archive may not be unpacked at all; empty when it may. Sizes are
// those the archive declares; the unpacking holds each entry to its own.
QString archiveRefusal(const QList<QuaZipFileInfo64> &entries, const QString &folder,
                       const ArchiveUnpacker::Limits &limits)
{
    // Cleaned targets seen so far; "a/./x" and "a/x" both clean to folder/a/x, so the second is
    // refused as a duplicate.
    QSet<QString> targets;
    qint64 total = 0;
    for (const QuaZipFileInfo64 &entry : entries) {
        const QString why = entryRefusal(entry, folder);
        if (!why.isEmpty())
            return why;
        const QString target = targetOf(entry, folder);
        if (targets.contains(target))
            return QStringLiteral("the entry %1 names a file of an earlier entry").arg(entry.name);
        targets.insert(target);
        // Compared unsigned, so a huge declared size cannot turn negative and pass.
        if (quint64(entry.uncompressedSize) > quint64(limits.entryBytes))
            return QStringLiteral("the entry %1 is larger than %2 bytes").arg(entry.name).arg(limits.entryBytes);
        // Each size here is at most entryBytes, so the running total cannot overflow before it
        // passes totalBytes and is refused.
        total += qint64(entry.uncompressedSize);
        if (total > limits.totalBytes)
            return QStringLiteral("the archive holds more than %1 bytes").arg(limits.totalBytes);
    }
    return QString();
}

// Folders made on the way, so that a refusal can take them back.
class MadeFolders
{
public:
    bool make(const QString &path)
    {
        QStringList missing;
        // Walks up from path until an existing name, or any link, even a dangling one, is met.
        // prepend orders the missing folders outermost first, so each mkdir finds its parent:
        // "/t/a/b" with only "/t" present gives "/t/a", then "/t/a/b".
        for (QString at = QDir::cleanPath(path); !QFileInfo(at).exists() && !QFileInfo(at).isSymLink();
             at = QFileInfo(at).path()) {
            missing.prepend(at);
            // At the root, path() returns the name itself, which would loop forever.
            if (QFileInfo(at).path() == at)
                break;
        }
        for (const QString &folder : qAsConst(missing)) {
            if (!QDir().mkdir(folder))
                return false;
            m_made.append(folder);
        }
        // False when something other than a folder already sits at path.
        return QFileInfo(path).isDir();
    }

    // Only folders left empty go.
    void removeAll()
    {
        // Newest first, so children go before their parents; rmdir fails on a folder that is not
        // empty, which leaves alone anything with files in it.
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it)
            QDir().rmdir(*it);
        m_made.clear();
    }

private:
    QStringList m_made;
};

// Streams the zip's current entry into path, holding it to the size and the
// CRC its header declares.
QString streamEntry(QuaZip &zip, const QuaZipFileInfo64 &entry, const QString &path, bool scratch)
{
    const QString unreadable = QStringLiteral("the entry %1 cannot be read").arg(entry.name);
    // Opens the zip's current entry, the one stageEntries has just moved to.
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return unreadable;
    QFile out(path);
    // NewOnly: the staged name must not exist yet. Unbuffered makes a write error show up at
    // write(), not later.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), out.errorString());

    QuaCrc32 crc;
    QByteArray buffer(int(chunkSize), Qt::Uninitialized);
    qint64 size = 0;
    while (true) {
        const qint64 n = in.read(buffer.data(), chunkSize);
        if (n < 0)
            return unreadable;
        if (n == 0)
            break;
        size += n;
        // Stops at the first byte past the declared size, so a header that understates its size
        // cannot fill the disk beyond the limits.
        if (quint64(size) > entry.uncompressedSize)
            return QStringLiteral("the entry %1 is longer than its header says").arg(entry.name);
        const QByteArray chunk = QByteArray::fromRawData(buffer.constData(), int(n));
        crc.update(chunk);
        if (out.write(chunk) != n)
            return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), out.errorString());
    }
    in.close();
    // All three must agree: no library error after close, exactly the declared byte count, and a
    // running CRC equal to the header's.
    if (in.getZipError() != UNZ_OK || quint64(size) != entry.uncompressedSize || crc.value() != entry.crc)
        return QStringLiteral("the entry %1 is damaged: it does not match its size or checksum").arg(entry.name);
    // Unless scratch, the data is on the disk before a rename makes it visible.
    if (!scratch && ::fsync(out.handle()) != 0)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), systemError());
    out.close();
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), out.errorString());
    return QString();
}

QString stagedPath(const QString &staging, int index)
{
    // Named by listing index, not by entry name, which ties each staged file to its entry in
    // placeEntries.
    return staging + QLatin1Char('/') + QString::number(index);
}

// Every file entry, whole and checked, into the staging folder.
QString stageEntries(QuaZip &zip, const QList<QuaZipFileInfo64> &entries, const QString &staging, bool scratch)
{
    int index = 0;
    // index advances with every goToNextFile, folders included, so it stays in step with the order
    // of getFileInfoList64.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (index >= entries.size())
            return QStringLiteral("the archive changed while it was read");
        if (isFolder(entries.at(index)))
            continue;
        const QString why = streamEntry(zip, entries.at(index), stagedPath(staging, index), scratch);
        if (!why.isEmpty())
            return why;
    }
    // The walk ends when goToNextFile returns false; an error at that point, or fewer files than
    // listed, is refused.
    if (zip.getZipError() != UNZ_OK || index != entries.size())
        return QStringLiteral("the archive cannot be read to its end");
    return QString();
}

// A file put in place, and the file it replaced (kept in the staging folder).
struct Placed
{
    QString target;
    QString replaced;
};

// Latest first. Each target is removed and its old file renamed back; duplicates were refused, so
// no target appears twice.
void putBack(const QList<Placed> &placed)
{
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        QFile::remove(it->target);
        if (!it->replaced.isEmpty())
            renamed(it->replaced, it->target);
    }
}

// Moves the staged files to their places, each replacing what is there;
// on a failure the files already moved are taken back and replaced ones
// restored.
QString placeEntries(const QList<QuaZipFileInfo64> &entries, const QString &folder, const QString &staging,
                     MadeFolders &made, QStringList *files)
{
    QList<Placed> placed;
    const auto fail = [&placed](const QString &why) {
        putBack(placed);
        return why;
    };
    for (int index = 0; index < entries.size(); ++index) {
        const QuaZipFileInfo64 &entry = entries.at(index);
        const QString target = targetOf(entry, folder);
        // For a folder entry the target itself is made; for a file entry, its parent.
        const QString parent = isFolder(entry) ? target : QFileInfo(target).path();
        if (!made.make(parent))
            return fail(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(parent)));
        // Checked again: a folder made for an earlier entry is on the way now.
        if (!ContainedPath::isInside(target, folder))
            return fail(QStringLiteral("the entry %1 would land outside %2")
                            .arg(entry.name, QDir::toNativeSeparators(folder)));
        if (isFolder(entry))
            continue;
        const QFileInfo there(target);
        Placed now{target, QString()};
        // A real folder in the way is refused, while a link to a folder counts as a file and is
        // replaced.
        if (there.isDir() && !there.isSymLink())
            return fail(QStringLiteral("the entry %1 would replace a folder").arg(entry.name));
        if (there.exists() || there.isSymLink()) {
            // The old file moves into staging: on success it goes with the staging folder, and on
            // failure putBack restores it.
            now.replaced = staging + QStringLiteral("/replaced-") + QString::number(index);
            if (!renamed(target, now.replaced))
                return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), systemError()));
        }
        // When this move fails, the old file just set aside goes back first; fail() then undoes
        // the earlier entries.
        if (!renamed(stagedPath(staging, index), target)) {
            const QString why = systemError();
            if (!now.replaced.isEmpty())
                renamed(now.replaced, target);
            return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), why));
        }
        placed.append(now);
        // On a later failure, unpackInto returns a fresh refused Result, so paths gathered here
        // are dropped.
        files->append(target);
    }
    return QString();
}

ArchiveUnpacker::Result unpackInto(const QString &archive, const QString &folder, bool scratch,
                                   const ArchiveUnpacker::Limits &limits, MadeFolders &made)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return refused(QStringLiteral("%1 cannot be read as an archive").arg(QDir::toNativeSeparators(archive)));
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        return refused(QStringLiteral("%1 cannot be read as an archive").arg(QDir::toNativeSeparators(archive)));

    // Made first, because the staging folder is created inside it; on a refusal, unpack removes it
    // again if it is left empty.
    if (!made.make(folder))
        return refused(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    const QString why = archiveRefusal(entries, folder, limits);
    if (!why.isEmpty())
        return refused(why);

    // Inside the target, so every entry reaches its place by a rename.
    QTemporaryDir staging(folder + QStringLiteral("/.unpacking-XXXXXX"));
    if (!staging.isValid())
        return refused(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), staging.errorString()));
    const QString unstaged = stageEntries(zip, entries, staging.path(), scratch);
    if (!unstaged.isEmpty())
        return refused(unstaged);
    // Everything is staged by now, and placing reads nothing more from the archive.
    zip.close();
    ArchiveUnpacker::Result result;
    const QString unplaced = placeEntries(entries, folder, staging.path(), made, &result.files);
    if (!unplaced.isEmpty())
        return refused(unplaced);
    // On return, the QTemporaryDir deletes the staging folder along with the replaced files kept
    // in it.
    result.ok = true;
    return result;
}

} // namespace

ArchiveUnpacker::Result ArchiveUnpacker::unpack(const QString &archive, const QString &folder, bool scratch)
{
    // Default Limits: 64 MiB per entry and 256 MiB in all.
    return unpack(archive, folder, scratch, Limits());
}

ArchiveUnpacker::Result ArchiveUnpacker::unpack(const QString &archive, const QString &folder, bool scratch,
                                                const Limits &limits)
{
    MadeFolders made;
    // made lives here rather than in unpackInto so that it outlasts the staging folder, whose
    // removal empties folders made on the way.
    const Result result = unpackInto(archive, folder, scratch, limits, made);
    // The staging folder is gone by now, so an emptied target can go too.
    if (!result)
        made.removeAll();
    return result;
}
