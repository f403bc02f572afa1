/*
 * Connects the instructor remote's answer-select key to the given action while the state is active
 * and drops that connection on exit; with no event source or action, entry connects nothing and
 * exit's disconnect does nothing.
 */
#include "app/states/stateekeyselectanswer.h"

#include "core/basemanagementeventsqt.h"
#include "platform/loghandlers.h"

#include <QAction>

StateEKeySelectAnswer::StateEKeySelectAnswer(BaseManagementEventsQt *baseEvents, QAction *action, QState *parent)
    : QState(parent)
    , m_baseEvents(baseEvents)
    , m_action(action)
{
}

void StateEKeySelectAnswer::onEntry(QEvent *event)
{
    TYO7_DEBUG() << "StateEKeySelectAnswer::onEntry()";
    QState::onEntry(event);
    if (m_baseEvents && m_action)
        m_keyConnection = connect(m_baseEvents, &BaseManagementQtSignals::instructorRemoteCommandSelectAnswerSignal,
                                  m_action, &QAction::trigger);
}

void StateEKeySelectAnswer::onExit(QEvent *event)
{
    TYO7_DEBUG() << "StateEKeySelectAnswer::onExit()";
    QState::onExit(event);
    disconnect(m_keyConnection);
}
