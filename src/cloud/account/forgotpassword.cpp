/*
 * Builds and runs a dialog that takes one email address and asks the controller to send
 * password-reset instructions to it. The Send button is enabled by typing, but the address is only
 * checked for a complete match when Send is clicked. On a bad address the field is outlined and a
 * red line explains why. On success an information box is shown and the dialog is accepted; on a
 * service failure the error is only logged and the dialog stays open.
 */
#include "cloud/account/forgotpassword.h"

#include "cloud/account/inlineerror.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

ForgotPassword::ForgotPassword(TallyoNimboManager *manager, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_controller(manager ? manager->controller() : nullptr)
{
    setObjectName(QStringLiteral("ForgotPassword"));
    resize(521, 219);
    setWindowTitle(tr("Forgot Password"));
    // WindowModal blocks input only to the parent window chain, not to the whole application.
    setWindowModality(Qt::WindowModal);
    auto *heading = new QLabel(tr("Forgot Password"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *explanation = new QLabel(tr("Enter the email associated with your Tallyo account and we will send an "
                                      "email with instructions on how to reset your password."),
                                   this);
    explanation->setWordWrap(true);
    m_emailEdit = new QLineEdit(this);
    m_emailEdit->setObjectName(QStringLiteral("emailLineEdit"));
    // The text is the HTML img tag from InlineError; QLabel's automatic format detection shows it
    // as an image.
    m_emailWarning = new QLabel(InlineError::warningImage(), this);
    m_emailWarning->setObjectName(QStringLiteral("emailWarningLabel"));
    m_emailWarning->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Email:"), this));
    row->addWidget(m_emailEdit);
    row->addWidget(m_emailWarning);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    // Rich text is needed because the message combines the img tag with escaped text.
    m_warning->setTextFormat(Qt::RichText);
    m_warning->setStyleSheet(QStringLiteral("color: red"));
    m_warning->hide();
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_sendButton = buttonBox->button(QDialogButtonBox::Ok);
    m_sendButton->setText(tr("Send"));
    m_sendButton->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_warning);
    bottom->addStretch();
    bottom->addWidget(buttonBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addLayout(row);
    layout->addStretch();
    layout->addLayout(bottom);

    // As a line-edit validator it rejects keystrokes that would make the text Invalid, but lets
    // Intermediate text such as a half-typed address through, so validateEmailFailed must recheck
    // for Acceptable.
    m_emailValidator = new QRegExpValidator(QRegExp(QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+")), this);
    m_emailEdit->setValidator(m_emailValidator);
    connect(m_emailEdit, &QLineEdit::textChanged, this, &ForgotPassword::emailTextChanged);
    connect(m_sendButton, &QPushButton::clicked, this, &ForgotPassword::sendButtonClicked);
    // Only Cancel is tied to a dialog result; Send goes through its clicked signal alone, so the
    // dialog stays open until sendButtonClicked calls accept.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ForgotPassword::~ForgotPassword() = default;

void ForgotPassword::emailTextChanged(const QString &text)
{
    // Any non-empty text enables Send, even blanks; the address format is judged only at send
    // time.
    m_sendButton->setEnabled(!text.isEmpty());
}

bool ForgotPassword::validateEmailFailed() const
{
    QString text = m_emailEdit->text();
    // QValidator::validate takes the text and cursor position by non-const reference, so local
    // copies are passed.
    int position = 0;
    return m_emailValidator->validate(text, position) != QValidator::Acceptable;
}

QString ForgotPassword::helperPasswordReset(const QString &email, ErrResp &err)
{
    // The request body is a JSON object with a single "email" member.
    QJsonObject request{{QStringLiteral("email"), email}};
    return m_controller ? m_controller->passwordReset(request, err) : QString();
}

void ForgotPassword::sendButtonClicked()
{
    // Clears the red outline and the warnings left by an earlier attempt before checking again.
    m_emailEdit->setStyleSheet(QString());
    m_emailWarning->hide();
    m_warning->clear();
    m_warning->hide();
    if (validateEmailFailed()) {
        m_emailEdit->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid red; }"));
        m_emailEdit->setFocus();
        m_emailWarning->show();
        m_warning->setText(InlineError::warningImage() + QLatin1Char(' ')
                           + Controller::NIMBO_EmailInvalidInlineMessage.toHtmlEscaped());
        m_warning->show();
        return;
    }
    // The request runs on the GUI thread and blocks; the wait cursor is restored right after it
    // returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sendButton->setEnabled(false);
    m_email = m_emailEdit->text();
    ErrResp err;
    helperPasswordReset(m_email, err);
    QApplication::restoreOverrideCursor();
    m_sendButton->setEnabled(true);
    // Send was re-enabled above, so after a logged failure the user can try again.
    if (err.bErr) {
        TYO7_DEBUG() << "Password reset failed:" << err.errCode << err.errStr;
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("Forgot Password"),
                    tr("An email has been sent with instructions\non how to reset your password. If you\n"
                       "don't receive an email shortly, please\n check your Spam or Junk mail folders."),
                    QMessageBox::Ok, this);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    // Reached only after the user dismisses the information box.
    accept();
}
