/*
 * Builds and runs the application's Qt state machine: a parallel root holds regions for the
 * remote's extra key, the results chart, the base connection and polling, the visible window and
 * the toolbar size, with a final state outside the root. Most behaviour is declared through
 * assignProperty, so entering a state sets enabled flags, scan-status codes, modes and texts on
 * actions, widgets and other states. Construction runs in a fixed order: states, then texts, then
 * transitions and slot connections, and only then start(). States are found again by their object
 * names through state() and isActive().
 */
#include "app/statemachine.h"

#include "app/states/statechartshown.h"
#include "app/states/statecheckingbase.h"
#include "app/states/stateconnectingbase.h"
#include "app/states/stateekeyaddsecondstotimer.h"
#include "app/states/stateekeyselectanswer.h"
#include "app/states/statefinal.h"
#include "app/states/statefrequencyalert.h"
#include "app/states/stategradebookwinshown.h"
#include "app/states/statelistenbase.h"
#include "app/states/statemainwinshown.h"
#include "app/states/statemultipleclickerswarningshown.h"
#include "app/states/statepollingstopped.h"
#include "app/states/statepollingvotes.h"
#include "app/states/staterollcall.h"
#include "app/states/statesearchingbase.h"
#include "app/states/statestandby.h"
#include "app/states/statetoolbarshown.h"
#include "app/states/stateupdater.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingswidget.h"
#include "platform/loghandlers.h"
#include "toolbar/tallyolite.h"
#include "toolbar/votecontrolwidget.h"
#include "updater/updatergui.h"
#include "votemodel/voteeventsqt.h"

#include <QAction>
#include <QApplication>
#include <QFinalState>
#include <QSignalTransition>
#include <QStateMachine>
#include <QTimer>
#include <QPointer>

StateMachine::StateMachine(const StateMachineCollaborators &collaborators, QObject *parent)
    : QObject(parent)
    , m_c(collaborators)
    , m_machine(new QStateMachine)
{
    // Without the action list, toolbar and remote events no state is built and the machine is
    // never started; state() then returns null, isActive() false and clearChartSlot does nothing,
    // because m_root, m_final and m_chartShown stay null.
    if (m_c.actionList && m_c.toolbar && m_c.usbEvents) {
        createStates();
        assignTexts();
        connect(m_c.actionList, &ActionList::retranslated, this, &StateMachine::retranslateTexts);
        createTransitions();
        connectTransitionAndStatesToSlots();
        // QStateMachine::start only queues the start; the machine enters Root and the initial
        // states of its regions once the event loop runs.
        m_machine->start();
    }
    // This connection is made even when no machine was built.
    if (m_c.mainWindow)
        connect(m_c.mainWindow, &MainWindow::clearChartRequest, this, &StateMachine::clearChartSlot);
}

StateMachine::~StateMachine()
{
    m_machine->stop();
    // A switchable transition that is not attached belongs to nobody.
    for (QSignalTransition *transition : {m_onPollingStoppedSwitch, m_onChartShownSwitch})
        if (transition && !transition->parent())
            delete transition;
    // Deleting the machine also deletes the root and final states added to it, together with all
    // their child states and the transitions they own.
    delete m_machine;
}

QAction *StateMachine::action(int id) const
{
    return m_c.actionList->action(static_cast<ActionList::ActionIds>(id));
}

QState *StateMachine::named(QState *state, const char *name)
{
    // The name set here is what state() and isActive() search for.
    state->setObjectName(QLatin1String(name));
    return state;
}

QAbstractState *StateMachine::state(const QString &name) const
{
    // The final state is not under Root, so it is checked before the recursive search through
    // Root's descendants, which returns the first state with that name.
    if (m_final && m_final->objectName() == name)
        return m_final;
    if (!m_root)
        return nullptr;
    if (m_root->objectName() == name)
        return m_root;
    return m_root->findChild<QAbstractState *>(name);
}

