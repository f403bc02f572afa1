#include "containedpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ContainedPath::resolved(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QFileInfo(path).absoluteFilePath();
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
