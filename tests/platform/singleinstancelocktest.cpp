/*
 * Checks a lock keyed by a version text inside a folder. There is one holder per key, and the lock
 * is released when its holder is destroyed. A file left by a process that no longer runs does not
 * block it, an unusable folder makes it fail, and a waiting object takes it over in the background
 * once the holder lets go.
 */
#include "platform/singleinstancelock.h"

#include <gtest/gtest.h>

#include "support/waitfor.h"

#include <QTemporaryDir>

#include <memory>

TEST(SingleInstanceLock, OneHolderPerKey)
{
    QTemporaryDir dir;
    SingleInstanceLock first(QStringLiteral("7.13.0"), dir.path());
    EXPECT_EQ(first.acquire(), SingleInstanceLock::Result::Acquired);
    // Acquiring again on the object that already holds the lock still reports success.
    EXPECT_EQ(first.acquire(), SingleInstanceLock::Result::Acquired);
    {
        SingleInstanceLock second(QStringLiteral("7.13.0"), dir.path());
        EXPECT_EQ(second.acquire(), SingleInstanceLock::Result::AlreadyRunning);
        // A different version text is a different key, so it gets its own lock beside the first.
        SingleInstanceLock otherVersion(QStringLiteral("7.14.0"), dir.path());
        EXPECT_EQ(otherVersion.acquire(), SingleInstanceLock::Result::Acquired);
    }
}

TEST(SingleInstanceLock, ReleasedWhenTheHolderGoes)
{
    QTemporaryDir dir;
    {
        SingleInstanceLock first(QStringLiteral("7.13.0"), dir.path());
        ASSERT_EQ(first.acquire(), SingleInstanceLock::Result::Acquired);
    }
    SingleInstanceLock next(QStringLiteral("7.13.0"), dir.path());
    EXPECT_EQ(next.acquire(), SingleInstanceLock::Result::Acquired);
}

TEST(SingleInstanceLock, LockLeftByADeadProcessDoesNotCount)
{
    QTemporaryDir dir;
    SingleInstanceLock probe(QStringLiteral("7.13.0"), dir.path());
    {
        // The stale file is written at the path the lock itself reports, so acquire finds it
        // there.
        QFile stale(probe.fileName());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // A process id that does not exist, as a crashed instance leaves it.
        stale.write("999999\ntallyo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_EQ(probe.acquire(), SingleInstanceLock::Result::Acquired);
}

TEST(SingleInstanceLock, UnusableFolderIsAFailure)
{
    SingleInstanceLock lock(QStringLiteral("7.13.0"), QStringLiteral("/nonexistent-folder/for/tallyo"));
    EXPECT_EQ(lock.acquire(), SingleInstanceLock::Result::Failed);
}

// The version an update starts takes the lock once the outgoing one is gone.
TEST(SingleInstanceLock, TakenOnceTheHolderReleasesIt)
{
    QTemporaryDir dir;
    auto outgoing = std::make_unique<SingleInstanceLock>(QStringLiteral("7.13.0"), dir.path());
    ASSERT_EQ(outgoing->acquire(), SingleInstanceLock::Result::Acquired);
    SingleInstanceLock incoming(QStringLiteral("7.13.0"), dir.path());
    incoming.acquireWhenReleased(10);
    // Waiting does not block: the lock is not held until the outgoing holder is destroyed.
    EXPECT_FALSE(incoming.isHeld());
    outgoing.reset();
    EXPECT_TRUE(waitFor([&] { return incoming.isHeld(); }));
    // A third object is refused, which shows that incoming really holds the lock.
    SingleInstanceLock later(QStringLiteral("7.13.0"), dir.path());
    EXPECT_EQ(later.acquire(), SingleInstanceLock::Result::AlreadyRunning);
}
