#pragma once

#include "station/usb/itallyoapi.h"
#include "station/usb/sleeperboost.h"

#include <boost/thread/thread.hpp>

#include <memory>

class BaseDataEvents;
class BaseManagement;
class ConnectBase;
class DeviceChangeWatcher;
class DeviceIDHID;
class DeviceReader;
class EventLoop;
class HIDHIDAPI;
class IBaseManagementEvents;
class IRawData;
class ISettingsAPI;
class InputReportsParser;
class ProtocolTallyo;
class SpecificationCollectionTallyo2586K14Rev7;
class TallyoSettings;
class WriterBaseLoop;

// The USB base station's device facade: builds and owns the device stack,
// runs its five threads (event loop, connect loop, reader, parser, writer)
// and turns session, poll and configuration calls into protocol commands.
// Votes and base events come from the threads, never through this object.
class TallyoAPI final : public ITallyoAPI
{
public:
    // durations: the sleepers' pauses (protocol, writer and reconnection);
    // the defaults are what the base needs.
    TallyoAPI(IBaseManagementEvents *events, ISettingsAPI *settings, TallyoSettings *store,
              const SleeperBoost::Durations &durations = SleeperBoost::Durations());
    ~TallyoAPI() override;
    TallyoAPI(const TallyoAPI &) = delete;
    TallyoAPI &operator=(const TallyoAPI &) = delete;

    void reInit() override;
    // Starts the five threads once; later calls do nothing.
    void run() override;
    // Ends and joins the five threads for good.
    void stop() override;
    bool startVotes(IVoteSessionMutators *session, const BaseIdx &baseIdx) override;
    bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &baseIdx) override;
    bool stopVotes(IVoteSessionMutators *session, const BaseIdx &baseIdx) override;
    bool startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &baseIdx) override;
    bool stopCaptureBaseCode() override;
    void printToScreenDevice(const std::string &text, const int &line) override;
    bool setInstructorRemoteId(std::string id) override;
    bool setWelcomeMessage(std::string message) override;
    bool changeFrequencies(unsigned char first, unsigned char second, std::string remoteId) override;
    void soundFrequencies(unsigned int seconds, unsigned char first, unsigned char second) override;
    void startLogin(ClickerID id) override;
    void stopRFActivity() override;
    unsigned int getBaseFirmwareVersion() override;
    bool takesSelfPacedQuizzes() const override;

    bool isRunning() const { return m_running; }
    // The reader's nominal read time-out (1000 ms).
    void setReadTimeoutMs(int timeoutMs);
    BaseManagement *baseManagement() const { return m_baseManagement.get(); }
    HIDHIDAPI *device() const { return m_hid.get(); }
    InputReportsParser *parser() const { return m_parser.get(); }

private:
    void launchEventLoop();
    void launchConnect();
    void launchDeviceReader();
    void launchInputReportParser();
    void launchWriterLoop();

    IBaseManagementEvents *m_events;
    ISettingsAPI *m_settings;
    TallyoSettings *m_store;
    std::unique_ptr<BaseManagement> m_baseManagement;
    std::unique_ptr<SleeperBoost> m_sleeper;
    std::unique_ptr<DeviceIDHID> m_deviceId;
    std::unique_ptr<HIDHIDAPI> m_hid;
    std::unique_ptr<WriterBaseLoop> m_writer;
    std::unique_ptr<SpecificationCollectionTallyo2586K14Rev7> m_commands;
    std::unique_ptr<ProtocolTallyo> m_protocol;
    std::unique_ptr<SleeperBoost> m_connectSleeper;
    std::unique_ptr<DeviceChangeWatcher> m_deviceChanges;
    std::unique_ptr<IRawData> m_rawData;
    std::unique_ptr<EventLoop> m_eventLoop;
    std::unique_ptr<BaseDataEvents> m_queueEvents;
    std::unique_ptr<DeviceReader> m_reader;
    std::unique_ptr<InputReportsParser> m_parser;
    std::unique_ptr<ConnectBase> m_connector;
    bool m_running = false;
    bool m_stopped = false;
    boost::thread m_eventLoopThread;
    boost::thread m_connectThread;
    boost::thread m_readerThread;
    boost::thread m_parserThread;
    boost::thread m_writerThread;
};

// A facade built with these two and no settings store.
ITallyoAPI *getConcreteITallyoAPI(IBaseManagementEvents *events, ISettingsAPI *settings);
