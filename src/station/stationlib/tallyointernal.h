#pragma once

// Shared helpers of the station library's generation layers and transports.

#include "tallyostation.h"

#include <cstddef>
#include <cstdint>

// Results of the generation layers and transports; the public layer maps
// them to station errors with tyo_layer_to_error().
enum TyoLayerCode {
    TYO_OK = 0,
    TYO_NOT_AVAILABLE = 1,
    TYO_TIMEOUT = 2,
    TYO_NOT_OPEN = 3,
    TYO_INVALID = 4,
    TYO_BUSY = 5,
    TYO_OPEN_FAILED = 6,
    TYO_IO = 7,
    TYO_NAK = 8,
    TYO_COLLECTING = 9,
    TYO_FIXED_PAIR = 10,
    TYO_IN_USE = 11
};

int tyo_layer_to_error(int layer_code);

// Where a generation layer reports its event records (the public layer's
// wrapper, with the station handle as context).
typedef void (*TyoEventSink)(void *context, const TallyoEventData *event);

// Handlers a transport calls on its input thread.
typedef void (*TyoMessageHandler)(void *context, const uint8_t *message, int length);
typedef void (*TyoDisconnectHandler)(void *context);

TallyoTimeouts tyo_timeouts();
void tyo_sleep_ms(int ms);

// Builds a raw record of the first (at most 128) bytes and hands it to the
// sink; nothing happens without a sink.
void tyo_report_raw(TyoEventSink sink, void *context, int reason, const uint8_t *bytes,
                    int length);

bool tyo_is_frequency_letter(char c);
