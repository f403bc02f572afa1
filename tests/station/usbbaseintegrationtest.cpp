// A whole poll against the simulated 2.4 GHz base on a pseudo-terminal: the
// real device stack, station library and vote session, end to end.
#include "stationtestenvironment.h"

#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "settings/tallyosettings.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"
#include "station/usb/tallyohid.h"
#include "support/basesimulator.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesession.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// The instructor remote's three ID bytes. The snapshot gets their text form, and the simulator
// must later report the same raw bytes.
const uint8_t kInstructor[3] = {0xA0, 0x0B, 0x0C};

class UsbBaseIntegrationTest : public ::testing::Test
{
protected:
    // The simulator starts first, so the link exists and is named in TALLYO_SERIAL_DEVICE before
    // the API and base are built.
    void SetUp() override
    {
        m_link = m_env.path("tallyo-base");
        // A 20 ms listen makes the simulator's frequency-check replies arrive after 20 ms and 10
        // ms instead of the default 1000 ms.
        m_sim.setListenDurationMs(20);
        ASSERT_TRUE(m_sim.start(m_link));
        setenv("TALLYO_SERIAL_DEVICE", m_link.c_str(), 1);
        m_store = std::make_unique<TallyoSettings>();
        m_snapshot = std::make_unique<SettingsAPI>();
        m_snapshot->setInstructorRemoteIdInit(BaseSimulator::remoteIdText(kInstructor));
        // The snapshot's pair, which the test expects as the simulator's room code after login.
        m_snapshot->setFrequenciesInit('B', 'C');
        const SleeperBoost::Durations quick{1, 1, 5, 0, 0};
        m_api = std::make_unique<TallyoAPI>(&m_events, m_snapshot.get(), m_store.get(), quick);
        m_base = std::make_unique<TallyoHID>(m_api.get(), &m_events, &m_events, nullptr);
    }

    void TearDown() override
    {
        // The base holds a pointer to the API, so it goes first. The environment variable is
        // removed last.
        m_base.reset();
        m_api.reset(); // stops and joins every device thread
        unsetenv("TALLYO_SERIAL_DEVICE");
    }

    // A multiple-choice session set to Running, so that key presses are counted as votes.
    std::unique_ptr<VoteSession> newPoll(VoteSessionID id)
    {
        auto session = std::make_unique<VoteSession>(id, IVoteConstants::MultipleChoice, false, &m_voteEvents,
                                                     m_store.get(), nullptr, 0, 0, nullptr);
        session->setVoteStatus(IVoteSessionMutators::Running);
        return session;
    }

    // Student n gets the simulator's ID bytes for remote n.
    static void student(int n, uint8_t id[3]) { BaseSimulator::remoteIdBytes(n, id); }

    void press(int n, char letter)
    {
        uint8_t id[3];
        student(n, id);
        m_sim.pressKey(id, letter);
    }

    StationTestEnvironment m_env;
    std::string m_link;
    BaseSimulator m_sim;
    BaseManagementEventsQt m_events;
    VoteEventsQt m_voteEvents;
    std::unique_ptr<TallyoSettings> m_store;
    std::unique_ptr<SettingsAPI> m_snapshot;
    std::unique_ptr<TallyoAPI> m_api;
    std::unique_ptr<TallyoHID> m_base;
    SessionsParameters m_params;
};

