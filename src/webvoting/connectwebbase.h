#pragma once

#include "station/usb/iconnectbase.h"

#include <atomic>
#include <functional>

class IBaseManagement;
class IProtocolWebClicker;
class ISleeper;

// Watches the web-voting service with pings and drives the keeper: plugged
// in at the first answer, ping failures and a disconnection after three
// failed checks in a row. The loop runs until requestStop().
class ConnectWebBase final : public IConnectBase
{
public:
    static constexpr int DefaultFailureThreshold = 3;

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
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // While the gate answers false the loop pauses instead of pinging
    // (set before the loop starts).
    void setPingGate(std::function<bool()> gate) { m_gate = std::move(gate); }

private:
    bool ping();

    ISleeper *m_sleeper = nullptr;
    bool m_ownsSleeper = false;
    IBaseManagement *m_baseManagement = nullptr;
    IProtocolWebClicker *m_protocol = nullptr;
    int m_failureThreshold = DefaultFailureThreshold;
    int m_failureCount = 0;
    std::atomic<bool> m_stop{false};
    std::function<bool()> m_gate;
};
