#pragma once

// Names a USB device that the HID layer can open directly.
class IDeviceID
{
public:
    virtual ~IDeviceID() = default;
};
