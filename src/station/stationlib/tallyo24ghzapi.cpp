/*
 * Implements the protocol layer of the 2.4 GHz base on top of either transport, chosen by kind
 * when the object is created. Commands are built as opcode, payload length and payload, and sent
 * through send with the command time-out. The reply is then checked either as an acknowledgement
 * (first byte 0xAA) or as a reply of fixed length whose fields are copied out. Unsolicited frames
 * arrive on the transport's input thread through the async handler, which turns key presses,
 * frequency-check results and disconnects into TallyoEventData for the station callback. Every
 * event passes through emitEvent, so clearing the callback, as close, destroy and a failed open
 * do, silences the object.
 */
#include "tallyo24ghzapi.h"

#include "platform/serialportenumerator.h"
#include "tallyo24ghzhid.h"
#include "tallyo24ghzserial.h"
#include "tallyohid.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

// Vendor and product IDs that enumerate uses to find bases: one product ID for the serial device,
// another for the HID device.
constexpr uint16_t kVendor = 0x1881;
constexpr uint16_t kSerialProduct = 0x0800;
constexpr uint16_t kHidProduct = 0x0805;
// Reply buffers hold 64 bytes, and send passes this capacity to both transports.
constexpr int kReplyCapacity = 64;

} // namespace

// Per-connection state used both by API calls on the caller's thread and by the handlers on the
// transport's input thread. The callback, the handle, the instructor fields and the listening
// flags are atomic because both sides touch them.
struct Tallyo24ghzApi
{
    // Holds TALLYO_STATION_24GHZ_SERIAL or TALLYO_STATION_24GHZ_HID; only the matching transport
    // pointer is ever set.
    int32_t kind = 0;
    Tallyo24ghzSerial *serial = nullptr;
    Tallyo24ghzHid *hid = nullptr;
    std::atomic<TyoEventSink> callback{nullptr};
    std::atomic<void *> handle{nullptr};
    std::atomic<bool> instructor_set{false};
    std::atomic<uint32_t> instructor_id{0};
    // Sequence tracking used by handleKey; resetTracking sets it before the input thread starts.
    bool first_key = true;
    uint8_t last_sequence = 0;
    // listening marks a frequency check in progress, and heard records whether a 0x51 frame
    // arrived during it.
    std::atomic<bool> listening{false};
    std::atomic<bool> heard{false};
};

