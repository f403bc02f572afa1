#pragma once

#include <QString>

// Makes an existing folder unwritable for as long as the object lives (or
// until makeWritable()). Root passes every permission check, so as root the
// folder is bind-mounted read-only over itself; otherwise its mode loses the
// write bits.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();

    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether writing into the folder now fails.
    bool isReadOnly() const { return m_mounted || m_chmodded; }
    void makeWritable();

private:
    QString m_path;
    bool m_mounted = false;
    bool m_chmodded = false;
    unsigned m_previousMode = 0;
};
