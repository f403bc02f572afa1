// The whole application over a simulated 2.4 GHz base: a course is created,
// a class session opened, three questions polled while simulated remotes
// answer, and the course's session file checked.
#include "applicationfixture.h"
#include "app/application.h"
#include "app/freqalertmessage.h"
#include "app/statemachine.h"
#include "app/states/statechartshown.h"
#include "app/states/statefrequencyalert.h"
#include "chart/chartcontainer.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "settings/appsettings.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/basesimulator.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "toolbar/tallyolite.h"
#include "toolbar/votecontrolwidget.h"
#include "votemodel/ivotesession.h"
#include "votemodel/screenshot.h"
#include "votemodel/voteconstantsqt.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QDomDocument>
#include <QDir>
#include <QMap>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>
#include <QStateMachine>
#include <QToolButton>

#include <memory>

namespace {

// One poll of the first test: the question type to select, the qType text its session-file element
// must carry, the keys pressed, and whether those keys count.
struct PollPlan {
    int voteMode;
    QString typeText;
    QMap<int, char> keys; // remote number -> key pressed
    // The 2.4 GHz base's remotes send keys, which count only in multiple
    // choice: numeric and short-answer polls need typed answers.
    bool keysCount;
};

// A simulated 2.4 GHz base is started in SetUp and stopped together with the application in
// TearDown. poll() and showChart() build on the fixture's selectQuestionType, startPoll and
// stopPoll.
class ApplicationTest : public ApplicationFixture
{
protected:
    void SetUp() override { startWithSimulatedBase(); }

    void TearDown() override { stopApplicationAndBase(); }

    void showChart()
    {
        // First waits for the machine to enter StateChartShown, then separately for the chart
        // widget to become visible.
        actions->action(ActionList::ActionShowHideChart)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("StateChartShown"); }));
        ASSERT_TRUE(waitFor([this] { return application->stateMachine()->chartShown()->ptrToChart()->isVisible(); }));
        // Under a real display (xvfb-run, QT_QPA_PLATFORM=xcb) the screen can
        // be kept as a picture for a person to look at.
        const QString picture = qEnvironmentVariable("TALLYO_E2E_SCREENSHOT");
        if (!picture.isEmpty()) {
            // The 1.5 s wait gives the chart time to draw before the picture is taken.
            // grabWindow(0) captures the whole primary screen, and a failed save fails the check.
            QTest::qWait(1500);
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(picture));
        }
    }

    // Each step returns early after a fatal failure, because an ASSERT inside a helper only leaves
    // that helper.
    void poll(const PollPlan &plan)
    {
        selectQuestionType(plan.voteMode);
        if (HasFatalFailure())
            return;
        startPoll();
        if (HasFatalFailure())
            return;
        // The 2.4 GHz base opens voting for multiple choice; its remotes send
        // their keys as letters in the other modes too.
        if (plan.voteMode == IVoteConstants::MultipleChoice)
            ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_NE(current, nullptr);
        // QMap walks its keys in ascending order, so remotes press in number order. remoteIdBytes
        // turns each number into the three ID bytes the simulator sends.
        for (auto it = plan.keys.cbegin(); it != plan.keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            simulator.pressKey(id, it.value());
        }
        // Waits until every press shows in allVotesSnapshot, then compares the accepted votes: the
        // multiple-choice plan has 4 received and 4 accepted, the numeric plan 3 received and none
        // accepted.
        ASSERT_TRUE(waitFor([&] { return int(current->allVotesSnapshot().size()) >= plan.keys.size(); }, BaseTimeoutMs))
            << "votes received: " << current->allVotesSnapshot().size();
        EXPECT_EQ(current->acceptedVotesSnapshot().size(), plan.keysCount ? plan.keys.size() : 0);
        // Reached even after a failed EXPECT, so the poll is always stopped.
        stopPoll();
    }
};

} // namespace

