/*
 * Drives the sign-in dialog through its named child widgets against the fixture's fake service.
 * The tests fill the email and password edits, click the button box, then read which button the
 * dialog reports, whether an account file was written and what the error label shows. The dialog
 * is built on first use and reset between cases so each starts fresh, and any modal box a sign-in
 * opens is answered by a ModalScript registered before the click.
 */
#include "cloud/account/loginnimbopollingaccount.h"

#include "cloudaccountfixture.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cloudaccounttest;

namespace {

class LoginNimboPollingAccountTest : public CloudAccountFixture
{
protected:
    // Resetting m_dialog makes the next call build a new dialog with the fixture's controller,
    // settings and manager.
    LoginNimboPollingAccount &dialog()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<LoginNimboPollingAccount>(controller.get(), &settings, &manager);
        return *m_dialog;
    }
    QLineEdit *field(const char *name) { return dialog().findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(QDialogButtonBox::StandardButton which)
    {
        return dialog().findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
    QLabel *errorLine() { return dialog().findChild<QLabel *>(QStringLiteral("lblError")); }
    // Both fields are filled before the click because the Ok button stays disabled until each
    // holds non-blank text.
    void signIn(const QString &email, const QString &password)
    {
        field("txtEmail")->setText(email);
        field("txtPassword")->setText(password);
        button(QDialogButtonBox::Ok)->click();
    }

    std::unique_ptr<LoginNimboPollingAccount> m_dialog;
};

struct SignInCase
{
    const char *name;
    QString reply;
    bool callFails;
    // What getButtonClicked should report: 2 after an account is stored, 1 after a failed sign-in,
    // 0 for Create Account.
    int buttonClicked;
    QString shownMessage;   // empty: no error line
};

} // namespace

TEST_F(LoginNimboPollingAccountTest, OpensWithSignInDisabledUntilBothFieldsHoldText)
{
    EXPECT_FALSE(button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(button(QDialogButtonBox::Ok)->text(), QStringLiteral("Sign In"));
    EXPECT_EQ(button(QDialogButtonBox::Apply)->text(), QStringLiteral("Create Account"));
    EXPECT_TRUE(errorLine()->isHidden());
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Sign in to your Tallyo account to enable Tallyo Nimbo"));
    // Text made only of spaces counts as empty and keeps Ok disabled.
    field("txtEmail")->setText(QStringLiteral("   "));
    field("txtPassword")->setText(QStringLiteral("  "));
    EXPECT_FALSE(button(QDialogButtonBox::Ok)->isEnabled());
    field("txtEmail")->setText(QStringLiteral("a"));
    field("txtPassword")->setText(QStringLiteral("b"));
    EXPECT_TRUE(button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(LoginNimboPollingAccountTest, BlankFieldsAreRefusedBeforeAnythingIsSent)
{
    field("txtPassword")->setText(QStringLiteral("pw"));
    // The slot is called directly because the disabled button cannot be clicked; email is checked
    // before password, and neither refusal sends a call.
    dialog().loginClicked();
    EXPECT_TRUE(errorLine()->text().contains(QStringLiteral("Email id field cannot be blank.")));
    field("txtEmail")->setText(QStringLiteral("ada@example.edu"));
    field("txtPassword")->setText(QStringLiteral("  "));
    dialog().loginClicked();
    EXPECT_TRUE(errorLine()->text().contains(QStringLiteral("Password field cannot be blank.")));
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(LoginNimboPollingAccountTest, RepliesGiveTheirMessagesAndOnlyAnAccountIsStored)
{
    // The description carries surrounding spaces and markup; the expected message is trimmed and
    // HTML-escaped.
    const QString errorReply = QStringLiteral("{\"error\":{\"code\":401,\"desc\":\"  Bad <b>password</b>  \"}}");
    const QList<SignInCase> cases = {
        {"account", accountReply(), false, 2, QString()},
        {"empty object", QStringLiteral("{}"), false, 1, Controller::NIMBO_CredentialsInvalidInlineMessage},
        {"object without userid", QStringLiteral("{\"userId\":\"u\"}"), false, 1,
         Controller::NIMBO_CredentialsInvalidInlineMessage},
        // A reply that is not JSON is a failed call (mended rule of parseErrorResponse).
        {"not json", QStringLiteral("<html>gateway</html>"), false, 1,
         Controller::NIMBO_CouldNotConnectToNimboInlineMessage},
        {"error with description", errorReply, false, 1, QStringLiteral("Bad &lt;b&gt;password&lt;/b&gt;")},
        {"error with description and failed call", errorReply, true, 1,
         QStringLiteral("Bad &lt;b&gt;password&lt;/b&gt;")},
        {"no connection", QString(), true, 1, Controller::NIMBO_CouldNotConnectToNimboInlineMessage},
        {"error without description", QStringLiteral("{\"error\":{\"code\":500}}"), false, 1,
         Controller::NIMBO_CouldNotConnectToNimboInlineMessage},
    };
    // Each case removes the account file and drops the dialog so nothing from the previous case
    // carries over.
    for (const SignInCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_folder.filePath(kAccountFile));
        m_dialog.reset();
        // The reply is set even when the call is also marked failed, so a failed call with an
        // error body still shows that body's description.
        base.m_replies.insert(QStringLiteral("login"), c.reply);
        if (c.callFails)
            base.m_errors.insert(QStringLiteral("login"), failed());
        else
            base.m_errors.remove(QStringLiteral("login"));
        // The email is trimmed before sending, while the password is sent exactly as typed,
        // leading space included.
        signIn(QStringLiteral("  ada@example.edu "), QStringLiteral(" pw with lead"));
        EXPECT_EQ(base.m_lastEmail, QStringLiteral("ada@example.edu"));
        EXPECT_EQ(base.m_lastPassword, QStringLiteral(" pw with lead"));
        EXPECT_EQ(dialog().getButtonClicked(), c.buttonClicked);
        EXPECT_EQ(accountFileExists(), c.buttonClicked == 2);
        if (c.shownMessage.isEmpty()) {
            EXPECT_TRUE(errorLine()->isHidden());
            // The stored password is the untrimmed one the user typed.
            EXPECT_EQ(manager.m_nimboConfigManager->getNodeValue("pwd", true), " pw with lead");
        } else {
            EXPECT_FALSE(errorLine()->isHidden());
            EXPECT_TRUE(errorLine()->text().contains(c.shownMessage)) << errorLine()->text().toStdString();
            // Every shown error begins with the warning image tag.
            EXPECT_TRUE(errorLine()->text().startsWith(QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\">")));
        }
    }
}

TEST_F(LoginNimboPollingAccountTest, CreateAccountAndCancelAnswerWithoutSending)
{
    // Create Account accepts the dialog with 0 and sends nothing.
    button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(dialog().getButtonClicked(), 0);
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    m_dialog.reset();
    // A fresh dialog whose sign-in fails; rejecting it afterwards keeps the reported button at 1.
    base.m_errors.insert(QStringLiteral("login"), failed());
    signIn(QStringLiteral("a@b.cd"), QStringLiteral("x"));
    dialog().reject();   // Escape after a failed sign-in
    EXPECT_EQ(dialog().getButtonClicked(), 1);
}

TEST_F(LoginNimboPollingAccountTest, ForgotPasswordOpensTheResetDialogAndNoBrowser)
{
    ModalScript script;
    bool seen = false;
    // The reset dialog is rejected so the link handler can return.
    script.onModal("ForgotPassword", [&](QWidget *widget) {
        seen = true;
        static_cast<QDialog *>(widget)->reject();
    });
    auto *link = dialog().findChild<QLabel *>(QStringLiteral("lblForgotPassword"));
    // The label does not open links itself, so activation is handled in code and the link text
    // passed in does not matter.
    EXPECT_FALSE(link->openExternalLinks());
    EXPECT_TRUE(link->text().contains(QStringLiteral("/terms-of-service")));
    emit link->linkActivated(QStringLiteral("x"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialog().getButtonClicked(), 1);
}

// A failed write of the account file keeps the dialog open instead of
// reporting success; the write-failure box tells the instructor.
TEST_F(LoginNimboPollingAccountTest, AFailedAccountWriteKeepsTheDialogOpen)
{
    // A directory in the account file's place makes the write fail.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(kAccountFile));
    base.m_replies.insert(QStringLiteral("login"), accountReply());
    ModalScript script;
    // Presses Ok on the box reporting the failed write.
    script.pressButton(QDialogButtonBox::Ok);
    signIn(QStringLiteral("ada@example.edu"), QStringLiteral("pw"));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(dialog().getButtonClicked(), 1);
    EXPECT_NE(dialog().result(), QDialog::Accepted);
    // Sign In stays enabled so the user can try again.
    EXPECT_TRUE(button(QDialogButtonBox::Ok)->isEnabled());
}
