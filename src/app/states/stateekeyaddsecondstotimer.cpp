/*
 * Routes the instructor remote's answer-select key to a QAction while the state is active, and
 * keeps two transitions that the state machine switches on and off through the Q_PROPERTY setters.
 * registerSpecificTransition must run before either setter has any effect, since switchTransition
 * ignores a null transition. onEntry connects the key signal to the action and onExit drops that
 * connection, so the key acts only in this state.
 */
#include "app/states/stateekeyaddsecondstotimer.h"

#include "core/basemanagementeventsqt.h"
#include "platform/loghandlers.h"

#include <QAction>
#include <QSignalTransition>

StateEKeyAddSecondsToTimer::StateEKeyAddSecondsToTimer(BaseManagementEventsQt *baseEvents, QAction *action,
                                                       QState *parent)
    : QState(parent)
    , m_baseEvents(baseEvents)
    , m_action(action)
{
}

void StateEKeyAddSecondsToTimer::registerSpecificTransition(QSignalTransition *onPollingStopped,
                                                            QSignalTransition *onChartShown)
{
    m_onPollingStopped = onPollingStopped;
    m_onChartShown = onChartShown;
}

// The current flag makes repeated calls with the same value do nothing, so a transition is never
// added twice or removed when absent.
void StateEKeyAddSecondsToTimer::switchTransition(QSignalTransition *transition, bool &current, bool added,
                                                  const char *name)
{
    if (!transition || current == added)
        return;
    if (added) {
        TYO7_DEBUG() << "Adding" << name;
        addTransition(transition);
    } else {
        TYO7_DEBUG() << "Removing" << name;
        removeTransition(transition);
    }
    current = added;
}

void StateEKeyAddSecondsToTimer::setOnPollingVotesStoppedTransition(bool added)
{
    switchTransition(m_onPollingStopped, m_onPollingStoppedAdded, added,
                     "connectEkeyToSelectAnswerOnVotesStoppedTransition");
}

void StateEKeyAddSecondsToTimer::setOnChartShownTransition(bool added)
{
    switchTransition(m_onChartShown, m_onChartShownAdded, added, "connectEkeyToSelectAnswerOnChartShownTransition");
}

void StateEKeyAddSecondsToTimer::onEntry(QEvent *event)
{
    QState::onEntry(event);
    TYO7_DEBUG() << "StateEKeyAddSecondsToTimer::onEntry()";
    if (m_baseEvents && m_action)
        m_keyConnection = connect(m_baseEvents, &BaseManagementQtSignals::instructorRemoteCommandSelectAnswerSignal,
                                  m_action, &QAction::trigger);
}

void StateEKeyAddSecondsToTimer::onExit(QEvent *event)
{
    TYO7_DEBUG() << "StateEKeyAddSecondsToTimer::onExit()";
    QState::onExit(event);
    // When onEntry made no connection, the handle is invalid and disconnecting it does nothing.
    disconnect(m_keyConnection);
}
