/*
 * Stops a poll in two steps. Entry switches the toolbar layout, marks a stop as pending and emits
 * stopVotes, whose queued connection runs the Controller's stopVoteSession after entry returns.
 * Exit runs any stop still pending, then takes the chart screenshot (not for self-paced), stores
 * the question's data, stops the display timer, ends polling on the chart, re-sends a set correct
 * answer, resets the toolbar layout and may warn that web votes were lost. m_stopPending makes the
 * stop run once, whichever of the queued slot or exit comes first.
 */
#include "app/states/statepollingstopped.h"

#include "app/states/statechartshown.h"
#include "chart/chartcontainer.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "settings/tallyosettings.h"
#include "toolbar/ilcdscreenmessage.h"
#include "toolbar/tallyolite.h"
#include "votemodel/iscreenshot.h"
#include "votemodel/votesessionstackprocess.h"

#include <QMessageBox>

StatePollingStopped::StatePollingStopped(Controller *controller, ILCDScreenMessage *lcdMessage, TallyoLite *toolbar,
                                         TallyoSettings *settings, IScreenshot *screenshot,
                                         StateChartShown *chartShown, VoteSessionStackProcess *voteSessionStackProcess,
                                         VoteTimer *voteTimer, QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_lcdMessage(lcdMessage)
    , m_toolbar(toolbar)
    , m_settings(settings)
    , m_screenshot(screenshot)
    , m_chartShown(chartShown)
    , m_voteSessionStackProcess(voteSessionStackProcess)
    , m_voteTimer(voteTimer)
{
    // Queued: the bases are stopped once this state's entry has returned.
    connect(this, &StatePollingStopped::stopVotes, this, &StatePollingStopped::stopPendingPoll, Qt::QueuedConnection);
}

void StatePollingStopped::stopPendingPoll()
{
    if (!m_stopPending)
        return;
    m_stopPending = false;
    m_controller->stopVoteSession();
}

bool StatePollingStopped::isSelfPaced() const
{
    // A null sessionsParameters counts as not self-paced, so the chart screenshot in onExit is
    // taken.
    return m_controller->sessionsParameters
        && m_controller->sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode;
}

void StatePollingStopped::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (m_toolbar)
        m_toolbar->setWidgetLayout(5);
    // Set before the emit, because the queued slot reads it later and onExit may read it first.
    m_stopPending = true;
    emit stopVotes();
    if (m_voteTimer)
        m_voteTimer->stop();
}

void StatePollingStopped::onExit(QEvent *event)
{
    QState::onExit(event);
    // A lost base can take the machine out of this state in the same step
    // that entered it, before the queued stop has run: the question must
    // still be stored stopped, with its stop time.
    stopPendingPoll();
    if (!isSelfPaced() && m_screenshot)
        m_screenshot->takeScreenshotChartWindow(m_chartShown ? m_chartShown->ptrToChart() : nullptr);
    // Stores the question with the Controller's self-paced answer-key path, in CSV format, with an
    // empty last argument.
    if (m_voteSessionStackProcess)
        m_voteSessionStackProcess->storeData(m_controller->sppAnswerKeyPath, IVoteSessionStackExporter::csv,
                                             QString());
    if (m_lcdMessage)
        m_lcdMessage->stopTimer();
    if (m_chartShown) {
        m_chartShown->setPolling(false);
        // StatePollingVotes clears this flag on entry, so the correct answer is re-emitted only if
        // one was set during this poll.
        if (m_chartShown->getCorrectAnswerHasBeenSet())
            m_chartShown->emitCorrectAnswerSignal();
    }
    if (m_toolbar)
        m_toolbar->setWidgetLayout(0);
    // Runs last, so every store and reset above has happened before the modal box blocks in
    // exec().
    warnOfLostWebVotes();
}

void StatePollingStopped::warnOfLostWebVotes()
{
    if (!m_controller->webCourseEnabled)
        return;
    // A reachable server still counts as a failure if a web base ping failed during the poll;
    // StatePollingVotes clears that ping flag on entry.
    bool ok = m_controller->checkNetworkConnectionWithVuServer(false);
    if (ok && m_controller->getWebBasePingFailed())
        ok = false;
    // The warning is opt-in: without settings, or with the check turned off, a lost connection
    // passes silently.
    if (ok || !m_settings || !m_settings->getNetworkCheckDuringPolling())
        return;
    QMessageBox box(m_toolbar);
    box.setIcon(QMessageBox::Warning);
    // Qt::Sheet attaches the box to the toolbar as a sheet on macOS; on other platforms it is an
    // ordinary dialog.
    box.setWindowFlags(Qt::Sheet);
    box.setText(tr("Tallyo Vu Network Connection Error"));
    box.setInformativeText(tr("A network connection error occurred during polling for this question and some "
                              "Tallyo Vu votes may have been lost. Check your connection and re-poll this question "
                              "if you have students using Tallyo Vu."));
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}
