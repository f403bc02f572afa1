/*
 * Tests WebBaseManagement, which turns base state calls into BaseManagementEventsQt signals, and
 * ConnectWebBase, which decides connection and disconnection from the pings of a protocol back
 * end. Signals are counted with QSignalSpy through a helper that attaches one spy per signal. A
 * scripted back end returns given ping answers in order, and a quick sleeper keeps waits between
 * attempts to a millisecond. Each test checks the signal counts after a sequence of calls.
 */
#include "core/basemanagementeventsqt.h"
#include "station/usb/sleeperboost.h"
#include "webvoting/connectwebbase.h"
#include "webvoting/iprotocolwebclicker.h"
#include "webvoting/webbasemanagement.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>

namespace {

struct EventSpies
{
    // The spies attach on construction, so they count only emissions made after the helper exists.
    explicit EventSpies(BaseManagementEventsQt &events)
        : opening(&events, &BaseManagementEventsQt::baseOpeningSignal)
        , open(&events, &BaseManagementEventsQt::baseIsOpenSignal)
        , disconnected(&events, &BaseManagementEventsQt::baseDisconnectedSignal)
        , pingFailed(&events, &BaseManagementEventsQt::basePingFailedSignal)
        , free(&events, &BaseManagementEventsQt::frequenciesAreFreeSignal)
    {
    }
    QSignalSpy opening, open, disconnected, pingFailed, free;
};

// A back end whose pings follow a script, then keep the last answer.
class ScriptedPings final : public IProtocolWebClicker
{
public:
    explicit ScriptedPings(QList<bool> answers) : m_answers(std::move(answers)) {}
    // Every ping is counted. While more than one answer is left, the front answer is removed and
    // returned. The last answer is then repeated forever, and an empty list answers false through
    // value(0).
    bool pingWS() override
    {
        ++calls;
        if (m_answers.size() > 1)
            return m_answers.takeFirst();
        return m_answers.value(0);
    }
    // These tests use only pingWS; every other operation returns false or an empty string.
    bool pingDB() override { return false; }
    std::string getRegisteredForWebClickerId(const std::string &) override { return {}; }
    std::string GetUnivMAC(const std::string &) override { return {}; }
    std::string fetchCourseList(std::string &, std::string &) override { return {}; }
    std::string startSession(const WebServerCourse &, std::string &, std::string &) override { return {}; }
    std::string closeSession(const WebServerCourse &, std::string &, std::string &) override { return {}; }
    std::string startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return {}; }
    std::string stopPolling(SessionsParameters *) override { return {}; }
    std::string fetchVotes(const std::string &, std::string &, std::string &) override { return {}; }
    std::string registerInstructorMAC(RegisterInstrParameters *, std::string &, std::string &) override { return {}; }
    std::string deleteCourse(std::string &, std::string &, std::string &, bool &) override { return {}; }
    std::string renameCourse(std::string &, std::string &, std::string &, std::string &, bool &) override { return {}; }
    std::string sendCorrectAnswer(const QString &, const unsigned int &, NimboQuestion *, bool) override { return {}; }
    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override { return {}; }
    std::string sendDeleteSession(QUuid, ErrResp &) override { return {}; }

    std::atomic<int> calls{0};

private:
    QList<bool> m_answers;
};

// One millisecond long waits and zero very long waits keep connection attempts fast.
SleeperBoost::Durations quick()
{
    SleeperBoost::Durations durations;
    durations.longMs = 1;
    durations.veryLongS = 0;
    return durations;
}

} // namespace

TEST(WebBaseManagement, FrequenceFreeReportsOnlyFreeFrequencies)
{
    BaseManagementEventsQt events;
    EventSpies spies(events);
    WebBaseManagement keeper(&events);
    // Reporting free frequencies emits only the free signal and does not open the base.
    keeper.frequenceFree();
    EXPECT_EQ(spies.free.count(), 1);
    EXPECT_EQ(spies.opening.count() + spies.open.count() + spies.disconnected.count() + spies.pingFailed.count(), 0);
    EXPECT_FALSE(keeper.isOpen());
}

