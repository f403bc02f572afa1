/*
 * Tests the older registration dialog and its list of other courses over a real Controller with
 * two recording fake bases. The fixture's base acts as the cloud side, answering the course list
 * and the connection check; a web-voting base receives registrations and deletions. Helpers fill
 * the seven line edits, add the institution that the service path itself never supplies, and bring
 * a form to where Submit can pass: filled, ZIP looked up, institution chosen, calls cleared.
 * Message boxes are answered by a DialogAnswerer that records their texts, so each test can check
 * what the user was told, what reached each base and whether the dialog was accepted.
 */
#include "cloud/account/allcoursesclickernimbosettings.h"
#include "cloud/account/ivupage.h"
#include "cloud/account/tallyonimbosettings.h"

#include "cloudaccountfixture.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "webvoting/tallyovupage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

using namespace cloudaccounttest;

namespace {

// Counts refreshes, so tests can check that the page passed to the dialog is updated exactly once
// after a successful submit and not at all otherwise.
class RecordingVuPage final : public IVuPage
{
public:
    void updateValues() override { ++m_updates; }
    int m_updates = 0;
};

// Matches a substring of any recorded text, because each text also carries the box's other parts,
// such as the leading newline and the informative text.
bool seen(const DialogAnswerer &answerer, const QString &text)
{
    for (const QString &entry : answerer.seenTexts())
        if (entry.contains(text))
            return true;
    return false;
}

// The older registration dialog over the real Controller, with a cloud base
// (course list, connection check) and a web-voting base (registration and
// deletion of courses) that record what reaches them.
class TallyoNimboSettingsTest : public CloudAccountFixture
{
protected:
    // Replaces the fixture's controller with one built over the same manager, with both fakes
    // registered.
    TallyoNimboSettingsTest()
    {
        // Both bases as the application registers them, so the connection
        // check reaches the cloud base.
        controller = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters, nullptr, &manager,
                                                  &actions, &styles);
        controller->addBaseInterface(&base);
        controller->addBaseInterface(&webBase);
    }

    // Passing nullptr gives the controller-less path; the recording page is handed over as the
    // IVuPage the dialog refreshes.
    std::unique_ptr<TallyoNimboSettings> dialog(Controller *withController)
    {
        return std::make_unique<TallyoNimboSettings>(&manager, &settings, withController, &page);
    }
    // Values map in order onto email, confirmation, password, confirmation, first name, last name
    // and ZIP; a missing value becomes an empty field through value(i), and the middle name is
    // never set.
    static void fill(TallyoNimboSettings &dialog, const QStringList &values)
    {
        Ui_TallyoNimboSettings *ui = dialog.form();
        QLineEdit *fields[] = {ui->email, ui->confirmEmail, ui->psw, ui->confirmPsw, ui->firstName, ui->lastName,
                               ui->zipCode};
        for (int i = 0; i < 7; ++i)
            fields[i]->setText(values.value(i));
    }
    // The service path never names an institution; a list that holds one
    // stands for an older service that did.
    static void offerInstitution(TallyoNimboSettings &dialog)
    {
        // Selecting index 0 makes the institution the current choice that checkInput requires.
        dialog.form()->univList->addItem(QStringLiteral("State University"));
        dialog.form()->univList->setCurrentIndex(0);
    }

    // A complete form whose ZIP was looked up, with an institution chosen.
    void prepareSubmit(TallyoNimboSettings &dialog)
    {
        fill(dialog, good);
        dialog.form()->zipCode->setText(QStringLiteral("12345"));
        // One true answer for the connection check the lookup makes; the calls are then cleared,
        // so tests count only what happens afterwards.
        base.m_networkAnswers = {true};
        dialog.lookUpSlot();
        offerInstitution(dialog);
        base.clearCalls();
    }

