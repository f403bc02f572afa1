#pragma once

#include <QState>

class Controller;
class LoanClicker;
class MainWindow;
class SettingsWidget;
class TallyoLite;
class TallyoSettings;

// The frequency check of the bases, before a class session (mode 0, main
// window in front, stored frequencies) or on request from the settings
// dialog (mode 1, toolbar in front, the dialog's frequencies). Leaving it
// writes the stored frequencies and instructor remote to the bases.
class StateListenBase final : public QState
{
    Q_OBJECT
    Q_PROPERTY(unsigned int mode READ getMode WRITE setMode)
public:
    // The loan-clicker dialog and the settings dialog may be null.
    StateListenBase(Controller *controller, TallyoLite *toolbar, SettingsWidget *settingsWidget,
                    TallyoSettings *settings, LoanClicker *loanClicker, MainWindow *mainWindow,
                    QState *parent = nullptr);

    unsigned int getMode() const { return m_mode; }
    void setMode(unsigned int mode) { m_mode = mode; }

    // A stored frequency letter as the bases take it: its code, 0 above 255.
    static char frequencyCode(QChar letter);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller;
    TallyoLite *m_toolbar;
    SettingsWidget *m_settingsWidget;
    TallyoSettings *m_settings;
    LoanClicker *m_loanClicker;
    MainWindow *m_mainWindow;
    unsigned int m_mode = 0;
    bool m_cursorOverridden = false;
};
