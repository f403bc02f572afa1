#pragma once

/*
 * Station library: finds the base stations attached to the computer (the
 * older-generation HID base and the 2.4 GHz base over serial or HID), opens
 * one, drives it through its states and delivers everything it reports as
 * event records to one callback.
 *
 * Every operation returns a result record and never throws. Operations on
 * one handle are serialised by the handle's own lock; the callback runs on
 * the transport's input thread and must not wait for replies on the same
 * handle.
 */

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

enum TallyoStationKind {
    TALLYO_STATION_2_HID = 0,
    TALLYO_STATION_24GHZ_SERIAL = 1,
    TALLYO_STATION_24GHZ_HID = 2
};

enum TallyoState {
    TALLYO_STATE_IDLE = 0,
    TALLYO_STATE_LOGIN = 1,
    TALLYO_STATE_VOTING = 2,
    TALLYO_STATE_QUIZZING = 3
};

enum TallyoError {
    TALLYO_ERR_NONE = 0,
    TALLYO_ERR_INVALID_PARAM = 1,
    TALLYO_ERR_INVALID_VALUE = 2,
    TALLYO_ERR_INVALID_STATE_CHANGE = 3,
    TALLYO_ERR_TIMEOUT = 4,
    TALLYO_ERR_DEVICE_NOT_FOUND = 5,
    TALLYO_ERR_IO = 6,
    TALLYO_ERR_CMD_NAK = 7,
    TALLYO_ERR_STATE_CONFLICT = 8,
    TALLYO_ERR_DATA_CONFLICT = 9,
    TALLYO_ERR_DATA_ALLOC = 10,
    TALLYO_ERR_DEVICE_IN_USE = 11
};

enum TallyoEventType {
    TALLYO_EVENT_DISCONNECTED = 1,
    TALLYO_EVENT_PACKET_GAP = 2,
    TALLYO_EVENT_RECORD_GAP = 3,
    TALLYO_EVENT_FREQUENCY_CHECK = 4,
    TALLYO_EVENT_RAW = 5,
    TALLYO_EVENT_INSTRUCTOR_KEY = 0x80,
    TALLYO_EVENT_VOTE_TEXT = 0x81,
    TALLYO_EVENT_VOTE_KEY = 0x82,
    TALLYO_EVENT_QUIZ_ANSWER = 0x83
};

enum TallyoKeyCode {
    TALLYO_KEY_NONE = 0,
    TALLYO_KEY_A = 1,
    TALLYO_KEY_B = 2,
    TALLYO_KEY_C = 3,
    TALLYO_KEY_D = 4,
    TALLYO_KEY_E = 5,
    TALLYO_KEY_F = 0x80
};

enum TallyoRawReason {
    TALLYO_RAW_UNKNOWN = 1,
    TALLYO_RAW_REPEATED = 2,
    TALLYO_RAW_SHORT_RECORD = 3,
    TALLYO_RAW_FRAME_TIMEOUT = 4,
    TALLYO_RAW_FRAME_OVERFLOW = 5,
    TALLYO_RAW_BAD_FRAME = 6
};

#define TALLYO_CONFIG_TYPE_TEXT 7
#define TALLYO_TEXT_SIZE 128
#define TALLYO_PATH_SIZE 1024
#define TALLYO_PATH_CHARS 256

/* Describes one attached base; serial paths are wide text, HID paths bytes. */
typedef struct TallyoStationInfo {
    uint16_t present;
    int32_t kind;
    union {
        char hid[TALLYO_PATH_SIZE];
        wchar_t serial[TALLYO_PATH_SIZE / sizeof(wchar_t)];
    } path;
} TallyoStationInfo;

typedef struct TallyoStationList {
    struct TallyoStationList *next;
    uint16_t present;
    int32_t kind;
    TallyoStationInfo info;
} TallyoStationList;

typedef struct TallyoStationHandle TallyoStationHandle;

typedef struct TallyoResult {
    int32_t ok;
    int32_t error;
} TallyoResult;

typedef struct TallyoConfigResult {
    int32_t ok;
    int32_t error;
    int32_t index;
} TallyoConfigResult;

typedef struct TallyoConfigParam {
    char key[32];
    char value[32];
    int32_t type;
} TallyoConfigParam;

/* The configuration keys, in their fixed order. */
extern const char *const TallyoConfigParamConsts[5];

typedef struct TallyoFirmwareRev {
    int32_t kind;
    uint8_t bytes[4];
} TallyoFirmwareRev;

typedef struct TallyoEventData {
    int32_t type;
    uint32_t time_ms;
    union {
        struct {
            uint8_t remote_id[4];
            int32_t code;
        } key;
        struct {
            uint8_t remote_id[4];
            char text[TALLYO_TEXT_SIZE];
        } vote;
        struct {
            uint8_t remote_id[4];
            int32_t quiz_id;
            int32_t question_num;
            char text[TALLYO_TEXT_SIZE];
        } quiz;
        struct {
            uint8_t current;
            uint8_t previous;
        } seq;
        struct {
            uint8_t is_free;
        } freq;
        struct {
            int32_t reason;
            uint8_t bytes[128];
            int32_t length;
        } raw;
    } data;
} TallyoEventData;

/* Runs on the input thread; the record lives on that thread's stack. */
typedef void (*TallyoStationCallback)(void *user_data, TallyoStationHandle *handle,
                                      const TallyoEventData *event);

typedef struct TallyoEvent TallyoEvent;

