/*
 * Drives LMS roster downloads and score uploads from one progress dialog. doLmsSyncAndCheck
 * dispatches a run by action and refuses to start while runInProgress reports a flow on the stack,
 * pending registration lookups or an active upload. Connectors and log-in dialogs come from
 * createConnector and runLogin, which prefer injected functions over the real types. abortSync
 * stops the connector and any lookups. Once a roster was processed, it may reload the gradebook
 * for non-plugin LMS types. The remaining accessors read back the labels and progress for
 * inspection.
 */
#include "lms/setup/synclms.h"

#include "gradebook/clickerids/clsregistrationdownload.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/gradebookwindow.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/canvasintegrator.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadsessiondata.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "ui_synclms.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Marked for extraction under the SyncLMS context but stored untranslated; doLmsSyncAndCheck
// passes it through tr() when the notice is shown.
const QString SyncLMS::LmsUploadScoreWarningAlertText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "SyncLMS",
    "Please Note: For optimum performance, only upload final scores to your LMS. Attempting to upload modified "
    "scores at a later time may result in an error. Please contact your administrator if you encounter an error."));

SyncLMS::SyncLMS(TallyoVuManager *vuManager, UploadSessionData *uploadSessionData, ActionList *actionList,
                 TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *gradebookWindow,
                 Controller *controller)
    : QDialog(gradebookWindow)
    , ui(new Ui::SyncLMS)
    , vuManager(vuManager)
    , uploadSessionData(uploadSessionData)
    , actionList(actionList)
    , settings(settings)
    , variables(variables)
    , gradebookWindow(gradebookWindow)
{
    webRegistration = new WebRegistration(settings, this);
    transmissionReport = new TransmissionReport(gradebookWindow);
    timer = new QTimer(this);
    // Each pacing delay between registration lookups arms it once (see nextLookup).
    timer->setSingleShot(true);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    // Fixes the size the form gave; with the maximize hint removed, the dialog cannot be resized.
    setFixedSize(size());
    // Plain text, so connector and server messages passed to CustomMessage show as they are.
    ui->lblHeaderMessage->setTextFormat(Qt::PlainText);
    ui->lblDetailMsg->setTextFormat(Qt::PlainText);
    ui->lblHeaderMessage->clear();
    ui->lblDetailMsg->clear();
    ui->progressBar->setMinimum(0);
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(true);
    setButtonText(tr("Cancel"));

    // Every dismissal (the button, Escape, the close box) runs the cancel
    // handling once: a finished dialog's done() emits finished() exactly once.
    connect(this, &QDialog::finished, this, &SyncLMS::abortSync);
    connect(this, &SyncLMS::onSyncNationalRegistrationStarted, this, &SyncLMS::syncNationalRegistrationStarted);
    connect(this, &SyncLMS::onSyncNationalRegistrationCompleted, this, &SyncLMS::syncNationalRegistrationCompleted);
    setRegistrationClient(new ClsRegistrationDownload(vuManager, controller, settings, variables, false));
    // Without session data, no upload can be triggered from that object.
    if (uploadSessionData)
        connect(uploadSessionData, &UploadSessionData::onStartUploadingScores, this, &SyncLMS::startUploadingScores);
    connect(timer, &QTimer::timeout, this, &SyncLMS::timerTimeOut);
}

SyncLMS::~SyncLMS()
{
    timer->stop();
    // The lookup client is owned here; setRegistrationClient also deletes any client it replaces.
    delete registrationDownload;
    delete ui;
}

void SyncLMS::setRegistrationClient(ClsRegistrationDownload *client)
{
    // Passing null leaves no client, which the lookup paths check for.
    delete registrationDownload;
    registrationDownload = client;
    if (!registrationDownload)
        return;
    // The cloud roster replies go the LMS way for this controller's lookups.
    registrationDownload->m_forSynchronize = false;
    connect(registrationDownload, &ClsRegistrationDownload::downloadRegistrationDone, this,
            &SyncLMS::downloadRegistrationDone);
}

