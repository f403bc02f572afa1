#include "statemachinefixture.h"

#include "app/states/statechartshown.h"
#include "chart/chartcontainer.h"
#include "cloud/base/connectnimbobase.h"
#include "core/votetimer.h"
#include "sessionlog/votesessionstackexporter.h"
#include "toolbar/tallyolite.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstackprocess.h"

#include "support/dialoganswerer.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QStateMachine>
#include <QTest>

namespace {

// Questions in the session file of the given class session, -1 without a file.
int questionsInSessionFile(const StateMachineFixture &f, const QString &sessionName)
{
    QFile file(f.folder.filePath(QStringLiteral("Classes/Biology/SessionData/")) + sessionName
               + QStringLiteral(".xml"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QDomDocument document;
    if (!document.setContent(&file))
        return -1;
    return document.documentElement().elementsByTagName(QStringLiteral("p")).size();
}

} // namespace

TEST(StateMachine, StartsInTheInitialStateOfEveryRegion)
{
    StateMachineFixture f;
    ASSERT_TRUE(waitFor([&] { return f.machine()->machine()->isRunning(); }));
    for (const char *state : {"Root", "StateEKeyAddSecondsToTimer", "ChartHidden", "StateSearchingBase", "Normal"})
        EXPECT_TRUE(f.active(state)) << state;
    EXPECT_TRUE(f.active("LanguageSelection") || f.active("StateMainWinShown"));
}

TEST(StateMachine, WithoutABaseThePollCannotStartAndStartSessionLeadsNowhere)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.showMainWindow());
    EXPECT_FALSE(f.action(ActionList::ActionStartStop)->isEnabled());
    f.application->mainWindow()->getAction(MainWindow::StartSession)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StateSearchingBase"));
    EXPECT_TRUE(f.active("StateMainWinShown"));
}

TEST(StateMachine, OpensTheClassSessionOnEveryBaseAndShowsTheToolbar)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    EXPECT_EQ(f.base.count(QStringLiteral("openSession")), 1);
    EXPECT_TRUE(f.application->toolbar()->getDisplayWin());
    EXPECT_TRUE(f.controller()->getSession());
    EXPECT_TRUE(f.action(ActionList::ActionStartStop)->isEnabled());
}

TEST(StateMachine, DoubleClickGuardIgnoresASecondStartStopWithinTheGuardTime)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    QAction *startStop = f.action(ActionList::ActionStartStop);
    EXPECT_FALSE(startStop->isEnabled());
    // A second press at once (the remote or a programmatic trigger reach a
    // disabled action too) does not stop the poll it just started.
    startStop->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StatePollingVotes"));

    ASSERT_TRUE(waitFor([&] { return startStop->isEnabled(); }, 1000));
    startStop->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("Default"); }));
    // The test base is the fourth registered (after the USB, web-voting and
    // cloud bases); a poll starts on the first three bases only, and stops on all.
    EXPECT_EQ(f.base.count(QStringLiteral("startVotes")), 0);
    EXPECT_EQ(f.base.count(QStringLiteral("stopVotes")), 1);
    EXPECT_EQ(f.application->voteSessionStackProcess()->questions().size(), 1);
}

TEST(StateMachine, RemoteAnswerKeyAddsSecondsUntilAStoppedPollsChartIsShown)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    f.action(ActionList::ActionShowHideChart)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateChartShown"); }));
    EXPECT_TRUE(f.active("StateEKeyAddSecondsToTimer"));

    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateEKeySelectAnswer"); }));

    f.action(ActionList::ActionShowHideChart)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("ChartHidden") && f.active("StateEKeyAddSecondsToTimer"); }));
}

