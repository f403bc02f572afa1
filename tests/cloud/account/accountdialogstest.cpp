/*
 * Drives the instructor account creation and edit dialogs against the fixture's fake cloud base,
 * filling fields by object name and pressing OK. Each test scripts the base's replies and errors
 * by call name. It then checks the dialog's warning text and flags, which calls were counted, what
 * was sent, and what ends up in the manager and the account file. Field checks that fail on the
 * dialog itself are shown to stop before anything is sent.
 */
#include "cloud/account/createinstructoraccount.h"
#include "cloud/account/editinstructoraccount.h"

#include "cloudaccountfixture.h"
#include "support/modalscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>
#include <memory>

using namespace cloudaccounttest;

namespace {

// Institution id shared by the fake search result and the profile replies, so the id sent for the
// chosen institution can be checked.
const QString kInstitutionId = QStringLiteral("11111111-1111-1111-1111-111111111111");

class AccountDialogsTest : public CloudAccountFixture
{
protected:
    // Every dialog sees two disciplines and the same single institution match for any search.
    AccountDialogsTest()
    {
        base.m_disciplines = QJsonArray{"Physics", "Chemistry"};
        base.m_searchResult = QJsonObject{
            {"institutions", QJsonArray{QJsonObject{{"id", kInstitutionId}, {"name", "State University"}}}}};
    }
    // Finds a named child of the given type, or null when no child has that name and type.
    template <typename T>
    static T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QLatin1String(name));
    }
    // The OK button of the dialog's buttonBox, whose enabled state the tests follow.
    static QPushButton *okButton(QWidget *dialog)
    {
        return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }
    // setText changes the text without emitting textEdited, so only handlers tied to text changes
    // run.
    static void type(QWidget *dialog, const char *name, const QString &text)
    {
        child<QLineEdit>(dialog, name)->setText(text);
    }
    // Emits textEdited by hand after setText, because Qt emits it only for user edits, so that
    // handlers connected to it run as they would for typing.
    static void searchInstitution(QWidget *dialog, const QString &text)
    {
        auto *edit = child<QLineEdit>(dialog, "institutionLineEdit");
        edit->setText(text);
        emit edit->textEdited(text);
    }
    static QString warning(QWidget *dialog) { return child<QLabel>(dialog, "warningLabel")->text(); }
};

} // namespace

TEST_F(AccountDialogsTest, CreateChecksItsFieldsBeforeAnythingIsSent)
{
    CreateInstructorAccount dialog(&manager, controller.get());
    // OK starts disabled, and the discipline combo shows its placeholder entry.
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
    EXPECT_EQ(child<QComboBox>(&dialog, "disciplineComboBox")->currentText(), QStringLiteral("Select a Discipline"));
    searchInstitution(&dialog, QStringLiteral("state"));
    type(&dialog, "firstNameLineEdit", QStringLiteral("Ada"));
    type(&dialog, "lastNameLineEdit", QStringLiteral("Lovelace"));
    type(&dialog, "emailLineEdit", QStringLiteral("ada@example"));
    // Eight lowercase letters pass the character check but not the upper-case check. Each tool
    // button holds its check's state in the verified property.
    type(&dialog, "passwordLineEdit", QStringLiteral("abcdefgh"));
    EXPECT_TRUE(child<QToolButton>(&dialog, "characterToolButton")->property("verified").toBool());
    EXPECT_FALSE(child<QToolButton>(&dialog, "upperToolButton")->property("verified").toBool());
    type(&dialog, "passwordLineEdit", QStringLiteral("Abcdefg1"));
    // Mismatched passwords still let OK become enabled once the policy box is ticked. The e-mail
    // format and password match are checked only on click.
    type(&dialog, "confirmPasswordLineEdit", QStringLiteral("Abcdefg2"));
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
    child<QCheckBox>(&dialog, "agreeToPolicyTermsCheckBox")->click();
    EXPECT_TRUE(okButton(&dialog)->isEnabled());

    // The first click stops at the e-mail check and the second at the password match, which also
    // shows the confirm-password warning. Neither sends a creation request.
    okButton(&dialog)->click();
    EXPECT_TRUE(warning(&dialog).contains(QStringLiteral("Please enter a valid e-mail address.")));
    type(&dialog, "emailLineEdit", QStringLiteral("ada@example.edu"));
    okButton(&dialog)->click();
    EXPECT_TRUE(warning(&dialog).contains(QStringLiteral("Passwords do not match.")));
    EXPECT_FALSE(child<QLabel>(&dialog, "confirmPasswordWarningLabel")->isHidden());
    EXPECT_EQ(base.count(QStringLiteral("instructorAccountCreation")), 0);

    type(&dialog, "confirmPasswordLineEdit", QStringLiteral("Abcdefg1"));
    // The 409 reply's description reaches the warning with its angle brackets escaped, so the
    // service's text is shown literally and not as markup.
    base.m_replies.insert(QStringLiteral("instructorAccountCreation"),
                          QStringLiteral("{\"error\":{\"code\":409,\"desc\":\"Email <already> used\"}}"));
    okButton(&dialog)->click();
    EXPECT_TRUE(warning(&dialog).contains(QStringLiteral("Email &lt;already&gt; used")));
    // The confirm-password warning hides again once the passwords match.
    EXPECT_TRUE(child<QLabel>(&dialog, "confirmPasswordWarningLabel")->isHidden());
    EXPECT_FALSE(dialog.bAccountCreated);
    // A refused creation leaves the account unmarked as created and writes no account file.
    EXPECT_FALSE(accountFileExists());
}

