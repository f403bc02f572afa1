#pragma once

#include <QState>

class BaseManagementEventsQt;
class QAction;
class QSignalTransition;

// While active, the instructor remote's answer-select key adds seconds to the
// poll timer. It also owns the two switchable transitions that hand the key
// over to selecting the next chart answer; the state machine's property
// assignments add and remove them.
class StateEKeyAddSecondsToTimer final : public QState
{
    Q_OBJECT
    Q_PROPERTY(bool transitionOnPollingVotesStoppedAdded READ isOnPollingVotesStoppedTransitionSet WRITE
                   setOnPollingVotesStoppedTransition)
    Q_PROPERTY(bool transitionOnChartShownAdded READ isOnChartShownTransitionSet WRITE setOnChartShownTransition)
public:
    StateEKeyAddSecondsToTimer(BaseManagementEventsQt *baseEvents, QAction *action, QState *parent = nullptr);

    void registerSpecificTransition(QSignalTransition *onPollingStopped, QSignalTransition *onChartShown);

    bool isOnPollingVotesStoppedTransitionSet() const { return m_onPollingStoppedAdded; }
    void setOnPollingVotesStoppedTransition(bool added);
    bool isOnChartShownTransitionSet() const { return m_onChartShownAdded; }
    void setOnChartShownTransition(bool added);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    void switchTransition(QSignalTransition *transition, bool &current, bool added, const char *name);

    BaseManagementEventsQt *m_baseEvents;
    QAction *m_action;
    QSignalTransition *m_onPollingStopped = nullptr;
    QSignalTransition *m_onChartShown = nullptr;
    bool m_onPollingStoppedAdded = false;
    bool m_onChartShownAdded = false;
    QMetaObject::Connection m_keyConnection;
};
