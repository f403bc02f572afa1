/*
 * Opens and closes a class session around the toolbar. Entry asks the Controller to open the
 * session; on failure it reports the error and stops there. On success it loads registered
 * remotes, refreshes the LMS model, builds the chart, brings the toolbar in front of the main
 * window, and starts either a pending self-paced session or an ordinary one. Exit closes the
 * session, waits for the vote session stack, takes closing screenshots, exports ordinary sessions,
 * resets every part for the next session and asks for the chart to close.
 */
#include "app/states/statetoolbarshown.h"

#include "app/states/statechartshown.h"
#include "chart/chartcontainer.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "core/sessionsparameters.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/settingswidget.h"
#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "rollcall/loanclicker.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"
#include "toolbar/votecontrolwidget.h"
#include "votemodel/iscreenshot.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QCoreApplication>
#include <QMessageBox>

StateToolBarShown::StateToolBarShown(TallyoSettings *settings, Controller *controller,
                                     IVoteSessionStack *voteSessionStack,
                                     VoteSessionStackProcess *voteSessionStackProcess,
                                     VoteSessionStackExporter *exporter, IScreenshot *screenshot,
                                     StateChartShown *chartShown, LoanClicker *loanClicker, MainWindow *mainWindow,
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
    , m_toolbar(toolbar)
    , m_settingsWidget(settingsWidget)
{
}

bool StateToolBarShown::isSelfPaced() const
{
    // m_controller must be set; a null sessionsParameters counts as not self-paced.
    return m_controller->sessionsParameters
        && m_controller->sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode;
}

void StateToolBarShown::onEntry(QEvent *)
{
    TYO7_DEBUG() << "StateToolBarShown::onEntry starting";
    // m_settings, m_controller and m_voteSessionStack are used without null checks throughout this
    // class, so they must be set.
    m_settings->nameStartingSession();
    if (m_loanClicker)
        m_loanClicker->setToolBarShownState(true);
    if (m_toolbar && m_toolbar->m_voteControlWidget)
        m_toolbar->m_voteControlWidget->updateVoteModeMenu(m_controller->webCourseEnabled
                                                           && m_settings->getLongAnswerPolling());
    ErrResp resp;
    m_controller->openSession(resp);
    // On failure the toolbar is not shown and no session is started.
    if (resp.bErr) {
        reportOpenFailure(resp.appErrCode, resp.appErrDesc);
        m_controller->nimboBaseErrorCreateCourseSession();
        TYO7_DEBUG() << "StateToolBarShown::onEntry finished";
        return;
    }
    m_controller->nimboUsable = true;
    m_voteSessionStack->setloadRegisteredRemotes();
    if (m_settingsWidget)
        m_settingsWidget->updateLMSModel();
    // The results window is first needed now, with the session's questions.
    if (m_chartShown)
        m_chartShown->ptrToChart();
    showToolbar();
    // The pending flag is cleared after startSpp, so a self-paced start requested before the
    // session opened runs once.
    if (m_controller->sppStartPending) {
        m_controller->startSpp();
        m_controller->sppStartPending = false;
    } else {
        m_controller->startNoneSpp();
    }
    TYO7_DEBUG() << "StateToolBarShown::onEntry finished";
}

void StateToolBarShown::reportOpenFailure(int errorCode, const QString &description)
{
    QMessageBox box(m_mainWindow);
    // Code 422 gets a fixed course-ended message; any other code goes into the title, with the
    // description translated under this class's context.
    if (errorCode == 422) {
        box.setText(tr("NIMBO Polling Error"));
        box.setInformativeText(
            tr("This course has ended. Please change the end date to use NIMBO Polling for this course."));
    } else {
        box.setText(tr("NIMBO Polling Error(%1)").arg(errorCode));
        // translate with a run-time string finds a translation only if that exact text is in the
        // catalogue; otherwise the description is shown as given.
        box.setInformativeText(QCoreApplication::translate("StateToolBarShown", qPrintable(description)));
    }
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Sheet);
    // Only a Cancel button: the box only informs, and exec() blocks until it is closed.
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.exec();
}

void StateToolBarShown::showToolbar()
{
    if (!m_toolbar)
        return;
    m_toolbar->setDefaultSizeAndPosition();
    m_toolbar->setProperty("displayWin", true);
    if (m_mainWindow) {
        m_mainWindow->setProperty("visible", false);
        m_mainWindow->hide();
    }
    m_toolbar->show();
}

void StateToolBarShown::onExit(QEvent *)
{
    TYO7_DEBUG() << "StateToolBarShown::onExit starting";
    if (m_loanClicker)
        m_loanClicker->setToolBarShownState(false);
    // Layout 8 is set before the session is closed and before the wait below.
    if (m_toolbar)
        m_toolbar->setWidgetLayout(8);
    m_controller->closeSession();
    // Called after closeSession and before the screenshots, the export and the reInit calls.
    m_voteSessionStack->waitUnusage();
    if (m_toolbar)
        m_toolbar->windowClosing();
    takeClosingScreenshots();
    // Self-paced sessions are not exported here; ordinary ones are exported only when an exporter
    // exists.
    if (!isSelfPaced() && m_exporter)
        m_exporter->exportAtSessionEnd();
    prepareNextSession();
    // closeChartRequest goes out only after every part has been reset.
    emit closeChartRequest();
    if (m_mainWindow)
        m_mainWindow->disableResultsChartShowHideAction();
    TYO7_DEBUG() << "StateToolBarShown::onExit finished";
}

void StateToolBarShown::takeClosingScreenshots()
{
    if (!m_screenshot || !m_chartShown)
        return;
    // For self-paced sessions the chart map is passed along with a copy of a predefined
    // screenshot; otherwise only the results chart window is captured.
    if (isSelfPaced())
        m_screenshot->takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(m_chartShown->getChartMap());
    else
        m_screenshot->takeScreenshotChartWindow(m_chartShown->ptrToChart());
}

void StateToolBarShown::prepareNextSession()
{
    m_controller->reInitiate();
    // The stack is emptied before the charts are rebuilt: a rebuilt chart
    // binds to the stack's last question, which must not be one about to be
    // destroyed.
    m_voteSessionStack->reInit();
    if (m_chartShown)
        m_chartShown->reInit();
    m_voteSessionStackProcess->reInit();
    // A failed save does not stop the reset: the failure box shows the config path, and the
    // settings are reinitialised anyway.
    if (!m_settings->saveToDisk())
        WriteFailureBox::show(m_mainWindow, WriteFailureBox::CourseSettings, m_settings->configFilePath());
    m_settings->reInit();
    if (m_toolbar)
        m_toolbar->reInit();
}
