// Session tools, help links and the reaction to changed settings.
#include "mainwindow.h"

#include "core/actionlist.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/aboutapp.h"
#include "mainwindow/imainwindowcontroller.h"
#include "mainwindow/istatisticswindows.h"
#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "selfpaced/iselfpacedtools.h"
#include "sessionlog/iresumesessionparser.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/helplinks.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

QString MainWindow::webSiteAddress() const
{
    // Delegates to HelpLinks with the window's variables; the help actions below append a page
    // path to this address.
    return HelpLinks::webSiteAddress(m_variables);
}

QString MainWindow::supportSiteAddress() const
{
    return HelpLinks::supportSiteAddress(m_variables);
}

// While Nimbo is enabled the web-voting branch is never reached. The Nimbo course state is
// refreshed only when the change did not come from the Save button and the mobile tab is on, and
// the controller is told the Nimbo base is connected. Otherwise the web course state is refreshed
// only when the caller says web settings changed.
void MainWindow::settingsChanged(bool bUpdateWebEnabled, bool bSaveButtonClicked)
{
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        if (!bSaveButtonClicked && m_settings->getMobileTab())
            refreshNimboCourseState();
        if (m_services.controller)
            m_services.controller->setNimboBaseConnected();
        return;
    }
    if (bUpdateWebEnabled)
        refreshVuCourseState(false);
}

// A failed check shows an error box. The Self-Paced case (reason 2) stops there; any other failure
// falls through and starts a new session by the same steps a resume uses.
void MainWindow::resumeSession()
{
    TYO7_DEBUG() << "Resume session clicked";
    QMap<QString, QString> loans;
    // Starts at 1 so that a missing parser, which never sets it, takes the "no resume file" path
    // and not the self-paced refusal.
    int reason = 1;
    const bool resumed = m_services.resumeSessionParser
        && m_services.resumeSessionParser->checkForResumeFromXML(m_settings->getCurrentCoursePath(), loans, reason);
    if (!resumed) {
        QMessageBox box(QMessageBox::Critical, tr("Cannot resume session"), QString(), QMessageBox::Ok);
        if (reason == 2) {
            box.setText(tr("The last session was a Self-Paced Polling session and cannot be resumed."));
            box.exec();
            return;
        }
        box.setText(tr("Unable to find a Resume session file.\nA new session will be used.\n\n "));
        box.exec();
        TYO7_DEBUG() << "No session file available. Starting new session";
    }
    // The parser state is cleared and the chart emptied before the start. The loans gathered by
    // the check, empty when it failed, go to the self-paced tools with the resume flag.
    if (m_services.resumeSessionParser)
        m_services.resumeSessionParser->cleanInternalState();
    emit clearChartRequest();
    if (m_services.selfPaced)
        m_services.selfPaced->setResumeSessionFlag(true, loans);
    // The start goes through the toolbar action, so its own handlers run just as they do on a
    // click.
    m_ui->actionStart_Session->trigger();
}

// Without self-paced tools a default request is used. When a start is requested, the controller
// gets the duration, a new quiz id and the question set before the start/stop action is triggered;
// a declined request clears any pending one.
void MainWindow::actionStartSelfPacedSessionRequest()
{
    TYO7_DEBUG() << "actionStartSelfPacedSessionRequest()" << "entered";
    if (m_services.controller && !m_services.controller->usbBaseTakesSelfPacedQuizzes()) {
        // The base would refuse the quiz after the toolbar had started it,
        // leaving a running poll that can collect nothing.
        m_services.controller->clearStartSppRequest();
        QMessageBox::warning(this, tr("Self-Paced Polling"),
                             tr("The connected base station cannot run self-paced quizzes. "
                                "Self-paced polling needs the older-generation USB base; nothing was started."));
        return;
    }
    const ISelfPacedTools::SppRequest request =
        m_services.selfPaced ? m_services.selfPaced->askSelfPacedStart() : ISelfPacedTools::SppRequest();
    IMainWindowController *controller = m_services.controller;
    if (request.startRequested && controller) {
        controller->emitSppDurationUpdatedSignal(request.durationSeconds);
        // Incremented before it is read back, so setStartSppRequest receives the new id.
        controller->incrementSppQuizID();
        controller->setStartSppRequest(request.questions, controller->sppQuizId(), request.answerKeyFile,
                                       request.durationSeconds);
        if (QAction *start = listAction(ActionList::ActionSppStartStop))
            start->trigger();
    } else if (controller) {
        controller->clearStartSppRequest();
    }
    TYO7_DEBUG() << "actionStartSelfPacedSessionRequest()" << "done";
}

