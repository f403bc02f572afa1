#pragma once

#include "station/usb/irawdataelement.h"

#include <deque>
#include <memory>

// The raw-report queue, first in first out, owning its elements. Touch it
// only while holding the queue events' mutex.
class IRawData
{
public:
    virtual ~IRawData() = default;

    std::deque<std::unique_ptr<IRawDataElement>> &queue() { return m_queue; }

private:
    std::deque<std::unique_ptr<IRawDataElement>> m_queue;
};
