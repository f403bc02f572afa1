/*
 * Wraps the station library for a HID base. It opens the raw HID device by vendor and product,
 * enumerates stations, and opens a station handle whose callback copies each event into m_queue
 * for the reader. m_handleMutex is held shared by commands and status checks and exclusively only
 * by opening and closing. The reader only tries it, so it never blocks behind them. Before opening
 * or closing, m_closing and a queue wake make a reader asleep on the queue give up; both are
 * cleared afterwards. Commands store their library result in m_lastResult under its own mutex for
 * lastResult.
 */
#include "hidhidapi.h"

#include "platform/loghandlers.h"
#include "station/stationlib/tallyohid.h"
#include "station/usb/deviceidhid.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kMaxReportBufferPageSize = 8192;
constexpr int kReportLength = 64;

TallyoConfigParam textItem(const char *key, const char *value)
{
    TallyoConfigParam item{};
    // Copying at most size-1 bytes into a zeroed item keeps key and value terminated even when
    // truncated; a null value leaves the value empty.
    std::strncpy(item.key, key, sizeof item.key - 1);
    if (value)
        std::strncpy(item.value, value, sizeof item.value - 1);
    item.type = TALLYO_CONFIG_TYPE_TEXT;
    return item;
}

void copyValue(const TallyoConfigParam &item, char *out)
{
    if (!out)
        return;
    // Callers set type to 0 before configGet; if it is still 0, the output is made empty instead
    // of copying the value.
    if (item.type == 0) {
        out[0] = '\0';
        return;
    }
    // out must hold at least sizeof item.value bytes; its last byte is forced to zero.
    std::memcpy(out, item.value, sizeof item.value);
    out[sizeof item.value - 1] = '\0';
}

} // namespace

HIDHIDAPI::HIDHIDAPI()
{
    defaultConstructor();
}

// init reads vendor and product from id whenever it opens the device; without an id, init returns
// false.
HIDHIDAPI::HIDHIDAPI(DeviceIDHID *id)
{
    m_deviceID = id;
    defaultConstructor();
}

HIDHIDAPI::~HIDHIDAPI()
{
    // The station handle is closed first, which also wakes a reader on the queue. The queue is
    // destroyed last because the callback and the reader both use it.
    tallyoBaseClose();
    close();
    hid_queue_destroy(&m_queue);
}

void HIDHIDAPI::defaultConstructor()
{
    m_device = nullptr;
    m_handle = nullptr;
    hid_queue_create(&m_queue);
    m_closing = false;
    // A failed HID init is only logged; construction still completes.
    if (tallyo_hid_init() != 0)
        TYO7_DEBUG() << "hid_init() failed";
}

// Called by the station library with the queue given to tallyo_station_open. The event is copied
// into a calloc'd node that hidProcessQueue frees; a failed allocation drops the event.
void HIDHIDAPI::hidUsbBaseCallback(void *queue, TallyoStationHandle *, const TallyoEventData *event)
{
    if (!queue || !event)
        return;
    auto *node = static_cast<HID_NODE_STRUCT *>(std::calloc(1, sizeof(HID_NODE_STRUCT)));
    if (!node)
        return;
    node->event = *event;
    hid_queue_put(static_cast<HID_QUEUE *>(queue), node);
}

int HIDHIDAPI::convertVoteMode(IVoteConstants::VoteMode mode)
{
    // SelfPaced never reaches here, because tallyoBaseStartVotes enters quizzing for it; any mode
    // other than Numeric and ShortAnswer maps to 0.
    switch (mode) {
    case IVoteConstants::Numeric:
        return 1;
    case IVoteConstants::ShortAnswer:
        return 2;
    default:
        return 0;
    }
}

uint32_t HIDHIDAPI::hid_get_time_ms()
{
    return tallyo_time_ms_get();
}

TallyoConfigResult HIDHIDAPI::lastResult() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_lastResult;
}

size_t HIDHIDAPI::queuedRecords()
{
    std::lock_guard<std::mutex> lock(m_queue.mutex);
    // Walks the list under the queue's own mutex, so the cost grows with the number of queued
    // records.
    size_t count = 0;
    for (HID_NODE_STRUCT *node = m_queue.head; node; node = node->next)
        ++count;
    return count;
}

