#pragma once

/*
 * The HID library calls the station library makes, gathered in one table so
 * that a test build can play a base without hardware. Production uses the
 * system hidapi.
 *
 * Input reports of an opened device pass through a queue with a per-device
 * limit (32 unless raised; the bases raise it to 8192); beyond the limit the
 * oldest report is dropped.
 */

#include <hidapi/hidapi.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TallyoHidFunctions {
    struct hid_device_info *(*enumerate)(unsigned short vendor_id, unsigned short product_id);
    void (*free_enumeration)(struct hid_device_info *devices);
    hid_device *(*open)(unsigned short vendor_id, unsigned short product_id,
                        const wchar_t *serial_number);
    hid_device *(*open_path)(const char *path);
    int (*set_nonblocking)(hid_device *device, int nonblock);
    int (*read_timeout)(hid_device *device, unsigned char *data, size_t length, int milliseconds);
    int (*write)(hid_device *device, const unsigned char *data, size_t length);
    void (*close)(hid_device *device);
    /* May be null: nothing to initialise. */
    int (*init)(void);
} TallyoHidFunctions;

const TallyoHidFunctions *tallyo_hid_functions(void);
/* Replaces the table; null goes back to the system hidapi. */
void tallyo_hid_functions_set(const TallyoHidFunctions *functions);
/* 1 while the system hidapi is in use, 0 under a replaced table. */
int tallyo_hid_functions_are_system(void);

/*
 * The HID library's initialisation, enumeration, opening and closing share
 * its global state (the lazy initialisation, the last global error text), so
 * they must never run on two threads at once; every caller goes through
 * these wrappers, which take one process-wide lock. Reads and writes of an
 * opened device do not take it.
 */
int tallyo_hid_init(void);
struct hid_device_info *tallyo_hid_enumerate(unsigned short vendor_id, unsigned short product_id);
void tallyo_hid_free_enumeration(struct hid_device_info *devices);

hid_device *tallyo_hid_open_device(unsigned short vendor_id, unsigned short product_id,
                                   const char *path);
void tallyo_hid_close_device(hid_device *device);

int tallyo_hid_set_input_report_queue_limit(hid_device *device, size_t limit);
int tallyo_hid_get_input_report_queue_limit(hid_device *device, size_t *limit_out);

/* Reads one queued input report, waiting up to timeout_ms for the device.
 * Returns its length, 0 on time-out, -1 when the device failed. */
int tallyo_hid_read_report(hid_device *device, unsigned char *data, size_t length,
                           int timeout_ms);

#ifdef __cplusplus
}
#endif
