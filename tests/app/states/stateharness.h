#pragma once

#include "support/waitfor.h"

#include <QAction>
#include <QState>
#include <QStateMachine>

// A running state machine around one state under test: it rests in an idle
// state, enter() moves it into the state under test and leave() back.
class StateHarness
{
public:
    StateHarness()
        : m_idle(new QState(&m_machine))
    {
        m_machine.setInitialState(m_idle);
    }
    ~StateHarness() { m_machine.stop(); }

    // The parent to build the state under test with.
    QState *parent() { return &m_machine; }

    void start(QState *state)
    {
        m_state = state;
        m_idle->addTransition(&m_enter, &QAction::triggered, state);
        state->addTransition(&m_leave, &QAction::triggered, m_idle);
        m_machine.start();
        waitFor([this] { return m_machine.configuration().contains(m_idle); });
    }
    bool enter()
    {
        m_enter.trigger();
        return waitFor([this] { return m_machine.configuration().contains(m_state); });
    }
    bool leave()
    {
        m_leave.trigger();
        return waitFor([this] { return m_machine.configuration().contains(m_idle); });
    }
    bool isIn(QAbstractState *state) const { return m_machine.configuration().contains(state); }
    QStateMachine &machine() { return m_machine; }

private:
    QStateMachine m_machine;
    QState *m_idle;
    QState *m_state = nullptr;
    QAction m_enter;
    QAction m_leave;
};
