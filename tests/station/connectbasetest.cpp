/*
 * Runs ConnectBase::connectLoop on its own thread against a FakeProtocol and checks what the loop
 * announces through BaseManagement to a RecordingBaseEvents sink, and which openBase calls it
 * makes. The first two tests steer the fake through its plugged and opens flags. The fixture
 * instead builds a fake sysfs tree and feeds device events through a socket pair to a
 * DeviceChangeWatcher. It counts each look for a base as a read of the tree's tty folder. Every
 * test ends with stop and then join, and the loop thread leaves only after that.
 */
#include "fakeprotocol.h"
#include "platform/devicechangewatcher.h"
#include "platform/serialportenumerator.h"
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/connectbase.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/irawdata.h"
#include "station/usb/sleeperboost.h"

#include "support/fileopencounter.h"
#include "support/recordingbaseevents.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(ConnectBaseTest, FindsOpensAndLooksAgainAfterADisconnection)
{
    RecordingBaseEvents events;
    FakeProtocol protocol;
    BaseManagement management(&events);
    IRawData raw;
    BaseDataEvents queueEvents;
    // The parser gets only the raw data, its queue events and the management; the other two slots
    // stay null in every test here.
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 2, 0, 0});
    ConnectBase connector(&sleeper, &protocol, &management, &parser);
    std::thread thread([&] { connector.connectLoop(); });

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(events.events().empty()); // nothing plugged in: nothing announced
    protocol.plugged = true;
    // Setting plugged lets the fake report a base on the loop's next look.
    ASSERT_TRUE(events.waitFor("baseIsOpen"));
    EXPECT_TRUE(management.isOpen());
    // Reporting the drop clears the open flag and sends the loop back to opening, hence the second
    // opening and the two openBase calls below.
    management.baseDisconnected();
    ASSERT_TRUE(events.waitFor("baseIsOpen", 2));
    EXPECT_EQ(events.events(), (std::vector<std::string>{"baseOpening", "baseIsOpen", "baseDisconnected",
                                                         "baseOpening", "baseIsOpen"}));
    EXPECT_EQ(protocol.calls(), (std::vector<std::string>{"openBase", "openBase"}));
    connector.stop();
    thread.join();
}

TEST(ConnectBaseTest, BaseThatWillNotOpenIsRetried)
{
    RecordingBaseEvents events;
    FakeProtocol protocol;
    protocol.plugged = true;
    // opens false makes openBase fail while the base still counts as plugged in.
    protocol.opens = false;
    BaseManagement management(&events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 2, 0, 0});
    ConnectBase connector(&sleeper, &protocol, &management, &parser);
    std::thread thread([&] { connector.connectLoop(); });
    // Three openings while every open fails show that the loop retries instead of giving up.
    ASSERT_TRUE(events.waitFor("baseOpening", 3));
    protocol.opens = true;
    ASSERT_TRUE(events.waitFor("baseIsOpen"));
    connector.stop();
    thread.join();
    // Each announced opening comes with an openBase call, so the three failed openings plus the
    // successful one give at least three calls.
    EXPECT_GE(protocol.calls().size(), 3u);
}

// The connect loop over a fake device tree: every look for a base reads the
// tree's tty folder as the real enumeration reads /sys, and a socket pair
// stands in for the kernel's device events.
class ConnectBaseDeviceEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The enumerator's override variable is cleared before any look runs.
        qunsetenv(SerialPortEnumerator::OverrideVariable);
        // The tty folder exists from the start, so looks made before a base is plugged in find it
        // empty and the open counter has a folder to watch.
        QDir().mkpath(ttyFolder());
        // SOCK_SEQPACKET keeps each send a separate message, as each device event is; the watcher
        // reads end 0 and the test writes to end 1.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, m_ends), 0);
        m_watcher = std::make_unique<DeviceChangeWatcher>(m_ends[0]);
        const std::string root = sysRoot().toStdString();
        // Each look enumerates the fake tree afresh and reports a base when a port matches the
        // vendor and product ids that plugInBase writes; the root is captured by value.
        m_protocol.lookForBase = [root] {
            return !SerialPortEnumerator(root, root + "/dev").find(0x1881, 0x0800).empty();
        };
    }
    void TearDown() override
    {
        // End 1 is closed here unless a test has closed it already and marked it with -1.
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
    }
    QString sysRoot() const { return m_folder.filePath(QStringLiteral("sys")); }
    QString ttyFolder() const { return sysRoot() + QStringLiteral("/class/tty"); }
    // A 2.4 GHz base's serial port, as the kernel lays it out.
    void plugInBase()
    {
        // The USB device folder holds the id files, the interface folder holds the tty node, and
        // the class entry's device link points at the interface: the layout a look finds the base
        // in.
        const QString usb = sysRoot() + QStringLiteral("/devices/usb1/1-1");
        QDir().mkpath(usb + QStringLiteral("/1-1:1.0/tty/ttyACM0"));
        for (const auto &id : {std::make_pair("idVendor", "1881\n"), std::make_pair("idProduct", "0800\n")}) {
            QFile file(usb + QLatin1Char('/') + QLatin1String(id.first));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(id.second);
        }
        QDir().mkpath(ttyFolder() + QStringLiteral("/ttyACM0"));
        ASSERT_EQ(::symlink(QFile::encodeName(usb + QStringLiteral("/1-1:1.0")).constData(),
                            QFile::encodeName(ttyFolder() + QStringLiteral("/ttyACM0/device")).constData()),
                  0);
    }
    void sendEvent(const std::string &header)
    {
        // The message is the action@path header and one SUBSYSTEM field, each ended by a NUL byte;
        // every event claims the tty subsystem whatever its path says.
        const std::string message = header + '\0' + "SUBSYSTEM=tty" + '\0';
        ASSERT_EQ(::send(m_ends[1], message.data(), message.size(), 0), ssize_t(message.size()));
    }

    TempWorkingFolder m_folder;
    RecordingBaseEvents m_events;
    FakeProtocol m_protocol;
    int m_ends[2] = {-1, -1};
    std::unique_ptr<DeviceChangeWatcher> m_watcher;
};

