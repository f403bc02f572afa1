// The roster pass: connection, connector, log-in and the download call.
#include "lms/setup/synclms.h"

#include "gradebook/window/gradebookwindow.h"
#include "lms/connectors/lmsintegrator.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"
#include "ui_synclms.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>

namespace {

// Splits a stored map on '|' and keeps empty parts, so "101|Biology" gives ["101", "Biology"] and
// an empty map gives [""]; the list therefore always has a first element for the callers' first().
QStringList mapParts(const QString &map)
{
    return map.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace

// Resets the per-run flags and reads the stored connection at connectionIndex. It then takes the
// automatic path when auto-login is on and a course map is stored, and the log-in path otherwise.
// It returns whatever that path left in result, or false when a precondition fails.
bool SyncLMS::doLmsSyncAndCheckForDownloadRoster()
{
    clearDisplay();
    loginCancelled = false;
    rosterProcessed = false;
    // Without the wizard file, the gradebook window or the settings, nothing is read and the call
    // reports false.
    if (!LMSManagement::lmsWizardXmlFileExists() || !gradebookWindow || !settings)
        return false;
    LMSConfig config(QStringLiteral("./"), this);
    connection = gradebookWindow->getAdminWizardConfig(connectionIndex);
    const QString courseMap = settings->getSelectedCourseMapForLms();
    const QStringList courseParts = mapParts(courseMap);
    const QStringList sectionParts = mapParts(settings->getSelectedSectionMapForLms());
    const bool autoLogin = config.getAutoLogin();
    const QString type = connection.lmsType.trimmed().toUpper();
    // A file without any connection ends here like a missing one.
    if (!isKnownType(type))
        return false;

    bool result = false;
    // Both paths leave result untouched when they return NotStarted, because no connector could be
    // created, so the caller then gets false.
    const RosterEnding ending = autoLogin && !courseMap.isEmpty()
        ? automaticRoster(type, courseParts, sectionParts, result)
        : loginRoster(type, sectionParts, !courseMap.isEmpty(), result);
    // rosterProcessed is cleared at the start of this call, so the gradebook reloads only after a
    // plugin-type run in which it became true again.
    if (ending == RosterEnding::Done && isPluginType(type) && rosterProcessed)
        reloadGradebook();
    return result;
}

// Copies the stored connection into the connector. adminSso serves as both the SSO key and the
// access token. For Canvas, the user name, password, instructor key and Desire2Learn keys are
// blanked, so only that key and the URL are sent.
void SyncLMS::fillFromPreset(LMSIntegrator *lms, const QString &type)
{
    const bool canvas = type == QLatin1String("CANVAS");
    lms->m_ssoKey = connection.adminSso;
    lms->m_userName = canvas ? QString() : connection.username;
    lms->m_password = canvas ? QString() : connection.password;
    lms->m_instructorSsoKey = canvas ? QString() : connection.instSso;
    lms->m_lmsUrl = connection.lmsURL;
    lms->m_accessToken = connection.adminSso;
    if (type == QLatin1String("D2L")) {
        // Whether they are set is all the log shows of the stored Desire2Learn keys.
        TYO7_DEBUG() << "Desire2Learn user ID set:" << !connection.d2lUserID.isEmpty();
        TYO7_DEBUG() << "Desire2Learn user key set:" << !connection.d2lUserKey.isEmpty();
    }
    lms->m_d2lUserId = canvas ? QString() : connection.d2lUserID;
    lms->m_d2lUserKey = canvas ? QString() : connection.d2lUserKey;
}

// Qt adds a new connection on each connect, so each path calls this once per connector to avoid
// duplicate slot calls.
void SyncLMS::connectRosterSignals(LMSIntegrator *lms)
{
    connect(lms, &LMSIntegrator::on_startedRosterDownload, this, &SyncLMS::startedRosterDownload);
    connect(lms, &LMSIntegrator::on_receivedRosterData, this, &SyncLMS::receivedRosterData);
    connect(lms, &LMSIntegrator::on_processedStudentRoster, this, &SyncLMS::processedStudentRoster);
    connect(lms, &LMSIntegrator::on_processRosterCompleted, this, &SyncLMS::processRosterCompleted);
    connect(lms, &LMSIntegrator::on_CustomMessage, this, &SyncLMS::CustomMessage);
}

// Plugin types start the course download with the last argument false, then block in exec() until
// the dialog closes. Those runs end with result false. Other types show the dialog, call the
// download with true and treat any text it returns as a validation error. Those runs end with
// result true.
SyncLMS::RosterEnding SyncLMS::automaticRoster(const QString &type, const QStringList &courseParts,
                                               const QStringList &sectionParts, bool &result)
{
    const QString folder = settings->getCurrentCoursePath();
    // Both lists come from mapParts, so first() always exists; an empty section entry means no
    // section was mapped.
    const QString courseId = courseParts.first();
    const QString sectionId = sectionParts.first();
    if (isPluginType(type)) {
        LMSIntegrator *lms = createConnector(type);
        if (!lms)
            return RosterEnding::NotStarted;
        fillFromPreset(lms, type);
        connectRosterSignals(lms);
        lms->downloadCourseRoster(folder, courseId, false);
        exec();
        delete lms;
        result = false;
        return RosterEnding::Done;
    }
    show();
    LMSIntegrator *lms = createConnector(type);
    if (!lms)
        return RosterEnding::NotStarted;
    // The member points at the connector only while the download call runs and is cleared before
    // the delete, so it never outlives the object.
    connector = lms;
    fillFromPreset(lms, type);
    connectRosterSignals(lms);
    QString text;
    if (type == QLatin1String("CANVAS")) {
        // For Canvas, a section roster is asked for by section ID alone with an empty enrollment
        // list; other types first fetch the section's enrollments and pass them with the course
        // ID.
        text = !sectionId.isEmpty() ? lms->downloadSectionRoster(folder, sectionId.trimmed(), {}, true)
                                    : lms->downloadCourseRoster(folder, courseId, true);
    } else if (!sectionId.isEmpty()) {
        const QVariantList enrollments = lms->downloadSectionEnrollment(folder, courseId, sectionId, true);
        text = lms->downloadSectionRoster(folder, courseId, enrollments, true);
    } else {
        text = lms->downloadCourseRoster(folder, courseId, true);
    }
    // A reply of only whitespace counts as success and shows no message.
    if (!text.trimmed().isEmpty())
        showValidationError(text);
    connector = nullptr;
    delete lms;
    result = true;
    return RosterEnding::Done;
}

// Here result becomes true as soon as a connector exists. The log-in dialog receives the connector
// only when a course map is stored, and the connector member is set only for non-plugin types.
SyncLMS::RosterEnding SyncLMS::loginRoster(const QString &type, const QStringList &sectionParts, bool courseMapped,
                                           bool &result)
{
    const QString folder = settings->getCurrentCoursePath();
    LMSIntegrator *lms = createConnector(type);
    if (!lms)
        return RosterEnding::NotStarted;
    result = true;
    const bool recorded = !isPluginType(type);
    if (recorded)
        connector = lms;
    const LoginOutcome outcome = runLogin(type, courseMapped ? lms : nullptr);
    // A cancelled plugin log-in records loggedOut and falls through to the cleanup, returning
    // Done. A cancelled non-plugin log-in closes the dialog and returns Cancelled.
    if (outcome.cancelled) {
        loginCancelled = true;
        if (isPluginType(type)) {
            loggedOut = outcome.loggedOut;
        } else {
            close();
            connector = nullptr;
            delete lms;
            return RosterEnding::Cancelled;
        }
    } else if (isPluginType(type)) {
        // Pending events are handled first; the roster download starts only if the log-in left a
        // course ID on the connector.
        QCoreApplication::processEvents();
        if (!lms->m_courseId.trimmed().isEmpty()) {
            connectRosterSignals(lms);
            lms->downloadCourseRoster(folder, lms->m_courseId, false);
            exec();
        }
    } else if (!lms->m_courseId.trimmed().isEmpty()) {
        connectRosterSignals(lms);
        show();
        QString text;
        const QString sectionId = sectionParts.first();
        if (type == QLatin1String("CANVAS") && !sectionId.isEmpty())
            text = lms->downloadSectionRoster(folder, sectionId.trimmed(), {}, false);
        else
            text = lms->downloadCourseRoster(folder, lms->m_courseId, false);
        // After a Canvas download, the dialog is made visible and repainted at once.
        if (type == QLatin1String("CANVAS")) {
            setVisible(true);
            repaint();
        }
        if (!text.trimmed().isEmpty())
            showValidationError(text);
    }
    // For plugin types the member was never set, so clearing it here changes nothing before the
    // delete.
    connector = nullptr;
    delete lms;
    return RosterEnding::Done;
}

void SyncLMS::showValidationError(const QString &text)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Information);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowTitle(tr("Validation Error"));
    box.setText(tr("Validation Error"));
    // The connector's text is looked up under the "SyncLMS" translation context; when no
    // translation exists, the text itself is shown.
    box.setInformativeText(QCoreApplication::translate("SyncLMS", text.toUtf8().constData()));
    showAsPlainText(box);
    box.exec();
}
