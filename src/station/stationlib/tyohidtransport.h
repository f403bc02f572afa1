#pragma once

// What the two HID bases share: the device found by vendor and product, and
// an input thread that reads one 64-byte input report at a time and hands it on.

#include "tallyohid.h"
#include "tyotransport.h"

struct TyoHidTransport;

// Input thread: one input report as the device sent it.
typedef void (*TyoReportHandler)(TyoHidTransport *t, const uint8_t *report, int length);

struct TyoHidTransport : TyoTransport
{
    hid_device *device = nullptr;
    TyoReportHandler report_handler = nullptr;
};

// Opens the device and starts the input thread; the connection's handlers
// are taken before with tyo_transport_prepare().
bool tyo_hid_transport_open(TyoHidTransport *t, unsigned short vendor, unsigned short product,
                            const char *path, TyoReportHandler report_handler);
void tyo_hid_transport_close(TyoHidTransport *t);
// Writes one 65-byte output report (report number first).
bool tyo_hid_transport_write(TyoTransport *t, const uint8_t *report, size_t length);
