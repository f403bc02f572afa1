/*
 * Implements the base protocol by wrapping each operation in guarded, which converts every
 * exception except a thread interruption into a logged false. Most operations forward to the HID
 * device reached through the specification collection; the rest send a raw command from that table
 * through sendTableCommand, and those commands are skipped on the serial 2.4 GHz base. openBase
 * and readDeviceTimeOut share one mutex, so a read waits until the whole open sequence has
 * finished. openBase reads its frequencies, instructor id and screen lines from the settings
 * snapshot.
 */
#include "protocoltallyo.h"

#include "platform/loghandlers.h"
#include "station/usb/displaytext.h"
#include "station/usb/ihid.h"
#include "station/usb/isettingsapi.h"
#include "station/usb/isleeper.h"
#include "station/usb/ispecificationcollection.h"
#include "station/usb/iusbspecifications.h"
#include "station/usb/usbclickerexception.h"

#include <QDate>
#include <QTime>

#include <boost/thread/exceptions.hpp>

#include <vector>

namespace {

// An empty id or "0" means the instructor id should be cleared rather than set.
bool isClearId(const ClickerID &id)
{
    return id.empty() || id == "0";
}

} // namespace

ProtocolTallyo::ProtocolTallyo() = default;

ProtocolTallyo::ProtocolTallyo(ISleeper *sleeper, ISpecificationCollection *collection, ISettingsAPI *settings)
    : m_sleeper(sleeper)
    , m_collection(collection)
    , m_settings(settings)
{
}

void ProtocolTallyo::logError(const char *errorText, const QString &what)
{
    // errorText must carry %1, %2 and %3: they receive the exception text, the current date and
    // the time with milliseconds.
    const QString line = QString(errorText)
                             .arg(what, QDate::currentDate().toString(Qt::TextDate),
                                  QTime::currentTime().toString("hh:mm:ss.zzz"));
    errorMessageHandler(QtWarningMsg, QMessageLogContext(), line);
}

bool ProtocolTallyo::guarded(const char *errorText, const std::function<bool()> &body)
{
    // Guarded methods call one another, so an inner failure is logged by the inner call and the
    // outer body simply sees false.
    try {
        return body();
    } catch (const boost::thread_interrupted &) {
        // Rethrowing lets a boost thread interrupted during a device call or a sleep end its loop
        // instead of treating the interruption as a failed command.
        throw; // the thread is being stopped, not a device failure
    } catch (const UsbClickerException &e) {
        TYO7_DEBUG() << "Usb Clicker Protocol Exception catch";
        TYO7_DEBUG() << e.what();
        logError(errorText, QString::fromUtf8(e.what()));
    } catch (...) {
        logError(errorText, "catch(...)");
    }
    return false;
}

IHID *ProtocolTallyo::device() const
{
    // Throwing here, inside a guarded body, turns a missing collection or device into a logged
    // false for the calling operation.
    if (!m_collection || !m_collection->device())
        throw UsbClickerException("no device");
    return m_collection->device();
}

bool ProtocolTallyo::isSerialBase() const
{
    return device()->getUsbBaseType() == TALLYO_STATION_24GHZ_SERIAL;
}

bool ProtocolTallyo::validFrequency(unsigned char letter)
{
    // Only the four letters 'A' to 'D' are accepted as frequency channels.
    return letter >= 'A' && letter <= 'D';
}

bool ProtocolTallyo::sendTableCommand(int value)
{
    // Every table command is addressed with command type 1; a value missing from the table yields
    // null, and the call then returns false.
    IUSBSpecifications *command = m_collection->Command(1, value);
    return command && command->sendCommand();
}

bool ProtocolTallyo::sendTableCommand(int value, std::initializer_list<unsigned char> data)
{
    // The initializer list is copied into a vector because the data pointer passed down is
    // non-const.
    std::vector<unsigned char> bytes(data);
    return sendTableCommand(value, bytes.data(), static_cast<unsigned char>(bytes.size()));
}

