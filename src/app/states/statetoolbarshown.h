#pragma once

#include <QState>

class Controller;
class IScreenshot;
class IVoteSessionStack;
class LoanClicker;
class MainWindow;
class SettingsWidget;
class StateChartShown;
class TallyoLite;
class TallyoSettings;
class VoteSessionStackExporter;
class VoteSessionStackProcess;

// One class session with the polling toolbar in front: entry opens the
// session on every base and shows the toolbar; leaving closes the session,
// writes its session file and prepares everything for the next one.
class StateToolBarShown final : public QState
{
    Q_OBJECT
public:
    // The chart state, the loan-clicker dialog and the settings dialog may be null.
    StateToolBarShown(TallyoSettings *settings, Controller *controller, IVoteSessionStack *voteSessionStack,
                      VoteSessionStackProcess *voteSessionStackProcess, VoteSessionStackExporter *exporter,
                      IScreenshot *screenshot, StateChartShown *chartShown, LoanClicker *loanClicker,
                      MainWindow *mainWindow, TallyoLite *toolbar, SettingsWidget *settingsWidget,
                      QState *parent = nullptr);

signals:
    void closeChartRequest();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    bool isSelfPaced() const;
    void reportOpenFailure(int errorCode, const QString &description);
    void showToolbar();
    void takeClosingScreenshots();
    void prepareNextSession();

    TallyoSettings *m_settings;
    Controller *m_controller;
    IVoteSessionStack *m_voteSessionStack;
    VoteSessionStackProcess *m_voteSessionStackProcess;
    VoteSessionStackExporter *m_exporter;
    IScreenshot *m_screenshot;
    StateChartShown *m_chartShown;
    LoanClicker *m_loanClicker;
    MainWindow *m_mainWindow;
    TallyoLite *m_toolbar;
    SettingsWidget *m_settingsWidget;
};
