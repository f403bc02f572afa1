/*
 * Transport steps shared by every base's connection: prepare stores the handlers before a
 * connection opens, deliver routes each incoming message either to the waiting command or to the
 * message handler, and send runs one command through the pending slot using the framing the
 * transport supplies. Once the input thread sets the disconnected flag, every later send fails
 * with TYO_IO.
 */
#include "tyotransport.h"

bool tyo_transport_prepare(TyoTransport *t, TyoMessageHandler message_handler,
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
    return true;
}

void tyo_transport_deliver(TyoTransport *t, TyoReplyMatcher matcher, const uint8_t *message,
                           int length)
{
    if (tyo_pending_offer(&t->pending, matcher, message, length))
        return;
    if (t->message_handler)
        t->message_handler(t->handler_context, message, length);
}

void tyo_transport_mark_disconnected(TyoTransport *t)
{
    if (t->disconnected.exchange(true))
        return;
    if (t->disconnect_handler)
        t->disconnect_handler(t->disconnect_context);
}

void tyo_transport_stop_input(TyoTransport *t)
{
    t->stop = true;
    // Must not be called from the input thread itself, since joining the current thread throws.
    if (t->input_thread.joinable())
        t->input_thread.join();
}

bool tyo_transport_is_connected(const TyoTransport *t)
{
    return t && t->open && !t->disconnected;
}

int tyo_transport_send(TyoTransport *t, const TyoFraming &framing, const uint8_t *message,
                       int length, int timeout_ms, uint8_t *reply, int *reply_length,
                       int reply_capacity)
{
    if (!t || !t->open)
        return TYO_NOT_OPEN;
    if (t->disconnected)
        return TYO_IO;
    if (!message || length < 2 || length > framing.max_length)
        return TYO_INVALID;
    // The slot is claimed before the write, so a reply that arrives right after the write is
    // already matched to this command instead of going to the message handler.
    const int begun = tyo_pending_begin(&t->pending, message, length, timeout_ms, reply,
                                        reply_length, reply_capacity);
    if (begun != TYO_OK)
        return begun;
    if (!framing.write(t, message, length)) {
        tyo_pending_cancel(&t->pending);
        return TYO_IO;
    }
    const int result = tyo_pending_finish(&t->pending);
    // The pause also follows a wait that timed out or was aborted.
    if (framing.pause_after)
        tyo_sleep_ms(tyo_timeouts().command_gap_ms);
    return result;
}
