#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class QTimer;

// One running copy per version: a lock file in the temporary folder keyed by
// the version text. The operating system releases it when the holder ends,
// so a crashed instance does not keep later ones out.
class SingleInstanceLock final
{
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    // folder: where the lock lives (default: the temporary folder).
    explicit SingleInstanceLock(const QString &key, const QString &folder = QString());
    ~SingleInstanceLock();

    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    Result acquire();
    // Keeps trying from the event loop until the lock is taken: a new
    // version started by the updater runs while the outgoing one quits, and
    // takes the lock once that one has released it.
    void acquireWhenReleased(int intervalMs = 250);
    bool isHeld() const;
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QTimer> m_retry;
};
