/*
 * Declares the handle-based API of the older-generation HID base: an opaque Tallyo2Api made by
 * create, opened with a device path and an event callback, then driven by command functions that
 * return TYO_ codes. The two handler functions at the end are the callbacks open gives the HID
 * transport.
 */
#pragma once

// Protocol layer of the older-generation HID base: commands, open sequence
// and decoding of its vote packets.

#include "tallyo2decoder.h"
#include "tallyointernal.h"

struct Tallyo2Api;

// The characters welcome_message_set can show; convert replaces any others with spaces.
extern const char tallyo2_welcome_msg_chars[];

TallyoStationList *tallyo2_api_enumerate();
Tallyo2Api *tallyo2_api_create();
void tallyo2_api_destroy(Tallyo2Api *api);
// A null or empty path is passed to the transport as null.
int tallyo2_api_open(Tallyo2Api *api, const char *path, TyoEventSink callback, void *handle);
void tallyo2_api_close(Tallyo2Api *api);
bool tallyo2_api_is_connected(Tallyo2Api *api);

int tallyo2_api_configure(Tallyo2Api *api, const char *pair);
int tallyo2_api_status_get(Tallyo2Api *api, char *pair_out, uint8_t *firmware_out,
                           bool *voting_out, bool *flag_out);
int tallyo2_api_firmware_revision_get(Tallyo2Api *api, uint8_t *rev_out);
int tallyo2_api_freq_fixed_set(Tallyo2Api *api, const char *pair);
int tallyo2_api_freq_fixed_get(Tallyo2Api *api, char *pair_out);
int tallyo2_api_front_panel_display_set(Tallyo2Api *api, int line, const char *text);
bool tallyo2_api_welcome_message_convert(char *text);
int tallyo2_api_welcome_message_set(Tallyo2Api *api, const char *text);
int tallyo2_api_voting_mode_set(Tallyo2Api *api, int mode, uint8_t p, uint8_t q);
int tallyo2_api_login_start(Tallyo2Api *api);
int tallyo2_api_poll_start(Tallyo2Api *api);
int tallyo2_api_poll_stop(Tallyo2Api *api);
int tallyo2_api_instructor_id_set(Tallyo2Api *api, const uint8_t *id);
int tallyo2_api_instructor_id_clear(Tallyo2Api *api);
int tallyo2_api_instructor_id_get(Tallyo2Api *api, bool *is_set_out, uint8_t *id_out);
int tallyo2_api_base_listen(Tallyo2Api *api, const char *pair, int duration);

// Both are called from the transport with the Tallyo2Api as context.
void tallyo2_api_hid_async_pkt_handler(void *api, const uint8_t *report, int length);
void tallyo2_api_hid_disconnected_handler(void *api);
