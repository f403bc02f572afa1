/*
 * Runs one poll from its start to the request to stop it. Entry clears the stop request, sets the
 * global polling flags, takes the start screenshot, starts the vote session, starts the display
 * and poll timers and connects the start/stop action until exit. A trigger of that action emits
 * on_receivedStopPolling at once for an ordinary poll. For a self-paced session it opens a
 * non-modal confirmation box whose Yes button leads to stopSpp, which may defer the stop to
 * emitStopSppSignal until the progress window's alert is closed. The box and its checkbox are
 * built once and kept for the state's lifetime.
 */
#include "app/states/statepollingvotes.h"

#include "app/freqalertmessage.h"
#include "app/states/statechartshown.h"
#include "chart/chartcontainer.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/pollingflags.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "platform/loghandlers.h"
#include "selfpaced/isppprogresswindow.h"
#include "station/usb/isettingsapi.h"
#include "toolbar/ilcdscreenmessage.h"
#include "toolbar/tallyolite.h"
#include "votemodel/iscreenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>

// Initialised statically, before any translator is installed, so this holds the source text;
// translateStopConfirmation looks it up again with tr under the same context.
QString StatePollingVotes::PriorToStoppingSppWarningMsg = QCoreApplication::translate(
    "StatePollingVotes",
    "Once ended, a Self-Paced Polling session cannot be resumed. Do you want to end this session?");
QString StatePollingVotes::PriorToStoppingSppCheckboxText =
    QCoreApplication::translate("StatePollingVotes", "Show the progress window after the session has ended.");

namespace {
// The progress window's flag that the stop confirmation is open; its own
// warning logic reads it.
const char StopConfirmationOpenProperty[] = "stopConfirmationOpen";
} // namespace