// Closing the toolbar while a poll runs used to close the class session
// under the running poll: the poll's states ran on with an emptied stack.
TEST(StateMachine, ClosingTheToolbarDuringAPollStopsAndStoresThePollFirst)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));

    const QString sessionName = f.application->settings()->getSessionName();
    f.action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));

    EXPECT_FALSE(f.controller()->getPolling());
    EXPECT_FALSE(f.controller()->getSession());
    EXPECT_EQ(f.application->voteTimer()->getStatus(), VoteTimer::Stopped);
    EXPECT_EQ(f.base.count(QStringLiteral("stopVotes")), 1);
    EXPECT_EQ(f.base.count(QStringLiteral("closeSession")), 1);
    // The stopped question reached the session file before the session closed.
    EXPECT_EQ(questionsInSessionFile(f, sessionName), 1);
    EXPECT_EQ(f.application->voteSessionStack()->currentVoteSession(), nullptr);

    // A new class session and poll start normally afterwards.
    f.application->mainWindow()->getAction(MainWindow::StartSession)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateListenBase") || f.active("Free"); }));
    if (f.active("StateListenBase"))
        f.base.frequenciesFree();
    ASSERT_TRUE(waitFor([&] { return f.active("StateToolBarShown") && f.active("Ready"); }));
    ASSERT_TRUE(f.startPoll());
    EXPECT_EQ(f.application->voteSessionStack()->getLastVoteSessionID(), 1u);
}

TEST(StateMachine, ClosingTheToolbarWhileAPollIsBeingStoppedWaitsForTheStore)
{
    StateMachineFixture f;
    f.controller()->setFinishDelays(200, 200);
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StatePollingStopped"); }));
    const QString sessionName = f.application->settings()->getSessionName();
    f.action(ActionList::ActionCloseToolbar)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StateToolBarShown"));

    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));
    EXPECT_EQ(questionsInSessionFile(f, sessionName), 1);
}

// A cloud or web-voting base holds the poll in use until its last fetches
// after the stop; closing the toolbar must wait for them as Stop does.
TEST(StateMachine, ClosingTheToolbarUnderAPollWaitsForTheBasesLastFetches)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    IVoteSession *poll = f.application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(poll, nullptr);
    poll->registerUsage();
    const QString sessionName = f.application->settings()->getSessionName();

    f.action(ActionList::ActionCloseToolbar)->trigger();
    QTest::qWait(150);
    EXPECT_TRUE(f.active("StatePollingStopped"));
    EXPECT_TRUE(f.active("StateToolBarShown"));
    EXPECT_FALSE(poll->isVoteFinished()) << "stored while a base was still fetching its answers";

    poll->unregisterUsage();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));
    EXPECT_EQ(questionsInSessionFile(f, sessionName), 1);
}

TEST(StateMachine, ClosingTheToolbarWhenStoppedClosesTheSessionAtOnce)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    f.action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));
    EXPECT_FALSE(f.application->toolbar()->getDisplayWin());
    EXPECT_EQ(f.base.count(QStringLiteral("closeSession")), 1);
}

// Closing the toolbar during roll call used to leave the bases Ready
// (Default) with no toolbar, instead of Idle as from any other state.
TEST(StateMachine, ClosingTheToolbarDuringRollCallEndsIdleLikeClosingFromReady)
{
    StateMachineFixture f;
    f.application->settings()->setLMS(1);
    QFile roster(f.folder.filePath(QStringLiteral("Classes/Biology/roster.txt")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    roster.write("Adams,Ann,s1\n");
    roster.close();
    ASSERT_TRUE(f.openClassSession());
    f.action(ActionList::ActionRollCall)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateRollCall"); }));

    f.action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }));
    // The roll call's own stop, finished later, must not pull the bases back to Ready.
    QTest::qWait(100);
    EXPECT_TRUE(f.active("Idle"));
    EXPECT_FALSE(f.active("Ready"));
    EXPECT_FALSE(f.active("StateRollCall"));
    EXPECT_TRUE(f.action(ActionList::ActionLoanClicker)->isEnabled());
    EXPECT_EQ(f.base.count(QStringLiteral("closeSession")), 1);

    // A new class session opens as usual from there.
    f.application->mainWindow()->getAction(MainWindow::StartSession)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateListenBase") || f.active("Free"); }));
}

// The chart rebuilt when a class session ends used to bind to the last
// question just before the stack destroyed it.
TEST(StateMachine, ChartRebuiltAtTheSessionsEndIsBoundToNoQuestion)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("Default"); }));
    ASSERT_NE(f.machine()->chartShown()->ptrToChart(), nullptr);
    EXPECT_EQ(f.machine()->chartShown()->ptrToChart()->boundVoteSessionID(), 1u);

    f.action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown"); }));
    ASSERT_NE(f.machine()->chartShown()->ptrToChart(), nullptr);
    EXPECT_EQ(f.machine()->chartShown()->ptrToChart()->boundVoteSessionID(), 0u);
}

