/*
 * Tests the state that shows the main window on entry. The fixture builds a main window, a
 * controller with its stack and settings, toolbar parts and a fake progress window, and gives them
 * to a StateMainWinShown started under a harness. Each test sets or clears the controller's
 * sppStopAlertChecked flag, enters the state, and checks which of the main window and progress
 * window ends up visible.
 */
#include "core/controllerfixture.h"
#include "app/states/statemainwinshown.h"
#include "fakeprogresswindow.h"
#include "mainwindowparts.h"
#include "stateharness.h"
#include "toolbarparts.h"

#include <gtest/gtest.h>

namespace {

class StateMainWinShownTest : public ::testing::Test
{
protected:
    void start(ISppProgressWindow *progressWindow)
    {
        // start must run before harness.enter(). A null progressWindow is accepted, as the last
        // test shows.
        harness.start(new StateMainWinShown(window.window.get(), &core.controller, parts.toolbar.get(),
                                            progressWindow, harness.parent()));
        window.window->show();
    }

    MainWindowParts window;
    ControllerFixture core;
    // Built from members of core, so it must be declared after core, since members initialise in
    // declaration order.
    ToolbarParts parts{&core.stack, &core.params(), &core.tallyoSettings, &core.actions};
    FakeProgressWindow progress;
    StateHarness harness;
};

} // namespace

TEST_F(StateMainWinShownTest, WithTheFlagClearNothingHappens)
{
    start(&progress);
    ASSERT_TRUE(harness.enter());
    EXPECT_TRUE(window.window->isVisible());
    EXPECT_EQ(progress.displayed, 0);
}

TEST_F(StateMainWinShownTest, AfterASelfPacedSessionTheProgressWindowTakesPrecedence)
{
    start(&progress);
    // Set before entry, the flag makes entry hide the main window, clear the flag and display the
    // progress window once.
    core.controller.sppStopAlertChecked = true;
    ASSERT_TRUE(harness.enter());

    EXPECT_FALSE(window.window->isVisible());
    EXPECT_FALSE(core.controller.sppStopAlertChecked);
    EXPECT_EQ(progress.displayed, 1);
    EXPECT_TRUE(progress.isVisible());

    // With no toolbar shown, rejecting the progress window brings the main window back.
    progress.reject();
    EXPECT_TRUE(window.window->isVisible());
}

TEST_F(StateMainWinShownTest, AnOpenProgressWindowIsNotOpenedAgain)
{
    start(&progress);
    // The progress window is already open, so displayed stays 0, yet entry still hides the main
    // window.
    progress.show();
    core.controller.sppStopAlertChecked = true;
    ASSERT_TRUE(harness.enter());

    EXPECT_FALSE(window.window->isVisible());
    EXPECT_EQ(progress.displayed, 0);
}

TEST_F(StateMainWinShownTest, ClosingTheProgressWindowWithTheToolbarShownKeepsTheMainWindowHidden)
{
    start(&progress);
    core.controller.sppStopAlertChecked = true;
    ASSERT_TRUE(harness.enter());
    parts.toolbar->show();

    progress.reject();
    EXPECT_FALSE(window.window->isVisible());
}

TEST_F(StateMainWinShownTest, WithoutProgressWindowTheMainWindowStays)
{
    start(nullptr);
    core.controller.sppStopAlertChecked = true;
    ASSERT_TRUE(harness.enter());
    EXPECT_TRUE(window.window->isVisible());
}