bool StateMachine::isActive(const QString &name) const
{
    QAbstractState *wanted = state(name);
    // The configuration holds every active state, compound ones included, so "Connected" counts as
    // active while any of its children is.
    return wanted && m_machine->configuration().contains(wanted);
}

void StateMachine::machinestarted()
{
    TYO7_DEBUG() << "Machine started!";
}

void StateMachine::clearChartSlot()
{
    // Null when the constructor built no states.
    if (!m_chartShown)
        return;
    m_chartShown->clearCharts();
    m_chartShown->rebuildChartOnResumeSessionOrRestart();
}

void StateMachine::createStates()
{
    // Root is parallel, so all the regions created below are active at once, each in one of its
    // own child states.
    m_root = named(new QState(QState::ParallelStates), "Root");
    // The chart and add-seconds states must exist first: the base region assigns properties on
    // m_eKeyAddSeconds, and the polling and window states are given m_chartShown.
    createEKeyAndChartRegions();
    createBaseRegion();
    createWindowRegion();
    createToolbarRegion();
    // The final state is a sibling of Root, so a transition into it leaves every region.
    m_final = new StateFinal(m_c.controller, m_c.toolbar);
    m_final->setObjectName(QStringLiteral("StateFinal"));
    m_machine->addState(m_root);
    m_machine->addState(m_final);
    m_machine->setInitialState(m_root);
    // Queued, so the log line is written from the event loop after the started signal.
    connect(m_machine, &QStateMachine::started, this, &StateMachine::machinestarted, Qt::QueuedConnection);
}

void StateMachine::createEKeyAndChartRegions()
{
    // Each e-key state is given the remote events and the action it drives: increase-timer and
    // select-next-answer.
    m_eKeyRegion = named(new QState(m_root), "EKeyRegion");
    m_eKeyAddSeconds = new StateEKeyAddSecondsToTimer(m_c.usbEvents, action(ActionList::ActionIncreaseTimer),
                                                      m_eKeyRegion);
    named(m_eKeyAddSeconds, "StateEKeyAddSecondsToTimer");
    m_eKeySelectAnswer = new StateEKeySelectAnswer(m_c.usbEvents, action(ActionList::ActionSelectNextAnswer),
                                                   m_eKeyRegion);
    named(m_eKeySelectAnswer, "StateEKeySelectAnswer");
    m_eKeyRegion->setInitialState(m_eKeyAddSeconds);

    VoteControlWidget *voteControl = m_c.toolbar->m_voteControlWidget;
    m_chartRegion = named(new QState(m_root), "ChartRegion");
    m_chartHidden = named(new QState(m_chartRegion), "ChartHidden");
    // Hidden and shown set opposite values on the same two targets: with the chart hidden,
    // select-next-answer is disabled and the add-seconds state's
    // transitionOnPollingVotesStoppedAdded is false; showing the chart sets both true.
    m_chartHidden->assignProperty(action(ActionList::ActionSelectNextAnswer), "enabled", false);
    m_chartHidden->assignProperty(m_eKeyAddSeconds, "transitionOnPollingVotesStoppedAdded", false);

    m_chartShown = new StateChartShown(m_c.voteSessionStack, m_c.voteEvents, m_c.settings, m_c.actionList,
                                       m_c.controller, m_c.toolbar, m_c.sppProgress, m_chartRegion);
    named(m_chartShown, "StateChartShown");
    m_chartShown->assignProperty(action(ActionList::ActionSelectNextAnswer), "enabled", true);
    m_chartShown->assignProperty(m_eKeyAddSeconds, "transitionOnPollingVotesStoppedAdded", true);
    m_chartRegion->setInitialState(m_chartHidden);
}

