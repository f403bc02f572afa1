/*
 * Lists the tty entries under sysfs, follows each entry's device link up to the USB device that
 * owns it, and keeps the entries whose vendor and product ids match, as paths under the dev root.
 * Both roots are constructor arguments, so the same walk can run over a test tree. An environment
 * variable can put one extra path in front, but only when the base's ids are asked for.
 */
#include "serialportenumerator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace {

constexpr uint16_t kSimulatedVendor = 0x1881;
constexpr uint16_t kSimulatedProduct = 0x0800;

std::string parentOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    // Returns empty at the top, so "/sys" (slash at 0) and a name without a slash both end the
    // upward walk.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

bool exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

SerialPortEnumerator::SerialPortEnumerator(std::string sysfsRoot, std::string devRoot)
    : m_sysfsRoot(std::move(sysfsRoot))
    , m_devRoot(std::move(devRoot))
{
}

std::vector<std::string> SerialPortEnumerator::find(uint16_t vendor, uint16_t product) const
{
    std::vector<std::string> ports;
    // A missing class/tty folder just leaves the list empty.
    DIR *dir = opendir((m_sysfsRoot + "/class/tty").c_str());
    if (dir) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            unsigned v = 0;
            unsigned p = 0;
            if (usbIdsOf(name, v, p) && v == vendor && p == product)
                ports.push_back(m_devRoot + "/" + name);
        }
        closedir(dir);
    }
    // Plain string order makes the result independent of readdir order; it puts ttyACM10 before
    // ttyACM2.
    std::sort(ports.begin(), ports.end());

    const char *simulated = std::getenv(OverrideVariable);
    // The override counts only when it is set and non-empty, the base's ids are asked for, and the
    // path exists; it goes in front of the sorted ports.
    if (simulated && *simulated && vendor == kSimulatedVendor && product == kSimulatedProduct
        && exists(simulated)) {
        ports.insert(ports.begin(), simulated);
    }
    return ports;
}

bool SerialPortEnumerator::readHex(const std::string &file, unsigned &value)
{
    std::ifstream in(file);
    std::string text;
    if (!(in >> text))
        return false;
    char *end = nullptr;
    // Base 16 reads "1881" as 0x1881; only text with no leading hex digit fails, and anything
    // after the digits is ignored.
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str())
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

bool SerialPortEnumerator::usbIdsOf(const std::string &ttyName, unsigned &vendor,
                                    unsigned &product) const
{
    char resolved[PATH_MAX];
    const std::string device = m_sysfsRoot + "/class/tty/" + ttyName + "/device";
    // realpath resolves the device symlink to its real place in the device tree; a tty with no
    // device link fails here.
    if (!realpath(device.c_str(), resolved))
        return false;
    // The USB device that owns the port is the first parent with both ids.
    for (std::string dir = resolved; !dir.empty() && dir.size() >= m_sysfsRoot.size();
         dir = parentOf(dir)) {
        // vendor may already be set from a folder whose idProduct could not be read; a folder
        // higher up overwrites it, and a false result leaves it meaningless.
        if (readHex(dir + "/idVendor", vendor) && readHex(dir + "/idProduct", product))
            return true;
    }
    return false;
}
