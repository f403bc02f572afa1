/*
 * Entering StateConnectingBase switches the toolbar to layout 3. The toolbar starts from layout 0,
 * so the change is visible. Built with no toolbar, the state still completes its entry without
 * doing anything.
 */
#include "core/controllerfixture.h"
#include "app/states/stateconnectingbase.h"
#include "stateharness.h"
#include "support/tempworkingfolder.h"
#include "toolbarparts.h"

#include <gtest/gtest.h>

TEST(StateConnectingBaseTest, EntryShowsTheConnectingLayout)
{
    TempWorkingFolder folder;
    ControllerFixture core;
    ToolbarParts parts(&core.stack, &core.params(), &core.tallyoSettings, &core.actions);
    parts.toolbar->setWidgetLayout(0);
    StateHarness harness;
    harness.start(new StateConnectingBase(parts.toolbar.get(), harness.parent()));

    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(parts.toolbar->currentLayout(), 3);
}

TEST(StateConnectingBaseTest, WithoutToolbarEntryDoesNothing)
{
    StateHarness harness;
    harness.start(new StateConnectingBase(nullptr, harness.parent()));
    EXPECT_TRUE(harness.enter());
}
