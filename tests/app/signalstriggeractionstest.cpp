/*
 * Tests that SignalsTriggerActions turns events from the settings dialog, the loan-clicker dialog,
 * the USB remote and the vote timer into triggered actions of an ActionList. Wiring builds a fresh
 * set of real objects and puts one signal spy on every action. triggered() flattens the spy counts
 * into a list of action ids, so each case compares a whole list. That list shows both which
 * actions fired and how often.
 */
#include "core/actionlist.h"
#include "app/signalstriggeractions.h"
#include "core/basemanagementeventsqt.h"
#include "core/votetimer.h"
#include "support/fakedialog.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QToolBar>

#include <functional>

namespace {

// Members are built in declaration order, so triggers is built after every object it points to and
// destroyed before them. spies starts empty and is filled in the constructor body.
struct Wiring {
    Wiring()
    {
        // Spies are created in id order from 0 to ActionCount - 1, so a spy's index is its action
        // id. triggered() relies on this.
        for (int id = 0; id < ActionList::ActionCount; ++id)
            spies.emplace_back(std::make_unique<QSignalSpy>(actions.action(static_cast<ActionList::ActionIds>(id)),
                                                            &QAction::triggered));
    }
    // Ids of the actions triggered so far, in id order.
    QList<int> triggered() const
    {
        QList<int> ids;
        // A spy at index 3 that fired twice contributes [3, 3]. The list is ordered by id, not by
        // the time of firing.
        for (size_t id = 0; id < spies.size(); ++id)
            for (int n = 0; n < spies[id]->count(); ++n)
                ids << static_cast<int>(id);
        return ids;
    }

    ActionList actions{QStringLiteral("Tallyo Classic")};
    BaseManagementEventsQt usbEvents;
    VoteTimer timer{1, 20};
    FakeDialog loanClicker;
    FakeDialog settingsWidget;
    SignalsTriggerActions triggers{&actions, &usbEvents, nullptr, &timer, &loanClicker, &settingsWidget, nullptr};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

} // namespace

TEST(SignalsTriggerActions, EventsTriggerTheirActions)
{
    // Each case names an event, the call that raises it and the action ids it must trigger. An
    // empty list means the event must trigger nothing.
    struct Case { const char *name; std::function<void(Wiring &)> raise; QList<int> expected; };
    const std::vector<Case> cases = {
        {"settings accepted", [](Wiring &w) { w.settingsWidget.accept(); }, {ActionList::ActionCourseSettings}},
        {"settings rejected", [](Wiring &w) { w.settingsWidget.reject(); }, {ActionList::ActionCourseSettings}},
        {"scan needed", [](Wiring &w) { w.settingsWidget.needScan(); }, {ActionList::ActionScanFrequency}},
        {"loan rejected", [](Wiring &w) { w.loanClicker.reject(); }, {ActionList::ActionLoanClicker}},
        {"loan accepted", [](Wiring &w) { w.loanClicker.accept(); }, {}},
        {"remote start/stop", [](Wiring &w) { w.usbEvents.instructorRemoteCommandStartStopSelect(); },
         {ActionList::ActionStartStop}},
        {"remote results", [](Wiring &w) { w.usbEvents.instructorRemoteCommandShowResults(); },
         {ActionList::ActionShowHideChart}},
        {"remote prev", [](Wiring &w) { w.usbEvents.instructorRemoteCommandPrev(); }, {ActionList::ActionLeftArrow}},
        {"remote prev bis", [](Wiring &w) { w.usbEvents.instructorRemoteCommandPrevBis(); },
         {ActionList::ActionLeftArrow}},
        {"remote next", [](Wiring &w) { w.usbEvents.instructorRemoteCommandNext(); }, {ActionList::ActionRightArrow}},
        {"remote next bis", [](Wiring &w) { w.usbEvents.instructorRemoteCommandNextBis(); },
         {ActionList::ActionRightArrow}},
        {"remote up", [](Wiring &w) { w.usbEvents.instructorRemoteCommandUp(); }, {}},
        {"two quick prev", [](Wiring &w) {
             w.usbEvents.instructorRemoteCommandPrev();
             w.usbEvents.instructorRemoteCommandPrev();
         }, {ActionList::ActionLeftArrow, ActionList::ActionLeftArrow}},
    };
    for (const Case &c : cases) {
        // A new Wiring for each case keeps spy counts from one case out of the next.
        Wiring w;
        c.raise(w);
        EXPECT_EQ(w.triggered(), c.expected) << c.name;
    }
}

TEST(SignalsTriggerActions, RemoteKeysTriggerOnlyEnabledActions)
{
    Wiring w;
    // Disabled actions must not be triggered. Each refused remote key logs "Action not available"
    // once, so two keys log it twice.
    w.actions.action(ActionList::ActionStartStop)->setEnabled(false);
    w.actions.action(ActionList::ActionShowHideChart)->setEnabled(false);
    LogCapture log;
    w.usbEvents.instructorRemoteCommandStartStopSelect();
    w.usbEvents.instructorRemoteCommandShowResults();
    EXPECT_TRUE(w.triggered().isEmpty());
    EXPECT_EQ(log.messages().count(QStringLiteral("Action not available")), 2);

    // Re-enabling only start/stop shows that the same key then triggers its action and logs
    // "Trigger action".
    w.actions.action(ActionList::ActionStartStop)->setEnabled(true);
    log.clear();
    w.usbEvents.instructorRemoteCommandStartStopSelect();
    EXPECT_EQ(w.triggered(), QList<int>{ActionList::ActionStartStop});
    EXPECT_TRUE(log.contains(QStringLiteral("Trigger action")));
}

TEST(SignalsTriggerActions, ACountDownRunningOutStopsThePoll)
{
    Wiring w;
    // A short second length lets the countdown run out well within the two-second wait. Its stop
    // must trigger the start/stop action exactly once.
    w.timer.setSecondLength(5);
    w.timer.start();
    QSignalSpy stopped(&w.timer, &VoteTimer::stopped);
    ASSERT_TRUE(stopped.wait(2000));
    EXPECT_EQ(w.triggered(), QList<int>{ActionList::ActionStartStop});
}
