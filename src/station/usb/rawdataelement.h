#pragma once

#include "station/usb/irawdataelement.h"

#include <vector>

// A copy of one report and its event record, stamped with the local time
// (microseconds) at which the reader queued it.
class RawDataElement final : public IRawDataElement
{
public:
    RawDataElement(unsigned char *bytes, unsigned int length, TallyoEventData *event);
    ~RawDataElement() override = default;

    void setRawData(unsigned char *bytes, unsigned int length, TallyoEventData *event) override;
    const boost::posix_time::ptime &getDate() override;
    unsigned char *getRawData() override;
    TallyoEventData *getEventData() override;
    unsigned int getRawDataSize() override;

    // For records whose time of receipt is known already (tests, replays).
    void setDate(const boost::posix_time::ptime &date);

private:
    std::vector<unsigned char> m_bytes;
    unsigned int m_length = 0;
    TallyoEventData m_event{};
    boost::posix_time::ptime m_date;
};
