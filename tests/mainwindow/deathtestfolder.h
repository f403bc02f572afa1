/*
 * Gives a death test and its re-run child one shared scratch folder. The first instance finds no
 * environment variable under its key, so it makes an empty folder under the system temp folder and
 * publishes the path; the child inherits the variable and adopts the same folder. Both point the
 * working folder and current directory at it, and both restore them on destruction. Only the owner
 * removes the folder and the variable, so the parent can still read what the child wrote.
 */
#pragma once

#include "platform/workingfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// A working folder that a death test's child process shares with its
// parent: the child re-runs the test from the start, so the folder is
// handed over through the environment instead of being made again.
class DeathTestFolder
{
public:
    explicit DeathTestFolder(const char *name)
        : m_key(QByteArray("TALLYO_DEATH_FOLDER_") + name)
        , m_previousCurrent(QDir::currentPath())
        , m_previousWorkingFolder(WorkingFolder::path())
    {
        // An unset or empty variable means no parent made a folder yet, so this instance becomes
        // the owner.
        m_path = qEnvironmentVariable(m_key.constData());
        m_owner = m_path.isEmpty();
        if (m_owner) {
            m_path = QDir::temp().filePath(
                QStringLiteral("tallyo-%1-%2").arg(QString::fromLatin1(name)).arg(QCoreApplication::applicationPid()));
            // Emptied before it is created so the folder starts empty even if the path already
            // exists.
            QDir(m_path).removeRecursively();
            QDir().mkpath(m_path);
            // Set in the parent before EXPECT_EXIT runs the child, so the child reads it and
            // reuses this folder.
            qputenv(m_key.constData(), m_path.toUtf8());
        }
        WorkingFolder::setPath(m_path);
        QDir::setCurrent(m_path);
    }

    ~DeathTestFolder()
    {
        QDir::setCurrent(m_previousCurrent);
        WorkingFolder::setPath(m_previousWorkingFolder);
        // A child instance stops here, so the folder the parent will still read is not deleted.
        if (!m_owner)
            return;
        qunsetenv(m_key.constData());
        QDir(m_path).removeRecursively();
    }

    QString path() const { return m_path; }
    QString filePath(const QString &relative) const { return QDir(m_path).filePath(relative); }

    QByteArray readFile(const QString &relative) const
    {
        QFile file(filePath(relative));
        // A missing or unreadable file yields an empty array rather than an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString &relative, const QByteArray &content) const
    {
        // Parent folders are created first, so a nested path works in an empty folder; if the open
        // fails, nothing is written and nothing is reported.
        QDir().mkpath(QFileInfo(filePath(relative)).absolutePath());
        QFile file(filePath(relative));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

private:
    QByteArray m_key;
    QString m_path;
    QString m_previousCurrent;
    QString m_previousWorkingFolder;
    bool m_owner = false;
};
