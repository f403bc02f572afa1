// The transitions of the application state machine and the slots its
// targetless transitions drive.
#include "app/statemachine.h"

#include "app/states/closetoolbartransition.h"
#include "app/states/quittransition.h"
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
#include "core/votetimer.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingswidget.h"
#include "platform/isendkeys.h"
#include "rollcall/loanclicker.h"
#include "updater/updatergui.h"
#include "votemodel/voteeventsqt.h"

#include <QAction>
#include <QApplication>
#include <QSignalTransition>
#include <QStateMachine>
#include <QTimer>

// Builds a transition with no target on the triggered signal of the action for actionId. When it
// fires, source stays active and only the transition's own triggered signal is emitted. Each one
// is also kept in m_targetless so that connectTransitionAndStatesToSlots can find it again by its
// sender and hang a slot on it.
QSignalTransition *StateMachine::addTargetless(QState *source, int actionId)
{
    auto *transition = new QSignalTransition(action(actionId), &QAction::triggered);
    source->addTransition(transition);
    m_targetless.append(transition);
    return transition;
}

template<typename Sender, typename Signal>
void StateMachine::addSignalTransition(QState *source, Sender *sender, Signal signal, QAbstractState *target)
{
    // An absent optional collaborator gives a null sender here, and the transitions driven by its
    // signals are then left out. Source and target are used as given.
    if (!sender)
        return;
    source->addTransition(sender, signal, target);
}

void StateMachine::createTransitions()
{
    // Standby ends in one of two ways, chosen by which of its own signals it emits: autoTransition
    // goes straight to m_free, normalTransition to m_idle.
    addSignalTransition(m_standby, m_standby, &StateStandby::autoTransition, m_free);
    addSignalTransition(m_standby, m_standby, &StateStandby::normalTransition, m_idle);
    // Root-level targetless transitions for the dialog, loan and arrow actions. The slots they
    // drive are connected in connectTransitionAndStatesToSlots, looked up by these same ids.
    for (int id : {ActionList::ActionCourseSettings, ActionList::ActionLoanClicker,
                   ActionList::ActionGradebookReports, ActionList::ActionGradebookExport,
                   ActionList::ActionGradebookUploadScores, ActionList::ActionGradebookSync,
                   ActionList::ActionGradebookSyncRoster, ActionList::ActionGradebookImportRoster,
                   ActionList::ActionGradebookStudents, ActionList::ActionGradebookSyncScores,
                   ActionList::ActionLeftArrow, ActionList::ActionRightArrow})
        addTargetless(m_root, id);
    createSessionTransitions();
    createWindowTransitions();
    createPollTransitions();
    createSwitchableTransitions();
    // Quitting under a running poll stops it first, as the Stop button does;
    // the quit itself follows once the question is stored (pollStored).
    auto *quit = new QuitTransition(action(ActionList::ActionQuitApplication), SIGNAL(triggered(bool)),
                                    [this] { return m_quitForced || !pollRunning(); });
    // The guard passes only when m_quitForced is set or pollRunning finds neither polling state
    // active. Otherwise the press is left to quitRequested, which waits for the poll to be stored.
    quit->setTargetState(m_final);
    m_root->addTransition(quit);
    // While votes are being polled, the same quit press moves the poll to m_pollingStopped.
    // quitRequested, which is also connected to this action, remembers to quit once the poll is
    // stored.
    addSignalTransition(m_pollingVotes, action(ActionList::ActionQuitApplication), &QAction::triggered,
                        m_pollingStopped);
}

