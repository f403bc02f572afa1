#pragma once

#include <QPointer>
#include <QState>

class Controller;
class FreqAlertMessage;
class TallyoLite;
class TallyoSettings;

// Between the start request and the poll: shows the reminder of the base's
// frequency code when it is due, and lets the poll start (transition())
// once the reminder is closed or at once when none is due.
class StateFrequencyAlert final : public QState
{
    Q_OBJECT
public:
    static constexpr int DefaultPauseAfterHideMs = 1000;

    StateFrequencyAlert(Controller *controller, TallyoSettings *settings, FreqAlertMessage *freqAlert,
                        TallyoLite *toolbar, QState *parent = nullptr);

    // The pause on the main thread after the reminder is hidden (1000 ms).
    void setPauseAfterHideMs(int milliseconds) { m_pauseAfterHideMs = milliseconds; }

signals:
    void transition();

public slots:
    void manualTransition();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    bool isReminderDue();
    void showReminder(unsigned int mode);

    Controller *m_controller;
    TallyoLite *m_toolbar;
    QPointer<TallyoSettings> m_settings;
    QPointer<FreqAlertMessage> m_freqAlert;
    int m_pauseAfterHideMs = DefaultPauseAfterHideMs;
};
