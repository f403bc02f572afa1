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

// The gradebook window replaces the main window. The gradebook window is any
// widget with a bool property "displayWin" (true refreshes and shows it) and
// a `hidden()` signal; a null one is skipped.
class StateGradebookWinShown final : public QState
{
    Q_OBJECT
public:
    StateGradebookWinShown(TallyoSettings *settings, Controller *controller, IVoteSessionStack *voteSessionStack,
                           VoteSessionStackProcess *voteSessionStackProcess, VoteSessionStackExporter *exporter,
                           IScreenshot *screenshot, StateChartShown *chartShown, LoanClicker *loanClicker,
                           MainWindow *mainWindow, QWidget *gradebookWindow, TallyoLite *toolbar,
                           SettingsWidget *settingsWidget, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    TallyoSettings *m_settings;
    Controller *m_controller;
    IVoteSessionStack *m_voteSessionStack;
    VoteSessionStackProcess *m_voteSessionStackProcess;
    VoteSessionStackExporter *m_exporter;
    IScreenshot *m_screenshot;
    StateChartShown *m_chartShown;
    LoanClicker *m_loanClicker;
    MainWindow *m_mainWindow;
    QWidget *m_gradebookWindow;
    TallyoLite *m_toolbar;
    SettingsWidget *m_settingsWidget;
};
