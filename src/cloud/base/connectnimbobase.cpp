/*
 * Runs the base-connection watch loop. After a first pause it alternates between connectOnce,
 * which retries the health check until it passes and then reports the base plugged in, and
 * baseIsPresent, which keeps checking until a failure and forwards a disconnect only after enough
 * failures. During polling, health means that the last cloud vote collection succeeded; otherwise
 * it means that some network link is active, smoothed by up and down counters. Every wait shares a
 * global mutex, condition and loop flag, so a stop ends it early. Interface and link readings are
 * cached until a link watcher counts a change, and each reading is written to a diagnostic file if
 * one exists.
 */
#include "cloud/base/connectnimbobase.h"

#include "cloud/base/nimboconnectloop.h"
#include "core/errresp.h"
#include "core/pollingflags.h"
#include "platform/atomicfilewriter.h"
#include "platform/linkchangewatcher.h"
#include "platform/linkstatusprovider.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/onlinemonitor.h"
#include "station/usb/ibasemanagement.h"
#include "station/usb/sleeperboost.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>

// Shared by every instance and read at each wait, so setTimings changes the pauses of a loop that
// is already running.
std::atomic<int> ConnectNimboBase::s_firstPauseMs{ConnectNimboBase::PingServerCycle};
std::atomic<int> ConnectNimboBase::s_cycleMs{ConnectNimboBase::PingServerCycle};

namespace {
const QString Active = QStringLiteral("active");
const QString DiagnosticFile = QStringLiteral("netstat.txt");
} // namespace

ConnectNimboBase::ConnectNimboBase(IProtocolNimboClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement)
{
    init(protocol, sleeper, baseManagement);
}

ConnectNimboBase::ConnectNimboBase(IBaseManagement *baseManagement)
    : m_ownSleeper(std::make_unique<SleeperBoost>())
{
    init(nullptr, m_ownSleeper.get(), baseManagement);
}

ConnectNimboBase::ConnectNimboBase() = default;

ConnectNimboBase::~ConnectNimboBase() = default;

void ConnectNimboBase::setLinkWatcher(std::unique_ptr<LinkChangeWatcher> watcher)
{
    m_linkWatcher = std::move(watcher);
    // A new watcher's count says nothing about the cached reading, so the next check reads
    // interfaces and links afresh.
    m_linksRead = false;
}

void ConnectNimboBase::init(IProtocolNimboClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement)
{
    m_sleeper = sleeper;
    m_baseManagement = baseManagement;
    m_protocol = protocol;
    // Both settings are read once here; a later change in them reaches only a new instance.
    m_heartbeatDisabled = clsGlobalSettingsXml::isHeartbeatDisabled();
    m_cloudPollingOff = !clsGlobalSettingsXml::isNimboEnabled();
    m_onlineMonitor = std::make_unique<OnlineMonitor>();
    // With the checks looking at the links, the kernel says when to read them.
    if (!m_cloudPollingOff && !m_heartbeatDisabled)
        m_linkWatcher = std::make_unique<LinkChangeWatcher>();
}

void ConnectNimboBase::setTimings(int firstPauseMs, int cycleMs)
{
    s_firstPauseMs = firstPauseMs;
    s_cycleMs = cycleMs;
}

void ConnectNimboBase::restoreTimings()
{
    setTimings(PingServerCycle, PingServerCycle);
}

bool ConnectNimboBase::loopRunning() const
{
    return bGlobalNimboBaseConnectLoop.load();
}

void ConnectNimboBase::waitCycle(int ms) const
{
    // The predicate makes a stop that comes before the wait end it at once.
    boost::unique_lock<boost::mutex> lock(globalNimboConnectMutex);
    globalNimboConnectCond.timed_wait(lock, boost::posix_time::milliseconds(ms),
                                      [] { return !bGlobalNimboBaseConnectLoop.load(); });
}

void ConnectNimboBase::connectLoop()
{
    // Without base management there is nothing to report to, so the loop doesn't start.
    if (!m_baseManagement)
        return;
    waitCycle(s_firstPauseMs);
    // Checked after the first pause, so a stop during that pause ends the loop without any report.
    if (m_cloudPollingOff && loopRunning()) {
        restWhileCloudPollingOff();
        return;
    }
    while (loopRunning()) {
        connectOnce();
        baseIsPresent();
        // baseIsPresent returns on a failed check or on a stop; a stop skips the pause.
        if (!loopRunning())
            break;
        waitCycle(s_cycleMs);
    }
    bGlobalNimboBaseConnectLoop = false;
}

