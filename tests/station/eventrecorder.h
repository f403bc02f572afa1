#pragma once

#include "station/stationlib/tallyostation.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Collects the event records a station handle delivers, for tests.
class EventRecorder final
{
public:
    // The station callback; user data is the recorder.
    static void callback(void *user_data, TallyoStationHandle *handle,
                         const TallyoEventData *event);

    void add(const TallyoEventData &event);
    std::vector<TallyoEventData> events() const;
    std::vector<TallyoEventData> ofType(int type) const;
    void clear();
    bool waitForCount(size_t count, int timeoutMs) const;
    bool waitForType(int type, int timeoutMs, size_t count = 1) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<TallyoEventData> m_events;
};