TEST_F(ApplicationTest, PollsASimulatedClassAndWritesTheCourseSessionFile)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));

    startClassSession();
    if (HasFatalFailure())
        return;

    // Remotes 5 and 6 answer only in the later polls, where keys do not count.
    const QList<PollPlan> plans = {
        {IVoteConstants::MultipleChoice, QStringLiteral("MC"), {{1, 'A'}, {2, 'B'}, {3, 'C'}, {4, 'B'}}, true},
        {IVoteConstants::Numeric, QStringLiteral("NU"), {{1, 'E'}, {2, 'D'}, {5, 'A'}}, false},
        {IVoteConstants::ShortAnswer, QStringLiteral("AN"), {{3, 'C'}, {4, 'D'}, {6, 'E'}}, false},
    };
    for (const PollPlan &plan : plans) {
        poll(plan);
        if (HasFatalFailure())
            return;
        // The chart is shown only after the multiple-choice poll; the checks below expect it to
        // stay up through the later polls.
        if (plan.voteMode == IVoteConstants::MultipleChoice)
            showChart();
    }

    // The chart stayed up for the later polls.
    EXPECT_TRUE(active("StateChartShown"));
    EXPECT_TRUE(application->stateMachine()->chartShown()->ptrToChart()->isVisible());

    const QString sessionName = application->settings()->getSessionName();
    // The folder and name are taken before the toolbar is closed, since closing it ends the class
    // session.
    const QString sessionFolder = sessionDataFolder();
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    // Returning to the main window also hides the chart.
    EXPECT_TRUE(active("ChartHidden"));
    application->screenshot()->waitForSaves();

    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QDomElement root = document.documentElement();
    const QList<QDomElement> questions = children(root, QStringLiteral("p"));
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q) {
        const PollPlan &plan = plans.at(q);
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("qType")), plan.typeText) << "question " << q + 1;
        QMap<QString, QString> answers;
        // Only votes with a non-empty ans attribute are collected, keyed by their id.
        for (const QDomElement &vote : children(questions.at(q), QStringLiteral("v")))
            if (!vote.attribute(QStringLiteral("ans")).isEmpty())
                answers.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("ans")));
        QMap<QString, QString> expected;
        // keysCount is part of the loop condition, so for the numeric and short-answer polls the
        // expected map stays empty and their elements must hold no answered vote. For multiple
        // choice, remote 1 maps '#' plus its ID text to "A".
        for (auto it = plan.keys.cbegin(); plan.keysCount && it != plan.keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            expected.insert(QLatin1Char('#') + QString::fromStdString(BaseSimulator::remoteIdText(id)),
                            QString(QLatin1Char(it.value())));
        }
        EXPECT_EQ(answers, expected) << "question " << q + 1;
    }
}

TEST_F(ApplicationTest, TheSimulatedBaseRefusesASelfPacedQuizBeforeAnythingStarts)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Quiz Course"));
    const QString sessionFolder = application->settings()->getCurrentCoursePath() + QStringLiteral("/SessionData");
    const QStringList filesBefore = QDir(sessionFolder).entryList(QDir::Files);
    QAction *start = application->mainWindow()->findChild<QAction *>(QStringLiteral("actionStart_Self_Paced_Session"));
    ASSERT_TRUE(waitFor([start] { return start->isEnabled(); }, BaseTimeoutMs));

    QString refusal;
    // The single-shot fires once the event loop turns, which happens inside the modal box opened
    // by trigger(). It records the box's text and accepts it so trigger() can return. If no modal
    // box is active it does nothing, refusal stays empty, and the check below fails.
    QTimer::singleShot(0, [&refusal] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        refusal = box->text();
        box->accept();
    });
    start->trigger();
    EXPECT_TRUE(refusal.contains(QStringLiteral("cannot run self-paced quizzes"))) << refusal.toStdString();
    // Lets events queued during the refusal run before the state checks.
    QApplication::processEvents();
    EXPECT_FALSE(active("StateToolBarShown"));
    EXPECT_FALSE(application->controller()->sppStartPending);
    // The file list must match the one taken before, so the refusal leaves no file in the session
    // folder.
    EXPECT_EQ(QDir(sessionFolder).entryList(QDir::Files), filesBefore);
}

// The instructor starts the session's first poll from the toolbar's button;
// the frequency reminder leaves the button as the click left it, and the
// base opens the poll only once the reminder is closed. The class answers as
// soon as the base opens the poll, right after the reminder and its pause:
// every answer is in the session file.
TEST_F(ApplicationTest, TheFirstPollRunsOnlyAfterTheFrequencyReminderAndKeepsEveryAnswer)
{
    constexpr int ClassSize = 12;
    // Uses the reminder's default pause after hiding, the pause described above.
    application->stateMachine()->frequencyAlert()->setPauseAfterHideMs(StateFrequencyAlert::DefaultPauseAfterHideMs);
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));
    startClassSession();
    if (HasFatalFailure())
        return;

    simulator.setAnswerWindowMs(600);
    simulator.setClassSize(ClassSize);
    selectQuestionType(IVoteConstants::MultipleChoice);
    QToolButton *startStop = application->toolbar()->m_voteControlWidget->voteTriggerButton();
    // The button is clicked only once the toolbar is in one of these states.
    ASSERT_TRUE(waitFor([this] { return active("Default") || active("Free") || active("Occupied"); }));
    startStop->click();
    ASSERT_TRUE(waitFor([this] { return application->freqAlert()->isVisible(); }, BaseTimeoutMs)) << configuration();
    // While the reminder is up, the button stays checked but disabled, and the base state has not
    // yet reached the 0x80 that the next wait looks for.
    EXPECT_TRUE(startStop->isChecked()) << "the reminder's layout changed the start/stop button";
    EXPECT_FALSE(startStop->isEnabled());
    EXPECT_NE(simulator.baseState(), 0x80);
    closeReminderWhenShown();
    ASSERT_TRUE(waitFor([this] { return active("StatePollingVotes") && simulator.baseState() == 0x80; },
                        BaseTimeoutMs));
    EXPECT_TRUE(waitFor([startStop] { return startStop->isChecked(); }));
    // First waits for 12 keys from the simulator, then for 12 accepted votes, so every key sent is
    // counted.
    ASSERT_TRUE(waitFor([this] { return simulator.keysSent() >= ClassSize; }, BaseTimeoutMs));
    IVoteSession *current = application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(waitFor([&] { return int(current->acceptedVotesSnapshot().size()) >= ClassSize; }, BaseTimeoutMs))
        << "votes counted: " << current->acceptedVotesSnapshot().size();
    // The class size goes back to zero before the poll is stopped.
    simulator.setClassSize(0);
    stopPoll();
    if (HasFatalFailure())
        return;

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();
    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    QStringList voters;
    for (const QDomElement &vote : children(questions.first(), QStringLiteral("v")))
        if (!vote.attribute(QStringLiteral("ans")).isEmpty())
            voters << vote.attribute(QStringLiteral("id"));
    // Lists each remote number from 1 to 12 whose '#' ID text is not among the answered votes, so
    // the failure message names exactly the missing remotes.
    QStringList missing;
    for (int n = 1; n <= ClassSize; ++n) {
        uint8_t id[3];
        BaseSimulator::remoteIdBytes(n, id);
        if (!voters.contains(QLatin1Char('#') + QString::fromStdString(BaseSimulator::remoteIdText(id))))
            missing << QString::number(n);
    }
    EXPECT_TRUE(missing.isEmpty()) << "remotes missing from the session file: " << missing.join(' ').toStdString();
}

