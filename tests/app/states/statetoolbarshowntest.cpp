/*
 * Drives the full state machine fixture to check two outcomes of StateToolBarShown. A service
 * error while the class session opens shows a message box, then returns the machine to Idle with
 * the toolbar hidden. An occupied-frequencies warning that the instructor ignores still opens the
 * session. DialogAnswerer replies to the modal dialogs these paths raise, so each test queues its
 * answer before triggering them.
 */
#include "statemachinefixture.h"

#include "support/dialoganswerer.h"
#include "toolbar/tallyolite.h"

#include <gtest/gtest.h>


TEST(StateToolBarShown, RefusedSessionReportsTheServiceErrorAndReturnsToIdle)
{
    // Each row pairs a service error code and description with the main and informative text the
    // dialog must show. For 422 the description does not appear, and a fixed course-ended message
    // is shown instead.
    const struct {
        int code;
        QString description;
        QString text;
        QString informative;
    } cases[] = {
        {500, QStringLiteral("Server busy"), QStringLiteral("NIMBO Polling Error(500)"), QStringLiteral("Server busy")},
        {422, QStringLiteral("ignored"), QStringLiteral("NIMBO Polling Error"),
         QStringLiteral("This course has ended. Please change the end date to use NIMBO Polling for this course.")},
    };
    for (const auto &c : cases) {
        StateMachineFixture f;
        f.base.m_reportError = true;
        f.base.m_errorToReport.bErr = true;
        f.base.m_errorToReport.appErrCode = c.code;
        f.base.m_errorToReport.appErrDesc = c.description;
        DialogAnswerer answerer;
        // Cancel closes the error dialog so the machine can move on instead of waiting on it.
        answerer.answer(QStringLiteral("Cancel"));
        ASSERT_FALSE(f.openClassSession()) << c.code;
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; })) << c.code;
        EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(c.text)) << c.code;
        EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(c.informative)) << c.code;
        // Every region starts over; the base region goes straight to Idle.
        ASSERT_TRUE(waitFor([&] { return f.active("Idle") && !f.active("StateToolBarShown"); })) << c.code;
        EXPECT_FALSE(f.application->toolbar()->getDisplayWin()) << c.code;
    }
}

TEST(StateToolBarShown, OccupiedFrequenciesOpenTheSessionWhenTheInstructorTakesTheRisk)
{
    StateMachineFixture f;
    ASSERT_TRUE(f.showMainWindow());
    ASSERT_TRUE(f.connectBase());
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ignore);
    f.application->mainWindow()->getAction(MainWindow::StartSession)->trigger();
    ASSERT_TRUE(waitFor([&] { return f.active("StateListenBase"); }));
    // Simulates the base reporting busy frequencies while StateListenBase waits; this raises the
    // warning that the queued Ignore accepts.
    f.base.frequenciesOccupied();
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }));
    ASSERT_TRUE(waitFor([&] { return f.active("StateToolBarShown"); }));
    EXPECT_TRUE(f.active("Occupied"));
    // Exactly one openSession shows that ignoring the warning sent the request once and did not
    // repeat it.
    EXPECT_EQ(f.base.count(QStringLiteral("openSession")), 1);
}
