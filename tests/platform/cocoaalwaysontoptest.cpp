/*
 * Checks that applying a numeric code to a widget through CocoaAlwaysOnTop sets the style mask,
 * window level and key-window behaviour listed in a table, and that these settings show up as Qt
 * window flags and attributes. It also covers the modal codes. RunModal blocks in a nested run
 * until StopModal is applied from inside that run. StopModal with no run in progress changes
 * nothing. Deleting the window during its run ends the run. Each table case starts from a fresh
 * standard window, so no earlier code's mask or level carries over.
 */
#include "platform/cocoaalwaysontop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

namespace {

// A titled, closable, miniaturizable, resizable window: style mask 0x0F.
std::unique_ptr<QWidget> standardWindow()
{
    // Every case relies on a new plain widget reporting the standard mask; checking it here makes
    // a failure point at the starting state rather than at the code under test.
    auto widget = std::make_unique<QWidget>();
    EXPECT_EQ(CocoaAlwaysOnTop::styleMask(widget.get()), 0x0F);
    return widget;
}

} // namespace

TEST(CocoaAlwaysOnTop, CodesGiveTheirStyleMaskLevelAndKeyBehaviour)
{
    // One row per code, giving the mask, level and key behaviour expected after that code is
    // applied to a standard window; 99 is a code with no row of its own and expects the starting
    // mask at normal level.
    struct Case { int code; int mask; int level; bool keyOnlyIfNeeded; };
    const Case cases[] = {
        {0, 0x0F, CocoaAlwaysOnTop::PopUpMenuLevel, false},
        {1, 0x8F, CocoaAlwaysOnTop::NormalLevel, false},
        {2, 0x00, CocoaAlwaysOnTop::PopUpMenuLevel, false},
        {3, 0x84, CocoaAlwaysOnTop::PopUpMenuLevel, true},
        {4, 0x84, CocoaAlwaysOnTop::PopUpMenuLevel, false},
        {5, 0x9F, CocoaAlwaysOnTop::PopUpMenuLevel, true},
        {6, 0x93, CocoaAlwaysOnTop::PopUpMenuLevel, true},
        {9, 0x87, CocoaAlwaysOnTop::PopUpMenuLevel, false},
        {10, 0x0F, CocoaAlwaysOnTop::NormalLevel, true},
        {12, 0x0F, CocoaAlwaysOnTop::NormalLevel, false},
        {13, 0x0F, CocoaAlwaysOnTop::NormalLevel, false},
        {99, 0x0F, CocoaAlwaysOnTop::NormalLevel, false},
    };
    for (const Case &c : cases) {
        auto widget = standardWindow();
        // The object is a temporary used only for its effect on the widget; the static accessors
        // below read the state back from the widget, so that state must outlive the object.
        CocoaAlwaysOnTop(widget.get(), c.code);
        EXPECT_EQ(CocoaAlwaysOnTop::styleMask(widget.get()), c.mask) << "code " << c.code;
        EXPECT_EQ(CocoaAlwaysOnTop::level(widget.get()), c.level) << "code " << c.code;
        EXPECT_EQ(CocoaAlwaysOnTop::becomesKeyOnlyIfNeeded(widget.get()), c.keyOnlyIfNeeded) << "code " << c.code;
    }
}

TEST(CocoaAlwaysOnTop, MaskBecomesQtWindowFlagsAndAShownWindowStaysShown)
{
    QWidget toolbar;
    toolbar.show();
    // Applied to a window that is already shown: the checks require it to stay visible while
    // gaining stay-on-top, frameless and show-without-activating.
    CocoaAlwaysOnTop(&toolbar, CocoaAlwaysOnTop::OnTopNonactivatingNoTitleBar);
    EXPECT_TRUE(toolbar.isVisible());
    EXPECT_TRUE(toolbar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toolbar.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_ShowWithoutActivating));

    QWidget dialog;
    // Applied to a widget that was never shown: the code gives it the tool window type with a
    // close button and a frame, but must not show it.
    CocoaAlwaysOnTop(&dialog, CocoaAlwaysOnTop::OnTopNonactivatingClosable);
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CocoaAlwaysOnTop, RunModalBlocksUntilStopModal)
{
    QWidget dialog;
    bool stoppedWhileRunning = false;
    // A zero-delay timer fires only once an event loop runs, so this lambda runs inside the nested
    // run that RunModal starts; it checks the run's state and then ends it.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        stoppedWhileRunning = true;
        CocoaAlwaysOnTop(&dialog, CocoaAlwaysOnTop::StopModal);
    });
    // Returns only after the timer's StopModal has ended the run; afterwards the depth is back to
    // zero and the application modality set for the run is undone.
    CocoaAlwaysOnTop(&dialog, CocoaAlwaysOnTop::RunModal);
    EXPECT_TRUE(stoppedWhileRunning);
    EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 0);
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
}

TEST(CocoaAlwaysOnTop, StopModalWithoutARunDoesNothing)
{
    QWidget dialog;
    // With no run in progress, the depth stays at zero instead of going negative.
    CocoaAlwaysOnTop(&dialog, CocoaAlwaysOnTop::StopModal);
    EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 0);
}

TEST(CocoaAlwaysOnTop, AWindowDestroyedDuringItsModalRunEndsTheRun)
{
    // Allocated on the heap so that the timer can delete it while RunModal is still waiting on it;
    // the run must notice the destruction and return instead of blocking forever.
    auto *dialog = new QWidget;
    QTimer::singleShot(0, [dialog] { delete dialog; });
    CocoaAlwaysOnTop(dialog, CocoaAlwaysOnTop::RunModal);
    EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 0);
}
