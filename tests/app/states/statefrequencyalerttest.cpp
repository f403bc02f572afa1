/*
 * Runs the real application through StateMachineFixture to test the frequency reminder. With
 * reminder setting 0, the first start stops in StateFrequencyAlert without starting votes until
 * the reminder reports a message received. The next start goes straight to polling. With setting 7
 * no reminder appears. frequencyCode passes a letter on as one byte and sends 0 for any letter
 * above 0xFF.
 */
#include "statemachinefixture.h"

#include "app/freqalertmessage.h"
#include "app/states/statelistenbase.h"

#include <gtest/gtest.h>

TEST(StateFrequencyAlert, FirstQuestionWaitsForTheReminderLaterOnesStartAtOnce)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    f.application->settings()->setFreqAlert(0);
    FreqAlertMessage *alert = f.application->freqAlert();

    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StateFrequencyAlert"));
    // Votes have not been started on the base while the reminder is waiting.
    EXPECT_EQ(f.base.count(QStringLiteral("startVotes")), 0);

    emit alert->messageReceived();
    ASSERT_TRUE(waitFor([&] { return f.active("StatePollingVotes"); }));
    EXPECT_FALSE(alert->isVisible());

    // Waits until the start/stop action is enabled again before stopping the poll.
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }));
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("Default"); }));

    // "Warn again on next question" is unticked on the first question.
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StatePollingVotes"); }));
    EXPECT_FALSE(alert->isVisible());
}

TEST(StateFrequencyAlert, ModeAboveThreeShowsNoReminder)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    f.application->settings()->setFreqAlert(7);
    ASSERT_TRUE(f.startPoll());
    EXPECT_FALSE(f.application->freqAlert()->isVisible());
}

TEST(StateListenBase, FrequencyLettersAboveOneByteAreSentAsZero)
{
    EXPECT_EQ(StateListenBase::frequencyCode(QLatin1Char('B')), 'B');
    EXPECT_EQ(StateListenBase::frequencyCode(QChar(0xFF)), char(0xFF));
    EXPECT_EQ(StateListenBase::frequencyCode(QChar(0x100)), char(0));
}
