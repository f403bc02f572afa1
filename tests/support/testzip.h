#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Writes zip archives entry by entry, including entries that no well-behaved
// packer makes: links, absolute names, names with "..".
namespace TestZip {

constexpr unsigned regularFile = 0100644;
constexpr unsigned symbolicLink = 0120777;

struct Entry
{
    QString name;
    QByteArray content;              // a link's content is its target
    unsigned mode = regularFile;     // Unix file type and permissions
};

bool write(const QString &path, const QList<Entry> &entries);

// An entry stored as written, byte for byte, with the header saying what the
// test wants: a name with any bytes in it, a CRC or a size that is not the
// content's.
struct RawEntry
{
    QByteArray name;
    QByteArray content;
    std::optional<quint32> crc;      // the content's own when not given
    std::optional<quint32> size;     // the content's own when not given
};

// Writes the entries uncompressed, without any library, so that nothing
// corrects what the headers say.
bool writeRaw(const QString &path, const QList<RawEntry> &entries);

} // namespace TestZip
