/*
 * Tests for TallyoLite, the floating toolbar window. setWidgetLayout numbers choose the page,
 * status text, polling state and which buttons are enabled; 4 starts polling, 5 and 0 end it, and
 * 7, 8 and out-of-range numbers have their own rules. Other tests cover the start position, which
 * comes from stored settings and the fixture's screens and falls back to (200, 100) on the usual
 * desktop. They also cover bringing back a window that sits off every screen, sliding left when a
 * poll widens the toolbar, minimising, restyling on the size setting, dragging, Escape and the
 * window flags. Each test builds the toolbar through the fixture, optionally with its own screen
 * rectangles.
 */
#include "support/tempworkingfolder.h"
#include "toolbar/leftbar.h"
#include "toolbar/pollingvotestatewidget.h"
#include "toolbar/statuswidget.h"
#include "toolbar/toolbarfixture.h"
#include "toolbar/votecontrolwidget.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"

#include <QFile>
#include <QAction>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QLabel>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QToolButton>

namespace {

class TallyoLiteTest : public ToolbarFixture
{
};

// The count label of the toolbar's polling panel.
QString labelText(TallyoLite &toolbar)
{
    return toolbar.pollingPanel()->totalVoteNumberLabel()->text();
}

// Counts the polishes of one widget: a re-polish of the toolbar polishes the window itself.
class PolishCounter final : public QProxyStyle
{
public:
    // Counts polish calls for the watched widget only and forwards every call to the base style.
    explicit PolishCounter(QWidget *watched)
        : m_watched(watched)
    {
    }
    using QProxyStyle::polish;
    void polish(QWidget *widget) override
    {
        if (widget == m_watched)
            ++count;
        QProxyStyle::polish(widget);
    }
    int count = 0;

private:
    QWidget *m_watched;
};

} // namespace

TEST_F(TallyoLiteTest, VoteCountFollowsTheCurrentPoll)
{
    TallyoLite &t = build();
    t.newVoteReceived(QStringLiteral("1A2B3C0D"));
    // With no current poll, a received vote leaves the count at 0.
    EXPECT_EQ(labelText(t), QStringLiteral("   0"));

    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    stack.currentVoteSession()->ptrTotalAnswers()->insertAnswers(QStringLiteral("B"), 3, 0, 0);
    t.newVoteReceived(QStringLiteral("1A2B3C0D"));
    EXPECT_EQ(labelText(t), QStringLiteral("   3"));
}

// The polling layout comes after the poll has started: answers counted
// before it, or before the toolbar is minimised or restored during the
// poll, stay shown; a new poll without answers shows 0.
TEST_F(TallyoLiteTest, PollingLayoutShowsThePollsOwnCount)
{
    TallyoLite &t = build();
    // Layout 4 is polling; with no session it shows 0.
    t.setWidgetLayout(4);
    EXPECT_EQ(labelText(t), QStringLiteral("   0"));

    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    stack.currentVoteSession()->ptrTotalAnswers()->insertAnswers(QStringLiteral("B"), 3, 0, 0);
    t.setWidgetLayout(4);
    EXPECT_EQ(labelText(t), QStringLiteral("   3"));
    t.setMinimized(true);
    EXPECT_EQ(labelText(t), QStringLiteral("   3"));
    t.setMinimized(false);
    EXPECT_EQ(labelText(t), QStringLiteral("   3"));

    // Layouts 5 and 0 end the poll, so the new session's empty count shows as 0.
    t.setWidgetLayout(5);
    t.setWidgetLayout(0);
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    t.setWidgetLayout(4);
    EXPECT_EQ(labelText(t), QStringLiteral("   0"));
}

