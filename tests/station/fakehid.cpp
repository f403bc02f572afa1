/*
 * Out-of-line members of FakeHID: each logs its call name, then returns the configured result or
 * throws as the flags ask.
 */
#include "fakehid.h"

#include "station/usb/usbclickerexception.h"

#include <stdexcept>

bool FakeHID::call(const std::string &name)
{
    log(name);
    if (throwOther)
        throw std::runtime_error("boom");
    return result;
}

bool FakeHID::getInputReportTimeOut(unsigned char *, int, TallyoEventData *, bool *, int)
{
    log("read");
    if (throwOnRead)
        throw UsbClickerException("device gone");
    return result;
}

bool FakeHID::sendOutputReport(unsigned char *report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies exactly 64 bytes, so report must point at a full report.
    m_reports.emplace_back(report, report + 64);
    m_calls.push_back("sendOutputReport");
    return true;
}

bool FakeHID::tallyoBaseEnterLogin(unsigned char *id)
{
    if (!id)
        return call("enterLogin none");
    char text[16];
    // The first four id bytes as eight uppercase hex digits; text has room for them and the
    // terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id[0], id[1], id[2], id[3]);
    return call(std::string("enterLogin ") + text);
}
