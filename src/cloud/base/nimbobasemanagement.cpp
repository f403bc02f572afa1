/*
 * Each handler records whether the cloud base is open and forwards to the events sink when one is
 * set, with the not-plugged-in and ping-failure reports capped by counters that a successful
 * plug-in resets.
 */
#include "cloud/base/nimbobasemanagement.h"

#include "platform/loghandlers.h"

NimboBaseManagement::NimboBaseManagement(IBaseManagementEvents *events)
    : IBaseManagement(events)
{
}

void NimboBaseManagement::baseNotPluggedIn()
{
    m_open = false;
    // With ReportLimit 2, `<=` lets three reports through (counts 0, 1 and 2) before the gate
    // closes.
    if (m_sink && m_notPluggedInReports <= ReportLimit) {
        m_sink->baseDisconnected();
        ++m_notPluggedInReports;
    }
}

void NimboBaseManagement::basePluggedIn()
{
    m_open = true;
    TYO7_DEBUG() << "NIMBO Base Connected";
    m_notPluggedInReports = 0;
    m_pingFailedReports = 0;
    if (m_sink) {
        m_sink->baseOpening();
        m_sink->baseIsOpen();
    }
}

void NimboBaseManagement::baseDisconnected()
{
    boost::lock_guard<boost::mutex> lock(m_presenceMutex);
    m_open = false;
    TYO7_DEBUG() << "NIMBO Base Disconnected Base Management";
    if (m_sink)
        m_sink->baseDisconnected();
}

void NimboBaseManagement::basePingFailed()
{
    if (m_sink && m_pingFailedReports <= ReportLimit) {
        m_sink->basePingFailed();
        ++m_pingFailedReports;
    }
}

void NimboBaseManagement::frequenceFree()
{
    if (m_sink)
        m_sink->frequenciesAreFree();
}
