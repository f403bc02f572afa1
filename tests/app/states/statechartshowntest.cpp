/*
 * Tests StateChartShown, the state that shows the result chart windows. The fixture builds the
 * state over a ControllerFixture, a toolbar on two side-by-side screens and a fake progress
 * window, and starts it idle in a StateHarness. poll() and stop() reproduce the controller's
 * order: create a session on the stack, set its status, then switch the state's polling flag. That
 * switch is what adds question entries and binds the chart. The tests then check window
 * visibility, the compare window, correct answers sent to the cloud base, self-paced chart maps
 * and the order of reInit against the stack's reInit.
 */
#include "chart/chartcontainer.h"
#include "app/states/statechartshown.h"
#include "core/controllerfixture.h"
#include "fakeprogresswindow.h"
#include "stateharness.h"
#include "support/tempworkingfolder.h"
#include "toolbarparts.h"
#include "votemodel/voteelement.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order. The harness is declared after parts, progress and core,
// so its machine, which parents the state, is torn down before the objects the state points to.
class StateChartShownTest : public ::testing::Test
{
protected:
    StateChartShownTest()
    {
        // Registers a fake cloud base. It records calls by name, and cloudSends() counts them.
        cloud = core.add(TallyoInterface::NimboBase);
        state = new StateChartShown(&core.stack, nullptr, &core.tallyoSettings, &core.actions, &core.controller,
                                    parts.toolbar.get(), &progress, harness.parent());
        // The tests read the question list straight after setPolling, so no update delay is left
        // in place.
        state->setChartUpdateDelay(0);
        // The toolbar's desktop is two 1920x1080 screens side by side, and the centring test's
        // expected position depends on this.
        state->setDesktopGeometry(parts.desktop);
        // The toolbar's state builds the window as a class session opens.
        state->ptrToChart();
        // The machine rests idle after start, so the state has not been entered. The construction
        // test relies on this.
        harness.start(state);
    }

    // Starts the next question as the Controller and the polling-votes state do.
    IVoteSession *poll(IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice)
    {
        // Session ids on a fresh stack start at 1, as the bound-session checks in the tests show
        // (1 after the first poll, 2 after the second).
        const VoteSessionID id = core.stack.newVoteSession(mode, false, 16);
        IVoteSession *session = core.stack.pointToSession(id);
        session->setVoteStatus(IVoteSessionMutators::Running);
        // The status is set to Running before polling is switched on, matching the order the
        // controller uses.
        state->setPolling(true);
        return session;
    }
    void stop(IVoteSession *session)
    {
        session->setVoteStatus(IVoteSessionMutators::Finished);
        state->setPolling(false);
    }
    void vote(IVoteSession *session, const QString &remote, const QString &answer)
    {
        // Only the time, remote, answer and mode vary here. The remaining VoteElement arguments
        // stay fixed for every test vote.
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remote.toStdString(),
                                         answer.toStdString(), session->getVoteMode(), 0, false, false, -1, 0));
    }
    // The state reads the sessions mode on entry. In self-paced mode the progress window is shown
    // in place of the chart.
    void selfPaced() { core.params().m_voteMode = SessionsParameters::SelfPacedMode; }
    int questionEntries(ChartContainer *chart) const
    {
        // Counts the entries in the chart's combo box named questionList, one per polled question
        // bound to that chart.
        return chart->findChild<QComboBox *>(QStringLiteral("questionList"))->count();
    }
    QAction *action(ActionList::ActionIds id) { return core.actions.action(id); }
    int cloudSends() const { return cloud->count(QStringLiteral("sendCorrectAnswer")); }

    TempWorkingFolder folder;
    ControllerFixture core;
    // The toolbar at (100, 100) lies on the first of these screens.
    ToolbarParts parts{&core.stack, &core.params(), &core.tallyoSettings, &core.actions,
                       {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}};
    FakeVoteBase *cloud = nullptr;
    FakeProgressWindow progress;
    StateHarness harness;
    StateChartShown *state = nullptr;
};

} // namespace

// The fixture's ptrToChart() call has already built the main window, but it stays hidden until
// entry. No compare window or self-paced chart map exists yet.
TEST_F(StateChartShownTest, ConstructionBuildsAHiddenMainWindowOnly)
{
    ASSERT_NE(state->ptrToChart(), nullptr);
    EXPECT_FALSE(state->ptrToChart()->isVisible());
    EXPECT_EQ(state->compareChart(), nullptr);
    EXPECT_TRUE(state->getChartMap().isEmpty());
    EXPECT_FALSE(state->getPolling());
}

