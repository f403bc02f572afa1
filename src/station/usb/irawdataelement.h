#pragma once

#include "station/stationlib/tallyostation.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <mutex>

// One record on its way from the reader to the parser, with its time of receipt.
class IRawDataElement
{
public:
    virtual ~IRawDataElement() = default;

    virtual void setRawData(unsigned char *bytes, unsigned int length, TallyoEventData *event) = 0;
    virtual const boost::posix_time::ptime &getDate() = 0;
    virtual unsigned char *getRawData() = 0;
    virtual TallyoEventData *getEventData() = 0;
    virtual unsigned int getRawDataSize() = 0;

protected:
    std::mutex m_mutex;
};