/* Time-outs and pauses of the protocol; the defaults are what the bases need.
 * Tests shorten them. */
typedef struct TallyoTimeouts {
    int32_t command_ms;      /* wait for a command's reply (5000) */
    int32_t frame_ms;        /* serial frame completion after its start byte (2000) */
    int32_t input_wait_ms;   /* HID input thread wake-up period (100); the serial one waits for input */
    int32_t command_gap_ms;  /* older generation: pause after every command (40) */
    int32_t display_gap_ms;  /* older generation: extra pause after a display line (50) */
    int32_t open_delay_ms;   /* older generation: pause before the open sequence (50) */
} TallyoTimeouts;

void tallyo_timeouts_get(TallyoTimeouts *out);
void tallyo_timeouts_set(const TallyoTimeouts *timeouts); /* null restores the defaults */

/* Folder of the per-user lock files ("/tmp/" unless changed, e.g. by tests). */
void tallyo_lock_folder_set(const char *folder);

TallyoStationList *tallyo_station_enumerate(void);
void tallyo_station_enumerate_free(TallyoStationList *list);
/* 1 when every base the enumeration can find arrives and leaves with a
 * kernel device event (the system's HID library, no simulated serial device
 * named), so a caller may wait for such an event between two enumerations;
 * 0 when a base may appear unannounced and must be looked for again and again. */
int tallyo_station_arrivals_announced(void);
TallyoResult tallyo_station_open(TallyoStationCallback callback, void *user_data,
                                 TallyoStationHandle **handle_out, TallyoStationInfo info);
TallyoResult tallyo_station_close(TallyoStationHandle *handle);
int tallyo_station_is_connected(TallyoStationHandle *handle);
TallyoResult tallyo_station_fw_rev_get(TallyoStationHandle *handle, TallyoFirmwareRev *rev_out);
TallyoResult tallyo_station_check_frequency(TallyoStationHandle *handle, uint16_t freq);

TallyoConfigResult tallyo_config_get(TallyoStationHandle *handle, TallyoConfigParam *items,
                                     size_t count);
TallyoConfigResult tallyo_config_set(TallyoStationHandle *handle, TallyoConfigParam *items,
                                     size_t count);

TallyoResult tallyo_state_enter_login(TallyoStationHandle *handle, const uint8_t *instructor_id);
TallyoResult tallyo_state_exit_login(TallyoStationHandle *handle);
TallyoResult tallyo_state_enter_voting(TallyoStationHandle *handle, int voting_mode);
TallyoResult tallyo_state_exit_voting(TallyoStationHandle *handle,
                                      const char (*answers)[TALLYO_TEXT_SIZE], int answer_count,
                                      const uint8_t (*remote_ids)[4], int remote_count);
TallyoResult tallyo_state_enter_quizzing(TallyoStationHandle *handle, int quiz_type, int quiz_id,
                                         int question_count);
TallyoResult tallyo_state_exit_quizzing(TallyoStationHandle *handle);
int tallyo_state_get(TallyoStationHandle *handle);

/* Lock-file path of a base for a home folder, as opening builds it. Returns
 * 0 when the path does not fit. */
int tallyo_station_lock_path(const TallyoStationInfo *info, const char *home, char *dst,
                             size_t dst_size);

const char *tallyo_error_get_message(int code);
uint32_t tallyo_time_ms_get(void);
char *tallyo_format_hex(char *dst, size_t dst_size, const char *group_prefix, const uint8_t *data,
                        size_t length);
int tallyo_remote_id_checksum_validate(const uint8_t *id);
uint8_t tallyo_remote_id_checksum_write(uint8_t *id);

TallyoEvent *tallyo_event_create(void);
void tallyo_event_destroy(TallyoEvent *event);
void tallyo_event_signal(TallyoEvent *event);
void tallyo_event_reset(TallyoEvent *event);
int tallyo_event_wait(TallyoEvent *event, uint32_t timeout_ms);

/* The public operations as one table, in their fixed slot order. */
typedef struct TallyoOperations {
    TallyoStationList *(*station_enumerate)(void);
    void (*station_enumerate_free)(TallyoStationList *);
    TallyoResult (*station_open)(TallyoStationCallback, void *, TallyoStationHandle **,
                                 TallyoStationInfo);
    TallyoResult (*station_close)(TallyoStationHandle *);
    int (*station_is_connected)(TallyoStationHandle *);
    TallyoResult (*station_fw_rev_get)(TallyoStationHandle *, TallyoFirmwareRev *);
    TallyoResult (*station_check_frequency)(TallyoStationHandle *, uint16_t);
    TallyoConfigResult (*config_get)(TallyoStationHandle *, TallyoConfigParam *, size_t);
    TallyoConfigResult (*config_set)(TallyoStationHandle *, TallyoConfigParam *, size_t);
    TallyoResult (*state_enter_login)(TallyoStationHandle *, const uint8_t *);
    TallyoResult (*state_exit_login)(TallyoStationHandle *);
    TallyoResult (*state_enter_voting)(TallyoStationHandle *, int);
    TallyoResult (*state_exit_voting)(TallyoStationHandle *, const char (*)[TALLYO_TEXT_SIZE], int,
                                      const uint8_t (*)[4], int);
    const char *(*error_get_message)(int);
    uint32_t (*time_ms_get)(void);
    void *reserved;
} TallyoOperations;

extern const TallyoOperations tallyo;

#ifdef __cplusplus
}
#endif