void MainWindow::actionNewAnswerKeyRequest()
{
    TYO7_DEBUG() << "actionNewAnswerKeyRequest()" << "entered";
    if (m_services.selfPaced)
        m_services.selfPaced->editAnswerKey(QString());
    TYO7_DEBUG() << "actionNewAnswerKeyRequest()" << "done";
}

void MainWindow::actionOpenAnswerKeyRequest()
{
    TYO7_DEBUG() << "actionOpenAnswerKeyRequest()" << "entered";
    // Whitespace is trimmed before QFileInfo resolves the path, so a relative course path becomes
    // absolute against the current directory.
    const QString folder = QFileInfo(m_settings->getCurrentCoursePath().trimmed()).absoluteFilePath();
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Select Answer Key"), folder,
                                     tr("Sqllite files (*.sqlite);;Self-Paced Polling files (*.spp)"));
    // A cancelled dialog returns an empty name and opens nothing.
    if (!file.isEmpty() && m_services.selfPaced)
        m_services.selfPaced->editAnswerKey(file);
    TYO7_DEBUG() << "actionOpenAnswerKeyRequest()" << "done";
}

// With no current course the statistics window gets an empty session and file. Otherwise the file
// is <course>/SessionData/<session>.hex; for example, course /x/Bio and session S1 give
// /x/Bio/SessionData/S1.hex.
void MainWindow::activeSessionStatistics()
{
    if (!m_services.statistics)
        return;
    const QString course = m_settings->getCurrentCoursePath();
    if (course.isEmpty()) {
        m_services.statistics->showActiveSessionStatistics(QString(), QString());
        return;
    }
    const QString session = m_settings->getSessionName();
    m_services.statistics->showActiveSessionStatistics(
        session, course + QStringLiteral("/SessionData/") + session + QStringLiteral(".hex"));
}

// Lists the .hex files in the course's SessionData folder, newest first by modification time, and
// strips the extension to get session names, so Quiz1.hex becomes Quiz1. An empty course or a
// missing folder yields an empty list.
void MainWindow::sessionStatistics()
{
    if (!m_services.statistics)
        return;
    QStringList names;
    const QString course = m_settings->getCurrentCoursePath();
    if (!course.isEmpty()) {
        names = QDir(course + QStringLiteral("/SessionData/"))
                    .entryList(QStringList{QStringLiteral("*.hex")}, QDir::Files, QDir::Time);
        names.replaceInStrings(QStringLiteral(".hex"), QString(), Qt::CaseSensitive);
    }
    m_services.statistics->showSessionStatistics(names);
}

// The opener program; gradebookArguments supplies the path it opens.
QString MainWindow::gradebookProgram()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/usr/bin/open");
#else
    return QStringLiteral("xdg-open");
#endif
}

QStringList MainWindow::gradebookArguments(const QString &workingFolder)
{
    // An absolute path, so nothing in it can be read as an option.
    return QStringList{QDir(workingFolder).absoluteFilePath(QStringLiteral("Scorvel.app"))};
}

// Scorvel.app is looked up in the process's current directory. The opener runs detached and its
// start result is not checked.
void MainWindow::openScorvel()
{
    QProcess::startDetached(gradebookProgram(), gradebookArguments(QDir::currentPath()));
}

void MainWindow::aboutApplication()
{
    // Already open behind another window, it comes to the front.
    m_aboutApp->show();
    m_aboutApp->raise();
    m_aboutApp->activateWindow();
}

// The address itself is the translation source, so a translation can replace the whole URL;
// tolerant mode accepts small encoding mistakes.
QUrl MainWindow::helpUrl(const QString &address)
{
    return QUrl(tr(address.toUtf8().constData()), QUrl::TolerantMode);
}

void MainWindow::openHelpAddress(const QString &address)
{
    // Same translation step as helpUrl, then HelpLinks opens the result with this window as
    // parent.
    HelpLinks::openTranslated(tr(address.toUtf8().constData()), this);
}

void MainWindow::actionVideo_TutorialsRequest()
{
    // Each help page is the site address plus a fixed path, and the whole address is translated
    // through openHelpAddress.
    openHelpAddress(webSiteAddress() + QStringLiteral("/classroom-clicker-videos"));
}

void MainWindow::actionCustomer_SupportRequest()
{
    openHelpAddress(webSiteAddress() + QStringLiteral("/Response-Technology-Support"));
}

void MainWindow::actionDownloadsRequest()
{
    openHelpAddress(webSiteAddress() + QStringLiteral("/audience-response-system-downloads"));
}

void MainWindow::actionTallyo_HelpRequest()
{
    openHelpAddress(supportSiteAddress());
}

void MainWindow::actionUser_GuideRequest()
{
    // The disambiguation note lets translators give each language its own guide file name.
    HelpLinks::openUserGuide(tr("UserGuide.pdf", "User guide filename"), this);
}
