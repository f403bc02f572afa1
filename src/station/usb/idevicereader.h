#pragma once

// One connection's worth of reading: waits for an open base and moves its
// records to the raw-report queue until the base is gone.
class IDeviceReader
{
public:
    virtual ~IDeviceReader() = default;

    virtual void readDevice() = 0;
};