TEST_F(AccountDialogsTest, CreateSignsTheNewAccountInAndStoresItInTheManager)
{
    // A creation reply carrying an id, followed by a scripted sign-in, lets the dialog accept.
    base.m_replies.insert(QStringLiteral("instructorAccountCreation"), QStringLiteral("{\"id\":\"u-1\"}"));
    base.m_replies.insert(QStringLiteral("login"), accountReply());
    CreateInstructorAccount dialog(&manager, controller.get());
    searchInstitution(&dialog, QStringLiteral("State University"));
    type(&dialog, "firstNameLineEdit", QStringLiteral("Ada"));
    type(&dialog, "lastNameLineEdit", QStringLiteral("Lovelace"));
    type(&dialog, "emailLineEdit", QStringLiteral("ada@example.edu"));
    type(&dialog, "passwordLineEdit", QStringLiteral("Abcdefg1"));
    type(&dialog, "confirmPasswordLineEdit", QStringLiteral("Abcdefg1"));
    child<QCheckBox>(&dialog, "agreeToPolicyTermsCheckBox")->click();
    okButton(&dialog)->click();
    EXPECT_TRUE(dialog.bAccountCreated);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::string email, password;
    // The manager hands the password back base64-encoded, and the account file records the user
    // id.
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(QByteArray::fromStdString(password), QByteArray("Abcdefg1").toBase64());
    EXPECT_TRUE(accountBytes().contains("<userid>u-1</userid>"));
}

TEST_F(AccountDialogsTest, EditSendsTheProfileAndSignsInWithThePasswordInForce)
{
    // The stored account's password is what the dialog prefills as the old password.
    storeAccount(QStringLiteral("Secret 1"));
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"%1\",\"institutionName\":\"State University\","
                                         "\"discipline\":\"Chemistry\"}")
                              .arg(kInstitutionId));
    base.m_replies.insert(QStringLiteral("login"), accountReply(QStringLiteral("Augusta")));
    EditInstructorAccount dialog(&settings, &manager);
    EXPECT_EQ(child<QLineEdit>(&dialog, "institutionLineEdit")->text(), QStringLiteral("State University"));
    EXPECT_EQ(child<QComboBox>(&dialog, "disciplineComboBox")->currentText(), QStringLiteral("Chemistry"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "oldPasswordLineEdit")->text(), QStringLiteral("Secret 1"));
    // OK stays disabled until a field differs from what was loaded.
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
    type(&dialog, "firstNameLineEdit", QStringLiteral("Augusta"));
    ASSERT_TRUE(okButton(&dialog)->isEnabled());

    // An old password that differs only in case is refused before any profile request, so the
    // comparison is case-sensitive and made before sending.
    type(&dialog, "oldPasswordLineEdit", QStringLiteral("secret 1"));
    okButton(&dialog)->click();
    EXPECT_TRUE(warning(&dialog).contains(QStringLiteral("Password not recognized.")));
    EXPECT_EQ(base.count(QStringLiteral("setInstructorProfile")), 0);

    type(&dialog, "oldPasswordLineEdit", QStringLiteral("Secret 1"));
    okButton(&dialog)->click();
    EXPECT_TRUE(dialog.bAccountUpdated);
    // Without a new password, no updatePassword call is made. The profile carries the old
    // password, an empty new one, and the loaded institution and discipline.
    EXPECT_EQ(base.count(QStringLiteral("updatePassword")), 0);
    const QJsonObject profile = base.m_sentObjects.value(QStringLiteral("setInstructorProfile"));
    EXPECT_EQ(profile.value("old").toString(), QStringLiteral("Secret 1"));
    EXPECT_EQ(profile.value("new").toString(), QString());
    EXPECT_EQ(profile.value("institutionId").toString(), kInstitutionId);
    EXPECT_EQ(profile.value("discipline").toString(), QStringLiteral("Chemistry"));
    EXPECT_EQ(profile.value("firstName").toString(), QStringLiteral("Augusta"));
    // The sign-in after the update uses the old password, and the stored account then holds the
    // new first name.
    EXPECT_EQ(base.m_lastPassword, QStringLiteral("Secret 1"));
    EXPECT_TRUE(accountBytes().contains("<firstName>Augusta</firstName>"));
}

