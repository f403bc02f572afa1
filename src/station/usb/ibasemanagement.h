#pragma once

#include "core/ibasemanagementevents.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <string>

// Connection state of one base as its device threads see it, and the sink
// every connection event and instructor command is forwarded to.
class IBaseManagement
{
public:
    explicit IBaseManagement(IBaseManagementEvents *sink)
        : m_sink(sink)
    {
    }
    virtual ~IBaseManagement() = default;

    // Reader thread: returns at once when the base is open, otherwise after
    // one wake-up of the connection condition.
    virtual void blockUntilBaseConnected() = 0;
    virtual void baseNotPluggedIn() = 0;
    virtual void basePluggedIn() = 0;
    virtual void baseOpening() = 0;
    virtual void baseIsOpen() = 0;
    virtual void baseDisconnected() = 0;
    virtual void basePingFailed() = 0;
    virtual bool isOpen() { return m_open.load(); }
    virtual void instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer) = 0;
    virtual void frequenceFree() = 0;
    virtual void frequenceOccupied(std::string text) = 0;

    // The connect loop waits on these while the base is open.
    boost::mutex &presenceMutex() { return m_presenceMutex; }
    boost::condition_variable &presenceCondition() { return m_presenceCondition; }

protected:
    IBaseManagementEvents *m_sink;
    std::atomic<bool> m_open{false};
    boost::mutex m_presenceMutex;
    boost::condition_variable m_presenceCondition;
};