// No base: one look at the start, then one after each arrival or departure
// of a device, and none in between; the arrival of the base finds it.
TEST_F(ConnectBaseDeviceEventsTest, WithoutABaseItLooksOnlyAfterDeviceEvents)
{
    FileOpenCounter looks(ttyFolder());
    ASSERT_TRUE(looks.isValid());
    BaseManagement management(&m_events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    // A polling loop would look every millisecond with this sleeper.
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0});
    ConnectBase connector(&sleeper, &m_protocol, &management, &parser, m_watcher.get());
    std::thread thread([&] { connector.connectLoop(); });

    int seen = 0;
    // take returns the folder reads since its last call, so seen keeps the running total across
    // waits.
    const auto looksReach = [&](int count) {
        return waitFor([&] {
            seen += looks.take();
            return seen >= count;
        });
    };
    // One look at the start, before any event is sent.
    ASSERT_TRUE(looksReach(1));
    sendEvent("add@/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:046D:C52B.0001/hidraw/hidraw0");
    ASSERT_TRUE(looksReach(2));
    // Events that change nothing the enumeration finds are no reason to look.
    sendEvent("change@/devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0A:00/power_supply/BAT0");
    sendEvent("remove@/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:046D:C52B.0001/hidraw/hidraw0");
    // The change and the remove are sent together; with the exact total checked at the end, the
    // two of them may account for only one look.
    ASSERT_TRUE(looksReach(3));
    EXPECT_TRUE(m_events.events().empty());

    plugInBase();
    sendEvent("add@/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/tty/ttyACM0");
    ASSERT_TRUE(m_events.waitFor("baseIsOpen"));
    // Four looks in all come from the start, the hidraw arrival, the departure and the base
    // arrival that found it; the single openBase means it opened at the first try.
    seen += looks.take();
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(m_protocol.calls(), std::vector<std::string>{"openBase"});
    connector.stop();
    thread.join();
}

// Stopping wakes a loop that sleeps until a device comes.
TEST_F(ConnectBaseDeviceEventsTest, StoppingEndsTheWaitForADevice)
{
    FileOpenCounter looks(ttyFolder());
    BaseManagement management(&m_events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0});
    ConnectBase connector(&sleeper, &m_protocol, &management, &parser, m_watcher.get());
    std::thread thread([&] { connector.connectLoop(); });
    // Waiting for a first look lets stop reach a loop that is already waiting for a device event.
    ASSERT_TRUE(waitFor([&] { return looks.take() > 0; }));
    connector.stop();
    thread.join();
    // Nothing was plugged in, so stopping must leave no event behind.
    EXPECT_TRUE(m_events.events().empty());
}

// Without device events (the socket closed) the loop looks every long pause.
TEST_F(ConnectBaseDeviceEventsTest, WhenTheEventsEndItLooksEveryLongPause)
{
    FileOpenCounter looks(ttyFolder());
    BaseManagement management(&m_events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0});
    ConnectBase connector(&sleeper, &m_protocol, &management, &parser, m_watcher.get());
    std::thread thread([&] { connector.connectLoop(); });
    ::close(m_ends[1]);
    // Closing the test's end ends the event stream; -1 keeps TearDown from closing it a second
    // time.
    m_ends[1] = -1;
    int seen = 0;
    // Five looks with no event sent show that the loop now looks on its own after each pause.
    ASSERT_TRUE(waitFor([&] {
        seen += looks.take();
        return seen >= 5;
    }));
    // No event follows this plug-in, so only one of those looks on its own can find the base.
    plugInBase();
    ASSERT_TRUE(m_events.waitFor("baseIsOpen"));
    connector.stop();
    thread.join();
}

} // namespace
