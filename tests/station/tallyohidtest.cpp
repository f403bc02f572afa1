/*
 * Checks that the station library serialises its calls into the HID layer and decides when
 * device-arrival events can be used. Each parameterised test swaps in kProbeHid, whose non-null
 * entries all go through one OverlapProbe. It then runs two library calls on two threads, and any
 * moment with two callers inside the probe counts as an overlap. SetUp points g_probe at the
 * fixture's probe before installing the table. TearDown restores the default table before clearing
 * the pointer, so no probe function runs with a null g_probe.
 */
#include "station/stationlib/tallyohid.h"
#include "station/stationlib/tallyostation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A HID library that notices when two threads are inside it at once. Each
// call waits a little for a second caller to arrive, so an unguarded pair
// of calls meets inside it instead of slipping past each other.
class OverlapProbe
{
public:
    void enter()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inside;
        if (m_inside > 1)
            m_overlapped = true;
        m_changed.notify_all();
        // Waits up to 100 ms and returns early once a second caller is inside, so a lone caller
        // keeps every call open for the full 100 ms.
        m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_inside > 1; });
        --m_inside;
    }
    bool overlapped() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_overlapped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inside = 0;
    bool m_overlapped = false;
};

// Set only between SetUp and TearDown; the probe functions dereference it without checking.
OverlapProbe *g_probe = nullptr;
// Only its address is used, as the device handle probeOpen returns.
int g_device = 0;

hid_device_info *probeEnumerate(unsigned short, unsigned short)
{
    g_probe->enter();
    return nullptr;
}

void probeFreeEnumeration(hid_device_info *)
{
    g_probe->enter();
}

hid_device *probeOpen(unsigned short, unsigned short, const wchar_t *)
{
    g_probe->enter();
    return reinterpret_cast<hid_device *>(&g_device);
}

// Routes through probeOpen, so opening by path is probed the same way.
hid_device *probeOpenPath(const char *)
{
    return probeOpen(0, 0, nullptr);
}

void probeClose(hid_device *)
{
    g_probe->enter();
}

int probeInit()
{
    g_probe->enter();
    return 0;
}

const TallyoHidFunctions kProbeHid = {probeEnumerate, probeFreeEnumeration, probeOpen, probeOpenPath, nullptr,
                                      nullptr,        nullptr,              probeClose, probeInit};

struct Call
{
    const char *name;
    std::function<void()> run;
};

// Enumerates and frees at once, exercising the enumeration entries of the table.
const Call kEnumerate{"station enumeration", [] { tallyo_station_enumerate_free(tallyo_station_enumerate()); }};
const Call kInit{"initialisation", [] { tallyo_hid_init(); }};
// The handle returned by open goes straight to close, so both entries are probed in one call.
const Call kOpenClose{"open and close", [] {
                          tallyo_hid_close_device(tallyo_hid_open_device(0x1881, 0x0150, "probe"));
                      }};

} // namespace

class TallyoHidTest : public ::testing::TestWithParam<std::pair<Call, Call>>
{
protected:
    void SetUp() override
    {
        g_probe = &m_probe;
        tallyo_hid_functions_set(&kProbeHid);
    }
    void TearDown() override
    {
        tallyo_hid_functions_set(nullptr);
        g_probe = nullptr;
    }

    OverlapProbe m_probe;
};

TEST_P(TallyoHidTest, LibraryCallsFromTwoThreadsNeverOverlap)
{
    const Call &first = GetParam().first;
    const Call &second = GetParam().second;
    // The second call starts on its own thread before the first runs here, so the two can meet
    // inside the probe.
    std::thread other([&] { second.run(); });
    first.run();
    other.join();
    // Names both calls so a failure shows which pair overlapped.
    EXPECT_FALSE(m_probe.overlapped()) << first.name << " and " << second.name;
}

// The pairs cover enumeration against itself, against init and against open/close, plus open/close
// against itself.
INSTANTIATE_TEST_SUITE_P(Pairs, TallyoHidTest,
                         ::testing::Values(std::make_pair(kEnumerate, kEnumerate), std::make_pair(kInit, kEnumerate),
                                           std::make_pair(kOpenClose, kEnumerate),
                                           std::make_pair(kOpenClose, kOpenClose)));

// A base may be waited for through the kernel's device events only when
// every base the enumeration finds comes with one: not under a replaced HID
// table, nor while a simulated serial device is named.
TEST(TallyoStationArrivals, AnnouncedOnlyForTheSystemsOwnDevices)
{
    // Kept as a copy so the loop's changes to the variable can be undone at the end.
    const char *saved = std::getenv("TALLYO_SERIAL_DEVICE");
    const std::string savedValue = saved ? saved : "";
    const struct
    {
        bool replacedTable;
        const char *simulated;
        int announced;
    } cases[] = {{false, nullptr, 1}, {false, "", 1}, {false, "/dev/pts/9", 0}, {true, nullptr, 0}, {true, "/dev/pts/9", 0}};
    for (const auto &c : cases) {
        tallyo_hid_functions_set(c.replacedTable ? &kProbeHid : nullptr);
        if (c.simulated)
            setenv("TALLYO_SERIAL_DEVICE", c.simulated, 1);
        else
            unsetenv("TALLYO_SERIAL_DEVICE");
        EXPECT_EQ(tallyo_station_arrivals_announced(), c.announced)
            << c.replacedTable << " " << (c.simulated ? c.simulated : "(unset)");
    }
    // Restores the default table and the caller's variable so later tests are unaffected.
    tallyo_hid_functions_set(nullptr);
    if (saved)
        setenv("TALLYO_SERIAL_DEVICE", savedValue.c_str(), 1);
    else
        unsetenv("TALLYO_SERIAL_DEVICE");
}