void StateMachine::createBaseRegion()
{
    m_baseRegion = named(new QState(m_root), "BaseRegion");
    m_searchingBase = new StateSearchingBase(m_c.toolbar, m_baseRegion);
    named(m_searchingBase, "StateSearchingBase");
    // Found groups the connecting and connected states, so a transition out of Found leaves
    // whichever of them is active.
    m_found = named(new QState(m_baseRegion), "Found");
    m_connectingBase = new StateConnectingBase(m_c.toolbar, m_found);
    named(m_connectingBase, "StateConnectingBase");
    m_connected = named(new QState(m_found), "Connected");
    // Standby must exist before it becomes Connected's initial state on the next line.
    createConnectedStates();
    m_connected->setInitialState(m_standby);
    m_found->setInitialState(m_connectingBase);
    // Entering the base region sets the add-seconds state's transitionOnChartShownAdded to true;
    // PollingVotes later sets it false and PollingStopped true again.
    m_baseRegion->assignProperty(m_eKeyAddSeconds, "transitionOnChartShownAdded", true);
    m_baseRegion->setInitialState(m_searchingBase);
    assignBaseRegionProperties();
}

void StateMachine::createConnectedStates()
{
    m_standby = new StateStandby(m_c.toolbar, m_connected);
    named(m_standby, "StateStandby");
    m_idle = named(new QState(m_connected), "Idle");
    m_checkingBase = new StateCheckingBase(m_c.controller, m_c.toolbar, m_c.settingsWidget, m_c.settings,
                                           m_c.loanClicker, m_c.mainWindow, m_connected);
    named(m_checkingBase, "StateCheckingBase");
    m_listenBase = new StateListenBase(m_c.controller, m_c.toolbar, m_c.settingsWidget, m_c.settings,
                                       m_c.loanClicker, m_c.mainWindow, m_connected);
    named(m_listenBase, "StateListenBase");
    m_ready = named(new QState(m_connected), "Ready");
    // Occupied, Free and Default are children of Ready, with Default as the initial one, so
    // Ready's assignments also apply on entry to each of them.
    m_occupied = named(new QState(m_ready), "Occupied");
    m_free = named(new QState(m_ready), "Free");
    m_default = named(new QState(m_ready), "Default");
    m_ready->setInitialState(m_default);
    m_rollCall = new StateRollCall(m_c.rollCallWindow, m_c.controller, m_c.voteSessionStack, m_c.toolbar,
                                   m_connected);
    named(m_rollCall, "StateRollCall");
    m_frequencyAlert = new StateFrequencyAlert(m_c.controller, m_c.settings, m_c.freqAlert, m_c.toolbar,
                                               m_connected);
    named(m_frequencyAlert, "StateFrequencyAlert");
    m_pollingVotes = new StatePollingVotes(m_c.controller, m_c.lcdMessage, m_c.toolbar, m_c.screenshot,
                                           m_chartShown, m_c.voteTimer, m_c.actionList, m_c.settingsApi,
                                           m_c.sppProgress, m_c.freqAlert, m_connected);
    named(m_pollingVotes, "StatePollingVotes");
    m_pollingStopped = new StatePollingStopped(m_c.controller, m_c.lcdMessage, m_c.toolbar, m_c.settings,
                                               m_c.screenshot, m_chartShown, m_c.voteSessionStackProcess,
                                               m_c.voteTimer, m_connected);
    named(m_pollingStopped, "StatePollingStopped");
}

