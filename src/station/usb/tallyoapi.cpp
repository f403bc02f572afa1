/*
 * Builds the USB base's device stack, runs its five worker threads and turns session, display and
 * radio calls into ProtocolTallyo commands. The constructor gives each component pointers to parts
 * built before it. The HID device, the writer queue and the command table feed the protocol. The
 * reader, parser and connector share the raw data, the event queue and BaseManagement. run()
 * starts the threads once. stop() flags every component, wakes blocked reads, then interrupts and
 * joins the threads, and after it run() does nothing. Session calls also hand the session to the
 * parser.
 */
#include "tallyoapi.h"

#include "platform/devicechangewatcher.h"
#include "platform/loghandlers.h"
#include "platform/threadname.h"
#include "station/stationlib/tallyostation.h"
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/connectbase.h"
#include "station/usb/deviceidhid.h"
#include "station/usb/devicereader.h"
#include "station/usb/eventloop.h"
#include "station/usb/hidhidapi.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/irawdata.h"
#include "station/usb/isettingsapi.h"
#include "station/usb/protocoltallyo.h"
#include "station/usb/specificationcollectiontallyo2586k14rev7.h"
#include "station/usb/writerbaseloop.h"
#include "votemodel/ivotesessionmutators.h"

namespace {

// Vendor and product ids that DeviceIDHID is built with to find the base.
constexpr uint16_t kVendor = 0x1881;
constexpr uint16_t kOlderBaseProduct = 0x0150;
// Length of every output report; the writer copies exactly this many bytes per queued report.
constexpr unsigned char kReportLength = 64;

const char kNoSessionMessage[] = "Trying to poll votes while iVoteSessionMutators is not initialized.";

} // namespace

TallyoAPI::TallyoAPI(IBaseManagementEvents *events, ISettingsAPI *settings, TallyoSettings *store,
                     const SleeperBoost::Durations &durations)
    : m_events(events)
    , m_settings(settings)
    , m_store(store)
{
    // A null settings falls back to BaseManagement's default double-click time.
    m_baseManagement = std::make_unique<BaseManagement>(
        events, settings ? settings->getDoubleClickTime() : BaseManagement::DefaultDoubleClickMs);
    m_sleeper = std::make_unique<SleeperBoost>(durations);
    m_deviceId = std::make_unique<DeviceIDHID>(kVendor, kOlderBaseProduct);
    m_hid = std::make_unique<HIDHIDAPI>(m_deviceId.get());
    m_writer = std::make_unique<WriterBaseLoop>(m_hid.get(), m_sleeper.get(), kReportLength);
    m_commands = std::make_unique<SpecificationCollectionTallyo2586K14Rev7>(m_hid.get(), m_writer.get());
    m_protocol = std::make_unique<ProtocolTallyo>(m_sleeper.get(), m_commands.get(), settings);
    // The connect loop gets its own sleeper, built from the same durations, separate from the one
    // the protocol and writer share.
    m_connectSleeper = std::make_unique<SleeperBoost>(durations);
    m_rawData = std::make_unique<IRawData>();
    m_eventLoop = std::make_unique<EventLoop>();
    m_queueEvents = std::make_unique<BaseDataEvents>();
    m_reader = std::make_unique<DeviceReader>(m_protocol.get(), m_queueEvents.get(), m_baseManagement.get(),
                                              m_rawData.get(), store);
    m_parser = std::make_unique<InputReportsParser>(m_eventLoop.get(), m_rawData.get(), m_queueEvents.get(),
                                                    m_baseManagement.get(), settings);
    // Without a base the connect thread sleeps until the kernel tells of a
    // device coming or going, unless a base may also come unannounced.
    if (tallyo_station_arrivals_announced())
        m_deviceChanges = std::make_unique<DeviceChangeWatcher>();
    // ConnectBase receives a null watcher when tallyo_station_arrivals_announced() is false.
    m_connector = std::make_unique<ConnectBase>(m_connectSleeper.get(), m_protocol.get(), m_baseManagement.get(),
                                                m_parser.get(), m_deviceChanges.get());
}

