/*
 * Keeps one process-wide working folder behind a mutex. path() derives it on first use from the
 * executable's folder, unless setPath() has stored one, and makeCurrent() and filePath() build on
 * path(). A stored empty path is derived again on the next call, and before a QCoreApplication
 * exists path() returns empty.
 */
#include "workingfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_mutex;
QString s_path;
}

QString WorkingFolder::fromExecutableDir(const QString &executableDir)
{
    QString folder = executableDir;
    // With fewer than three slashes the cuts stop early: "a/b" gives "a".
    for (int i = 0; i < 3; ++i) {
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        folder = folder.left(slash);
    }
    return folder;
}

QString WorkingFolder::path()
{
    QMutexLocker lock(&s_mutex);
    if (s_path.isEmpty() && QCoreApplication::instance())
        s_path = fromExecutableDir(QCoreApplication::applicationDirPath());
    return s_path;
}

void WorkingFolder::setPath(const QString &path)
{
    QMutexLocker lock(&s_mutex);
    s_path = path;
}

bool WorkingFolder::makeCurrent()
{
    return QDir::setCurrent(path());
}

QString WorkingFolder::filePath(const QString &relative)
{
    return QDir(path()).filePath(relative);
}
