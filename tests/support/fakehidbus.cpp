/*
 * Installs a table of fake HID entry points for the station library while a FakeHidBus lives, and
 * routes every call to the FakeHidBase objects the bus holds. The constructor publishes the bus in
 * g_bus and hands over the table, and the destructor withdraws both, so a second bus would replace
 * the first. Enumeration and open search a snapshot of the bus's list. An opened device handle is
 * the base's own address, cast back on each later call.
 */
#include "fakehidbus.h"

#include "station/stationlib/tallyohid.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Set and cleared only by the bus constructor and destructor; enumeration and open find nothing
// while it is null.
FakeHidBus *g_bus = nullptr;

FakeHidBase *asBase(hid_device *device)
{
    return reinterpret_cast<FakeHidBase *>(device);
}

std::shared_ptr<FakeHidBase> find(const std::function<bool(const FakeHidBase &)> &matches)
{
    if (!g_bus)
        return nullptr;
    for (const auto &base : g_bus->bases()) {
        if (matches(*base))
            return base;
    }
    return nullptr;
}

// A vendor or product of zero matches any base. Matching bases are linked in bus order through
// tail, which always points at the next field to fill. calloc leaves each node's next zero, so the
// last node ends the list.
hid_device_info *fakeEnumerate(unsigned short vendor, unsigned short product)
{
    hid_device_info *head = nullptr;
    hid_device_info **tail = &head;
    if (!g_bus)
        return nullptr;
    for (const auto &base : g_bus->bases()) {
        if ((vendor && base->vendor() != vendor) || (product && base->product() != product))
            continue;
        auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(base->path().c_str());
        info->vendor_id = base->vendor();
        info->product_id = base->product();
        *tail = info;
        tail = &info->next;
    }
    return head;
}

// Each path came from strdup and each node from calloc, so both go back through free.
void fakeFreeEnumeration(hid_device_info *devices)
{
    while (devices) {
        hid_device_info *next = devices->next;
        std::free(devices->path);
        std::free(devices);
        devices = next;
    }
}

hid_device *openBase(const std::shared_ptr<FakeHidBase> &base)
{
    if (!base || !base->open())
        return nullptr;
    return reinterpret_cast<hid_device *>(base.get());
}

// The serial number is ignored, and the first base whose vendor and product both match is opened.
hid_device *fakeOpen(unsigned short vendor, unsigned short product, const wchar_t *)
{
    return openBase(find([&](const FakeHidBase &b) {
        return b.vendor() == vendor && b.product() == product;
    }));
}

hid_device *fakeOpenPath(const char *path)
{
    return openBase(find([&](const FakeHidBase &b) { return b.path() == path; }));
}

int fakeSetNonblocking(hid_device *device, int)
{
    return asBase(device)->setNonblocking();
}

int fakeRead(hid_device *device, unsigned char *data, size_t length, int ms)
{
    return asBase(device)->read(data, length, ms);
}

int fakeWrite(hid_device *device, const unsigned char *data, size_t length)
{
    return asBase(device)->write(data, length);
}

void fakeClose(hid_device *device)
{
    asBase(device)->close();
}

// Positional aggregate initialization, so the order must follow the field order of
// TallyoHidFunctions.
const TallyoHidFunctions kFakeHid = {fakeEnumerate,      fakeFreeEnumeration, fakeOpen,
                                     fakeOpenPath,       fakeSetNonblocking,  fakeRead,
                                     fakeWrite,          fakeClose};

} // namespace

FakeHidBus::FakeHidBus()
{
    g_bus = this;
    tallyo_hid_functions_set(&kFakeHid);
}

FakeHidBus::~FakeHidBus()
{
    tallyo_hid_functions_set(nullptr);
    g_bus = nullptr;
}

FakeHidBase &FakeHidBus::add(FakeHidBase::Kind kind, const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bases.push_back(std::make_shared<FakeHidBase>(kind, path));
    return *m_bases.back();
}

// Only the first base with this path is removed, and an unknown path does nothing.
void FakeHidBus::remove(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_bases.begin(); it != m_bases.end(); ++it) {
        if ((*it)->path() == path) {
            m_bases.erase(it);
            return;
        }
    }
}

int FakeHidBus::openCount() const
{
    int count = 0;
    for (const auto &base : bases())
        count += base->isOpen() ? 1 : 0;
    return count;
}

FakeHidBus *FakeHidBus::current()
{
    return g_bus;
}

// The copy is taken under the lock, so callers iterate without holding it.
std::vector<std::shared_ptr<FakeHidBase>> FakeHidBus::bases() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bases;
}
