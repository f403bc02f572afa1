#pragma once

#include "station/usb/ideviceid.h"

#include <cstdint>

// The vendor and product of the HID device to open directly; the serial
// number is kept but not used to choose the device.
class DeviceIDHID final : public IDeviceID
{
public:
    DeviceIDHID(uint16_t vendor, uint16_t product, const wchar_t *serial = nullptr)
        : vendorID(vendor)
        , productID(product)
        , serialNumber(serial)
    {
    }

    uint16_t vendorID;
    uint16_t productID;
    const wchar_t *serialNumber;
};