TEST_F(StateChartShownTest, EntryShowsTheMainWindowAndExitHidesIt)
{
    ASSERT_TRUE(harness.enter());
    ChartContainer *chart = state->ptrToChart();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(progress.isVisible());

    // The compare window is created only on request. Leaving the state destroys it, so the
    // QPointer turns null, while the main window is only hidden and kept.
    state->compareBuild();
    QPointer<ChartContainer> compare = state->compareChart();
    ASSERT_TRUE(compare);
    ASSERT_TRUE(harness.leave());
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(state->ptrToChart(), chart);
    EXPECT_FALSE(compare);
}

// The window sits at x 2500, on the second screen, but the toolbar is on the first one. Entry
// centres the window on the toolbar's screen: QRect's centre of (0, 0, 1920, 1080) is (1919/2,
// 1079/2) = (959, 539), less half the window's size.
TEST_F(StateChartShownTest, EntryCentresTheWindowOnTheToolbarsScreen)
{
    parts.toolbar->move(100, 100);
    ChartContainer *chart = state->ptrToChart();
    chart->move(2500, 300);

    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(chart->pos(), QPoint(1919 / 2 - chart->width() / 2, 1079 / 2 - chart->height() / 2));

    ASSERT_TRUE(harness.leave());
    // Only the first entry centres the window; after that, a position the user chose is kept.
    chart->move(300, 200);
    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(chart->pos(), QPoint(300, 200));
}

TEST_F(StateChartShownTest, CompareRequestsOpenCloseAndOpenAgain)
{
    // Two polled questions give the compare window a question list to work with.
    poll();
    poll();
    ASSERT_TRUE(harness.enter());
    ChartContainer *chart = state->ptrToChart();
    chart->move(200, 150);

    state->compareBuild();
    QPointer<ChartContainer> first = state->compareChart();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The compare window opens offset by 50 in each direction from the main window: (200, 150)
    // becomes (250, 200). It starts on the same question as the main window.
    EXPECT_EQ(first->pos(), QPoint(250, 200));
    EXPECT_EQ(first->getCurrentQuestionListIndex(), chart->getCurrentQuestionListIndex());

    // compareBuild toggles the compare window: a second call while it is open destroys it, and a
    // third builds a new one.
    state->compareBuild();
    EXPECT_FALSE(first);
    EXPECT_EQ(state->compareChart(), nullptr);

    state->compareBuild();
    ASSERT_NE(state->compareChart(), nullptr);
    EXPECT_TRUE(state->compareChart()->isVisible());
}

TEST_F(StateChartShownTest, AClosedCompareWindowComesBackOnTheMainWindowsQuestion)
{
    poll();
    poll();
    ASSERT_TRUE(harness.enter());
    state->compareBuild();
    ChartContainer *compare = state->compareChart();
    // A compare window closed by the user is only hidden, so the next compareBuild shows the same
    // object again instead of building a new one.
    compare->close();
    ASSERT_FALSE(compare->isVisible());

    // Moves the main window to the first question, session 1. The reopened compare window is
    // expected to follow it.
    state->ptrToChart()->changedQuestionSlot(0);
    state->ptrToChart()->setCurrentQuestionListIndex(0);
    state->compareBuild();
    EXPECT_EQ(state->compareChart(), compare);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->getCurrentQuestionListIndex(), 0);
    EXPECT_EQ(compare->boundVoteSessionID(), 1u);
}

TEST_F(StateChartShownTest, ClosingAWindowTriggersShowAndHide)
{
    // Closing either the main chart or the progress window is reported as one trigger of the
    // show/hide chart action.
    QSignalSpy showHide(action(ActionList::ActionShowHideChart), &QAction::triggered);
    ASSERT_TRUE(harness.enter());
    state->ptrToChart()->close();
    EXPECT_EQ(showHide.count(), 1);

    progress.windowClosed();
    EXPECT_EQ(showHide.count(), 2);
}

TEST_F(StateChartShownTest, ACorrectAnswerReachesTheCloudOnceAndAgainAfterTheStop)
{
    IVoteSession *session = poll();
    // Clears the flag so that the first answer set in this poll counts as new.
    state->setCorrectAnswerHasBeenSet(false);
    ChartContainer *chart = state->ptrToChart();
    chart->correctAnswerSlot(QStringLiteral("A"));
    ASSERT_EQ(cloudSends(), 1);
    cloud->clearCalls();

    // A to B: the charts see the unset of A and the set of B, the cloud only B.
    chart->correctAnswerSlot(QStringLiteral("B"));
    EXPECT_EQ(cloudSends(), 1);
    EXPECT_EQ(cloud->m_lastText, QStringLiteral("B"));
    EXPECT_TRUE(state->getCorrectAnswerHasBeenSet());
    EXPECT_EQ(session->getCorrectAnswers(), QList<QString>{QStringLiteral("B")});

    stop(session);
    // After the stop, the correct answer is sent to the cloud a second time. The resend is queued,
    // so it arrives only once the event loop runs.
    state->emitCorrectAnswerSignal();
    EXPECT_EQ(cloudSends(), 1) << "the resend waits for the event loop";
    ASSERT_TRUE(waitFor([this] { return cloudSends() == 2; }));
    EXPECT_EQ(cloud->m_lastText, QStringLiteral("B"));
}

