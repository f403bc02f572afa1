/*
 * Forwards base state changes to the events sink and keeps m_open in step; every forward is
 * skipped when there is no sink. Only baseDisconnected takes m_mutex, since it can arrive from the
 * thread of a failing service call.
 */
#include "webvoting/webbasemanagement.h"

#include "platform/loghandlers.h"

#include <boost/thread/locks.hpp>

WebBaseManagement::WebBaseManagement(IBaseManagementEvents *sink)
    : IBaseManagement(sink)
{
}

void WebBaseManagement::baseNotPluggedIn()
{
    m_open = false;
    if (m_sink)
        m_sink->baseDisconnected();
}

void WebBaseManagement::basePluggedIn()
{
    m_open = true;
    TYO7_DEBUG() << "web Base Connected";
    if (m_sink) {
        // A plug-in is reported as opening, then as open.
        m_sink->baseOpening();
        m_sink->baseIsOpen();
    }
}

void WebBaseManagement::baseDisconnected()
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_open = false;
    TYO7_DEBUG() << "Web Base Disconnected Base Management";
    if (m_sink)
        m_sink->baseDisconnected();
}

void WebBaseManagement::basePingFailed()
{
    if (m_sink)
        m_sink->basePingFailed();
}

void WebBaseManagement::frequenceFree()
{
    if (m_sink)
        m_sink->frequenciesAreFree();
}