LMSIntegrator *SyncLMS::createConnector(const QString &type)
{
    // An injected factory takes precedence. Otherwise each real connector is built from the
    // current connection and connectionIndex, so those must be set first; an unknown type gives
    // null.
    if (m_connectorFactory)
        return m_connectorFactory(type, this);
    if (type == QLatin1String("BB"))
        return new BBIntegrator(gradebookWindow, connection, connectionIndex, this);
    if (type == QLatin1String("MOODLE"))
        return new MoodleIntegrator(gradebookWindow, connection, connectionIndex, this);
    if (type == QLatin1String("SAKAI"))
        return new SakaiIntegrator(gradebookWindow, connection, connectionIndex, this);
    if (type == QLatin1String("CANVAS"))
        return new CanvasIntegrator(gradebookWindow, connection, connectionIndex, this);
    if (type == QLatin1String("D2L"))
        return new D2LIntegrator(gradebookWindow, connection, connectionIndex, this);
    return nullptr;
}

SyncLMS::LoginOutcome SyncLMS::runLogin(const QString &type, LMSIntegrator *forDialog)
{
    return m_loginRunner ? m_loginRunner(type, forDialog) : runLoginDialog(type, forDialog);
}

bool SyncLMS::runInProgress() const
{
    // m_runDepth covers flows on the call stack, including their modal dialogs. The two flags
    // cover work that continues from the event loop after the flow returned.
    return m_runDepth > 0 || m_lookupsActive || m_uploadActive;
}

void SyncLMS::bringToFront()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

bool SyncLMS::doLmsSyncAndCheck(int action)
{
    // A start from a nested event loop, for example while a log-in dialog is open, only raises
    // this dialog and reports false.
    if (runInProgress()) {
        bringToFront();
        return false;
    }
    // The dialog of a finished run may still be open (Canvas, Desire2Learn):
    // dismissing it first brings that run's roster into the gradebook.
    if (isVisible())
        reject();
    // Counts this flow for runInProgress and uncounts it on every return path.
    struct Depth {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_runDepth);

    // Outcome flags left by an earlier run must not decide this run's second roster pass.
    loginCancelled = false;
    loggedOut = false;
    if (registrationDownload)
        registrationDownload->m_forSynchronize = false;
    if (action == UploadScores) {
        if (!clsGlobalSettingsXml::getShowSyncLmsScoresMessageAlert())
            return doLmsSyncAndCheckForUploadScores();
        QMessageBox notice(gradebookWindow);
        notice.setIcon(QMessageBox::Information);
        notice.setWindowFlags(notice.windowFlags() | Qt::Sheet);
        notice.setWindowTitle(tr("Sync Scores"));
        notice.setText(QString());
        notice.setInformativeText(tr(qPrintable(LmsUploadScoreWarningAlertText)));
        QPushButton *proceed = notice.addButton(tr("Continue Sync"), QMessageBox::ActionRole);
        notice.addButton(QMessageBox::Cancel);
        notice.setDefaultButton(proceed);
        notice.exec();
        // Cancel, Escape or closing the notice ends the run without uploading and still returns
        // true.
        if (notice.clickedButton() != proceed) {
            close();
            return true;
        }
        return doLmsSyncAndCheckForUploadScores();
    }
    if (action == DownloadRoster) {
        // Read before the first pass, which may store the course picked at log-in. Example: an
        // empty mapping makes the first pass the log-in and the second the download; without
        // settings, only one pass runs.
        const bool wasUnmapped = settings && settings->getSelectedCourseMapForLms().trimmed().isEmpty();
        bool result = doLmsSyncAndCheckForDownloadRoster();
        // The first pass was the log-in in which the course was picked.
        if (wasUnmapped && result && !loginCancelled && !loggedOut)
            result = doLmsSyncAndCheckForDownloadRoster();
        return result;
    }
    // An unknown action does nothing.
    return false;
}

void SyncLMS::displaySyncRosterWindow()
{
    if (runInProgress()) {
        bringToFront();
        return;
    }
    // The title is set only after the busy check, so a running flow keeps its own title.
    setWindowTitle(tr("Sync Roster"));
    doLmsSyncAndCheck(DownloadRoster);
}