void ConnectNimboBase::restWhileCloudPollingOff()
{
    // Nothing polls the cloud, so its link is not worth watching: the base is
    // reported found once, as a first healthy check would, and the thread
    // sleeps until the loop is stopped.
    TYO7_DEBUG() << "cloud polling off: the network is not watched";
    m_baseManagement->basePluggedIn();
    boost::unique_lock<boost::mutex> lock(globalNimboConnectMutex);
    // The predicate absorbs spurious wakeups; only a cleared loop flag ends the wait.
    globalNimboConnectCond.wait(lock, [] { return !bGlobalNimboBaseConnectLoop.load(); });
    bGlobalNimboBaseConnectLoop = false;
}

void ConnectNimboBase::connectOnce()
{
    int attempt = 1;
    while (true) {
        ErrResp err;
        if (isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err))
            break;
        // basePingFailed is raised on each failed attempt from m_pingFailedLimit on. With a limit
        // of 3, attempts 1 and 2 report only baseNotPluggedIn, and attempt 3 reports both.
        if (attempt >= m_pingFailedLimit)
            m_baseManagement->basePingFailed();
        m_baseManagement->baseNotPluggedIn();
        if (!loopRunning())
            break;
        waitCycle(s_cycleMs);
        ++attempt;
        if (!loopRunning())
            break;
    }
    // Reached on a passing check and also when a stop breaks out of the retries.
    m_baseManagement->basePluggedIn();
}

void ConnectNimboBase::baseIsPresent()
{
    while (true) {
        ErrResp err;
        // A stop counts as not present, so the loop leaves through the same failure reporting.
        const bool present = isHeartbeatHealthy(QString(), QString(), nullptr, nullptr, err) && loopRunning();
        if (!present)
            break;
        m_presentFailCount = 0;
        if (loopRunning())
            waitCycle(s_cycleMs);
    }
    m_baseManagement->basePingFailed();
    ++m_presentFailCount;
    // Only a run of m_pingFailedLimit failures with no passing check between them is forwarded,
    // and the count then restarts. With a limit of 2, the first failure is only logged and the
    // second reports baseDisconnected.
    if (m_presentFailCount < m_pingFailedLimit) {
        TYO7_DEBUG() << "nimbo base disconnected: Not forwarding event";
        return;
    }
    m_presentFailCount = 0;
    TYO7_DEBUG() << "nimbo base disconnected";
    m_baseManagement->baseDisconnected();
}

bool ConnectNimboBase::testBaseIsPresent()
{
    return m_baseManagement && m_baseManagement->isOpen();
}

bool ConnectNimboBase::isHeartbeatHealthy(QString user, QString password, IDelayAnimation *animation,
                                          Callback *callback, ErrResp &err)
{
    // Outside polling, the network links decide; during polling, the last vote collection decides.
    if (!bGlobalPollingOn.load())
        return isNetworkInterfaceUp(user, password, animation, callback, err);
    const bool success = bGlobalCollectNimboVoteSuccess.load();
    // Sets the counters past their thresholds, so once polling stops the network check reports the
    // same verdict at once instead of starting its smoothing again.
    if (success) {
        m_interfaceDownCount = 0;
        m_interfaceUpCount = NetworkInterfaceUpThreshold + 1;
    } else {
        m_interfaceDownCount = m_interfaceDownLimit + 1;
        m_interfaceUpCount = 0;
    }
    return success;
}

QStringList ConnectNimboBase::activeInterfaces() const
{
    QStringList names;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        // A stop returns an empty list; the caller checks the loop flag before it uses the result.
        if (!loopRunning())
            return QStringList();
        const auto flags = networkInterface.flags();
        // Only interfaces that are up, running and neither loopback nor point-to-point count.
        if (!networkInterface.isValid() || !(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack) || (flags & QNetworkInterface::IsPointToPoint))
            continue;
        // The interface's own addresses: the host's would count any interface.
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (!entry.ip().isLoopback()) {
                names << networkInterface.humanReadableName();
                break;
            }
        }
    }
    return names;
}

bool ConnectNimboBase::linksMayHaveChanged(quint64 *changes) const
{
    // Without a working watcher, every check reads the interfaces and links afresh.
    if (!m_linkWatcher || !m_linkWatcher->watching())
        return true;
    // Taken before the reading: a change during it has the next check read again.
    *changes = m_linkWatcher->changeCount();
    // For example, with a reading taken at count 4, a check at count 4 uses the cache and a check
    // at count 5 reads again.
    return !m_linksRead || *changes != m_linksReadAt;
}

