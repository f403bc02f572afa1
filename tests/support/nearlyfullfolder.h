#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder on a file system with little room left, for fault-injection
// tests of the file writers. Where the process may mount (it runs as root)
// the folder is a small tmpfs that a filler file makes nearly full;
// otherwise the process may not write any file past a size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so the write fails instead).
class NearlyFullFolder
{
public:
    NearlyFullFolder();
    ~NearlyFullFolder();

    NearlyFullFolder(const NearlyFullFolder &) = delete;
    NearlyFullFolder &operator=(const NearlyFullFolder &) = delete;

    bool isValid() const { return m_valid; }
    bool usesTmpfs() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const;

    // Writes a file (creating its folders) while there is still room.
    QString writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

    // From now on, about `bytes` more can be written (whole pages on tmpfs;
    // the largest file on the size limit).
    void leaveFree(qint64 bytes);
    // Gives the room back.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    bool m_mounted = false;
    bool m_limited = false;
    unsigned long long m_previousLimit = 0;
};