bool ProtocolTallyo::sendTableCommand(int value, unsigned char *data, unsigned char length)
{
    IUSBSpecifications *command = m_collection->Command(1, value);
    return command && command->sendCommand(data, length);
}

bool ProtocolTallyo::pingBasePlug()
{
    return guarded("ProtocolTallyo::pingBasePlug(): error=%1 at %2 %3", [this] {
        bool found = false;
        // True only when the query succeeds and it also reports the device as found.
        return device()->isDeviceConnected(found) && found;
    });
}

bool ProtocolTallyo::openBase()
{
    // Held for the whole sequence below, so readDeviceTimeOut cannot read from the device halfway
    // through the reopening.
    std::lock_guard<std::mutex> lock(m_mutex);
    return guarded("ProtocolTallyo::openBase(): error=%1 at %2 %3", [this] {
        IHID *hid = device();
        TYO7_DEBUG() << "Prot::openBase ready? aa: " << (hid->deviceIsReady() ? "true" : "false");
        TYO7_DEBUG() << "spec doc #: " << m_collection->specificationDocumentNumber();
        // Pauses (100 ms with default durations) before the base is closed and reopened.
        m_sleeper->longSleep();
        hid->tallyoBaseClose();
        if (!hid->tallyoBaseOpen())
            return false;
        if (!waitForDeviceConnectedAndReady())
            return false;
        // After every opening the settings snapshot is applied again: frequencies, a stop in
        // multiple-choice mode, the instructor id and login, then both display lines. The results
        // of the intermediate steps are ignored, so the return value reflects only the second
        // display line.
        const auto frequencies = m_settings->getFrequenciesInit();
        setFrequencies(frequencies.first, frequencies.second, true);
        stopVotes(IVoteConstants::MultipleChoice, 0, 0);
        const ClickerID instructor = m_settings->getInstructorRemoteIdInit();
        setSmartInstructorRemoteId(instructor);
        startLogin(instructor);
        PrintToScreenDevice(m_settings->getWelcomeMessageScreenInit(1), 1);
        return PrintToScreenDevice(m_settings->getWelcomeMessageScreenInit(2), 2);
    });
}

bool ProtocolTallyo::closeBase()
{
    return guarded("ProtocolTallyo::closeBase(): error=%1 at %2 %3", [this] { return device()->tallyoBaseClose(); });
}

bool ProtocolTallyo::resetBase()
{
    return guarded("ProtocolTallyo::resetBase(): error=%1 at %2 %3", [this] {
        // A serial base receives no reset command; it only pauses and reports success.
        if (isSerialBase()) {
            m_sleeper->midSleep();
            return true;
        }
        // The pause follows even a failed send; the result of the send is what gets reported.
        const bool sent = sendTableCommand(0x18);
        m_sleeper->midSleep();
        return sent;
    });
}

bool ProtocolTallyo::isDeviceConnectedAndReady()
{
    return guarded("ProtocolTallyo::isDeviceConnectedAndReady(): error=%1 at %2 %3", [this] {
        // Its result is discarded: the call only makes a missing device throw before the
        // connection query runs.
        device()->getUsbBaseType();
        bool found = false;
        return device()->isDeviceConnected(found) && found;
    });
}

bool ProtocolTallyo::waitForDeviceConnectedAndReady()
{
    return guarded("ProtocolTallyo::waitForDeviceConnectedAndReady(): error=%1 at %2 %3", [this] {
        TYO7_DEBUG() << "waitForDeviceConnectedAndReady()";
        return device()->tallyoBaseIsConnected();
    });
}

bool ProtocolTallyo::readDeviceTimeOut(unsigned char *report, const int reportLength, TallyoEventData *event,
                                       bool *eventReceived, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return guarded("ProtocolTallyo::readDeviceTimeOut(): error=%1 at %2 %3", [&] {
        return device()->getInputReportTimeOut(report, reportLength, event, eventReceived, timeoutMs);
    });
}

