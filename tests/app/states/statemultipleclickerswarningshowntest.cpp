/*
 * Checks that entering StateMultipleClickersWarningShown sends the warning window one "true" on
 * each entry, and that entry also works when there is no warning window.
 */
#include "app/states/statemultipleclickerswarningshown.h"
#include "fakedisplaywindow.h"
#include "stateharness.h"

#include <gtest/gtest.h>

TEST(StateMultipleClickersWarningShownTest, EntryAsksTheWarningToDisplayItself)
{
    FakeDisplayWindow warning;
    StateHarness harness;
    // Only the tenth argument, the warning, is given and every other collaborator is null, so
    // entry needs nothing but the warning.
    harness.start(new StateMultipleClickersWarningShown(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, &warning, nullptr, nullptr,
                                                        harness.parent()));
    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(warning.received, QStringList{QStringLiteral("true")});

    // Leaving and entering again appends a second "true" instead of replacing the first.
    ASSERT_TRUE(harness.leave());
    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(warning.received, (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
}

TEST(StateMultipleClickersWarningShownTest, WithoutWarningEntryDoesNothing)
{
    StateHarness harness;
    harness.start(new StateMultipleClickersWarningShown(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        harness.parent()));
    // With every argument null, entry still completes.
    EXPECT_TRUE(harness.enter());
}