void StateMachine::createSessionTransitions()
{
    // Start Session is wired only when a main window exists to provide the action. It starts the
    // base check from both the idle and the occupied states.
    if (QAction *startSession = m_c.mainWindow ? m_c.mainWindow->getAction(MainWindow::StartSession) : nullptr) {
        addSignalTransition(m_idle, startSession, &QAction::triggered, m_checkingBase);
        addSignalTransition(m_occupied, startSession, &QAction::triggered, m_checkingBase);
    }
    // The self-paced start/stop action starts the same base check, but only from idle.
    addSignalTransition(m_idle, action(ActionList::ActionSppStartStop), &QAction::triggered, m_checkingBase);
    addSignalTransition(m_checkingBase, m_c.controller, &Controller::checkBaseFirmwareAndNetworkPassed, m_listenBase);

    // Closing the toolbar under a running poll stops the poll first; the
    // close itself follows once the question is stored (pollStored).
    auto *closeSession = new CloseToolbarTransition(action(ActionList::ActionCloseToolbar),
                                                    SIGNAL(triggered(bool)), m_c.controller);
    // Its guard refuses while the controller reports polling. closeToolbarRequested then flags the
    // close, so that pollStored presses it again once the poll is stored.
    closeSession->setTargetState(m_warningShown);
    m_toolBarShown->addTransition(closeSession);
    addSignalTransition(m_toolBarShown, m_c.controller, &Controller::createCourseSessionFailed, m_idle);
    // Outside a running poll, a close goes straight back to idle from the ready, frequency-alert
    // and roll-call states.
    addSignalTransition(m_ready, action(ActionList::ActionCloseToolbar), &QAction::triggered, m_idle);
    addSignalTransition(m_frequencyAlert, action(ActionList::ActionCloseToolbar), &QAction::triggered, m_idle);
    // Closing the class session ends the roll call with it; waiting for the
    // roll call's stop would leave the bases Ready with no toolbar to poll from.
    addSignalTransition(m_rollCall, action(ActionList::ActionCloseToolbar), &QAction::triggered, m_idle);
    // Under a running poll, a close only stops the poll; the deferred press in pollStored
    // completes it.
    addSignalTransition(m_pollingVotes, action(ActionList::ActionCloseToolbar), &QAction::triggered,
                        m_pollingStopped);
}

void StateMachine::createWindowTransitions()
{
    QObject *warning = m_c.multipleClickersWarning;
    if (warning) {
        // The warning dialog is held only as a QWidget, so its signals are named as strings, and a
        // wrong name is reported by Qt only at run time.
        m_warningShown->addTransition(warning, SIGNAL(on_mainWinShown()), m_mainWinShown);
        m_warningShown->addTransition(warning, SIGNAL(on_openGradebook()), m_gradebookWinShown);
        m_warningShown->addTransition(warning, SIGNAL(on_closeGradebook()), m_mainWinShown);
    } else {
        // Without the warning dialog (and so without the gradebook) the
        // warning state only passes through to the main window.
        addSignalTransition(m_warningShown, m_warningShown, &QState::entered, m_mainWinShown);
    }
    addSignalTransition(m_languageSelection, m_c.selectLanguage, &SelectLanguage::closed, m_mainWinShown);
    if (m_c.mainWindow) {
        // Check for Updates and Open Gradebook are reachable only from the main window state. The
        // gradebook always opens by way of the warning state.
        addSignalTransition(m_mainWinShown, m_c.mainWindow->getAction(MainWindow::CheckForUpdates),
                            &QAction::triggered, m_updater);
        // Instructor registration needs both the main window, which requests it, and the dialog,
        // whose uiClosed() leads back to the main window below.
        if (m_c.instructorRegistration)
            addSignalTransition(m_mainWinShown, m_c.mainWindow, &MainWindow::showInstructorRegistration,
                                m_registration);
        addSignalTransition(m_mainWinShown, m_c.mainWindow->getAction(MainWindow::OpenGradebook),
                            &QAction::triggered, m_warningShown);
    }
    if (m_c.instructorRegistration)
        m_registration->addTransition(m_c.instructorRegistration, SIGNAL(uiClosed()), m_mainWinShown);
    if (UpdaterGUI *dialog = m_c.updaterGui) {
        // The dialog stays up until the instructor closes it or the update
        // is cancelled; the install itself ends with the quit action.
        addSignalTransition(m_updater, dialog->getAction(UpdaterGUI::UpdateEntry), &QAction::triggered, m_mainWinShown);
        addSignalTransition(m_updater, dialog->getAction(UpdaterGUI::CancelEntry), &QAction::triggered, m_mainWinShown);
    } else {
        // Without the update dialog the check ends back at the main window.
        addSignalTransition(m_updater, m_updater, &StateUpdater::checkFinished, m_mainWinShown);
    }
    // Hiding the gradebook returns to the warning state, whose dialog signals then lead on from
    // there.
    if (m_c.gradebookWindow)
        m_gradebookWinShown->addTransition(m_c.gradebookWindow, SIGNAL(hidden()), m_warningShown);
}

