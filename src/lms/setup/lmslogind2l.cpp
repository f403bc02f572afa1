#include "lmslogind2l.h"
#include "ui_lmslogind2l.h"

#include "lmsloginsupport.h"
#include "lmsselectcourse.h"

#include "lms/connectors/d2lintegrator.h"
#include "roster/lmsconfig.h"
#include "settings/tallyosettings.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

LmsLoginD2L::LmsLoginD2L(TallyoSettings *settings, TallyoVariables *variables, const AdminWizardConfig &config,
                         unsigned int index, bool saveSelection, LMSIntegrator *integrator, QWidget *parent)
    : LmsLoginDialog(parent)
    , ui(new Ui_LmsLoginD2L)
    , settings(settings)
    , variables(variables)
    , integrator(integrator)
    , wizardConfig(config)
    , wizardIndex(index)
    , saveSelection(saveSelection)
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    LMSConfig lmsConfig(QStringLiteral("./"));
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &LmsLoginD2L::loginButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LmsLoginD2L::cancelButtonClicked);
    if (lmsConfig.getAutoLogin()) {
        ui->chkSaveCredentials->setChecked(true);
    } else {
        // With automatic log-in off, saved credentials are forgotten at once;
        // when the file keeps them, the instructor is told once the dialog is up.
        ui->chkSaveCredentials->setChecked(false);
        const bool idForgotten = lmsConfig.setD2LuserID(QString(), wizardIndex);
        const bool keyForgotten = lmsConfig.setD2LUserKey(QString(), wizardIndex);
        if (!(idForgotten && keyForgotten) && LmsLoginSupport::wizardFileExists())
            QMetaObject::invokeMethod(this, [this] { showWriteFailure(); }, Qt::QueuedConnection);
    }
    if (!lmsConfig.config_GetShowSavePasswordOptionSetting()) {
        ui->chkSaveCredentials->setChecked(false);
        ui->chkSaveCredentials->setVisible(false);
    }
    retranslate();
}

LmsLoginD2L::~LmsLoginD2L()
{
    // A browser wait still running ends here, so its caller's frame unwinds.
    if (m_temporary)
        m_temporary->abortSync(true);
    delete ui;
}

void LmsLoginD2L::retranslate()
{
    setWindowTitle(tr("Learning Management System"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Log In"));
    if (ui->chkSaveCredentials->isHidden()) {
        ui->lblMessage->setTextFormat(Qt::PlainText);
        ui->lblMessage->setText(QStringLiteral(
            "Open your default browser and log into D2L using your D2L credentials before clicking \"Login\" below."));
    }
    fitToTexts();
}

// The dialog keeps the fixed size of its form, 543 x 396, unless its texts
// need more room to be read whole (the longer note, longer translations).
void LmsLoginD2L::fitToTexts()
{
    layout()->activate();
    const int width = qMax(543, layout()->minimumSize().width());
    setFixedSize(width, qMax(396, layout()->totalHeightForWidth(width)));
}

void LmsLoginD2L::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        // The button box names its standard buttons again on the same event,
        // possibly after this dialog: relabel them once it has.
        QMetaObject::invokeMethod(this, [this] { retranslate(); }, Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void LmsLoginD2L::abortPending()
{
    // Ends the browser wait now rather than when (if ever) the browser calls back.
    if (m_temporary)
        m_temporary->abortSync(true);
}

void LmsLoginD2L::showWriteFailure()
{
    LmsLoginSupport::showWizardWriteFailure(this, m_writeFailureShown);
}

void LmsLoginD2L::loginButtonClicked()
{
    cancelled = false;
    m_finishing = false;
    m_writeFailureShown = false;
    const QPointer<LmsLoginD2L> self(this);
    QPushButton *logIn = ui->buttonBox->button(QDialogButtonBox::Ok);
    {
        LMSConfig lmsConfig(QStringLiteral("./"));
        if (!lmsConfig.setAutoLogin(ui->chkSaveCredentials->isChecked()) && LmsLoginSupport::wizardFileExists()) {
            showWriteFailure();
            if (!self || cancelled)
                return;
        }
    }
    logIn->setText(tr("Log In"));
    logIn->setEnabled(false);
    // Saved credentials must not let the connector skip the browser log-in.
    wizardConfig.d2lUserID.clear();
    wizardConfig.d2lUserKey.clear();

    auto *temporary = new D2LIntegrator(nullptr, wizardConfig, wizardIndex, this);
    m_temporary = temporary;
    temporary->m_ssoKey.clear();
    temporary->m_userName.clear();
    temporary->m_password.clear();
    temporary->m_instructorSsoKey.clear();
    temporary->m_accessToken.clear();
    temporary->m_lmsUrl = wizardConfig.lmsURL;

    const QString answer = temporary->verifyCredentials();
    if (!self)
        return;
    // The log-in goes on with the keys in memory; the instructor learns
    // that they were not kept (or not forgotten).
    if (temporary->credentialsWriteFailed() && LmsLoginSupport::wizardFileExists()) {
        showWriteFailure();
        if (!self)
            return;
    }
    // A log-in that could not start (the callback port is taken) says so;
    // otherwise nothing would happen at all.
    if (!cancelled && !answer.trimmed().isEmpty()) {
        LmsLoginSupport::showBox(this, windowTitle(), answer, QString(), false, false);
        if (!self)
            return;
    }
    QMap<QString, QString> courses;
    if (!cancelled && answer.trimmed().isEmpty())
        courses = temporary->downloadCourseList();
    if (!self)
        return;
    if (!cancelled && !courses.isEmpty()) {
        const QStringList parts = LmsLoginSupport::storedChoice(settings ? settings->getSelectedCourseMapForLms()
                                                                        : QString());
        if (integrator) {
            if (!courses.contains(parts.at(0))) {
                LmsLoginSupport::showBox(this, QString(), tr("Course not found in LMS"),
                                         QStringLiteral("Previously selected course was not found in LMS"), false, false);
            } else if (!parts.at(0).trimmed().isEmpty()) {
                integrator->m_courseId = parts.at(0).trimmed();
                integrator->m_ssoKey.clear();
                integrator->m_userName.clear();
                integrator->m_password.clear();
                integrator->m_instructorSsoKey.clear();
                integrator->m_accessToken.clear();
                integrator->m_lmsUrl = temporary->m_lmsUrl;
                integrator->m_d2lUserId = temporary->m_d2lUserId;
                integrator->m_d2lUserKey = temporary->m_d2lUserKey;
            }
        } else {
            auto *picker = new LMSSelectCourse(settings, variables, courses, saveSelection, this);
            picker->exec();
            if (!self)
                return;
            picker->close();
            courseSelected = picker->isCourseSelected(selectedCourse, selectedSection);
            if (picker->loggedOut)
                loggedOut = true;
            if (picker->cancelled)
                cancelled = true;
            delete picker;
        }
        if (!self)
            return;
        finish();
    }
    logIn->setEnabled(true);
    m_temporary = nullptr;
    delete temporary;
}
