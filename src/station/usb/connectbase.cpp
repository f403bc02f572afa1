/*
 * Runs the connect thread's rounds. Each round waits until a base is plugged in, opens it and
 * initialises the parser, then blocks on base management's presence mutex and condition until the
 * base is no longer open. stop sets an atomic flag, wakes the device watcher, and notifies the
 * presence condition so every wait ends and connectLoop returns.
 */
#include "connectbase.h"

#include "platform/devicechangewatcher.h"

#include "station/usb/ibasemanagement.h"
#include "station/usb/iinputreportsparser.h"
#include "station/usb/iprotocol.h"
#include "station/usb/isleeper.h"

ConnectBase::ConnectBase(ISleeper *sleeper, IProtocol *protocol, IBaseManagement *baseManagement,
                         IInputReportsParser *parser, DeviceChangeWatcher *deviceChanges)
    : m_sleeper(sleeper)
    , m_baseManagement(baseManagement)
    , m_protocol(protocol)
    , m_parser(parser)
    , m_deviceChanges(deviceChanges)
{
}

void ConnectBase::connectLoop()
{
    while (!m_stop) {
        connectOnce();
        baseIsPresent();
    }
}

void ConnectBase::connectOnce()
{
    waitForABase();
    // Skips opening when stop came during the wait for a base.
    if (!m_stop)
        waitForOpenBase();
}

void ConnectBase::waitForABase()
{
    while (!m_stop) {
        // This look answers every device event that came before it.
        if (m_deviceChanges)
            m_deviceChanges->takeChanges();
        if (m_protocol->pingBasePlug()) {
            m_baseManagement->basePluggedIn();
            return;
        }
        m_baseManagement->baseNotPluggedIn();
        // The watcher is only waited on while it is watching; an absent or idle watcher falls back
        // to the sleeper, so the loop still retries.
        if (m_deviceChanges && m_deviceChanges->watching())
            m_deviceChanges->waitForChange();
        else
            m_sleeper->longSleep();
    }
}

void ConnectBase::waitForOpenBase()
{
    m_baseManagement->baseOpening();
    // initializeParser runs whether or not openBase succeeded; only success reports baseIsOpen.
    if (m_protocol->openBase())
        m_baseManagement->baseIsOpen();
    m_parser->initializeParser();
}

void ConnectBase::baseIsPresent()
{
    boost::unique_lock<boost::mutex> lock(m_baseManagement->presenceMutex());
    // Re-tests after every wake, so a spurious wake or a wakeConnectLoop call does not end the
    // wait while the base is still open.
    while (!m_stop && testBaseIsPresent())
        m_baseManagement->presenceCondition().wait(lock);
}

bool ConnectBase::testBaseIsPresent()
{
    return m_baseManagement->isOpen();
}

void ConnectBase::stop()
{
    // The flag is set before the presence mutex is taken, so baseIsPresent, which checks it under
    // that mutex, either sees it or is already waiting and gets this notification.
    m_stop = true;
    if (m_deviceChanges)
        m_deviceChanges->wake();
    boost::lock_guard<boost::mutex> lock(m_baseManagement->presenceMutex());
    m_baseManagement->presenceCondition().notify_all();
}
