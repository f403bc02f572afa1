#include "containedpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ContainedPath::resolved(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Not QFileInfo::absoluteFilePath(): it drops "link/.." by its text,
    // where the file system goes to the link target's parent.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // current holds no link, so its parent is the real one.
            current = QFileInfo(current).path();
            continue;
        }
        current = QDir::cleanPath(current + QLatin1Char('/') + part);
        const QFileInfo info(current);
        if (!info.isSymLink() && !info.exists())
            continue;
        // A link that leads nowhere, or round in a loop.
        if (!info.exists())
            return QString();
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty())
            return QString();
        current = canonical;
    }
    return current;
}

bool ContainedPath::isInside(const QString &path, const QString &folder)
{
    const QString target = resolved(path);
    const QString root = resolved(folder);
    if (target.isEmpty() || root.isEmpty() || target == root)
        return false;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return target.startsWith(prefix);
}
