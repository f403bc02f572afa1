/*
 * Builds a password prompt in code and checks the typed password against the stored cloud
 * account's password locally. The constructor lays out the read-only email, the password field, a
 * forgot-password link and a red inline warning. It then reads the stored email and password
 * through the manager's config manager. Continue is enabled only while the field holds text. A
 * mismatch shows the warning and keeps the dialog open, while a match sets bPasswordValidated and
 * accepts. The link opens the forgot-password dialog over this one.
 */
#include "cloud/account/validatepassword.h"

#include "cloud/account/forgotpassword.h"
#include "cloud/account/inlineerror.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/tallyonimbomanager.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString ValidatePassword::ConfirmPasswordInvalidInlineMessage()
{
    return tr("Passwords do not match.");
}

ValidatePassword::ValidatePassword(TallyoNimboManager *manager, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("ValidatePassword"));
    resize(513, 222);
    setWindowTitle(tr("Please Enter Your Password to Edit This Course"));
    // Window-modal: it blocks input to its parent window chain rather than to the whole
    // application.
    setWindowModality(Qt::WindowModal);
    auto *heading = new QLabel(tr("Please enter your password to edit this course."), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *grid = new QGridLayout;
    auto *emailLabel = new QLabel(tr("Email:"), this);
    emailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_emailAddress = new QLabel(this);
    m_emailAddress->setObjectName(QStringLiteral("emailAddressLabel"));
    // Plain text, so an email containing markup characters is shown exactly as stored.
    m_emailAddress->setTextFormat(Qt::PlainText);
    auto *passwordLabel = new QLabel(tr("Password:"), this);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("passwordLineEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("hyperLinkLabel"));
    link->setTextFormat(Qt::RichText);
    // The label opens nothing itself; the '#forgot' href only emits linkActivated, which is
    // connected below to forgotPasswordClicked.
    link->setOpenExternalLinks(false);
    link->setText(QStringLiteral("<a href='#forgot'>%1</a>").arg(tr("Forgot Password?")));
    grid->addWidget(emailLabel, 0, 0);
    grid->addWidget(m_emailAddress, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);
    grid->addWidget(link, 2, 1, Qt::AlignRight);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    // Rich text so the warning can carry the inline warning image; the message part is
    // HTML-escaped where it is set.
    m_warning->setTextFormat(Qt::RichText);
    m_warning->setFixedWidth(310);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: red"));
    // Hidden until a mismatch; any edit of the password field hides it again.
    m_warning->hide();
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setFixedWidth(164);
    m_continueButton = buttonBox->button(QDialogButtonBox::Ok);
    m_continueButton->setText(tr("Continue"));
    // Disabled until something is typed, so an empty field is never compared.
    m_continueButton->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_warning);
    bottom->addStretch();
    bottom->addWidget(buttonBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);

    std::string email;
    std::string password;
    // The stored password is kept in this dialog only for the local comparison.
    m_manager->m_nimboConfigManager->getUserInfo(email, password);
    m_email = QString::fromStdString(email);
    m_password = QString::fromStdString(password);
    m_emailAddress->setText(m_email);

    connect(m_passwordEdit, &QLineEdit::textChanged, this, &ValidatePassword::passwordTextChanged);
    connect(m_continueButton, &QPushButton::clicked, this, &ValidatePassword::continueButtonClicked);
    connect(link, &QLabel::linkActivated, this, &ValidatePassword::forgotPasswordClicked);
    // Only Cancel goes through the button box's signal; Ok's click goes to continueButtonClicked,
    // which accepts by itself, so a wrong password leaves the dialog open.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ValidatePassword::~ValidatePassword()
{
    // Overwrites this string's characters with zeros when the dialog is destroyed.
    m_password.fill(QChar(0));
}

void ValidatePassword::passwordTextChanged(const QString &text)
{
    m_continueButton->setEnabled(!text.isEmpty());
    m_warning->hide();
}

void ValidatePassword::continueButtonClicked()
{
    // Exact, case-sensitive comparison; on a mismatch the dialog stays open with the warning
    // shown.
    if (m_passwordEdit->text() != m_password) {
        m_warning->setText(InlineError::warningImage() + QLatin1Char(' ')
                           + ConfirmPasswordInvalidInlineMessage().toHtmlEscaped());
        m_warning->show();
        return;
    }
    // Set before accept, so a caller reading it after exec returns sees true.
    bPasswordValidated = true;
    accept();
}

void ValidatePassword::forgotPasswordClicked()
{
    // Runs modally over this prompt; its result is ignored and the prompt stays as it was.
    ForgotPassword dialog(m_manager, this);
    dialog.exec();
}
