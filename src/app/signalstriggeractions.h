#pragma once

#include <QObject>

class ActionList;
class BaseManagementEventsQt;
class VoteEventsQtSignals;
class VoteTimer;

// Turns instructor-remote keys, the poll timer running out and the closing
// of the settings and loan dialogs into triggers of the matching actions,
// so they act exactly as the menu or toolbar command would.
class SignalsTriggerActions final : public QObject
{
    Q_OBJECT
public:
    // The settings dialog (accepted(), rejected(), scanNeededSignal()), the
    // loan-clicker dialog (rejected()) and the toolbar's left bar are taken
    // as plain objects; their signals are connected by name.
    SignalsTriggerActions(ActionList *actionList, BaseManagementEventsQt *usbEvents,
                          VoteEventsQtSignals *voteEvents, VoteTimer *voteTimer, QObject *loanClicker,
                          QObject *settingsWidget, QObject *leftBar);

    void connectsSignalsToActions();

private slots:
    void triggerActionStartIfEnabled();
    void triggerActionChartIfEnabled();

private:
    void triggerIfEnabled(int actionId);

    ActionList *m_actionList;
    BaseManagementEventsQt *m_usbEvents;
    VoteEventsQtSignals *m_voteEvents;
    VoteTimer *m_voteTimer;
    QObject *m_loanClicker;
    QObject *m_settingsWidget;
    QObject *m_leftBar;
};