TEST_F(TallyoLiteTest, StatusTextsOfTheStatusLayouts)
{
    TallyoLite &t = build();
    EXPECT_EQ(t.statusWidget()->getStatusText(), QStringLiteral("Initializing"));
    // Layouts 1, 2, 3, 6 and 8 each show the status page with their own text; layout 0 between
    // cases makes each start from the controls.
    const QList<QPair<int, QString>> cases = {
        {1, "Scanning frequency ..."}, {2, "Searching for a base..."}, {3, "Base found. Connecting..."},
        {6, "Roll call"},              {8, "Closing ..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        t.setWidgetLayout(0);
        t.setWidgetLayout(c.first);
        EXPECT_EQ(t.statusWidget()->getStatusText(), c.second);
        EXPECT_TRUE(t.isStatusPageCurrent());
    }
}

TEST_F(TallyoLiteTest, FirstPositionComesFromTheStoredPlace)
{
    struct Case {
        const char *name;
        QList<QRect> screens;
        QPoint stored;
        QPoint expected;
    };
    const QRect main(0, 0, 1920, 1080);
    const QRect leftOfMain(-1280, 0, 1280, 1024);
    // Only (0, 0) counts as nothing stored. A place off every screen, including the gap beside a
    // shorter screen, falls back to 200 right of the leftmost screen's left edge, at 100.
    const QList<Case> cases = {
        {"nothing stored", {main}, {0, 0}, {200, 100}},
        {"nothing stored, screen on the left", {main, leftOfMain}, {0, 0}, {-1080, 100}},
        {"stored on the desktop", {main}, {300, 400}, {300, 400}},
        {"left 0 with a top is a place", {main}, {0, 250}, {0, 250}},
        {"stored on a removed screen", {main}, {2500, 300}, {200, 100}},
        // Inside the bounding box of two screens of different heights, but on neither.
        {"stored in the gap below a shorter screen", {main, QRect(1920, 0, 1280, 600)}, {2000, 900}, {200, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before build, since the place is read when the toolbar is made.
        settings.setToolBarLeft(c.stored.x());
        settings.setToolBarTop(c.stored.y());
        TallyoLite &t = build(c.screens);
        EXPECT_EQ(t.pos(), c.expected);
        EXPECT_EQ(t.getOriginalPosition(), c.expected);
        // The correction is stored only when the toolbar closes.
        EXPECT_EQ(QPoint(settings.getToolBarLeft(), settings.getToolBarTop()), c.stored);
    }
}

TEST_F(TallyoLiteTest, DefaultPlaceAvoidsAGapInTheDesktop)
{
    // Both screens start lower than 100, so (left + 200, 100) lies on neither.
    TallyoLite &t = build({QRect(0, 300, 1920, 1080), QRect(-1280, 400, 1280, 300)});
    // Neither (200, 100) nor (-1080, 100) lies on a screen here; the toolbar lands at (200, 400).
    EXPECT_EQ(t.pos(), QPoint(200, 400));
}

TEST_F(TallyoLiteTest, ResetMovesAndStoresTheDefaultPlace)
{
    settings.setToolBarLeft(700);
    settings.setToolBarTop(500);
    TallyoLite &t = build();
    t.move(900, 600);
    // The reset moves to the default and stores it at once, unlike the correction at start-up;
    // windowClosing then stores wherever the toolbar is.
    settings.emitSignalToMoveToolBar();
    EXPECT_EQ(t.pos(), QPoint(200, 100));
    EXPECT_EQ(settings.getToolBarLeft(), 200);
    EXPECT_EQ(settings.getToolBarTop(), 100);

    t.move(640, 480);
    t.windowClosing();
    EXPECT_EQ(settings.getToolBarLeft(), 640);
    EXPECT_EQ(settings.getToolBarTop(), 480);
}

// The toolbar must always show on some screen: a window that only touches the
// desktop's edge or sits between screens is brought back.
TEST_F(TallyoLiteTest, RectangleCheckRequiresAVisiblePart)
{
    struct Case {
        const char *name;
        QRect window;
        bool moved;
    };
    TallyoLite &t = build({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 600)});
    // The window is 214x48. At x -200, 14 columns stay visible, so it is kept; at -214 its right
    // edge meets column 0, so none is visible. At y 1080 it starts on the first row below the
    // desktop. Across the seam it lies on both screens.
    const QList<Case> cases = {
        {"fully inside", QRect(100, 100, 214, 48), false},
        {"mostly off to the left", QRect(-200, 100, 214, 48), false},
        {"ends exactly at the left edge", QRect(-214, 100, 214, 48), true},
        {"ends exactly at the top edge", QRect(100, -48, 214, 48), true},
        {"one column beyond the left edge", QRect(-215, 100, 214, 48), true},
        {"in the gap below the shorter screen", QRect(2100, 800, 214, 48), true},
        {"across the seam of the two screens", QRect(1800, 300, 214, 48), false},
        {"below the desktop", QRect(100, 1080, 214, 48), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Passed by reference and rewritten to (200, 100) when the check moves the window.
        int x = c.window.x();
        int y = c.window.y();
        EXPECT_EQ(t.validateCoordinateAndChokeToLimit(x, y, c.window.width(), c.window.height()), c.moved);
        EXPECT_EQ(QPoint(x, y), c.moved ? QPoint(200, 100) : c.window.topLeft());
    }
}

TEST_F(TallyoLiteTest, DisplayedToolbarOffTheScreensIsBroughtBack)
{
    TallyoLite &t = build();
    // The right edge ends at column 0, so nothing is on a screen, and showing the window brings it
    // back.
    t.move(-t.width(), 300);
    t.setDisplayWin(true);
    EXPECT_EQ(t.pos(), QPoint(200, 100));

    // A 10 ms periodic check brings back a window moved off the screens without any other call.
    t.setCheckInterval(10);
    t.move(3000, 3000);
    EXPECT_TRUE(QTest::qWaitFor([&t] { return t.pos() == QPoint(200, 100); }, 2000));
    t.setDisplayWin(false);
    EXPECT_FALSE(t.isVisible());
}

TEST_F(TallyoLiteTest, LayoutsOutsideOneToEightBehaveAsZero)
{
    TallyoLite &t = build();
    // Layout 4 first puts the toolbar into polling, so each number shows a full reset;
    // currentLayout keeps the raw number.
    for (const int layout : {0, 9, -1, 100, -7}) {
        SCOPED_TRACE(layout);
        t.setWidgetLayout(4);
        ASSERT_TRUE(t.getPolling());
        t.setWidgetLayout(layout);
        EXPECT_EQ(t.currentLayout(), layout);
        EXPECT_FALSE(t.getPolling());
        EXPECT_FALSE(t.isStatusPageCurrent());
        EXPECT_TRUE(t.panelStack()->isHidden());
        EXPECT_FALSE(t.controlsPage()->isHidden());
        EXPECT_TRUE(t.getLeftBar()->closeButton()->isEnabled());
        EXPECT_TRUE(t.m_voteControlWidget->voteTriggerButton()->isEnabled());
        EXPECT_FALSE(t.m_voteControlWidget->voteTriggerButton()->isChecked());
        EXPECT_FALSE(t.m_voteControlWidget->isPolling());
    }
}

// The frequency reminder's layout leaves the page, the window's style and the
// start/stop button as the click that asked for the poll left them; it only
// disables the controls and the left bar and keeps the place to return to.
TEST_F(TallyoLiteTest, FrequencyAlertLayoutKeepsPageAndButtonWithoutRepolish)
{
    TallyoLite &t = build();
    t.setWidgetLayout(0);
    t.show();
    t.move(700, 300);
    PolishCounter counter(&t);
    t.setStyle(&counter);
    // Lets pending polishes run before the count is zeroed, so only those caused by layout 7 are
    // counted.
    QCoreApplication::processEvents();
    QToolButton *startStop = t.m_voteControlWidget->voteTriggerButton();
    // As the instructor's click on the start/stop button leaves it.
    startStop->setChecked(true);
    // Recorded so layout 7 can be shown to leave both pages as they were.
    const bool controlsHidden = t.controlsPage()->isHidden();
    const bool panelHidden = t.panelStack()->isHidden();
    counter.count = 0;

    t.setWidgetLayout(7);
    EXPECT_EQ(t.currentLayout(), 7);
    EXPECT_TRUE(startStop->isChecked());
    EXPECT_FALSE(startStop->isEnabled());
    EXPECT_FALSE(t.getLeftBar()->closeButton()->isEnabled());
    EXPECT_FALSE(t.isStatusPageCurrent());
    EXPECT_EQ(t.controlsPage()->isHidden(), controlsHidden);
    EXPECT_EQ(t.panelStack()->isHidden(), panelHidden);
    EXPECT_EQ(t.getOriginalPosition(), QPoint(700, 300));
    EXPECT_EQ(counter.count, 0);

    // The counter sees a layout that does re-polish.
    t.setWidgetLayout(6);
    EXPECT_GT(counter.count, 0);
    // Destroys the toolbar while `counter`, its style, still exists; the local counter is
    // destroyed at the end of the test body, before the fixture's members.
    toolbar.reset();
}

TEST_F(TallyoLiteTest, PollStartsSlidesLeftAndReturnsAfterwards)
{
    TallyoLite &t = build();
    t.setWidgetLayout(0);
    t.show();
    t.move(1800, 300);
    t.setWidgetLayout(4);
    QCoreApplication::processEvents();
    // Left bar 40, plus 174, plus the polling panel's 186: 400 columns in all.
    ASSERT_EQ(t.width(), 40 + 174 + 186);
    // 1800 + 400 would pass the screen's last column, 1919, so the toolbar slides to 1519 and
    // keeps 1800 as its return place.
    EXPECT_EQ(t.pos(), QPoint(1919 - t.width(), 300));
    EXPECT_EQ(t.getOriginalPosition(), QPoint(1800, 300));
    EXPECT_FALSE(t.getLeftBar()->closeButton()->isEnabled());
    EXPECT_TRUE(t.m_voteControlWidget->voteTriggerButton()->isChecked());

    // Layout 5 keeps the close button disabled and disables start/stop; layout 0 moves the toolbar
    // back to 1800.
    t.setWidgetLayout(5);
    EXPECT_FALSE(t.getLeftBar()->closeButton()->isEnabled());
    EXPECT_FALSE(t.m_voteControlWidget->voteTriggerButton()->isEnabled());
    t.setWidgetLayout(0);
    EXPECT_EQ(t.pos(), QPoint(1800, 300));
}

TEST_F(TallyoLiteTest, MinimisingDuringAPollKeepsTheControls)
{
    TallyoLite &t = build();
    t.setWidgetLayout(0);
    t.setWidgetLayout(4);
    // Minimising during a poll keeps the controls and the panel shown and changes the button's
    // tool tip.
    t.setMinimized(true);
    EXPECT_TRUE(t.getLeftBar()->minimizeButton()->isChecked());
    EXPECT_EQ(t.getLeftBar()->minimizeButton()->toolTip(), QStringLiteral("Maximize toolbar"));
    EXPECT_FALSE(t.m_voteControlWidget->isHidden());
    EXPECT_FALSE(t.controlsPage()->isHidden());
    EXPECT_FALSE(t.panelStack()->isHidden());

    // Once the poll ends while minimised, the controls hide; restoring shows them again.
    t.setWidgetLayout(0);
    EXPECT_TRUE(t.m_voteControlWidget->isHidden());
    EXPECT_TRUE(t.controlsPage()->isHidden());
    t.setMinimized(false);
    EXPECT_FALSE(t.getLeftBar()->minimizeButton()->isChecked());
    EXPECT_EQ(t.getLeftBar()->minimizeButton()->toolTip(), QStringLiteral("Minimize toolbar"));
    EXPECT_FALSE(t.controlsPage()->isHidden());
}

TEST_F(TallyoLiteTest, ClosingLayoutForgetsThePlace)
{
    TallyoLite &t = build();
    t.move(500, 500);
    // The closing layout sets the return place to (0, 0), and leaving it moves the toolbar there.
    t.setWidgetLayout(8);
    EXPECT_EQ(t.getOriginalPosition(), QPoint(0, 0));
    t.setWidgetLayout(0);
    EXPECT_EQ(t.pos(), QPoint(0, 0));
}

TEST_F(TallyoLiteTest, ScreenCountChangeMovesToTheDefaultAndLogs)
{
    // Keeps errorlog.txt in a scratch folder, so the log read below holds only this test's lines.
    TempWorkingFolder folder;
    TallyoLite &t = build();
    t.move(1500, 900);
    // One smaller screen: (1500, 900) lies off it, so the toolbar moves to the default and logs
    // the change.
    desktop->setScreens({QRect(0, 0, 1280, 800)});
    desktop->announceScreenCount();
    EXPECT_EQ(t.pos(), QPoint(200, 100));
    EXPECT_EQ(t.getOriginalPosition(), QPoint(200, 100));
    const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("errorlog.txt")));
    EXPECT_EQ(log.count(QStringLiteral("Debug: TallyoLite::desktopDisplayResolutionChanged()")), 4);
    EXPECT_TRUE(log.contains(QStringLiteral("newScreenCount=1, m_sceenCount=1, x=1500, y=900")));
}

TEST_F(TallyoLiteTest, DragMovesAndSetsTheReturnPlace)
{
    TallyoLite &t = build();
    t.move(300, 300);
    // Pressing at global (305, 305) and moving to (405, 355) shifts the window by (100, 50), from
    // (300, 300) to (400, 350); the release makes that the return place.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(305, 305), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&t, &press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), QPointF(405, 355), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&t, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(405, 355), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&t, &release);
    EXPECT_EQ(t.pos(), QPoint(400, 350));
    EXPECT_EQ(t.getOriginalPosition(), QPoint(400, 350));
}

TEST_F(TallyoLiteTest, EscapeDoesNotCloseTheToolbar)
{
    TallyoLite &t = build();
    t.setDisplayWin(true);
    t.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&t, &escape);
    // Escape is left unaccepted, and the window stays visible.
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_TRUE(t.isVisible());
}

