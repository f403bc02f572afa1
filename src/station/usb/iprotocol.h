/*
 * Declares, as pure virtual functions, the full command set the device stack gives a USB base, so
 * each base protocol supplies its own implementation. Results come back as bools, and reads and
 * the firmware version are returned through out parameters.
 */
#pragma once

#include "station/stationlib/tallyostation.h"
#include "votemodel/ivoteconstants.h"

#include <string>

using ClickerWelcome = std::string;

// Every command the device stack gives the USB base. No operation throws:
// failures come back as false.
class IProtocol
{
public:
    virtual ~IProtocol() = default;

    virtual bool pingBasePlug() = 0;
    virtual bool openBase() = 0;
    virtual bool closeBase() = 0;
    virtual bool resetBase() = 0;
    virtual bool isDeviceConnectedAndReady() = 0;
    virtual bool waitForDeviceConnectedAndReady() = 0;
    // Takes the same arguments as IHID::getInputReportTimeOut: a report buffer and its length, a
    // record slot, a received flag and a wait in milliseconds.
    virtual bool readDeviceTimeOut(unsigned char *report, const int reportLength, TallyoEventData *event,
                                   bool *eventReceived, int timeoutMs) = 0;
    virtual bool setFrequencies(unsigned char first, unsigned char second, bool flag) = 0;
    virtual bool soundFrequencies(unsigned char first, unsigned char second, unsigned int seconds) = 0;
    virtual bool startVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) = 0;
    virtual bool prepareStopVotes() = 0;
    virtual bool stopVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) = 0;
    virtual bool startLogin(ClickerID id) = 0;
    virtual bool stopLogin() = 0;
    virtual bool getBaseFirmwareVersion(unsigned int &version) = 0;
    virtual bool PrintToScreenDevice(std::string text, unsigned short line) = 0;
    virtual bool setSmartInstructorRemoteId(ClickerID id) = 0;
    virtual bool setWelcomeMessage(ClickerWelcome text) = 0;
    virtual bool setInstructorRemoteId(ClickerID id) = 0;
    virtual bool getInstructorRemoteId() = 0;
    virtual bool clearInstructorRemoteId() = 0;
    virtual bool stopRFActivity() = 0;
    virtual bool queryBaseFirmwareVersion() = 0;
    virtual bool clearBaseStatusInfo() = 0;
};
