/*
 * Keeps the main window in front, except right after a self-paced session whose stop asked for the
 * progress window. In that case entry hides the main window, clears the Controller's flag and
 * shows the progress window. Dismissing that window (its rejected signal) brings the main window
 * back unless the toolbar is visible.
 */
#include "app/states/statemainwinshown.h"

#include "core/controller.h"
#include "mainwindow/mainwindow.h"
#include "selfpaced/isppprogresswindow.h"
#include "toolbar/tallyolite.h"

StateMainWinShown::StateMainWinShown(MainWindow *mainWindow, Controller *controller, TallyoLite *toolbar,
                                     ISppProgressWindow *sppProgress, QState *parent)
    : QState(parent)
    , m_mainWindow(mainWindow)
    , m_controller(controller)
    , m_toolbar(toolbar)
    , m_sppProgress(sppProgress)
{
    // Old-style string connect: the progress window is reached only through its QObject, so the
    // signal is resolved by name at run time.
    if (m_sppProgress)
        connect(m_sppProgress->qObject(), SIGNAL(rejected()), this, SLOT(showMainWindow()));
}

void StateMainWinShown::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (!m_controller || !m_controller->sppStopAlertChecked || !m_sppProgress)
        return;
    if (m_mainWindow)
        m_mainWindow->hide();
    // Cleared so that a later entry leaves the main window in front.
    m_controller->sppStopAlertChecked = false;
    if (!m_sppProgress->isProgressWindowVisible())
        m_sppProgress->displayProgressWindow();
}

void StateMainWinShown::onExit(QEvent *event)
{
    QState::onExit(event);
}

void StateMainWinShown::showMainWindow()
{
    if (!m_mainWindow || (m_toolbar && m_toolbar->isVisible()))
        return;
    m_mainWindow->show();
}
