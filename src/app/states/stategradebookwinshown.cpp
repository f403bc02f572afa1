/*
 * On entry, hides the main window and shows the gradebook window in its place; onExit restores
 * neither window, and most constructor arguments are only stored here.
 */
#include "app/states/stategradebookwinshown.h"

#include "mainwindow/mainwindow.h"
#include "platform/loghandlers.h"

StateGradebookWinShown::StateGradebookWinShown(TallyoSettings *settings, Controller *controller,
                                               IVoteSessionStack *voteSessionStack,
                                               VoteSessionStackProcess *voteSessionStackProcess,
                                               VoteSessionStackExporter *exporter, IScreenshot *screenshot,
                                               StateChartShown *chartShown, LoanClicker *loanClicker,
                                               MainWindow *mainWindow, QWidget *gradebookWindow, TallyoLite *toolbar,
                                               SettingsWidget *settingsWidget, QState *parent)
    : QState(parent)
    , m_settings(settings)
    , m_controller(controller)
    , m_voteSessionStack(voteSessionStack)
    , m_voteSessionStackProcess(voteSessionStackProcess)
    , m_exporter(exporter)
    , m_screenshot(screenshot)
    , m_chartShown(chartShown)
    , m_loanClicker(loanClicker)
    , m_mainWindow(mainWindow)
    , m_gradebookWindow(gradebookWindow)
    , m_toolbar(toolbar)
    , m_settingsWidget(settingsWidget)
{
}

void StateGradebookWinShown::onEntry(QEvent *event)
{
    TYO7_DEBUG() << "StateGradebookWinShown::onEntry starting";
    QState::onEntry(event);
    // Without a gradebook window the main window stays, so something is on screen.
    if (!m_gradebookWindow) {
        TYO7_DEBUG() << "StateGradebookWinShown::onEntry finished";
        return;
    }
    // Without a main window only the gradebook window changes; the main window is hidden both
    // through its visible property and with setVisible.
    if (m_mainWindow) {
        m_mainWindow->setProperty("visible", false);
        m_mainWindow->setVisible(false);
    }
    // displayWin is set before setVisible, so the refresh it triggers runs before the explicit
    // show.
    m_gradebookWindow->setProperty("displayWin", true);
    m_gradebookWindow->setVisible(true);
    TYO7_DEBUG() << "StateGradebookWinShown::onEntry finished";
}

// The gradebook window hides itself; its hidden() signal leaves this state.
void StateGradebookWinShown::onExit(QEvent *event)
{
    TYO7_DEBUG() << "StateGradebookWinShown::onExit starting";
    QState::onExit(event);
    TYO7_DEBUG() << "StateGradebookWinShown::onExit finished";
}
