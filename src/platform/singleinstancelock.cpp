/*
 * Wraps a QLockFile named after a sanitized key, with a one-shot acquire and a timer-driven retry
 * that keeps calling acquire until it no longer reports another holder. The lock object owns the
 * retry timer, so the timer ends together with it.
 */
#include "singleinstancelock.h"

#include <QDir>
#include <QTimer>

namespace {
QString safeKey(QString key)
{
    // Anything but letters, digits, '.' and '-' becomes '_', so the key "2.1 beta/x" gives
    // "tallyo-2.1_beta_x.lock".
    for (QChar &c : key) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return key;
}
} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &key, const QString &folder)
    : m_fileName(QDir(folder.isEmpty() ? QDir::tempPath() : folder)
                     .absoluteFilePath(QStringLiteral("tallyo-%1.lock").arg(safeKey(key))))
    , m_lock(std::make_unique<QLockFile>(m_fileName))
{
    // Only a lock whose holder is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::isHeld() const
{
    return m_lock->isLocked();
}

void SingleInstanceLock::acquireWhenReleased(int intervalMs)
{
    // Failed ends here too: only another holder is worth waiting for.
    if (acquire() != Result::AlreadyRunning)
        return;
    m_retry = std::make_unique<QTimer>();
    // The timer is owned through m_retry, so it is destroyed with this object and stops firing
    // then.
    QObject::connect(m_retry.get(), &QTimer::timeout, [this] {
        if (acquire() != Result::AlreadyRunning)
            m_retry->stop();
    });
    m_retry->start(intervalMs);
}

SingleInstanceLock::Result SingleInstanceLock::acquire()
{
    // Checking isLocked first lets a repeated call by the holder return Acquired without trying
    // the lock again.
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return Result::Acquired;
    // LockFailedError means another process holds the lock; any other error, such as a permission
    // error in the folder, is Failed.
    return m_lock->error() == QLockFile::LockFailedError ? Result::AlreadyRunning : Result::Failed;
}
