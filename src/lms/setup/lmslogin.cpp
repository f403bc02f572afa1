/*
 * Runs the LMS login dialog for BB, Moodle and Sakai. It prefills the fields from the wizard
 * config, checks that the needed fields are filled, and builds a temporary connector that verifies
 * the credentials and downloads the course list. On success it saves or clears the stored
 * credentials, then either opens the course picker or confirms the stored course and copies the
 * credentials into the long-lived integrator. After every blocking call it checks a QPointer to
 * itself and the cancelled flag, since the dialog may be closed or deleted while the call runs.
 */
#include "lmslogin.h"
#include "ui_lmslogin.h"

#include "lmsloginbb_whatisthis.h"
#include "lmslogincanvas_whatisthis.h"
#include "lmsloginmoodle_whatisthis.h"
#include "lmsloginsupport.h"
#include "lmsselectcourse.h"

#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "settings/tallyosettings.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

QString typeOf(const AdminWizardConfig &config)
{
    // Uppercased and trimmed, so " moodle" selects the Moodle connector.
    return config.lmsType.toUpper().trimmed();
}

LMSIntegrator *connectorFor(const QString &type, const AdminWizardConfig &config, unsigned int index,
                            QObject *parent)
{
    // The connectors get no gradebook window. An unknown type gives null, and the login stops with
    // the button enabled again.
    if (type == QLatin1String("BB"))
        return new BBIntegrator(nullptr, config, index, parent);
    if (type == QLatin1String("MOODLE"))
        return new MoodleIntegrator(nullptr, config, index, parent);
    if (type == QLatin1String("SAKAI"))
        return new SakaiIntegrator(nullptr, config, index, parent);
    return nullptr;
}

} // namespace

LMSLogin::LMSLogin(TallyoSettings *settings, TallyoVariables *variables, const AdminWizardConfig &config,
                   unsigned int index, bool saveSelection, LMSIntegrator *integrator, QWidget *parent)
    : LmsLoginDialog(parent)
    , ui(new Ui_LMSLogin)
    , variables(variables)
    , settings(settings)
    , integrator(integrator)
    , wizardConfig(config)
    , wizardIndex(index)
    , saveSelection(saveSelection)
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    retranslate();
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &LMSLogin::loginButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LMSLogin::cancelButtonClicked);
    connect(ui->whatIsThisLabel, &QLabel::linkActivated, this, &LMSLogin::on_link_Clicked);
    lmsConfig = new LMSConfig(QStringLiteral("./"));

    const QString type = wizardConfig.lmsType;
    // Unlike typeOf, this compares the type exactly as stored, so only "BB", "MOODLE" or "SAKAI"
    // prefill the fields.
    if (type == QLatin1String("BB") || type == QLatin1String("MOODLE") || type == QLatin1String("SAKAI")) {
        ui->txtUsername->setText(wizardConfig.username);
        // SSO mode depends on the administrator key in the wizard config, not on anything typed.
        // In that mode the instructor key field is shown and the password field is disabled.
        const bool sso = hasSsoKey();
        if (sso)
            ui->txtSSOkey->setText(wizardConfig.instSso);
        else
            ui->txtPassword->setText(wizardConfig.password);
        ui->lblSsoKeyMessage->setVisible(sso);
        ui->txtSSOkey->setVisible(sso);
        ui->whatIsThisLabel->setVisible(sso);
        ui->txtPassword->setEnabled(!sso);
    }
    ui->chkSaveCredentials->setChecked(lmsConfig->getAutoLogin());
    // When the option is hidden the box is unchecked, so storeCredentials clears any saved
    // credentials.
    if (!lmsConfig->config_GetShowSavePasswordOptionSetting()) {
        ui->chkSaveCredentials->setChecked(false);
        ui->chkSaveCredentials->setVisible(false);
    }
}

LMSLogin::~LMSLogin()
{
    delete lmsConfig;
    delete ui;
}

bool LMSLogin::hasSsoKey() const
{
    return !wizardConfig.adminSso.trimmed().isEmpty();
}

