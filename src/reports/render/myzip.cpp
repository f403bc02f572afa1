#include "reports/render/myzip.h"

#include "platform/loghandlers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace {

// Pictures are compressed already: deflating them again costs time and
// saves nothing, so they are stored as they are.
bool isCompressedAlready(const QString &name)
{
    static const QStringList kinds{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("gif")};
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

bool addFile(QuaZip &zip, const QString &path, const QString &entry)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const bool store = isCompressedAlready(entry);
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry, path), nullptr, 0, store ? 0 : Z_DEFLATED,
                  store ? Z_NO_COMPRESSION : Z_DEFAULT_COMPRESSION))
        return false;
    char buffer[64 * 1024];
    while (true) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return false;
    }
    out.close();
    return out.getZipError() == ZIP_OK;
}

// Folders first, each as its own entry, then the files, as the packer the
// templates were made with lays out a package.
bool addFolder(QuaZip &zip, const QDir &top, const QString &folder)
{
    const QDir dir(folder);
    if (folder != top.absolutePath()) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(top.relativeFilePath(folder) + QLatin1Char('/'), folder),
                        nullptr, 0, 0))
            return false;
        entry.close();
    }
    for (const QFileInfo &sub : dir.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot)) {
        if (sub.isDir() && !addFolder(zip, top, sub.absoluteFilePath()))
            return false;
    }
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files)) {
        if (file.isFile() && file.absoluteFilePath() != zip.getZipName()
            && !addFile(zip, file.absoluteFilePath(), top.relativeFilePath(file.absoluteFilePath())))
            return false;
    }
    return true;
}

// Walks folder into the open package; false when anything could not be added.
bool packInto(QuaZip &zip, const QDir &top)
{
    bool packed = addFolder(zip, top, top.absolutePath());
    // The walk leaves hidden files out, and the package's relations file is one.
    const QString relsFile = top.absoluteFilePath(QStringLiteral("_rels/.rels"));
    if (packed && QFileInfo(relsFile).isFile())
        packed = addFile(zip, relsFile, QStringLiteral("_rels/.rels"));
    zip.close();
    return packed && zip.getZipError() == ZIP_OK;
}

} // namespace

int MyZip::zipFolder(QString, QString packagePath, QString folder)
{
    TYO7_DEBUG() << "::MyZip::zipFolder(void) \t\t" << __FILE__ << "(" << __LINE__ << ")"
                 << __DATE__ << __TIME__;
    const QDir top(QFileInfo(folder).absoluteFilePath());
    QuaZip zip(packagePath);
    QDir().mkpath(QFileInfo(packagePath).absolutePath());
    if (!top.exists() || !zip.open(QuaZip::mdCreate)) {
        QFile::remove(packagePath);
        return 123;
    }
    // A failed walk leaves no package.
    if (!packInto(zip, top))
        QFile::remove(packagePath);
    return 123;
}

QByteArray MyZip::packFolder(const QString &folder)
{
    TYO7_DEBUG() << "::MyZip::packFolder(void) \t\t" << __FILE__ << "(" << __LINE__ << ")"
                 << __DATE__ << __TIME__;
    const QDir top(QFileInfo(folder).absoluteFilePath());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!top.exists() || !zip.open(QuaZip::mdCreate) || !packInto(zip, top))
        return QByteArray();
    return bytes;
}
