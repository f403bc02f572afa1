/*
 * Reads records from the open base on the reader thread. Each record, with its 64-byte report, is
 * pushed onto the shared raw-data queue, and the consumer is woken. readDevice first blocks until
 * base management reports the base open. It then reads with a timeout until stop, a failed read or
 * a disconnection record. In the last two cases it reports the disconnection to base management.
 */
#include "devicereader.h"

#include "platform/loghandlers.h"
#include "station/usb/ibasedataevents.h"
#include "station/usb/ibasemanagement.h"
#include "station/usb/iprotocol.h"
#include "station/usb/irawdata.h"
#include "station/usb/rawdataelement.h"

#include <boost/thread/thread.hpp>

#include <cstring>

namespace {

constexpr int kReportLength = 64;

} // namespace

DeviceReader::DeviceReader(IProtocol *protocol, IBaseDataEvents *queueEvents, IBaseManagement *baseManagement,
                           IRawData *rawData, TallyoSettings *settings)
    : m_protocol(protocol)
    , m_queueEvents(queueEvents)
    , m_baseManagement(baseManagement)
    , m_rawData(rawData)
    , m_settings(settings)
{
}

void DeviceReader::queueRecord(unsigned char *report, TallyoEventData *event)
{
    auto element = std::make_unique<RawDataElement>(report, kReportLength, event);
    size_t size = 0;
    {
        // The queue is guarded by the events object's mutex; the size is read under that lock and
        // only logged after it is released.
        boost::lock_guard<boost::mutex> lock(m_queueEvents->mutex());
        m_rawData->queue().push_back(std::move(element));
        size = m_rawData->queue().size();
    }
    TYO7_DEBUG() << "in RawDataQueue size:" << size;
    m_queueEvents->inputReportReceived();
}

void DeviceReader::readDevice()
{
    TYO7_DEBUG() << "readDevice()";
    unsigned char report[kReportLength] = {};
    TallyoEventData event{};
    bool got = false;
    m_baseManagement->blockUntilBaseConnected();
    // blockUntilBaseConnected also returns on a wake meant to stop the reader, so the flag is
    // checked before any read.
    if (m_stop)
        return;
    TYO7_DEBUG() << "!!!!!!!!!!!!!! READING !!!!!!!!!!";
    bool disconnected = false;
    while (!m_stop && !disconnected) {
        boost::this_thread::interruption_point();
        // A false return ends the connection just like a disconnection record. A true return with
        // got still false means nothing came within m_readTimeoutMs, so the loop only re-checks
        // stop.
        if (!m_protocol->readDeviceTimeOut(report, kReportLength, &event, &got, m_readTimeoutMs))
            break;
        if (got) {
            disconnected = event.type == TALLYO_EVENT_DISCONNECTED;
            if (disconnected)
                TYO7_DEBUG() << "Base disconnected";
            else
                queueRecord(report, &event);
        }
        // Cleared every round so a record never carries bytes or fields left over from the
        // previous one.
        std::memset(report, 0, sizeof report);
        std::memset(&event, 0, sizeof event);
        got = false;
    }
    // A stopped reader does not report a disconnection.
    if (m_stop)
        return;
    TYO7_DEBUG() << "DeviceReader::readDevice() out of the read loop";
    m_baseManagement->baseDisconnected();
}
