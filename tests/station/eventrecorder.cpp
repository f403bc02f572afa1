/*
 * Gathers station event records under one mutex and lets tests block until enough have arrived.
 * callback is the C entry point that forwards to add, which appends and wakes every waiter; the
 * getters return copies, and the waits recheck their condition on each wake.
 */
#include "eventrecorder.h"

#include <algorithm>
#include <chrono>

void EventRecorder::callback(void *user_data, TallyoStationHandle *, const TallyoEventData *event)
{
    static_cast<EventRecorder *>(user_data)->add(*event);
}

void EventRecorder::add(const TallyoEventData &event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
    m_changed.notify_all();
}

std::vector<TallyoEventData> EventRecorder::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<TallyoEventData> EventRecorder::ofType(int type) const
{
    std::vector<TallyoEventData> found;
    // Filters a copy, so the lock is not held while matching.
    for (const auto &event : events()) {
        if (event.type == type)
            found.push_back(event);
    }
    return found;
}

void EventRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

bool EventRecorder::waitForCount(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for with a predicate returns the predicate's final value: true once the condition
    // holds, even if it already held before the call, and false only on timeout.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_events.size() >= count; });
}

bool EventRecorder::waitForType(int type, int timeoutMs, size_t count) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(),
                                                 [&](const TallyoEventData &e) {
                                                     return e.type == type;
                                                 }))
               >= count;
    });
}
