#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Finds the serial ports of USB devices by vendor and product through sysfs.
// The environment variable TALLYO_SERIAL_DEVICE names a further device path
// (e.g. a simulated base's pseudo-terminal) that is reported as a port of
// the 2.4 GHz base (vendor 0x1881, product 0x0800).
class SerialPortEnumerator final
{
public:
    static constexpr const char *OverrideVariable = "TALLYO_SERIAL_DEVICE";

    explicit SerialPortEnumerator(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");

    // Device paths (e.g. /dev/ttyACM0) of every serial port whose USB device
    // has the given vendor and product, sorted, the override first.
    std::vector<std::string> find(uint16_t vendor, uint16_t product) const;

private:
    static bool readHex(const std::string &file, unsigned &value);
    bool usbIdsOf(const std::string &ttyName, unsigned &vendor, unsigned &product) const;

    std::string m_sysfsRoot;
    std::string m_devRoot;
};