// The base station is lost while a poll runs and comes back: the poll is
// stopped and stored with its stop time, the toolbar looks for the base with
// "&Close Toolbar" as the poll's stop left it (looking for a base changes it
// not), and once the base is back the class session closes as ever.
TEST_F(ApplicationTest, ABaseLostUnderAPollStoresItStoppedAndSearchingLeavesCloseToolbarAsItWas)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));
    startClassSession();
    if (HasFatalFailure())
        return;
    pollRemotes({{1, 'A'}});
    if (HasFatalFailure())
        return;
    IVoteSession *question = application->voteSessionStack()->currentVoteSession();
    QAction *closeToolbar = actions->action(ActionList::ActionCloseToolbar);
    QAction *startStop = actions->action(ActionList::ActionStartStop);
    // startStop being enabled is also the point where the base is reported lost.
    ASSERT_TRUE(waitFor([startStop] { return startStop->isEnabled(); })) << "past the double-click guard";
    ASSERT_TRUE(closeToolbar->isEnabled());
    reportBaseStationLost();
    ASSERT_TRUE(waitFor([this] { return active("StateSearchingBase"); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(waitFor([question] { return question->getVoteStatus() == IVoteSessionMutators::Finished; }));
    EXPECT_FALSE(closeToolbar->isEnabled()) << "the poll's stop disabled it, and searching leaves it so";
    EXPECT_FALSE(startStop->isEnabled());
    // While searching, the toolbar shows layout 2.
    EXPECT_EQ(application->toolbar()->currentLayout(), 2);

    reportBaseStationBack();
    ASSERT_TRUE(waitFor([this] { return active("Free") || active("Default"); }, BaseTimeoutMs)) << configuration();
    // Once the base is back, Close Toolbar is enabled again and the session can close.
    EXPECT_TRUE(closeToolbar->isEnabled());
    QDomDocument document;
    QString path;
    closeToolbarAndReadSessionFile(document, path);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    // The single stored question must carry both a start time and a stop time.
    expectStartAndStopTimes(questions.first());
}

// Quit is the action list's: no window carries it and it has no shortcut of
// its own beyond the platform's, so a key press quits nothing; closing the
// main window quits.
TEST_F(ApplicationTest, ClosingTheMainWindowQuitsAndNoWindowCarriesQuit)
{
    passLanguageChoice();
    QAction *quit = actions->action(ActionList::ActionQuitApplication);
    // Quit belongs to no widget. Its shortcuts are exactly the platform's Quit key bindings, in
    // window context.
    EXPECT_TRUE(quit->associatedWidgets().isEmpty());
    EXPECT_EQ(quit->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_EQ(quit->shortcutContext(), Qt::WindowShortcut);
    QStringList shortcuts;
    // Collects every QShortcut key under all top-level windows, so none of them may use Ctrl+Q.
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QShortcut *shortcut : window->findChildren<QShortcut *>())
            shortcuts << shortcut->key().toString();
    EXPECT_FALSE(shortcuts.contains(QStringLiteral("Ctrl+Q"))) << shortcuts.join(' ').toStdString();

    QStateMachine *machine = application->stateMachine()->machine();
    // The machine's end quits the application; the test process keeps running.
    QObject::disconnect(machine, &QStateMachine::finished, qApp, nullptr);
    QSignalSpy triggered(quit, &QAction::triggered);
    MainWindow *mainWindow = application->mainWindow();
    // Ctrl+Q is sent to the main window; the spy must see no trigger, and the machine keeps
    // running.
    QTest::keyClick(mainWindow, Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(machine->isRunning());

    mainWindow->close();
    // Closing the main window triggers quit once, already counted when close() returns. After that
    // the machine stops, and the test process keeps running because of the disconnect above.
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(waitFor([machine] { return !machine->isRunning(); }, BaseTimeoutMs)) << configuration();
}