namespace {

// Copies the 4 id bytes into a uint32_t in host byte order; it is used only to compare ids that
// were packed the same way.
uint32_t packId(const uint8_t *id)
{
    uint32_t value = 0;
    std::memcpy(&value, id, 4);
    return value;
}

void emitEvent(Tallyo24ghzApi *api, const TallyoEventData *event)
{
    // The callback is loaded again at each event, so once close stores nullptr no later event
    // reaches the station.
    const TyoEventSink sink = api->callback.load();
    if (sink)
        sink(api->handle.load(), event);
}

// The transports report malformed input through here, so that a closed
// connection stops reporting at once.
void forwardRaw(void *context, const TallyoEventData *event)
{
    emitEvent(static_cast<Tallyo24ghzApi *>(context), event);
}

int send(Tallyo24ghzApi *api, const uint8_t *message, int length, uint8_t *reply, int *reply_length)
{
    const int timeout = tyo_timeouts().command_ms;
    if (api->kind == TALLYO_STATION_24GHZ_SERIAL)
        return tallyo24ghz_serial_send_msg(api->serial, message, length, timeout, reply,
                                           reply_length, kReplyCapacity);
    if (api->kind == TALLYO_STATION_24GHZ_HID)
        return tallyo24ghz_hid_send_msg(api->hid, message, length, timeout, reply, reply_length,
                                        kReplyCapacity);
    return TYO_NOT_AVAILABLE;
}

// Sends a command whose reply must be an acknowledgement.
int sendAck(Tallyo24ghzApi *api, uint8_t opcode, const uint8_t *payload, int payload_length)
{
    // The frame body is opcode, payload length, then the payload; the callers here pass at most 15
    // payload bytes.
    uint8_t message[64];
    message[0] = opcode;
    message[1] = static_cast<uint8_t>(payload_length);
    if (payload_length > 0)
        std::memcpy(message + 2, payload, static_cast<size_t>(payload_length));
    uint8_t reply[kReplyCapacity] = {};
    int reply_length = 0;
    const int result = send(api, message, payload_length + 2, reply, &reply_length);
    if (result != TYO_OK)
        return result;
    // Any reply whose first byte is not 0xAA, an empty one included, gives TYO_NAK.
    return reply_length >= 1 && reply[0] == 0xAA ? TYO_OK : TYO_NAK;
}

// Sends a request whose reply must have exactly expected_length bytes.
int request(Tallyo24ghzApi *api, uint8_t opcode, uint8_t *reply, int expected_length)
{
    // A request carries no payload, so its length byte is 0.
    const uint8_t message[2] = {opcode, 0};
    int reply_length = 0;
    uint8_t buffer[kReplyCapacity] = {};
    const int result = send(api, message, 2, buffer, &reply_length);
    if (result != TYO_OK)
        return result;
    // expected_length counts the opcode and length bytes too; for example, the base state reply is
    // 3 bytes, with the value at offset 2.
    if (reply_length != expected_length)
        return TYO_IO;
    std::memcpy(reply, buffer, static_cast<size_t>(expected_length));
    return TYO_OK;
}

// Reads count bytes at offset of the reply to opcode; out (when given) is
// zero unless the base answered as expected.
int requestField(Tallyo24ghzApi *api, uint8_t opcode, int expected_length, int offset, void *out,
                 int count)
{
    if (out)
        std::memset(out, 0, static_cast<size_t>(count));
    uint8_t reply[kReplyCapacity];
    const int result = request(api, opcode, reply, expected_length);
    if (result == TYO_OK && out)
        std::memcpy(out, reply + offset, static_cast<size_t>(count));
    return result;
}

bool pairHasLetter(const char *pair)
{
    // The pair must be non-null; the result is true when either of its two characters passes
    // tyo_is_frequency_letter.
    return pair && (tyo_is_frequency_letter(pair[0]) || tyo_is_frequency_letter(pair[1]));
}

// Before the transport's input thread starts: tracking begins afresh.
void resetTracking(Tallyo24ghzApi *api, TyoEventSink callback, void *handle)
{
    api->handle = handle;
    api->callback = callback;
    api->instructor_set = false;
    api->first_key = true;
    api->last_sequence = 0;
    api->listening = false;
    api->heard = false;
}

int openSequence(Tallyo24ghzApi *api)
{
    // Puts the base in state 0x00, sends opcode 0x53 with 0, then clears the instructor with FF FF
    // FF. It stops at the first failure and returns that code.
    const uint8_t idle = 0x00;
    const uint8_t freqSet = 0x00;
    const uint8_t noInstructor[3] = {0xFF, 0xFF, 0xFF};
    int result = sendAck(api, 0x10, &idle, 1);
    if (result == TYO_OK)
        result = sendAck(api, 0x53, &freqSet, 1);
    if (result == TYO_OK)
        result = sendAck(api, 0x14, noInstructor, 3);
    return result;
}

void closeTransport(Tallyo24ghzApi *api)
{
    if (api->kind == TALLYO_STATION_24GHZ_SERIAL)
        tallyo24ghz_serial_close(api->serial);
    else if (api->kind == TALLYO_STATION_24GHZ_HID)
        tallyo24ghz_hid_close(api->hid);
}

// Appends in constant time by keeping the tail; a null node from a failed allocation is skipped.
void appendNode(TallyoStationList **head, TallyoStationList **tail, TallyoStationList *node)
{
    if (!node)
        return;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
}

TallyoStationList *newNode(int32_t kind)
{
    // calloc zeroes the node, so next and the unused path characters start as zero.
    auto *node = static_cast<TallyoStationList *>(std::calloc(1, sizeof(TallyoStationList)));
    if (!node)
        return nullptr;
    node->present = 1;
    node->kind = kind;
    node->info.present = 1;
    node->info.kind = kind;
    return node;
}

void handleKey(Tallyo24ghzApi *api, const uint8_t *message)
{
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    // Bytes 3 to 5 of the key frame are the remote id; tallyo_remote_id_checksum_write fills the
    // fourth byte before any comparison.
    uint8_t id[4] = {message[3], message[4], message[5], 0};
    tallyo_remote_id_checksum_write(id);
    const uint8_t sequence = message[6];
    // A repeated sequence or the next one is accepted, and the cast wraps 255 to 0. For example,
    // last 5 and now 8 emits a gap event with current 8 and previous 5 before the key event.
    if (api->first_key) {
        api->first_key = false;
    } else if (sequence != api->last_sequence
               && sequence != static_cast<uint8_t>(api->last_sequence + 1)) {
        event.type = TALLYO_EVENT_RECORD_GAP;
        event.time_ms = tallyo_time_ms_get();
        event.data.seq.current = sequence;
        event.data.seq.previous = api->last_sequence;
        emitEvent(api, &event);
        // The event is cleared again so the key event carries no fields of the gap event.
        std::memset(&event, 0, sizeof event);
    }
    api->last_sequence = sequence;

    // A to E give codes 1 to 5, F gives TALLYO_KEY_F, and any other byte gives 0.
    const char letter = static_cast<char>(message[2]);
    int code = 0;
    if (letter >= 'A' && letter <= 'E')
        code = letter - 'A' + 1;
    else if (letter == 'F')
        code = TALLYO_KEY_F;
    // A press counts as the instructor's only after instructor_id_set, and only when its 4-byte
    // form equals the stored one.
    const bool instructor = api->instructor_set && packId(id) == api->instructor_id;
    event.type = instructor ? TALLYO_EVENT_INSTRUCTOR_KEY : TALLYO_EVENT_VOTE_KEY;
    event.time_ms = tallyo_time_ms_get();
    std::memcpy(event.data.key.remote_id, id, 4);
    event.data.key.code = code;
    emitEvent(api, &event);
}

void reportCheckEnded(Tallyo24ghzApi *api)
{
    // exchange reads and clears heard in one step, so the next check starts clean; is_free is 1
    // when nothing was heard.
    const bool heard = api->heard.exchange(false);
    api->listening = false;
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = TALLYO_EVENT_FREQUENCY_CHECK;
    event.time_ms = tallyo_time_ms_get();
    event.data.freq.is_free = heard ? 0 : 1;
    emitEvent(api, &event);
}

} // namespace

