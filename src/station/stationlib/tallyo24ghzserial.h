#pragma once

// Serial transport of the 2.4 GHz base: 115200 8N1 raw, frames 02 .. 0A,
// one input thread that frames what arrives and hands replies to the sender.

#include "tallyointernal.h"

#include <wchar.h>

struct Tallyo24ghzSerial;

Tallyo24ghzSerial *tallyo24ghz_serial_create();
void tallyo24ghz_serial_destroy(Tallyo24ghzSerial *t);
bool tallyo24ghz_serial_open(Tallyo24ghzSerial *t, const wchar_t *path,
                             TyoMessageHandler message_handler, void *handler_context,
                             TyoDisconnectHandler disconnect_handler, void *disconnect_context,
                             TyoEventSink station_callback, void *station_context);
void tallyo24ghz_serial_close(Tallyo24ghzSerial *t);
bool tallyo24ghz_serial_is_connected(Tallyo24ghzSerial *t);
int tallyo24ghz_serial_send_msg(Tallyo24ghzSerial *t, const uint8_t *message, int length,
                                int timeout_ms, uint8_t *reply, int *reply_length,
                                int reply_capacity);

// Shared with the HID transport: whether a complete message answers the
// waiting command (same opcode, or an ACK/NAK naming it).
bool tyo24_reply_matches(const uint8_t *command, int command_length, const uint8_t *message,
                         int length);
