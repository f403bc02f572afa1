#pragma once

// HID transport of the older-generation base: 65-byte output reports,
// 64-byte input reports, replies recognised by their first two bytes.

#include "tallyointernal.h"

struct Tallyo2Hid;

Tallyo2Hid *tallyo2_hid_create();
void tallyo2_hid_destroy(Tallyo2Hid *t);
bool tallyo2_hid_open(Tallyo2Hid *t, const char *path, TyoMessageHandler packet_handler,
                      void *handler_context, TyoDisconnectHandler disconnect_handler,
                      void *disconnect_context);
void tallyo2_hid_close(Tallyo2Hid *t);
bool tallyo2_hid_is_connected(Tallyo2Hid *t);
int tallyo2_hid_send_msg(Tallyo2Hid *t, const uint8_t *message, int length, int timeout_ms,
                         uint8_t *reply, int *reply_length, int reply_capacity);