TallyoAPI::~TallyoAPI()
{
    // stop() joins every thread first, so no worker still uses the protocol when the base is
    // closed.
    stop();
    // The open base and its input thread go before the queues they feed.
    m_protocol->closeBase();
}

void TallyoAPI::launchEventLoop()
{
    ThreadName::setCurrent("usb-events");
    m_eventLoop->run();
}

void TallyoAPI::launchConnect()
{
    ThreadName::setCurrent("usb-connect");
    TYO7_DEBUG() << "launchConnect()";
    m_connector->connectLoop();
}

void TallyoAPI::launchDeviceReader()
{
    ThreadName::setCurrent("usb-reader");
    // Each readDevice() call is one pass; stopping() is checked between passes, so stop() takes
    // effect once the current read returns or is woken.
    while (!m_reader->stopping())
        m_reader->readDevice();
}

void TallyoAPI::launchInputReportParser()
{
    ThreadName::setCurrent("usb-parser");
    m_parser->listenWait();
}

void TallyoAPI::launchWriterLoop()
{
    ThreadName::setCurrent("usb-writer");
    TYO7_DEBUG() << "Going to run writer thread";
    m_writer->run();
}

void TallyoAPI::run()
{
    // m_stopped makes stop() final: a run() after any stop(), even one made before the first
    // run(), starts nothing.
    if (m_running || m_stopped)
        return;
    m_running = true;
    m_eventLoopThread = boost::thread(&TallyoAPI::launchEventLoop, this);
    m_connectThread = boost::thread(&TallyoAPI::launchConnect, this);
    m_readerThread = boost::thread(&TallyoAPI::launchDeviceReader, this);
    m_parserThread = boost::thread(&TallyoAPI::launchInputReportParser, this);
    m_writerThread = boost::thread(&TallyoAPI::launchWriterLoop, this);
}

void TallyoAPI::stop()
{
    m_stopped = true;
    if (!m_running)
        return;
    // Every component is flagged first so its loop leaves at its next check; the two wakeReader
    // calls release reads blocked in BaseManagement and in the HID layer.
    m_connector->stop();
    m_reader->stop();
    m_parser->stop();
    m_writer->stop();
    m_eventLoop->stop();
    m_baseManagement->wakeReader();
    m_hid->wakeReader();
    // All five threads are interrupted before the first join, which releases any thread waiting at
    // a boost interruption point.
    for (boost::thread *thread : {&m_eventLoopThread, &m_connectThread, &m_readerThread, &m_parserThread,
                                  &m_writerThread})
        thread->interrupt();
    for (boost::thread *thread : {&m_eventLoopThread, &m_connectThread, &m_readerThread, &m_parserThread,
                                  &m_writerThread}) {
        // joinable() skips a thread object that holds no running thread.
        if (thread->joinable())
            thread->join();
    }
    m_running = false;
}

void TallyoAPI::setReadTimeoutMs(int timeoutMs)
{
    m_reader->setReadTimeoutMs(timeoutMs);
}

void TallyoAPI::reInit()
{
    // Drops the parser's session reference; startVotes, stopVotes and startCaptureBaseCode set a
    // new one.
    m_parser->updateIVoteSessionMutatorsReference(nullptr);
}

bool TallyoAPI::startVotes(IVoteSessionMutators *session, const BaseIdx &)
{
    // A null session is logged and reported as success, and nothing is sent to the base.
    if (!session) {
        TYO7_DEBUG() << kNoSessionMessage;
        return true;
    }
    // The parser is given the session before the base is told to start.
    m_parser->updateIVoteSessionMutatorsReference(session);
    // The caller must learn when the base did not enter voting.
    return m_protocol->startVotes(session->getVoteMode(), session->getNumOfQuestions(), session->getQuizID());
}

bool TallyoAPI::sendScreenshot(IVoteSessionMutators *, const BaseIdx &)
{
    return true;
}

