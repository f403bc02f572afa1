#pragma once

#include <atomic>

// Tells a worker thread when a device was added to or removed from the
// computer, from the kernel's device events (a netlink socket), so that a
// reader of the device folders need not read them again and again while
// nothing is plugged in. One thread waits and takes the events; wake() may
// be called from any thread.
class DeviceChangeWatcher final
{
public:
    // Opens the kernel's device-event socket; watching() tells whether that worked.
    DeviceChangeWatcher();
    // Takes over descriptor, an open socket or pipe that delivers events in
    // the kernel's form ("add@/devices/..."); a negative one watches nothing.
    explicit DeviceChangeWatcher(int descriptor);
    ~DeviceChangeWatcher();
    DeviceChangeWatcher(const DeviceChangeWatcher &) = delete;
    DeviceChangeWatcher &operator=(const DeviceChangeWatcher &) = delete;

    // False when there is nothing to wait on: the reader must look itself.
    bool watching() const { return m_watching.load(); }
    // Reads every event that has come; true when one of them added or
    // removed a device, or when the events ended.
    bool takeChanges();
    // Sleeps until a device is added or removed (true) or wake() is called
    // (false). Returns true at once when nothing is watched.
    bool waitForChange();
    // Ends the current or the next waitForChange().
    void wake();

private:
    void watch(int descriptor);
    void stopWatching();

    int m_descriptor = -1;
    int m_wakeDescriptor = -1;
    std::atomic<bool> m_watching{false};
};
