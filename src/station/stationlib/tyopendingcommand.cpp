/*
 * Implements the single-command reply slot: tyo_pending_begin claims and fills it, the sender
 * writes the command and then blocks in tyo_pending_finish, and the input thread offers each
 * message through tyo_pending_offer, which copies a matching reply and signals the event. The
 * mutex guards every field, but finish waits on the event without holding it, so offer can run in
 * the meantime.
 */
#include "tyopendingcommand.h"

#include <cstring>

namespace {

// Resets every field except the mutex and the event, so the slot can be reused after finish or
// cancel.
void clearSlot(TyoPendingCommand *pending)
{
    pending->awaiting = false;
    pending->replied = false;
    pending->result = 0;
    pending->timeout_ms = 0;
    std::memset(pending->command, 0, sizeof pending->command);
    pending->length = 0;
    pending->reply = nullptr;
    pending->reply_length = nullptr;
    pending->capacity = 0;
}

} // namespace

bool tyo_pending_create(TyoPendingCommand *pending)
{
    pending->event = tallyo_event_create();
    return pending->event != nullptr;
}

void tyo_pending_destroy(TyoPendingCommand *pending)
{
    tallyo_event_destroy(pending->event);
    pending->event = nullptr;
}

int tyo_pending_begin(TyoPendingCommand *pending, const uint8_t *message, int length,
                      int timeout_ms, uint8_t *reply, int *reply_length, int capacity)
{
    std::lock_guard<std::recursive_mutex> lock(pending->mutex);
    if (pending->awaiting)
        return TYO_BUSY;
    clearSlot(pending);
    // Only the first 64 bytes fit in command, so the matcher sees at most those.
    const int stored = length > 64 ? 64 : length;
    std::memcpy(pending->command, message, static_cast<size_t>(stored));
    pending->length = stored;
    pending->reply = reply;
    pending->reply_length = reply_length;
    pending->capacity = capacity;
    pending->timeout_ms = timeout_ms;
    // The event is reset before awaiting is set, so a signal left over from an earlier command
    // cannot end this wait early.
    tallyo_event_reset(pending->event);
    pending->awaiting = true;
    return TYO_OK;
}

void tyo_pending_cancel(TyoPendingCommand *pending)
{
    std::lock_guard<std::recursive_mutex> lock(pending->mutex);
    clearSlot(pending);
}

int tyo_pending_finish(TyoPendingCommand *pending)
{
    int timeout = 0;
    bool wantsReply = false;
    {
        std::lock_guard<std::recursive_mutex> lock(pending->mutex);
        timeout = pending->timeout_ms;
        // Without a reply buffer or with a zero time-out there is nothing to wait for, and the
        // result is TYO_OK.
        wantsReply = pending->reply != nullptr && timeout != 0;
    }
    int result = TYO_OK;
    if (wantsReply) {
        const bool signalled = tallyo_event_wait(pending->event, static_cast<uint32_t>(timeout));
        std::lock_guard<std::recursive_mutex> lock(pending->mutex);
        // A signal from tyo_pending_abort carries TYO_TIMEOUT in result, so an aborted wait also
        // reports a time-out.
        result = signalled ? pending->result : TYO_TIMEOUT;
    }
    std::lock_guard<std::recursive_mutex> lock(pending->mutex);
    clearSlot(pending);
    return result;
}

bool tyo_pending_offer(TyoPendingCommand *pending, TyoReplyMatcher matcher,
                       const uint8_t *message, int length)
{
    std::lock_guard<std::recursive_mutex> lock(pending->mutex);
    if (!pending->awaiting || pending->replied || !matcher(pending->command, pending->length, message, length))
        return false;
    if (pending->timeout_ms == 0 || !pending->reply) {
        // Nobody waits for it; the slot stays with its sender until it finishes.
        pending->replied = true;
        return true;
    }
    // Cut to the caller's capacity; for example a 64-byte reply into a 10-byte buffer stores 10
    // bytes and sets reply_length to 10.
    const int copied = length < pending->capacity ? length : pending->capacity;
    if (copied > 0)
        std::memcpy(pending->reply, message, static_cast<size_t>(copied));
    if (pending->reply_length)
        *pending->reply_length = copied;
    pending->result = TYO_OK;
    // Taken once: a second copy of the reply is an ordinary message.
    pending->replied = true;
    tallyo_event_signal(pending->event);
    return true;
}

void tyo_pending_abort(TyoPendingCommand *pending)
{
    std::lock_guard<std::recursive_mutex> lock(pending->mutex);
    pending->result = TYO_TIMEOUT;
    tallyo_event_signal(pending->event);
}
