/*
 * Tests for the polling panel built from the fixture's actions, timer and style. They cover the
 * four-column vote count, the add and subtract time buttons that appear only for a count-down
 * timer, the time label that refreshes only while a poll runs, the buttons that trigger the timer
 * actions, sizes per toolbar style, and the stopped panel's text.
 */
#include "toolbar/pollingstoppedstatewidget.h"
#include "toolbar/pollingvotestatewidget.h"
#include "toolbar/toolbarfixture.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {
class PollingVoteStateWidgetTest : public ToolbarFixture
{
protected:
    PollingVoteStateWidget panel{&actions, &timer, &style};
    // The clock value returned by the lambda installed in the refresh test.
    qint64 now = 0;
};
} // namespace

TEST_F(PollingVoteStateWidgetTest, CountIsRightJustifiedToFourCharacters)
{
    // Counts are padded to four columns; 12345 is wider and stays whole.
    const QList<QPair<int, QString>> cases = {
        {0, "   0"}, {7, "   7"}, {123, " 123"}, {9999, "9999"}, {12345, "12345"}};
    for (const auto &c : cases) {
        panel.setTotalVoteNumberLabel(c.first);
        EXPECT_EQ(panel.totalVoteNumberLabel()->text(), c.second);
    }
}

TEST_F(PollingVoteStateWidgetTest, TimeButtonsOnlyForACountDown)
{
    panel.refreshUiOnStartVotes(false);
    EXPECT_TRUE(panel.addTimeButton()->isHidden());
    EXPECT_TRUE(panel.subtractTimeButton()->isHidden());
    panel.refreshUiOnStopVotes();

    // A first argument of 60 makes a count-down timer, which shows the time buttons; the fixture's
    // timer shows none.
    VoteTimer countDown{60, 10};
    PollingVoteStateWidget timed{&actions, &countDown, &style};
    timed.refreshUiOnStartVotes(false);
    EXPECT_FALSE(timed.addTimeButton()->isHidden());
    EXPECT_TRUE(timed.addTimeButton()->isEnabled());
    EXPECT_FALSE(timed.subtractTimeButton()->isHidden());
    timed.refreshUiOnStopVotes();
}

TEST_F(PollingVoteStateWidgetTest, TimeIsRefreshedWhileThePollRunsOnly)
{
    // The timer reads the test's `now`, and the panel refreshes every 5 ms. The label starts at
    // 00:00 and reads 01:05 once a refresh runs after `now` reaches 65000 ms.
    timer.setClock([this] { return now; });
    timer.start();
    panel.setRefreshInterval(5);
    panel.refreshUiOnStartVotes(false);
    EXPECT_EQ(panel.timerLabel()->text(), QStringLiteral("00:00"));
    EXPECT_FALSE(panel.isHidden());
    now = 65000;
    EXPECT_TRUE(QTest::qWaitFor([this] { return panel.timerLabel()->text() == QLatin1String("01:05"); }, 2000));
    panel.refreshUiOnStopVotes();
    EXPECT_FALSE(panel.isRefreshing());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(panel.addTimeButton()->isEnabled());
    // After the stop, moving the clock to 125000 ms and waiting 20 ms leaves 01:05, so no refresh
    // ran.
    now = 125000;
    QTest::qWait(20);
    EXPECT_EQ(panel.timerLabel()->text(), QStringLiteral("01:05"));
}

TEST_F(PollingVoteStateWidgetTest, TimeButtonsTriggerTheTimerActionsOnce)
{
    // Each spy counts its action's triggered signals, so one click must give exactly one.
    QSignalSpy increase(actions.action(ActionList::ActionIncreaseTimer), &QAction::triggered);
    QSignalSpy decrease(actions.action(ActionList::ActionDecreaseTimer), &QAction::triggered);
    panel.addTimeButton()->click();
    EXPECT_EQ(increase.count(), 1);
    EXPECT_EQ(decrease.count(), 0);
    panel.subtractTimeButton()->click();
    EXPECT_EQ(decrease.count(), 1);
}

TEST_F(PollingVoteStateWidgetTest, SizesFollowTheToolbarSize)
{
    panel.switchSmallStyle();
    // The small style uses 140x36 and the normal style 186x48, with child geometry following.
    EXPECT_EQ(panel.size(), QSize(140, 36));
    EXPECT_EQ(panel.totalVoteNumberLabel()->geometry(), QRect(75, 9, 49, 18));
    panel.switchNormalStyle();
    EXPECT_EQ(panel.size(), QSize(186, 48));
    EXPECT_EQ(panel.addTimeButton()->geometry(), QRect(86, 12, 12, 12));
}

TEST_F(PollingVoteStateWidgetTest, StoppedPanelReadsPollingStopped)
{
    PollingStoppedStateWidget stopped;
    EXPECT_TRUE(stopped.isHidden());
    // Looked up by object name, so renaming the label breaks this test.
    auto *label = stopped.findChild<QLabel *>(QStringLiteral("statusStoppedLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Polling stopped"));
}
