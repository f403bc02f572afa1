#pragma once

#include <QSignalTransition>

class Controller;

// The close-toolbar action leaves the class session only when no poll is
// running or being stopped: closing the session under a running poll would
// leave the poll's states running on an emptied session. While a poll runs
// the transition does not fire; the state machine stops the poll first.
class CloseToolbarTransition final : public QSignalTransition
{
    Q_OBJECT
public:
    CloseToolbarTransition(const QObject *sender, const char *signal, Controller *controller,
                           QState *source = nullptr);

protected:
    bool eventTest(QEvent *event) override;

private:
    Controller *m_controller;
};
