/*
 * Records event names into one list under a mutex and wakes waiters through a condition variable,
 * so a test thread can await events raised on other threads. Readers take a copy or a count under
 * the same lock.
 */
#include "recordingbaseevents.h"

#include <algorithm>
#include <chrono>

void RecordingBaseEvents::instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer)
{
    record("Received:" + clickerId + ":" + answer);
}

void RecordingBaseEvents::record(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(name);
    m_changed.notify_all();
}

std::vector<std::string> RecordingBaseEvents::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<std::string> RecordingBaseEvents::commands() const
{
    std::vector<std::string> result;
    for (const std::string &e : events()) {
        // rfind at position 0 matches only a prefix, so this drops the Received records and the
        // base and frequencies status events, leaving remote commands such as Next.
        if (e.rfind("Received:", 0) != 0 && e.rfind("base", 0) != 0 && e.rfind("frequencies", 0) != 0)
            result.push_back(e);
    }
    return result;
}

int RecordingBaseEvents::count(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), name));
}

void RecordingBaseEvents::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

bool RecordingBaseEvents::waitFor(const std::string &name, int times, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked before waiting and after each wake, so a name already recorded
    // returns true at once; false means the timeout came first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::count(m_events.begin(), m_events.end(), name) >= times;
    });
}
