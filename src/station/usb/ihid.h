#pragma once

#include "station/stationlib/tallyostation.h"
#include "votemodel/ivoteconstants.h"

#include <atomic>

class DeviceIDHID;

// The device side of the USB base: the station library's base operations
// and event records, and a direct path to one HID device.
class IHID
{
public:
    virtual ~IHID() = default;

    // found: a base is attached. False only when the search itself failed.
    virtual bool isDeviceConnected(bool &found) = 0;
    virtual bool init() = 0;
    virtual bool close() = 0;
    virtual bool deviceIsReady() = 0;
    virtual bool setNonBlocking() = 0;
    virtual bool getInputReport(unsigned char *report) = 0;
    // Hands out at most one event record; the caller clears *eventReceived first.
    virtual bool getInputReportTimeOut(unsigned char *report, int reportLength, TallyoEventData *event,
                                       bool *eventReceived, int timeoutMs) = 0;
    virtual bool sendOutputReport(unsigned char *report) = 0;
    virtual bool setReportBufferPageSize(unsigned long size) = 0;
    virtual bool getReportBufferPageSize(unsigned long **sizeOut) = 0;
    virtual unsigned long maxReportBufferPageSize() const = 0;
    virtual bool tallyoBaseOpen() = 0;
    virtual bool tallyoBaseIsConnected() = 0;
    virtual bool tallyoBaseClose() = 0;
    virtual bool tallyoBaseEnterLogin(unsigned char *instructorId) = 0;
    virtual bool tallyoBaseExitLogin() = 0;
    virtual bool tallyoBaseStartVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) = 0;
    virtual bool tallyoBaseStopVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) = 0;
    virtual bool tallyoBaseSetFrequencies(unsigned char first, unsigned char second, bool flag) = 0;
    virtual bool tallyoBaseSoundFrequencies(unsigned char first, unsigned char second, unsigned int seconds) = 0;
    virtual bool tallyoBaseSetWelcomeMessageForRemote(const char *text) = 0;
    virtual bool tallyoBaseGetWelcomeMessageForRemote(char *textOut) = 0;
    virtual bool tallyoBaseSetFrontDisplay(const char *text, unsigned int line) = 0;
    virtual bool tallyoBaseSetFrontDisplay(const char *line1, const char *line2) = 0;
    virtual bool tallyoBaseGetFrontDisplay(char *line1Out, char *line2Out) = 0;
    virtual bool tallyoBaseFirmwareVersion(unsigned int &version) = 0;
    // Kind of the base last found: 0 older generation, 1 2.4 GHz serial, 2 2.4 GHz HID.
    virtual int getUsbBaseType() const { return m_usbBaseType; }
    void setUsbBaseType(int kind) { m_usbBaseType = kind; }
    DeviceIDHID *deviceID() const { return m_deviceID; }

protected:
    DeviceIDHID *m_deviceID = nullptr;
    // Written by the connect thread, read by the threads sending commands.
    std::atomic<int> m_usbBaseType{0};
};
