/*
 * Tests DeviceChangeWatcher, which reads kernel device event messages from a descriptor and counts
 * only add and remove events as changes. The fixture gives the watcher one end of a
 * sequenced-packet socket pair and writes messages laid out like the kernel's on the other end.
 * takeChanges consumes every waiting message and reports whether any of them was a change.
 * waitForChange blocks until a change, a wake() call or the end of the stream; it returns true for
 * a change or an ended stream and false when woken. With no descriptor it returns true at once.
 */
#include "platform/devicechangewatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The watcher over one end of a socket pair; the test writes the events in
// the kernel's form.
class DeviceChangeWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A sequenced-packet socket keeps message boundaries, so each send below arrives as one
        // separate event.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, m_ends), 0);
        m_watcher = std::make_unique<DeviceChangeWatcher>(m_ends[0]);
    }
    void TearDown() override
    {
        m_watcher.reset();
        // A test may already have closed the writing end and set it to -1; it is then not closed a
        // second time.
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
    }
    void send(const char *header)
    {
        // Header, then the NUL-separated properties, as the kernel sends them.
        std::string message(header);
        // The header ends at the first NUL; the property after it gives the message the same shape
        // as a real event.
        message += '\0';
        message += "SUBSYSTEM=tty";
        message += '\0';
        ASSERT_EQ(::send(m_ends[1], message.data(), message.size(), 0), ssize_t(message.size()));
    }

    int m_ends[2] = {-1, -1};
    std::unique_ptr<DeviceChangeWatcher> m_watcher;
};

TEST(DeviceChangeWatcherKernel, TheKernelsDeviceEventsAreWatched)
{
    // Default construction opens the kernel's own event source, so this needs a system that allows
    // it.
    const DeviceChangeWatcher watcher;
    EXPECT_TRUE(watcher.watching());
}

TEST(DeviceChangeWatcherKernel, NoDescriptorWatchesNothingAndNeverWaits)
{
    DeviceChangeWatcher watcher(-1);
    EXPECT_FALSE(watcher.watching());
    // No descriptor leaves nothing to block on, so the wait returns at once and reports a change.
    EXPECT_TRUE(watcher.waitForChange());
}

TEST_F(DeviceChangeWatcherTest, OnlyArrivalsAndDeparturesAreChanges)
{
    struct Case
    {
        const char *header;
        bool change;
    };
    // Only the action word before @ decides: added is not add, and change and bind are not changes
    // whatever the device.
    const Case cases[] = {
        {"add@/devices/pci0000:00/usb1/1-1/1-1:1.0/tty/ttyACM0", true},
        {"remove@/devices/pci0000:00/usb1/1-1/1-1:1.0/tty/ttyACM0", true},
        {"change@/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0", false},
        {"bind@/devices/pci0000:00/usb1/1-1/1-1:1.0", false},
        {"added@/devices/nothing", false},
    };
    for (const Case &c : cases) {
        send(c.header);
        EXPECT_EQ(m_watcher->takeChanges(), c.change) << c.header;
    }
    EXPECT_FALSE(m_watcher->takeChanges()); // nothing waiting
    send("change@/devices/a");
    send("add@/devices/b");
    send("change@/devices/c");
    // All three waiting messages are taken in one call, and the single add among them makes the
    // result true.
    EXPECT_TRUE(m_watcher->takeChanges()); // all taken together
    EXPECT_FALSE(m_watcher->takeChanges());
    EXPECT_TRUE(m_watcher->watching());
}

TEST_F(DeviceChangeWatcherTest, AWaitEndsAtAnArrivalNotAtOtherEvents)
{
    bool changed = false;
    // The waiter may block before or after the sends; either way the battery change alone must not
    // end its wait.
    std::thread waiter([&] { changed = m_watcher->waitForChange(); });
    send("change@/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0");
    send("add@/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:1881:0150.0001/hidraw/hidraw0");
    waiter.join();
    EXPECT_TRUE(changed);
    EXPECT_FALSE(m_watcher->takeChanges()); // the wait took both
}

TEST_F(DeviceChangeWatcherTest, WakeEndsTheCurrentOrTheNextWait)
{
    bool changed = true;
    std::thread waiter([&] { changed = m_watcher->waitForChange(); });
    // The wake may come before the waiter blocks, so it must be remembered and end the next wait,
    // as the second half of the test checks.
    m_watcher->wake();
    waiter.join();
    EXPECT_FALSE(changed);
    m_watcher->wake();
    EXPECT_FALSE(m_watcher->waitForChange());
}

TEST_F(DeviceChangeWatcherTest, EndedEventsEndTheWatchAndCountAsAChange)
{
    ::close(m_ends[1]);
    m_ends[1] = -1;
    // Closing the writing end gives the watcher end-of-stream; it then stops watching but still
    // reports a change.
    EXPECT_TRUE(m_watcher->waitForChange());
    EXPECT_FALSE(m_watcher->watching());
    EXPECT_TRUE(m_watcher->waitForChange()); // nothing left to wait on
}

} // namespace
