/*
 * Tests ConnectNimboBase's network check against a scripted link tree in the test's temporary
 * folder, which SetUp installs as LinkStatusProvider's default root. Tests either call
 * isNetworkInterfaceUp directly, where the sequence of results shows the hysteresis, or run
 * connectLoop on a thread and watch the events that NimboBaseManagement passes to
 * RecordingBaseEvents. The loop, polling and vote-success globals are shared with the code under
 * test, so SetUp and TearDown set them to the same values before and after each test.
 * FileOpenCounter on a link's attribute file shows how often a check reads the tree.
 */
#include "cloud/base/connectnimbobase.h"
#include "cloud/base/nimbobasemanagement.h"
#include "cloud/base/nimboconnectloop.h"
#include "core/errresp.h"
#include "core/pollingflags.h"
#include "platform/linkchangewatcher.h"
#include "platform/linkstatusprovider.h"
#include "support/fileopencounter.h"
#include "support/recordingbaseevents.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// A /sys/class/net-like tree the test scripts.
class LinkTree
{
public:
    // Creates the root at once, so a test that scripts no link still has an existing, empty tree
    // to check.
    explicit LinkTree(const QString &root)
        : m_root(root)
    {
        QDir().mkpath(root);
    }

    // Each link is a folder of four attribute files; a device subfolder marks hardware, and
    // without it the provider reports "no device (virtual interface)", as br0 shows below.
    void setLink(const QString &name, bool device, const QString &carrier, const QString &operstate,
                 const QString &type = QStringLiteral("1"), const QString &flags = QStringLiteral("0x1003"))
    {
        const QString folder = m_root + QLatin1Char('/') + name;
        // Clears any earlier script first, so switching device from true to false also removes the
        // old device folder.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (device)
            QDir().mkpath(folder + QStringLiteral("/device"));
        // The default type and flags give a link the provider accepts; the lo and ppp0 cases pass
        // other values to be rejected as loopback or point-to-point.
        write(folder + QStringLiteral("/carrier"), carrier);
        write(folder + QStringLiteral("/operstate"), operstate);
        write(folder + QStringLiteral("/type"), type);
        write(folder + QStringLiteral("/flags"), flags);
    }
    void up(const QString &name) { setLink(name, true, QStringLiteral("1"), QStringLiteral("up")); }
    void down(const QString &name) { setLink(name, true, QStringLiteral("0"), QStringLiteral("down")); }
    void remove(const QString &name) { QDir(m_root + QLatin1Char('/') + name).removeRecursively(); }

private:
    // Each value ends in a newline, like a sysfs attribute file; a file that fails to open is
    // skipped silently, so a broken tree shows up only as wrong check results.
    static void write(const QString &path, const QString &text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8() + '\n');
    }
    QString m_root;
};

// The global settings file of the working folder, with cloud polling on or off.
void writeCloudPolling(const TempWorkingFolder &folder, bool on)
{
    QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
    QFile config(folder.filePath(QStringLiteral("Resources/global_config.xml")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n <NIMBO>\n  <enabled>")
                 + (on ? "true" : "false") + "</enabled>\n </NIMBO>\n</Settings>\n");
}

// Cloud polling on, before the supervisor reads it.
struct CloudPollingOn
{
    explicit CloudPollingOn(const TempWorkingFolder &folder) { writeCloudPolling(folder, true); }
};
} // namespace

