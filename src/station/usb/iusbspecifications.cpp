/*
 * Builds and sends one table command as a 64-byte output report. The type and value fixed at
 * construction fill bytes 1 and 2, up to 60 data bytes follow, and the report goes to the writer's
 * queue rather than straight to the device. sendCommand checks the length through the overridable
 * processOutputReportData, then forwardCommand builds the report, logs it and queues it only while
 * the device reports ready.
 */
#include "iusbspecifications.h"

#include "platform/hexconversion.h"
#include "station/usb/ihid.h"
#include "station/usb/writerbaseloop.h"

#include <cstring>

IUSBSpecifications::IUSBSpecifications(int type, int value, IHID *device, WriterBaseLoop *writer,
                                       std::string description)
    : m_commandType(type)
    , m_commandValue(value)
    , m_description(std::move(description))
    , m_device(device)
    , m_writer(writer)
{
}

bool IUSBSpecifications::sendCommand()
{
    // Zeroed 60-byte payload, so a command without data still fills every data slot of the report.
    unsigned char zeros[MaxDataLength] = {};
    return forwardCommand(zeros, MaxDataLength);
}

bool IUSBSpecifications::sendCommand(unsigned char *data, unsigned char length)
{
    // A length over 60 is refused here, before anything is built or logged.
    if (!processOutputReportData(data, length))
        return false;
    return forwardCommand(data, length);
}

bool IUSBSpecifications::processOutputReportData(unsigned char *, unsigned char length)
{
    return length <= MaxDataLength;
}

bool IUSBSpecifications::processInputReportData(unsigned char *)
{
    return true;
}

void IUSBSpecifications::buildReport(const unsigned char *data, unsigned char length, unsigned char *report) const
{
    // Clearing first leaves byte 0 (the report ID) and every byte after the data at zero.
    std::memset(report, 0, ReportLength);
    report[1] = static_cast<unsigned char>(m_commandType & 0xFF);
    report[2] = static_cast<unsigned char>(m_commandValue & 0xFF);
    // Example: type 1, value 0x17 and data {1, 3, 7} give 00 01 17 01 03 07 followed by 58 zeros.
    if (data && length > 0)
        std::memcpy(report + 3, data, length);
}

bool IUSBSpecifications::forwardCommand(unsigned char *data, unsigned char length)
{
    unsigned char report[ReportLength];
    buildReport(data, length, report);
    // The report is logged even when the device turns out not to be ready below.
    BufferToOut(report, "The buffer to send:");
    if (!m_device || !m_device->deviceIsReady())
        return false;
    return forwardCommandQueued(report);
}

// Writes the report directly to the device, bypassing the writer's queue; false when there is no
// device.
bool IUSBSpecifications::forwardCommandInstantaneous(unsigned char *report)
{
    return m_device && m_device->sendOutputReport(report);
}

bool IUSBSpecifications::forwardCommandQueued(unsigned char *report)
{
    return m_writer && m_writer->addCommandToQueue(report);
}
