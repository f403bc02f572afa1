/*
 * Widget tests for the web voting pages: the status page, the registration dialog, the "Close
 * Polling" notice and the dialog that lists other courses. They run on a fixture that supplies
 * settings, a manager, a controller and a scripted server that records each request and its
 * operation name. DialogAnswerer answers the message boxes the code opens and keeps their texts,
 * and seen() searches those texts. Tests fill the dialog's fields, press its buttons or call its
 * slots directly, then check labels, dialog results and which server operations were sent.
 */
#include "webbasefixture.h"

#include "support/dialoganswerer.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"
#include "webvoting/allcoursesclickervusettings.h"
#include "webvoting/onlypollingwarning.h"
#include "webvoting/tallyovupage.h"
#include "webvoting/tallyovusettings.h"
#include "webvoting/webconfigmanager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// True when any text shown in an answered dialog contains the given piece, so a test can match
// part of a longer message.
bool seen(const DialogAnswerer &answerer, const QString &text)
{
    for (const QString &entry : answerer.seenTexts())
        if (entry.contains(text))
            return true;
    return false;
}

// Pictures of the windows for a person to look at, when asked for.
void keepPicture(QWidget *widget, const char *name)
{
    // Pictures are saved only when this environment variable names a folder; otherwise nothing is
    // written.
    const QString folder = qEnvironmentVariable("TALLYO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Resizing to the widget's preferred size first keeps the picture from catching a zero or
    // stale geometry.
    widget->adjustSize();
    widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class TallyoVuPageTest : public WebBaseFixture
{
protected:
    // Fills the seven line edits in this order: email, confirm email, password, confirm password,
    // first name, last name, ZIP. A missing entry becomes an empty string through
    // QStringList::value, and the middle name is never touched.
    void fill(TallyoVuSettings &dialog, const QStringList &values)
    {
        Ui_TallyoVuSettings *ui = dialog.form();
        QLineEdit *fields[] = {ui->email, ui->confirmEmail, ui->psw, ui->confirmPsw, ui->firstName, ui->lastName,
                               ui->zipCode};
        // The count of seven matches the fields array above; the two must change together.
        for (int i = 0; i < 7; ++i)
            fields[i]->setText(values.value(i));
    }
};

TEST_F(TallyoVuPageTest, ShowsTheRegistrationWhenAllowed)
{
    enableWebVoting();
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    page.updateValues();
    Ui_TallyoVuPage *ui = page.form();
    // After enabling, the page shows "Allowed" and the registered name, ZIP and school; the name
    // label joins the three rows with single spaces.
    EXPECT_EQ(ui->tallyoVuEnabled->text(), QStringLiteral("Allowed"));
    EXPECT_EQ(ui->InstrName->text(), QStringLiteral("Ada K Lovelace"));
    EXPECT_EQ(ui->ZIP->text(), QStringLiteral("12345"));
    EXPECT_EQ(ui->SchoolName->text(), QStringLiteral("State U"));
    EXPECT_TRUE(ui->warningLabel->text().isEmpty());
    page.resize(620, 420);
    keepPicture(&page, "tallyovupage");

    // The alert puts the warning text in the label, and switching it off leaves the label empty
    // again.
    page.showServerAlert(true);
    EXPECT_EQ(ui->warningLabel->text(),
              QStringLiteral("Unable to sync with Tallyo Vu server. Information shown may not be up-to-date."));
    page.showServerAlert(false);
    EXPECT_TRUE(ui->warningLabel->text().isEmpty());
}

TEST_F(TallyoVuPageTest, NamesFromTheServiceAreShownAsPlainText)
{
    // The names in this reply hold escaped markup, which reaches the page as literal angle
    // brackets.
    server.setReplyDocument(QStringLiteral("FetchCourseDetailsMAC"),
                            "<InstHdr FirstName=\"&lt;b&gt;Ada&lt;/b&gt;\" LastName=\"Lee\">"
                            "<Cd CourseName=\"Physics 101\" UnivName=\"&lt;i&gt;U&lt;/i&gt;\" Zip=\"1\"/></InstHdr>");
    enableWebVoting();
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    page.updateValues();
    // No middle name: two blanks between first and last name.
    EXPECT_EQ(page.form()->InstrName->text(), QStringLiteral("<b>Ada</b>  Lee"));
    // Plain text format keeps the labels from rendering the markup as rich text.
    EXPECT_EQ(page.form()->InstrName->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.form()->SchoolName->textFormat(), Qt::PlainText);
}

TEST_F(TallyoVuPageTest, NotAllowedHidesAnEarlierRegistration)
{
    enableWebVoting();
    disableWebVoting();
    QString first, middle, last;
    // Disabling leaves the names stored in the manager; only the page hides them.
    manager->getClickerVuInfoInstr(first, middle, last);
    EXPECT_EQ(first, QStringLiteral("Ada"));
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    page.updateValues();
    EXPECT_EQ(page.form()->tallyoVuEnabled->text(), QStringLiteral("Not Allowed"));
    for (QLabel *label : {page.form()->InstrName, page.form()->ZIP, page.form()->SchoolName})
        EXPECT_EQ(label->text(), QStringLiteral("[Not Yet Registered]"));
}

// Mode 1 (a class session open): Edit shows only the notice; mode 0: only
// the registration dialog; repeated switches never connect twice.
TEST_F(TallyoVuPageTest, EditOpensTheNoticeOrTheRegistrationDialog)
{
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    DialogAnswerer answerer;
    // Called twice with the same value; a single answered dialog after one click shows the
    // connection was not made twice.
    page.enableModificationToServer(false);
    page.enableModificationToServer(false);
    answerer.answer(QDialogButtonBox::Ok);
    page.form()->Edit->click();
    EXPECT_EQ(answerer.answeredCount(), 1);
    // With modification off, the click opens only the notice; the stream output lists every text
    // seen if the check fails.
    EXPECT_TRUE(seen(answerer, QStringLiteral("Close Polling"))) << answerer.seenTexts().join('|').toStdString();

    page.enableModificationToServer(true);
    page.enableModificationToServer(true);
    // Cancel closes the registration dialog without submitting anything.
    answerer.answer(QStringLiteral("Cancel"));
    page.form()->Edit->click();
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(seen(answerer, QStringLiteral("Tallyo Vu Settings")));
}

TEST_F(TallyoVuPageTest, OnlyPollingWarningForm)
{
    QWidget parent;
    OnlyPollingWarning warning(&parent);
    // The notice has a fixed title, a text label, window modality and no context help button.
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("Close Polling"));
    EXPECT_EQ(warning.findChild<QLabel *>(QStringLiteral("text"))->text(),
              QStringLiteral("Please, first close session (toolbar) before editing Tallyo Vu settings."));
    EXPECT_EQ(warning.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(warning.windowFlags() & Qt::WindowContextHelpButtonHint);
    // A language change event makes the form translate itself again, and the title must come out
    // the same.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&warning, &change);
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("Close Polling"));
    keepPicture(&warning, "onlypollingwarning");
}

TEST_F(TallyoVuPageTest, RegistrationDialogLoadsTheAccount)
{
    // Two schools under one ZIP; the registered one is selected even though it was added second.
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("Other College"));
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    enableWebVoting();
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    Ui_TallyoVuSettings *ui = dialog.form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tallyo Vu Settings"));
    EXPECT_TRUE(ui->allowed->isChecked());
    EXPECT_EQ(ui->email->text(), QStringLiteral("ada@example.edu"));
    // The confirm field is loaded with the stored password, and the password field hides what is
    // typed.
    EXPECT_EQ(ui->confirmPsw->text(), QStringLiteral("secret"));
    EXPECT_EQ(ui->psw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui->univList->count(), 2);
    EXPECT_EQ(ui->univList->currentText(), QStringLiteral("State U"));
    keepPicture(&dialog, "tallyovusettings");

    // A middle initial holds at most two word characters.
    ui->middleName->clear();
    // The third typed letter is refused by the middle name's input rule.
    QTest::keyClicks(ui->middleName, QStringLiteral("abc"));
    EXPECT_EQ(ui->middleName->text(), QStringLiteral("ab"));
    ui->email->clear();
    // The address pattern's ".-_" is a range from the full stop to the
    // underscore, so a hyphen before the at sign is refused.
    QTest::keyClicks(ui->email, QStringLiteral("a.b-c_D9@school.edu"));
    EXPECT_EQ(ui->email->text(), QStringLiteral("a.bc_D9@school.edu"));
}

