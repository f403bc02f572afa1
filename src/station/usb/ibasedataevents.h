#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

// The mutex and condition that guard the raw-report queue.
class IBaseDataEvents
{
public:
    virtual ~IBaseDataEvents() = default;

    // Wakes the parser waiting for a record.
    virtual void inputReportReceived() = 0;

    boost::mutex &mutex() { return m_mutex; }
    boost::condition_variable &condition() { return m_condition; }

protected:
    boost::mutex m_mutex;
    boost::condition_variable m_condition;
};