bool TallyoAPI::stopVotes(IVoteSessionMutators *session, const BaseIdx &)
{
    if (!session) {
        // Without a session the base is still told to stop, in multiple-choice mode with zero
        // counts, and that result is returned.
        const bool stopped = m_protocol->stopVotes(IVoteConstants::MultipleChoice, 0, 0);
        TYO7_DEBUG() << kNoSessionMessage;
        return stopped;
    }
    m_parser->updateIVoteSessionMutatorsReference(session);
    return m_protocol->stopVotes(session->getVoteMode(), 0, 0);
}

bool TallyoAPI::startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &)
{
    if (!session) {
        TYO7_DEBUG() << kNoSessionMessage;
        return true;
    }
    // Only the parser's capture reference changes; no command is sent and the result is always
    // true.
    m_parser->updateCaptureSessionReference(session);
    return true;
}

bool TallyoAPI::stopCaptureBaseCode()
{
    return true;
}

void TallyoAPI::printToScreenDevice(const std::string &text, const int &line)
{
    // The int line is narrowed to unsigned short, so out-of-range values wrap: -1 becomes 65535.
    m_protocol->PrintToScreenDevice(text, static_cast<unsigned short>(line));
}

bool TallyoAPI::setInstructorRemoteId(std::string id)
{
    // The id is stored in settings and given to the parser before the base command, so both keep
    // it even when the command fails.
    m_settings->setInstructorRemoteIdInit(id);
    m_parser->setInstructorRemoteId(id);
    return m_protocol->setSmartInstructorRemoteId(id);
}

bool TallyoAPI::setWelcomeMessage(std::string message)
{
    m_settings->setWelcomeMessageRemoteInit(message);
    return m_protocol->setWelcomeMessage(message);
}

bool TallyoAPI::changeFrequencies(unsigned char first, unsigned char second, std::string remoteId)
{
    // Both frequencies must pass validFrequency before anything is stored or sent.
    if (!ProtocolTallyo::validFrequency(first) || !ProtocolTallyo::validFrequency(second))
        return false;
    // Settings keep the new pair even if setFrequencies then fails and false is returned.
    m_settings->setFrequenciesInit(first, second);
    if (!m_protocol->setFrequencies(first, second, true))
        return false;
    // Once the base accepts the frequencies, a login is started with the given remote id, and its
    // result is returned.
    return m_protocol->startLogin(remoteId);
}

void TallyoAPI::soundFrequencies(unsigned int seconds, unsigned char first, unsigned char second)
{
    if (m_protocol->soundFrequencies(first, second, seconds))
        TYO7_DEBUG() << "Test frequencies sent successfully";
    else
        TYO7_DEBUG() << "Test frequencies not sent";
}

void TallyoAPI::startLogin(ClickerID id)
{
    if (m_protocol->startLogin(id))
        TYO7_DEBUG() << "Login started successfully";
    else
        TYO7_DEBUG() << "Error on start login command";
}

void TallyoAPI::stopRFActivity()
{
    if (m_protocol->stopRFActivity())
        TYO7_DEBUG() << "Stopped any RF activity";
    else
        TYO7_DEBUG() << "Error stopping RF activities";
    // The display is reset to these two lines whether or not the stop succeeded.
    m_protocol->PrintToScreenDevice("Tallyo System", 1);
    m_protocol->PrintToScreenDevice("    USB Base    ", 2);
}

unsigned int TallyoAPI::getBaseFirmwareVersion()
{
    unsigned int version = 0;
    // If the query fails, the version the parser holds is returned instead.
    if (m_protocol->getBaseFirmwareVersion(version))
        return version;
    return m_parser->getBaseFirmwareVersion();
}

bool TallyoAPI::takesSelfPacedQuizzes() const
{
    // True only when an HID object exists and its base type is TALLYO_STATION_2_HID.
    return m_hid && m_hid->getUsbBaseType() == TALLYO_STATION_2_HID;
}

ITallyoAPI *getConcreteITallyoAPI(IBaseManagementEvents *events, ISettingsAPI *settings)
{
    // The caller owns the returned facade; it gets no settings store and the default durations.
    return new TallyoAPI(events, settings, nullptr);
}
