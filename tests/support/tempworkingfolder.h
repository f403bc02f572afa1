#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary working folder for one test: it becomes the application's
// working folder and the process's current folder, and both are restored
// when the object goes away.
class TempWorkingFolder
{
public:
    TempWorkingFolder();
    ~TempWorkingFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    // Writes a file (creating its folders) and returns its absolute path.
    QString writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    QString m_previousWorkingFolder;
};
