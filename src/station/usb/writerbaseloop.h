#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class IHID;
class ISleeper;

// The queue of raw output reports and the body of the writer thread, which
// sends them oldest first with a mid pause after each.
class WriterBaseLoop final
{
public:
    WriterBaseLoop(IHID *device, ISleeper *sleeper, unsigned char length);
    ~WriterBaseLoop();
    WriterBaseLoop(const WriterBaseLoop &) = delete;
    WriterBaseLoop &operator=(const WriterBaseLoop &) = delete;

    // Queues a copy of the report's first length bytes and wakes the writer.
    bool addCommandToQueue(unsigned char *report);
    // The writer thread's body; returns once stop() was called.
    void run();
    // Ends run() after the report being sent; reports still queued stay unsent.
    void stop();
    size_t queuedReports() const;

private:
    void executeCommand(std::unique_lock<std::mutex> &lock);

    IHID *m_device;
    ISleeper *m_sleeper;
    const unsigned char m_length;
    std::deque<std::vector<unsigned char>> m_queue;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_stop = false;
};