TEST(WebBaseManagement, EachDisconnectionIsReported)
{
    BaseManagementEventsQt events;
    EventSpies spies(events);
    WebBaseManagement keeper(&events);
    // Plugging in emits both the opening and the open signal once.
    keeper.basePluggedIn();
    EXPECT_TRUE(keeper.isOpen());
    EXPECT_EQ(spies.opening.count(), 1);
    EXPECT_EQ(spies.open.count(), 1);
    keeper.baseDisconnected();
    // A second disconnection is still emitted even though the base is already closed.
    keeper.baseDisconnected();
    EXPECT_EQ(spies.disconnected.count(), 2);
    EXPECT_FALSE(keeper.isOpen());
    keeper.basePingFailed();
    // A missing base counts as a disconnection, which brings the total to three.
    keeper.baseNotPluggedIn();
    EXPECT_EQ(spies.pingFailed.count(), 1);
    EXPECT_EQ(spies.disconnected.count(), 3);
}

TEST(WebBaseManagement, ANullSinkAcceptsEverything)
{
    // With no event sink, every call returns without emitting anything, and the base stays closed.
    WebBaseManagement keeper(nullptr);
    keeper.blockUntilBaseConnected();
    keeper.basePluggedIn();
    keeper.baseOpening();
    keeper.baseIsOpen();
    keeper.baseDisconnected();
    keeper.basePingFailed();
    keeper.baseNotPluggedIn();
    keeper.instructorRemoteCommandReceived("1", "A");
    keeper.frequenceFree();
    keeper.frequenceOccupied("x");
    EXPECT_FALSE(keeper.isOpen());
}

TEST(ConnectWebBase, PingsDecideConnectionAndDisconnection)
{
    BaseManagementEventsQt events;
    EventSpies spies(events);
    WebBaseManagement keeper(&events);
    SleeperBoost sleeper(quick());
    // Three failures, a success (connected), then three failed checks.
    ScriptedPings protocol({false, false, false, true, true, false, false, false});
    ConnectWebBase connect(&protocol, &sleeper, &keeper);
    // Consumes three failed pings and one success. Only the third failure emits a ping-failed
    // signal, and the success opens the base.
    connect.connectOnce();
    EXPECT_EQ(spies.pingFailed.count(), 1);   // from the third failed attempt on
    EXPECT_EQ(spies.open.count(), 1);
    EXPECT_TRUE(connect.testBaseIsPresent());
    connect.baseIsPresent();   // one success, then a failure: not yet forwarded
    EXPECT_EQ(spies.disconnected.count(), 0);
    // The script's last answer is false, so every later ping fails. The third failed check in a
    // row reports the loss, and pingFailed reaches 4: one from connecting and three from the
    // checks.
    connect.baseIsPresent();
    connect.baseIsPresent();
    EXPECT_EQ(spies.disconnected.count(), 1);
    EXPECT_EQ(spies.pingFailed.count(), 4);
    EXPECT_FALSE(connect.testBaseIsPresent());
}

// Only three failed checks in a row count: an answer between failures
// starts the count again, and after a reported loss it starts from zero.
TEST(ConnectWebBase, AnAnswerBetweenFailedChecksStartsTheCountAgain)
{
    BaseManagementEventsQt events;
    EventSpies spies(events);
    WebBaseManagement keeper(&events);
    keeper.basePluggedIn();
    SleeperBoost sleeper(quick());
    // The script ends in false, so every ping after the six scripted answers fails.
    ScriptedPings protocol({false, true, false, true, false, false});
    ConnectWebBase connect(&protocol, &sleeper, &keeper);
    for (int check = 0; check < 4; ++check)
        connect.baseIsPresent();
    EXPECT_EQ(spies.disconnected.count(), 0);
    // Four checks produce four ping failures but no disconnection, because the successes keep
    // breaking the run of failures.
    EXPECT_EQ(spies.pingFailed.count(), 4);
    connect.baseIsPresent();
    EXPECT_EQ(spies.disconnected.count(), 1);
    // After the loss at the fifth check, the count starts again from zero, so the sixth and
    // seventh checks report nothing.
    connect.baseIsPresent();
    connect.baseIsPresent();
    EXPECT_EQ(spies.disconnected.count(), 1);
    // The eighth check completes a new run of three failures and reports a second loss.
    connect.baseIsPresent();
    EXPECT_EQ(spies.disconnected.count(), 2);
    EXPECT_FALSE(connect.testBaseIsPresent());
}
