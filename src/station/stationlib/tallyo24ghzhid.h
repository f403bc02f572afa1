/*
 * Declares the HID transport of the 2.4 GHz base, used through create, open, send, close and
 * destroy; open takes the handlers for unsolicited frames and disconnects plus the sink for
 * malformed input.
 */
#pragma once

// HID transport of the 2.4 GHz base: one frame per 64-byte report.

#include "tallyointernal.h"

struct Tallyo24ghzHid;

Tallyo24ghzHid *tallyo24ghz_hid_create();
void tallyo24ghz_hid_destroy(Tallyo24ghzHid *t);
bool tallyo24ghz_hid_open(Tallyo24ghzHid *t, const char *path, TyoMessageHandler message_handler,
                          void *handler_context, TyoDisconnectHandler disconnect_handler,
                          void *disconnect_context, TyoEventSink station_callback,
                          void *station_context);
void tallyo24ghz_hid_close(Tallyo24ghzHid *t);
bool tallyo24ghz_hid_is_connected(Tallyo24ghzHid *t);
int tallyo24ghz_hid_send_msg(Tallyo24ghzHid *t, const uint8_t *message, int length,
                             int timeout_ms, uint8_t *reply, int *reply_length,
                             int reply_capacity);
