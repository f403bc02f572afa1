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

    boost::mutex mutex;
    boost::condition_variable condition;
};
