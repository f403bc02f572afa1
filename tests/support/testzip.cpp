/*
 * Builds zip archives for tests in two ways: write goes through QuaZip and sets each entry's Unix
 * mode, while writeRaw assembles stored entries byte by byte, so headers can carry any name, CRC
 * or size. writeRaw keeps local records in one buffer and central records in another, then joins
 * them under an end record.
 */
#include "testzip.h"

#include <QDataStream>
#include <QFile>

#include <quacrc32.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace TestZip {

bool write(const QString &path, const QList<Entry> &entries)
{
    // mdCreate starts a new archive, so a file left from an earlier run is removed first.
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        // The file mode lives in the upper half of the external attributes.
        info.externalAttr = quint32(entry.mode) << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info))
            return false;
        if (file.write(entry.content) != entry.content.size())
            return false;
        // Closing finishes the entry and returns nothing, so its outcome is read from the error
        // code afterwards.
        file.close();
        if (file.getZipError() != 0)
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

bool writeRaw(const QString &path, const QList<RawEntry> &entries)
{
    QByteArray bytes;
    QByteArray directory;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    QDataStream central(&directory, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    central.setByteOrder(QDataStream::LittleEndian);
    const quint16 version = 20;
    const quint16 stored = 0;
    const quint16 dosDate = (1 << 5) | 1;   // 1980-01-01
    for (const RawEntry &entry : entries) {
        // Each local header's offset is kept for its central record. With one-byte names and
        // five-byte contents, the second entry starts at 30 + 1 + 5 = 36.
        const quint32 offset = quint32(bytes.size());
        const quint32 crc = entry.crc ? *entry.crc : QuaCrc32().calculate(entry.content);
        // The declared size may differ from the content, but the compressed size is always the
        // real length, since entries are stored.
        const quint32 size = entry.size ? *entry.size : quint32(entry.content.size());
        const quint32 storedSize = quint32(entry.content.size());
        out << quint32(0x04034b50) << version << quint16(0) << stored << quint16(0) << dosDate << crc
            << storedSize << size << quint16(entry.name.size()) << quint16(0);
        out.writeRawData(entry.name.constData(), entry.name.size());
        out.writeRawData(entry.content.constData(), entry.content.size());
        // The upper byte of version-made-by marks a Unix host, so readers take the external
        // attributes as a Unix mode. Here every entry is declared a regular file.
        central << quint32(0x02014b50) << quint16((3 << 8) | version) << version << quint16(0) << stored
                << quint16(0) << dosDate << crc << storedSize << size << quint16(entry.name.size()) << quint16(0)
                << quint16(0) << quint16(0) << quint16(0) << quint32(regularFile << 16) << offset;
        central.writeRawData(entry.name.constData(), entry.name.size());
    }
    // The central directory follows the last entry's data. The end record gives its offset, its
    // size and the entry count twice.
    const quint32 directoryOffset = quint32(bytes.size());
    out.writeRawData(directory.constData(), directory.size());
    out << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(entries.size()) << quint16(entries.size())
        << quint32(directory.size()) << directoryOffset << quint16(0);

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace TestZip