void StateMachine::createPollTransitions()
{
    Controller *controller = m_c.controller;
    // One base found and then connected moves the search forward; a disconnect while in m_found
    // starts the search again further down.
    addSignalTransition(m_searchingBase, controller, &Controller::oneBaseFound, m_found);
    addSignalTransition(m_connectingBase, controller, &Controller::oneBaseConnected, m_connected);
    // From ready, Start/Stop raises the frequency alert, and the alert's own transition signal
    // then starts polling votes.
    addSignalTransition(m_ready, action(ActionList::ActionStartStop), &QAction::triggered, m_frequencyAlert);
    addSignalTransition(m_ready, action(ActionList::ActionRollCall), &QAction::triggered, m_rollCall);
    // A roll call ends when the vote events report the vote stopped. It lands in m_default, the
    // same state that a stored poll reaches.
    addSignalTransition(m_rollCall, m_c.voteEvents, &VoteEventsQtSignals::voteStoppedSignal, m_default);
    addSignalTransition(m_ready, action(ActionList::ActionScanFrequency), &QAction::triggered, m_listenBase);
    addSignalTransition(m_frequencyAlert, m_frequencyAlert, &StateFrequencyAlert::transition, m_pollingVotes);
    // Unsupported base firmware or a cancelled server connection drops the check back to idle.
    addSignalTransition(m_checkingBase, controller, &Controller::oneBaseFirmwareNotSupported, m_idle);
    addSignalTransition(m_checkingBase, controller, &Controller::vuServerConnectionErrorSessionCancelled, m_idle);
    addSignalTransition(m_listenBase, controller, &Controller::oneBaseFrequenciesFree, m_free);
    // Entering m_free is itself what moves the main window state on to the toolbar. An occupied
    // frequency needs the instructor to accept the risk instead, and refusing it returns to idle.
    addSignalTransition(m_mainWinShown, m_free, &QState::entered, m_toolBarShown);
    addSignalTransition(m_mainWinShown, m_c.mainWindow, &MainWindow::riskAccepted, m_toolBarShown);
    addSignalTransition(m_occupied, m_c.mainWindow, &MainWindow::riskRefused, m_idle);
    addSignalTransition(m_listenBase, controller, &Controller::oneBaseFrequenciesOccupied, m_occupied);
    addSignalTransition(m_pollingVotes, m_pollingVotes, &StatePollingVotes::on_receivedStopPolling,
                        m_pollingStopped);
    // The timer adjustments sit on the root, so they can fire whichever child of the root is
    // active.
    addTargetless(m_root, ActionList::ActionIncreaseTimer);
    addTargetless(m_root, ActionList::ActionDecreaseTimer);
    addSignalTransition(m_pollingStopped, m_c.voteEvents, &VoteEventsQtSignals::voteStoppedSignal, m_default);
    addSignalTransition(m_found, controller, &Controller::oneBaseDisconnected, m_searchingBase);
    // Whatever order the bases' news came in, a search ends at once when the
    // course's base is connected already; asked once the machine has settled.
    if (controller)
        connect(m_searchingBase, &QState::entered, controller, &Controller::announceConnectedBase,
                Qt::QueuedConnection);
    // Show/Hide Chart toggles between the two chart states, and the toolbar state can also ask to
    // close the chart.
    addSignalTransition(m_chartHidden, action(ActionList::ActionShowHideChart), &QAction::triggered, m_chartShown);
    addSignalTransition(m_chartShown, action(ActionList::ActionShowHideChart), &QAction::triggered, m_chartHidden);
    addSignalTransition(m_chartShown, m_toolBarShown, &StateToolBarShown::closeChartRequest, m_chartHidden);
    addSignalTransition(m_normal, action(ActionList::ActionMinimizeApplication), &QAction::triggered, m_minimized);
    addSignalTransition(m_minimized, action(ActionList::ActionMinimizeApplication), &QAction::triggered, m_normal);
    addTargetless(m_chartShown, ActionList::ActionSelectNextAnswer);
    // From m_eKeySelectAnswer, entering either the polling state or the hidden-chart state moves
    // on to m_eKeyAddSeconds. The transitions back are built in createSwitchableTransitions.
    addSignalTransition(m_eKeySelectAnswer, m_pollingVotes, &QState::entered, m_eKeyAddSeconds);
    addSignalTransition(m_eKeySelectAnswer, m_chartHidden, &QState::entered, m_eKeyAddSeconds);
}