void HIDHIDAPI::store(TallyoResult result)
{
    // A plain result has no third field, so -1 fills it.
    store(TallyoConfigResult{result.ok, result.error, -1});
}

void HIDHIDAPI::store(TallyoConfigResult result)
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    m_lastResult = result;
}

int HIDHIDAPI::hidBaseIsConnected(TallyoStationHandle *handle)
{
    return tallyo_station_is_connected(handle);
}

bool HIDHIDAPI::isDeviceConnected(bool &found)
{
    // Only the first listed station is used; its kind and info are kept for tallyoBaseOpen. found
    // tells whether any station was listed, and the return is true either way.
    TallyoStationList *list = tallyo_station_enumerate();
    found = list != nullptr;
    if (list) {
        m_usbBaseType = list->kind;
        {
            std::lock_guard<std::mutex> lock(m_infoMutex);
            // tallyoBaseOpen copies m_info under the same mutex.
            m_info = list->info;
        }
        TYO7_DEBUG() << "Base found " << list->kind;
        if (list->next)
            TYO7_DEBUG() << "More than one Base found!";
    }
    tallyo_station_enumerate_free(list);
    return true;
}

bool HIDHIDAPI::init()
{
    if (!m_deviceID)
        return false;
    TYO7_DEBUG() << QString("deviceID->vendorID=%1, deviceID->productID=%2")
                        .arg(m_deviceID->vendorID)
                        .arg(m_deviceID->productID);
    // An open device is reused, so repeated init calls open it only once.
    if (!m_device)
        m_device = tallyo_hid_open_device(m_deviceID->vendorID, m_deviceID->productID, nullptr);
    TYO7_DEBUG() << QString("ready=%1").arg(m_device ? 1 : 0);
    return m_device != nullptr;
}

bool HIDHIDAPI::close()
{
    if (m_device)
        tallyo_hid_close_device(m_device);
    m_device = nullptr;
    // Closing drops non-blocking mode, so setNonBlocking must be called again after the next init.
    m_nonBlocking = false;
    return true;
}

bool HIDHIDAPI::deviceIsReady()
{
    return m_device != nullptr;
}

bool HIDHIDAPI::setNonBlocking()
{
    if (!m_device)
        return false;
    if (tallyo_hid_functions()->set_nonblocking(m_device, 1) != 0)
        return false;
    m_nonBlocking = true;
    return true;
}

bool HIDHIDAPI::getInputReport(unsigned char *report)
{
    if (!m_device || !report)
        return false;
    return tallyo_hid_read_report(m_device, report, kReportLength, m_nonBlocking ? 0 : -1) >= 0;
}

bool HIDHIDAPI::sendOutputReport(unsigned char *report)
{
    if (!m_device || !report)
        return false;
    return tallyo_hid_functions()->write(m_device, report, kReportLength) >= 0;
}

bool HIDHIDAPI::setReportBufferPageSize(unsigned long size)
{
    // The size is remembered even without a device; it is only handed to the library if a device
    // is open now.
    if (m_device)
        tallyo_hid_set_input_report_queue_limit(m_device, size);
    m_reportBufferPageSize = size;
    return true;
}

bool HIDHIDAPI::getReportBufferPageSize(unsigned long **sizeOut)
{
    // sizeOut must point at a non-null pointer to the caller's storage, which receives the
    // library's limit.
    if (!m_device || !sizeOut || !*sizeOut)
        return false;
    size_t limit = 0;
    if (tallyo_hid_get_input_report_queue_limit(m_device, &limit) != 0)
        return false;
    **sizeOut = limit;
    return true;
}

unsigned long HIDHIDAPI::maxReportBufferPageSize() const
{
    return kMaxReportBufferPageSize;
}

void HIDHIDAPI::wakeReader()
{
    hid_queue_wake(&m_queue);
}

