/*
 * Points the application's working folder and the process's current folder at a fresh temporary
 * folder, after saving both so the destructor can put them back. writeFile and readFile resolve
 * relative paths inside that folder.
 */
#include "tempworkingfolder.h"

#include "platform/workingfolder.h"

#include <QFile>
#include <QFileInfo>

TempWorkingFolder::TempWorkingFolder()
    : m_previousCurrent(QDir::currentPath())
    , m_previousWorkingFolder(WorkingFolder::path())
{
    WorkingFolder::setPath(m_dir.path());
    QDir::setCurrent(m_dir.path());
}

TempWorkingFolder::~TempWorkingFolder()
{
    // The body runs before m_dir is destroyed, so the current folder leaves the temporary folder
    // before it is deleted.
    QDir::setCurrent(m_previousCurrent);
    WorkingFolder::setPath(m_previousWorkingFolder);
}

QString TempWorkingFolder::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString path = filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

QByteArray TempWorkingFolder::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    // A missing or unreadable file reads as an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
