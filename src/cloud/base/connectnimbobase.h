#pragma once

#include "station/usb/iconnectbase.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class Callback;
class ErrResp;
class IBaseManagement;
class IDelayAnimation;
class IProtocolNimboClicker;
class ISleeper;
class LinkChangeWatcher;
class LinkStatusProvider;
class OnlineMonitor;

// Supervises the computer's network connection on the cloud base's behalf,
// on a thread of its own: searching until a check is healthy, then present
// until one fails, with hysteresis over the raw link state. While a poll
// runs, the last answer fetch's outcome decides instead. Sends no request.
// With cloud polling off in the global settings it reports the base found
// once and then sleeps until stopped.
class ConnectNimboBase final : public IConnectBase
{
public:
    static constexpr int PingServerCycle = 2000;
    static constexpr int NetworkInterfaceUpThreshold = 5;
    static constexpr int NetworkInterfaceDownThreshold = 2;

    ConnectNimboBase(IProtocolNimboClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement);
    explicit ConnectNimboBase(IBaseManagement *baseManagement);
    ConnectNimboBase();
    ~ConnectNimboBase() override;

    void connectLoop() override;
    void connectOnce() override;
    void baseIsPresent() override;
    bool testBaseIsPresent() override;

    bool isHeartbeatHealthy(QString, QString, IDelayAnimation *, Callback *, ErrResp &);
    bool isNetworkInterfaceUp(QString, QString, IDelayAnimation *, Callback *, ErrResp &);
    bool isContainActiveNetworkInterface(const QString &text, const QMap<QString, QString> &names, QString &found);

    // The first pause and the cycle between checks; tests shorten them.
    static void setTimings(int firstPauseMs, int cycleMs);
    static void restoreTimings();

    // What tells the checks that the links may have changed. Built with the
    // supervision when cloud polling is on; null, or one that does not
    // watch, has every check read the links afresh. Set before the loop runs.
    void setLinkWatcher(std::unique_ptr<LinkChangeWatcher> watcher);
    const LinkChangeWatcher *linkWatcher() const { return m_linkWatcher.get(); }

private:
    void init(IProtocolNimboClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement);
    bool loopRunning() const;
    void restWhileCloudPollingOff();
    // Waits one cycle or until the loop flag is cleared.
    void waitCycle(int ms) const;
    void writeDiagnostics(bool rawUp, const QStringList &links, const QStringList &interfaces,
                          const QStringList &report) const;
    QStringList activeInterfaces() const;
    // Whether the links must be read for this check; `changes` receives the
    // watcher's count to remember once they are read.
    bool linksMayHaveChanged(quint64 *changes) const;

    ISleeper *m_sleeper = nullptr;
    IBaseManagement *m_baseManagement = nullptr;
    IProtocolNimboClicker *m_protocol = nullptr;
    int m_pingFailedLimit = 3;
    int m_presentFailCount = 0;
    int m_interfaceUpCount = NetworkInterfaceUpThreshold + 1;
    int m_interfaceDownCount = 0;
    int m_interfaceDownLimit = 6;
    bool m_baselineTaken = false;
    bool m_heartbeatDisabled = false;
    // Read once, like the heartbeat switch: the setting changes only between runs.
    bool m_cloudPollingOff = false;
    QMap<QString, QString> m_baselineInterfaces;
    QMap<QString, QString> m_baselineLinks;
    std::unique_ptr<OnlineMonitor> m_onlineMonitor;
    std::unique_ptr<LinkChangeWatcher> m_linkWatcher;
    // The last complete reading, reused while no change is reported.
    bool m_linksRead = false;
    quint64 m_linksReadAt = 0;
    QStringList m_lastInterfaces;
    QStringList m_lastLinks;
    std::unique_ptr<ISleeper> m_ownSleeper;

    static std::atomic<int> s_firstPauseMs;
    static std::atomic<int> s_cycleMs;
};
