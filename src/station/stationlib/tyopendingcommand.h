#pragma once

// The one command of a transport that waits for its reply: the sender fills
// it and waits on its event; the input thread hands a matching reply over.

#include "tallyointernal.h"

#include <mutex>

// Decides whether a received message answers the waiting command.
typedef bool (*TyoReplyMatcher)(const uint8_t *command, int command_length,
                                const uint8_t *message, int length);

struct TyoPendingCommand
{
    std::recursive_mutex mutex;
    TallyoEvent *event = nullptr;
    bool awaiting = false;
    bool replied = false;
    int result = 0;
    int timeout_ms = 0;
    uint8_t command[64] = {};
    int length = 0;
    uint8_t *reply = nullptr;
    int *reply_length = nullptr;
    int capacity = 0;
};

bool tyo_pending_create(TyoPendingCommand *pending);
void tyo_pending_destroy(TyoPendingCommand *pending);

// Takes the slot for a new command; TYO_BUSY when another one waits.
int tyo_pending_begin(TyoPendingCommand *pending, const uint8_t *message, int length,
                      int timeout_ms, uint8_t *reply, int *reply_length, int capacity);
// Drops the command after a failed write.
void tyo_pending_cancel(TyoPendingCommand *pending);
// Waits for the reply (when one is wanted), frees the slot and returns the result.
int tyo_pending_finish(TyoPendingCommand *pending);
// Input thread: true when the message was the awaited reply and was taken.
bool tyo_pending_offer(TyoPendingCommand *pending, TyoReplyMatcher matcher,
                       const uint8_t *message, int length);
// Wakes a waiting sender with a time-out result (the transport is closing).
void tyo_pending_abort(TyoPendingCommand *pending);
