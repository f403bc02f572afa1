#pragma once

#include "station/usb/iconnectbase.h"

#include <atomic>

class IBaseManagement;
class IInputReportsParser;
class IProtocol;
class ISleeper;

// The connect thread's body: polls for a base every long pause, opens it,
// then sleeps until base management reports it disconnected.
class ConnectBase final : public IConnectBase
{
public:
    ConnectBase(ISleeper *sleeper, IProtocol *protocol, IBaseManagement *baseManagement,
                IInputReportsParser *parser);
    ~ConnectBase() override = default;

    // Returns once stop() was called.
    void connectLoop() override;
    void connectOnce() override;
    void baseIsPresent() override;
    bool testBaseIsPresent() override;
    void waitForABase();
    void waitForOpenBase();
    // Makes connectLoop return; wakes it when it waits for a disconnection.
    void stop();
    bool stopping() const { return m_stop; }

private:
    ISleeper *m_sleeper;
    IBaseManagement *m_baseManagement;
    IProtocol *m_protocol;
    IInputReportsParser *m_parser;
    std::atomic<bool> m_stop{false};
};
