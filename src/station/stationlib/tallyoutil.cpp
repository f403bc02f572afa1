/*
 * Shared helpers of the station library: one process-wide set of protocol time-outs guarded by a
 * mutex, the mapping of transport-layer codes to public error codes and their names, a millisecond
 * clock, hex formatting, the remote-id checksum, and a manually reset event built from a mutex, a
 * condition variable and a flag. Transports read the time-outs through tyo_timeouts() each time
 * they need one, so a later tallyo_timeouts_set() applies to every wait begun after it.
 */
#include "tallyointernal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/time.h>

namespace {

constexpr TallyoTimeouts kDefaultTimeouts = {5000, 2000, 100, 40, 50, 50};

std::mutex g_timeoutsMutex;
TallyoTimeouts g_timeouts = kDefaultTimeouts;

const char *const kErrorTexts[] = {
    "TALLYO_ERR_NONE",        "TALLYO_ERR_INVALID_PARAM",       "TALLYO_ERR_INVALID_VALUE",
    "TALLYO_ERR_INVALID_STATE_CHANGE", "TALLYO_ERR_TIMEOUT",    "TALLYO_ERR_DEVICE_NOT_FOUND",
    "TALLYO_ERR_IO",          "TALLYO_ERR_CMD_NAK",             "TALLYO_ERR_STATE_CONFLICT",
    "TALLYO_ERR_DATA_CONFLICT", "TALLYO_ERR_DATA_ALLOC",        "TALLYO_ERR_DEVICE_IN_USE"};

} // namespace

struct TallyoEvent
{
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;
};

int tyo_layer_to_error(int layer_code)
{
    // Indexed by layer code 0 to 11; for example code 2 becomes TALLYO_ERR_TIMEOUT and code 8
    // becomes TALLYO_ERR_CMD_NAK, while any code outside that range is reported as TALLYO_ERR_IO.
    static const int kMap[] = {TALLYO_ERR_NONE,         TALLYO_ERR_IO,
                               TALLYO_ERR_TIMEOUT,      TALLYO_ERR_IO,
                               TALLYO_ERR_INVALID_PARAM, TALLYO_ERR_DATA_ALLOC,
                               TALLYO_ERR_DEVICE_NOT_FOUND, TALLYO_ERR_IO,
                               TALLYO_ERR_CMD_NAK,      TALLYO_ERR_STATE_CONFLICT,
                               TALLYO_ERR_DATA_CONFLICT, TALLYO_ERR_DEVICE_IN_USE};
    if (layer_code < 0 || layer_code > 11)
        return TALLYO_ERR_IO;
    return kMap[layer_code];
}

TallyoTimeouts tyo_timeouts()
{
    // Returns a copy taken under the lock, so the caller sees all six values from one setting even
    // while another thread changes them.
    std::lock_guard<std::mutex> lock(g_timeoutsMutex);
    return g_timeouts;
}

