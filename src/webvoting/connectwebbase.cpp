/*
 * Watches the web-voting service with pings and reports what it finds to the base keeper.
 * connectOnce waits for the first answer, baseIsPresent watches while answers keep coming, and
 * connectLoop alternates the two forever. Failure counts decide when a failed ping becomes a
 * disconnect. Without a protocol every ping fails.
 */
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

// Only this constructor creates the sleeper, so only an object built this way frees it in the
// destructor.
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
    return m_protocol && m_protocol->pingWS();
}

void ConnectWebBase::connectLoop()
{
    for (;;) {
        connectOnce();
        baseIsPresent();
        if (m_sleeper)
            m_sleeper->longSleep();
    }
}

void ConnectWebBase::connectOnce()
{
    // Counting starts at 1, so with the threshold of 3, the third failed ping and each one after
    // it report a ping failure to the keeper.
    int attempt = 1;
    while (!ping()) {
        if (attempt >= m_failureThreshold && m_baseManagement)
            m_baseManagement->basePingFailed();
        ++attempt;
        if (m_sleeper)
            m_sleeper->longSleep();
    }
    if (m_baseManagement)
        m_baseManagement->basePluggedIn();
}

void ConnectWebBase::baseIsPresent()
{
    while (ping()) {
        // Any answered ping clears the run of failures, so only failures with no answer between
        // them add up.
        m_failureCount = 0;
        if (m_sleeper)
            m_sleeper->veryLongSleep();
    }
    if (m_baseManagement)
        m_baseManagement->basePingFailed();
    ++m_failureCount;
    // m_failureCount is kept between calls. With the threshold of 3, the first two failures return
    // quietly, and the third reports the disconnect and resets the count.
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