void SyncLMS::displaySyncScoresWindow()
{
    if (runInProgress()) {
        bringToFront();
        return;
    }
    setWindowTitle(tr("Sync Scores"));
    doLmsSyncAndCheck(UploadScores);
}

void SyncLMS::abortSync()
{
    TYO7_DEBUG() << "synchronisation dialog dismissed; upload running:" << m_uploadActive
                 << "lookups running:" << m_lookupsActive;
    if (connector)
        connector->abortSync(true);
    // An upload stops here: no further request, and a late answer opens nothing.
    m_uploadActive = false;
    if (m_lookupsActive) {
        // The lookups stop; what they registered stays, and the roster the
        // connector wrote counts as complete.
        timer->stop();
        m_lookupsActive = false;
        if (registrationDownload)
            registrationDownload->abortDownload();
        // Marking both done lets the reload below treat the roster already written as final.
        registrationSyncDone = true;
        rosterProcessed = true;
    }
    // Without a processed roster, there is nothing to bring into the gradebook.
    if (!rosterProcessed)
        return;
    // Registration is unfinished although no lookups are running, so the client is still told to
    // stop.
    if (!registrationSyncDone && registrationDownload)
        registrationDownload->abortDownload();
    if (!LMSManagement::lmsWizardXmlFileExists() || !gradebookWindow)
        return;
    LMSConfig config(QStringLiteral("./"), this);
    connection = gradebookWindow->getAdminWizardConfig(connectionIndex);
    // Only non-plugin types reload here. Example: a stored type of " canvas " becomes "CANVAS",
    // which is not a plugin type, so the gradebook reloads.
    if (!isPluginType(connection.lmsType.trimmed().toUpper()))
        reloadGradebook();
}

void SyncLMS::timerTimeOut()
{
    timer->stop();
    // Lookups may have been cancelled while the timer waited.
    if (m_lookupsActive && registrationDownload)
        registrationDownload->downloadRegistration(currentClickerId);
}

bool SyncLMS::isPluginType(const QString &type)
{
    return type == QLatin1String("BB") || type == QLatin1String("MOODLE") || type == QLatin1String("SAKAI");
}

bool SyncLMS::isKnownType(const QString &type)
{
    return isPluginType(type) || type == QLatin1String("CANVAS") || type == QLatin1String("D2L");
}

void SyncLMS::reloadGradebook()
{
    if (gradebookWindow)
        gradebookWindow->updateTableData();
}

void SyncLMS::showAsPlainText(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

QString SyncLMS::translatedWhole(const QString &formatted)
{
    // Example: "Student 3 of 10" is translated only if the catalogue holds that exact text;
    // otherwise it shows as formatted.
    return QCoreApplication::translate("SyncLMS", formatted.toUtf8().constData());
}

QString SyncLMS::studentOf(int position) const
{
    return translatedWhole(QStringLiteral("Student %1 of %2").arg(position).arg(uploadStudentCount));
}

void SyncLMS::setButtonText(const QString &text)
{
    // Only the label changes; the button keeps its Cancel role, so pressing it still rejects the
    // dialog.
    if (QPushButton *button = ui->buttonBox->button(QDialogButtonBox::Cancel))
        button->setText(text);
}

void SyncLMS::clearDisplay()
{
    ui->lblDetailMsg->clear();
    ui->lblHeaderMessage->clear();
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(true);
}

QString SyncLMS::headerText() const
{
    return ui->lblHeaderMessage->text();
}

QString SyncLMS::detailText() const
{
    return ui->lblDetailMsg->text();
}

QString SyncLMS::buttonText() const
{
    QPushButton *button = ui->buttonBox->button(QDialogButtonBox::Cancel);
    return button ? button->text() : QString();
}

bool SyncLMS::progressShown() const
{
    // isHidden reports the bar's own state, which stays meaningful while the dialog itself is
    // hidden.
    return !ui->progressBar->isHidden();
}

int SyncLMS::progressValue() const
{
    return ui->progressBar->value();
}

int SyncLMS::progressMaximum() const
{
    return ui->progressBar->maximum();
}
