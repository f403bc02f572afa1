// A whole poll against the simulated 2.4 GHz base on a pseudo-terminal: the
// real device stack, station library and vote session, end to end.
#include "stationtestenvironment.h"

#include "core/sessionsparameters.h"
#include "settings/tallyosettings.h"
#include "station/basemanagementeventsqt.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"
#include "station/usb/tallyohid.h"
#include "support/basesimulator.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

const uint8_t kInstructor[3] = {0xA0, 0x0B, 0x0C};

class UsbBaseIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_link = m_env.path("tallyo-base");
        m_sim.setListenDurationMs(20);
        ASSERT_TRUE(m_sim.start(m_link));
        setenv("TALLYO_SERIAL_DEVICE", m_link.c_str(), 1);
        m_store = std::make_unique<TallyoSettings>();
        m_snapshot = std::make_unique<SettingsAPI>();
        m_snapshot->setInstructorRemoteIdInit(BaseSimulator::remoteIdText(kInstructor));
        m_snapshot->setFrequenciesInit('B', 'C');
        const SleeperBoost::Durations quick{1, 1, 5, 0, 0};
        m_api = std::make_unique<TallyoAPI>(&m_events, m_snapshot.get(), m_store.get(), quick);
        m_base = std::make_unique<TallyoHID>(m_api.get(), &m_events, &m_events, nullptr);
    }

    void TearDown() override
    {
        m_base.reset();
        m_api.reset(); // stops and joins every device thread
        unsetenv("TALLYO_SERIAL_DEVICE");
    }

    std::unique_ptr<VoteSession> newPoll(VoteSessionID id)
    {
        auto session = std::make_unique<VoteSession>(id, IVoteConstants::MultipleChoice, false, &m_voteEvents,
                                                     m_store.get(), nullptr, 0, 0, nullptr);
        session->setVoteStatus(IVoteSessionMutators::Running);
        return session;
    }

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
    QSignalSpy opened(&m_events, SIGNAL(baseIsOpenSignal()));
    QSignalSpy disconnected(&m_events, SIGNAL(baseDisconnectedSignal()));
    QSignalSpy startStop(&m_events, SIGNAL(instructorRemoteCommandStartStopSelectSignal()));
    QSignalSpy showResults(&m_events, SIGNAL(instructorRemoteCommandShowResultsSignal()));
    QSignalSpy received(&m_events, SIGNAL(instructorRemoteCommandReceivedSignal()));
    QSignalSpy votes(&m_voteEvents, SIGNAL(voteAnswerReceivedSignal(QString, bool, int)));

    // The base is found and opened, with the snapshot's pair and the instructor's remote.
    m_base->login();
    ASSERT_TRUE(opened.count() > 0 || opened.wait(5000));
    EXPECT_EQ(m_sim.roomCode(), "BC");
    EXPECT_EQ(m_sim.instructorId(), std::vector<uint8_t>(kInstructor, kInstructor + 3));

    // Poll 1: students' presses count in the current question.
    auto poll1 = newPoll(1);
    ASSERT_TRUE(m_base->startVotes(poll1.get(), 0, &m_params));
    press(1, 'B');
    press(2, 'B');
    press(3, 'D');
    for (int i = 0; i < 50 && votes.count() < 3; ++i)
        votes.wait(100);
    ASSERT_EQ(votes.count(), 3);
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_EQ(poll1->acceptedVotesSnapshot().size(), 3);

    // The instructor's keys are commands, a quick repeat is filtered.
    m_sim.pressKey(kInstructor, 'A');
    m_sim.pressKey(kInstructor, 'A');
    m_sim.pressKey(kInstructor, 'B');
    for (int i = 0; i < 50 && received.count() < 3; ++i)
        received.wait(100);
    QTest::qWait(20);
    EXPECT_EQ(received.count(), 3);
    EXPECT_EQ(startStop.count(), 1);
    EXPECT_EQ(showResults.count(), 1);
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_TRUE(m_base->stopVotes(poll1.get(), 0, &m_params));

    // The base goes away and comes back; the application hears both.
    opened.clear();
    m_sim.stop();
    ASSERT_TRUE(disconnected.count() > 0 || disconnected.wait(5000));
    ASSERT_TRUE(m_sim.start(m_link));
    ASSERT_TRUE(opened.count() > 0 || opened.wait(5000));
    EXPECT_EQ(m_sim.roomCode(), "BC");
    QTest::qWait(50);
    EXPECT_EQ(disconnected.count(), 1); // once, not again after reopening

    // Poll 2 goes on; nothing of poll 1 leaks into it.
    votes.clear();
    auto poll2 = newPoll(2);
    ASSERT_TRUE(m_base->startVotes(poll2.get(), 0, &m_params));
    press(4, 'A');
    press(1, 'C');
    for (int i = 0; i < 50 && votes.count() < 2; ++i)
        votes.wait(100);
    ASSERT_EQ(votes.count(), 2);
    EXPECT_EQ(poll2->ptrTotalAnswers()->getTotalNumberOfVotes(), 2u);
    EXPECT_EQ(poll1->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_TRUE(m_base->stopVotes(poll2.get(), 0, &m_params));
    m_base->reStart();
}

TEST_F(UsbBaseIntegrationTest, RefusedStartIsReportedAndStopJoinsQuickly)
{
    QSignalSpy opened(&m_events, SIGNAL(baseIsOpenSignal()));
    m_base->login();
    ASSERT_TRUE(opened.count() > 0 || opened.wait(5000));
    m_sim.setRefused(0x10, true); // the base refuses every state change
    auto poll = newPoll(1);
    EXPECT_FALSE(m_base->startVotes(poll.get(), 0, &m_params));
    m_sim.setRefused(0x10, false);
    QElapsedTimer timer;
    timer.start();
    m_api->stop();
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(m_api->isRunning());
}

} // namespace
