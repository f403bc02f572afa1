#include "webvoting/connectwebbase.h"

#include "platform/loghandlers.h"
#include "station/usb/ibasemanagement.h"
#include "station/usb/sleeperboost.h"
#include "webvoting/iprotocolwebclicker.h"

ConnectWebBase::ConnectWebBase() = default;

ConnectWebBase::ConnectWebBase(IProtocolWebClicker *protocol, ISleeper *sleeper, IBaseManagement *baseManagement)
    : m_sleeper(sleeper)
    , m_baseManagement(baseManagement)
    , m_protocol(protocol)
{
}

ConnectWebBase::ConnectWebBase(IBaseManagement *baseManagement)
    : m_sleeper(new SleeperBoost)
    , m_ownsSleeper(true)
    , m_baseManagement(baseManagement)
{
}

ConnectWebBase::~ConnectWebBase()
{
    if (m_ownsSleeper)
        delete m_sleeper;
}

bool ConnectWebBase::ping()
{
    while (!m_stop && m_gate && !m_gate()) {
        if (m_sleeper)
            m_sleeper->longSleep();
    }
    return !m_stop && m_protocol && m_protocol->pingWS();
}

void ConnectWebBase::connectLoop()
{
    while (!m_stop) {
        connectOnce();
        if (m_stop)
            break;
        baseIsPresent();
        if (m_stop)
            break;
        if (m_sleeper)
            m_sleeper->longSleep();
    }
}

void ConnectWebBase::connectOnce()
{
    int attempt = 1;
    while (!m_stop && !ping()) {
        if (attempt >= m_failureThreshold && m_baseManagement)
            m_baseManagement->basePingFailed();
        ++attempt;
        if (m_sleeper)
            m_sleeper->longSleep();
    }
    if (!m_stop && m_baseManagement)
        m_baseManagement->basePluggedIn();
}

void ConnectWebBase::baseIsPresent()
{
    while (!m_stop && ping()) {
        m_failureCount = 0;
        if (m_sleeper)
            m_sleeper->veryLongSleep();
    }
    if (m_stop)
        return;
    if (m_baseManagement)
        m_baseManagement->basePingFailed();
    ++m_failureCount;
    if (m_failureCount < m_failureThreshold) {
        TYO7_DEBUG() << "web base disconnected: Not forwarding event";
        return;
    }
    m_failureCount = 0;
    TYO7_DEBUG() << "web base disconnected";
    if (m_baseManagement)
        m_baseManagement->baseDisconnected();
}

bool ConnectWebBase::testBaseIsPresent()
{
    return m_baseManagement && m_baseManagement->isOpen();
}