bool ConnectNimboBase::isNetworkInterfaceUp(QString, QString, IDelayAnimation *, Callback *, ErrResp &)
{
    // With the heartbeat disabled, the network always counts as up.
    if (m_heartbeatDisabled)
        return true;
    quint64 changes = 0;
    const bool fresh = linksMayHaveChanged(&changes);
    const QStringList interfaces = fresh ? activeInterfaces() : m_lastInterfaces;
    // After a stop the reading may be partial, so it is neither cached nor judged, and true is
    // returned.
    if (!loopRunning())
        return true;
    const LinkStatusProvider links;
    const QStringList activeLinks = fresh ? links.activeLinks() : m_lastLinks;
    // The per-interface report is wanted only by the diagnostic file, which
    // rarely exists: reading every interface a second time costs each check.
    const bool diagnostics = QFile::exists(QDir::current().filePath(DiagnosticFile));
    const QStringList report = diagnostics ? links.reportLines() : QStringList();
    if (!loopRunning())
        return true;
    if (fresh) {
        m_lastInterfaces = interfaces;
        m_lastLinks = activeLinks;
        m_linksReadAt = changes;
        m_linksRead = true;
    }
    // Only the first check fills the baseline; m_baselineTaken is set at the end of every call
    // that gets that far.
    if (!m_baselineTaken) {
        for (const QString &name : interfaces)
            m_baselineInterfaces.insert(name, Active);
        for (const QString &name : activeLinks)
            m_baselineLinks.insert(name, Active);
    }
    // A link active now is enough: after moving from cable to Wi-Fi the
    // first check's links are gone for good, yet the connection is up.
    const bool rawUp = !activeLinks.isEmpty();
    writeDiagnostics(rawUp, activeLinks, interfaces, report);

    bool reported;
    if (rawUp) {
        // Starting from zero counters with a threshold of 2, active readings raise the up counter
        // to 1, 2 and 3 while reporting false, and the fourth reading reports true. Any inactive
        // reading resets the up counter.
        if (m_interfaceUpCount > NetworkInterfaceUpThreshold) {
            reported = true;
            m_interfaceDownCount = 0;
            m_interfaceDownLimit = NetworkInterfaceDownThreshold;
        } else {
            ++m_interfaceUpCount;
            reported = false;
        }
    } else {
        m_interfaceUpCount = 0;
        // Going down reports true until the down counter passes the limit. With a limit of 2,
        // three inactive readings still report up and the fourth reports down.
        if (m_interfaceDownCount > m_interfaceDownLimit) {
            reported = false;
        } else {
            ++m_interfaceDownCount;
            reported = true;
        }
    }
    m_baselineTaken = true;
    return reported;
}

void ConnectNimboBase::writeDiagnostics(bool rawUp, const QStringList &links, const QStringList &interfaces,
                                        const QStringList &report) const
{
    const QString path = QDir::current().filePath(DiagnosticFile);
    // Nothing is written unless the file already exists; each check replaces its whole content.
    if (!QFile::exists(path))
        return;
    QString text;
    if (!report.isEmpty())
        text += report.join(QLatin1Char('\n')) + QLatin1Char('\n');
    text += rawUp ? QStringLiteral("Network interface is up\n") : QStringLiteral("Network interface is down\n");
    text += QStringLiteral("Current active network link: ");
    for (const QString &name : links)
        text += name + QStringLiteral(", ");
    text += QLatin1Char('\n');
    text += QStringLiteral("Current active network interface: ");
    QStringList sortedInterfaces = interfaces;
    // Sorted so that the interface line doesn't change with the enumeration order.
    sortedInterfaces.sort();
    for (const QString &name : qAsConst(sortedInterfaces))
        text += name + QStringLiteral(", ");
    text += QLatin1Char('\n');
    AtomicFileWriter::write(path, text.toUtf8());
}

bool ConnectNimboBase::isContainActiveNetworkInterface(const QString &text, const QMap<QString, QString> &names,
                                                       QString &found)
{
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        // The first key contained in the text, in the map's key order and ignoring case, decides,
        // and NO-CARRIER anywhere in the text makes it false. For example, keys eth0 and wlan0
        // with the text "wlan0: <NO-CARRIER>" give found = wlan0 and false.
        if (text.contains(it.key(), Qt::CaseInsensitive)) {
            found = it.key();
            return !text.contains(QStringLiteral("NO-CARRIER"), Qt::CaseInsensitive);
        }
    }
    // found is left unchanged when no key occurs in the text.
    return false;
}
