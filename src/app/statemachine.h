#pragma once

#include "app/statemachinecollaborators.h"

#include <QList>
#include <QObject>
#include <QString>

class QAbstractState;
class QAbstractTransition;
class QAction;
class QFinalState;
class QSignalTransition;
class QState;
class QStateMachine;
class StateChartShown;
class StateCheckingBase;
class StateConnectingBase;
class StateEKeyAddSecondsToTimer;
class StateEKeySelectAnswer;
class StateFinal;
class StateFrequencyAlert;
class StateGradebookWinShown;
class StateListenBase;
class StateMainWinShown;
class StateMultipleClickersWarningShown;
class StatePollingStopped;
class StatePollingVotes;
class StateRollCall;
class StateSearchingBase;
class StateStandby;
class StateToolBarShown;
class StateUpdater;

// The polling workflow as one Qt state machine of five parallel regions:
// which window is in front, the base and its class-session and poll states,
// the results chart, the toolbar size and the meaning of the remote's
// answer-select key. Windows and devices move it only by signals and by
// triggering actions. Built once over the application's objects; it starts
// itself and begins running when the event loop does.
class StateMachine final : public QObject
{
    Q_OBJECT
public:
    explicit StateMachine(const StateMachineCollaborators &collaborators, QObject *parent = nullptr);
    ~StateMachine() override;

    QStateMachine *machine() const { return m_machine; }
    // The state of that object name ("Idle", "StatePollingVotes", ...), or null.
    QAbstractState *state(const QString &name) const;
    bool isActive(const QString &name) const;

    StateChartShown *chartShown() const { return m_chartShown; }
    StatePollingVotes *pollingVotes() const { return m_pollingVotes; }
    StateFrequencyAlert *frequencyAlert() const { return m_frequencyAlert; }
    StateUpdater *updater() const { return m_updater; }
    StateToolBarShown *toolBarShown() const { return m_toolBarShown; }

    // How long a Quit waits for a running poll to be stopped and stored
    // before it quits all the same.
    void setQuitAfterPollTimeoutMs(int ms) { m_quitAfterPollTimeoutMs = ms; }

public slots:
    void machinestarted();

private slots:
    void clearChartSlot();
    void retranslateTexts();
    void closeToolbarRequested();
    void quitRequested();
    void pollStored();
    void pollEndedUnstored();

private:
    QAction *action(int id) const;
    void createStates();
    void assignTexts();
    void createEKeyAndChartRegions();
    void createBaseRegion();
    void createConnectedStates();
    void assignBaseRegionProperties();
    void createWindowRegion();
    void assignWindowRegionProperties();
    void createToolbarRegion();
    void createTransitions();
    void createSessionTransitions();
    void createWindowTransitions();
    void createPollTransitions();
    void createSwitchableTransitions();
    void connectTransitionAndStatesToSlots();
    QSignalTransition *addTargetless(QState *source, int actionId);
    template<typename Sender, typename Signal>
    void addSignalTransition(QState *source, Sender *sender, Signal signal, QAbstractState *target);
    static QState *named(QState *state, const char *name);
    bool pollRunning() const;
    void quitNow();

    StateMachineCollaborators m_c;
    QStateMachine *m_machine;
    bool m_closeToolbarAfterPoll = false;
    bool m_quitAfterPoll = false;
    bool m_quitForced = false;
    int m_quitAfterPollTimeoutMs = 15000;

    QState *m_root = nullptr;
    QState *m_eKeyRegion = nullptr;
    StateEKeyAddSecondsToTimer *m_eKeyAddSeconds = nullptr;
    StateEKeySelectAnswer *m_eKeySelectAnswer = nullptr;
    QState *m_chartRegion = nullptr;
    QState *m_chartHidden = nullptr;
    StateChartShown *m_chartShown = nullptr;
    QState *m_baseRegion = nullptr;
    StateSearchingBase *m_searchingBase = nullptr;
    QState *m_found = nullptr;
    StateConnectingBase *m_connectingBase = nullptr;
    QState *m_connected = nullptr;
    StateStandby *m_standby = nullptr;
    QState *m_idle = nullptr;
    StateCheckingBase *m_checkingBase = nullptr;
    StateListenBase *m_listenBase = nullptr;
    QState *m_ready = nullptr;
    QState *m_occupied = nullptr;
    QState *m_free = nullptr;
    QState *m_default = nullptr;
    StateRollCall *m_rollCall = nullptr;
    StateFrequencyAlert *m_frequencyAlert = nullptr;
    StatePollingVotes *m_pollingVotes = nullptr;
    StatePollingStopped *m_pollingStopped = nullptr;
    QState *m_windowRegion = nullptr;
    QState *m_languageSelection = nullptr;
    StateMainWinShown *m_mainWinShown = nullptr;
    QState *m_registration = nullptr;
    StateUpdater *m_updater = nullptr;
    StateToolBarShown *m_toolBarShown = nullptr;
    StateMultipleClickersWarningShown *m_warningShown = nullptr;
    StateGradebookWinShown *m_gradebookWinShown = nullptr;
    QState *m_toolbarRegion = nullptr;
    QState *m_normal = nullptr;
    QState *m_minimized = nullptr;
    StateFinal *m_final = nullptr;

    // Transitions made here with new; the machine's states own the rest.
    QList<QAbstractTransition *> m_ownedTransitions;
    QSignalTransition *m_onPollingStoppedSwitch = nullptr;
    QSignalTransition *m_onChartShownSwitch = nullptr;
    QList<QSignalTransition *> m_targetless;
};