void StateMachine::assignBaseRegionProperties()
{
    QObject *settingsWidget = m_c.settingsWidget;
    QObject *mainWindow = m_c.mainWindow;
    QObject *controller = m_c.controller;
    VoteControlWidget *voteControl = m_c.toolbar->m_voteControlWidget;
    // A null target is skipped, so a missing settings widget, main window or other optional object
    // only leaves that assignment out.
    const auto assign = [](QState *state, QObject *object, const char *property, const QVariant &value) {
        if (object)
            state->assignProperty(object, property, value);
    };
    const auto assignActions = [this](QState *state, std::initializer_list<int> ids, const char *property,
                                      const QVariant &value) {
        for (int id : ids)
            state->assignProperty(action(id), property, value);
    };

    // The unsigned literals make each scanStatus QVariant hold an unsigned int rather than an int.
    assignActions(m_searchingBase, {ActionList::ActionStartStop}, "enabled", false);
    assign(m_searchingBase, settingsWidget, "scanStatus", 0u);
    assign(m_searchingBase, mainWindow, "scanStatus", 0u);
    assign(m_connectingBase, mainWindow, "scanStatus", 1u);
    // Across this list, the controller's polling property is false in the standby, idle,
    // listen-base and ready states and true in both polling states.
    assign(m_standby, controller, "polling", false);
    assign(m_idle, settingsWidget, "scanStatus", 1u);
    assign(m_idle, mainWindow, "scanStatus", 3u);
    assign(m_idle, m_c.toolbar, "polling", false);
    assign(m_idle, controller, "polling", false);
    assign(m_listenBase, settingsWidget, "scanStatus", 2u);
    assign(m_listenBase, mainWindow, "scanStatus", 2u);
    // While the base is being listened to, start/stop, loan, course settings and close-toolbar are
    // disabled; Ready enables the same four again.
    assignActions(m_listenBase,
                  {ActionList::ActionStartStop, ActionList::ActionLoanClicker, ActionList::ActionCourseSettings,
                   ActionList::ActionCloseToolbar},
                  "enabled", false);
    assign(m_listenBase, controller, "polling", false);
    assignActions(m_ready,
                  {ActionList::ActionStartStop, ActionList::ActionLoanClicker, ActionList::ActionCourseSettings,
                   ActionList::ActionCloseToolbar},
                  "enabled", true);
    assignActions(m_ready, {ActionList::ActionStartStop}, "checked", false);
    assign(m_ready, mainWindow, "settingsEnabled", true);
    assign(m_ready, controller, "polling", false);
    // Example: entering Ready through its initial child Default enables those four actions,
    // unchecks start/stop, sets settingsEnabled true and polling false, and sets scanStatus 5 on
    // the settings widget and 6 on the main window.
    assign(m_occupied, settingsWidget, "scanStatus", 4u);
    assign(m_occupied, mainWindow, "scanStatus", 5u);
    assign(m_free, settingsWidget, "scanStatus", 3u);
    assign(m_free, mainWindow, "scanStatus", 4u);
    assign(m_default, settingsWidget, "scanStatus", 5u);
    assign(m_default, mainWindow, "scanStatus", 6u);
    assignActions(m_rollCall, {ActionList::ActionShowHideChart}, "enabled", false);
    // The loan dialog's remote-ID capture would replace the roll call's
    // session on the bases, so roll-call answers would be lost.
    assignActions(m_rollCall, {ActionList::ActionLoanClicker}, "enabled", false);
    // Leaving roll call by closing the toolbar enters no state that enables
    // the action again.
    if (QAction *loanClicker = action(ActionList::ActionLoanClicker))
        connect(m_rollCall, &QState::exited, loanClicker, [loanClicker] { loanClicker->setEnabled(true); });
    // Start/stop shows as checked while polling; Ready unchecks it again.
    assignActions(m_pollingVotes, {ActionList::ActionStartStop}, "checked", true);
    assignActions(m_pollingVotes, {ActionList::ActionLoanClicker, ActionList::ActionCourseSettings}, "enabled",
                  false);
    assign(m_pollingVotes, mainWindow, "settingsEnabled", false);
    assign(m_pollingVotes, controller, "polling", true);
    assign(m_pollingVotes, m_eKeyAddSeconds, "transitionOnChartShownAdded", false);
    assign(m_pollingVotes, m_c.multipleClickersWarning, "startPolling", true);
    // After a poll stops, the same four actions stay disabled and settings stay off, while the
    // controller's polling stays true.
    assignActions(m_pollingStopped,
                  {ActionList::ActionStartStop, ActionList::ActionLoanClicker, ActionList::ActionCourseSettings,
                   ActionList::ActionCloseToolbar},
                  "enabled", false);
    assign(m_pollingStopped, mainWindow, "settingsEnabled", false);
    assign(m_pollingStopped, controller, "polling", true);
    assign(m_pollingStopped, m_eKeyAddSeconds, "transitionOnChartShownAdded", true);
}

