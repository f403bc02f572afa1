// Choosing the LMS course from the Gradebook page: the automatic log-in with
// the saved credentials, else the log-in dialog of the connection's LMS.

#include "lms/setup/lmsregistrationpage.h"
#include "ui_lmsregistrationpage.h"

#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/canvasintegrator.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "lms/setup/lmslogin.h"
#include "lms/setup/lmslogincanvas.h"
#include "lms/setup/lmslogind2l.h"
#include "lms/setup/lmsselectcourse.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QMessageBox>

void LMSRegistrationPage::selectCourseButtonClicked()
{
    // Both flags are cleared per click, so only this run's picker outcome decides what follows.
    m_bLogOut = false;
    m_bCancel = false;
    if (!doAutoLogin()) {
        // A Cancel in the automatic picker ends the click and keeps the label. A log-out or a
        // failed automatic log-in goes on to the manual dialog.
        if (m_bCancel)
            return;
        LMSConfig config(QStringLiteral("./"), this);
        unsigned int index = 0;
        if (!pickConnection(index))
            return;
        const QString type = m_adminWizardConfig.lmsType;
        // The type string picks the dialog. BB, MOODLE and SAKAI share one dialog; any other type
        // opens none, yet the label is still refreshed.
        if (type == QLatin1String("BB") || type == QLatin1String("MOODLE") || type == QLatin1String("SAKAI"))
            runLoginDialog<LMSLogin>(index);
        else if (type == QLatin1String("CANVAS"))
            runLoginDialog<LmsLoginCanvas>(index);
        else if (type == QLatin1String("D2L"))
            runLoginDialog<LmsLoginD2L>(index);
    }
    setCourseNameOnUI(m_selectedCourse, m_selectedSection);
}

template <typename Dialog>
void LMSRegistrationPage::runLoginDialog(unsigned int index)
{
    // Built on the stack with the page as parent and run modally, so it is gone before the label
    // is updated.
    Dialog dialog(m_settings, m_variables, m_adminWizardConfig, index, false, nullptr, this);
    dialog.exec();
    // The picked course and section are copied into the page's fields; saveSettings writes them to
    // the settings later.
    dialog.isCourseSelected(m_selectedCourse, m_selectedSection);
}

bool LMSRegistrationPage::pickConnection(unsigned int &index)
{
    if (isSingleConnection()) {
        // Without a description there is no connection to log in to.
        if (m_lmsDescriptionList.isEmpty() || m_adminWizardConfigList.isEmpty())
            return false;
        index = 0;
        m_adminWizardConfig = m_adminWizardConfigList.first();
        return true;
    }
    const int current = ui->lmsAdminWizardDescription->currentIndex();
    // Bounded by the connection list, not the description list: choice 2 with two connections
    // fails.
    if (current < 0 || current >= m_adminWizardConfigList.size())
        return false;
    index = static_cast<unsigned int>(current);
    m_adminWizardConfig = m_adminWizardConfigList.at(current);
    return true;
}

bool LMSRegistrationPage::doAutoLogin()
{
    LMSConfig config(QStringLiteral("./"), this);
    // Disabled for the whole run, so clicks during the nested log-in dialogs cannot start a second
    // log-in.
    ui->selectCourse->setEnabled(false);
    bool result = false;
    unsigned int index = 0;
    if (config.getAutoLogin() && pickConnection(index)) {
        // Recorded so the connector is built for the connection that was actually picked.
        m_adminWizardIndex = index;
        // The numbers follow the roster list: 3 Blackboard Learn, 4 Canvas, 5 Desire2Learn, 6
        // Moodle, 7 Sakai. Any other type gives false, and the caller falls back to the dialog.
        switch (LMSManagement::computeType(m_adminWizardConfig.lmsType)) {
        case 3: result = bbDoAutoLogin(); break;
        case 4: result = canvasDoAutoLogin(); break;
        case 5: result = d2lDoAutoLogin(); break;
        case 6: result = moodleDoAutoLogin(); break;
        case 7: result = sakaiDoAutoLogin(); break;
        default: break;
        }
    }
    ui->selectCourse->setEnabled(true);
    return result;
}

