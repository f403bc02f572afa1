#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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

} // namespace TestZip
