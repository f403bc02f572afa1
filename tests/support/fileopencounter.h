#pragma once

#include <QString>

// Counts how often a file is opened, by anyone, while the counter lives
// (the kernel's inotify open events on that file).
class FileOpenCounter final
{
public:
    explicit FileOpenCounter(const QString &path);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    bool isValid() const { return m_watch >= 0; }
    // Opens seen since the last call.
    int take();

private:
    int m_fd = -1;
    int m_watch = -1;
};