// Fixture whose m_connect is built after the tree root exists and cloud polling is written on; a
// test that needs other settings builds its own ConnectNimboBase after changing the file.
class ConnectNimboBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = m_folder.filePath(QStringLiteral("net"));
        m_tree = std::make_unique<LinkTree>(m_root);
        LinkStatusProvider::setDefaultRoot(m_root);
        bGlobalNimboBaseConnectLoop = true;
        bGlobalPollingOn = false;
        bGlobalCollectNimboVoteSuccess = true;
        // Short timings let loop tests see many cycles within their waits; TearDown restores the
        // real ones.
        ConnectNimboBase::setTimings(0, 20);
        // The kernel sends no route message for the scripted tree: without
        // one, every check reads it.
        m_connect.setLinkWatcher(nullptr);
    }
    void TearDown() override
    {
        // Stops and joins the loop thread before restoring timings and globals it may still read;
        // a joinable std::thread destroyed with the fixture would call std::terminate.
        stopLoop();
        ConnectNimboBase::restoreTimings();
        LinkStatusProvider::setDefaultRoot(QString());
        bGlobalNimboBaseConnectLoop = true;
        bGlobalPollingOn = false;
        bGlobalCollectNimboVoteSuccess = true;
    }

    // Empty names and null pointers are passed because only the returned bool is tested; the error
    // is dropped.
    bool check(ConnectNimboBase &connect)
    {
        ErrResp err;
        return connect.isNetworkInterfaceUp(QString(), QString(), nullptr, nullptr, err);
    }
    // Runs count checks in sequence, so the vector records the hysteresis step by step.
    std::vector<bool> checks(ConnectNimboBase &connect, int count)
    {
        std::vector<bool> results;
        for (int i = 0; i < count; ++i)
            results.push_back(check(connect));
        return results;
    }
    void startLoop()
    {
        // The loop runs until stopNimboConnectLoop clears its flag; stopLoop must be called, and
        // TearDown does so.
        m_loop = std::thread([this] { m_connect.connectLoop(); });
    }
    void stopLoop()
    {
        stopNimboConnectLoop();
        if (m_loop.joinable())
            m_loop.join();
    }

    TempWorkingFolder m_folder;
    // Declared after m_folder and before m_connect, so the settings file says polling is on when
    // m_connect is constructed and reads it.
    CloudPollingOn m_cloudPollingOn{m_folder};
    QString m_root;
    std::unique_ptr<LinkTree> m_tree;
    RecordingBaseEvents m_events;
    NimboBaseManagement m_management{&m_events};
    ConnectNimboBase m_connect{nullptr, nullptr, &m_management};
    std::thread m_loop;
};

TEST_F(ConnectNimboBaseTest, LinkProviderCountsOnlyDeviceLinksWithCarrierThatAreUp)
{
    m_tree->up(QStringLiteral("eth0"));
    // lo has no device and its own type and flags, so it fails for more than one reason; only eth0
    // meets every condition.
    m_tree->setLink(QStringLiteral("lo"), false, QStringLiteral("1"), QStringLiteral("unknown"), QStringLiteral("772"),
                    QStringLiteral("0x9"));
    m_tree->setLink(QStringLiteral("br0"), false, QStringLiteral("1"), QStringLiteral("up"));
    m_tree->setLink(QStringLiteral("veth1a2b"), false, QStringLiteral("1"), QStringLiteral("up"));
    m_tree->setLink(QStringLiteral("ppp0"), true, QStringLiteral("1"), QStringLiteral("up"), QStringLiteral("512"),
                    QStringLiteral("0x10d1"));
    m_tree->setLink(QStringLiteral("wlan0"), true, QStringLiteral("0"), QStringLiteral("up"));
    m_tree->setLink(QStringLiteral("usb0"), true, QStringLiteral("1"), QStringLiteral("dormant"));
    const LinkStatusProvider provider(m_root);
    EXPECT_EQ(provider.activeLinks(), QStringList{QStringLiteral("eth0")});
    const QStringList report = provider.reportLines();
    // Each of the seven links gets one report line, including the rejected ones.
    EXPECT_EQ(report.size(), 7);
    EXPECT_TRUE(report.contains(QStringLiteral("eth0: active")));
    EXPECT_TRUE(report.contains(QStringLiteral("wlan0: no carrier")));
    EXPECT_TRUE(report.contains(QStringLiteral("usb0: operstate dormant")));
    EXPECT_TRUE(report.contains(QStringLiteral("br0: no device (virtual interface)")));
    EXPECT_TRUE(report.contains(QStringLiteral("ppp0: loopback or point-to-point")));
}

TEST_F(ConnectNimboBaseTest, HysteresisOfTheInterfaceCheck)
{
    // Up at once, then three downs tolerated, the fourth reported.
    m_tree->up(QStringLiteral("eth0"));
    EXPECT_TRUE(check(m_connect));
    m_tree->down(QStringLiteral("eth0"));
    EXPECT_EQ(checks(m_connect, 4), (std::vector<bool>{true, true, true, false}));
    // After a down, six ups are still reported down and the seventh up.
    m_tree->up(QStringLiteral("eth0"));
    EXPECT_EQ(checks(m_connect, 7), (std::vector<bool>{false, false, false, false, false, false, true}));
}

