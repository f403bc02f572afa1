#pragma once

#include "station/usb/iprotocol.h"

#include <functional>
#include <mutex>

class IHID;
class ISettingsAPI;
class ISleeper;
class ISpecificationCollection;

// The USB base's protocol: validates input, runs the open sequence that
// restores the snapshot's settings after every opening, skips the raw table
// commands on a serial 2.4 GHz base and turns every exception of the layers
// below into a logged false.
class ProtocolTallyo final : public IProtocol
{
public:
    ProtocolTallyo();
    ProtocolTallyo(ISleeper *sleeper, ISpecificationCollection *collection, ISettingsAPI *settings);
    ~ProtocolTallyo() override = default;

    bool pingBasePlug() override;
    bool openBase() override;
    bool closeBase() override;
    bool resetBase() override;
    bool isDeviceConnectedAndReady() override;
    bool waitForDeviceConnectedAndReady() override;
    bool readDeviceTimeOut(unsigned char *report, const int reportLength, TallyoEventData *event,
                           bool *eventReceived, int timeoutMs) override;
    bool setFrequencies(unsigned char first, unsigned char second, bool flag) override;
    bool soundFrequencies(unsigned char first, unsigned char second, unsigned int seconds) override;
    bool startVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) override;
    bool prepareStopVotes() override;
    bool stopVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) override;
    bool startLogin(ClickerID id) override;
    bool stopLogin() override;
    bool getBaseFirmwareVersion(unsigned int &version) override;
    bool PrintToScreenDevice(std::string text, unsigned short line) override;
    bool setSmartInstructorRemoteId(ClickerID id) override;
    bool setWelcomeMessage(ClickerWelcome text) override;
    bool setInstructorRemoteId(ClickerID id) override;
    bool getInstructorRemoteId() override;
    bool clearInstructorRemoteId() override;
    bool stopRFActivity() override;
    bool queryBaseFirmwareVersion() override;
    bool clearBaseStatusInfo() override;
    bool setEnabledCapabilities();

    static bool validFrequency(unsigned char letter);

private:
    // Runs body inside the exception boundary; errorText names the operation.
    bool guarded(const char *errorText, const std::function<bool()> &body);
    IHID *device() const;
    bool isSerialBase() const;
    bool sendTableCommand(int value);
    bool sendTableCommand(int value, std::initializer_list<unsigned char> data);
    bool sendTableCommand(int value, unsigned char *data, unsigned char length);
    static void logError(const char *errorText, const QString &what);

    ISleeper *m_sleeper = nullptr;
    ISpecificationCollection *m_collection = nullptr;
    ISettingsAPI *m_settings = nullptr;
    std::mutex m_mutex;
};
