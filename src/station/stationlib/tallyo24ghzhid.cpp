#include "tallyo24ghzhid.h"

#include "tallyo24ghzserial.h"
#include "tallyohid.h"
#include "tyopendingcommand.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

constexpr unsigned short kVendor = 0x1881;
constexpr unsigned short kProduct = 0x0805;
constexpr size_t kQueueLimit = 8192;
constexpr int kReportSize = 64;

} // namespace

struct Tallyo24ghzHid
{
    std::atomic<bool> open{false};
    TyoMessageHandler message_handler = nullptr;
    void *handler_context = nullptr;
    TyoDisconnectHandler disconnect_handler = nullptr;
    void *disconnect_context = nullptr;
    std::atomic<bool> disconnected{false};
    TyoEventSink station_callback = nullptr;
    void *station_context = nullptr;
    hid_device *device = nullptr;
    std::atomic<bool> stop{false};
    std::thread input_thread;
    TyoPendingCommand pending;
};

namespace {

void handleReport(Tallyo24ghzHid *t, const uint8_t *report)
{
    const int n = report[2];
    if (report[0] != 0x02 || n > 60 || report[n + 3] != 0x0A) {
        tyo_report_raw(t->station_callback, t->station_context, TALLYO_RAW_BAD_FRAME, report,
                       kReportSize);
        return;
    }
    const uint8_t *message = report + 1;
    const int length = n + 2;
    if (tyo_pending_offer(&t->pending, tyo24_reply_matches, message, length))
        return;
    if (t->message_handler)
        t->message_handler(t->handler_context, message, length);
}

void inputThread(Tallyo24ghzHid *t)
{
    uint8_t report[kReportSize];
    while (!t->stop) {
        std::memset(report, 0, sizeof report);
        const int got = tallyo_hid_read_report(t->device, report, sizeof report,
                                               tyo_timeouts().input_wait_ms);
        if (got < 0) {
            if (!t->disconnected.exchange(true) && t->disconnect_handler)
                t->disconnect_handler(t->disconnect_context);
            return;
        }
        if (got > 0)
            handleReport(t, report);
    }
}

} // namespace

Tallyo24ghzHid *tallyo24ghz_hid_create()
{
    auto *t = new (std::nothrow) Tallyo24ghzHid;
    if (t && !tyo_pending_create(&t->pending)) {
        delete t;
        return nullptr;
    }
    return t;
}

void tallyo24ghz_hid_destroy(Tallyo24ghzHid *t)
{
    if (!t)
        return;
    tallyo24ghz_hid_close(t);
    tyo_pending_destroy(&t->pending);
    delete t;
}

bool tallyo24ghz_hid_open(Tallyo24ghzHid *t, const char *path, TyoMessageHandler message_handler,
                          void *handler_context, TyoDisconnectHandler disconnect_handler,
                          void *disconnect_context, TyoEventSink station_callback,
                          void *station_context)
{
    if (!t || t->open)
        return false;
    t->message_handler = message_handler;
    t->handler_context = handler_context;
    t->disconnect_handler = disconnect_handler;
    t->disconnect_context = disconnect_context;
    t->station_callback = station_callback;
    t->station_context = station_context;
    t->stop = false;
    t->disconnected = false;
    t->device = tallyo_hid_open_device(kVendor, kProduct, path);
    if (!t->device)
        return false;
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

void tallyo24ghz_hid_close(Tallyo24ghzHid *t)
{
    if (!t || !t->open)
        return;
    t->stop = true;
    if (t->input_thread.joinable())
        t->input_thread.join();
    tallyo_hid_close_device(t->device);
    t->device = nullptr;
    tyo_pending_abort(&t->pending);
    t->open = false;
}

bool tallyo24ghz_hid_is_connected(Tallyo24ghzHid *t)
{
    return t && t->open && !t->disconnected;
}

int tallyo24ghz_hid_send_msg(Tallyo24ghzHid *t, const uint8_t *message, int length,
                             int timeout_ms, uint8_t *reply, int *reply_length,
                             int reply_capacity)
{
    if (!t || !t->open)
        return TYO_NOT_OPEN;
    if (t->disconnected)
        return TYO_IO;
    if (!message || length < 2 || length > 62)
        return TYO_INVALID;
    const int begun = tyo_pending_begin(&t->pending, message, length, timeout_ms, reply,
                                        reply_length, reply_capacity);
    if (begun != TYO_OK)
        return begun;
    uint8_t report[65] = {};
    report[1] = 0x02;
    std::memcpy(report + 2, message, static_cast<size_t>(length));
    report[length + 2] = 0x0A;
    if (tallyo_hid_functions()->write(t->device, report, sizeof report) < 0) {
        tyo_pending_cancel(&t->pending);
        return TYO_IO;
    }
    return tyo_pending_finish(&t->pending);
}