void tyo_sleep_ms(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void tyo_report_raw(TyoEventSink sink, void *context, int reason, const uint8_t *bytes, int length)
{
    if (!sink)
        return;
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = TALLYO_EVENT_RAW;
    event.time_ms = tallyo_time_ms_get();
    event.data.raw.reason = reason;
    // Clamped to 0..128, the size of data.raw.bytes; for example a 200-byte frame is reported with
    // length 128 and only its first 128 bytes.
    const int copied = length < 0 ? 0 : (length > 128 ? 128 : length);
    if (copied > 0)
        std::memcpy(event.data.raw.bytes, bytes, static_cast<size_t>(copied));
    event.data.raw.length = copied;
    sink(context, &event);
}

bool tyo_is_frequency_letter(char c)
{
    return c >= 'A' && c <= 'D';
}

extern "C" {

const char *const TallyoConfigParamConsts[5] = {"line1", "line2", "welcome", "roomcode", "fixroom"};

void tallyo_timeouts_get(TallyoTimeouts *out)
{
    if (out)
        *out = tyo_timeouts();
}

void tallyo_timeouts_set(const TallyoTimeouts *timeouts)
{
    std::lock_guard<std::mutex> lock(g_timeoutsMutex);
    g_timeouts = timeouts ? *timeouts : kDefaultTimeouts;
}

const char *tallyo_error_get_message(int code)
{
    // kErrorTexts is indexed by the code itself, so its order must stay that of TallyoError.
    if (code < 0 || code > TALLYO_ERR_DEVICE_IN_USE)
        return "TALLYO_ERR_UNKNOWN";
    return kErrorTexts[code];
}

uint32_t tallyo_time_ms_get(void)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u
                        + static_cast<uint64_t>(now.tv_usec) / 1000u;
    // Wall-clock milliseconds cut to 32 bits, so the value wraps about every 49.7 days and jumps
    // when the system clock is set; only differences taken by unsigned subtraction survive a wrap.
    return static_cast<uint32_t>(ms);
}

char *tallyo_format_hex(char *dst, size_t dst_size, const char *group_prefix, const uint8_t *data,
                        size_t length)
{
    if (!dst || dst_size == 0)
        return dst;
    dst[0] = '\0';
    size_t used = 0;
    auto append = [&](const char *text) {
        for (; *text && used + 1 < dst_size; ++text)
            dst[used++] = *text;
        dst[used] = '\0';
    };
    for (size_t i = 0; i < length && data; ++i) {
        // Bytes come in groups of 16, each opened by group_prefix, with a space after every byte
        // but a group's last; for example 01 AB FF with prefix "> " gives "> 01 AB FF", and a 17th
        // byte adds the prefix again straight after the 16th.
        if (i % 16 == 0 && group_prefix)
            append(group_prefix);
        char digits[4];
        const bool lastInGroup = i % 16 == 15 || i + 1 == length;
        std::snprintf(digits, sizeof digits, lastInGroup ? "%02X" : "%02X ", data[i]);
        append(digits);
    }
    dst[dst_size - 1] = '\0';
    return dst;
}

int tallyo_remote_id_checksum_validate(const uint8_t *id)
{
    // Valid when the fourth byte is the XOR of the first three; for example 12 34 56 needs 70,
    // since 0x12 ^ 0x34 = 0x26 and 0x26 ^ 0x56 = 0x70. A null id counts as invalid.
    return id && id[3] == static_cast<uint8_t>(id[0] ^ id[1] ^ id[2]);
}

uint8_t tallyo_remote_id_checksum_write(uint8_t *id)
{
    if (!id)
        return 0;
    id[3] = static_cast<uint8_t>(id[0] ^ id[1] ^ id[2]);
    return id[3];
}

TallyoEvent *tallyo_event_create(void)
{
    return new (std::nothrow) TallyoEvent;
}

void tallyo_event_destroy(TallyoEvent *event)
{
    delete event;
}

void tallyo_event_signal(TallyoEvent *event)
{
    if (!event)
        return;
    {
        std::lock_guard<std::mutex> lock(event->mutex);
        event->signalled = true;
    }
    // Only one waiter is woken, but the flag stays set, so every later wait returns 1 at once
    // until tallyo_event_reset clears it.
    event->condition.notify_one();
}

void tallyo_event_reset(TallyoEvent *event)
{
    if (!event)
        return;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = false;
}

int tallyo_event_wait(TallyoEvent *event, uint32_t timeout_ms)
{
    if (!event)
        return 0;
    std::unique_lock<std::mutex> lock(event->mutex);
    // 0xFFFFFFFF waits without limit and 0 only polls; waiting never clears the flag.
    if (timeout_ms == 0xFFFFFFFFu) {
        event->condition.wait(lock, [event] { return event->signalled; });
        return 1;
    }
    if (timeout_ms == 0)
        return event->signalled ? 1 : 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    event->condition.wait_until(lock, deadline, [event] { return event->signalled; });
    return event->signalled ? 1 : 0;
}

} // extern "C"
