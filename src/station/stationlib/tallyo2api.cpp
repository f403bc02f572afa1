/*
 * Drives the older-generation HID base: each call builds a short command of 0x01 and an opcode,
 * sends it through the Tallyo2Hid transport and, when a reply is wanted, checks it. A reply counts
 * as accepted when byte 2 is the ACK byte, or as data when it reaches a minimum length; fields are
 * then read at fixed offsets. Unsolicited input reports go from the transport's input thread into
 * the decoder, which reports events through emitEvent to the callback and handle stored by open.
 * Open must come before any command; it resets the decoder, opens the transport and sends a
 * start-up sequence, closing again if any step fails.
 */
#include "tallyo2api.h"

#include "tallyo2decoder.h"
#include "tallyo2hid.h"
#include "tallyohid.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Enumeration finds devices by this pair; the transport opens devices by its own copy in
// tallyo2hid.cpp.
constexpr unsigned short kVendor = 0x1881;
constexpr unsigned short kProduct = 0x0150;
// Size of every reply buffer here and the capacity handed to the transport.
constexpr int kReplyCapacity = 64;
// Byte the base puts at reply offset 2 when it accepts a command.
constexpr uint8_t kAck = 0xAA;

} // namespace

// A character's index in this string plus 0x80 is the code sent for it (see welcomeCode); convert
// also checks text against it.
const char tallyo2_welcome_msg_chars[] = " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_";

// State of one opened base. callback and handle are atomic because the input thread reads them in
// emitEvent while open, close and destroy write them.
struct Tallyo2Api
{
    Tallyo2Hid *hid = nullptr;
    // Cleared before close, destroy and on a failed open, so no more events reach the user.
    std::atomic<TyoEventSink> callback{nullptr};
    std::atomic<void *> handle{nullptr};
    Tallyo2Decoder decoder;
};

namespace {

// Decoder sink: gives the user callback the user's handle, not this context; does nothing once the
// callback is cleared.
void emitEvent(void *context, const TallyoEventData *event)
{
    auto *api = static_cast<Tallyo2Api *>(context);
    const TyoEventSink sink = api->callback.load();
    if (sink)
        sink(api->handle.load(), event);
}

// Passes the command timeout only when a reply buffer is given; front_panel_display_set sends with
// no reply and timeout 0.
int send(Tallyo2Api *api, const uint8_t *message, int length, uint8_t *reply, int *reply_length)
{
    const int timeout = reply ? tyo_timeouts().command_ms : 0;
    return tallyo2_hid_send_msg(api->hid, message, length, timeout, reply, reply_length,
                                kReplyCapacity);
}

// The reply must be longer than 2 bytes to have an ACK byte. Example: reply 01 32 AA gives TYO_OK;
// 01 32 55, or a 2-byte reply, gives TYO_NAK; transport errors pass through.
int sendAck(Tallyo2Api *api, const uint8_t *message, int length)
{
    uint8_t reply[kReplyCapacity] = {};
    int reply_length = 0;
    const int result = send(api, message, length, reply, &reply_length);
    if (result != TYO_OK)
        return result;
    return reply_length > 2 && reply[2] == kAck ? TYO_OK : TYO_NAK;
}

// Asks for data; a reply shorter than min_length is an error.
int sendData(Tallyo2Api *api, uint8_t opcode, uint8_t *reply, int min_length)
{
    // A data request is just the 0x01 prefix and the opcode.
    const uint8_t message[2] = {0x01, opcode};
    int reply_length = 0;
    const int result = send(api, message, 2, reply, &reply_length);
    if (result != TYO_OK)
        return result;
    // A short reply becomes TYO_IO, so callers may read offsets below min_length; callers also
    // zero the buffer.
    return reply_length >= min_length ? TYO_OK : TYO_IO;
}

// True when either of the first two characters is a frequency letter; a null pair fails.
bool pairHasLetter(const char *pair)
{
    return pair && (tyo_is_frequency_letter(pair[0]) || tyo_is_frequency_letter(pair[1]));
}

// Example: 'A' is index 11, so its code is 0x8B; ' ' gives 0x80. A NUL or a character not in the
// set also gives 0x80, the same as a space.
uint8_t welcomeCode(char c)
{
    const char *found = c ? std::strchr(tallyo2_welcome_msg_chars, c) : nullptr;
    return found ? static_cast<uint8_t>(0x80 + (found - tallyo2_welcome_msg_chars)) : 0x80;
}

} // namespace