bool ProtocolTallyo::setFrequencies(unsigned char first, unsigned char second, bool flag)
{
    return guarded("ProtocolTallyo::setFrequencies(): error=%1 at %2 %3", [&] {
        TYO7_DEBUG() << "Frequencies: " << (first - 32) << "\t" << second;
        if (!validFrequency(first) || !validFrequency(second)) {
            TYO7_DEBUG() << "Invalid frequency values: ASCII received:" << first << second;
            return false;
        }
        const bool ok = device()->tallyoBaseSetFrequencies(first, second, flag);
        if (!ok)
            TYO7_DEBUG() << "Error sending frequencies";
        return ok;
    });
}

bool ProtocolTallyo::soundFrequencies(unsigned char first, unsigned char second, unsigned int seconds)
{
    return guarded("ProtocolTallyo::soundFrequencies(): error=%1 at %2 %3", [&] {
        TYO7_DEBUG() << "Sounding frequencies: " << (first - 32) << "&" << second << "for" << (seconds & 0xFF)
                     << "seconds";
        // Accepts 1 to 30 seconds; for example 0 or 31 returns false without contacting the
        // device.
        if (!validFrequency(first) || !validFrequency(second) || seconds < 1 || seconds > 30) {
            TYO7_DEBUG() << "Invalid frequency values or time value: ASCII received:" << first << second
                         << "time:" << seconds;
            return false;
        }
        const bool ok = device()->tallyoBaseSoundFrequencies(first, second, seconds);
        if (!ok)
            TYO7_DEBUG() << "Error entering in STOP POLL mode";
        return ok;
    });
}

bool ProtocolTallyo::startVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId)
{
    return guarded("ProtocolTallyo::startVotes(): error=%1 at %2 %3", [&] {
        // The mode is recorded in the settings before the device call, so it is already updated
        // even when the start fails.
        m_settings->setVoteMode(mode);
        return device()->tallyoBaseStartVotes(mode, questionCount, quizId);
    });
}

bool ProtocolTallyo::prepareStopVotes()
{
    return guarded("ProtocolTallyo::prepareStopVotes(): error=%1 at %2 %3", [this] {
        // Command 0x17 with data 01 03 07; a serial base returns false without sending anything.
        return !isSerialBase() && sendTableCommand(0x17, {0x01, 0x03, 0x07});
    });
}

bool ProtocolTallyo::stopVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId)
{
    return guarded("ProtocolTallyo::stopVotes(): error=%1 at %2 %3",
                   [&] { return device()->tallyoBaseStopVotes(mode, questionCount, quizId); });
}

bool ProtocolTallyo::startLogin(ClickerID id)
{
    return guarded("ProtocolTallyo::startLogin(): error=%1 at %2 %3", [&] {
        TYO7_DEBUG() << QString::fromStdString(id);
        TYO7_DEBUG() << "Going to set Instructor Remote Id" << QString::fromStdString(id);
        // An id that fails validation still enters login, with a null id in place of the four
        // bytes.
        if (!IVoteConstants::validateClickerID(id))
            return device()->tallyoBaseEnterLogin(nullptr);
        unsigned char bytes[4];
        IVoteConstants::convertStringyToCharClickerID(id, bytes, 4);
        TYO7_DEBUG() << bytes[0] << bytes[1] << bytes[2] << bytes[3];
        return device()->tallyoBaseEnterLogin(bytes);
    });
}

bool ProtocolTallyo::stopLogin()
{
    return guarded("ProtocolTallyo::stopLogin(): error=%1 at %2 %3", [this] { return device()->tallyoBaseExitLogin(); });
}

bool ProtocolTallyo::getBaseFirmwareVersion(unsigned int &version)
{
    return guarded("ProtocolTallyo::getBaseFirmwareVersion(): error=%1 at %2 %3",
                   [&] { return device()->tallyoBaseFirmwareVersion(version); });
}

bool ProtocolTallyo::PrintToScreenDevice(std::string text, unsigned short line)
{
    return guarded("ProtocolTallyo::PrintToScreenDevice(): error=%1 at %2 %3",
                   [&] {
                       // Display texts may carry students' answers: only what
                       // the display can show reaches it.
                       const std::string shown = DisplayText::forBaseDisplay(text);
                       return device()->tallyoBaseSetFrontDisplay(shown.c_str(), line);
                   });
}