TEST_F(TallyoVuPageTest, CheckInputTable)
{
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    // Each case has a label for failures, the seven field values and the message it must raise.
    struct Case { const char *name; QStringList values; const char *title; };
    const QStringList good{"a@b.edu", "a@b.edu", "pw", "pw", "Ada", "Lee", "12345"};
    // Copies the valid values and changes one field, so each case fails for exactly one reason.
    auto with = [&](int index, const QString &value) {
        QStringList values = good;
        values[index] = value;
        return values;
    };
    // Fields are checked before the university, so the last case, where every field is valid, is
    // the only one that reaches the empty school list.
    const Case cases[] = {
        {"email blank", with(0, ""), "Email cannot be blank"},
        {"password blank", with(2, ""), "Password cannot be blank"},
        {"email case differs", with(1, "A@b.edu"), "Invalid email Id"},
        {"password differs", with(3, "pW"), "Invalid password"},
        {"first name blank", with(4, ""), "Instructor's first name cannot be blank"},
        {"last name blank", with(5, ""), "Instructor's last name cannot be blank"},
        {"zip blank", with(6, ""), "Institution Zip/Postal Code cannot be blank"},
        {"no university", good, "University name cannot be blank"},
    };
    for (const Case &c : cases) {
        fill(dialog, c.values);
        // The school list is emptied on every round, which is why valid fields still fail on the
        // university check.
        dialog.form()->univList->clear();
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        EXPECT_FALSE(dialog.checkInput()) << c.name;
        // Each failed check opens one message box and no more.
        EXPECT_EQ(answerer.answeredCount(), 1) << c.name;
        EXPECT_TRUE(seen(answerer, QLatin1String(c.title))) << c.name << ": "
                                                             << answerer.seenTexts().join('|').toStdString();
    }
}