// A check reads each interface's state once; the second reading, for the
// diagnostic file's report, happens only when that file exists.
TEST_F(ConnectNimboBaseTest, ACheckReadsEachLinkOnce)
{
    m_tree->up(QStringLiteral("eth0"));
    FileOpenCounter opens(m_root + QStringLiteral("/eth0/operstate"));
    ASSERT_TRUE(opens.isValid());
    EXPECT_TRUE(check(m_connect));
    EXPECT_EQ(opens.take(), 1);
}

TEST_F(ConnectNimboBaseTest, NetworkDownFromTheStartIsReportedAtTheEighthCheck)
{
    // The tree is empty, so every check sees no active link; before any up has been seen, seven
    // downs are reported as up and the eighth reports down.
    EXPECT_EQ(checks(m_connect, 8), (std::vector<bool>{true, true, true, true, true, true, true, false}));
}

TEST_F(ConnectNimboBaseTest, MovingFromCableToWifiKeepsTheConnection)
{
    m_tree->up(QStringLiteral("eth0"));
    EXPECT_TRUE(check(m_connect));
    m_tree->remove(QStringLiteral("eth0"));
    m_tree->up(QStringLiteral("wlan0"));
    // Any active link keeps the check up, so the switch from eth0 to wlan0 never counts as a down.
    EXPECT_EQ(checks(m_connect, 5), (std::vector<bool>(5, true)));
}

TEST_F(ConnectNimboBaseTest, DuringAPollTheLastFetchDecides)
{
    m_tree->up(QStringLiteral("eth0"));
    bGlobalPollingOn = true;
    ErrResp err;
    bGlobalCollectNimboVoteSuccess = false;
    // While polling is on, the heartbeat follows the last vote fetch even though eth0 is up.
    EXPECT_FALSE(m_connect.isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err));
    bGlobalCollectNimboVoteSuccess = true;
    EXPECT_TRUE(m_connect.isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err));
    // A poll whose last fetch failed: after it, a raw up is reported only at the seventh check.
    bGlobalCollectNimboVoteSuccess = false;
    m_connect.isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err);
    bGlobalPollingOn = false;
    // A failed fetch leaves the check in the same state as a seen down, so the six raw ups after
    // it are still reported down.
    EXPECT_EQ(checks(m_connect, 7), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(ConnectNimboBaseTest, HeartbeatSwitchReportsHealthyWithoutLooking)
{
    QDir().mkpath(m_folder.filePath(QStringLiteral("Resources")));
    QFile config(m_folder.filePath(QStringLiteral("Resources/global_config.xml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n <NIMBO>\n  <heartbeat>FALSE</heartbeat>\n"
                 " </NIMBO>\n</Settings>\n");
    config.close();
    // Constructed after the settings file is written, so it reads heartbeat FALSE; m_connect was
    // built earlier and keeps its own setting.
    ConnectNimboBase switchedOff(nullptr, nullptr, &m_management);
    // No link is scripted, yet all ten checks report up, more than the seven an empty tree gets
    // with the heartbeat on.
    EXPECT_EQ(checks(switchedOff, 10), (std::vector<bool>(10, true)));
    bGlobalPollingOn = true;
    bGlobalCollectNimboVoteSuccess = false;
    ErrResp err;
    // The switch does not cover polling: a failed fetch is still reported.
    EXPECT_FALSE(switchedOff.isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err));
}

// With cloud polling off nothing polls the cloud: the base is reported found
// once and the links are not read again until the loop is stopped.
TEST_F(ConnectNimboBaseTest, WithCloudPollingOffTheLinksAreNotWatched)
{
    writeCloudPolling(m_folder, false);
    m_tree->up(QStringLiteral("eth0"));
    FileOpenCounter opens(m_root + QStringLiteral("/eth0/operstate"));
    // Built after polling is written off, so the loop never watches the links.
    ConnectNimboBase cloudOff(nullptr, nullptr, &m_management);
    std::thread loop([&] { cloudOff.connectLoop(); });
    // A watching loop reports the base found only after it has read the links.
    ASSERT_TRUE(m_events.waitFor("baseIsOpen", 1, 5000));
    EXPECT_EQ(opens.take(), 0);
    EXPECT_EQ(m_events.count("baseOpening"), 1);
    EXPECT_EQ(m_events.count("basePingFailed"), 0);
    // The resting thread wakes for the stop and ends.
    stopNimboConnectLoop();
    loop.join();
    EXPECT_EQ(opens.take(), 0);
}

TEST_F(ConnectNimboBaseTest, DiagnosticFileIsRewrittenOnlyWhenItExists)
{
    m_tree->up(QStringLiteral("eth0"));
    // The diagnostic file lives in the process's current directory, not in the temporary folder.
    const QString path = QDir::current().filePath(QStringLiteral("netstat.txt"));
    check(m_connect);
    EXPECT_FALSE(QFile::exists(path)) << "never created";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    check(m_connect);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("eth0: active\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Network interface is up\n")));
    // Each link name is followed by a comma and a space, including the last.
    EXPECT_TRUE(text.contains(QStringLiteral("Current active network link: eth0, \n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Current active network interface: ")));
}