// Returns a linked list of calloc'd nodes in enumeration order, or null when no device is found; a
// node that fails to allocate just drops that device.
TallyoStationList *tallyo2_api_enumerate()
{
    TallyoStationList *head = nullptr;
    TallyoStationList *tail = nullptr;
    hid_device_info *devices = tallyo_hid_enumerate(kVendor, kProduct);
    for (hid_device_info *device = devices; device; device = device->next) {
        auto *node = static_cast<TallyoStationList *>(std::calloc(1, sizeof(TallyoStationList)));
        if (!node)
            continue;
        node->present = 1;
        node->kind = TALLYO_STATION_2_HID;
        node->info.present = 1;
        node->info.kind = TALLYO_STATION_2_HID;
        if (device->path)
            std::strncpy(node->info.path.hid, device->path, TALLYO_PATH_CHARS - 1);
        node->info.path.hid[TALLYO_PATH_CHARS - 1] = '\0';
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
    }
    // The paths were copied, so the enumeration can be freed here.
    tallyo_hid_free_enumeration(devices);
    return head;
}

// Returns null if either allocation fails; the decoder's events are routed through emitEvent with
// this api as context.
Tallyo2Api *tallyo2_api_create()
{
    auto *api = new (std::nothrow) Tallyo2Api;
    if (!api)
        return nullptr;
    api->hid = tallyo2_hid_create();
    if (!api->hid) {
        delete api;
        return nullptr;
    }
    api->decoder.setSink(emitEvent, api);
    return api;
}

// Null is ignored. The callback is cleared first so nothing reaches the user while the transport
// is torn down.
void tallyo2_api_destroy(Tallyo2Api *api)
{
    if (!api)
        return;
    api->callback = nullptr;
    tallyo2_hid_destroy(api->hid);
    delete api;
}

int tallyo2_api_open(Tallyo2Api *api, const char *path, TyoEventSink callback, void *handle)
{
    if (!api)
        return TYO_NOT_OPEN;
    // Tracking starts afresh before the input thread can see anything.
    api->handle = handle;
    // Callback and handle are stored before the transport opens, so the first input report already
    // has a sink.
    api->callback = callback;
    api->decoder.reset();
    // An empty path is passed on as null, the same as no path.
    if (!tallyo2_hid_open(api->hid, (path && *path) ? path : nullptr,
                          tallyo2_api_hid_async_pkt_handler, api,
                          tallyo2_api_hid_disconnected_handler, api)) {
        api->callback = nullptr;
        return TYO_OPEN_FAILED;
    }
    // Waits open_delay_ms before the first command; each later step runs only while the previous
    // one returned TYO_OK.
    tyo_sleep_ms(tyo_timeouts().open_delay_ms);
    int result = tallyo2_api_poll_stop(api);
    if (result == TYO_OK) {
        const uint8_t caps[4] = {0x01, 0x32, 0x00, 0x04};
        result = sendAck(api, caps, 4);
    }
    if (result == TYO_OK)
        result = tallyo2_api_instructor_id_clear(api);
    // On any failure the callback is cleared and the transport closed; the first failing code is
    // returned.
    if (result != TYO_OK) {
        api->callback = nullptr;
        tallyo2_hid_close(api->hid);
    }
    return result;
}

// Null is ignored. The callback is cleared before the poll-stop command, whose result is ignored,
// and before closing.
void tallyo2_api_close(Tallyo2Api *api)
{
    if (!api)
        return;
    api->callback = nullptr;
    tallyo2_api_poll_stop(api);
    tallyo2_hid_close(api->hid);
}

bool tallyo2_api_is_connected(Tallyo2Api *api)
{
    return api && tallyo2_hid_is_connected(api->hid);
}

// Example "AB": a = 0x41 - 0x20 = 0x21, b = 0x42, check byte 0x21 ^ 0x42 = 0x63.
int tallyo2_api_configure(Tallyo2Api *api, const char *pair)
{
    if (!pairHasLetter(pair))
        return TYO_INVALID;
    const uint8_t a = static_cast<uint8_t>(pair[0] - 0x20);
    const uint8_t b = static_cast<uint8_t>(pair[1]);
    const uint8_t message[5] = {0x01, 0x10, a, b, static_cast<uint8_t>(a ^ b)};
    return sendAck(api, message, 5);
}

