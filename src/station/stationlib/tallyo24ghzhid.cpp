/*
 * Carries 2.4 GHz base messages over HID on the shared TyoHidTransport. Each outgoing message is
 * wrapped in one 65-byte report. Each incoming report is checked for its 02 and 0A markers, and
 * its body is delivered through tyo_transport_deliver with tyo24_reply_matches, the same matcher
 * the serial transport uses. The vendor and product IDs select the device in
 * tyo_hid_transport_open.
 */
#include "tallyo24ghzhid.h"

#include "tallyo24ghzserial.h"
#include "tyohidtransport.h"

#include <cstring>

namespace {

constexpr unsigned short kVendor = 0x1881;
constexpr unsigned short kProduct = 0x0805;

} // namespace

struct Tallyo24ghzHid final : TyoHidTransport
{
};

namespace {

// A report holds one frame: 02, length, the message's bytes, 0A.
void handleReport(TyoHidTransport *t, const uint8_t *report, int length)
{
    // report[1] is the opcode and report[2] the payload length n. An n over 60 is rejected so the
    // 0A at index n + 3 lies within 64 bytes. The delivered body is opcode, length and payload, n
    // + 2 bytes in all.
    const int n = report[2];
    if (report[0] != 0x02 || n > 60 || report[n + 3] != 0x0A) {
        tyo_report_raw(t->station_callback, t->station_context, TALLYO_RAW_BAD_FRAME, report,
                       length);
        return;
    }
    tyo_transport_deliver(t, tyo24_reply_matches, report + 1, n + 2);
}

bool writeReport(TyoTransport *t, const uint8_t *message, int length)
{
    // Byte 0 stays zero and the frame starts at byte 1, so with 0A at index length + 2 no higher
    // than 64, a report holds at most 62 message bytes.
    uint8_t report[65] = {};
    report[1] = 0x02;
    std::memcpy(report + 2, message, static_cast<size_t>(length));
    report[length + 2] = 0x0A;
    return tyo_hid_transport_write(t, report, sizeof report);
}

constexpr TyoFraming kFraming = {62, writeReport, false};

} // namespace

Tallyo24ghzHid *tallyo24ghz_hid_create()
{
    return tyo_transport_create<Tallyo24ghzHid>();
}

void tallyo24ghz_hid_destroy(Tallyo24ghzHid *t)
{
    tyo_transport_destroy(t, tallyo24ghz_hid_close);
}

bool tallyo24ghz_hid_open(Tallyo24ghzHid *t, const char *path, TyoMessageHandler message_handler,
                          void *handler_context, TyoDisconnectHandler disconnect_handler,
                          void *disconnect_context, TyoEventSink station_callback,
                          void *station_context)
{
    if (!tyo_transport_prepare(t, message_handler, handler_context, disconnect_handler,
                               disconnect_context, station_callback, station_context))
        return false;
    return tyo_hid_transport_open(t, kVendor, kProduct, path, handleReport);
}

void tallyo24ghz_hid_close(Tallyo24ghzHid *t)
{
    tyo_hid_transport_close(t);
}

bool tallyo24ghz_hid_is_connected(Tallyo24ghzHid *t)
{
    return tyo_transport_is_connected(t);
}

int tallyo24ghz_hid_send_msg(Tallyo24ghzHid *t, const uint8_t *message, int length,
                             int timeout_ms, uint8_t *reply, int *reply_length,
                             int reply_capacity)
{
    return tyo_transport_send(t, kFraming, message, length, timeout_ms, reply, reply_length,
                              reply_capacity);
}