void StateMachine::createSwitchableTransitions()
{
    // Both transitions fire on a state being entered and target m_eKeySelectAnswer, but neither is
    // added to a source state here. A transition without a source never fires, so they take effect
    // only once m_eKeyAddSeconds, which receives them, adds them.
    m_onPollingStoppedSwitch = new QSignalTransition(m_pollingStopped, &QState::entered);
    m_onPollingStoppedSwitch->setTargetState(m_eKeySelectAnswer);
    m_onChartShownSwitch = new QSignalTransition(m_chartShown, &QState::entered);
    m_onChartShownSwitch->setTargetState(m_eKeySelectAnswer);
    m_eKeyAddSeconds->registerSpecificTransition(m_onPollingStoppedSwitch, m_onChartShownSwitch);
}

void StateMachine::connectTransitionAndStatesToSlots()
{
    // Returns the first targetless transition whose sender is the action for id, or null. Every id
    // looked up below was given one in createTransitions or createPollTransitions.
    const auto targetlessOn = [this](int id) -> QSignalTransition * {
        for (QSignalTransition *transition : qAsConst(m_targetless))
            if (transition->senderObject() == action(id))
                return transition;
        return nullptr;
    };
    if (m_c.settingsWidget) {
        // Slots hang off the transition's triggered signal rather than the action's, so they run
        // only when the transition fires, that is, while its source state is active.
        connect(targetlessOn(ActionList::ActionCourseSettings), &QAbstractTransition::triggered, m_c.settingsWidget,
                [this] { m_c.settingsWidget->displaySettingsWindow(); });
        if (m_c.mainWindow)
            connect(m_c.mainWindow, &MainWindow::riskRefused, m_c.settingsWidget,
                    [this] { m_c.settingsWidget->displaySettingsWindow(); });
    }
    if (m_c.loanClicker)
        connect(targetlessOn(ActionList::ActionLoanClicker), &QAbstractTransition::triggered, m_c.loanClicker,
                &LoanClicker::displayLoanClicker, Qt::QueuedConnection);
    // The roster import, the students list, the export, the reports, the
    // registration sync and the LMS sync and upload windows open from the
    // event loop, not inside the transition.
    const auto invokeOn = [this, &targetlessOn](int id, QObject *target, const char *slot) {
        if (!target)
            return;
        connect(targetlessOn(id), &QAbstractTransition::triggered, target,
                [target, slot] { QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection); });
    };
    invokeOn(ActionList::ActionGradebookImportRoster, m_c.gradebookWindow, "handleRosterImport_Action");
    invokeOn(ActionList::ActionGradebookStudents, m_c.unregisteredRemotes, "displayStudentsWindow");
    invokeOn(ActionList::ActionGradebookSync, m_c.synchronize, "displaySynchronizeWindow");
    invokeOn(ActionList::ActionGradebookExport, m_c.exportSessionData, "displayExportSessionDataWindow");
    invokeOn(ActionList::ActionGradebookReports, m_c.reports, "displayReportsWindow");
    invokeOn(ActionList::ActionGradebookSyncRoster, m_c.syncLms, "displaySyncRosterWindow");
    invokeOn(ActionList::ActionGradebookSyncScores, m_c.syncLms, "displaySyncScoresWindow");
    invokeOn(ActionList::ActionGradebookUploadScores, m_c.uploadSessionData, "displayUploadSessionDataWindow");
    if (m_c.sendKeys) {
        connect(targetlessOn(ActionList::ActionLeftArrow), &QAbstractTransition::triggered, m_c.sendKeys,
                &ISendKeys::sendPageUp);
        connect(targetlessOn(ActionList::ActionRightArrow), &QAbstractTransition::triggered, m_c.sendKeys,
                &ISendKeys::sendPageDown);
    }
    if (m_c.voteTimer) {
        connect(targetlessOn(ActionList::ActionIncreaseTimer), &QAbstractTransition::triggered, m_c.voteTimer,
                [this] { m_c.voteTimer->add(); });
        connect(targetlessOn(ActionList::ActionDecreaseTimer), &QAbstractTransition::triggered, m_c.voteTimer,
                [this] { m_c.voteTimer->sub(); });
    }
    // The machine's finished signal ends the application's event loop.
    if (m_c.application)
        connect(m_machine, &QStateMachine::finished, m_c.application, &QCoreApplication::quit);
    // About, close and quit are connected to the actions directly. These slots therefore run on
    // every press, whichever state is active, alongside any transition that the press fires.
    if (m_c.mainWindow)
        connect(action(ActionList::ActionAboutApplication), &QAction::triggered, m_c.mainWindow,
                &MainWindow::aboutApplication);
    connect(action(ActionList::ActionCloseToolbar), &QAction::triggered, this, &StateMachine::closeToolbarRequested);
    connect(action(ActionList::ActionQuitApplication), &QAction::triggered, this, &StateMachine::quitRequested);
    // Entering m_default marks a poll whose question has been stored; entering m_searchingBase
    // marks a poll that ended with its base lost.
    connect(m_default, &QState::entered, this, &StateMachine::pollStored);
    connect(m_searchingBase, &QState::entered, this, &StateMachine::pollEndedUnstored);
}

