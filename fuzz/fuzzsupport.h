#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one application object on the offscreen
// platform, and a working folder of its own in a temporary folder that is
// also the process's current folder, so the readers' relative paths
// ("./Resources/...") land there and nothing outside it is touched.
namespace FuzzSupport {

// Creates the application and the working folder. This library's
// LLVMFuzzerInitialize calls it for every target before the first input.
void initialize(int *argc, char ***argv);

// Absolute path of a name inside the working folder.
QString path(const QString &relative);

// Writes bytes to a file of the working folder, making its folders; returns
// the absolute path.
QString writeFile(const QString &relative, const QByteArray &bytes);

// Removes a file or folder of the working folder, so no input sees the
// last one's files.
void remove(const QString &relative);

// The input as a byte array (copied: the readers may keep it).
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// The first byte picks one of `choices` readers; the rest is the file.
struct Split
{
    int choice = 0;
    QByteArray rest;
};
Split split(const uint8_t *data, size_t size, int choices);

} // namespace FuzzSupport
