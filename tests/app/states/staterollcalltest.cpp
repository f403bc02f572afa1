/*
 * Tests StateRollCall on its own, using a controller fixture with a USB base and a cloud base,
 * toolbar parts and a recording roll-call window. Entry starts roll call on the bases, switches
 * the toolbar layout, and loads and shows the window. Exit cleans the window's data, accepts the
 * dialog, clears the current vote session, restarts the bases and resets the toolbar. The
 * recording window logs each call in order so tests can compare the exact sequence. Its
 * closeClicked calls Controller::stopRollCall, so a failed load or a missing window ends roll call
 * during entry.
 */
#include "core/controllerfixture.h"
#include "app/states/staterollcall.h"
#include "rollcall/irollcallwindow.h"
#include "stateharness.h"
#include "support/tempworkingfolder.h"
#include "toolbarparts.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

// A roll-call window that records what the state asks of it; closeClicked
// stops roll call on the bases as the real window does.
class RecordingRollCallWindow final : public QDialog, public IRollCallWindow
{
public:
    // The controller is not owned and must outlive the window; the fixture declares core before
    // window to ensure this.
    explicit RecordingRollCallWindow(Controller *controller) : m_controller(controller) {}

    // Returning loads lets a test make loading fail, and the state then calls closeClicked at
    // once.
    bool loadData() override
    {
        calls << QStringLiteral("loadData");
        return loads;
    }
    void closeClicked() override
    {
        calls << QStringLiteral("closeClicked");
        m_controller->stopRollCall();
    }
    void cleanData() override { calls << QStringLiteral("cleanData"); }
    // Gives the state this object as its dialog, so tests check visibility and result on it
    // directly.
    QDialog *dialog() override { return this; }

    bool loads = true;
    QStringList calls;

private:
    Controller *m_controller;
};

class StateRollCallTest : public ::testing::Test
{
protected:
    StateRollCallTest()
    {
        // Small finish delays keep the roll-call stop during leave() quick.
        core.controller.setFinishDelays(5, 5);
        usb = core.add(TallyoInterface::UsbBase);
        cloud = core.add(TallyoInterface::NimboBase);
        // Set to true so the exit test can see it cleared.
        parts.toolbar->setProperty("polling", true);
    }
    void start(IRollCallWindow *rollCallWindow)
    {
        harness.start(new StateRollCall(rollCallWindow, &core.controller, &core.stack, parts.toolbar.get(),
                                        harness.parent()));
    }

    TempWorkingFolder folder;
    ControllerFixture core;
    ToolbarParts parts{&core.stack, &core.params(), &core.tallyoSettings, &core.actions};
    FakeVoteBase *usb = nullptr;
    FakeVoteBase *cloud = nullptr;
    RecordingRollCallWindow window{&core.controller};
    StateHarness harness;
};

} // namespace

TEST_F(StateRollCallTest, EntryStartsRollCallAndShowsTheWindow)
{
    start(&window);
    ASSERT_TRUE(harness.enter());

    EXPECT_EQ(usb->count(QStringLiteral("startVotes")), 1);
    // Roll call starts on the USB base only; the cloud base receives no startVotes.
    EXPECT_EQ(cloud->count(QStringLiteral("startVotes")), 0);
    // Entry switches the toolbar to layout 6, and exit returns it to 0.
    EXPECT_EQ(parts.toolbar->currentLayout(), 6);
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("loadData")});
    EXPECT_TRUE(window.isVisible());
}

TEST_F(StateRollCallTest, ExitStoresTheRollCallAndRestartsTheBases)
{
    start(&window);
    ASSERT_TRUE(harness.enter());
    ASSERT_NE(core.stack.currentVoteSession(), nullptr);
    ASSERT_TRUE(harness.leave());

    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("loadData"), QStringLiteral("cleanData")}));
    EXPECT_FALSE(window.isVisible());
    // Exit accepts the dialog rather than rejecting it.
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(core.stack.currentVoteSession(), nullptr);
    EXPECT_EQ(usb->count(QStringLiteral("reStart")), 1);
    EXPECT_EQ(cloud->count(QStringLiteral("reStart")), 1);
    EXPECT_EQ(parts.toolbar->currentLayout(), 0);
    EXPECT_FALSE(parts.toolbar->property("polling").toBool());
}

TEST_F(StateRollCallTest, UnloadableDataStopsTheRollCallAtOnce)
{
    window.loads = false;
    start(&window);
    ASSERT_TRUE(harness.enter());

    // closeClicked follows loadData at once, and the window is never shown.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("loadData"), QStringLiteral("closeClicked")}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(usb->count(QStringLiteral("stopVotes")), 1);

    ASSERT_TRUE(harness.leave());
    EXPECT_TRUE(window.calls.contains(QStringLiteral("cleanData")));
    EXPECT_EQ(usb->count(QStringLiteral("reStart")), 1);
    EXPECT_EQ(parts.toolbar->currentLayout(), 0);
}

TEST_F(StateRollCallTest, WithoutWindowTheRollCallEndsAtOnce)
{
    // With a null window, entry starts and then stops roll call itself, and exit still restarts
    // the bases.
    start(nullptr);
    ASSERT_TRUE(harness.enter());
    EXPECT_EQ(usb->count(QStringLiteral("startVotes")), 1);
    EXPECT_EQ(usb->count(QStringLiteral("stopVotes")), 1);

    ASSERT_TRUE(harness.leave());
    EXPECT_EQ(usb->count(QStringLiteral("reStart")), 1);
    EXPECT_EQ(parts.toolbar->currentLayout(), 0);
}
