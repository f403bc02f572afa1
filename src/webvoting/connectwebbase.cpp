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

void ConnectWebBase::requestStop()
{
    m_stop = true;
    wakeGate();
}

void ConnectWebBase::wakeGate()
{
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        ++m_gateWakes;
    }
    m_gateWake.notify_all();
}

void ConnectWebBase::waitForGate()
{
    while (!m_stop && m_gate) {
        unsigned seen = 0;
        {
            std::lock_guard<std::mutex> lock(m_gateMutex);
            seen = m_gateWakes;
        }
        if (m_gate())
            return;
        std::unique_lock<std::mutex> lock(m_gateMutex);
        m_gateWake.wait_for(lock, m_gateRecheck, [&] { return m_stop || m_gateWakes != seen; });
    }
}

bool ConnectWebBase::ping()
{
    waitForGate();
    if (m_stop || !m_protocol)
        return false;
    const bool answered = m_protocol->pingWS();
    logState(answered);
    return answered;
}

void ConnectWebBase::logState(bool reachable)
{
    const int state = reachable ? 1 : 0;
    if (state == m_loggedState)
        return;
    // The first answer is logged only when it is a failure.
    if (m_loggedState >= 0 || !reachable) {
        if (reachable)
            qCWarning(tyo7Category()) << "Web-voting service reachable again";
        else
            qCWarning(tyo7Category()) << "Web-voting service unreachable: its connection check failed";
    }
    m_loggedState = state;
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
        // A service that was present and stays silent is lost, not merely
        // being looked for: the failed checks go on counting.
        countFailure();
        ++attempt;
        if (m_sleeper)
            m_sleeper->longSleep();
    }
    if (m_stop)
        return;
    m_lossReported = false;
    if (m_baseManagement)
        m_baseManagement->basePluggedIn();
}

void ConnectWebBase::countFailure()
{
    if (m_lossReported || m_failureCount == 0)
        return;
    if (++m_failureCount < m_failureThreshold)
        return;
    reportLoss();
}

void ConnectWebBase::reportLoss()
{
    m_failureCount = 0;
    m_lossReported = true;
    TYO7_DEBUG() << "web base disconnected";
    if (m_baseManagement)
        m_baseManagement->baseDisconnected();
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
    reportLoss();
}

bool ConnectWebBase::testBaseIsPresent()
{
    return m_baseManagement && m_baseManagement->isOpen();
}
