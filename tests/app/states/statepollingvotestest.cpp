/*
 * Drives the full state machine fixture through a class session into a poll. It checks what
 * StatePollingVotes does on entry and how a self-paced quiz asks for confirmation before it stops.
 */
#include "statemachinefixture.h"

#include "app/states/statepollingvotes.h"
#include "core/sessionsparameters.h"
#include "votemodel/ivotesession.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

TEST(StatePollingVotes, StartsTheQuestionOnTheBasesAndGuardsTheStartStopAction)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    // The checks that follow read the state straight after startPoll has entered
    // StatePollingVotes.
    ASSERT_TRUE(f.startPoll());
    // The test base is the fourth registered base: polls start on the first three only.
    EXPECT_EQ(f.base.count(QStringLiteral("startVotes")), 0);
    EXPECT_TRUE(f.controller()->getPolling());
    // Course settings stay disabled while polling. Start/stop stays disabled until the
    // double-click guard time has passed, which the wait below allows up to 1000 ms for.
    EXPECT_FALSE(f.action(ActionList::ActionCourseSettings)->isEnabled());
    EXPECT_FALSE(f.action(ActionList::ActionStartStop)->isEnabled());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    IVoteSession *current = f.application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getVoteStatus(), IVoteSessionMutators::Running);
}

TEST(StatePollingVotes, SelfPacedQuizEndsOnlyAfterConfirmation)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    // Changing the vote mode on the parameters before startPoll is enough to make the poll
    // self-paced.
    f.application->sessionsParameters()->m_voteMode = SessionsParameters::SelfPacedMode;
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    // The same box is used for every stop request in this test, so this one pointer stays valid
    // for all three triggers.
    QMessageBox *confirmation = f.machine()->pollingVotes()->stopConfirmation();

    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return confirmation->isVisible(); }));
    // No is the default button, so pressing Enter keeps the quiz running.
    EXPECT_EQ(static_cast<QAbstractButton *>(confirmation->defaultButton()), confirmation->button(QMessageBox::No));
    confirmation->button(QMessageBox::No)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StatePollingVotes"));

    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return confirmation->isVisible(); }));
    // Asking again while the box is open changes nothing.
    f.action(ActionList::ActionStartStop)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StatePollingVotes"));

    // Yes stops the poll. The test base counts one stopVotes even though a stop was requested
    // three times.
    confirmation->button(QMessageBox::Yes)->click();
    // The quiz's end closes the toolbar once the question is stored.
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));
    EXPECT_EQ(f.base.count(QStringLiteral("stopVotes")), 1);
}