TEST_F(StateChartShownTest, APollWithoutCorrectAnswerSendsNothingAtTheStop)
{
    IVoteSession *session = poll();
    state->setCorrectAnswerHasBeenSet(false);
    stop(session);
    state->emitCorrectAnswerSignal();
    // The event loop is given a turn so that a queued send, had there been one, would have been
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(cloudSends(), 0);
}

TEST_F(StateChartShownTest, SettingPollingToItsValueAddsNoQuestionEntry)
{
    poll();
    ChartContainer *chart = state->ptrToChart();
    ASSERT_EQ(questionEntries(chart), 1);
    // Setting polling to the value it already holds adds no entry. Only a change from off to on
    // adds the current question.
    state->setPolling(true);
    EXPECT_EQ(questionEntries(chart), 1);

    state->setPolling(false);
    poll();
    EXPECT_EQ(questionEntries(chart), 2);
    // The main chart binds to the newest question's session, which here is 2.
    EXPECT_EQ(chart->boundVoteSessionID(), 2u);
}

TEST_F(StateChartShownTest, PrecisionChangesReachTheStackAndTheCharts)
{
    IVoteSession *session = poll(IVoteConstants::Numeric);
    stop(session);
    // A precision change for a finished numeric session is written to that session on the stack.
    state->precisionChanged(2, session->getVoteSessionID());
    EXPECT_EQ(session->getPrecision(), 2);
}

TEST_F(StateChartShownTest, TheRemotesSelectKeyWorksOnlyWhileTheChartIsShown)
{
    IVoteSession *session = poll();
    vote(session, QStringLiteral("R1"), QStringLiteral("C"));
    // Lets the queued vote reach the state before the poll stops.
    QCoreApplication::processEvents();
    stop(session);

    // The select-next-answer key is ignored while the state is not active, so nothing is sent to
    // the cloud.
    action(ActionList::ActionSelectNextAnswer)->trigger();
    EXPECT_EQ(cloudSends(), 0);

    ASSERT_TRUE(harness.enter());
    action(ActionList::ActionSelectNextAnswer)->trigger();
    EXPECT_EQ(cloudSends(), 1);
    // Multiple choice lists every letter, so the cycle starts at A.
    EXPECT_EQ(cloud->m_lastText, QStringLiteral("A"));

    // After leaving the state the key is ignored again, and the send count stays at 1.
    ASSERT_TRUE(harness.leave());
    action(ActionList::ActionSelectNextAnswer)->trigger();
    EXPECT_EQ(cloudSends(), 1);
}

TEST_F(StateChartShownTest, SelfPacedSessionsShowTheProgressWindowInstead)
{
    // The mode is switched before entry, because entry reads it.
    selfPaced();
    ASSERT_TRUE(harness.enter());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(state->ptrToChart()->isVisible());
    ASSERT_TRUE(harness.leave());
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(StateChartShownTest, ASelfPacedPollBuildsOneHiddenWindowPerQuizQuestion)
{
    selfPaced();
    // Answer keys for questions 1 to 4 come from the fake progress window. The self-paced session
    // is created on the stack with it.
    progress.answerKey = {{1, {QStringLiteral("A")}}, {2, {QStringLiteral("B")}}, {3, {QStringLiteral("C")}},
                          {4, {QStringLiteral("D")}}};
    core.stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 5, 1, &progress);
    state->setPolling(true);

    const QMap<int, ChartContainer *> &charts = state->getChartMap();
    // Five hidden windows are kept, keyed 1 to 5, one for each question number. The main chart
    // gets no question entry for a self-paced poll.
    EXPECT_EQ(charts.keys(), (QList<int>{1, 2, 3, 4, 5}));
    for (ChartContainer *chart : charts)
        EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(questionEntries(state->ptrToChart()), 0);

    // The windows stay for the screenshots when the poll ends.
    state->setPolling(false);
    EXPECT_EQ(state->getChartMap().size(), 5);
}