TEST_F(ConnectNimboBaseTest, LastingOutageAndRecoveryReachTheSinkAsLimited)
{
    m_tree->up(QStringLiteral("eth0"));
    startLoop();
    ASSERT_TRUE(m_events.waitFor("baseIsOpen", 1, 5000));
    EXPECT_EQ(m_events.count("baseOpening"), 1);
    // Clearing after the first open counts only the events caused by the outage.
    m_events.clear();
    m_tree->down(QStringLiteral("eth0"));
    // Three tolerated downs, the failing present check, then searches that keep failing.
    ASSERT_TRUE(m_events.waitFor("basePingFailed", 3, 5000));
    ASSERT_TRUE(m_events.waitFor("baseDisconnected", 3, 5000));
    // Waits past the third disconnection, so any extra events would arrive before the counts are
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(m_events.count("baseDisconnected"), 3) << "at most three from failed searches";
    EXPECT_EQ(m_events.count("basePingFailed"), 3);
    EXPECT_EQ(m_events.count("baseIsOpen"), 0);
    EXPECT_FALSE(m_management.isOpen());
    m_tree->up(QStringLiteral("eth0"));
    // With the short timings, the seven raw ups pass within the wait.
    EXPECT_TRUE(m_events.waitFor("baseIsOpen", 1, 5000)) << "recovered after seven raw ups";
    EXPECT_TRUE(m_management.isOpen());
}

TEST_F(ConnectNimboBaseTest, StopEndsTheLoopWithinACycle)
{
    // Long timings mean a loop that slept them through would miss the one-second limit; stop must
    // wake it.
    ConnectNimboBase::setTimings(5000, 5000);
    m_tree->up(QStringLiteral("eth0"));
    startLoop();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer timer;
    timer.start();
    stopLoop();
    EXPECT_LT(timer.elapsed(), 1000);
    // Stopping clears the global loop flag itself.
    EXPECT_FALSE(bGlobalNimboBaseConnectLoop.load());
}

TEST_F(ConnectNimboBaseTest, ActiveInterfaceIsFoundAndCaseIsIgnored)
{
    QMap<QString, QString> names{{QStringLiteral("en0"), QStringLiteral("active")}};
    QString found;
    // The listing line is matched by name without regard to case, and the matching name is written
    // to found in the map's spelling.
    EXPECT_TRUE(m_connect.isContainActiveNetworkInterface(QStringLiteral("EN0: flags=8863<UP>"), names, found));
    EXPECT_EQ(found, QStringLiteral("en0"));
    // A listing line with NO-CARRIER is not active even though the name matches.
    EXPECT_FALSE(m_connect.isContainActiveNetworkInterface(QStringLiteral("en0: NO-CARRIER"), names, found));
    // Cleared first so the next check can show that a miss leaves found untouched.
    found.clear();
    EXPECT_FALSE(m_connect.isContainActiveNetworkInterface(QStringLiteral("wlan0"), names, found));
    EXPECT_TRUE(found.isEmpty());
}