    FakeVoteBase webBase{TallyoInterface::WebBase};
    RecordingVuPage page;
    // The ZIP at index 6 is left empty, so good alone fails the ZIP check; both confirmations
    // match exactly.
    const QStringList good{"ada@example.edu", "ada@example.edu", "Secret 1", "Secret 1", "Ada", "Lovelace", ""};
};

TEST_F(TallyoNimboSettingsTest, LoadsTheStoredAccountAndTheCourseAnswer)
{
    storeAccount();
    enableCourse();
    // ASSERT, because the dialog's Allowed choice depends on this answer.
    ASSERT_TRUE(manager.isNimboCourseEnabled());
    auto registration = dialog(controller.get());
    Ui_TallyoNimboSettings *ui = registration->form();
    EXPECT_EQ(registration->objectName(), QStringLiteral("TallyoNimboSettings"));
    EXPECT_EQ(registration->windowTitle(), QStringLiteral("Tallyo Vu Settings"));
    EXPECT_EQ(registration->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(registration->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(registration->size(), QSize(520, 567));
    EXPECT_EQ(registration->submitButton()->text(), QStringLiteral("Submit"));
    EXPECT_EQ(ui->buttonBox->buttonRole(registration->submitButton()), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(ui->buttonBox->buttonRole(registration->cancelButton()), QDialogButtonBox::RejectRole);
    EXPECT_TRUE(ui->allowed->isChecked());
    EXPECT_EQ(ui->email->text(), QStringLiteral("ada@example.edu"));
    EXPECT_EQ(ui->confirmEmail->text(), QStringLiteral("ada@example.edu"));
    EXPECT_EQ(ui->psw->text(), QStringLiteral("Secret 1"));
    EXPECT_EQ(ui->confirmPsw->text(), QStringLiteral("Secret 1"));
    EXPECT_EQ(ui->psw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui->confirmPsw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui->firstName->text(), QStringLiteral("Ada"));
    EXPECT_EQ(ui->middleName->text(), QStringLiteral("K"));
    EXPECT_EQ(ui->lastName->text(), QStringLiteral("Lovelace"));
    EXPECT_EQ(ui->univList->count(), 0);
    EXPECT_EQ(ui->univList->currentIndex(), -1);
    // The info text is set three points smaller than the dialog's own font.
    EXPECT_EQ(ui->allowedInfo->font().pointSize(), registration->font().pointSize() - 3);
    // Building the dialog does not refresh the page.
    EXPECT_EQ(page.m_updates, 0);

    // Showing gives the e-mail field the focus.
    registration->show();
    // Focus is only reported once the window is active, hence the explicit activation and the
    // wait.
    QApplication::setActiveWindow(registration.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(registration.get()));
    EXPECT_TRUE(ui->email->hasFocus());
}

TEST_F(TallyoNimboSettingsTest, WithoutAnEnabledCourseNotAllowedIsChecked)
{
    auto registration = dialog(controller.get());
    EXPECT_TRUE(registration->form()->notAllowed->isChecked());
    EXPECT_TRUE(registration->form()->email->text().isEmpty());
    // With no enabled course, building the dialog makes no connection check.
    EXPECT_EQ(base.count(QStringLiteral("checkNetworkConnectionWithServer")), 0);
}

TEST_F(TallyoNimboSettingsTest, FieldPatterns)
{
    auto registration = dialog(controller.get());
    Ui_TallyoNimboSettings *ui = registration->form();
    // Each case types text through the field's validator and states what it keeps.
    const struct { QLineEdit *field; const char *typed; const char *kept; } cases[] = {
        // At most two word characters.
        {ui->middleName, "abc", "ab"},
        {ui->middleName, "K.", "K"},
        // ".-_" is a range from the full stop to the underscore: no hyphen before the at sign.
        {ui->email, "a.b-c_D9@school.edu", "a.bc_D9@school.edu"},
        {ui->confirmEmail, "a b@c.d", "ab@c.d"},
        // An unfinished address stays: it can still be completed.
        {ui->email, "ada", "ada"},
    };
    for (const auto &c : cases) {
        // Cleared first, so that text from an earlier case on the same field does not stay.
        c.field->clear();
        QTest::keyClicks(c.field, QLatin1String(c.typed));
        EXPECT_EQ(c.field->text(), QLatin1String(c.kept)) << c.typed;
    }
}

TEST_F(TallyoNimboSettingsTest, CheckInputTable)
{
    auto registration = dialog(controller.get());
    // A copy of good with one field replaced, so each case breaks exactly one rule.
    auto with = [&](int index, const QString &value) {
        QStringList values = good;
        values[index] = value;
        return values;
    };
    // complete adds the ZIP, so it fails only because no institution is chosen.
    QStringList complete = good;
    complete[6] = QStringLiteral("12345");
    struct Case { const char *name; QStringList values; const char *text; const char *informative; };
    const Case cases[] = {
        {"email blank", with(0, ""), "Email cannot be blank", "Please enter your valid email id"},
        {"password blank", with(2, ""), "Password cannot be blank", "Please enter your password"},
        {"email case differs", with(1, "Ada@example.edu"), "Invalid email Id",
         "Please enter your valid email id. Your email id does not match with confirm email"},
        {"password differs", with(3, "secret 1"), "Invalid password",
         "Your password confirmation does not match. Please check your password"},
        {"first name blank", with(4, ""), "Instructor's first name cannot be blank", "Please enter your first name"},
        {"last name blank", with(5, ""), "Instructor's last name cannot be blank", "Please enter your last name"},
        {"zip blank", good, "Institution Zip/Postal Code cannot be blank",
         "Please enter your zip code and institution name."},
        // What the service path gives: no institution, so nothing is ever registered.
        {"no institution", complete, "University name cannot be blank",
         "Please select your university name from the drop down menu"},
    };
    for (const Case &c : cases) {
        fill(*registration, c.values);
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        // checkInput stops at the first failing rule and shows one box whose text is a leading
        // newline, the title, a newline and the informative text; the ASSERT makes sure value(0)
        // is that box.
        EXPECT_FALSE(registration->checkInput()) << c.name;
        ASSERT_EQ(answerer.answeredCount(), 1) << c.name;
        EXPECT_EQ(answerer.seenTexts().value(0),
                  QStringLiteral("\n%1\n%2").arg(QLatin1String(c.text), QLatin1String(c.informative)))
            << c.name;
    }
    // The same through Submit: the dialog stays open and nothing is sent.
    fill(*registration, complete);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // Submit runs the same check before anything is sent.
    registration->submitButton()->click();
    EXPECT_TRUE(seen(answerer, QStringLiteral("University name cannot be blank")));
    EXPECT_NE(registration->result(), QDialog::Accepted);
    EXPECT_TRUE(webBase.calls().isEmpty());
    // A refused submit keeps what was typed.
    EXPECT_EQ(registration->form()->email->text(), QStringLiteral("ada@example.edu"));
}

// A ZIP equal to the looked-up one is not looked up again; a changed one is,
// and an empty refill fails without a message of its own.
TEST_F(TallyoNimboSettingsTest, ChangedZipIsLookedUpDuringTheCheck)
{
    auto registration = dialog(controller.get());
    fill(*registration, good);
    registration->form()->zipCode->setText(QStringLiteral("12345"));
    base.m_networkAnswers = {true};
    // The lookup makes one connection check and remembers the ZIP it looked up.
    registration->lookUpSlot();
    EXPECT_EQ(base.count(QStringLiteral("checkNetworkConnectionWithServer")), 1);
    offerInstitution(*registration);
    base.clearCalls();
    DialogAnswerer answerer;
    // No answer is queued here and none is used: the unchanged ZIP is not looked up again, and the
    // check passes without any call.
    EXPECT_TRUE(registration->checkInput());
    EXPECT_TRUE(base.calls().isEmpty());

    registration->form()->zipCode->setText(QStringLiteral("54321"));
    base.m_networkAnswers = {true};
    // A changed ZIP is looked up inside the check, the list is emptied with it, and the check then
    // fails with no box of its own.
    EXPECT_FALSE(registration->checkInput());
    EXPECT_EQ(base.count(QStringLiteral("checkNetworkConnectionWithServer")), 1);
    EXPECT_EQ(registration->form()->univList->count(), 0);
    EXPECT_EQ(answerer.answeredCount(), 0);
}

TEST_F(TallyoNimboSettingsTest, SubmitStoresTheAccountAndRegistersTheCourse)
{
    struct Case { const char *name; bool allowed; QStringList webCalls; };
    const Case cases[] = {
        {"allowed", true, {"RegisterInstructor"}},
        // "Not Allowed" still registers the course, then deletes it again.
        {"not allowed", false, {"RegisterInstructor", "deleteWebCourse"}},
    };
    for (const Case &c : cases) {
        webBase.clearCalls();
        page.m_updates = 0;
        auto registration = dialog(controller.get());
        prepareSubmit(*registration);
        (c.allowed ? registration->form()->allowed : registration->form()->notAllowed)->setChecked(true);
        // prepareSubmit used the earlier answer, so one true answer is queued for the check Submit
        // makes.
        base.m_networkAnswers = {true};
        DialogAnswerer answerer;
        registration->submitButton()->click();
        EXPECT_EQ(answerer.answeredCount(), 0) << c.name;
        EXPECT_EQ(registration->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(base.count(QStringLiteral("checkNetworkConnectionWithServer")), 1) << c.name;
        // Web calls are compared in order, and the course registered is the fixture's course.
        EXPECT_EQ(webBase.calls(), c.webCalls) << c.name;
        EXPECT_EQ(webBase.m_lastCourseName, kCourse) << c.name;
        EXPECT_EQ(page.m_updates, 1) << c.name;
        QString postalCode, institution;
        // ZIP and institution typed in the form were stored through the manager.
        manager.getClickerNimboInfoSchool(postalCode, institution);
        EXPECT_EQ(postalCode, QStringLiteral("12345")) << c.name;
        EXPECT_EQ(institution, QStringLiteral("State University")) << c.name;
        // The account every later cloud call carries.
        std::string email, password;
        manager.getEncodedUserInfo(email, password);
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(email)), QByteArray("ada@example.edu"));
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(password)), QByteArray("Secret 1"));
    }
}

