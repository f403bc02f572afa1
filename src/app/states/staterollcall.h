#pragma once

#include <QState>

class Controller;
class IRollCallWindow;
class IVoteSessionStack;
class TallyoLite;

// Attendance by roll call: the bases capture roll-call codes while the
// full-screen roll-call window is shown; leaving stores the result and
// returns the bases to ordinary polling. A null window is skipped.
class StateRollCall final : public QState
{
    Q_OBJECT
public:
    StateRollCall(IRollCallWindow *rollCallWindow, Controller *controller, IVoteSessionStack *voteSessionStack,
                  TallyoLite *toolbar, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    IRollCallWindow *m_rollCallWindow;
    Controller *m_controller;
    IVoteSessionStack *m_voteSessionStack;
    TallyoLite *m_toolbar;
};