TEST_F(TallyoLiteTest, SizeSettingRestylesTheOpenToolbar)
{
    TallyoLite &t = build();
    EXPECT_EQ(t.getLeftBar()->size(), QSize(40, 48));
    // false selects the small size; the signal makes the open toolbar restyle.
    settings.setToolBarSize(false);
    emit settings.settingsUpdatedSignal(false, false);
    EXPECT_EQ(t.getLeftBar()->size(), QSize(30, 36));
    EXPECT_EQ(t.getLeftBar()->closeButton()->geometry(), QRect(10, 5, 10, 10));
    EXPECT_EQ(t.getLeftBar()->minimizeButton()->geometry(), QRect(10, 21, 10, 10));
    EXPECT_EQ(t.styleSheet(), style.getSmallStyleSheet());
    t.show();
    // Checked only after show.
    EXPECT_EQ(t.m_voteControlWidget->showBarchartButton()->geometry(), QRect(73, 6, 24, 24));
    EXPECT_EQ(t.m_voteControlWidget->voteTriggerButton()->geometry(), QRect(1, 6, 66, 24));
    EXPECT_EQ(t.m_voteControlWidget->size(), QSize(130, 36));
    t.switchSppNormalStyle();
    EXPECT_EQ(t.styleSheet(), style.getSppNormalStyleSheet());
    t.switchNormalStyle();
    EXPECT_EQ(t.statusWidget()->size(), QSize(174, 48));
    EXPECT_EQ(t.styleSheet(), style.getNormalStyleSheet());
}