void StateMachine::createWindowRegion()
{
    m_windowRegion = named(new QState(m_root), "WindowRegion");
    m_languageSelection = named(new QState(m_windowRegion), "LanguageSelection");
    m_mainWinShown = new StateMainWinShown(m_c.mainWindow, m_c.controller, m_c.toolbar, m_c.sppProgress,
                                           m_windowRegion);
    named(m_mainWinShown, "StateMainWinShown");
    m_registration = named(new QState(m_windowRegion), "Registration");
    m_updater = new StateUpdater(m_c.variables, m_windowRegion);
    named(m_updater, "StateUpdater");
    m_toolBarShown = new StateToolBarShown(m_c.settings, m_c.controller, m_c.voteSessionStack,
                                           m_c.voteSessionStackProcess, m_c.exporter, m_c.screenshot, m_chartShown,
                                           m_c.loanClicker, m_c.mainWindow, m_c.toolbar, m_c.settingsWidget,
                                           m_windowRegion);
    named(m_toolBarShown, "StateToolBarShown");
    m_warningShown = new StateMultipleClickersWarningShown(
        m_c.settings, m_c.controller, m_c.voteSessionStack, m_c.voteSessionStackProcess, m_c.exporter,
        m_c.screenshot, m_chartShown, m_c.loanClicker, m_c.mainWindow, m_c.multipleClickersWarning, m_c.toolbar,
        m_c.settingsWidget, m_windowRegion);
    named(m_warningShown, "StateMultipleClickersWarningShown");
    m_gradebookWinShown = new StateGradebookWinShown(
        m_c.settings, m_c.controller, m_c.voteSessionStack, m_c.voteSessionStackProcess, m_c.exporter,
        m_c.screenshot, m_chartShown, m_c.loanClicker, m_c.mainWindow, m_c.gradebookWindow, m_c.toolbar,
        m_c.settingsWidget, m_windowRegion);
    named(m_gradebookWinShown, "StateGradebookWinShown");
    m_windowRegion->setInitialState(m_languageSelection);
    assignWindowRegionProperties();
}

void StateMachine::assignWindowRegionProperties()
{
    const auto assign = [](QState *state, QObject *object, const char *property, const QVariant &value) {
        if (object)
            state->assignProperty(object, property, value);
    };
    QObject *settingsWidget = m_c.settingsWidget;
    QObject *mainWindow = m_c.mainWindow;
    QObject *warning = m_c.multipleClickersWarning;

    assign(m_languageSelection, m_c.selectLanguage, "visible", true);
    assign(m_mainWinShown, m_c.toolbar, "displayWin", false);
    assign(m_mainWinShown, mainWindow, "visible", true);
    // A braced list needs one element type, hence the casts to QObject; mode 0 goes to the
    // settings widget and to the listen-base and standby states themselves, and StateToolBarShown
    // sets 1 on the same three.
    for (QObject *object : {settingsWidget, static_cast<QObject *>(m_listenBase), static_cast<QObject *>(m_standby)})
        assign(m_mainWinShown, object, "mode", 0u);
    assign(m_mainWinShown, m_c.controller, "session", false);
    // showInitiator is set as a plain int: 1 in the main-window state, 0 in the toolbar state and
    // 2 in the gradebook state.
    assign(m_mainWinShown, warning, "showInitiator", 1);
    assign(m_registration, m_c.instructorRegistration, "visible", true);
    for (QObject *object : {settingsWidget, static_cast<QObject *>(m_listenBase), static_cast<QObject *>(m_standby)})
        assign(m_toolBarShown, object, "mode", 1u);
    assign(m_toolBarShown, m_c.controller, "session", true);
    m_toolBarShown->assignProperty(action(ActionList::ActionShowHideChart), "enabled", true);
    assign(m_toolBarShown, warning, "showInitiator", 0);
    assign(m_toolBarShown, warning, "startPolling", false);
    assign(m_warningShown, m_c.toolbar, "displayWin", false);
    assign(m_warningShown, mainWindow, "visible", false);
    assign(m_gradebookWinShown, m_c.gradebookWindow, "visible", true);
    assign(m_gradebookWinShown, warning, "showInitiator", 2);

    QObject *updateDialog = m_c.updaterGui;
    assign(m_updater, updateDialog, "visible", true);
    // Every other child of the window region hides the update dialog, so it is visible only while
    // StateUpdater is the active window state.
    for (QState *state : {m_languageSelection, static_cast<QState *>(m_mainWinShown), m_registration,
                          static_cast<QState *>(m_toolBarShown), static_cast<QState *>(m_warningShown),
                          static_cast<QState *>(m_gradebookWinShown)})
        assign(state, updateDialog, "visible", false);
}

