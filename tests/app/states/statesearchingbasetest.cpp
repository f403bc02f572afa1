/*
 * Checks that entering StateSearchingBase switches the toolbar it was built with to widget layout
 * 2, and that a state built with a null toolbar still enters and does nothing.
 */
#include "core/controllerfixture.h"
#include "app/states/statesearchingbase.h"
#include "stateharness.h"
#include "support/tempworkingfolder.h"
#include "toolbarparts.h"

#include <gtest/gtest.h>

TEST(StateSearchingBaseTest, EntryShowsTheSearchingLayout)
{
    TempWorkingFolder folder;
    ControllerFixture core;
    ToolbarParts parts(&core.stack, &core.params(), &core.tallyoSettings, &core.actions);
    // Starting from layout 0 means the later check for layout 2 shows that entering the state made
    // the change.
    parts.toolbar->setWidgetLayout(0);
    StateHarness harness;
    harness.start(new StateSearchingBase(parts.toolbar.get(), harness.parent()));

    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(parts.toolbar->currentLayout(), 2);
}

TEST(StateSearchingBaseTest, WithoutToolbarEntryDoesNothing)
{
    StateHarness harness;
    harness.start(new StateSearchingBase(nullptr, harness.parent()));
    EXPECT_TRUE(harness.enter());
}
