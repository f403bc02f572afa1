#pragma once

// What every transport of a base keeps: the handlers its input thread calls,
// the input thread itself and the one command waiting for its reply.

#include "tyopendingcommand.h"

#include <atomic>
#include <new>
#include <thread>

struct TyoTransport
{
    std::atomic<bool> open{false};
    TyoMessageHandler message_handler = nullptr;
    void *handler_context = nullptr;
    TyoDisconnectHandler disconnect_handler = nullptr;
    void *disconnect_context = nullptr;
    std::atomic<bool> disconnected{false};
    TyoEventSink station_callback = nullptr;
    void *station_context = nullptr;
    std::atomic<bool> stop{false};
    std::thread input_thread;
    TyoPendingCommand pending;
};

// Frames one command and writes it to the device; false when the write failed.
typedef bool (*TyoFrameWriter)(TyoTransport *t, const uint8_t *message, int length);

// How a transport puts a command on the wire.
struct TyoFraming
{
    int max_length;
    TyoFrameWriter write;
    // Some bases need a pause after each command before they take the next.
    bool pause_after;
};

// Takes the handlers of a new connection and clears what the last one left;
// false (and nothing taken) when there is no transport or it is open already.
bool tyo_transport_prepare(TyoTransport *t, TyoMessageHandler message_handler,
                           void *handler_context, TyoDisconnectHandler disconnect_handler,
                           void *disconnect_context, TyoEventSink station_callback,
                           void *station_context);
// Input thread: a reply goes to the waiting sender, anything else to the
// message handler.
void tyo_transport_deliver(TyoTransport *t, TyoReplyMatcher matcher, const uint8_t *message,
                           int length);
// Input thread: tells the disconnect handler once, however often the device fails.
void tyo_transport_mark_disconnected(TyoTransport *t);
void tyo_transport_stop_input(TyoTransport *t);
bool tyo_transport_is_connected(const TyoTransport *t);
// Sends a command of 2 to max_length bytes and waits for its reply.
int tyo_transport_send(TyoTransport *t, const TyoFraming &framing, const uint8_t *message,
                       int length, int timeout_ms, uint8_t *reply, int *reply_length,
                       int reply_capacity);

// Null when the memory or the reply event cannot be had.
template<typename Transport>
Transport *tyo_transport_create()
{
    auto *t = new (std::nothrow) Transport;
    if (t && !tyo_pending_create(&t->pending)) {
        delete t;
        return nullptr;
    }
    return t;
}

template<typename Transport>
void tyo_transport_destroy(Transport *t, void (*close)(Transport *))
{
    if (!t)
        return;
    close(t);
    tyo_pending_destroy(&t->pending);
    delete t;
}