TEST_F(TallyoNimboSettingsTest, AFailedConnectionCheckKeepsTheDialogOpen)
{
    auto registration = dialog(controller.get());
    prepareSubmit(*registration);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // Nothing new is queued for the network after prepareSubmit, and the connection check fails
    // here.
    registration->submitButton()->click();
    // The Controller asks the cloud base up to three times.
    EXPECT_EQ(base.count(QStringLiteral("checkNetworkConnectionWithServer")), 3);
    EXPECT_EQ(answerer.seenTexts().value(0),
              QStringLiteral("\nTallyo NIMBO Network Connection Error\n"
                             "There was an error connecting to the network. Check your connection and try again."));
    EXPECT_NE(registration->result(), QDialog::Accepted);
    EXPECT_TRUE(webBase.calls().isEmpty());
    EXPECT_EQ(registration->form()->email->text(), QStringLiteral("ada@example.edu"));

    // A refused lookup leaves the list and the looked-up ZIP as they were.
    registration->form()->zipCode->setText(QStringLiteral("54321"));
    // A second Ok for the box the refused lookup shows.
    answerer.answer(QDialogButtonBox::Ok);
    registration->form()->lookUp->click();
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_EQ(registration->form()->univList->currentText(), QStringLiteral("State University"));
    // The field keeps the new ZIP as typed, while the list keeps the institution from before.
    EXPECT_EQ(registration->form()->zipCode->text(), QStringLiteral("54321"));
}

