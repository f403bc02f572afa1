/*
 * Tests the course page that enables, edits and disables cloud polling. Each test scripts the
 * modal dialogs the page opens, identified by object name, with ModalScript, then clicks a page
 * button and checks settings, the config CSV, the fixture's recorded service calls and which of
 * the page's two group boxes is shown. The fixture's fake service is preloaded with one
 * discipline, one institution, a created course id, a sign-in reply and one cloud course, so the
 * whole enable path runs without a network.
 */
#include "cloud/account/nimbopollingpage.h"

#include "cloudaccountfixture.h"
#include "support/logcapture.h"
#include "support/modalscript.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

using namespace cloudaccounttest;

namespace {

// Clicks after the modal-answering step has returned, so the next dialog the
// click opens is answered too.
void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    // The click is posted to the event loop the modal dialog runs; with the button as context it
    // is dropped if the button is destroyed first.
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

void setText(QWidget *dialog, const char *name, const QString &text)
{
    dialog->findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

class NimboPollingPageTest : public CloudAccountFixture
{
protected:
    NimboPollingPageTest()
    {
        // Every dialog choice the tests make here, such as "Physics" and "State University", must
        // match these preloaded answers.
        base.m_disciplines = QJsonArray{"Physics"};
        base.m_searchResult = QJsonObject{
            {"institutions", QJsonArray{QJsonObject{{"id", "11111111-1111-1111-1111-111111111111"},
                                                    {"name", "State University"}}}}};
        base.m_createdCourseId = QUuid(kCourseId);
        base.m_replies.insert(QStringLiteral("login"), accountReply());
        base.m_courses = {cloudCourse()};
    }

    // The enabled face needs both conditions: the enable box hidden and the course details box
    // shown.
    bool enabledFace() const
    {
        return m_page.findChild<QGroupBox *>(QStringLiteral("nimboGroupBox"))->isHidden()
               && !m_page.findChild<QGroupBox *>(QStringLiteral("nimboCourseDetailsGroupBox"))->isHidden();
    }
    QPushButton *pageButton(const char *name) { return m_page.findChild<QPushButton *>(QLatin1String(name)); }

    void answerSignIn(const QString &password = QStringLiteral("Secret 1"))
    {
        // The password is captured by value because the handler runs after answerSignIn has
        // returned.
        m_script.onModal("LoginNimboPollingAccount", [password](QWidget *dialog) {
            setText(dialog, "txtEmail", QStringLiteral("ada@example.edu"));
            setText(dialog, "txtPassword", password);
            clickLater(dialog, QDialogButtonBox::Ok);
        });
    }
    void answerCourseDialog()
    {
        m_script.onModal("NimboCourseSettingDetails", [](QWidget *dialog) {
            auto *institution = dialog->findChild<QLineEdit *>(QStringLiteral("InstitutionLineEdit"));
            institution->setText(QStringLiteral("State University"));
            // setText does not emit textEdited, so the test emits it to start the institution
            // search the dialog relies on.
            emit institution->textEdited(institution->text());
            dialog->findChild<QComboBox *>(QStringLiteral("disciplineComboBox"))->setCurrentText(QStringLiteral("Physics"));
            setText(dialog, "courseLineEdit", kCourse);
            clickLater(dialog, QDialogButtonBox::Ok);
        });
    }

    ModalScript m_script;
    NimboPollingPage m_page{&settings, &manager, nullptr};
};

} // namespace

TEST_F(NimboPollingPageTest, ACourseWithoutCloudIdShowsTheEnableFaceWithoutAnyCall)
{
    // An account without a course id shows the enable face, and the page makes no service call for
    // it.
    storeAccount();
    m_page.retrieveSettings();
    EXPECT_FALSE(enabledFace());
    EXPECT_TRUE(base.calls().isEmpty());
    auto *learn = m_page.findChild<QLabel *>(QStringLiteral("learnNimboHyperlink"));
    EXPECT_TRUE(learn->text().contains(QStringLiteral(">Learn more</a>")));
    EXPECT_EQ(pageButton("enableNimboPolling")->text(), QStringLiteral("Enable"));
    EXPECT_TRUE(pageButton("disablePushButton")->isHidden());
}

TEST_F(NimboPollingPageTest, EnablingBySignInCreatesTheCourseAndShowsItsDetails)
{
    // Counts settings updates; enabling must emit exactly one.
    QSignalSpy updated(&settings, &TallyoSettings::settingsUpdatedSignal);
    LogCapture log;
    answerSignIn();
    answerCourseDialog();
    pageButton("enableNimboPolling")->click();
    // finished means every registered modal handler has run.
    ASSERT_TRUE(m_script.finished());
    EXPECT_EQ(settings.getCourseId(), kCourseId);
    EXPECT_TRUE(configCsv().contains(kCourseId));
    EXPECT_TRUE(enabledFace());
    EXPECT_EQ(updated.count(), 1);
    auto *profile = m_page.findChild<QLabel *>(QStringLiteral("profileHyperlink"));
    // The label shows the names from the sign-in reply, then an Edit Account link the page handles
    // itself.
    EXPECT_TRUE(profile->text().startsWith(QStringLiteral("Ada Lovelace | <a href='")));
    EXPECT_TRUE(profile->text().endsWith(QStringLiteral("'>Edit Account</a>")));
    EXPECT_FALSE(profile->openExternalLinks());
    EXPECT_EQ(m_page.findChild<QLabel *>(QStringLiteral("lblCourseName"))->text(), kCourse);

    // The main window's question follows.
    EXPECT_TRUE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(manager.getClickerNimboEnabled());

    // No password, key or sign-in reply reaches the debug log.
    const QString all = log.messages().join(QLatin1Char('\n'));
    for (const QString &secret : {QStringLiteral("Secret 1"), QStringLiteral("SK-do-not-log"),
                                  QString::fromLatin1(QByteArray("Secret 1").toBase64()), accountReply()})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

TEST_F(NimboPollingPageTest, AbandonedEnablesChangeNothing)
{
    // Sign-in cancelled.
    m_script.onModal("LoginNimboPollingAccount", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Cancel); });
    // Each abandoned route registers its handlers before its own click, so the three clicks run in
    // turn.
    pageButton("enableNimboPolling")->click();
    // Create Account, then Cancel in the account dialog.
    m_script.onModal("LoginNimboPollingAccount", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Apply); });
    m_script.onModal("CreateInstructorAccount", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Cancel); });
    pageButton("enableNimboPolling")->click();
    // Signed in, then the course dialog cancelled.
    answerSignIn();
    m_script.onModal("NimboCourseSettingDetails", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Cancel); });
    pageButton("enableNimboPolling")->click();
    ASSERT_TRUE(m_script.finished());
    // After all three routes no course id is set and no course was created on the service.
    EXPECT_TRUE(settings.getCourseId().isEmpty());
    EXPECT_EQ(base.count(QStringLiteral("createWebCourse")), 0);
    m_page.retrieveSettings();
    EXPECT_FALSE(enabledFace());
}