bool StateMachine::pollRunning() const
{
    const QSet<QAbstractState *> active = m_machine->configuration();
    // A poll counts as running from the moment votes are polled until the stop has been stored and
    // m_pollingStopped has been left.
    return active.contains(m_pollingVotes) || active.contains(m_pollingStopped);
}

void StateMachine::quitRequested()
{
    // Only the first quit press during a poll arms the wait and the timeout. Later presses, and
    // presses with no poll running, do nothing here.
    if (m_quitAfterPoll || !pollRunning())
        return;
    m_quitAfterPoll = true;
    // A poll whose bases never report the stop must not keep the application from quitting.
    QTimer::singleShot(m_quitAfterPollTimeoutMs, this, [this] {
        // Once pollStored or pollEndedUnstored has already quit, the flag is false and the timeout
        // does nothing. Otherwise m_quitForced opens QuitTransition's guard.
        if (!m_quitAfterPoll)
            return;
        m_quitForced = true;
        quitNow();
    });
}

void StateMachine::quitNow()
{
    // Clearing the flag first means that the quitRequested run by this very trigger, and any
    // pending timeout, find nothing left to wait for. The trigger is queued, so it runs from the
    // event loop and not inside the state-entry handler that called this.
    m_quitAfterPoll = false;
    QTimer::singleShot(0, action(ActionList::ActionQuitApplication), &QAction::trigger);
}

void StateMachine::pollEndedUnstored()
{
    // A base lost under the poll ends it without storing: nothing is left to close for,
    // and a quit asked for meanwhile goes ahead.
    m_closeToolbarAfterPoll = false;
    if (m_quitAfterPoll)
        quitNow();
}

void StateMachine::closeToolbarRequested()
{
    // Only a close pressed while polling with the toolbar shown is remembered. That is the case
    // CloseToolbarTransition refuses, where the poll is stopped by the move to m_pollingStopped
    // instead.
    if (m_c.controller && m_c.controller->getPolling() && m_machine->configuration().contains(m_toolBarShown))
        m_closeToolbarAfterPoll = true;
}

void StateMachine::pollStored()
{
    // A pending quit wins over a pending close and clears it, since the application is ending
    // anyway.
    if (m_quitAfterPoll) {
        m_closeToolbarAfterPoll = false;
        quitNow();
        return;
    }
    if (!m_closeToolbarAfterPoll)
        return;
    m_closeToolbarAfterPoll = false;
    // Example: close is pressed mid-poll, so the flag is set; the poll then stops and is stored,
    // and m_default is entered. Here the close action is pressed again on the next pass of the
    // loop, and this time it passes the guard because polling has ended.
    QTimer::singleShot(0, action(ActionList::ActionCloseToolbar), &QAction::trigger);
}