// Every output is optional and is cleared first, so it is defined even on failure. A reply of at
// least 10 bytes holds the firmware at 2..5, the pair at 6..7, the flag at 8 and voting at 9.
int tallyo2_api_status_get(Tallyo2Api *api, char *pair_out, uint8_t *firmware_out,
                           bool *voting_out, bool *flag_out)
{
    if (pair_out)
        std::memset(pair_out, 0, 2);
    if (firmware_out)
        std::memset(firmware_out, 0, 4);
    if (voting_out)
        *voting_out = false;
    if (flag_out)
        *flag_out = false;
    uint8_t reply[kReplyCapacity] = {};
    const int result = sendData(api, 0x15, reply, 10);
    if (result != TYO_OK)
        return result;
    if (firmware_out)
        std::memcpy(firmware_out, reply + 2, 4);
    if (pair_out) {
        // Undoes configure's subtraction of 0x20 from the first character.
        pair_out[0] = static_cast<char>(reply[6] + 0x20);
        pair_out[1] = static_cast<char>(reply[7]);
    }
    if (flag_out)
        *flag_out = reply[8] != 0;
    if (voting_out)
        *voting_out = reply[9] != 0;
    return TYO_OK;
}

int tallyo2_api_firmware_revision_get(Tallyo2Api *api, uint8_t *rev_out)
{
    return tallyo2_api_status_get(api, nullptr, rev_out, nullptr, nullptr);
}

// Both bytes 0 give code 0, which clears the fixed pair. Example "AB": (0x41 - 0x37) = 0x0A, (0x42
// - 0x37) = 0x0B, code 0xAB, sent twice.
int tallyo2_api_freq_fixed_set(Tallyo2Api *api, const char *pair)
{
    if (!pair)
        return TYO_INVALID;
    uint8_t code = 0;
    if (pair[0] != 0 || pair[1] != 0) {
        if (!tyo_is_frequency_letter(pair[0]) && !tyo_is_frequency_letter(pair[1]))
            return TYO_INVALID;
        code = static_cast<uint8_t>(((pair[0] - 0x37) << 4) | ((pair[1] - 0x37) & 0x0F));
    }
    const uint8_t message[4] = {0x01, 0x21, code, code};
    return sendAck(api, message, 4);
}

int tallyo2_api_freq_fixed_get(Tallyo2Api *api, char *pair_out)
{
    if (pair_out)
        std::memset(pair_out, 0, 2);
    uint8_t reply[kReplyCapacity] = {};
    const int result = sendData(api, 0x22, reply, 3);
    if (result != TYO_OK)
        return result;
    // Code 0 leaves pair_out zeroed; otherwise the nibbles undo freq_fixed_set, so 0xAB gives
    // "AB".
    const uint8_t code = reply[2];
    if (code != 0 && pair_out) {
        pair_out[0] = static_cast<char>((code >> 4) + 0x37);
        pair_out[1] = static_cast<char>((code & 0x0F) + 0x37);
    }
    return TYO_OK;
}

int tallyo2_api_front_panel_display_set(Tallyo2Api *api, int line, const char *text)
{
    uint8_t message[18];
    message[0] = 0x01;
    message[1] = line == 2 ? 0x14 : 0x13;
    std::memset(message + 2, ' ', 16);
    for (int i = 0; text && i < 16 && text[i]; ++i)
        message[2 + i] = static_cast<uint8_t>(text[i]);
    const int result = send(api, message, 18, nullptr, nullptr);
    if (result == TYO_OK)
        tyo_sleep_ms(tyo_timeouts().display_gap_ms);
    return result;
}

// Looks at most at the first 8 characters, stopping at NUL, and replaces in place each one not in
// the welcome set with a space; returns whether any were replaced, false for null.
bool tallyo2_api_welcome_message_convert(char *text)
{
    bool replaced = false;
    for (int i = 0; text && i < 8 && text[i]; ++i) {
        if (!std::strchr(tallyo2_welcome_msg_chars, text[i])) {
            text[i] = ' ';
            replaced = true;
        }
    }
    return replaced;
}