TEST_F(NimboPollingPageTest, EnablingThroughANewAccountStoresItWhereEveryCloudCallReadsIt)
{
    // Create Account opens the account dialog, which is filled with matching passwords and the
    // policy box ticked before Ok.
    m_script.onModal("LoginNimboPollingAccount", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Apply); });
    m_script.onModal("CreateInstructorAccount", [](QWidget *dialog) {
        auto *institution = dialog->findChild<QLineEdit *>(QStringLiteral("institutionLineEdit"));
        institution->setText(QStringLiteral("State University"));
        emit institution->textEdited(institution->text());
        setText(dialog, "firstNameLineEdit", QStringLiteral("Ada"));
        setText(dialog, "lastNameLineEdit", QStringLiteral("Lovelace"));
        setText(dialog, "emailLineEdit", QStringLiteral("ada@example.edu"));
        setText(dialog, "passwordLineEdit", QStringLiteral("Secret 12"));
        setText(dialog, "confirmPasswordLineEdit", QStringLiteral("Secret 12"));
        dialog->findChild<QCheckBox *>(QStringLiteral("agreeToPolicyTermsCheckBox"))->click();
        clickLater(dialog, QDialogButtonBox::Ok);
    });
    bool accountSeenByCourseDialog = false;
    // Checks that the new account is already in the manager's memory copy when the course dialog
    // opens.
    m_script.onModal("NimboCourseSettingDetails", [&](QWidget *dialog) {
        std::string email, password;
        manager.getEncodedUserInfo(email, password);
        accountSeenByCourseDialog = QByteArray::fromStdString(password) == QByteArray("Secret 12").toBase64();
        clickLater(dialog, QDialogButtonBox::Cancel);
    });
    pageButton("enableNimboPolling")->click();
    ASSERT_TRUE(m_script.finished());
    EXPECT_TRUE(accountSeenByCourseDialog);
    EXPECT_EQ(base.count(QStringLiteral("instructorAccountCreation")), 1);
    // The new password also reaches the account file.
    EXPECT_EQ(manager.m_nimboConfigManager->getNodeValue("pwd", true), "Secret 12");
}

