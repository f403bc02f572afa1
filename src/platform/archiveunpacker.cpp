#include "archiveunpacker.h"

#include "atomicfilewriter.h"
#include "containedpath.h"

#include <QDir>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

constexpr quint32 fileTypeMask = 0170000;
constexpr quint32 linkType = 0120000;

ArchiveUnpacker::Result refused(const QString &why)
{
    ArchiveUnpacker::Result result;
    result.errorString = why;
    return result;
}

bool isLink(const QuaZipFileInfo64 &entry)
{
    // Unix hosts keep the file mode in the upper half of the external
    // attributes; the link type there is a link whoever made the archive.
    return ((entry.externalAttr >> 16) & fileTypeMask) == linkType;
}

bool isAbsoluteName(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return true;
    return name.size() >= 2 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':');
}

// Why the entry may not be unpacked into folder; empty when it may.
QString entryRefusal(const QuaZipFileInfo64 &entry, const QString &folder)
{
    const QString &name = entry.name;
    if (name.isEmpty())
        return QStringLiteral("an entry without a name");
    if (isLink(entry))
        return QStringLiteral("the entry %1 is a link").arg(name);
    if (isAbsoluteName(name))
        return QStringLiteral("the entry %1 has an absolute name").arg(name);
    if (!ContainedPath::isInside(folder + QLatin1Char('/') + name, folder))
        return QStringLiteral("the entry %1 would land outside %2").arg(name, QDir::toNativeSeparators(folder));
    return QString();
}

bool readEntry(QuaZip &zip, const QString &name, QByteArray *bytes)
{
    if (!zip.setCurrentFile(name))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    file.close();
    // Closing checks the entry's CRC.
    return file.getZipError() == UNZ_OK;
}

} // namespace

ArchiveUnpacker::Result ArchiveUnpacker::unpack(const QString &archive, const QString &folder, bool scratch)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return refused(QStringLiteral("%1 cannot be read as an archive").arg(QDir::toNativeSeparators(archive)));
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        return refused(QStringLiteral("%1 cannot be read as an archive").arg(QDir::toNativeSeparators(archive)));

    if (!QDir().mkpath(folder))
        return refused(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    for (const QuaZipFileInfo64 &entry : entries) {
        const QString why = entryRefusal(entry, folder);
        if (!why.isEmpty())
            return refused(why);
    }

    Result result;
    for (const QuaZipFileInfo64 &entry : entries) {
        const QString target = QDir::cleanPath(folder + QLatin1Char('/') + entry.name);
        // Checked again: a folder made for an earlier entry is on the way now.
        if (!ContainedPath::isInside(target, folder))
            return refused(QStringLiteral("the entry %1 would land outside %2")
                               .arg(entry.name, QDir::toNativeSeparators(folder)));
        if (entry.name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return refused(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(target)));
            continue;
        }
        QByteArray bytes;
        if (!readEntry(zip, entry.name, &bytes))
            return refused(QStringLiteral("the entry %1 cannot be read").arg(entry.name));
        if (!QDir().mkpath(QFileInfo(target).path()))
            return refused(QStringLiteral("the folder %1 cannot be made")
                               .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
        const AtomicFileWriter::Result written =
            scratch ? AtomicFileWriter::writeScratch(target, bytes) : AtomicFileWriter::write(target, bytes);
        if (!written)
            return refused(written.errorString);
        result.files.append(target);
    }
    zip.close();
    result.ok = true;
    return result;
}