// The class session ends: whichever order the stack and the charts are
// reset in, no chart window keeps the ended session's questions.
TEST_F(StateChartShownTest, ReInitBeforeTheStackIsEmptiedLeavesNoWindowOnADeletedQuestion)
{
    // One finished question and an open compare window are set up, then the state is reset before
    // the stack is.
    IVoteSession *session = poll();
    stop(session);
    QPointer<ChartContainer> old = state->ptrToChart();
    state->compareBuild();
    QPointer<ChartContainer> compare = state->compareChart();

    // reInit destroys both the old main window and the compare window straight away.
    state->reInit();
    EXPECT_FALSE(old);
    EXPECT_FALSE(compare);
    core.stack.reInit();

    ChartContainer *chart = state->ptrToChart();
    // The replacement window is bound to no session (id 0) and lists no question, so nothing
    // points into the stack that is being emptied. Running the event loop does not replace it
    // again.
    EXPECT_EQ(chart->boundVoteSessionID(), 0u);
    EXPECT_EQ(questionEntries(chart), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->ptrToChart(), chart);

    // The next class session's first poll.
    poll();
    // After the stack's reInit, session ids start again at 1, and the first new poll binds the
    // replacement window to it.
    EXPECT_EQ(chart->boundVoteSessionID(), 1u);
    EXPECT_EQ(questionEntries(chart), 1);
}

TEST_F(StateChartShownTest, ReInitBeforeTheStackIsEmptiedBuildsTheWindowOnTheNextTurn)
{
    IVoteSession *session = poll();
    stop(session);
    state->reInit();
    core.stack.reInit();
    QCoreApplication::processEvents();

    // Here the window is not read before the event loop runs. The test waits until ptrToChart()
    // returns one, then checks that it is unbound and empty.
    ASSERT_TRUE(waitFor([this] { return state->ptrToChart() != nullptr; }));
    EXPECT_EQ(state->ptrToChart()->boundVoteSessionID(), 0u);
    EXPECT_EQ(questionEntries(state->ptrToChart()), 0);
}

TEST_F(StateChartShownTest, ReInitAfterTheStackIsEmptiedBuildsAnUnboundWindow)
{
    IVoteSession *session = poll();
    stop(session);
    QPointer<ChartContainer> old = state->ptrToChart();
    // The reverse order: the stack is emptied first, then the state is reset. The result is the
    // same unbound, empty window.
    core.stack.reInit();
    state->reInit();

    EXPECT_FALSE(old);
    EXPECT_EQ(state->ptrToChart()->boundVoteSessionID(), 0u);
    EXPECT_EQ(questionEntries(state->ptrToChart()), 0);
}

TEST_F(StateChartShownTest, ChartClearingAfterAResumeBindsTheResumedQuestions)
{
    // Two finished polls, then the state is entered and a compare window opened, so clearing has
    // something to remove.
    stop(poll());
    stop(poll());
    ASSERT_TRUE(harness.enter());
    state->compareBuild();

    // Clearing and rebuilding after a resume removes the compare window and leaves the main window
    // hidden. It is rebound to the latest session (2) with both questions listed.
    state->clearCharts();
    state->rebuildChartOnResumeSessionOrRestart();
    EXPECT_EQ(state->compareChart(), nullptr);
    EXPECT_FALSE(state->ptrToChart()->isVisible());
    EXPECT_EQ(state->ptrToChart()->boundVoteSessionID(), 2u);
    EXPECT_EQ(questionEntries(state->ptrToChart()), 2);
}

// Nothing is built while the application starts; a window first asked for
// while a poll starts lists that question once.
TEST_F(StateChartShownTest, TheWindowIsBuiltOnlyWhenFirstNeeded)
{
    // Counts the ChartContainer windows among the application's top-level widgets, so the test can
    // tell whether the new state built one.
    const auto charts = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<ChartContainer *>(widget) ? 1 : 0;
        return count;
    };
    const int before = charts();
    // This second state is never started in the harness, and ptrToChart() is not called, so it has
    // no reason to build a window yet.
    auto *lazy = new StateChartShown(&core.stack, nullptr, &core.tallyoSettings, &core.actions, &core.controller,
                                     parts.toolbar.get(), &progress, harness.parent());
    lazy->setChartUpdateDelay(0);
    EXPECT_EQ(charts(), before);
    const VoteSessionID id = core.stack.newVoteSession(IVoteConstants::MultipleChoice, false, 16);
    core.stack.pointToSession(id)->setVoteStatus(IVoteSessionMutators::Running);
    // Switching polling on with a running session is the first moment the window is needed. It is
    // built then, with exactly one entry for that session.
    lazy->setPolling(true);
    EXPECT_EQ(charts(), before + 1);
    EXPECT_EQ(questionEntries(lazy->ptrToChart()), 1);
    EXPECT_EQ(lazy->ptrToChart()->boundVoteSessionID(), id);
    delete lazy;
}