TallyoStationList *tallyo24ghz_api_enumerate()
{
    TallyoStationList *head = nullptr;
    TallyoStationList *tail = nullptr;
    // Serial bases are listed before HID ones, and a device whose node cannot be allocated is left
    // out.
    for (const std::string &port : SerialPortEnumerator().find(kVendor, kSerialProduct)) {
        TallyoStationList *node = newNode(TALLYO_STATION_24GHZ_SERIAL);
        if (!node)
            continue;
        // Paths longer than TALLYO_PATH_CHARS - 1 characters are cut, and the last slot is set to
        // the terminator.
        std::mbstowcs(node->info.path.serial, port.c_str(), TALLYO_PATH_CHARS - 1);
        node->info.path.serial[TALLYO_PATH_CHARS - 1] = L'\0';
        appendNode(&head, &tail, node);
    }
    hid_device_info *devices = tallyo_hid_enumerate(kVendor, kHidProduct);
    for (hid_device_info *device = devices; device; device = device->next) {
        TallyoStationList *node = newNode(TALLYO_STATION_24GHZ_HID);
        if (!node)
            continue;
        if (device->path)
            std::strncpy(node->info.path.hid, device->path, TALLYO_PATH_CHARS - 1);
        node->info.path.hid[TALLYO_PATH_CHARS - 1] = '\0';
        appendNode(&head, &tail, node);
    }
    // The enumeration can be freed here because each path was already copied into its node.
    tallyo_hid_free_enumeration(devices);
    return head;
}