void StateMachine::createToolbarRegion()
{
    m_toolbarRegion = named(new QState(m_root), "ToolbarRegion");
    m_normal = named(new QState(m_toolbarRegion), "Normal");
    m_minimized = named(new QState(m_toolbarRegion), "Minimized");
    // The toolbar is assigned without a null check because the constructor builds no states
    // without it.
    m_normal->assignProperty(m_c.toolbar, "minimized", false);
    m_minimized->assignProperty(m_c.toolbar, "minimized", true);
    m_toolbarRegion->setInitialState(m_normal);
}

void StateMachine::assignTexts()
{
    // The states put these texts in place when entered, so they are given
    // again in the new language whenever it changes.
    VoteControlWidget *voteControl = m_c.toolbar ? m_c.toolbar->m_voteControlWidget : nullptr;
    // assignProperty replaces an earlier assignment of the same object and property, so calling
    // this again on retranslation updates the values instead of adding more; the strings are
    // copied into the QVariant now, so later changes to the action list's strings need another
    // call.
    for (QState *state : {m_chartHidden, static_cast<QState *>(m_chartShown)}) {
        if (QAction *showHide = action(ActionList::ActionShowHideChart))
            state->assignProperty(showHide, "text", m_c.actionList->showHideText);
        if (voteControl)
            state->assignProperty(voteControl, "toolTipShowHideCharts", m_c.actionList->showHideToolTip);
    }
    for (QState *state : {m_ready, static_cast<QState *>(m_pollingVotes)}) {
        if (QAction *startStop = action(ActionList::ActionStartStop))
            state->assignProperty(startStop, "text", m_c.actionList->startStopText);
        if (voteControl)
            state->assignProperty(voteControl, "toolTipVoteTrigger", m_c.actionList->startStopToolTip);
    }
}

void StateMachine::retranslateTexts()
{
    assignTexts();
    // The active states set their texts on entry only: put the new ones in
    // now, after the widgets have taken their forms' texts in the new language.
    VoteControlWidget *voteControl = m_c.toolbar ? m_c.toolbar->m_voteControlWidget : nullptr;
    if (!voteControl)
        return;
    // Which regions are active and the new tooltips are captured now, so the deferred call uses
    // these values even if the configuration or strings change before it runs.
    const QSet<QAbstractState *> active = m_machine->configuration();
    const bool chartRegion = active.contains(m_chartHidden) || active.contains(m_chartShown);
    const bool pollRegion = active.contains(m_ready) || active.contains(m_pollingVotes);
    // The QPointer turns null if the widget is destroyed before the timer fires, and the lambda
    // then returns without touching it.
    QPointer<VoteControlWidget> target(voteControl);
    const QString showHide = m_c.actionList->showHideToolTip;
    const QString startStop = m_c.actionList->startStopToolTip;
    // A zero-millisecond single shot runs after control returns to the event loop; with this as
    // context it is dropped if the state machine is destroyed first.
    QTimer::singleShot(0, this, [target, showHide, startStop, chartRegion, pollRegion] {
        if (!target)
            return;
        // Each tooltip is set only when one of the two states that assign it was active at the
        // time of the call.
        if (chartRegion)
            target->setProperty("toolTipShowHideCharts", showHide);
        if (pollRegion)
            target->setProperty("toolTipVoteTrigger", startStop);
    });
}
