#pragma once

#include <QMetaObject>
#include <QState>
#include <QString>

class ActionList;
class Controller;
class FreqAlertMessage;
class ILCDScreenMessage;
class IScreenshot;
class ISettingsAPI;
class ISppProgressWindow;
class QCheckBox;
class QMessageBox;
class StateChartShown;
class TallyoLite;
class VoteTimer;

// A question is being polled: entry takes the question's screenshot, starts
// the poll on every base, the poll timer and the base display, and keeps the
// start/stop action disabled for the double-click time so a double click does
// not stop the poll it just started. The start/stop action ends an ordinary
// poll at once; a self-paced quiz asks for confirmation first.
class StatePollingVotes final : public QState
{
    Q_OBJECT
public:
    static QString PriorToStoppingSppWarningMsg;
    static QString PriorToStoppingSppCheckboxText;

    // The chart state and the self-paced progress window may be null.
    StatePollingVotes(Controller *controller, ILCDScreenMessage *lcdMessage, TallyoLite *toolbar,
                      IScreenshot *screenshot, StateChartShown *chartShown, VoteTimer *voteTimer,
                      ActionList *actionList, ISettingsAPI *settingsApi, ISppProgressWindow *sppProgress,
                      FreqAlertMessage *freqAlert, QState *parent = nullptr);
    ~StatePollingVotes() override;

    QMessageBox *stopConfirmation() const { return m_stopConfirmation; }
    bool isStopRequested() const { return m_stopRequested; }

signals:
    void on_receivedStopPolling();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private slots:
    void timerCallback();
    void callbackFreqAlertUI();
    void callbackUI();
    void handleToggleStartStopTriggered();
    void stopSpp();
    void msgBoxResponded();
    void emitStopSppSignal();

private:
    void translateStopConfirmation();
    bool isSelfPaced() const;
    bool takeStartScreenshot();
    void startVotes(bool screenshotTaken);
    void doubleClickHandle();
    void askStopConfirmation();
    void setStopConfirmationOpen(bool open);

    Controller *m_controller;
    ILCDScreenMessage *m_lcdMessage;
    TallyoLite *m_toolbar;
    IScreenshot *m_screenshot;
    StateChartShown *m_chartShown;
    VoteTimer *m_voteTimer;
    ActionList *m_actionList;
    ISettingsAPI *m_settingsApi;
    ISppProgressWindow *m_sppProgress;
    FreqAlertMessage *m_freqAlert;
    QMessageBox *m_stopConfirmation = nullptr;
    QCheckBox *m_showProgressCheckBox = nullptr;
    bool m_stopRequested = false;
    QMetaObject::Connection m_startStopConnection;
};
