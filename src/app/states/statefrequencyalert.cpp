/*
 * Decides on entry whether the frequency reminder window must be shown, and emits transition()
 * when the poll may go on. isReminderDue lets the reminder through only with a connected base
 * outside self-paced mode: always before the first poll (last vote session ID zero), after
 * clearing the window's show-on-next flag, and afterwards only when the window asks for it.
 * showReminder sets the window's timer from the mode setting and shows it; the window's
 * messageReceived signal, wired in the constructor, then reaches manualTransition, which hides it
 * and emits transition().
 */
#include "app/states/statefrequencyalert.h"

#include "app/freqalertmessage.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"

#include <QThread>

StateFrequencyAlert::StateFrequencyAlert(Controller *controller, TallyoSettings *settings,
                                         FreqAlertMessage *freqAlert, TallyoLite *toolbar, QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_toolbar(toolbar)
    , m_settings(settings)
    , m_freqAlert(freqAlert)
{
    if (m_freqAlert)
        connect(m_freqAlert, &FreqAlertMessage::messageReceived, this, &StateFrequencyAlert::manualTransition);
}

bool StateFrequencyAlert::isReminderDue()
{
    const bool selfPaced = m_controller->sessionsParameters
        && m_controller->sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode;
    if (m_controller->getUsbBaseState() != Controller::Connected || selfPaced)
        return false;
    if (m_controller->getLastVoteSessionID() != 0 && !m_freqAlert->doesAlertToBeShown())
        return false;
    if (m_controller->getLastVoteSessionID() == 0)
        m_freqAlert->clearShowOnNext();
    return true;
}

void StateFrequencyAlert::onEntry(QEvent *)
{
    TYO7_DEBUG() << "StateFrequencyAlert on entry";
    if (!m_settings || !m_freqAlert) {
        TYO7_DEBUG() << "settings or alert not set in StateFrequencyAlert. Exit -1";
        // A missing settings or alert object is reported with the fatal message type and no
        // transition is emitted, so the machine stays in this state.
        errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                            QStringLiteral("StateFrequencyAlert::onEntry(): settings or alert not set in "
                                           "StateFrequencyAlert. Exit -1"));
        return;
    }
    const unsigned int mode = m_settings->getFreqAlert();
    TYO7_DEBUG() << "index for frequency alert setting:" << mode;
    TYO7_DEBUG() << "F1:" << QStringLiteral("'%1'").arg(m_settings->getFrequency(1).toUpper());
    TYO7_DEBUG() << "F2" << QStringLiteral("'%1'").arg(m_settings->getFrequency(2).toUpper());
    TYO7_DEBUG() << "show Alert" << (m_freqAlert->doesAlertToBeShown() ? "true" : "false");
    if (!isReminderDue()) {
        emit transition();
        return;
    }
    showReminder(mode);
}

void StateFrequencyAlert::showReminder(unsigned int mode)
{
    // Indexed by the mode setting: mode 1 gives a 30-second timer and mode 3 gives 5, while any
    // mode above 3 skips the window and continues at once with the timer set to 0.
    static const unsigned int AutoCloseSeconds[] = {0, 30, 15, 5};
    if (m_toolbar)
        m_toolbar->setWidgetLayout(7);
    if (mode > 3) {
        m_freqAlert->setTimer(0);
        emit transition();
        return;
    }
    m_freqAlert->setTimer(AutoCloseSeconds[mode]);
    m_freqAlert->showWindow();
}

void StateFrequencyAlert::manualTransition()
{
    if (m_freqAlert && m_freqAlert->isVisible()) {
        m_freqAlert->hideWindow();
        // The pause blocks the main thread between hiding the reminder and emitting transition();
        // setPauseAfterHideMs changes its length.
        QThread::msleep(static_cast<unsigned long>(m_pauseAfterHideMs));
    }
    emit transition();
}

void StateFrequencyAlert::onExit(QEvent *)
{
    TYO7_DEBUG() << "StateFrequencyAlert on exit";
    // Leaving by any route, including the no-reminder path, hides a still-visible reminder.
    if (m_freqAlert && m_freqAlert->isVisible())
        m_freqAlert->hideWindow();
}
