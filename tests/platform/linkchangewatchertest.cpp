/*
 * Tests LinkChangeWatcher, a QObject that watches a descriptor for route messages, emits changed
 * and counts the emissions in changeCount. The fixture passes one end of a non-blocking
 * sequenced-packet socket pair and writes placeholder messages on the other end; their content is
 * not examined. Messages that are waiting together count as one change, and the end of the stream
 * gives one last change and stops the watching.
 */
#include "platform/linkchangewatcher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The watcher over one end of a socket pair; the test writes the messages.
class LinkChangeWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Non-blocking, so a read on the watcher's end with nothing waiting returns at once
        // instead of blocking.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_ends), 0);
        m_watcher = std::make_unique<LinkChangeWatcher>(m_ends[0]);
    }
    void TearDown() override
    {
        m_watcher.reset();
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
    }
    void send(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(::send(m_ends[1], "message", 7, 0), 7);
    }

    int m_ends[2] = {-1, -1};
    std::unique_ptr<LinkChangeWatcher> m_watcher;
};

TEST(LinkChangeWatcherKernel, TheKernelsRouteMessagesAreWatched)
{
    const LinkChangeWatcher watcher;
    EXPECT_TRUE(watcher.watching());
    // No message has been read yet, so the count starts at zero.
    EXPECT_EQ(watcher.changeCount(), 0u);
}

TEST(LinkChangeWatcherKernel, NoDescriptorWatchesNothing)
{
    const LinkChangeWatcher watcher(-1);
    EXPECT_FALSE(watcher.watching());
}

TEST_F(LinkChangeWatcherTest, MessagesWaitingTogetherCountAsOneChange)
{
    ASSERT_TRUE(m_watcher->watching());
    QSignalSpy changed(m_watcher.get(), &LinkChangeWatcher::changed);
    // All three messages are written before wait() runs the event loop, so the watcher finds them
    // together and emits once.
    send(3);
    ASSERT_TRUE(changed.wait());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_watcher->changeCount(), 1u);
    send(1);
    ASSERT_TRUE(changed.wait());
    // A later single message is a separate change and raises the count to two.
    EXPECT_EQ(m_watcher->changeCount(), 2u);
    EXPECT_TRUE(m_watcher->watching());
}

// A socket that ends leaves the reader looking for itself, once more after
// whatever changed meanwhile.
TEST_F(LinkChangeWatcherTest, AnEndedSocketStopsTheWatching)
{
    QSignalSpy changed(m_watcher.get(), &LinkChangeWatcher::changed);
    ::close(m_ends[1]);
    m_ends[1] = -1;
    ASSERT_TRUE(changed.wait());
    EXPECT_FALSE(m_watcher->watching());
    // The end of the stream counts as one change, after which nothing more is watched.
    EXPECT_EQ(m_watcher->changeCount(), 1u);
}

} // namespace
