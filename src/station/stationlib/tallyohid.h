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
} TallyoHidFunctions;

const TallyoHidFunctions *tallyo_hid_functions(void);
/* Replaces the table; null goes back to the system hidapi. */
void tallyo_hid_functions_set(const TallyoHidFunctions *functions);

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