TEST(StateMachine, BaseLostDuringAPollReturnsToSearching)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    f.base.disconnected();
    ASSERT_TRUE(waitFor([&] { return f.active("StateSearchingBase"); }));
    EXPECT_FALSE(f.active("StatePollingVotes"));
    EXPECT_FALSE(f.action(ActionList::ActionStartStop)->isEnabled());
}

// Looking for a base sets only the start/stop action: "&Close Toolbar" and
// the Controller's polling flag stay as the states before it left them,
// in Ready and after a stopped poll alike.
TEST(StateMachine, SearchingForABaseLeavesCloseToolbarAndPollingAsTheyWere)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    QAction *closeToolbar = f.action(ActionList::ActionCloseToolbar);
    QAction *startStop = f.action(ActionList::ActionStartStop);
    struct Step { const char *name; bool poll; bool closeToolbarAfter; bool pollingAfter; };
    const Step steps[] = {
        {"lost in Ready", false, true, false},
        {"lost under a poll", true, false, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(waitFor([&] { return f.active("Ready"); }));
        if (step.poll) {
            ASSERT_TRUE(f.startPoll());
            ASSERT_TRUE(waitFor([&] { return startStop->isEnabled(); })) << "past the double-click guard";
        }
        f.base.disconnected();
        ASSERT_TRUE(waitFor([&] { return f.active("StateSearchingBase"); }));
        EXPECT_FALSE(startStop->isEnabled());
        EXPECT_EQ(closeToolbar->isEnabled(), step.closeToolbarAfter);
        EXPECT_EQ(f.controller()->getPolling(), step.pollingAfter);
        f.base.found();
        f.base.connected();
    }
}

// The base is lost during a poll and back before the machine has taken the
// loss in: stopping the poll runs the event loop, so the base's return is
// announced while the machine still stands in the poll, and its loss only
// after that. The machine must not go on searching for a base that is there.
TEST(StateMachine, ABaseBackWhileItsLossStopsThePollIsFoundAgain)
{
    // The cloud base's first report makes the main window announce the
    // bases again: it comes at once, before the test, and no second one.
    struct CloudCheckNowOnly {
        CloudCheckNowOnly() { ConnectNimboBase::setTimings(0, 600000); }
        ~CloudCheckNowOnly() { ConnectNimboBase::restoreTimings(); }
    } cloudCheck;
    StateMachineFixture f;
    ASSERT_TRUE(waitFor([&] { return f.controller()->getNimboBaseState() != Controller::Disconnected; }));
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    // The base's return reaches the Controller while the loss stops the poll.
    const QMetaObject::Connection back = QObject::connect(f.action(ActionList::ActionStartStop),
                                                          &QAction::triggered, [&f] {
                                                              f.base.found();
                                                              f.base.connected();
                                                              QCoreApplication::processEvents();
                                                          });
    f.base.disconnected();
    QObject::disconnect(back);
    EXPECT_TRUE(waitFor([&] { return f.active("Connected") && !f.active("StateSearchingBase"); }))
        << (f.active("StateSearchingBase") ? "still searching" : "elsewhere");
    EXPECT_FALSE(f.active("StatePollingVotes"));
}

TEST(StateMachine, MinimizeActionTogglesTheToolbarSize)
{
    StateMachineFixture f;
    ASSERT_TRUE(waitFor([&] { return f.active("Normal"); }));
    f.action(ActionList::ActionMinimizeApplication)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("Minimized"); }));
    EXPECT_TRUE(f.application->toolbar()->getMinimized());
    f.action(ActionList::ActionMinimizeApplication)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("Normal"); }));
    EXPECT_FALSE(f.application->toolbar()->getMinimized());
}