bool HIDHIDAPI::tallyoBaseOpen()
{
    // m_closing is set before the wake, so a reader woken in hidProcessQueue, or entering it,
    // returns -1 and releases its shared lock; the exclusive lock below can then be taken.
    m_closing = true;
    // The reader may be asleep on the queue holding the handle: wake it so
    // that opening does not wait out its sleep.
    wakeReader();
    std::unique_lock<std::shared_mutex> lock(m_handleMutex);
    // Whatever the previous connection left unread cannot be told apart from
    // the new base's records once it is open: a stale disconnection would
    // close the healthy base again. The reader drains the queue before it
    // gives a connection up, so this is normally empty.
    const size_t stale = hid_queue_clear(&m_queue);
    if (stale > 0)
        TYO7_DEBUG() << "Dropped records of the previous connection:" << stale;
    if (m_handle) {
        // A handle left open would keep its lock file and input thread.
        tallyo_station_close(m_handle);
        m_handle = nullptr;
    }
    TallyoStationHandle *opened = nullptr;
    // Copying the info first keeps m_infoMutex free during the library call.
    TallyoStationInfo info;
    {
        std::lock_guard<std::mutex> infoLock(m_infoMutex);
        info = m_info;
    }
    const TallyoResult result = tallyo_station_open(hidUsbBaseCallback, &m_queue, &opened, info);
    // A failed open leaves the handle null, so commands, status checks and reads return false
    // until a later open succeeds.
    m_handle = result.ok ? opened : nullptr;
    store(result);
    TYO7_DEBUG() << QString("tallyo_station_open() returned %1").arg(result.ok == 1 ? 1 : 0);
    // The wake was for a reader of the old handle; the next read waits normally.
    hid_queue_clear_wake(&m_queue);
    m_closing = false;
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseClose()
{
    // Same wake-then-lock order as in tallyoBaseOpen, so a sleeping reader does not delay the
    // close.
    m_closing = true;
    wakeReader();
    std::unique_lock<std::shared_mutex> lock(m_handleMutex);
    bool ok = false;
    // With no handle, nothing is called and false is returned, so the second of two closes returns
    // false.
    if (m_handle) {
        const TallyoResult result = tallyo_station_close(m_handle);
        store(result);
        ok = result.ok == 1;
        TYO7_DEBUG() << QString("tallyo_station_close() returned %1").arg(ok ? 1 : 0);
        m_handle = nullptr;
    }
    hid_queue_clear_wake(&m_queue);
    m_closing = false;
    return ok;
}

bool HIDHIDAPI::tallyoBaseIsConnected()
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    // The shared lock lets status checks run alongside commands but not during an open or a close.
    return m_handle && hidBaseIsConnected(m_handle) != 0;
}

int HIDHIDAPI::hidProcessQueue(TallyoStationHandle *handle, HID_QUEUE *queue, uint32_t timeoutMs,
                               unsigned int *voteCount, TallyoEventData *event, bool *received)
{
    // -1 makes getInputReportTimeOut return false, which the reader treats as the end of the
    // connection.
    if (m_closing)
        return -1;
    // A base that went away still hands out what it reported before: those
    // votes belong to the poll that is running now, not to a later one.
    if (!hidBaseIsConnected(handle) && hid_queue_empty(queue))
        return -1;
    // The deadline counts from start: with timeoutMs 1000 and 300 ms spent on an empty get, the
    // next get waits at most 700 ms.
    const uint32_t start = hid_get_time_ms();
    // Takes at most one record. The loop also ends when the base is gone and the queue is empty,
    // at the deadline, or on a wake.
    while (!*received) {
        if (hid_queue_empty(queue) && !hidBaseIsConnected(handle))
            break;
        HID_NODE_STRUCT *node = nullptr;
        bool woken = false;
        // 0 polls once and HID_QUEUE_WAIT_FOREVER has no deadline, so both pass timeoutMs
        // unchanged.
        if (timeoutMs == 0 || timeoutMs == HID_QUEUE_WAIT_FOREVER) {
            node = hid_queue_get(queue, timeoutMs, &woken);
        } else {
            const uint32_t elapsed = hid_get_time_ms() - start;
            if (elapsed >= timeoutMs)
                break;
            node = hid_queue_get(queue, timeoutMs - elapsed, &woken);
        }
        if (!node) {
            // An empty get after a wake or during closing gives up; otherwise it retries until the
            // deadline.
            if (timeoutMs == 0 || woken || m_closing)
                break;
            continue;
        }
        *received = true;
        *event = node->event;
        if (voteCount && (node->event.type == TALLYO_EVENT_VOTE_TEXT || node->event.type == TALLYO_EVENT_VOTE_KEY))
            ++*voteCount;
        // The node came from calloc in hidUsbBaseCallback, so it is released with free.
        std::free(node);
    }
    // A timeout or wake with nothing read still returns 0, with received left false.
    return 0;
}

