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

// Pass-through state between the toolbar, the main window and the gradebook:
// the duplicate-remote warning either shows itself or at once emits the
// signal of its show initiator, which picks the next state. The warning is
// any widget with a bool property "displayWin"; a null one is skipped.
class StateMultipleClickersWarningShown final : public QState
{
    Q_OBJECT
public:
    StateMultipleClickersWarningShown(TallyoSettings *settings, Controller *controller,
                                      IVoteSessionStack *voteSessionStack,
                                      VoteSessionStackProcess *voteSessionStackProcess,
                                      VoteSessionStackExporter *exporter, IScreenshot *screenshot,
                                      StateChartShown *chartShown, LoanClicker *loanClicker, MainWindow *mainWindow,
                                      QWidget *multipleClickersWarning, TallyoLite *toolbar,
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
    QWidget *m_multipleClickersWarning;
    TallyoLite *m_toolbar;
    SettingsWidget *m_settingsWidget;
};
