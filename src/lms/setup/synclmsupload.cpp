// The score upload: log-in, the session picker, then one student per request.
#include "lms/setup/synclms.h"

#include "core/actionlist.h"
#include "gradebook/window/gradebookwindow.h"
#include "lms/connectors/lmsintegrator.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadsessiondata.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"
#include "ui_synclms.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Splits on '|' and keeps empty parts, so even an empty map yields one element and first() below
// always exists.
QStringList mapParts(const QString &map)
{
    return map.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace

// Allows prepareUpload one retry after a course is picked during the log-in.
bool SyncLMS::doLmsSyncAndCheckForUploadScores()
{
    return prepareUpload(true);
}

// Deletes any connector left by an earlier upload, then reads the stored connection. Missing
// preconditions or an unknown type give false, and the automatic path returns whatever
// automaticUploadLogin returns. A manual log-in gives true whether it was cancelled or not, and
// the upload picker opens only when the connector came back with a course ID.
bool SyncLMS::prepareUpload(bool mayRetry)
{
    clearDisplay();
    delete connector;
    connector = nullptr;
    if (!LMSManagement::lmsWizardXmlFileExists() || !gradebookWindow || !settings)
        return false;
    LMSConfig config(QStringLiteral("./"), this);
    connection = gradebookWindow->getAdminWizardConfig(connectionIndex);
    const QString courseMap = settings->getSelectedCourseMapForLms();
    const QString type = connection.lmsType.trimmed().toUpper();
    // A connection of no known type, or a file without any, ends here.
    if (!isKnownType(type))
        return false;
    if (config.getAutoLogin() && !courseMap.isEmpty())
        return automaticUploadLogin(type);

    connector = createConnector(type);
    if (!connector)
        return false;
    connector->m_lmsUrl = connection.lmsURL;
    // The QPointer shows whether the connector was destroyed while the log-in dialog ran; if it
    // was, nothing more is done with it.
    QPointer<LMSIntegrator> lms = connector;
    const LoginOutcome outcome = runLogin(type, connector);
    if (outcome.cancelled || !lms)
        return true;
    // The log-in dialog fills the connector only when it confirmed the
    // stored course; without a course nothing may be sent.
    if (!lms->m_courseId.trimmed().isEmpty()) {
        connectUploadSignals();
        triggerUploadPicker();
        return true;
    }
    // Example: courseMap was "" at the start and the log-in stored "101|Bio", so the maps differ
    // and a second preparation runs. That call deletes this connector first, and because it is
    // passed false it cannot start a third.
    const QString storedNow = settings->getSelectedCourseMapForLms();
    // A course picked and stored in this log-in: the next preparation confirms it.
    if (mayRetry && !storedNow.trimmed().isEmpty() && storedNow != courseMap)
        prepareUpload(false);
    return true;
}

// For Desire2Learn, the user must first confirm the warning about non-students. The stored
// credentials are then copied into a new connector, the upload signals are connected and the
// upload picker is triggered. Every branch returns false.
bool SyncLMS::automaticUploadLogin(const QString &type)
{
    const bool d2l = type == QLatin1String("D2L");
    if (d2l) {
        QMessageBox box(gradebookWindow);
        box.setWindowFlags(box.windowFlags() | Qt::Sheet);
        box.setText(tr("If you have \"non-students\" (such as teaching assistants, admins) in your roster, please "
                       "remove them from the roster before uploading. Only student scores can be uploaded."));
        box.addButton(QMessageBox::Cancel);
        QPushButton *proceed = box.addButton(tr("Continue"), QMessageBox::ActionRole);
        box.setDefaultButton(proceed);
        box.exec();
        // Cancel, Escape or closing the box leaves clickedButton different from Continue, so no
        // connector is created.
        if (box.clickedButton() != proceed)
            return false;
    }
    connector = createConnector(type);
    if (!connector)
        return false;
    // Only Desire2Learn and Canvas get the access token and the Desire2Learn keys.
    if (d2l || type == QLatin1String("CANVAS")) {
        connector->m_accessToken = connection.adminSso;
        connector->m_d2lUserId = connection.d2lUserID;
        connector->m_d2lUserKey = connection.d2lUserKey;
    }
    connector->m_lmsUrl = connection.lmsURL;
    // The user name and SSO keys are trimmed, but the password is not.
    connector->m_userName = connection.username.trimmed();
    // Sent as stored, as the log-in dialog stored it and the roster sends it.
    connector->m_password = connection.password;
    connector->m_ssoKey = connection.adminSso.trimmed();
    connector->m_instructorSsoKey = connection.instSso.trimmed();
    connectUploadSignals();
    triggerUploadPicker();
    return false;
}

void SyncLMS::connectUploadSignals()
{
    // These connect to the current connector only. The previous connector, deleted in
    // prepareUpload, loses its connections when it is destroyed.
    connect(connector, &LMSIntegrator::on_noScoresToUpload, this, &SyncLMS::noScoresToUpload);
    connect(connector, &LMSIntegrator::on_completedGradesUpload, this, &SyncLMS::completedGradesUpload);
    connect(connector, &LMSIntegrator::on_errReturnedGradesUpload, this, &SyncLMS::errReturnedGradesUpload);
}

// Opens the upload session picker by triggering the gradebook's Upload Scores action; it does
// nothing without an action list or that action.
void SyncLMS::triggerUploadPicker()
{
    if (!actionList)
        return;
    if (QAction *upload = actionList->action(ActionList::ActionGradebookUploadScores))
        upload->trigger();
}

void SyncLMS::setSyncScoresEnabled(bool enabled)
{
    if (!actionList)
        return;
    if (QAction *sync = actionList->action(ActionList::ActionGradebookSyncScores))
        sync->setEnabled(enabled);
}

// A second start while an upload or lookups run only raises the dialog. Otherwise it copies the
// picker's table and session details and sends the first request from row 1. It then waits in
// exec() until the dialog closes, and afterwards re-enables Sync Scores.
void SyncLMS::startUploadingScores()
{
    if (m_uploadActive || m_lookupsActive) {
        bringToFront();
        return;
    }
    if (!connector || !uploadSessionData || !settings) {
        setSyncScoresEnabled(true);
        return;
    }
    rosterProcessed = false;
    const QStringList courseParts = mapParts(settings->getSelectedCourseMapForLms());
    const QStringList sectionParts = mapParts(settings->getSelectedSectionMapForLms());
    uploadCourseId = courseParts.first().trimmed();
    uploadErrorList.clear();
    uploadTable = uploadSessionData->uploadTable;
    uploadSessionDetails = uploadSessionData->uploadSessionDetails;
    TYO7_DEBUG() << "upload table" << uploadTable;
    TYO7_DEBUG() << "upload session details" << uploadSessionDetails;
    // Row 0 is not counted as a student and uploads start at row 1. A 26-row table gives 25
    // students and a progress range of 0 to 25.
    uploadStudentCount = uploadTable.size() - 1;
    ui->lblHeaderMessage->setText(tr("Uploading scores to LMS server"));
    ui->lblDetailMsg->setText(studentOf(0));
    ui->progressBar->setMinimum(0);
    ui->progressBar->setMaximum(uploadStudentCount);
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(true);
    setButtonText(tr("Cancel"));
    uploadPosition = 1;
    uploadChunkSize = UploadScoresStudentChunkSize;
    const QString sectionId = sectionParts.first().trimmed();
    // Scores go to a section only for Canvas with a mapped section and the stored section option
    // set; otherwise the connector's section ID is blanked.
    const bool toSection = connection.lmsType.trimmed().toUpper() == QLatin1String("CANVAS") && !sectionId.isEmpty()
        && connection.canvasUploadScoreToSection;
    connector->m_uploadToSection = toSection;
    connector->m_sectionId = toSection ? sectionId : QString();

    // The flag is raised before the first request, so answers that arrive during uploadGrades are
    // already accepted by the slots.
    m_uploadActive = true;
    ++m_runDepth;
    QPointer<LMSIntegrator> lms = connector;
    const QString returned = lms->uploadGrades(uploadTable, uploadSessionDetails, uploadCourseId, uploadPosition,
                                               uploadChunkSize, false);
    // When uploadGrades returns the existing-assignment error, the dialog is not run and the
    // upload ends at once.
    if (returned != LMSIntegrator::ErrorUploadScore_ExistAssignment) {
        TYO7_DEBUG() << "upload returned" << returned << LMSIntegrator::ErrorUploadScore_ExistAssignment;
        // An upload cancelled during the call (no dialog yet) shows nothing more.
        if (m_uploadActive) {
            const int result = exec();
            TYO7_DEBUG() << "upload dialog closed with" << result;
        }
    }
    --m_runDepth;
    TYO7_DEBUG() << "upload ended at row" << uploadPosition << "of" << uploadStudentCount;
    // Once the dialog has closed, answers that arrive later are ignored by the slots.
    m_uploadActive = false;
    setSyncScoresEnabled(true);
}

// Adds each answer's issue rows to the list. While rows remain and no issue has been seen, it
// advances the progress and sends the next request. When no rows remain and there were no issues,
// it shows success. Any issue ends the upload and opens the transmission report.
void SyncLMS::completedGradesUpload(QList<QStringList> errorList)
{
    if (!m_uploadActive) {
        TYO7_DEBUG() << "upload answer after the upload ended:" << errorList.size() << "issue rows";
        return;
    }
    uploadErrorList += errorList;
    // With 25 students, requests continue while uploadPosition is at most 25; a single issue row
    // stops further requests.
    if (uploadPosition <= uploadStudentCount && uploadErrorList.isEmpty()) {
        ui->progressBar->setValue(uploadPosition);
        ui->lblDetailMsg->setText(studentOf(uploadPosition));
        sendNextUploadRequest();
        return;
    }
    if (uploadErrorList.isEmpty()) {
        ui->lblHeaderMessage->clear();
        ui->lblDetailMsg->setText(tr("Scores uploaded successfully."));
        ui->progressBar->setVisible(false);
        setButtonText(tr("Close"));
        return;
    }
    // The flag is cleared before accept() so later answers are ignored. accept() ends the exec()
    // in startUploadingScores before the report opens modally.
    m_uploadActive = false;
    accept();
    transmissionReport->uploadErrorList = uploadErrorList;
    transmissionReport->displayTransmissionReportWindow();
}

void SyncLMS::sendNextUploadRequest()
{
    // If the connector is gone, no request is sent and the dialog stays as it is.
    if (connector)
        connector->uploadGrades(uploadTable, uploadSessionDetails, uploadCourseId, uploadPosition, uploadChunkSize,
                                false);
}

void SyncLMS::noScoresToUpload()
{
    // Answers outside an active upload are ignored; otherwise the dialog switches to its Close
    // state.
    if (!m_uploadActive)
        return;
    ui->lblHeaderMessage->clear();
    ui->lblDetailMsg->setText(QStringLiteral("No scores to upload."));
    ui->progressBar->setVisible(false);
    setButtonText(tr("Close"));
}

// The network error code is ignored. The error text is translated as a whole and shown
// word-wrapped and left-aligned in place of the progress bar.
void SyncLMS::errReturnedGradesUpload(QNetworkReply::NetworkError errorCode, QString errorStr)
{
    Q_UNUSED(errorCode)
    if (!m_uploadActive)
        return;
    ui->lblHeaderMessage->clear();
    ui->lblDetailMsg->setText(translatedWhole(errorStr));
    ui->lblDetailMsg->setAlignment(Qt::AlignLeft);
    ui->lblDetailMsg->setWordWrap(true);
    ui->progressBar->setVisible(false);
    setButtonText(tr("Close"));
}
