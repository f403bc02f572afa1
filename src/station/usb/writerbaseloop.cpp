/*
 * Queues fixed-length output reports from any thread and sends them, oldest first, from a single
 * writer thread. The mutex guards the queue and the stop flag. The writer releases it while a
 * report is sent and the sleeper pauses, so senders never wait on the device.
 */
#include "writerbaseloop.h"

#include "platform/hexconversion.h"
#include "platform/loghandlers.h"
#include "station/usb/ihid.h"
#include "station/usb/isleeper.h"

WriterBaseLoop::WriterBaseLoop(IHID *device, ISleeper *sleeper, unsigned char length)
    : m_device(device)
    , m_sleeper(sleeper)
    , m_length(length)
{
}

WriterBaseLoop::~WriterBaseLoop()
{
    stop();
}

bool WriterBaseLoop::addCommandToQueue(unsigned char *report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies m_length bytes, so report must hold at least that many; the caller may reuse its
    // buffer once this returns.
    m_queue.emplace_back(report, report + m_length);
    m_condition.notify_one();
    return true;
}

void WriterBaseLoop::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag is set under the lock so a waiting run() cannot miss it, and notify_all wakes it.
    m_stop = true;
    m_condition.notify_all();
}

size_t WriterBaseLoop::queuedReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void WriterBaseLoop::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // The predicate keeps a report queued before the wait began from
        // sleeping until the next one arrives.
        m_condition.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        executeCommand(lock);
    }
}

void WriterBaseLoop::executeCommand(std::unique_lock<std::mutex> &lock)
{
    while (!m_queue.empty() && !m_stop) {
        TYO7_DEBUG() << "Writer:"
                     << "Size of stack =" << m_queue.size();
        // Every queued report is logged on each pass, before the oldest one is removed.
        for (size_t i = 0; i < m_queue.size(); ++i)
            BufferToOut(m_queue[i].data(), QString(" %1 Writer:").arg(i));
        std::vector<unsigned char> report = std::move(m_queue.front());
        m_queue.pop_front();
        // Senders may queue while this report goes out and the base rests.
        lock.unlock();
        TYO7_DEBUG() << "Writer: sending output report";
        m_device->sendOutputReport(report.data());
        TYO7_DEBUG() << "Writer: sent output report. Sleeping ...";
        // Pauses after each send; a stop() made meanwhile ends the loop after this report.
        m_sleeper->midSleep();
        TYO7_DEBUG() << "Writer: Sleeping done.";
        lock.lock();
    }
}
