/*
 * Wraps the HID library behind a replaceable table of function pointers and puts a per-device
 * queue of input reports in front of reads. Opening a device registers an empty DeviceQueue under
 * its pointer in g_queues, and closing it removes the entry before the device is closed.
 * tallyo_hid_read_report fills that queue in bursts from the device and hands out one report per
 * call. g_mutex guards the table pointer and the map, and g_libraryMutex serialises the library
 * calls. When both are needed, g_mutex is taken and released before g_libraryMutex, or after it is
 * dropped.
 */
#include "tallyohid.h"

#include "platform/hidinputreportqueue.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The order of the entries must follow the field order of TallyoHidFunctions, since the table is
// filled by position.
const TallyoHidFunctions kSystemHid = {hid_enumerate,      hid_free_enumeration, hid_open,
                                       hid_open_path,      hid_set_nonblocking,  hid_read_timeout,
                                       hid_write,          hid_close,            hid_init};

struct DeviceQueue
{
    HidInputReportQueue queue;
    // Sticky: once a device read returns an error, the entry never reads the device again. Reports
    // already queued are still handed out before -1 is returned.
    bool failed = false;
};

std::mutex g_mutex;
// Held across the HID library's calls that touch its global state; never
// taken while g_mutex is held, and g_mutex is only taken briefly inside it.
std::mutex g_libraryMutex;
// Only the pointer is stored, so a table passed to tallyo_hid_functions_set must stay alive for as
// long as it is in use.
const TallyoHidFunctions *g_functions = &kSystemHid;
// Entries are shared pointers, so a reader that looked up an entry keeps it alive even if
// tallyo_hid_close_device erases it meanwhile.
std::map<hid_device *, std::shared_ptr<DeviceQueue>> g_queues;

// Returns null for a device that was not opened through tallyo_hid_open_device or has already been
// closed.
std::shared_ptr<DeviceQueue> queueOf(hid_device *device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_queues.find(device);
    return it == g_queues.end() ? nullptr : it->second;
}

// Copies at most length bytes of the oldest report and drops any remainder of it. A 64-byte report
// read into a 16-byte buffer returns 16. Returns 0 when the queue is empty.
int popInto(DeviceQueue &entry, unsigned char *data, size_t length)
{
    std::vector<uint8_t> report;
    if (!entry.queue.pop(report))
        return 0;
    const size_t copied = report.size() < length ? report.size() : length;
    std::memcpy(data, report.data(), copied);
    return static_cast<int>(copied);
}

} // namespace

extern "C" {

const TallyoHidFunctions *tallyo_hid_functions(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_functions;
}

void tallyo_hid_functions_set(const TallyoHidFunctions *functions)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_functions = functions ? functions : &kSystemHid;
}

int tallyo_hid_functions_are_system(void)
{
    return tallyo_hid_functions() == &kSystemHid ? 1 : 0;
}

int tallyo_hid_init(void)
{
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    std::lock_guard<std::mutex> library(g_libraryMutex);
    return hid->init ? hid->init() : 0;
}

hid_device_info *tallyo_hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    std::lock_guard<std::mutex> library(g_libraryMutex);
    return hid->enumerate(vendor_id, product_id);
}

void tallyo_hid_free_enumeration(hid_device_info *devices)
{
    if (!devices)
        return;
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    std::lock_guard<std::mutex> library(g_libraryMutex);
    hid->free_enumeration(devices);
}

hid_device *tallyo_hid_open_device(unsigned short vendor_id, unsigned short product_id,
                                   const char *path)
{
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    hid_device *device = nullptr;
    {
        std::lock_guard<std::mutex> library(g_libraryMutex);
        // A non-empty path wins over the vendor and product IDs, and no serial number is ever
        // passed.
        device = (path && *path) ? hid->open_path(path) : hid->open(vendor_id, product_id, nullptr);
    }
    if (!device)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Any earlier entry for the same pointer is replaced with a fresh, empty queue with a clear
    // failure flag.
    g_queues[device] = std::make_shared<DeviceQueue>();
    return device;
}

void tallyo_hid_close_device(hid_device *device)
{
    if (!device)
        return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The entry is removed first, so later reads of this pointer no longer use the queue.
        g_queues.erase(device);
    }
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    std::lock_guard<std::mutex> library(g_libraryMutex);
    hid->close(device);
}

int tallyo_hid_set_input_report_queue_limit(hid_device *device, size_t limit)
{
    const auto entry = queueOf(device);
    if (!entry)
        return -1;
    entry->queue.setLimit(limit);
    return 0;
}

int tallyo_hid_get_input_report_queue_limit(hid_device *device, size_t *limit_out)
{
    const auto entry = queueOf(device);
    if (!entry || !limit_out)
        return -1;
    *limit_out = entry->queue.limit();
    return 0;
}

int tallyo_hid_read_report(hid_device *device, unsigned char *data, size_t length, int timeout_ms)
{
    const auto entry = queueOf(device);
    const TallyoHidFunctions *hid = tallyo_hid_functions();
    // Devices without a queue are read directly, with no burst collection.
    if (!entry)
        return hid->read_timeout(device, data, length, timeout_ms);
    // The device is only read when the queue is empty and no error has been seen, so queued
    // reports are drained first.
    if (entry->queue.size() == 0 && !entry->failed) {
        // Wait for the first report, then take whatever else the device
        // already holds, so the limit applies to a burst as a whole.
        unsigned char report[256];
        int wait = timeout_ms;
        // Bounds one burst. With the default limit of 32 this is 65 reads, so a device that keeps
        // reporting cannot hold the caller forever.
        const size_t maxReads = entry->queue.limit() * 2 + 1;
        for (size_t reads = 0; reads < maxReads; ++reads) {
            // Reports longer than the 256-byte buffer are cut to what the read returns into it.
            const int got = hid->read_timeout(device, report, sizeof report, wait);
            if (got < 0) {
                entry->failed = true;
                break;
            }
            if (got == 0)
                break;
            entry->queue.push(report, static_cast<size_t>(got));
            // After the first report arrives, later reads do not wait, so the burst ends as soon
            // as the device has nothing more ready.
            wait = 0;
        }
    }
    const int got = popInto(*entry, data, length);
    if (got > 0)
        return got;
    // An empty queue yields -1 after a failure and 0 after a plain time-out.
    return entry->failed ? -1 : 0;
}

} // extern "C"
