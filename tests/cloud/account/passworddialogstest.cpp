/*
 * Drives three small account dialogs through their widgets over the shared cloud-account fixture,
 * whose fake base records every call and can be made to fail any call by name. Each test builds a
 * dialog on the fixture's manager or controller and finds its children by object name. It then
 * clicks buttons and checks the visible state, the dialog's result and what reached the fake base.
 * The password check has to stay local, the reset request has to refuse malformed addresses before
 * sending, and the disable dialog has to answer 1 only after the deletion succeeded.
 */
#include "cloud/account/disablenimbopolling.h"
#include "cloud/account/forgotpassword.h"
#include "cloud/account/validatepassword.h"

#include "cloudaccountfixture.h"
#include "support/modalscript.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace cloudaccounttest;

namespace {
class PasswordDialogsTest : public CloudAccountFixture
{
protected:
    // Every dialog tested here must keep a QDialogButtonBox with the object name buttonBox,
    // because the lookup result is used without a check.
    static QPushButton *button(QWidget *dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
};
} // namespace

TEST_F(PasswordDialogsTest, ValidatePasswordComparesExactlyAndLocally)
{
    // The stored password is exactly this string, so the loop below can try near misses that
    // differ only in case, a trailing space, or consist of blanks alone.
    storeAccount(QStringLiteral("Secret 1"));
    ValidatePassword dialog(&manager);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("emailAddressLabel"))->text(),
              QStringLiteral("ada@example.edu"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"));
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("warningLabel"));
    QPushButton *continueButton = button(&dialog, QDialogButtonBox::Ok);
    // Continue is off while the field is empty and turns on for any non-empty text, blanks
    // included, so every wrong case below can actually be submitted.
    EXPECT_FALSE(continueButton->isEnabled());
    // Each near miss is refused, which shows the comparison does no case folding and no trimming.
    for (const QString &wrong : {QStringLiteral("secret 1"), QStringLiteral("Secret 1 "), QStringLiteral("  ")}) {
        edit->setText(wrong);
        EXPECT_TRUE(continueButton->isEnabled());
        continueButton->click();
        EXPECT_FALSE(warning->isHidden());
        EXPECT_TRUE(warning->text().contains(QStringLiteral("Passwords do not match.")));
        EXPECT_FALSE(dialog.bPasswordValidated);
    }
    // Typing new text hides the warning again before any click, which is checked on the next line.
    edit->setText(QStringLiteral("Secret 1"));
    EXPECT_TRUE(warning->isHidden());
    continueButton->click();
    EXPECT_TRUE(dialog.bPasswordValidated);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No call reached the fake base: the password was compared with the stored account, not sent
    // to the service.
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(PasswordDialogsTest, ForgotPasswordRefusesIncompleteAddressesAndSendsValidOnes)
{
    ForgotPassword dialog(&manager);
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("emailLineEdit"));
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("warningLabel"));
    QPushButton *send = button(&dialog, QDialogButtonBox::Ok);
    EXPECT_FALSE(send->isEnabled());
    // keyClicks goes through the field's validator, so the space and the second at sign are
    // dropped; what is left still has no dot after the at sign and is refused on Send.
    QTest::keyClicks(edit, QStringLiteral("ada @x@example"));
    EXPECT_EQ(edit->text(), QStringLiteral("ada@xexample"));
    send->click();
    EXPECT_TRUE(warning->text().contains(QStringLiteral("Please enter a valid email address.")));
    EXPECT_TRUE(edit->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(base.calls().isEmpty());

    edit->setText(QStringLiteral("ada@example.edu"));
    // Failing passwordReset by name makes the send fail: the red style is cleared, but the dialog
    // stays open and Send stays enabled for another try.
    base.m_errors.insert(QStringLiteral("passwordReset"), failed());
    send->click();
    EXPECT_TRUE(edit->styleSheet().isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(send->isEnabled());

    base.m_errors.clear();
    // After a successful send the dialog opens a message box; the script presses its Ok so click()
    // returns, and the first line of the text it saw is the box's title.
    ModalScript script;
    script.pressButton(QDialogButtonBox::Ok);
    send->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.seenTexts().value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("Forgot Password"));
    // The request body holds only the typed address under the key email.
    EXPECT_EQ(base.m_sentObjects.value(QStringLiteral("passwordReset")),
              (QJsonObject{{"email", "ada@example.edu"}}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PasswordDialogsTest, DisableAnswersOneOnlyAfterASuccessfulDeletion)
{
    // The stored course id is what the disable dialog asks the service to delete, and it is
    // checked at the end.
    settings.setCourseId(kCourseId);
    {
        DisableNimboPolling dialog(controller.get());
        // Cancel answers 0 without asking the base anything.
        button(&dialog, QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.getButtonClicked(), 0);
        EXPECT_TRUE(base.calls().isEmpty());
    }
    {
        DisableNimboPolling dialog(controller.get());
        base.m_errors.insert(QStringLiteral("askRequestDeleteNimboCourse"), failed());
        QPushButton *disable = button(&dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(disable->text(), QStringLiteral("Disable"));
        // Two clicks on a failing deletion still show the inline message once, which shows it is
        // replaced rather than appended.
        disable->click();
        disable->click();
        auto *error = dialog.findChild<QLabel *>(QStringLiteral("lblError"));
        EXPECT_FALSE(error->isHidden());
        EXPECT_EQ(error->text().count(Controller::NIMBO_CouldNotConnectToNimboInlineMessage), 1);
        // Escape after a failed deletion: the service still has the course.
        dialog.reject();
        // After a failed deletion, rejecting the dialog keeps the answer at 0.
        EXPECT_EQ(dialog.getButtonClicked(), 0);
        base.m_errors.clear();
        // The same dialog can retry: once the error is cleared, the next click answers 1, accepts
        // the dialog and sends the stored course id.
        disable->click();
        EXPECT_EQ(dialog.getButtonClicked(), 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(base.m_lastCourseId, kCourseId);
    }
}

// Every way a deletion can fail leaves the answer 0 with the inline error,
// whatever the error record says: nothing was deleted on the service.
TEST_F(PasswordDialogsTest, DisableAnswersZeroOnEveryFailedPath)
{
    // cloudBase says whether a fake cloud base is registered, baseResult is what that base
    // returns, recordFailure marks its error record, and answer is the dialog's expected result.
    struct Case
    {
        const char *name;
        bool cloudBase;
        bool baseResult;
        bool recordFailure;
        int answer;
    };
    const Case cases[] = {
        {"no cloud base registered", false, true, false, 0},
        {"base says no, record clean (the facade's network-error guard)", true, false, false, 0},
        {"base says no, record failed", true, false, true, 0},
        {"base says yes, record failed", true, true, true, 0},
        {"deleted", true, true, false, 1},
    };
    settings.setCourseId(kCourseId);
    for (const Case &c : cases) {
        // A fresh Controller for each case, so a base added in one case cannot carry over into the
        // next; it is built over the fixture's manager.
        std::unique_ptr<Controller> hub = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters,
                                                                       nullptr, &manager, &actions, &styles);
        FakeVoteBase cloud(TallyoInterface::NimboBase);
        if (c.cloudBase)
            hub->addNimboBase(&cloud);
        cloud.m_boolResult = c.baseResult;
        if (c.recordFailure)
            cloud.m_errors.insert(QStringLiteral("askRequestDeleteNimboCourse"), failed());
        DisableNimboPolling dialog(hub.get());
        button(&dialog, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.getButtonClicked(), c.answer) << c.name;
        auto *error = dialog.findChild<QLabel *>(QStringLiteral("lblError"));
        EXPECT_EQ(error->isHidden(), c.answer == 1) << c.name;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.answer == 1) << c.name;
        QStringList rows;
        ErrResp err;
        // The controller call agrees with the dialog: it returns true with a clean record only in
        // the deleted case, and sets bErr in every other case, even when the base said no with a
        // clean record.
        EXPECT_EQ(hub->askRequestDeleteNimboCourse(rows, err, false) && !err.bErr, c.answer == 1) << c.name;
        EXPECT_EQ(err.bErr, c.answer == 0) << c.name;
    }
    // Each loop controller was built over the same manager and is gone by now, so the manager is
    // pointed back at the fixture's controller.
    manager.injectController(controller.get());
}

// The Disable label is fixed English; the dialog's own texts follow the language.
TEST_F(PasswordDialogsTest, DisableButtonKeepsItsEnglishLabelInPortuguese)
{
    QTranslator portuguese;
    // ASSERT, so that a missing translation resource stops the test instead of comparing
    // untranslated texts.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    DisableNimboPolling dialog(controller.get());
    const QString title = dialog.findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
    // The translator is removed right after the title is read, so it cannot leak into later tests;
    // the button label was set at construction, while Portuguese was active.
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_EQ(button(&dialog, QDialogButtonBox::Ok)->text(), QStringLiteral("Disable"));
    // A title that differs from the English one shows the translation was applied, so the English
    // button label is not just a missing translation.
    EXPECT_NE(title, QStringLiteral("Are you sure you want to disable NIMBO Polling?"));
}
