#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Bytes for file tests: recognisable content of any size, and a file's
// content (or a marker when it cannot be read).
namespace TestBytes {

inline QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace TestBytes
