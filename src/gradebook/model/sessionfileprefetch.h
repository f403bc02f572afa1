#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QThread;
class clsSession;

// Reads and scores the session files of a load on helper threads ahead of
// the loader, which takes them one by one in file order: the loader alone
// reports progress and asks whether to go on, as in a one-thread load, while
// the files it has not reached yet are already being read. Sessions handed
// out belong to the caller; those never taken are deleted with the prefetch.
// The course-wide readers it serves never resume a class session, so the
// sessions come without their per-question vote tables.
class SessionFilePrefetch final
{
public:
    struct File
    {
        QString path;
        QString name;
        int number = 0;
    };

    SessionFilePrefetch(std::vector<File> files, QString classFolderPath, QThread *home);
    ~SessionFilePrefetch();

    SessionFilePrefetch(const SessionFilePrefetch &) = delete;
    SessionFilePrefetch &operator=(const SessionFilePrefetch &) = delete;

    // The session of file i, read here when no helper has started it;
    // waits for the helper otherwise.
    clsSession *take(size_t i);

private:
    struct Slot
    {
        std::atomic<bool> claimed{false};
        bool ready = false;
        clsSession *session = nullptr;
    };

    clsSession *read(size_t i) const;
    void help();

    std::vector<File> m_files;
    QString m_classFolderPath;
    QThread *m_home = nullptr;
    std::unique_ptr<Slot[]> m_slots;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::thread> m_helpers;
};