// A changed ZIP is looked up during the check: its first institution is
// taken; a ZIP without institutions stops without a message.
TEST_F(TallyoVuPageTest, ChangedZipIsLookedUpDuringTheCheck)
{
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    server.addUniversity(QStringLiteral("54321"), QStringLiteral("Tech A"));
    server.addUniversity(QStringLiteral("54321"), QStringLiteral("Tech B"));
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    fill(dialog, {"a@b.edu", "a@b.edu", "pw", "pw", "Ada", "Lee", "12345"});
    // The lookup fills the school list for the first ZIP before the check.
    dialog.lookUpSlot();
    ASSERT_EQ(dialog.form()->univList->currentText(), QStringLiteral("State U"));
    DialogAnswerer answerer;
    dialog.form()->zipCode->setText(QStringLiteral("54321"));
    // The new ZIP has two schools; the check takes the first one added.
    EXPECT_TRUE(dialog.checkInput());
    EXPECT_EQ(dialog.form()->univList->currentText(), QStringLiteral("Tech A"));
    dialog.form()->zipCode->setText(QStringLiteral("99999"));
    // A ZIP with no schools fails the check and empties the list.
    EXPECT_FALSE(dialog.checkInput());
    EXPECT_EQ(dialog.form()->univList->count(), 0);
    EXPECT_EQ(answerer.answeredCount(), 0);
}

// "Not Allowed" still registers the course, then disables it again.
TEST_F(TallyoVuPageTest, SubmitWithNotAllowedRegistersThenDisables)
{
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    // The current course is switched, so the submit registers a course that was not registered
    // before.
    switchCourse(QStringLiteral("Optics"));
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    fill(dialog, {"ada@example.edu", "ada@example.edu", "secret", "secret", "Ada", "Lovelace", "12345"});
    dialog.lookUpSlot();
    dialog.form()->notAllowed->setChecked(true);
    // Clears the requests recorded so far, so only the submit's traffic is checked below.
    server.clearRequests();
    dialog.submitButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QStringList operations;
    // Connection checks are sent between calls, so they are left out of the order compared below.
    for (const auto &request : server.requests())
        if (request.operation != QLatin1String("PingWS"))
            operations << request.operation;
    EXPECT_EQ(operations, (QStringList{"RegisterInstructorMAC", "DelCourseSrvMAC"}));
    // The final delete leaves web voting off, and the page shows it.
    EXPECT_FALSE(manager->getClickerVuEnabled());
    EXPECT_EQ(page.form()->tallyoVuEnabled->text(), QStringLiteral("Not Allowed"));
}

