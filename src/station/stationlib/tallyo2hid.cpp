/*
 * Binds the shared HID transport to the older base: each command goes out as a 65-byte output
 * report with byte 0 zero and the message from byte 1, and each input report goes to
 * tyo_transport_deliver, which uses replyMatches to tell the reply to the waiting command from
 * unsolicited input.
 */
#include "tallyo2hid.h"

#include "tyohidtransport.h"

#include <cstring>

namespace {

// The same pair that tallyo2api.cpp enumerates with.
constexpr unsigned short kVendor = 0x1881;
constexpr unsigned short kProduct = 0x0150;

// A reply repeats the command's first two bytes; both sides need at least two bytes.
bool replyMatches(const uint8_t *command, int command_length, const uint8_t *message, int length)
{
    return command_length >= 2 && length >= 2 && message[0] == command[0]
           && message[1] == command[1];
}

} // namespace

// Adds no state of its own to TyoHidTransport.
struct Tallyo2Hid final : TyoHidTransport
{
};

namespace {

void handleReport(TyoHidTransport *t, const uint8_t *report, int length)
{
    tyo_transport_deliver(t, replyMatches, report, length);
}

// length may be at most 64, since only 64 bytes follow the leading zero.
bool writeReport(TyoTransport *t, const uint8_t *message, int length)
{
    uint8_t report[65] = {};
    std::memcpy(report + 1, message, static_cast<size_t>(length));
    return tyo_hid_transport_write(t, report, sizeof report);
}

// The base needs a gap between commands.
constexpr TyoFraming kFraming = {64, writeReport, true};

} // namespace

Tallyo2Hid *tallyo2_hid_create()
{
    return tyo_transport_create<Tallyo2Hid>();
}

void tallyo2_hid_destroy(Tallyo2Hid *t)
{
    // Close is given so an open transport is closed before it is freed.
    tyo_transport_destroy(t, tallyo2_hid_close);
}

bool tallyo2_hid_open(Tallyo2Hid *t, const char *path, TyoMessageHandler packet_handler,
                      void *handler_context, TyoDisconnectHandler disconnect_handler,
                      void *disconnect_context)
{
    // No station callback is given at this layer; open fails if preparing fails.
    if (!tyo_transport_prepare(t, packet_handler, handler_context, disconnect_handler,
                               disconnect_context, nullptr, nullptr))
        return false;
    return tyo_hid_transport_open(t, kVendor, kProduct, path, handleReport);
}

void tallyo2_hid_close(Tallyo2Hid *t)
{
    tyo_hid_transport_close(t);
}

bool tallyo2_hid_is_connected(Tallyo2Hid *t)
{
    return tyo_transport_is_connected(t);
}

int tallyo2_hid_send_msg(Tallyo2Hid *t, const uint8_t *message, int length, int timeout_ms,
                         uint8_t *reply, int *reply_length, int reply_capacity)
{
    return tyo_transport_send(t, kFraming, message, length, timeout_ms, reply, reply_length,
                              reply_capacity);
}