TEST_F(NimboPollingPageTest, EditNeedsThePasswordAndRefreshesAfterASave)
{
    storeAccount(QStringLiteral("Secret 1"));
    enableCourse();
    m_page.retrieveSettings();
    ASSERT_TRUE(enabledFace());
    // Ok is clicked at once with the wrong password, and a Cancel is queued to end the dialog
    // afterwards; no course call may follow.
    m_script.onModal("ValidatePassword", [](QWidget *dialog) {
        setText(dialog, "passwordLineEdit", QStringLiteral("wrong"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        clickLater(dialog, QDialogButtonBox::Cancel);
    });
    pageButton("editPushButton")->click();
    EXPECT_EQ(base.count(QStringLiteral("createWebCourse")), 0);

    m_script.onModal("ValidatePassword", [](QWidget *dialog) {
        setText(dialog, "passwordLineEdit", QStringLiteral("Secret 1"));
        clickLater(dialog, QDialogButtonBox::Ok);
    });
    m_script.onModal("NimboCourseSettingDetails", [](QWidget *dialog) {
        setText(dialog, "termLineEdit", QStringLiteral("Fall"));
        clickLater(dialog, QDialogButtonBox::Ok);
    });
    pageButton("editPushButton")->click();
    ASSERT_TRUE(m_script.finished());
    // The edit sends the course with the new term and its existing id.
    EXPECT_EQ(base.m_lastCourse.m_term, QStringLiteral("Fall"));
    EXPECT_EQ(base.m_lastCourse.m_id, QUuid(kCourseId));
}

TEST_F(NimboPollingPageTest, DisableEmptiesAndSavesTheCourseIdOnlyAfterTheServiceRemovedIt)
{
    storeAccount();
    enableCourse();
    // Saving first means the CSV check after disabling sees the page's own save.
    ASSERT_TRUE(settings.saveToDisk());
    m_page.retrieveSettings();
    ASSERT_TRUE(enabledFace());
    QSignalSpy updated(&settings, &TallyoSettings::settingsUpdatedSignal);

    // Cancelling the confirmation changes nothing.
    m_script.onModal("DisableNimboPolling", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Cancel); });
    pageButton("disablePushButton")->click();
    // A failed deletion left with Escape.
    base.m_errors.insert(QStringLiteral("askRequestDeleteNimboCourse"), failed());
    m_script.onModal("DisableNimboPolling", [](QWidget *dialog) {
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        // Ok starts the failing deletion right away, and the queued reject then leaves the dialog
        // as Escape would.
        QTimer::singleShot(0, static_cast<QDialog *>(dialog), &QDialog::reject);
    });
    pageButton("disablePushButton")->click();
    ASSERT_TRUE(m_script.finished());
    // A failed deletion keeps the course id and emits no update.
    EXPECT_EQ(settings.getCourseId(), kCourseId);
    EXPECT_EQ(updated.count(), 0);

    base.m_errors.clear();
    m_script.onModal("DisableNimboPolling", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Ok); });
    // Clearing the recorded calls lets the last check see only the delete request.
    base.clearCalls();
    pageButton("disablePushButton")->click();
    ASSERT_TRUE(m_script.finished());
    EXPECT_TRUE(settings.getCourseId().isEmpty());
    EXPECT_FALSE(configCsv().contains(kCourseId));
    EXPECT_FALSE(enabledFace());
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(base.calls(), QStringList({"askRequestDeleteNimboCourse"}));
    EXPECT_FALSE(manager.isNimboCourseEnabled());
}

TEST_F(NimboPollingPageTest, TheProfileLinkOpensTheAccountEditorAndEscapesNames)
{
    storeAccount();
    enableCourse();
    // Markup in the names from the reply must show escaped in the profile label.
    base.m_replies.insert(QStringLiteral("login"), accountReply(QStringLiteral("<i>Ada</i>")));
    m_page.retrieveSettings();
    auto *profile = m_page.findChild<QLabel *>(QStringLiteral("profileHyperlink"));
    EXPECT_TRUE(profile->text().startsWith(QStringLiteral("&lt;i&gt;Ada&lt;/i&gt; Lovelace | ")));
    bool opened = false;
    m_script.onModal("EditInstructorAccount", [&](QWidget *dialog) {
        opened = true;
        clickLater(dialog, QDialogButtonBox::Cancel);
    });
    // Activation is handled in code, so the link text passed in does not matter.
    emit profile->linkActivated(QStringLiteral("x"));
    EXPECT_TRUE(opened);
}

TEST_F(NimboPollingPageTest, AnEmptyLookupOrFailedSignInShowsTheEnableFace)
{
    storeAccount();
    enableCourse();
    // No matching cloud course, and then a failed sign-in, each show the enable face.
    base.m_courses.clear();
    m_page.retrieveSettings();
    EXPECT_FALSE(enabledFace());
    base.m_courses = {cloudCourse()};
    base.m_errors.insert(QStringLiteral("login"), failed());
    m_page.retrieveSettings();
    EXPECT_FALSE(enabledFace());
}

TEST_F(NimboPollingPageTest, TheLogosStayPicturesAcrossALanguageChange)
{
    // Installing and then removing a translator queues language change events, and processEvents
    // delivers them to the page.
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QCoreApplication::processEvents();
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::processEvents();
    for (const char *name : {"nimboLogoLabel", "nimboLogoLabel2"}) {
        auto *logo = m_page.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(logo, nullptr) << name;
        // After retranslation each logo must still be a picture with no text.
        EXPECT_TRUE(logo->text().isEmpty()) << name << ": " << logo->text().toStdString();
        ASSERT_NE(logo->pixmap(), nullptr) << name;
        EXPECT_FALSE(logo->pixmap()->isNull()) << name;
    }
}