// The report buffer, length and timeout arguments are ignored; events come from the queue, and the
// wait is m_readerWaitMs.
bool HIDHIDAPI::getInputReportTimeOut(unsigned char *, int, TallyoEventData *event, bool *eventReceived, int)
{
    if (!event || !eventReceived)
        return false;
    std::shared_lock<std::shared_mutex> lock(m_handleMutex, std::try_to_lock);
    // Only opening and closing hold the handle: the reader must not wait on it.
    if (!lock.owns_lock() || !m_handle)
        return false;
    unsigned int votes = 0;
    return hidProcessQueue(m_handle, &m_queue, m_readerWaitMs, &votes, event, eventReceived) != -1;
}

bool HIDHIDAPI::tallyoBaseEnterLogin(unsigned char *instructorId)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    // Only the first four bytes of the id are read; tallyoBaseSetInstructorRemoteId checks that at
    // least four were given.
    uint8_t copy[4];
    const uint8_t *id = nullptr;
    if (instructorId) {
        std::memcpy(copy, instructorId, sizeof copy);
        TYO7_DEBUG() << "Instructor ID bytes:" << copy[0] << copy[1] << copy[2] << copy[3];
        id = copy;
    }
    const TallyoResult result = tallyo_state_enter_login(m_handle, id);
    store(result);
    TYO7_DEBUG() << QString("tallyo_state_enter_login() returned %1").arg(result.ok == 1 ? 1 : 0);
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseExitLogin()
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    const TallyoResult result = tallyo_state_exit_login(m_handle);
    store(result);
    TYO7_DEBUG() << QString("tallyo_state_exit_login() returned %1").arg(result.ok == 1 ? 1 : 0);
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseStartVotes(IVoteConstants::VoteMode mode, int questionCount, int quizId)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    TallyoResult result;
    // SelfPaced enters quizzing with quizId and questionCount; other modes enter voting with the
    // converted mode and ignore both numbers.
    if (mode == IVoteConstants::SelfPaced) {
        result = tallyo_state_enter_quizzing(m_handle, 2, quizId, questionCount);
        TYO7_DEBUG() << QString("tallyo_state_enter_quizzing() returned %1").arg(result.ok == 1 ? 1 : 0);
    } else {
        result = tallyo_state_enter_voting(m_handle, convertVoteMode(mode));
        TYO7_DEBUG() << QString("tallyo_state_enter_voting() returned %1").arg(result.ok == 1 ? 1 : 0);
    }
    store(result);
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseStopVotes(IVoteConstants::VoteMode mode, int, int)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    TallyoResult result;
    if (mode == IVoteConstants::SelfPaced) {
        result = tallyo_state_exit_quizzing(m_handle);
        TYO7_DEBUG() << QString("tallyo_state_exit_quizzing() returned %1").arg(result.ok == 1 ? 1 : 0);
    } else {
        result = tallyo_state_exit_voting(m_handle, nullptr, 0, nullptr, 0);
        TYO7_DEBUG() << QString("tallyo_state_exit_voting() returned %1").arg(result.ok == 1 ? 1 : 0);
    }
    store(result);
    return result.ok == 1;
}

bool HIDHIDAPI::configSet(TallyoConfigParam *items, size_t count, const char *logText)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    // logText is a format whose %1 becomes 1 on success and 0 otherwise; configSet skips logging
    // when it is null.
    const TallyoConfigResult result = tallyo_config_set(m_handle, items, count);
    store(result);
    if (logText)
        TYO7_DEBUG() << QString(logText).arg(result.ok == 1 ? 1 : 0);
    return result.ok == 1;
}

bool HIDHIDAPI::configGet(TallyoConfigParam *items, size_t count, const char *logText)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    const TallyoConfigResult result = tallyo_config_get(m_handle, items, count);
    store(result);
    TYO7_DEBUG() << QString(logText).arg(result.ok == 1 ? 1 : 0);
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseSetFrequencies(unsigned char first, unsigned char second, bool)
{
    // The two bytes form a two-character value for roomcode; a zero first byte leaves the value
    // empty.
    const char pair[3] = {static_cast<char>(first), static_cast<char>(second), '\0'};
    TallyoConfigParam item = textItem("roomcode", pair);
    tallyoBaseExitLogin();
    // Leaving login may be refused (the base is idle already); only the
    // write itself says whether the base took the new pair.
    return configSet(&item, 1, "tallyoBaseSetFrequencies(): tallyo_config_set() returned %1");
}