// Without a Controller the connection check passes; the manager still
// registers the course through its own.
TEST_F(TallyoNimboSettingsTest, WithoutAControllerTheConnectionCheckPasses)
{
    auto registration = dialog(nullptr);
    prepareSubmit(*registration);
    DialogAnswerer answerer;
    registration->submitButton()->click();
    EXPECT_EQ(answerer.answeredCount(), 0);
    EXPECT_EQ(registration->result(), QDialog::Accepted);
    // Nothing reaches the cloud base when there is no controller.
    EXPECT_TRUE(base.calls().isEmpty());
    // With no stored account the dialog starts on Not Allowed, so the course is registered and
    // then deleted.
    EXPECT_EQ(webBase.calls(), (QStringList{"RegisterInstructor", "deleteWebCourse"}));
    EXPECT_EQ(page.m_updates, 1);
}

// Accepting the course list reloads the stored values over anything typed
// and appends the institution names again; Cancel changes nothing.
TEST_F(TallyoNimboSettingsTest, ManageOpensTheCourseList)
{
    storeAccount();
    auto registration = dialog(controller.get());
    // The offered entry shows that reloading after Accept leaves existing list items in place.
    offerInstitution(*registration);
    registration->form()->email->setText(QStringLiteral("typed@example.edu"));
    LogCapture log;
    DialogAnswerer answerer;
    // Answers by button text, so Cancel is pressed in the course list.
    answerer.answer(QStringLiteral("Cancel"));
    registration->form()->manage->click();
    EXPECT_TRUE(seen(answerer, QStringLiteral("Manage Tallyo Courses")));
    // The log records which button was pressed.
    EXPECT_TRUE(log.contains(QStringLiteral("Cancel clicked")));
    EXPECT_EQ(registration->form()->email->text(), QStringLiteral("typed@example.edu"));
    EXPECT_EQ(page.m_updates, 0);

    answerer.answer(QStringLiteral("Disable Course(s)"));
    registration->form()->manage->click();
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Delete clicked")));
    // Accepting reloads the stored address over the typed one.
    EXPECT_EQ(registration->form()->email->text(), QStringLiteral("ada@example.edu"));
    EXPECT_EQ(registration->form()->univList->count(), 1) << "not cleared before the names are appended";
    EXPECT_EQ(page.m_updates, 1);
    // Only the course list was accepted; the registration dialog stays open.
    EXPECT_NE(registration->result(), QDialog::Accepted);
}

