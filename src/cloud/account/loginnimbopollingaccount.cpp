/*
 * Runs the sign-in dialog for the cloud polling account: email and password, a Sign In button, a
 * Create Account button and a forgot-password link. Sign In calls the controller's login on the
 * GUI thread and checks the reply for a service error. A reply holding "userid" is turned into an
 * account map and written by the config manager; only a successful write accepts the dialog.
 * m_buttonClicked records which path ended the dialog, because Create Account and Sign In both
 * accept it.
 */
#include "cloud/account/loginnimbopollingaccount.h"

#include "cloud/account/forgotpassword.h"
#include "cloud/account/inlineerror.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/nimbowebsite.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/error.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

LoginNimboPollingAccount::LoginNimboPollingAccount(Controller *controller, TallyoSettings *settings,
                                                   TallyoNimboManager *manager, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_manager(manager)
    , m_controller(controller)
{
    // The form must exist first; the lines below use its button box, labels and fields.
    buildForm();
    setWindowModality(Qt::WindowModal);
    // The box holds Ok, Cancel and Apply; Ok becomes Sign In and Apply becomes Create Account.
    QPushButton *apply = m_buttonBox->button(QDialogButtonBox::Apply);
    m_signInButton = m_buttonBox->button(QDialogButtonBox::Ok);
    m_signInButton->setText(tr("Sign In"));
    apply->setText(tr("Create Account"));
    // With external links off, a click only emits linkActivated, which opens the ForgotPassword
    // dialog; the link target itself is never opened.
    m_forgotPassword->setText(QStringLiteral("<a href = \"%1\">%2</a>")
                                  .arg(NimboWebSite::page(QStringLiteral("/terms-of-service")).toHtmlEscaped(),
                                       tr("Forgot Password?")));
    m_forgotPassword->setOpenExternalLinks(false);
    m_forgotPassword->setTextFormat(Qt::RichText);
    setWindowTitle(m_message->text());
    // The validator is parented to the field and goes with it; it rejects only Invalid keystrokes,
    // so partial addresses stay typeable.
    m_email->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+")), m_email));
    connect(apply, &QPushButton::clicked, this, &LoginNimboPollingAccount::createAccountClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LoginNimboPollingAccount::cancelClicked);
    connect(m_signInButton, &QPushButton::clicked, this, &LoginNimboPollingAccount::loginClicked);
    connect(m_forgotPassword, &QLabel::linkActivated, this, &LoginNimboPollingAccount::forgotPasswordClicked);
    connect(m_email, &QLineEdit::textChanged, this, &LoginNimboPollingAccount::textChanged);
    connect(m_password, &QLineEdit::textChanged, this, &LoginNimboPollingAccount::textChanged);
    // Qt::Sheet shows the dialog as a sheet attached to its parent on macOS.
    setWindowFlags(windowFlags() | Qt::Sheet);
    m_error->hide();
    // Both fields start empty, so this call disables Sign In.
    textChanged(QString());
}

LoginNimboPollingAccount::~LoginNimboPollingAccount() = default;

void LoginNimboPollingAccount::buildForm()
{
    setObjectName(QStringLiteral("LoginNimboPollingAccount"));
    resize(553, 203);
    m_message = new QLabel(tr("Sign in to your Tallyo account to enable Tallyo Nimbo"), this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *emailLabel = new QLabel(tr("      Email:"), this);
    emailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("txtEmail"));
    auto *passwordLabel = new QLabel(tr("Password:"), this);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(emailLabel, 0, 0);
    grid->addWidget(m_email, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    m_forgotPassword = new QLabel(this);
    m_forgotPassword->setObjectName(QStringLiteral("lblForgotPassword"));
    m_forgotPassword->setCursor(Qt::PointingHandCursor);
    auto *forgotRow = new QHBoxLayout;
    forgotRow->addStretch();
    forgotRow->addWidget(m_forgotPassword);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                       this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    // Closes the dialog on Cancel; the other two buttons are handled by their clicked signals.
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(m_message);
    layout->addLayout(grid);
    layout->addLayout(forgotRow);
    layout->addWidget(m_error);
    layout->addWidget(m_buttonBox);
}

void LoginNimboPollingAccount::textChanged(QString)
{
    // Blank-only input does not count, so a password of spaces keeps Sign In disabled.
    m_signInButton->setEnabled(!m_email->text().trimmed().isEmpty() && !m_password->text().trimmed().isEmpty());
}

void LoginNimboPollingAccount::showErrorMessage(QString message)
{
    m_error->show();
    m_error->setTextFormat(Qt::RichText);
    // The message is trimmed and HTML-escaped by InlineError::html, and tr looks it up as written
    // at run time.
    m_error->setText(InlineError::html(tr(message.toUtf8().constData())));
}

bool LoginNimboPollingAccount::validateUi()
{
    // The email is checked before the password, so only the first blank field is reported and
    // focused.
    if (m_email->text().trimmed().isEmpty()) {
        showErrorMessage(tr("Email id field cannot be blank."));
        m_email->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_password->text().trimmed().isEmpty()) {
        showErrorMessage(tr("Password field cannot be blank."));
        m_password->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_error->hide();
    return true;
}

// False only when the account file could not be written; the dialog then stays open.
bool LoginNimboPollingAccount::storeAccount(const QString &reply, const QString &password)
{
    NimboConfigManager *account = m_manager->m_nimboConfigManager;
    const QMap<QString, QString> map = account->getConvertInfoToMAP(reply.trimmed(), password, m_email->text());
    // An empty map skips the write and still counts as success.
    if (map.isEmpty() || account->storeUserInfo(map))
        return true;
    // The report names the folder of the account file, where the write failed.
    Error::report(this, tr("Could not save the Tallyo Nimbo account."), account->lastWriteError(),
                  QFileInfo(NimboConfigManager::NimboVotingConfigFileName).absolutePath());
    return false;
}

void LoginNimboPollingAccount::loginClicked()
{
    if (!validateUi())
        return;
    // Disabled during the blocking login call so a second click cannot start another one.
    m_signInButton->setEnabled(false);
    ErrResp err;
    const QString password = m_password->text();
    // The email is trimmed but the password is sent exactly as typed.
    const QString reply = m_controller->login(m_email->text().trimmed(), password, err);
    m_signInButton->setEnabled(true);
    // When the reply carries an error, the controller's description is shown, or the generic
    // connection message when it has none.
    if (!m_controller->parseErrorResponse(reply, err)) {
        const QString desc = m_controller->m_errorDesc.trimmed();
        showErrorMessage(desc.isEmpty() ? Controller::NIMBO_CouldNotConnectToNimboInlineMessage : desc);
        return;
    }
    // Kept disabled while the reply is stored; every path that does not accept falls through to
    // re-enable it.
    m_signInButton->setEnabled(false);
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    // Success is judged only by the presence of "userid" in the reply.
    if (object.contains(QStringLiteral("userid"))) {
        if (storeAccount(reply, password)) {
            // 2 marks a completed sign-in, 0 Create Account and 1 Cancel.
            m_buttonClicked = 2;
            accept();
            close();
            return;
        }
    } else {
        showErrorMessage(Controller::NIMBO_CredentialsInvalidInlineMessage);
    }
    m_signInButton->setEnabled(true);
}

void LoginNimboPollingAccount::createAccountClicked()
{
    m_buttonClicked = 0;
    // Accepted like a sign-in, so the opener must read m_buttonClicked to tell the two apart.
    accept();
}

void LoginNimboPollingAccount::cancelClicked()
{
    // Only records the choice; the rejected connection closes the dialog.
    m_buttonClicked = 1;
}

void LoginNimboPollingAccount::forgotPasswordClicked(QString)
{
    // A modal child on the stack; whatever it sends, this dialog stays open afterwards.
    ForgotPassword dialog(m_manager, this);
    dialog.exec();
}

bool LoginNimboPollingAccount::isConnectedToNetwork()
{
    // True when some non-loopback interface is up and has an address; the service itself is not
    // contacted.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack)
            && !interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void LoginNimboPollingAccount::closeEvent(QCloseEvent *event)
{
    // Only forwards to QDialog; the result and m_buttonClicked keep whatever the buttons set.
    QDialog::closeEvent(event);
}
