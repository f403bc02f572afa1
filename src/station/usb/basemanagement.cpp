/*
 * Tracks whether the USB base is open, passes base state changes on to the events sink, and turns
 * instructor remote keys into sink commands. The reader thread waits in blockUntilBaseConnected on
 * the connection condition until baseIsOpen sets m_open and notifies it. baseDisconnected clears
 * m_open and notifies the presence condition, which the connect loop waits on. Each remote key
 * goes to the sink raw first. It is then dropped if it repeats the last accepted key within the
 * double-click window; otherwise it is recorded and mapped through a fixed table to one sink
 * command.
 */
#include "basemanagement.h"

#include "platform/loghandlers.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <map>

// doubleClickMs sets the repeat window: with 250, an identical key within 250 ms of the last
// accepted one is dropped.
BaseManagement::BaseManagement(IBaseManagementEvents *sink, int doubleClickMs)
    : IBaseManagement(sink)
    , m_doubleClick(boost::posix_time::milliseconds(doubleClickMs))
{
}

void BaseManagement::blockUntilBaseConnected()
{
    boost::unique_lock<boost::mutex> lock(m_connectionMutex);
    if (m_open) {
        TYO7_DEBUG() << "baseOpen is true, not waiting";
    } else {
        TYO7_DEBUG() << "baseOpen is false, waiting";
        // Any notification ends this wait, including wakeReader's, so callers check their own stop
        // flag after it returns.
        m_connectionCondition.wait(lock);
    }
    TYO7_DEBUG() << "blockUntilBaseConnected() returns";
}

void BaseManagement::baseNotPluggedIn()
{
    m_open = false;
}

void BaseManagement::basePluggedIn()
{
}

void BaseManagement::baseOpening()
{
    m_sink->baseOpening();
}

void BaseManagement::baseIsOpen()
{
    // m_open is set under the same mutex the reader checks it with, so a reader that saw false is
    // already waiting and cannot miss this notification.
    boost::lock_guard<boost::mutex> lock(m_connectionMutex);
    m_open = true;
    m_connectionCondition.notify_one();
    TYO7_DEBUG() << "###########Notification sent##########";
    m_sink->baseIsOpen();
}

void BaseManagement::baseDisconnected()
{
    boost::lock_guard<boost::mutex> lock(m_presenceMutex);
    // Clearing m_open under the presence mutex lets ConnectBase::baseIsPresent, which re-tests
    // isOpen under that mutex after each wake, leave its wait and look for a base again.
    m_open = false;
    m_presenceCondition.notify_one();
    TYO7_DEBUG() << "Base Disconnected Base Management";
    m_sink->baseDisconnected();
}

void BaseManagement::basePingFailed()
{
    TYO7_DEBUG() << "Base Ping Failed Base Management";
    m_sink->basePingFailed();
}

void BaseManagement::frequenceFree()
{
    m_sink->frequenciesAreFree();
}

// The text is not passed on; the sink only learns that the frequencies are occupied.
void BaseManagement::frequenceOccupied(std::string)
{
    m_sink->frequenciesAreOccupied();
}

void BaseManagement::wakeReader()
{
    boost::lock_guard<boost::mutex> lock(m_connectionMutex);
    // Notifies without setting m_open, so a blocked blockUntilBaseConnected returns while the base
    // is still closed.
    m_connectionCondition.notify_all();
}

void BaseManagement::wakeConnectLoop()
{
    boost::lock_guard<boost::mutex> lock(m_presenceMutex);
    m_presenceCondition.notify_all();
}

bool BaseManagement::isRepeat(const boost::posix_time::ptime &now, const VoteAnswer &answer) const
{
    // Before any accepted press the time is not_a_date_time, so nothing counts as a repeat.
    if (m_lastCommandTime.is_not_a_date_time())
        return false;
    // With a 250 ms window and "A" accepted at 10.000 s, "A" at 10.200 s is a repeat; "A" at
    // 10.250 s or later, or "B" at 10.100 s, is not.
    return now - m_lastCommandTime < m_doubleClick && answer == m_lastAnswer;
}

void BaseManagement::instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer)
{
    // The raw key reaches the sink before the repeat filter, so the sink sees every press, dropped
    // repeats included.
    m_sink->instructorRemoteCommandReceived(clickerId, answer);
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    TYO7_DEBUG() << "local time" << QString::fromStdString(boost::posix_time::to_simple_string(now));
    if (m_lastCommandTime.is_not_a_date_time()) {
        TYO7_DEBUG() << "First time instructor remote has arrived";
    } else {
        TYO7_DEBUG() << "Not first time instructor remote has arrived: Delta is"
                     << QString::fromStdString(boost::posix_time::to_simple_string(now - m_lastCommandTime))
                     << "Allowed delta is" << QString::fromStdString(boost::posix_time::to_simple_string(m_doubleClick))
                     << "last answer" << QString::fromStdString(m_lastAnswer) << ", current answer:"
                     << QString::fromStdString(answer);
        if (isRepeat(now, answer)) {
            TYO7_DEBUG() << "Double click remote";
            // A dropped repeat leaves the last time unchanged, so the window counts from the last
            // accepted press: identical presses 200 ms apart are accepted at 0, dropped at 200,
            // accepted at 400.
            return;
        }
        TYO7_DEBUG() << "Not double click on remote";
    }
    // Only accepted presses, recognised or not, update the last time and answer.
    m_lastCommandTime = now;
    m_lastAnswer = answer;
    dispatch(answer);
}

void BaseManagement::dispatch(const VoteAnswer &answer)
{
    using Command = void (IBaseManagementEvents::*)();
    // Built once on first use. Several keys have two spellings in the table, and both map to the
    // same command.
    static const std::map<VoteAnswer, Command> commands = {
        {"A", &IBaseManagementEvents::instructorRemoteCommandStartStopSelect},
        {"B", &IBaseManagementEvents::instructorRemoteCommandShowResults},
        {"C", &IBaseManagementEvents::instructorRemoteCommandNext},
        {"D", &IBaseManagementEvents::instructorRemoteCommandPrev},
        {"E", &IBaseManagementEvents::instructorRemoteCommandSelectAnswer},
        {"--118811", &IBaseManagementEvents::instructorRemoteCommandLeft},
        {"ARROW_LEFT", &IBaseManagementEvents::instructorRemoteCommandLeft},
        {"--228822", &IBaseManagementEvents::instructorRemoteCommandRight},
        {"ARROW_RIGHT", &IBaseManagementEvents::instructorRemoteCommandRight},
        {"--  88  ", &IBaseManagementEvents::instructorRemoteCommandUp},
        {"ARROW_UP", &IBaseManagementEvents::instructorRemoteCommandUp},
        {"--008800", &IBaseManagementEvents::instructorRemoteCommandDown},
        {"ARROW_DOWN", &IBaseManagementEvents::instructorRemoteCommandDown},
        {"--338833", &IBaseManagementEvents::instructorRemoteCommandPrevBis},
        {"PREV", &IBaseManagementEvents::instructorRemoteCommandPrevBis},
        {"--448844", &IBaseManagementEvents::instructorRemoteCommandNextBis},
        {"NEXT", &IBaseManagementEvents::instructorRemoteCommandNextBis},
    };
    const auto it = commands.find(answer);
    // An answer missing from the table, such as "F", is reported as unrecognized. It was still
    // recorded above, so an identical "F" within the window is dropped.
    if (it == commands.end()) {
        m_sink->instructorRemoteCommandUnrecognized();
        return;
    }
    (m_sink->*(it->second))();
}