TEST_F(TallyoNimboSettingsTest, CourseListDialog)
{
    auto course = [](const char *name) {
        WebServerCourse c;
        c.m_name = QLatin1String(name);
        return c;
    };
    // Four courses: the current one, a name that differs from it only in case, an unrelated one,
    // and one with markup.
    base.m_courses = {course("Chemistry"), course("Physics 101"), course("physics 101"), course("<b>Optics</b>")};
    QDialog parent;
    AllCoursesClickerNimboSettings list(&settings, &manager, &parent);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Manage Tallyo Courses"));
    EXPECT_EQ(list.windowModality(), Qt::WindowModal);
    EXPECT_EQ(list.parent(), &parent);
    EXPECT_EQ(list.size(), QSize(400, 300));
    Ui_AllCoursesClickerNimboSettings *ui = list.form();
    EXPECT_EQ(ui->buttonBox->buttonRole(list.disableButton()), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(list.disableButton()->text(), QStringLiteral("Disable Course(s)"));
    // The course list is asked for once, when the dialog is built.
    EXPECT_EQ(base.count(QStringLiteral("askCourseList")), 1);
    // Every course but the current one, in the service's order, unchecked.
    QStringList shown;
    for (int row = 0; row < ui->listCourses->count(); ++row) {
        shown << ui->listCourses->item(row)->text();
        EXPECT_EQ(ui->listCourses->item(row)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(ui->listCourses->item(row)->flags() & Qt::ItemIsUserCheckable);
    }
    // Only the exact current name is left out: the case variant stays, and the markup is shown as
    // plain text.
    EXPECT_EQ(shown, (QStringList{"Chemistry", "physics 101", "<b>Optics</b>"}));

    // Nothing checked: closes as accepted and deletes nothing.
    list.deleteClicked();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_TRUE(webBase.calls().isEmpty());

    LogCapture log;
    ui->listCourses->item(0)->setCheckState(Qt::Checked);
    ui->listCourses->item(2)->setCheckState(Qt::Checked);
    list.disableButton()->click();
    // One deletion for each checked row, in row order, so the last course name is the third row's.
    EXPECT_EQ(webBase.calls(), (QStringList{"deleteWebCourse", "deleteWebCourse"}));
    EXPECT_EQ(webBase.m_lastCourseName, QStringLiteral("<b>Optics</b>"));
    EXPECT_TRUE(log.contains(QStringLiteral("course Selected: \"Chemistry\"")));
}

TEST_F(TallyoNimboSettingsTest, ShowSettingsRunsTheDialogOverTheWebVotingPage)
{
    TallyoVuPage vuPage(&settings, nullptr, nullptr);
    LogCapture log;
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Cancel"));
    // Cancel makes showSettings return false.
    EXPECT_FALSE(manager.showSettings(&vuPage));
    EXPECT_TRUE(seen(answerer, QStringLiteral("Tallyo Vu Settings")));
    EXPECT_TRUE(log.contains(QStringLiteral("Cancel clicked")));

    // Submitted: the page given through the interface is refreshed.
    QWidget parent;
    QWidget *openParent = nullptr;
    QTimer poll;
    // showSettings runs the dialog modally, so a 10 ms timer finds it as the active modal widget,
    // records its parent, prepares it and submits; the timer stops itself on the first hit.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *open = qobject_cast<TallyoNimboSettings *>(QApplication::activeModalWidget());
        if (!open)
            return;
        poll.stop();
        openParent = open->parentWidget();
        prepareSubmit(*open);
        base.m_networkAnswers = {true};
        open->submitButton()->click();
    });
    poll.start(10);
    // Submitting returns true, and the dialog was parented to the given widget.
    EXPECT_TRUE(manager.showSettings(&page, &parent));
    EXPECT_EQ(openParent, &parent);
    EXPECT_EQ(page.m_updates, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Submit clicked")));
}

TEST_F(TallyoNimboSettingsTest, TextsInPortugueseAndBack)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    // Both dialogs exist before the translator is installed, so the new texts come from
    // retranslation when the queued language change is processed.
    auto registration = dialog(controller.get());
    QDialog parent;
    AllCoursesClickerNimboSettings list(&settings, &manager, &parent);
    QApplication::installTranslator(&translator);
    QApplication::processEvents();
    EXPECT_EQ(registration->submitButton()->text(), QStringLiteral("Enviar"));
    EXPECT_NE(registration->windowTitle(), QStringLiteral("Tallyo Vu Settings"));
    EXPECT_NE(registration->form()->label->text(), QStringLiteral("Tallyo Vu Registration"));
    EXPECT_NE(list.disableButton()->text(), QStringLiteral("Disable Course(s)"));
    EXPECT_NE(list.windowTitle(), QStringLiteral("Manage Tallyo Courses"));
    {
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        registration->checkInput();
        // The check's message is translated too, so the English text never appears.
        EXPECT_FALSE(seen(answerer, QStringLiteral("Email cannot be blank")));
    }
    QApplication::removeTranslator(&translator);
    // Removing the translator and processing events again brings the English texts back on the
    // same dialogs.
    QApplication::processEvents();
    EXPECT_EQ(registration->submitButton()->text(), QStringLiteral("Submit"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Manage Tallyo Courses"));
}

} // namespace