StatePollingVotes::StatePollingVotes(Controller *controller, ILCDScreenMessage *lcdMessage, TallyoLite *toolbar,
                                     IScreenshot *screenshot, StateChartShown *chartShown, VoteTimer *voteTimer,
                                     ActionList *actionList, ISettingsAPI *settingsApi,
                                     ISppProgressWindow *sppProgress, FreqAlertMessage *freqAlert, QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_lcdMessage(lcdMessage)
    , m_toolbar(toolbar)
    , m_screenshot(screenshot)
    , m_chartShown(chartShown)
    , m_voteTimer(voteTimer)
    , m_actionList(actionList)
    , m_settingsApi(settingsApi)
    , m_sppProgress(sppProgress)
    , m_freqAlert(freqAlert)
{
    m_stopConfirmation = new QMessageBox(toolbar);
    // No parent here: setCheckBox below hands ownership to the message box.
    m_showProgressCheckBox = new QCheckBox;
    // The texts are set once here and again on every display.
    translateStopConfirmation();
    m_stopConfirmation->setWindowFlags(Qt::Sheet);
    m_stopConfirmation->setIcon(QMessageBox::Warning);
    m_stopConfirmation->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter does not end a session that cannot be resumed.
    m_stopConfirmation->setDefaultButton(QMessageBox::No);
    m_stopConfirmation->setCheckBox(m_showProgressCheckBox);

    // Only Yes leads to stopSpp; No or closing the box only reaches msgBoxResponded through
    // finished.
    connect(m_stopConfirmation->button(QMessageBox::Yes), &QAbstractButton::clicked, this,
            &StatePollingVotes::stopSpp);
    connect(m_stopConfirmation, &QMessageBox::finished, this, &StatePollingVotes::msgBoxResponded);
    // The progress window sends this signal after its own alert is closed; the old-style connect
    // resolves it by name.
    if (m_sppProgress && m_sppProgress->qObject())
        connect(m_sppProgress->qObject(), SIGNAL(on_closePriorToOpeningSppProgressWarning()), this,
                SLOT(emitStopSppSignal()));
}

StatePollingVotes::~StatePollingVotes()
{
    // The box belongs to the toolbar, which may outlive the state.
    delete m_stopConfirmation;
}

bool StatePollingVotes::isSelfPaced() const
{
    return m_controller && m_controller->sessionsParameters
        && m_controller->sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode;
}

bool StatePollingVotes::takeStartScreenshot()
{
    // Returns true when there is nothing to take: startVotes ignores the result for self-paced
    // polls, and with no screenshot service it passes the null pointer either way.
    if (isSelfPaced() || !m_screenshot)
        return true;
    // Read before the screenshot and cleared after it, so the flag applies only to this poll's
    // start.
    const bool alertShown = m_freqAlert && m_freqAlert->getShownBeforeTakingScreenshot();
    m_screenshot->takeScreenshotChartWindow(m_chartShown ? m_chartShown->ptrToChart() : nullptr);
    // A false result makes startVotes start without the screenshot and send it afterwards from
    // stored data.
    const bool taken = m_screenshot->takeScreenshotOnStart(m_toolbar, alertShown);
    if (m_freqAlert)
        m_freqAlert->clearShownBeforeTakingScreenshot();
    return taken;
}

void StatePollingVotes::startVotes(bool screenshotTaken)
{
    if (isSelfPaced()) {
        // Called by name because the progress window is reached only as a QObject; invokeMethod
        // returns false if no such method exists.
        if (m_sppProgress && m_sppProgress->qObject())
            QMetaObject::invokeMethod(m_sppProgress->qObject(), "clear");
        m_controller->startSppVoteSession(m_screenshot, m_sppProgress);
        return;
    }
    if (screenshotTaken) {
        m_controller->startVoteSession(m_screenshot);
        return;
    }
    // When the start screenshot failed, the poll starts with no screenshot, and
    // callbackFreqAlertUI, queued on a zero timer, builds it from stored data and sends it once
    // the event loop runs.
    m_controller->startVoteSession(nullptr);
    QTimer::singleShot(0, this, &StatePollingVotes::callbackFreqAlertUI);
}

void StatePollingVotes::onEntry(QEvent *event)
{
    // Cleared first, so a request left from an earlier poll cannot end this one through
    // emitStopSppSignal.
    m_stopRequested = false;
    // Set before the vote session is started below.
    bGlobalCollectNimboVoteSuccess = m_controller->nimboCourseEnabled;
    bGlobalPollingOn = true;
    QState::onEntry(event);

    const bool screenshotTaken = takeStartScreenshot();
    // Cleared before the start, so warnOfLostWebVotes in StatePollingStopped judges only this
    // poll.
    m_controller->clearWebBasePingFailed();
    startVotes(screenshotTaken);
    if (m_chartShown) {
        m_chartShown->setPolling(true);
        m_chartShown->setCorrectAnswerHasBeenSet(false);
    }
    if (m_lcdMessage)
        m_lcdMessage->startTimer();
    doubleClickHandle();
    // Zero-delay timer: the polling layout is applied once control returns to the event loop,
    // after this transition has finished.
    QTimer::singleShot(0, this, &StatePollingVotes::callbackUI);
    if (m_voteTimer)
        m_voteTimer->start();
    // Connected on each entry and disconnected on exit, so a trigger outside a poll never reaches
    // this state's handler.
    m_startStopConnection = connect(m_actionList->action(ActionList::ActionStartStop), &QAction::triggered, this,
                                    &StatePollingVotes::handleToggleStartStopTriggered);
}

void StatePollingVotes::onExit(QEvent *event)
{
    m_stopRequested = false;
    bGlobalPollingOn = false;
    disconnect(m_startStopConnection);
    QState::onExit(event);
}

void StatePollingVotes::doubleClickHandle()
{
    TYO7_DEBUG() << "Test Timer Polling";
    // Falls back to 250 ms without the settings API. For example, with a 500 ms double-click time
    // the action stays disabled for the first 500 ms of the poll.
    const int guardMs = m_settingsApi ? m_settingsApi->getDoubleClickTime() : 250;
    QTimer::singleShot(guardMs, this, &StatePollingVotes::timerCallback);
    // timerCallback re-enables the action when the timer fires, also if the state has been left by
    // then.
    m_actionList->action(ActionList::ActionStartStop)->setEnabled(false);
}

void StatePollingVotes::timerCallback()
{
    TYO7_DEBUG() << "Hey I'm the call back";
    m_actionList->action(ActionList::ActionStartStop)->setEnabled(true);
}

void StatePollingVotes::callbackUI()
{
    if (m_toolbar)
        m_toolbar->setWidgetLayout(4);
}

void StatePollingVotes::callbackFreqAlertUI()
{
    // The same guards as takeStartScreenshot, so the deferred screenshot is only built where a
    // start screenshot would have been.
    if (isSelfPaced() || !m_screenshot)
        return;
    m_screenshot->takeScreenshotOnStartFromStoredData(m_toolbar);
    m_controller->sendScreenshot(m_screenshot);
}

void StatePollingVotes::handleToggleStartStopTriggered()
{
    // The action stays connected for the whole poll, but during the
    // double-click time a trigger (menu, remote key, timer) must not stop the
    // poll that has just started.
    if (!m_actionList->action(ActionList::ActionStartStop)->isEnabled())
        return;
    if (!isSelfPaced()) {
        emit on_receivedStopPolling();
        return;
    }
    askStopConfirmation();
}

void StatePollingVotes::askStopConfirmation()
{
    // The progress window's own warning is closed first, so only one prompt about ending is open.
    if (m_sppProgress && m_sppProgress->qObject())
        QMetaObject::invokeMethod(m_sppProgress->qObject(), "closeWarning");
    // If the poll timer stopped itself, it is reset through retrieveSppNoTimeLimit and restarted
    // before the box appears.
    if (m_voteTimer && m_voteTimer->isTimerAutoStopped()) {
        m_voteTimer->retrieveSppNoTimeLimit();
        m_voteTimer->start();
    }
    // A second trigger while the box is open only repeats the two steps above.
    if (m_stopConfirmation->isVisible())
        return;
    // The checkbox starts ticked when the progress window is already showing.
    m_showProgressCheckBox->setChecked(m_sppProgress && m_sppProgress->isProgressWindowVisible());
    m_stopConfirmation->setDefaultButton(QMessageBox::No);
    // Non-modal: other windows stay usable while the box is open.
    m_stopConfirmation->setModal(false);
    // The box lives as long as the state: give it the current language.
    translateStopConfirmation();
    m_stopConfirmation->show();
    // msgBoxResponded clears the flag again when the box finishes, whichever way it was closed.
    setStopConfirmationOpen(true);
}

void StatePollingVotes::setStopConfirmationOpen(bool open)
{
    if (m_sppProgress && m_sppProgress->qObject())
        m_sppProgress->qObject()->setProperty(StopConfirmationOpenProperty, open);
}

void StatePollingVotes::stopSpp()
{
    // Set first, because emitStopSppSignal depends on it if the stop is deferred below.
    m_stopRequested = true;
    if (isSelfPaced()) {
        // The checkbox choice is left in the Controller for StateMainWinShown, which shows the
        // progress window after the session when it is set.
        m_controller->sppStopAlertChecked = m_showProgressCheckBox->isChecked();
        m_controller->emitSppDurationUpdatedSignal(-1);
    }
    if (m_sppProgress) {
        if (m_controller->sppStopAlertChecked) {
            bool alertShown = false;
            if (m_sppProgress->qObject())
                QMetaObject::invokeMethod(m_sppProgress->qObject(), "getSelfPacedProgressAlertShow",
                                          Q_RETURN_ARG(bool, alertShown));
            // Deferred case: the flag is cleared, so StateMainWinShown does not show the window
            // again, and no stop signal is emitted here.
            if (alertShown && !m_sppProgress->isProgressWindowVisible()) {
                // The quiz ends when the progress window's own alert is closed.
                m_controller->sppStopAlertChecked = false;
                m_sppProgress->displayProgressWindow();
                return;
            }
        } else if (m_sppProgress->isProgressWindowVisible()) {
            // With the box unticked, a progress window that is showing is hidden before the
            // session ends.
            m_sppProgress->hideProgressWindow();
        }
    }
    if (m_stopRequested && isSelfPaced())
        emit on_receivedStopPolling();
}

void StatePollingVotes::msgBoxResponded()
{
    setStopConfirmationOpen(false);
}

void StatePollingVotes::emitStopSppSignal()
{
    // Only after Yes was chosen in this poll; a close of the progress window with no pending
    // request leaves the poll running.
    if (m_stopRequested && isSelfPaced())
        emit on_receivedStopPolling();
}

void StatePollingVotes::translateStopConfirmation()
{
    // tr on the stored source text uses the language that is current at each call.
    m_showProgressCheckBox->setText(tr(qPrintable(PriorToStoppingSppCheckboxText)));
    m_stopConfirmation->setWindowTitle(tr("Self-Paced Polling"));
    m_stopConfirmation->setText(tr(qPrintable(PriorToStoppingSppWarningMsg)));
}
