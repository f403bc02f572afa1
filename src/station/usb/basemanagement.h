#pragma once

#include "station/usb/ibasemanagement.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <mutex>

// The USB base's connection state and the dispatch of the instructor
// remote's keys, with the repeat filter: the same key again within the
// double-click time of the last accepted press is dropped.
class BaseManagement final : public IBaseManagement
{
public:
    static constexpr int DefaultDoubleClickMs = 250;

    explicit BaseManagement(IBaseManagementEvents *sink, int doubleClickMs = DefaultDoubleClickMs);
    ~BaseManagement() override = default;

    void blockUntilBaseConnected() override;
    void baseNotPluggedIn() override;
    void basePluggedIn() override;
    void baseOpening() override;
    void baseIsOpen() override;
    void baseDisconnected() override;
    void basePingFailed() override;
    void instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer) override;
    void frequenceFree() override;
    void frequenceOccupied(std::string text) override;

    // Wakes a reader blocked in blockUntilBaseConnected, e.g. to stop it.
    void wakeReader();
    // Wakes the connect loop waiting for a disconnection, e.g. to stop it.
    void wakeConnectLoop();

    // Whether the answer at now is a repeat of the last accepted one.
    bool isRepeat(const boost::posix_time::ptime &now, const VoteAnswer &answer) const;

private:
    void dispatch(const VoteAnswer &answer);

    const boost::posix_time::time_duration m_doubleClick;
    // Used only on the parser thread.
    boost::posix_time::ptime m_lastCommandTime;
    VoteAnswer m_lastAnswer;
    boost::mutex m_connectionMutex;
    boost::condition_variable m_connectionCondition;
};
