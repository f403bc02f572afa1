/*
 * Connects a HID base: it opens the device in non-blocking mode with an input queue of 8192
 * reports and runs an input thread that polls for 64-byte reports and hands each one to the report
 * handler. A failed read marks the transport disconnected and ends the thread; closing joins the
 * thread before closing the device, then wakes any sender still waiting for a reply.
 */
#include "tyohidtransport.h"

#include "platform/threadname.h"

#include <cstring>

namespace {

constexpr size_t kQueueLimit = 8192;
constexpr int kReportSize = 64;

void inputThread(TyoHidTransport *t)
{
    ThreadName::setCurrent("tyo-hid-in");
    uint8_t report[kReportSize];
    while (!t->stop) {
        // Cleared on each pass, so a report shorter than 64 bytes reaches the handler padded with
        // zeros.
        std::memset(report, 0, sizeof report);
        // The wait is read again on every pass, and a zero result only means it ran out, so the
        // loop sees stop within input_wait_ms.
        const int got = tallyo_hid_read_report(t->device, report, sizeof report,
                                               tyo_timeouts().input_wait_ms);
        if (got < 0) {
            tyo_transport_mark_disconnected(t);
            return;
        }
        if (got > 0)
            t->report_handler(t, report, kReportSize);
    }
}

} // namespace

bool tyo_hid_transport_open(TyoHidTransport *t, unsigned short vendor, unsigned short product,
                            const char *path, TyoReportHandler report_handler)
{
    t->report_handler = report_handler;
    t->device = tallyo_hid_open_device(vendor, product, path);
    if (!t->device)
        return false;
    // On failure the device is closed again and the transport is left closed, with no thread
    // started.
    if (tallyo_hid_functions()->set_nonblocking(t->device, 1) != 0) {
        tallyo_hid_close_device(t->device);
        t->device = nullptr;
        return false;
    }
    tallyo_hid_set_input_report_queue_limit(t->device, kQueueLimit);
    t->input_thread = std::thread(inputThread, t);
    t->open = true;
    return true;
}

void tyo_hid_transport_close(TyoHidTransport *t)
{
    if (!t || !t->open)
        return;
    tyo_transport_stop_input(t);
    tallyo_hid_close_device(t->device);
    t->device = nullptr;
    tyo_pending_abort(&t->pending);
    t->open = false;
}

bool tyo_hid_transport_write(TyoTransport *t, const uint8_t *report, size_t length)
{
    hid_device *device = static_cast<TyoHidTransport *>(t)->device;
    return tallyo_hid_functions()->write(device, report, length) >= 0;
}
