#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// Input reports of one HID device waiting to be read. The device side keeps
// at most limit() reports: beyond that the oldest one is dropped, so a burst
// of votes while the reader is busy loses the stalest input first.
class HidInputReportQueue final
{
public:
    static constexpr size_t DefaultLimit = 32;

    void setLimit(size_t limit);
    size_t limit() const;

    // Adds a report; returns false when an old report had to be dropped.
    bool push(const uint8_t *data, size_t length);
    // Takes the oldest report; false when the queue is empty.
    bool pop(std::vector<uint8_t> &out);
    size_t size() const;
    size_t dropped() const;
    void clear();

private:
    void trimToLimit();

    mutable std::mutex m_mutex;
    std::deque<std::vector<uint8_t>> m_reports;
    size_t m_limit = DefaultLimit;
    size_t m_dropped = 0;
};