// A stand-in for the kernel's route messages: the test sends one when it
// changes the tree, as the kernel does when a link changes.
class RouteMessages
{
public:
    // Packets keep their boundaries, so each send is one message; non-blocking and close-on-exec
    // keep the test from hanging or leaking the descriptors into child processes.
    RouteMessages() { m_ok = ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_ends) == 0; }
    ~RouteMessages()
    {
        // Only the writing end is closed here; the reading end belongs to the watcher once handed
        // over.
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
    }
    bool isValid() const { return m_ok; }
    // The watcher takes the reading end over.
    std::unique_ptr<LinkChangeWatcher> watcher()
    {
        auto made = std::make_unique<LinkChangeWatcher>(m_ends[0]);
        // -1 records that the reading end is no longer this object's to use.
        m_ends[0] = -1;
        return made;
    }
    // Reports success only if all four bytes went out as one packet.
    bool send() const { return ::send(m_ends[1], "link", 4, 0) == 4; }

private:
    int m_ends[2] = {-1, -1};
    bool m_ok = false;
};

TEST_F(ConnectNimboBaseTest, WithCloudPollingOnTheKernelSaysWhenToReadTheLinks)
{
    ConnectNimboBase watching(nullptr, nullptr, &m_management);
    // Polling on at construction gives the object a watcher that is actively watching.
    ASSERT_NE(watching.linkWatcher(), nullptr);
    EXPECT_TRUE(watching.linkWatcher()->watching());
    writeCloudPolling(m_folder, false);
    ConnectNimboBase cloudOff(nullptr, nullptr, &m_management);
    // With polling off at construction, no watcher is made.
    EXPECT_EQ(cloudOff.linkWatcher(), nullptr);
}

// A quiet network costs no file opens: the links are read at the first check
// and again only after a change is reported; the hysteresis still counts
// every check, so a lost link is reported as soon as before.
TEST_F(ConnectNimboBaseTest, LinksAreReadAgainOnlyAfterAReportedChange)
{
    RouteMessages kernel;
    ASSERT_TRUE(kernel.isValid());
    // Replaces the fixture's null watcher, so checks now rely on messages to know when to read the
    // links again.
    m_connect.setLinkWatcher(kernel.watcher());
    m_tree->up(QStringLiteral("eth0"));
    {
        FileOpenCounter opens(m_root + QStringLiteral("/eth0/carrier"));
        ASSERT_TRUE(opens.isValid());
        EXPECT_TRUE(check(m_connect));
        EXPECT_EQ(opens.take(), 1);
        // No message arrived, so these five checks reuse the first reading and open nothing.
        EXPECT_EQ(checks(m_connect, 5), std::vector<bool>(5, true));
        EXPECT_EQ(opens.take(), 0);
    }
    m_tree->down(QStringLiteral("eth0"));
    FileOpenCounter opens(m_root + QStringLiteral("/eth0/carrier"));
    ASSERT_TRUE(opens.isValid());
    ASSERT_TRUE(kernel.send());
    // Waits until the watcher has taken the message; a check made before that would still reuse
    // the old reading.
    ASSERT_TRUE(waitFor([this] { return m_connect.linkWatcher()->changeCount() == 1; }));
    EXPECT_EQ(checks(m_connect, 4), (std::vector<bool>{true, true, true, false}));
    // A single reading after the change serves all four checks, and the hysteresis still counts
    // each check.
    EXPECT_EQ(opens.take(), 1);
}

// Where the kernel's messages cannot be had, each check reads the links.
TEST_F(ConnectNimboBaseTest, WithoutRouteMessagesEveryCheckReadsTheLinks)
{
    // A watcher without a descriptor cannot get messages, so each check falls back to reading the
    // tree.
    m_connect.setLinkWatcher(std::make_unique<LinkChangeWatcher>(-1));
    m_tree->up(QStringLiteral("eth0"));
    FileOpenCounter opens(m_root + QStringLiteral("/eth0/operstate"));
    ASSERT_TRUE(opens.isValid());
    EXPECT_EQ(checks(m_connect, 3), std::vector<bool>(3, true));
    EXPECT_EQ(opens.take(), 3);
}
