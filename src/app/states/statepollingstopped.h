#pragma once

#include <QState>

class Controller;
class ILCDScreenMessage;
class IScreenshot;
class StateChartShown;
class TallyoLite;
class TallyoSettings;
class VoteSessionStackProcess;
class VoteTimer;

// The poll is being stopped: entry asks the Controller to stop the votes on
// every base and stops the poll timer; the state is left when the vote
// session reports that it stopped, and leaving stores the question, which
// rewrites the session file.
class StatePollingStopped final : public QState
{
    Q_OBJECT
public:
    // The chart state may be null.
    StatePollingStopped(Controller *controller, ILCDScreenMessage *lcdMessage, TallyoLite *toolbar,
                        TallyoSettings *settings, IScreenshot *screenshot, StateChartShown *chartShown,
                        VoteSessionStackProcess *voteSessionStackProcess, VoteTimer *voteTimer,
                        QState *parent = nullptr);

signals:
    void stopVotes();

private slots:
    // Runs the stop asked for on entry, once.
    void stopPendingPoll();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    bool isSelfPaced() const;
    void warnOfLostWebVotes();

    Controller *m_controller;
    ILCDScreenMessage *m_lcdMessage;
    TallyoLite *m_toolbar;
    TallyoSettings *m_settings;
    IScreenshot *m_screenshot;
    StateChartShown *m_chartShown;
    VoteSessionStackProcess *m_voteSessionStackProcess;
    VoteTimer *m_voteTimer;
    bool m_stopPending = false;
};
