/*
 * Holds one received report and its event record for later processing. setRawData copies the bytes
 * and the event, stamping the element with the local time at microsecond resolution; setDate can
 * later replace that stamp. Most accessors lock the element's mutex.
 */
#include "rawdataelement.h"

#include <boost/date_time/posix_time/posix_time.hpp>

RawDataElement::RawDataElement(unsigned char *bytes, unsigned int length, TallyoEventData *event)
{
    setRawData(bytes, length, event);
}

void RawDataElement::setRawData(unsigned char *bytes, unsigned int length, TallyoEventData *event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_date = boost::posix_time::microsec_clock::local_time();
    // A null byte pointer stores an empty report of length 0 whatever length was passed.
    m_length = bytes ? length : 0;
    m_bytes.assign(bytes, bytes + m_length);
    // A null event keeps the previously stored event record rather than clearing it.
    if (event)
        m_event = *event;
}

const boost::posix_time::ptime &RawDataElement::getDate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_date;
}

unsigned char *RawDataElement::getRawData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes.data();
}

TallyoEventData *RawDataElement::getEventData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return &m_event;
}

unsigned int RawDataElement::getRawDataSize()
{
    return m_length;
}

void RawDataElement::setDate(const boost::posix_time::ptime &date)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_date = date;
}
