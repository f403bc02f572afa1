#pragma once

#include "station/usb/iconnectbase.h"

#include <atomic>

class DeviceChangeWatcher;
class IBaseManagement;
class IInputReportsParser;
class IProtocol;
class ISleeper;

// The connect thread's body: looks for a base, opens it, then sleeps until
// base management reports it disconnected. Between two looks it sleeps until
// the watcher hears a device come or go, or, without a watcher that hears
// them, for the sleeper's long pause.
class ConnectBase final : public IConnectBase
{
public:
    ConnectBase(ISleeper *sleeper, IProtocol *protocol, IBaseManagement *baseManagement,
                IInputReportsParser *parser, DeviceChangeWatcher *deviceChanges = nullptr);
    ~ConnectBase() override = default;

    // Returns once stop() was called.
    void connectLoop() override;
    void connectOnce() override;
    void baseIsPresent() override;
    bool testBaseIsPresent() override;
    void waitForABase();
    void waitForOpenBase();
    // Makes connectLoop return; wakes it when it waits for a base or a disconnection.
    void stop();
    bool stopping() const { return m_stop; }

private:
    ISleeper *m_sleeper;
    IBaseManagement *m_baseManagement;
    IProtocol *m_protocol;
    IInputReportsParser *m_parser;
    DeviceChangeWatcher *m_deviceChanges;
    std::atomic<bool> m_stop{false};
};