// The service already holds the new password when the profile update fails:
// the stored account follows it, or it would no longer sign in.
TEST_F(AccountDialogsTest, AChangedPasswordIsStoredEvenWhenTheProfileUpdateFails)
{
    storeAccount(QStringLiteral("Secret 1"));
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"%1\",\"institutionName\":\"State University\"}")
                              .arg(kInstitutionId));
    base.m_replies.insert(QStringLiteral("login"), accountReply());
    // The profile call fails with a field message for email, while updatePassword goes through.
    base.m_replies.insert(QStringLiteral("setInstructorProfile"), QStringLiteral("{\"email\":\"Email in use\"}"));
    base.m_errors.insert(QStringLiteral("setInstructorProfile"), failed());
    EditInstructorAccount dialog(&settings, &manager);
    type(&dialog, "passwordLineEdit", QStringLiteral("Newpass9"));
    type(&dialog, "confirmPasswordLineEdit", QStringLiteral("Newpass9"));
    ASSERT_TRUE(okButton(&dialog)->isEnabled());
    okButton(&dialog)->click();
    EXPECT_FALSE(dialog.bAccountUpdated);
    EXPECT_TRUE(warning(&dialog).contains(QStringLiteral("Email in use")));
    EXPECT_EQ(base.m_sentObjects.value(QStringLiteral("updatePassword")).value("new").toString(),
              QStringLiteral("Newpass9"));
    EXPECT_EQ(base.m_lastPassword, QStringLiteral("Newpass9"));
    // The stored account now answers the new password for its pwd node.
    EXPECT_EQ(manager.m_nimboConfigManager->getNodeValue("pwd", true), "Newpass9");
    // The next try compares against the password now in force.
    base.m_errors.clear();
    // The retry changes only the old password, which is now the new one. With the errors cleared,
    // the profile call succeeds.
    type(&dialog, "oldPasswordLineEdit", QStringLiteral("Newpass9"));
    type(&dialog, "passwordLineEdit", QString());
    type(&dialog, "confirmPasswordLineEdit", QString());
    okButton(&dialog)->click();
    EXPECT_TRUE(dialog.bAccountUpdated);
}

TEST_F(AccountDialogsTest, EditShowsTheServiceFieldMessages)
{
    storeAccount(QStringLiteral("Secret 1"));
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"%1\",\"institutionName\":\"State University\"}")
                              .arg(kInstitutionId));
    // Each reply comes with a failed profile call. Field messages are shown, with the old-password
    // message at least when old and email are both present. A generic error object shows the
    // could-not-connect message instead of its description.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("{\"old\":\"Wrong old\",\"email\":\"Bad email\"}"), QStringLiteral("Wrong old")},
        {QStringLiteral("{\"institutionId\":\"Unknown\"}"), QStringLiteral("Unknown")},
        {QStringLiteral("{\"error\":{\"code\":1,\"desc\":\"hidden\"}}"),
         EditInstructorAccount::CouldNotConnectToNimboInlineMessage()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        base.m_replies.insert(QStringLiteral("setInstructorProfile"), c.first);
        base.m_errors.insert(QStringLiteral("setInstructorProfile"), failed());
        // A fresh dialog for each case. Changing the last name is enough to enable OK.
        EditInstructorAccount dialog(&settings, &manager);
        type(&dialog, "lastNameLineEdit", QStringLiteral("L"));
        okButton(&dialog)->click();
        EXPECT_TRUE(warning(&dialog).contains(c.second)) << warning(&dialog).toStdString();
        EXPECT_FALSE(dialog.bAccountUpdated);
    }
}

// Each search replaces the completer's model; typing a name key by key runs
// one search per key from the third on.
TEST_F(AccountDialogsTest, AnInstitutionNameTypedKeyByKeySearchesAtEveryKey)
{
    storeAccount(QStringLiteral("Secret 1"));
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"%1\",\"institutionName\":\"State University\"}")
                              .arg(kInstitutionId));
    // The same typing runs against both dialogs, each one built after the count is read.
    const QList<QPair<const char *, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"create", [&] { return std::make_unique<CreateInstructorAccount>(&manager, controller.get()); }},
        {"edit", [&] { return std::make_unique<EditInstructorAccount>(&settings, &manager); }},
    };
    for (const auto &make : dialogs) {
        SCOPED_TRACE(make.first);
        // The fake base counts searches across both iterations. The difference gives this dialog's
        // searches, including any it runs while being built.
        const int before = base.count(QStringLiteral("searchInstitutions"));
        std::unique_ptr<QDialog> dialog = make.second();
        // Shown and focused so that the key clicks arrive as typing. Unlike setText, key input
        // makes the edit emit textEdited.
        dialog->show();
        auto *edit = child<QLineEdit>(dialog.get(), "institutionLineEdit");
        // clear() empties any prefilled name without emitting textEdited.
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("State U"));
        EXPECT_EQ(edit->text(), QStringLiteral("State U"));
        // Seven keys give four searches.
        EXPECT_EQ(base.count(QStringLiteral("searchInstitutions")) - before, 4);
        ASSERT_NE(edit->completer(), nullptr);
        // The completer's model holds the single institution from the search result.
        EXPECT_EQ(edit->completer()->model()->rowCount(), 1);
    }
}