TEST_F(UsbBaseIntegrationTest, WholePollWithInstructorRemoteAndReconnection)
{
    // Counted on the main thread, as the application's receivers see them.
    QObject receiver;
    // Each counter is raised on the main thread through a queued connection to receiver. qWaitFor
    // runs the event loop, which is what lets the counters change while it waits.
    int opened = 0, disconnected = 0, startStop = 0, showResults = 0, received = 0, votes = 0;
    const auto count = [&receiver](auto *sender, auto signal, int &counter) {
        QObject::connect(sender, signal, &receiver, [&counter] { ++counter; }, Qt::QueuedConnection);
    };
    count(&m_events, &BaseManagementQtSignals::baseIsOpenSignal, opened);
    count(&m_events, &BaseManagementQtSignals::baseDisconnectedSignal, disconnected);
    count(&m_events, &BaseManagementQtSignals::instructorRemoteCommandStartStopSelectSignal, startStop);
    count(&m_events, &BaseManagementQtSignals::instructorRemoteCommandShowResultsSignal, showResults);
    count(&m_events, &BaseManagementQtSignals::instructorRemoteCommandReceivedSignal, received);
    count(&m_voteEvents, &VoteEventsQtSignals::voteAnswerReceivedSignal, votes);

    // The base is found and opened, with the snapshot's pair and the instructor's remote.
    m_base->login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 0; }, 5000));
    // Login configured the base from the snapshot, so the simulator now holds "BC" and the
    // instructor's ID.
    EXPECT_EQ(m_sim.roomCode(), "BC");
    EXPECT_EQ(m_sim.instructorId(), std::vector<uint8_t>(kInstructor, kInstructor + 3));

    // Poll 1: students' presses count in the current question.
    auto poll1 = newPoll(1);
    ASSERT_TRUE(m_base->startVotes(poll1.get(), 0, &m_params));
    press(1, 'B');
    press(2, 'B');
    press(3, 'D');
    // All three presses must arrive as votes within 5 s, and the session must count exactly three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return votes >= 3; }, 5000));
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_EQ(poll1->acceptedVotesSnapshot().size(), 3);

    // The instructor's keys are commands, a quick repeat is filtered.
    m_sim.pressKey(kInstructor, 'A');
    // Sent right after the first 'A'. All three keys arrive as commands, but only one start/stop
    // follows, because the repeat is filtered.
    m_sim.pressKey(kInstructor, 'A');
    m_sim.pressKey(kInstructor, 'B');
    ASSERT_TRUE(QTest::qWaitFor([&] { return received >= 3 && showResults >= 1; }, 5000));
    EXPECT_EQ(received, 3);
    EXPECT_EQ(startStop, 1);
    EXPECT_EQ(showResults, 1);
    // Instructor keys never count as votes, so the total is still 3.
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_TRUE(m_base->stopVotes(poll1.get(), 0, &m_params));

    // The base goes away and comes back; the application hears both.
    m_sim.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected > 0; }, 5000));
    ASSERT_TRUE(m_sim.start(m_link));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 1; }, 5000));
    EXPECT_EQ(m_sim.roomCode(), "BC");
    // Waits a little longer, so that a late second disconnect or open would still be counted.
    QTest::qWait(50);
    EXPECT_EQ(disconnected, 1); // once, not again after reopening
    EXPECT_EQ(opened, 2);

    // Poll 2 goes on; nothing of poll 1 leaks into it.
    votes = 0;
    auto poll2 = newPoll(2);
    ASSERT_TRUE(m_base->startVotes(poll2.get(), 0, &m_params));
    press(4, 'A');
    press(1, 'C');
    ASSERT_TRUE(QTest::qWaitFor([&] { return votes >= 2; }, 5000));
    EXPECT_EQ(poll2->ptrTotalAnswers()->getTotalNumberOfVotes(), 2u);
    // Poll 1's total is unchanged, so poll 2's presses did not reach it.
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_TRUE(m_base->stopVotes(poll2.get(), 0, &m_params));
    m_base->reStart();
}

TEST_F(UsbBaseIntegrationTest, RefusedStartIsReportedAndStopJoinsQuickly)
{
    QObject receiver;
    bool opened = false;
    QObject::connect(&m_events, &BaseManagementQtSignals::baseIsOpenSignal, &receiver, [&opened] { opened = true; },
                     Qt::QueuedConnection);
    m_base->login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
    // Opcode 0x10 is the state change, so the base answers 0xBB and startVotes must fail.
    m_sim.setRefused(0x10, true); // the base refuses every state change
    auto poll = newPoll(1);
    EXPECT_FALSE(m_base->startVotes(poll.get(), 0, &m_params));
    m_sim.setRefused(0x10, false);
    QElapsedTimer timer;
    timer.start();
    // Must return within 2 s with no device thread still running.
    m_api->stop();
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(m_api->isRunning());
}

} // namespace
