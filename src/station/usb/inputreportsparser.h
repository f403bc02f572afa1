#pragma once

#include "station/usb/iinputreportsparser.h"

#include "station/stationlib/tallyostation.h"
#include "votemodel/ivoteconstants.h"

#include <atomic>
#include <mutex>
#include <string>

class IBaseDataEvents;
class IBaseManagement;
class IEventLoop;
class IRawData;
class IRawDataElement;
class ISettingsAPI;

// The parser thread's body. Records are handled one at a time in queue
// order; votes go to the current vote session, keys of the instructor's
// remote to base management.
class InputReportsParser final : public IInputReportsParser
{
public:
    InputReportsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *queueEvents,
                       IBaseManagement *baseManagement, ISettingsAPI *settings);
    ~InputReportsParser() override = default;

    // Returns once stop() was called.
    void listenWait() override;
    void initializeParser() override;
    void updateIVoteSessionMutatorsReference(IVoteSessionMutators *session) override;
    // Like updateIVoteSessionMutatorsReference for a remote-ID capture, during
    // which the instructor's keys do nothing.
    void updateCaptureSessionReference(IVoteSessionMutators *session);
    void setInstructorRemoteId(const std::string &id) override;
    unsigned int getBaseFirmwareVersion() override { return m_firmwareVersion; }

    // Handles every element queued now, front first.
    virtual void listenLoop();
    virtual bool voteResult(IRawDataElement *element);
    virtual bool voteAnswer(IRawDataElement *element, unsigned int &counter, unsigned int unused);
    virtual bool managementReport(IRawDataElement *element);

    void stop();
    // Records handled since construction.
    unsigned long handledRecords() const { return m_handled; }

    // The key name of a code; votes know only letters, 0 and 0x80.
    static std::string keyName(int32_t code, bool instructorKey);
    static bool isLetter(const std::string &name);

private:
    std::string instructorRemoteId() const;

    IEventLoop *m_eventLoop;
    IRawData *m_rawData;
    IBaseDataEvents *m_queueEvents;
    IBaseManagement *m_baseManagement;
    ISettingsAPI *m_settings;
    // Guards the session and its kind: a session handed over stays in use
    // until the next hand-over returns.
    mutable std::mutex m_sessionMutex;
    IVoteSessionMutators *m_session = nullptr;
    bool m_captureSession = false;
    // Kept in upper case: remote IDs are compared in one case.
    std::string m_instructorRemoteId;
    unsigned int m_firmwareVersion = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_handled{0};
};