// Once the text ends or is null, the remaining places get the space code. Example "HI": 0x92,
// 0x93, six 0x80; check 0x92 ^ 0x93 = 0x01, since the six 0x80s cancel.
int tallyo2_api_welcome_message_set(Tallyo2Api *api, const char *text)
{
    uint8_t message[11] = {0x01, 0x29};
    bool ended = false;
    uint8_t check = 0;
    for (int i = 0; i < 8; ++i) {
        ended = ended || !text || text[i] == '\0';
        message[2 + i] = ended ? welcomeCode(' ') : welcomeCode(text[i]);
        check ^= message[2 + i];
    }
    message[10] = check;
    return sendAck(api, message, 11);
}

// Modes 0..4 become bytes 0x66..0x6A; p and q are sent unchanged.
int tallyo2_api_voting_mode_set(Tallyo2Api *api, int mode, uint8_t p, uint8_t q)
{
    if (mode < 0 || mode > 4)
        return TYO_INVALID;
    const uint8_t message[5] = {0x01, 0x19, static_cast<uint8_t>(0x66 + mode), p, q};
    return sendAck(api, message, 5);
}

int tallyo2_api_login_start(Tallyo2Api *api)
{
    const uint8_t message[2] = {0x01, 0x16};
    return sendAck(api, message, 2);
}

int tallyo2_api_poll_start(Tallyo2Api *api)
{
    const uint8_t message[2] = {0x01, 0x11};
    return sendAck(api, message, 2);
}

int tallyo2_api_poll_stop(Tallyo2Api *api)
{
    const uint8_t message[2] = {0x01, 0x12};
    return sendAck(api, message, 2);
}

// The decoder learns the ID before the command is sent and keeps it whatever the base replies.
// Only three ID bytes are sent; instructor_id_get rebuilds the fourth with
// tallyo_remote_id_checksum_write.
int tallyo2_api_instructor_id_set(Tallyo2Api *api, const uint8_t *id)
{
    if (!tallyo_remote_id_checksum_validate(id))
        return TYO_INVALID;
    api->decoder.setInstructor(id);
    const uint8_t message[5] = {0x01, 0x1E, id[0], id[1], id[2]};
    return sendAck(api, message, 5);
}

int tallyo2_api_instructor_id_clear(Tallyo2Api *api)
{
    api->decoder.clearInstructor();
    const uint8_t message[5] = {0x01, 0x1E, 0, 0, 0};
    return sendAck(api, message, 5);
}

// Needs a 6-byte reply; byte 2 equal to 1 means an ID is set, held in bytes 3..5.
int tallyo2_api_instructor_id_get(Tallyo2Api *api, bool *is_set_out, uint8_t *id_out)
{
    if (is_set_out)
        *is_set_out = false;
    if (id_out)
        std::memset(id_out, 0, 4);
    uint8_t reply[kReplyCapacity] = {};
    const int result = sendData(api, 0x20, reply, 6);
    if (result != TYO_OK)
        return result;
    if (reply[2] == 1) {
        if (is_set_out)
            *is_set_out = true;
        if (id_out) {
            std::memcpy(id_out, reply + 3, 3);
            tallyo_remote_id_checksum_write(id_out);
        }
    }
    return TYO_OK;
}

// Duration must be 1..30. Listening starts before the command so a report that comes in on the
// input thread before sendAck returns is counted; it is stopped again if the command fails.
int tallyo2_api_base_listen(Tallyo2Api *api, const char *pair, int duration)
{
    if (!pairHasLetter(pair) || duration < 1 || duration > 30)
        return TYO_INVALID;
    const uint8_t a = static_cast<uint8_t>(pair[0] - 0x20);
    const uint8_t b = static_cast<uint8_t>(pair[1]);
    const uint8_t t = static_cast<uint8_t>(duration);
    const uint8_t message[6] = {0x01, 0x2A, a, b, t, static_cast<uint8_t>(a ^ t ^ b)};
    api->decoder.startListening();
    const int result = sendAck(api, message, 6);
    if (result != TYO_OK)
        api->decoder.stopListening();
    return result;
}

// Runs on the transport's input thread.
void tallyo2_api_hid_async_pkt_handler(void *context, const uint8_t *report, int length)
{
    static_cast<Tallyo2Api *>(context)->decoder.handleReport(report, length);
}

// Goes through emitEvent, so it reaches the user only while a callback is set.
void tallyo2_api_hid_disconnected_handler(void *context)
{
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = TALLYO_EVENT_DISCONNECTED;
    event.time_ms = tallyo_time_ms_get();
    emitEvent(context, &event);
}
