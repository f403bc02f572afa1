/*
 * Declares the interface a station uses to drive a 2.4 GHz base. The caller enumerates serial and
 * HID bases, creates an object of the matching kind and opens it with an event sink. After that,
 * set and get commands each wait for one reply. Unsolicited frames and disconnects from the
 * transport's input thread enter through the two handlers at the end of this header, which both
 * open functions register.
 */
#pragma once

// Protocol layer of the 2.4 GHz base over its serial or HID transport.

#include "tallyointernal.h"

struct Tallyo24ghzApi;

TallyoStationList *tallyo24ghz_api_enumerate();
Tallyo24ghzApi *tallyo24ghz_api_create_serial();
Tallyo24ghzApi *tallyo24ghz_api_create_hid();
void tallyo24ghz_api_destroy(Tallyo24ghzApi *api);
int tallyo24ghz_api_open_serial(Tallyo24ghzApi *api, const wchar_t *path, TyoEventSink callback,
                                void *handle);
int tallyo24ghz_api_open_hid(Tallyo24ghzApi *api, const char *path, TyoEventSink callback,
                             void *handle);
void tallyo24ghz_api_close(Tallyo24ghzApi *api);
bool tallyo24ghz_api_is_connected(Tallyo24ghzApi *api);

int tallyo24ghz_api_base_state_set(Tallyo24ghzApi *api, uint8_t state);
int tallyo24ghz_api_base_state_get(Tallyo24ghzApi *api, uint8_t *state_out);
int tallyo24ghz_api_room_code_set(Tallyo24ghzApi *api, const char *pair);
int tallyo24ghz_api_room_code_get(Tallyo24ghzApi *api, char *pair_out);
int tallyo24ghz_api_room_code_fixed_set(Tallyo24ghzApi *api, const char *pair);
int tallyo24ghz_api_room_code_fixed_get(Tallyo24ghzApi *api, char *pair_out);
int tallyo24ghz_api_welcome_message_set(Tallyo24ghzApi *api, const char *text);
int tallyo24ghz_api_welcome_message_get(Tallyo24ghzApi *api, char *text_out);
int tallyo24ghz_api_instructor_id_set(Tallyo24ghzApi *api, const uint8_t *id);
int tallyo24ghz_api_instructor_id_clear(Tallyo24ghzApi *api);
int tallyo24ghz_api_instructor_id_get(Tallyo24ghzApi *api, bool *is_set_out, uint8_t *id_out);
int tallyo24ghz_api_firmware_revision_get(Tallyo24ghzApi *api, uint8_t *rev_out);
int tallyo24ghz_api_base_listen(Tallyo24ghzApi *api, const char *pair);
int tallyo24ghz_api_send_correct_answers(Tallyo24ghzApi *api, const char *letters, int count,
                                         uint8_t target);
int tallyo24ghz_api_send_remote_ids(Tallyo24ghzApi *api, const uint8_t (*ids)[4], int count);

// Both the serial and the HID open pass this handler, with the Tallyo24ghzApi being opened as its
// context.
void tallyo24ghz_api_serial_async_pkt_handler(void *api, const uint8_t *message, int length);
void tallyo24ghz_api_serial_disconnected_handler(void *api);
