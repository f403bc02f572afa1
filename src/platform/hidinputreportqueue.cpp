/*
 * A mutex-guarded first-in, first-out queue of copied reports with a size cap. A push beyond the
 * cap discards from the front and counts each discard, and pop hands out the oldest report. Every
 * public method takes the lock, while trimToLimit() expects it to be held already.
 */
#include "hidinputreportqueue.h"

void HidInputReportQueue::setLimit(size_t limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A limit of 0 is raised to 1; lowering the limit trims at once, and those drops are counted
    // too.
    m_limit = limit == 0 ? 1 : limit;
    trimToLimit();
}

size_t HidInputReportQueue::limit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

bool HidInputReportQueue::push(const uint8_t *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies length bytes from data into a report of its own.
    m_reports.emplace_back(data, data + length);
    const size_t before = m_dropped;
    trimToLimit();
    // Compares the drop count from before and after the trim, so a push that goes one over the
    // limit drops the oldest report and returns false.
    return m_dropped == before;
}

bool HidInputReportQueue::pop(std::vector<uint8_t> &out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_reports.empty())
        return false;
    // Moves the stored bytes into out, replacing whatever out held.
    out = std::move(m_reports.front());
    m_reports.pop_front();
    return true;
}

size_t HidInputReportQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports.size();
}

size_t HidInputReportQueue::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

void HidInputReportQueue::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The drop count is kept; reports removed by clearing do not count as dropped.
    m_reports.clear();
}

void HidInputReportQueue::trimToLimit()
{
    // Runs with m_mutex already held by the caller.
    while (m_reports.size() > m_limit) {
        m_reports.pop_front();
        ++m_dropped;
    }
}
