#include "tallyo2hid.h"

#include "tallyohid.h"
#include "tyopendingcommand.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

constexpr unsigned short kVendor = 0x1881;
constexpr unsigned short kProduct = 0x0150;
constexpr size_t kQueueLimit = 8192;
constexpr int kReportSize = 64;

bool replyMatches(const uint8_t *command, int command_length, const uint8_t *message, int length)
{
    return command_length >= 2 && length >= 2 && message[0] == command[0]
           && message[1] == command[1];
}

} // namespace

struct Tallyo2Hid
{
    std::atomic<bool> open{false};
    TyoMessageHandler packet_handler = nullptr;
    void *handler_context = nullptr;
    TyoDisconnectHandler disconnect_handler = nullptr;
    void *disconnect_context = nullptr;
    std::atomic<bool> disconnected{false};
    hid_device *device = nullptr;
    std::atomic<bool> stop{false};
    std::thread input_thread;
    TyoPendingCommand pending;
};

namespace {

void inputThread(Tallyo2Hid *t)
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
        if (got == 0)
            continue;
        if (tyo_pending_offer(&t->pending, replyMatches, report, kReportSize))
            continue;
        if (t->packet_handler)
            t->packet_handler(t->handler_context, report, kReportSize);
    }
}

} // namespace

Tallyo2Hid *tallyo2_hid_create()
{
    auto *t = new (std::nothrow) Tallyo2Hid;
    if (t && !tyo_pending_create(&t->pending)) {
        delete t;
        return nullptr;
    }
    return t;
}

void tallyo2_hid_destroy(Tallyo2Hid *t)
{
    if (!t)
        return;
    tallyo2_hid_close(t);
    tyo_pending_destroy(&t->pending);
    delete t;
}

bool tallyo2_hid_open(Tallyo2Hid *t, const char *path, TyoMessageHandler packet_handler,
                      void *handler_context, TyoDisconnectHandler disconnect_handler,
                      void *disconnect_context)
{
    if (!t || t->open)
        return false;
    t->packet_handler = packet_handler;
    t->handler_context = handler_context;
    t->disconnect_handler = disconnect_handler;
    t->disconnect_context = disconnect_context;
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

void tallyo2_hid_close(Tallyo2Hid *t)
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

bool tallyo2_hid_is_connected(Tallyo2Hid *t)
{
    return t && t->open && !t->disconnected;
}

int tallyo2_hid_send_msg(Tallyo2Hid *t, const uint8_t *message, int length, int timeout_ms,
                         uint8_t *reply, int *reply_length, int reply_capacity)
{
    if (!t || !t->open)
        return TYO_NOT_OPEN;
    if (t->disconnected)
        return TYO_IO;
    if (!message || length < 2 || length > 64)
        return TYO_INVALID;
    const int begun = tyo_pending_begin(&t->pending, message, length, timeout_ms, reply,
                                        reply_length, reply_capacity);
    if (begun != TYO_OK)
        return begun;
    uint8_t report[65] = {};
    std::memcpy(report + 1, message, static_cast<size_t>(length));
    if (tallyo_hid_functions()->write(t->device, report, sizeof report) < 0) {
        tyo_pending_cancel(&t->pending);
        return TYO_IO;
    }
    const int result = tyo_pending_finish(&t->pending);
    // The base needs a gap between commands.
    tyo_sleep_ms(tyo_timeouts().command_gap_ms);
    return result;
}