Tallyo24ghzApi *tallyo24ghz_api_create_serial()
{
    // With nothrow, a failed allocation returns nullptr instead of throwing; a failed transport
    // creation also returns nullptr, after the object is deleted.
    auto *api = new (std::nothrow) Tallyo24ghzApi;
    if (!api)
        return nullptr;
    api->kind = TALLYO_STATION_24GHZ_SERIAL;
    api->serial = tallyo24ghz_serial_create();
    if (!api->serial) {
        delete api;
        return nullptr;
    }
    return api;
}

Tallyo24ghzApi *tallyo24ghz_api_create_hid()
{
    auto *api = new (std::nothrow) Tallyo24ghzApi;
    if (!api)
        return nullptr;
    api->kind = TALLYO_STATION_24GHZ_HID;
    api->hid = tallyo24ghz_hid_create();
    if (!api->hid) {
        delete api;
        return nullptr;
    }
    return api;
}

void tallyo24ghz_api_destroy(Tallyo24ghzApi *api)
{
    if (!api)
        return;
    // The callback is cleared first so nothing reaches the station while the transports shut down.
    // Only the transport matching kind was created; the other pointer is null.
    api->callback = nullptr;
    tallyo24ghz_serial_destroy(api->serial);
    tallyo24ghz_hid_destroy(api->hid);
    delete api;
}

int tallyo24ghz_api_open_serial(Tallyo24ghzApi *api, const wchar_t *path, TyoEventSink callback,
                                void *handle)
{
    // A null api or the wrong kind returns TYO_NOT_OPEN before any state changes.
    if (!api || api->kind != TALLYO_STATION_24GHZ_SERIAL)
        return TYO_NOT_OPEN;
    resetTracking(api, callback, handle);
    if (!tallyo24ghz_serial_open(api->serial, path, tallyo24ghz_api_serial_async_pkt_handler, api,
                                 tallyo24ghz_api_serial_disconnected_handler, api, forwardRaw,
                                 api))
        return TYO_OPEN_FAILED;
    // If the port opened but the start sequence failed, the callback is cleared and the transport
    // closed again.
    const int result = openSequence(api);
    if (result != TYO_OK) {
        api->callback = nullptr;
        tallyo24ghz_serial_close(api->serial);
    }
    return result;
}

int tallyo24ghz_api_open_hid(Tallyo24ghzApi *api, const char *path, TyoEventSink callback,
                             void *handle)
{
    if (!api || api->kind != TALLYO_STATION_24GHZ_HID)
        return TYO_NOT_OPEN;
    resetTracking(api, callback, handle);
    if (!tallyo24ghz_hid_open(api->hid, path, tallyo24ghz_api_serial_async_pkt_handler, api,
                              tallyo24ghz_api_serial_disconnected_handler, api, forwardRaw, api))
        return TYO_OPEN_FAILED;
    const int result = openSequence(api);
    if (result != TYO_OK) {
        api->callback = nullptr;
        tallyo24ghz_hid_close(api->hid);
    }
    return result;
}

void tallyo24ghz_api_close(Tallyo24ghzApi *api)
{
    if (!api)
        return;
    // Nothing of this connection may reach the station callback any more,
    // not even input that arrives while the base is told to go idle.
    api->callback = nullptr;
    const uint8_t idle = 0x00;
    // The result of the idle command is ignored, and the transport closes whatever the base
    // answers.
    sendAck(api, 0x10, &idle, 1);
    closeTransport(api);
}