TEST_F(TallyoVuPageTest, NoNetworkKeepsTheDialogOpen)
{
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    fill(dialog, {"a@b.edu", "a@b.edu", "pw", "pw", "Ada", "Lee", "12345"});
    dialog.lookUpSlot();
    // Three failed pings in a row make the submit stop before registering.
    server.setPingScript({false, false, false});
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    server.clearRequests();
    dialog.submitButton()->click();
    EXPECT_TRUE(seen(answerer, QStringLiteral("Tallyo Vu Network Connection Error")));
    EXPECT_EQ(server.callCount(QStringLiteral("RegisterInstructorMAC")), 0);
    // The dialog is not accepted, so it stays open.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The other courses, never the current one; the checked ones are disabled.
TEST_F(TallyoVuPageTest, CourseListDialog)
{
    // The current course comes back twice, once in another letter case; only the exact match is
    // dropped.
    server.setReplyDocument(QStringLiteral("FetchCourseDetailsMAC"),
                            "<InstHdr><Cd CourseName=\"Physics 101\"/><Cd CourseName=\"physics 101\"/>"
                            "<Cd CourseName=\"Chemistry\"/></InstHdr>");
    enableWebVoting();
    QDialog parent;
    AllCoursesClickerVuSettings dialog(settings.get(), manager.get(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Manage Tallyo Courses"));
    QListWidget *list = dialog.form()->listCourses;
    // Two items stay: the lowercase copy and the other course, in reply order.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("physics 101"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Chemistry"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    keepPicture(&dialog, "allcoursesclickervusettings");

    server.clearRequests();
    // With no item checked, deleting accepts the dialog and sends no request.
    dialog.deleteClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(server.requests().isEmpty());

    list->item(1)->setCheckState(Qt::Checked);
    // Checking one item and pressing disable sends one delete request naming that course.
    dialog.disableButton()->click();
    EXPECT_EQ(server.callCount(QStringLiteral("DelCourseSrvMAC")), 1);
    EXPECT_EQ(server.lastRequest().decodedField(QStringLiteral("pVarCourseName")), QStringLiteral("Chemistry"));
}

TEST_F(TallyoVuPageTest, OnlyTheCurrentCourseGivesAnEmptyList)
{
    // The reply lists only the current course; enableWebVoting is not called here.
    server.setReplyDocument(QStringLiteral("FetchCourseDetailsMAC"), "<InstHdr><Cd CourseName=\"Physics 101\"/></InstHdr>");
    QDialog parent;
    AllCoursesClickerVuSettings dialog(settings.get(), manager.get(), &parent);
    EXPECT_EQ(dialog.form()->listCourses->count(), 0);
}

} // namespace

// An account that cannot be written is shown as a write failure; nothing is
// sent, the dialog stays open with what was typed, and the old file stays.
TEST_F(TallyoVuPageTest, AnAccountThatCannotBeWrittenIsShownAndKeepsTheDialogOpen)
{
    TallyoVuPage page(settings.get(), manager.get(), nullptr);
    TallyoVuSettings dialog(manager.get(), settings.get(), controller.get(), &page);
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
    fill(dialog, {"a@b.edu", "a@b.edu", "pw", "pw", "Ada", "Lee", "12345"});
    dialog.lookUpSlot();
    // The old bytes are kept, or an empty array when the file cannot be opened, for the comparison
    // at the end.
    const QString file = WebConfigManager::filePath();
    QFile before(file);
    const QByteArray old = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    server.clearRequests();
    {
        // The folder is read-only only inside this block, and the click happens there.
        ReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
        ASSERT_TRUE(readOnly.isReadOnly());
        dialog.submitButton()->click();
    }
    // One message box shows both the heading and the detail text.
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(seen(answerer, QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(seen(answerer, QStringLiteral("Unable to save the account.")));
    // The failed save stops the submit before any registration request is sent.
    EXPECT_EQ(server.callCount(QStringLiteral("RegisterInstructorMAC")), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.form()->email->text(), QStringLiteral("a@b.edu"));
    QFile after(file);
    // The file is compared with the bytes read before the click, so the failed write must not have
    // changed it.
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), old);
}