bool ProtocolTallyo::setSmartInstructorRemoteId(ClickerID id)
{
    return guarded("ProtocolTallyo::setSmartInstructorRemoteId(): error=%1 at %2 %3", [&] {
        // Example: "" or "0" clears the id, a valid id is set through command 0x1E, and any other
        // value returns false; a serial base always returns false.
        if (isSerialBase())
            return false;
        if (isClearId(id))
            return clearInstructorRemoteId();
        if (IVoteConstants::validateClickerID(id))
            return setInstructorRemoteId(id);
        return false;
    });
}

bool ProtocolTallyo::setWelcomeMessage(ClickerWelcome text)
{
    return guarded("ProtocolTallyo::setWelcomeMessage(): error=%1 at %2 %3", [&] {
        TYO7_DEBUG() << "Welcome message to be sent:" << QString::fromStdString(text);
        // pingBasePlug is itself guarded, so a missing device returns false here rather than
        // throwing.
        if (!pingBasePlug())
            return false;
        return device()->tallyoBaseSetWelcomeMessageForRemote(text.c_str());
    });
}

bool ProtocolTallyo::setInstructorRemoteId(ClickerID id)
{
    return guarded("ProtocolTallyo::setInstructorRemoteId(): error=%1 at %2 %3", [&] {
        if (!pingBasePlug())
            return false;
        TYO7_DEBUG() << "Going to set Instructor Remote Id" << QString::fromStdString(id);
        if (!IVoteConstants::validateClickerID(id)) {
            TYO7_DEBUG() << "Invalid InstructorID";
            return false;
        }
        unsigned char bytes[4];
        IVoteConstants::convertStringyToCharClickerID(id, bytes, 4);
        TYO7_DEBUG() << bytes[0] << bytes[1] << bytes[2] << bytes[3];
        // Only the first three of the four converted id bytes are sent as data.
        return sendTableCommand(0x1E, bytes, 3);
    });
}

bool ProtocolTallyo::getInstructorRemoteId()
{
    return guarded("ProtocolTallyo::getInstructorRemoteId(): error=%1 at %2 %3",
                   [this] { return !isSerialBase() && sendTableCommand(0x20); });
}

bool ProtocolTallyo::clearInstructorRemoteId()
{
    return guarded("ProtocolTallyo::clearInstructorRemoteId(): error=%1 at %2 %3", [this] {
        TYO7_DEBUG() << "Going to clear Instructor Remote Id";
        return !isSerialBase() && sendTableCommand(0x1F);
    });
}

bool ProtocolTallyo::stopRFActivity()
{
    return guarded("ProtocolTallyo::stopRFActivity(): error=%1 at %2 %3", [this] {
        TYO7_DEBUG() << "Stopping RF activities";
        if (isSerialBase())
            return false;
        // Pauses (40 ms by default) before command 0x12 is sent.
        m_sleeper->midSleep();
        return sendTableCommand(0x12);
    });
}

bool ProtocolTallyo::queryBaseFirmwareVersion()
{
    return guarded("ProtocolTallyo::queryBaseFirmwareVersion(): error=%1 at %2 %3",
                   [this] { return !isSerialBase() && sendTableCommand(0x17, {0x04}); });
}

bool ProtocolTallyo::clearBaseStatusInfo()
{
    return guarded("ProtocolTallyo::clearBaseStatusInfo(): error=%1 at %2 %3",
                   [this] { return !isSerialBase() && sendTableCommand(0x17, {0x05}); });
}

bool ProtocolTallyo::setEnabledCapabilities()
{
    // Command 0x32 with data 00 04; false on a serial base.
    return guarded("ProtocolTallyo::setEnabledCapabilities(): error=%1 at %2 %3",
                   [this] { return !isSerialBase() && sendTableCommand(0x32, {0x00, 0x04}); });
}