TEST(StateMachine, QuitEndsTheMachineAndLogsTheBasesOut)
{
    StateMachineFixture f;
    ASSERT_TRUE(waitFor([&] { return f.machine()->machine()->isRunning(); }));
    // The machine's end quits the application; the test process keeps running.
    QObject::disconnect(f.machine()->machine(), &QStateMachine::finished, qApp, nullptr);
    QSignalSpy finished(f.machine()->machine(), &QStateMachine::finished);
    f.action(ActionList::ActionQuitApplication)->trigger();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(f.base.count(QStringLiteral("logout")), 1);
}

// Quitting (the Quit action, or the window manager closing the toolbar)
// while a poll runs used to drop the running question and its votes.
TEST(StateMachine, QuittingDuringAPollStoresAndWritesThePollFirst)
{
    for (bool byClosingTheToolbar : {false, true}) {
        StateMachineFixture f;
        ASSERT_TRUE(f.openClassSession());
        ASSERT_TRUE(f.startPoll());
        QObject::disconnect(f.machine()->machine(), &QStateMachine::finished, qApp, nullptr);
        QSignalSpy finished(f.machine()->machine(), &QStateMachine::finished);
        const QString sessionName = f.application->settings()->getSessionName();
        if (byClosingTheToolbar)
            f.application->toolbar()->close();
        else
            f.action(ActionList::ActionQuitApplication)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 0);

        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000)) << byClosingTheToolbar;
        EXPECT_EQ(f.base.count(QStringLiteral("stopVotes")), 1);
        EXPECT_EQ(questionsInSessionFile(f, sessionName), 1) << byClosingTheToolbar;
        EXPECT_EQ(f.base.count(QStringLiteral("logout")), 1);
    }
}

TEST(StateMachine, QuittingWhileAPollIsBeingStoppedWaitsForTheStore)
{
    StateMachineFixture f;
    f.controller()->setFinishDelays(200, 200);
    ASSERT_TRUE(f.openClassSession());
    ASSERT_TRUE(f.startPoll());
    ASSERT_TRUE(waitFor([&] { return f.action(ActionList::ActionStartStop)->isEnabled(); }, 1000));
    f.action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StatePollingStopped"); }));
    QObject::disconnect(f.machine()->machine(), &QStateMachine::finished, qApp, nullptr);
    QSignalSpy finished(f.machine()->machine(), &QStateMachine::finished);
    const QString sessionName = f.application->settings()->getSessionName();
    f.action(ActionList::ActionQuitApplication)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.active("StateToolBarShown"));
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000));
    EXPECT_EQ(questionsInSessionFile(f, sessionName), 1);
}

// A poll that ends without being stored (its base is lost) or whose stop
// never completes must not keep the application from quitting.
TEST(StateMachine, AQuitWaitingForAPollIsNeverLost)
{
    for (bool baseLost : {true, false}) {
        StateMachineFixture f;
        if (!baseLost) {
            f.controller()->setFinishDelays(60000, 60000);
            f.machine()->setQuitAfterPollTimeoutMs(300);
        }
        ASSERT_TRUE(f.openClassSession());
        ASSERT_TRUE(f.startPoll());
        QObject::disconnect(f.machine()->machine(), &QStateMachine::finished, qApp, nullptr);
        QSignalSpy finished(f.machine()->machine(), &QStateMachine::finished);
        f.action(ActionList::ActionQuitApplication)->trigger();
        if (baseLost)
            f.base.disconnected();
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000)) << baseLost;
    }
}

TEST(StateMachine, AConfigCsvThatCannotBeWrittenAtTheSessionsEndIsShown)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.openClassSession());
    const QString config = f.folder.filePath(QStringLiteral("Classes/Biology/SessionData/config.csv"));
    // A folder where the file should be stops the write even for root.
    QFile::remove(config);
    QDir().mkpath(config);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    f.action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateMainWinShown") && f.active("Idle"); }, 5000));
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("config.csv")));
}

TEST(StateMachine, WithoutActionsToolbarOrBaseEventsNothingIsBuiltOrStarted)
{
    StateMachineCollaborators none;
    StateMachine machine(none);
    QCoreApplication::processEvents();
    EXPECT_FALSE(machine.machine()->isRunning());
    EXPECT_EQ(machine.state(QStringLiteral("Root")), nullptr);
}
