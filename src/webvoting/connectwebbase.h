#pragma once

#include "station/usb/iconnectbase.h"

class IBaseManagement;
class IProtocolWebClicker;
class ISleeper;

// A connect loop for the web chain: it would watch the service with pings
// and drive the keeper. The application never runs it; the web-voting API
// builds one, and only its launchConnect() would run the loop.
class ConnectWebBase final : public IConnectBase
{
public:
    static constexpr int DefaultFailureThreshold = 3;

    ConnectWebBase();
    ConnectWebBase(IProtocolWebClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement);
    // Over the keeper only, with a sleeper of its own and no back end.
    explicit ConnectWebBase(IBaseManagement *baseManagement);
    ~ConnectWebBase() override;

    // Never returns.
    void connectLoop() override;
    // Pings until the service answers, then reports the base plugged in.
    void connectOnce() override;
    // Pings while the service answers; the third failed check in a row
    // reports the base disconnected.
    void baseIsPresent() override;
    bool testBaseIsPresent() override;

private:
    bool ping();

    ISleeper *m_sleeper = nullptr;
    bool m_ownsSleeper = false;
    IBaseManagement *m_baseManagement = nullptr;
    IProtocolWebClicker *m_protocol = nullptr;
    int m_failureThreshold = DefaultFailureThreshold;
    int m_failureCount = 0;
};
