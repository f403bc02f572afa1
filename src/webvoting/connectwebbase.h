#pragma once

#include "station/usb/iconnectbase.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class IBaseManagement;
class IProtocolWebClicker;
class ISleeper;

// Watches the web-voting service with pings and drives the keeper: plugged
// in at the first answer, ping failures and a disconnection after three
// failed checks in a row, whether the checks fail while the service counts
// as present or while it is being looked for again, so an outage that lasts
// is reported once. A lost and a regained connection are each logged once.
// The loop runs until requestStop().
class ConnectWebBase final : public IConnectBase
{
public:
    static constexpr int DefaultFailureThreshold = 3;
    // While the gate is closed the watch sleeps until woken; it also looks
    // again this often, for a configuration file changed outside the
    // application.
    static constexpr std::chrono::seconds DefaultGateRecheck{60};

    ConnectWebBase();
    ConnectWebBase(IProtocolWebClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement);
    // Over the keeper only, with a sleeper of its own and no back end.
    explicit ConnectWebBase(IBaseManagement *baseManagement);
    ~ConnectWebBase() override;

    void connectLoop() override;
    void connectOnce() override;
    void baseIsPresent() override;
    bool testBaseIsPresent() override;

    // Ends connectLoop at its next check; the thread running it then returns.
    void requestStop();
    bool stopRequested() const { return m_stop; }
    // While the gate answers false the loop sleeps instead of pinging
    // (set before the loop starts); wakeGate() makes it ask the gate again.
    void setPingGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    void wakeGate();
    void setGateRecheck(std::chrono::milliseconds interval) { m_gateRecheck = interval; }

private:
    bool ping();
    void waitForGate();
    void countFailure();
    void reportLoss();
    void logState(bool reachable);

    ISleeper *m_sleeper = nullptr;
    bool m_ownsSleeper = false;
    IBaseManagement *m_baseManagement = nullptr;
    IProtocolWebClicker *m_protocol = nullptr;
    int m_failureThreshold = DefaultFailureThreshold;
    int m_failureCount = 0;
    std::atomic<bool> m_stop{false};
    std::function<bool()> m_gate;
    std::chrono::milliseconds m_gateRecheck{DefaultGateRecheck};
    std::mutex m_gateMutex;
    std::condition_variable m_gateWake;
    unsigned m_gateWakes = 0;
    // Whether the disconnection of the current outage was reported already.
    bool m_lossReported = false;
    // The last state logged: -1 none yet, 0 unreachable, 1 reachable.
    int m_loggedState = -1;
};