bool HIDHIDAPI::tallyoBaseSoundFrequencies(unsigned char first, unsigned char second, unsigned int)
{
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    TallyoResult result = tallyo_state_exit_login(m_handle);
    store(result);
    TYO7_DEBUG() << QString("tallyo_state_exit_login() returned %1").arg(result.ok == 1 ? 1 : 0);
    // The frequency check runs only if leaving login succeeded, unlike tallyoBaseSetFrequencies,
    // which writes anyway.
    if (result.ok == 1) {
        // first is the low byte: first 3 and second 7 give 3 + 7 * 256 = 1795.
        result = tallyo_station_check_frequency(m_handle, static_cast<uint16_t>(first + second * 256));
        store(result);
        TYO7_DEBUG() << QString("tallyo_station_check_frequency() returned %1").arg(result.ok == 1 ? 1 : 0);
    }
    if (result.ok != 1)
        TYO7_DEBUG() << QString("Error (err=%1)").arg(tallyo_error_get_message(result.error));
    return result.ok == 1;
}

bool HIDHIDAPI::tallyoBaseSetWelcomeMessageForRemote(const char *text)
{
    TallyoConfigParam item = textItem("welcome", text);
    return configSet(&item, 1, "tallyoBaseSetWelcomeMessageForRemote(): tallyo_config_set() returned %1");
}

bool HIDHIDAPI::tallyoBaseGetWelcomeMessageForRemote(char *textOut)
{
    TallyoConfigParam item = textItem("welcome", nullptr);
    item.type = 0;
    const bool ok = configGet(&item, 1, "tallyoBaseGetWelcomeMessageForRemote(): tallyo_config_get() returned %1");
    copyValue(item, textOut);
    return ok;
}

bool HIDHIDAPI::tallyoBaseSetFrontDisplay(const char *text, unsigned int line)
{
    // Any line other than 1 or 2 fails without touching the base.
    if (line != 1 && line != 2)
        return false;
    TallyoConfigParam item = textItem(line == 1 ? "line1" : "line2", text);
    return configSet(&item, 1, nullptr);
}

bool HIDHIDAPI::tallyoBaseSetFrontDisplay(const char *line1, const char *line2)
{
    TallyoConfigParam items[2] = {textItem("line1", line1), textItem("line2", line2)};
    return configSet(items, 2, "tallyoBaseSetFrontDisplay(): tallyo_config_set() returned %1");
}

bool HIDHIDAPI::tallyoBaseGetFrontDisplay(char *line1Out, char *line2Out)
{
    TallyoConfigParam items[2] = {textItem("line1", nullptr), textItem("line2", nullptr)};
    // Reset to 0 so copyValue can tell which items came back untyped and empty them.
    items[0].type = 0;
    items[1].type = 0;
    const bool ok = configGet(items, 2, "tallyoBaseGetFrontDisplay(): tallyo_config_get() returned %1");
    copyValue(items[0], line1Out);
    copyValue(items[1], line2Out);
    return ok;
}

bool HIDHIDAPI::tallyoBaseFirmwareVersion(unsigned int &version)
{
    // version stays 0 on every path that returns false.
    version = 0;
    std::shared_lock<std::shared_mutex> lock(m_handleMutex);
    if (!m_handle)
        return false;
    TallyoFirmwareRev rev{};
    const TallyoResult result = tallyo_station_fw_rev_get(m_handle, &rev);
    store(result);
    if (result.ok != 1)
        return false;
    // Serial stations get a fixed value instead of one read from rev.
    if (rev.kind == TALLYO_STATION_24GHZ_SERIAL) {
        version = 0x0505;
        return true;
    }
    if (rev.kind == TALLYO_STATION_2_HID) {
        // Bytes 2 and 3 form the version with byte 2 high: bytes 1 and 4 give 260.
        version = rev.bytes[2] * 256u + rev.bytes[3];
        return true;
    }
    return false;
}

bool HIDHIDAPI::tallyoBaseSetInstructorRemoteId(unsigned char *id, unsigned int length)
{
    // Any length from four up is accepted, and only the first four bytes reach
    // tallyoBaseEnterLogin.
    if (!id || length < 4)
        return false;
    return tallyoBaseEnterLogin(id);
}