TEST_F(TallyoLiteTest, LeftBarClicksTriggerMinimiseAndCloseActions)
{
    TallyoLite &t = build();
    QSignalSpy minimize(actions.action(ActionList::ActionMinimizeApplication), &QAction::triggered);
    QSignalSpy close(actions.action(ActionList::ActionCloseToolbar), &QAction::triggered);
    t.getLeftBar()->minimizeButton()->click();
    t.getLeftBar()->closeButton()->click();
    EXPECT_EQ(minimize.count(), 1);
    EXPECT_EQ(close.count(), 1);
    // While polling, the close button is disabled, so the click triggers nothing and the count
    // stays 1.
    t.setWidgetLayout(4);
    t.getLeftBar()->closeButton()->click();
    EXPECT_EQ(close.count(), 1);
}

TEST_F(TallyoLiteTest, FloatsOnTopWithoutFrameOrFocus)
{
    TallyoLite &t = build();
    EXPECT_EQ(t.objectName(), QStringLiteral("TallyoLiteGUI"));
    EXPECT_TRUE(t.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(t.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(t.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(t.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Tallyo"));
    // setProperty returns true only for a declared Qt property, so these calls show that minimized
    // and polling are declared properties.
    EXPECT_TRUE(t.setProperty("minimized", true));
    EXPECT_TRUE(t.getMinimized());
    EXPECT_TRUE(t.setProperty("polling", true));
    EXPECT_TRUE(t.property("polling").toBool());
    EXPECT_FALSE(t.property("displayWin").toBool());
}