bool tallyo24ghz_api_is_connected(Tallyo24ghzApi *api)
{
    if (!api)
        return false;
    if (api->kind == TALLYO_STATION_24GHZ_SERIAL)
        return tallyo24ghz_serial_is_connected(api->serial);
    if (api->kind == TALLYO_STATION_24GHZ_HID)
        return tallyo24ghz_hid_is_connected(api->hid);
    return false;
}

int tallyo24ghz_api_base_state_set(Tallyo24ghzApi *api, uint8_t state)
{
    // Only 0x00, 0x40 and 0x80 are accepted; 0x00 is the state sent on open and close.
    if (state != 0x00 && state != 0x40 && state != 0x80)
        return TYO_INVALID;
    return sendAck(api, 0x10, &state, 1);
}

int tallyo24ghz_api_base_state_get(Tallyo24ghzApi *api, uint8_t *state_out)
{
    return requestField(api, 0x11, 3, 2, state_out, 1);
}

int tallyo24ghz_api_room_code_set(Tallyo24ghzApi *api, const char *pair)
{
    if (!pairHasLetter(pair))
        return TYO_INVALID;
    return sendAck(api, 0x12, reinterpret_cast<const uint8_t *>(pair), 2);
}

int tallyo24ghz_api_room_code_get(Tallyo24ghzApi *api, char *pair_out)
{
    // The two characters are copied without a terminating NUL, so pair_out needs room for 2 bytes
    // only.
    return requestField(api, 0x13, 4, 2, pair_out, 2);
}

int tallyo24ghz_api_room_code_fixed_set(Tallyo24ghzApi *api, const char *pair)
{
    if (!pair)
        return TYO_INVALID;
    // "EE" is accepted as is; any other pair must hold a frequency letter.
    const bool none = pair[0] == 'E' && pair[1] == 'E';
    if (!none && !pairHasLetter(pair))
        return TYO_INVALID;
    return sendAck(api, 0x17, reinterpret_cast<const uint8_t *>(pair), 2);
}

int tallyo24ghz_api_room_code_fixed_get(Tallyo24ghzApi *api, char *pair_out)
{
    return requestField(api, 0x18, 4, 2, pair_out, 2);
}

int tallyo24ghz_api_welcome_message_set(Tallyo24ghzApi *api, const char *text)
{
    uint8_t payload[8];
    // Shorter text is padded with spaces and longer text is cut to 8 characters; null text sends
    // eight spaces.
    std::memset(payload, ' ', sizeof payload);
    for (int i = 0; text && i < 8 && text[i]; ++i)
        payload[i] = static_cast<uint8_t>(text[i]);
    return sendAck(api, 0x30, payload, 8);
}

int tallyo24ghz_api_welcome_message_get(Tallyo24ghzApi *api, char *text_out)
{
    // The reply is 10 bytes; the 8 characters at offset 2 are copied without a terminating NUL.
    return requestField(api, 0x31, 10, 2, text_out, 8);
}

int tallyo24ghz_api_instructor_id_set(Tallyo24ghzApi *api, const uint8_t *id)
{
    if (!tallyo_remote_id_checksum_validate(id))
        return TYO_INVALID;
    // The local id is kept in the same 4-byte form that handleKey compares, while only its first 3
    // bytes go to the base.
    api->instructor_id = packId(id);
    api->instructor_set = true;
    return sendAck(api, 0x14, id, 3);
}

int tallyo24ghz_api_instructor_id_clear(Tallyo24ghzApi *api)
{
    api->instructor_set = false;
    const uint8_t none[3] = {0xFF, 0xFF, 0xFF};
    return sendAck(api, 0x14, none, 3);
}

