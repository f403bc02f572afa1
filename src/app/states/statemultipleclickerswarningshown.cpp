/*
 * Enters the duplicate-remote warning by setting the warning widget's displayWin property. The
 * next state is chosen by what that widget then emits, not by this class.
 */
#include "app/states/statemultipleclickerswarningshown.h"

#include "platform/loghandlers.h"

#include <QWidget>

StateMultipleClickersWarningShown::StateMultipleClickersWarningShown(
    TallyoSettings *settings, Controller *controller, IVoteSessionStack *voteSessionStack,
    VoteSessionStackProcess *voteSessionStackProcess, VoteSessionStackExporter *exporter, IScreenshot *screenshot,
    StateChartShown *chartShown, LoanClicker *loanClicker, MainWindow *mainWindow, QWidget *multipleClickersWarning,
    TallyoLite *toolbar, SettingsWidget *settingsWidget, QState *parent)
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
    , m_multipleClickersWarning(multipleClickersWarning)
    , m_toolbar(toolbar)
    , m_settingsWidget(settingsWidget)
{
}

// The dialog shows itself, or at once emits the signal of its show
// initiator, which picks the next state.
void StateMultipleClickersWarningShown::onEntry(QEvent *event)
{
    TYO7_DEBUG() << "StateMultipleClickersWarningShown::onEntry starting";
    QState::onEntry(event);
    // setProperty takes effect only through a displayWin property the widget declares; on a widget
    // without one, Qt just adds a dynamic property of that name.
    if (m_multipleClickersWarning)
        m_multipleClickersWarning->setProperty("displayWin", true);
    TYO7_DEBUG() << "StateMultipleClickersWarningShown::onEntry finished";
}

void StateMultipleClickersWarningShown::onExit(QEvent *event)
{
    TYO7_DEBUG() << "StateMultipleClickersWarningShown::onExit starting";
    QState::onExit(event);
    TYO7_DEBUG() << "StateMultipleClickersWarningShown::onExit finished";
}
