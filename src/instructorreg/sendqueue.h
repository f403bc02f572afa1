#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// Sends of one record run one at a time, in the order they were asked for:
// each reads the id the previous one stored, and a worker holding an older
// course list never runs after one holding a newer list.
class SendQueue final
{
public:
    // Taken where the send is asked for (the GUI thread).
    quint64 ticket()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_next++;
    }

    // Waits for the ticket's turn and hands the turn on when it goes.
    class Turn final
    {
    public:
        Turn(SendQueue &queue, quint64 ticket)
            : m_queue(queue)
        {
            std::unique_lock<std::mutex> lock(queue.m_mutex);
            queue.m_changed.wait(lock, [&queue, ticket] { return queue.m_serving == ticket; });
        }
        ~Turn()
        {
            {
                std::lock_guard<std::mutex> lock(m_queue.m_mutex);
                ++m_queue.m_serving;
            }
            m_queue.m_changed.notify_all();
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        SendQueue &m_queue;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    quint64 m_next = 0;
    quint64 m_serving = 0;
};