// Blackboard, Moodle and Sakai log in alike: a user name with a security
// key where the connection has an SSO key, else with a password.
template <typename Connector>
bool LMSRegistrationPage::plugInAutoLogin()
{
    const AdminWizardConfig &saved = m_adminWizardConfig;
    const bool withSso = !saved.adminSso.isEmpty();
    // With an admin SSO key, a user name and the instructor's key are needed; without one, a user
    // name and a password. For example, an SSO connection with no instructor key makes no attempt.
    if (saved.username.isEmpty() || (withSso ? saved.instSso.isEmpty() : saved.password.isEmpty()))
        return false;
    Connector connector(nullptr, saved, m_adminWizardIndex, this);
    connector.m_lmsUrl = saved.lmsURL;
    connector.m_userName = saved.username;
    if (withSso) {
        // Cleared so a password left on the connector is not sent alongside the keys.
        connector.m_password.clear();
        connector.m_instructorSsoKey = saved.instSso;
        connector.m_ssoKey = saved.adminSso;
    } else {
        connector.m_password = saved.password;
    }
    return logInAndPick(&connector);
}

bool LMSRegistrationPage::bbDoAutoLogin()
{
    return plugInAutoLogin<BBIntegrator>();
}

bool LMSRegistrationPage::moodleDoAutoLogin()
{
    return plugInAutoLogin<MoodleIntegrator>();
}

bool LMSRegistrationPage::sakaiDoAutoLogin()
{
    return plugInAutoLogin<SakaiIntegrator>();
}

bool LMSRegistrationPage::canvasDoAutoLogin()
{
    const AdminWizardConfig &saved = m_adminWizardConfig;
    // Only the admin SSO key is required; it serves as both the SSO key and the access token.
    if (saved.adminSso.isEmpty())
        return false;
    CanvasIntegrator connector(nullptr, saved, m_adminWizardIndex, this);
    connector.m_lmsUrl = saved.lmsURL;
    connector.m_ssoKey = saved.adminSso;
    connector.m_accessToken = saved.adminSso;
    connector.m_userName = saved.username;
    connector.m_instructorSsoKey = saved.instSso;
    return logInAndPick(&connector);
}

bool LMSRegistrationPage::d2lDoAutoLogin()
{
    const AdminWizardConfig &saved = m_adminWizardConfig;
    // Both the user id and the key are needed; a missing one skips the attempt and leads to the
    // dialog.
    if (saved.d2lUserID.isEmpty() || saved.d2lUserKey.isEmpty())
        return false;
    D2LIntegrator connector(nullptr, saved, m_adminWizardIndex, this);
    connector.m_lmsUrl = saved.lmsURL;
    connector.m_d2lUserId = saved.d2lUserID;
    connector.m_d2lUserKey = saved.d2lUserKey;
    return logInAndPick(&connector);
}

bool LMSRegistrationPage::logInAndPick(LMSIntegrator *connector)
{
    const QString message = connector->verifyCredentials();
    // A non-blank message means the credentials were refused. The method returns false without
    // setting m_bCancel, so the caller opens the log-in dialog.
    if (!message.trimmed().isEmpty()) {
        // The text comes from the LMS: shown as it is, never as markup.
        QMessageBox box(QMessageBox::NoIcon, tr("Learning Management System"), message, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        return false;
    }
    const QMap<QString, QString> courses = connector->downloadCourseList();
    // An empty course list also returns false, which means the manual dialog follows.
    if (courses.isEmpty())
        return false;
    LMSSelectCourse picker(m_settings, m_variables, courses, false, this);
    picker.exec();
    picker.close();
    // Log-out is tested first, so a picker that reports both counts as a log-out.
    if (picker.loggedOut) {
        m_bLogOut = true;
        m_bCancel = false;
        return false;
    }
    if (picker.cancelled) {
        m_bLogOut = false;
        m_bCancel = true;
        return false;
    }
    // The picked course and section are copied here; true then skips the manual dialog.
    picker.isCourseSelected(m_selectedCourse, m_selectedSection);
    return true;
}

void LMSRegistrationPage::lmsAdminWizardDescriptionChanged(QString text)
{
    // The combo's text is ignored; only its index against the stored connection index matters.
    Q_UNUSED(text)
    const qint64 stored = m_settings->getLMSAdminWizardIndex();
    // Choosing a connection other than the stored one clears the course, since that course belongs
    // to the stored connection.
    if (ui->lmsAdminWizardDescription->currentIndex() != stored)
        showNoCourse();
    // With no course stored, the placeholder is shown whatever the choice.
    if (m_settings->getSelectedCourseMapForLms().isEmpty())
        showNoCourse();
}

void LMSRegistrationPage::showNoCourse()
{
    ui->lblCourseSelected->setText(tr("[No Course Selected]"));
    // The placeholder is kept in the field as well as in the label; saveSettings stores it as an
    // empty string.
    m_selectedCourse = NoLmsCourseSelected;
    m_selectedSection.clear();
}