int tallyo24ghz_api_instructor_id_get(Tallyo24ghzApi *api, bool *is_set_out, uint8_t *id_out)
{
    if (is_set_out)
        *is_set_out = false;
    if (id_out)
        std::memset(id_out, 0, 3);
    uint8_t reply[5];
    const int result = request(api, 0x15, reply, 5);
    if (result != TYO_OK)
        return result;
    // The base reports no instructor as FF in bytes 2 and 3, and in that case id_out stays zero.
    const bool none = reply[2] == 0xFF && reply[3] == 0xFF;
    if (is_set_out)
        *is_set_out = !none;
    if (id_out && !none)
        std::memcpy(id_out, reply + 2, 3);
    return TYO_OK;
}

int tallyo24ghz_api_firmware_revision_get(Tallyo24ghzApi *api, uint8_t *rev_out)
{
    // The reply is 7 bytes, and the two revision bytes are at offsets 5 and 6.
    return requestField(api, 0x16, 7, 5, rev_out, 2);
}

int tallyo24ghz_api_base_listen(Tallyo24ghzApi *api, const char *pair)
{
    if (!pairHasLetter(pair))
        return TYO_INVALID;
    // The flags are set before the command goes out so that 0x51 and 0x52 frames arriving right
    // after it are not dropped by the async handler. A failed send clears listening again.
    api->heard = false;
    api->listening = true;
    const int result = sendAck(api, 0x50, reinterpret_cast<const uint8_t *>(pair), 2);
    if (result != TYO_OK)
        api->listening = false;
    return result;
}

int tallyo24ghz_api_send_correct_answers(Tallyo24ghzApi *api, const char *letters, int count,
                                         uint8_t target)
{
    if (count < 0 || count > 4 || (count > 0 && !letters))
        return TYO_INVALID;
    // Unused answer slots stay 'X' and target is always the fifth byte; for example, "BD" with
    // count 2 sends B D X X target.
    uint8_t payload[5] = {'X', 'X', 'X', 'X', target};
    for (int i = 0; i < count; ++i) {
        if (letters[i] < 'A' || letters[i] > 'E')
            return TYO_INVALID;
        payload[i] = static_cast<uint8_t>(letters[i]);
    }
    return sendAck(api, 0x40, payload, 5);
}

int tallyo24ghz_api_send_remote_ids(Tallyo24ghzApi *api, const uint8_t (*ids)[4], int count)
{
    if (count < 0 || count > 5 || (count > 0 && !ids))
        return TYO_INVALID;
    uint8_t payload[15];
    for (int i = 0; i < count; ++i) {
        // Each id is checked in its 4-byte form, but only 3 bytes per id are sent. One invalid id
        // rejects the whole call before anything is sent, and count 0 sends an empty payload.
        if (!tallyo_remote_id_checksum_validate(ids[i]))
            return TYO_INVALID;
        std::memcpy(payload + 3 * i, ids[i], 3);
    }
    return sendAck(api, 0x41, payload, 3 * count);
}

void tallyo24ghz_api_serial_async_pkt_handler(void *context, const uint8_t *message, int length)
{
    auto *api = static_cast<Tallyo24ghzApi *>(context);
    // Without a callback, every frame is dropped here.
    if (!api->callback.load())
        return;
    // Frames are recognised by opcode and exact length; anything else goes to the station as
    // TALLYO_RAW_UNKNOWN.
    const uint8_t opcode = length > 0 ? message[0] : 0;
    if (opcode == 0x52 && length == 3) {
        // A 0x52 or 0x51 frame that arrives outside base_listen is ignored.
        if (api->listening)
            reportCheckEnded(api);
        return;
    }
    if (opcode == 0x51 && length == 5) {
        if (api->listening)
            api->heard = true;
        return;
    }
    if (opcode == 0x20 && length == 7) {
        handleKey(api, message);
        return;
    }
    tyo_report_raw(forwardRaw, api, TALLYO_RAW_UNKNOWN, message, length);
}

void tallyo24ghz_api_serial_disconnected_handler(void *context)
{
    auto *api = static_cast<Tallyo24ghzApi *>(context);
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = TALLYO_EVENT_DISCONNECTED;
    event.time_ms = tallyo_time_ms_get();
    emitEvent(api, &event);
}
