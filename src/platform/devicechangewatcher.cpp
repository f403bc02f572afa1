/*
 * Turns kernel device events on a netlink socket into a yes or no answer to "was something added
 * or removed", and lets one worker thread sleep on that socket next to an eventfd that wake()
 * writes. watch() pairs the event descriptor with the eventfd. When either is missing, or the
 * events later fail, stopWatching() closes the event descriptor and clears m_watching, after which
 * waitForChange() returns true at once and the caller checks for itself. takeChanges() drains
 * everything queued and reports only whether an arrival or departure was among it.
 */
#include "platform/devicechangewatcher.h"

#include "platform/loghandlers.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The kernel's own messages; udev's rebroadcasts go to another group.
constexpr unsigned kKernelEvents = 1;

int openDeviceEventSocket()
{
    // Non-blocking so that takeChanges() can read until EAGAIN and stop, instead of blocking once
    // the queue is empty.
    const int descriptor = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (descriptor < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelEvents;
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Only arrivals and departures change what an enumeration finds; the many
// "change" events (batteries, network links) do not.
bool addsOrRemoves(const char *message, ssize_t size)
{
    static const char kAdd[] = "add@";
    static const char kRemove[] = "remove@";
    // Only the start of the message is compared, after checking that it is long enough; the
    // lengths leave out the terminating nul.
    const auto startsWith = [&](const char *prefix, size_t length) {
        return size >= ssize_t(length) && std::memcmp(message, prefix, length) == 0;
    };
    return startsWith(kAdd, sizeof kAdd - 1) || startsWith(kRemove, sizeof kRemove - 1);
}

} // namespace

DeviceChangeWatcher::DeviceChangeWatcher()
{
    watch(openDeviceEventSocket());
}

DeviceChangeWatcher::DeviceChangeWatcher(int descriptor)
{
    // A descriptor that is handed in may be blocking; making it non-blocking keeps takeChanges()
    // from hanging after the last event is read.
    if (descriptor >= 0)
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    watch(descriptor);
}

DeviceChangeWatcher::~DeviceChangeWatcher()
{
    stopWatching();
    if (m_wakeDescriptor >= 0)
        ::close(m_wakeDescriptor);
}

void DeviceChangeWatcher::watch(int descriptor)
{
    m_descriptor = descriptor;
    // The eventfd is created even when descriptor is negative and stays open until the destructor,
    // so wake() keeps working.
    m_wakeDescriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_descriptor < 0 || m_wakeDescriptor < 0) {
        TYO7_DEBUG() << "devices: no device events, the devices are looked for at every check";
        stopWatching();
        return;
    }
    m_watching = true;
}

bool DeviceChangeWatcher::takeChanges()
{
    if (m_descriptor < 0)
        return false;
    char buffer[8192];
    bool changed = false;
    while (true) {
        const ssize_t size = ::read(m_descriptor, buffer, sizeof buffer);
        if (size > 0) {
            // Reading goes on after a match so the whole queue is drained and a later wait does
            // not wake for old events.
            changed = changed || addsOrRemoves(buffer, size);
            continue;
        }
        if (size < 0 && errno == EINTR)
            continue;
        // Events lost to a full queue may have been arrivals.
        if (size < 0 && errno == ENOBUFS) {
            changed = true;
            continue;
        }
        // The queue is empty: report what was seen.
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return changed;
        // Closed or broken: from now on the reader looks for itself, once
        // more after whatever may have happened meanwhile.
        TYO7_DEBUG() << "devices: device events ended, the devices are looked for at every check";
        // A read of 0 (a closed pipe) or any other error ends up here.
        stopWatching();
        return true;
    }
}

bool DeviceChangeWatcher::waitForChange()
{
    while (m_watching) {
        pollfd waits[2] = {{m_descriptor, POLLIN, 0}, {m_wakeDescriptor, POLLIN, 0}};
        // Waits on both descriptors with no timeout.
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            stopWatching();
            return true;
        }
        // A wake is checked first and wins when both are ready; reading the eventfd resets its
        // counter so the next wait sleeps again.
        if (waits[1].revents & POLLIN) {
            std::uint64_t count = 0;
            while (::read(m_wakeDescriptor, &count, sizeof count) < 0 && errno == EINTR) {
            }
            return false;
        }
        // Any revents, an error or hang-up included, go through takeChanges(), which then stops
        // watching and returns true; a batch of only "change" events loops back to sleep.
        if (waits[0].revents && takeChanges())
            return true;
    }
    // Reached at once when nothing is watched.
    return true;
}

void DeviceChangeWatcher::wake()
{
    if (m_wakeDescriptor < 0)
        return;
    const std::uint64_t one = 1;
    // Adds one to the eventfd counter; several wakes before a wait are taken by a single read and
    // end only one wait.
    while (::write(m_wakeDescriptor, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void DeviceChangeWatcher::stopWatching()
{
    // The wake descriptor is left open for wake(); only the destructor closes it.
    m_watching = false;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}
