#pragma once

#include "station/usb/hidqueue.h"
#include "station/usb/ihid.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

class DeviceIDHID;

// The USB base over the station library: finds and opens a base, queues the
// event records its input thread reports, and turns each base operation into
// station calls. A second, independent path opens the HID device named by
// deviceID directly.
class HIDHIDAPI : public IHID
{
public:
    HIDHIDAPI();
    explicit HIDHIDAPI(DeviceIDHID *deviceID);
    ~HIDHIDAPI() override;
    HIDHIDAPI(const HIDHIDAPI &) = delete;
    HIDHIDAPI &operator=(const HIDHIDAPI &) = delete;

    bool isDeviceConnected(bool &found) override;
    bool init() override;
    bool close() override;
    bool deviceIsReady() override;
    bool setNonBlocking() override;
    bool getInputReport(unsigned char *report) override;
    bool getInputReportTimeOut(unsigned char *report, int reportLength, TallyoEventData *event,
                               bool *eventReceived, int timeoutMs) override;
    bool sendOutputReport(unsigned char *report) override;
    bool setReportBufferPageSize(unsigned long size) override;
    bool getReportBufferPageSize(unsigned long **sizeOut) override;
    unsigned long maxReportBufferPageSize() const override;
    bool tallyoBaseOpen() override;
    bool tallyoBaseIsConnected() override;
    bool tallyoBaseClose() override;
    bool tallyoBaseEnterLogin(unsigned char *instructorId) override;
    bool tallyoBaseExitLogin() override;
    bool tallyoBaseStartVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) override;
    bool tallyoBaseStopVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId) override;
    bool tallyoBaseSetFrequencies(unsigned char first, unsigned char second, bool flag) override;
    bool tallyoBaseSoundFrequencies(unsigned char first, unsigned char second, unsigned int seconds) override;
    bool tallyoBaseSetWelcomeMessageForRemote(const char *text) override;
    bool tallyoBaseGetWelcomeMessageForRemote(char *textOut) override;
    bool tallyoBaseSetFrontDisplay(const char *text, unsigned int line) override;
    bool tallyoBaseSetFrontDisplay(const char *line1, const char *line2) override;
    bool tallyoBaseGetFrontDisplay(char *line1Out, char *line2Out) override;
    bool tallyoBaseFirmwareVersion(unsigned int &version) override;
    // The instructor ID reaches the base through login; kept for callers of the older interface.
    virtual bool tallyoBaseSetInstructorRemoteId(unsigned char *id, unsigned int length);

    // The station callback: copies the record into the queue given as user data.
    static void hidUsbBaseCallback(void *queue, TallyoStationHandle *handle, const TallyoEventData *event);
    static int convertVoteMode(IVoteConstants::VoteMode mode);
    static uint32_t hid_get_time_ms();

    // How long one read waits on an empty queue: until something happens. A
    // record, a disconnection record, opening, closing and wakeReader() all
    // end the wait, so an idle reader sleeps without waking on a timer.
    static constexpr uint32_t DefaultReaderWaitMs = HID_QUEUE_WAIT_FOREVER;
    void setReaderWaitMs(uint32_t waitMs) { m_readerWaitMs = waitMs; }
    // Ends a read that is waiting on the queue (used when stopping).
    void wakeReader();

    // Last station result, for inspection after a failed call.
    TallyoConfigResult lastResult() const;
    // Number of records waiting in the queue.
    size_t queuedRecords();

private:
    void defaultConstructor();
    int hidProcessQueue(TallyoStationHandle *handle, HID_QUEUE *queue, uint32_t timeoutMs,
                        unsigned int *voteCount, TallyoEventData *event, bool *received);
    int hidBaseIsConnected(TallyoStationHandle *handle);
    void store(TallyoResult result);
    void store(TallyoConfigResult result);
    bool configSet(TallyoConfigParam *items, size_t count, const char *logText);
    bool configGet(TallyoConfigParam *items, size_t count, const char *logText);

    hid_device *m_device = nullptr;
    bool m_nonBlocking = false;
    unsigned long m_reportBufferPageSize = 0;
    // Shared by every call that uses the handle, exclusive while it is replaced.
    std::shared_mutex m_handleMutex;
    TallyoStationHandle *m_handle = nullptr;
    // The presence check notes the device here; it has its own lock so that
    // it never holds up the reader, which only yields to opening and closing.
    std::mutex m_infoMutex;
    TallyoStationInfo m_info{};
    mutable std::mutex m_resultMutex;
    TallyoConfigResult m_lastResult{0, 0, -1};
    HID_QUEUE m_queue;
    std::atomic<bool> m_closing{false};
    std::atomic<uint32_t> m_readerWaitMs{DefaultReaderWaitMs};
};
