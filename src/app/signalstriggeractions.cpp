/*
 * Wires signals from the remote-control events, the vote timer and two dialogs to actions of the
 * action list, so each such event runs the same action a menu or toolbar command would. Everything
 * is connected once, from the constructor, and each connection whose sender is null is skipped.
 * The remote's start/stop and show-results keys go through a check that the action is enabled,
 * while its previous and next keys and the timer's stop trigger their actions directly.
 */
#include "app/signalstriggeractions.h"

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/votetimer.h"
#include "platform/loghandlers.h"

#include <QAction>

SignalsTriggerActions::SignalsTriggerActions(ActionList *actionList, BaseManagementEventsQt *usbEvents,
                                             VoteEventsQtSignals *voteEvents, VoteTimer *voteTimer,
                                             QObject *loanClicker, QObject *settingsWidget, QObject *leftBar)
    : m_actionList(actionList)
    , m_usbEvents(usbEvents)
    , m_voteEvents(voteEvents)
    , m_voteTimer(voteTimer)
    , m_loanClicker(loanClicker)
    , m_settingsWidget(settingsWidget)
    , m_leftBar(leftBar)
{
    // The connections are made here, so the actions must already exist in the action list when
    // this object is built.
    connectsSignalsToActions();
}

void SignalsTriggerActions::connectsSignalsToActions()
{
    QAction *courseSettings = m_actionList->action(ActionList::ActionCourseSettings);
    QAction *startStop = m_actionList->action(ActionList::ActionStartStop);
    QAction *leftArrow = m_actionList->action(ActionList::ActionLeftArrow);
    QAction *rightArrow = m_actionList->action(ActionList::ActionRightArrow);
    // Both accepting and rejecting the settings dialog trigger the course-settings action, so
    // closing it either way runs that one action.
    if (m_settingsWidget) {
        connect(m_settingsWidget, SIGNAL(accepted()), courseSettings, SLOT(trigger()));
        connect(m_settingsWidget, SIGNAL(rejected()), courseSettings, SLOT(trigger()));
    }
    if (m_loanClicker)
        connect(m_loanClicker, SIGNAL(rejected()), m_actionList->action(ActionList::ActionLoanClicker),
                SLOT(trigger()));
    if (m_settingsWidget)
        connect(m_settingsWidget, SIGNAL(scanNeededSignal()),
                m_actionList->action(ActionList::ActionScanFrequency), SLOT(trigger()));
    if (m_usbEvents) {
        // These two keys reach their action through triggerIfEnabled, so a press while the action
        // is disabled only logs a line and does nothing else.
        connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandStartStopSelectSignal, this,
                &SignalsTriggerActions::triggerActionStartIfEnabled);
        connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandShowResultsSignal, this,
                &SignalsTriggerActions::triggerActionChartIfEnabled);
    }
    if (m_voteTimer)
        connect(m_voteTimer, &VoteTimer::stopped, startStop, &QAction::trigger);
    // Every connection below needs the remote events as sender, so without them nothing more is
    // connected.
    if (!m_usbEvents)
        return;
    connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandPrevSignal, leftArrow, &QAction::trigger);
    connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandPrevBisSignal, leftArrow,
            &QAction::trigger);
    connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandNextSignal, rightArrow, &QAction::trigger);
    connect(m_usbEvents, &BaseManagementQtSignals::instructorRemoteCommandNextBisSignal, rightArrow,
            &QAction::trigger);
}

void SignalsTriggerActions::triggerIfEnabled(int actionId)
{
    QAction *action = m_actionList->action(static_cast<ActionList::ActionIds>(actionId));
    if (!action->isEnabled()) {
        TYO7_DEBUG() << "Action not available";
        return;
    }
    TYO7_DEBUG() << "Trigger action";
    // QAction::Trigger activates the action as a click would, so a checkable action such as
    // start/stop also toggles its checked state.
    action->activate(QAction::Trigger);
}

void SignalsTriggerActions::triggerActionStartIfEnabled()
{
    triggerIfEnabled(ActionList::ActionStartStop);
}

void SignalsTriggerActions::triggerActionChartIfEnabled()
{
    triggerIfEnabled(ActionList::ActionShowHideChart);
}
