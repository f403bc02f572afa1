#pragma once

#include "station/usb/idevicereader.h"

#include "station/stationlib/tallyostation.h"

#include <atomic>

class IBaseDataEvents;
class IBaseManagement;
class IProtocol;
class IRawData;
class TallyoSettings;

// The reader thread's body. A disconnection record ends the connection here,
// on the thread that reads it, so that it can never reach base management
// after the next connection was opened.
class DeviceReader final : public IDeviceReader
{
public:
    static constexpr int DefaultReadTimeoutMs = 1000;

    DeviceReader(IProtocol *protocol, IBaseDataEvents *queueEvents, IBaseManagement *baseManagement,
                 IRawData *rawData, TallyoSettings *settings);
    ~DeviceReader() override = default;

    void readDevice() override;
    void setReadTimeoutMs(int timeoutMs) { m_readTimeoutMs = timeoutMs; }
    // Makes readDevice return at its next read.
    void stop() { m_stop = true; }
    bool stopping() const { return m_stop; }

private:
    void queueRecord(unsigned char *report, TallyoEventData *event);

    IProtocol *m_protocol;
    IBaseDataEvents *m_queueEvents;
    IBaseManagement *m_baseManagement;
    IRawData *m_rawData;
    TallyoSettings *m_settings;
    std::atomic<int> m_readTimeoutMs{DefaultReadTimeoutMs};
    std::atomic<bool> m_stop{false};
};
