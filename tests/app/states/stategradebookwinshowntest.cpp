/*
 * Tests StateGradebookWinShown, built with only the main window and an optional fake gradebook
 * window, all other dependencies null. Entry hides the main window and sends the gradebook "true"
 * while it is still hidden, then shows it. Exit changes neither window. Without a gradebook, entry
 * leaves the main window visible.
 */
#include "app/states/stategradebookwinshown.h"
#include "fakedisplaywindow.h"
#include "mainwindowparts.h"
#include "stateharness.h"

#include <gtest/gtest.h>

namespace {

class StateGradebookWinShownTest : public ::testing::Test
{
protected:
    void start(QWidget *gradebook)
    {
        harness.start(new StateGradebookWinShown(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, window.window.get(), gradebook, nullptr, nullptr,
                                                 harness.parent()));
        // The main window is shown first so that hiding it on entry can be observed.
        window.window->show();
    }

    MainWindowParts window;
    FakeDisplayWindow gradebook;
    StateHarness harness;
};

} // namespace

TEST_F(StateGradebookWinShownTest, EntryHidesTheMainWindowAndShowsTheGradebook)
{
    start(&gradebook);
    ASSERT_TRUE(harness.enter());

    EXPECT_FALSE(window.window->isVisible());
    EXPECT_EQ(gradebook.received, QStringList{QStringLiteral("true")});
    EXPECT_FALSE(gradebook.visibleWhenSet);
    EXPECT_TRUE(gradebook.isVisible());
}

TEST_F(StateGradebookWinShownTest, ExitLeavesTheWindowsAsTheyAre)
{
    start(&gradebook);
    ASSERT_TRUE(harness.enter());
    ASSERT_TRUE(harness.leave());

    EXPECT_TRUE(gradebook.isVisible());
    EXPECT_FALSE(window.window->isVisible());
    EXPECT_EQ(gradebook.received, QStringList{QStringLiteral("true")});
}

TEST_F(StateGradebookWinShownTest, WithoutGradebookTheMainWindowStays)
{
    start(nullptr);
    ASSERT_TRUE(harness.enter());
    EXPECT_TRUE(window.window->isVisible());
}