void LMSLogin::retranslate()
{
    setWindowTitle(tr("Learning Management System"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Log In"));
    if (hasSsoKey())
        ui->txtPassword->setPlaceholderText(tr("No Password, Single Sign On Enabled."));
    // The field labels share one width, wide enough for the longest of them
    // in the current language, so that the fields still line up.
    const QList<QLabel *> labels{ui->label_2, ui->label_3, ui->lblSsoKeyMessage};
    // 112 is the floor. Any label whose size hint is wider raises the shared width.
    int width = 112;
    for (const QLabel *label : labels)
        width = qMax(width, label->minimumSizeHint().width());
    for (QLabel *label : labels)
        label->setFixedWidth(width);
}

void LMSLogin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets texts such as the "Log In" label, so retranslate must run after it.
        ui->retranslateUi(this);
        retranslate();
        // The button box names its standard buttons again on the same event,
        // possibly after this dialog: relabel them once it has.
        QMetaObject::invokeMethod(this, [this] { retranslate(); }, Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void LMSLogin::on_link_Clicked(QString)
{
    const QString type = typeOf(wizardConfig);
    QDialog *help = nullptr;
    // SAKAI opens the Canvas help dialog; any other type opens nothing.
    if (type == QLatin1String("BB"))
        help = new LmsLoginBB_WhatIsThis(this);
    else if (type == QLatin1String("MOODLE"))
        help = new LmsLoginMoodle_WhatIsThis(this);
    else if (type == QLatin1String("SAKAI"))
        help = new LmsLoginCanvas_WhatIsThis(this);
    if (!help)
        return;
    help->setModal(true);
    help->exec();
    help->deleteLater();
}

void LMSLogin::showEmptyFieldMessage(const QString &message)
{
    LmsLoginSupport::showBox(this, windowTitle(), windowTitle(), message, false, true);
}

void LMSLogin::loginButtonClicked()
{
    QPushButton *logIn = ui->buttonBox->button(QDialogButtonBox::Ok);
    // The button stays disabled through the whole login and is enabled again on each path that
    // lets the user retry.
    logIn->setEnabled(false);
    const QPointer<LMSLogin> self(this);
    // The connector has no parent and is destroyed when this method returns. The long-lived
    // integrator only receives copies of its fields.
    std::unique_ptr<LMSIntegrator> temporary(connectorFor(typeOf(wizardConfig), wizardConfig, wizardIndex, nullptr));
    if (!temporary) {
        logIn->setEnabled(true);
        return;
    }
    temporary->m_lmsUrl = wizardConfig.lmsURL;

    // The password is sent as typed, but a password made only of spaces counts as missing.
    const QString userName = ui->txtUsername->text().trimmed();
    const QString password = ui->txtPassword->text();
    const QString securityKey = ui->txtSSOkey->text().trimmed();
    const bool sso = hasSsoKey();
    QString missing;
    // Only the first missing field is reported, in this order: username, then the key or password
    // for the current mode.
    if (userName.isEmpty())
        missing = LMSIntegrator::ErrorMessage_UsernmameEmpty_Message;
    else if (sso && securityKey.isEmpty())
        missing = LMSIntegrator::ErrorMessage_SsoKeyEmpty_Message;
    else if (!sso && password.trimmed().isEmpty())
        missing = LMSIntegrator::ErrorMessage_PasswordEmpty_Message;
    if (!missing.isEmpty()) {
        showEmptyFieldMessage(missing);
        if (!self)
            return;
        if (userName.isEmpty())
            ui->txtUsername->setFocus();
        logIn->setEnabled(true);
        return;
    }
    // The administrator key from the config selects the key mode in requestForm, and the
    // instructor key is the one the user typed.
    temporary->m_ssoKey = sso ? wizardConfig.adminSso.trimmed() : QString();
    temporary->m_userName = userName;
    temporary->m_password = sso ? QString() : password;
    temporary->m_instructorSsoKey = sso ? securityKey : QString();

    const QString message = temporary->verifyCredentials();
    // If the user cancels during the blocking request, the login ends silently.
    if (!self || cancelled)
        return;
    if (!message.trimmed().isEmpty()) {
        LmsLoginSupport::showBox(this, QString(), message, QString(), false, true);
        if (self)
            logIn->setEnabled(true);
        return;
    }
    // Only the secret for the current mode is stored; the other one is stored blank.
    storeCredentials(userName, sso ? QString() : password, sso ? securityKey : QString());
    if (!self)
        return;

    const QMap<QString, QString> courses = temporary->downloadCourseList();
    if (!self || cancelled)
        return;
    // This also covers a refused download, which yields no courses.
    if (courses.isEmpty()) {
        // Nothing to pick from: let the user try again.
        logIn->setEnabled(true);
        return;
    }
    // The picker opens when there is no integrator, no settings or no stored course selection.
    if (!integrator || !settings || settings->getSelectedCourseMapForLms().isEmpty())
        pickCourse(courses);
    else
        confirmStoredCourse(courses, temporary.get());
}

void LMSLogin::storeCredentials(const QString &userName, const QString &password, const QString &securityKey)
{
    bool failed = false;
    // A failed write counts only when the wizard file exists. A false return without that file is
    // ignored.
    const auto check = [&failed, this](bool written) {
        if (!written && LmsLoginSupport::wizardFileExists())
            failed = true;
    };
    if (ui->chkSaveCredentials->isChecked()) {
        check(lmsConfig->setUsername(userName, wizardIndex));
        check(lmsConfig->setAutoLogin(true));
        check(lmsConfig->setPassword(password, wizardIndex));
        check(lmsConfig->setInstructorSSO(securityKey, wizardIndex));
    } else {
        check(lmsConfig->setInstructorSSO(QString(), wizardIndex));
        check(lmsConfig->setUsername(QString(), wizardIndex));
        check(lmsConfig->setPassword(QString(), wizardIndex));
        check(lmsConfig->setAutoLogin(false));
    }
    // The shown flag is local, so its value is discarded.
    bool shown = false;
    if (failed)
        LmsLoginSupport::showWizardWriteFailure(this, shown);
}

void LMSLogin::pickCourse(const QMap<QString, QString> &courses)
{
    const QPointer<LMSLogin> self(this);
    auto *picker = new LMSSelectCourse(settings, variables, courses, saveSelection, this);
    picker->exec();
    if (!self)
        return;
    picker->close();
    // Fills selectedCourse and selectedSection and reports whether a course was chosen.
    courseSelected = picker->isCourseSelected(selectedCourse, selectedSection);
    const bool pickerLoggedOut = picker->loggedOut;
    const bool pickerCancelled = picker->cancelled;
    picker->deleteLater();
    if (pickerLoggedOut)
        loggedOut = true;
    if (pickerCancelled)
        cancelled = true;
    // finish runs even when the picker was cancelled or logged out, after those flags are copied.
    finish();
}

void LMSLogin::confirmStoredCourse(const QMap<QString, QString> &courses, LMSIntegrator *temporary)
{
    const QStringList parts = LmsLoginSupport::storedChoice(settings->getSelectedCourseMapForLms());
    // The first part of the stored choice is the course ID, matched against the downloaded course
    // keys.
    if (!courses.contains(parts.at(0))) {
        const QPointer<LMSLogin> self(this);
        LmsLoginSupport::showBox(this, QString(), tr("Course not found in LMS"),
                                 QStringLiteral("Previously selected course was not found in LMS"), false, true);
        if (self)
            finish();
        return;
    }
    // Credentials reach the integrator only when the stored choice has a non-blank second part.
    // The D2L user fields are always cleared.
    if (parts.size() >= 2 && !parts.at(1).trimmed().isEmpty()) {
        integrator->m_courseId = parts.at(0).trimmed();
        integrator->m_ssoKey = temporary->m_ssoKey;
        integrator->m_accessToken = temporary->m_accessToken;
        integrator->m_instructorSsoKey = temporary->m_instructorSsoKey;
        integrator->m_lmsUrl = temporary->m_lmsUrl;
        integrator->m_password = temporary->m_password;
        integrator->m_userName = temporary->m_userName;
        integrator->m_coursePath = settings->getCurrentCoursePath();
        integrator->m_d2lUserId.clear();
        integrator->m_d2lUserKey.clear();
    }
    // finish runs whether or not the credentials were copied.
    finish();
}
