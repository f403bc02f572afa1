/*
 * Drives the dialog that pairs a clicker's remote ID with a roster student, pressing its child
 * widgets by object name on top of the fixture's settings, controller, capture, events, usb, stack
 * and temporary folder. The constructor writes a four-student roster, shows the toolbar and builds
 * the dialog. open() tells the dialog whether a session is running before it is displayed. A
 * session permits temporary loans and starts capturing remote IDs, while outside one only
 * permanent registration is offered. save() fills the fields and presses Save. Any message box it
 * raises is answered by DialogAnswerer replies, which must be queued before the click because the
 * box blocks inside it. Permanent results are read back from the registry file's bytes, and loans
 * through getRemoteIDTemporaryRegistered and temporaryLoans.
 */
#include "rollcallwindowfixture.h"

#include "platform/cocoaalwaysontop.h"
#include "rollcall/capturebasecodesession.h"
#include "rollcall/loanclicker.h"
#include "selfpaced/selfpacedtools.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

namespace {

// The registry of permanent pairs, relative to the temporary folder. Each line reads
// "#REMOTE","studentid" with both fields in quotes.
const QString Reg = QStringLiteral("Course/SessionData/RemoteID.csv");

class LoanClickerTest : public RollCallWindowFixture
{
protected:
    LoanClickerTest()
    {
        // Each roster line is surname, first name and ID. Doe's first name contains parentheses,
        // so the tests can tell parsing of the list text apart from using the roster record.
        folder.writeFile(QStringLiteral("Course/roster.txt"),
                         "Zeta,Zoe,z1\nalpha,Al,a1\nBeta,Bea,B2\nDoe,Jane (Janie),4711\n");
        toolbar.show();
        // The toolbar is passed in, and the tests expect it to be disabled while the dialog is
        // open and enabled again once the dialog closes.
        loans = std::make_unique<LoanClicker>(&settings, &controller, &capture, &events, nullptr, &toolbar);
    }
    // Destroys the dialog first, while the toolbar, the answerer and the fixture's objects it was
    // given still exist.
    ~LoanClickerTest() override { loans.reset(); }

    template <typename T>
    T *widget(const char *name) const
    {
        return loans->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *remoteField() const { return widget<QLineEdit>("remoteIDLineEdit"); }
    QComboBox *students() const { return widget<QComboBox>("studentComboBox"); }
    int indexOf(const QString &surname) const
    {
        // Matches on the surname followed by a comma, with case counted. It returns -1 when
        // nothing matches, and setCurrentIndex(-1) then leaves no student chosen.
        for (int i = 0; i < students()->count(); ++i)
            if (students()->itemText(i).startsWith(surname + QLatin1Char(',')))
                return i;
        return -1;
    }

    // Opens the dialog as during a class session (the toolbar is shown) or outside one.
    void open(bool session)
    {
        // The session state is set before displayLoanClicker, which decides from it whether
        // temporary loans and capture are offered.
        loans->setToolBarShownState(session);
        loans->displayLoanClicker();
        ASSERT_TRUE(loans->isVisible());
    }
    // Types the pair, picks the duration and presses Save, answering the boxes.
    void save(const QString &remote, const QString &surname, bool permanent, const QStringList &answers = {})
    {
        remoteField()->setText(remote);
        students()->setCurrentIndex(surname.isEmpty() ? -1 : indexOf(surname));
        widget<QRadioButton>(permanent ? "permanentRadioButton" : "temporaryRadioButton")->setChecked(true);
        // Counting from here means the check below covers only the boxes this Save raised, even
        // though the fixture's answerer is shared across calls.
        const int before = answerer.answeredCount();
        for (const QString &answer : answers) {
            if (answer == QLatin1String("OK"))
                answerer.answer(QDialogButtonBox::Ok);
            else
                answerer.answer(answer);
        }
        widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Save)->click();
        // Every queued answer must be used. A box that never appears, or a missing one, shows up
        // as a count mismatch.
        EXPECT_EQ(answerer.answeredCount() - before, answers.size());
    }
    QString loanOf(const QString &remote)
    {
        QString student;
        // Returns "-" when the remote has no temporary loan, so the tables can name "no borrower"
        // as a plain string.
        return loans->getRemoteIDTemporaryRegistered(remote, student) ? student : QStringLiteral("-");
    }
    QString seen() const { return answerer.seenTexts().join(QLatin1Char('\n')); }

    QWidget toolbar;
    DialogAnswerer answerer;
    std::unique_ptr<LoanClicker> loans;
};

} // namespace

TEST_F(LoanClickerTest, ListsTheRosterBySurnameWithNothingChosen)
{
    open(false);
    QStringList entries;
    for (int i = 0; i < students()->count(); ++i)
        entries << students()->itemText(i);
    // Entries read "Surname, First (id)" and are sorted by plain character order, so capitalised
    // surnames come before "alpha". No student is chosen at first.
    EXPECT_EQ(entries, (QStringList{"Beta, Bea (B2)", "Doe, Jane (Janie) (4711)", "Zeta, Zoe (z1)", "alpha, Al (a1)"}));
    EXPECT_EQ(students()->currentIndex(), -1);
    EXPECT_TRUE(remoteField()->text().isEmpty());
    // A different roll-call display flag and a typed remote must not carry into the next opening:
    // the list stays complete and the field is empty again.
    settings.setLMSRegFlags(1);
    remoteField()->setText(QStringLiteral("12345670"));
    loans->reject();
    open(false);
    EXPECT_EQ(students()->count(), 4) << "every student is listed whatever the roll-call display";
    EXPECT_TRUE(remoteField()->text().isEmpty());
}

TEST_F(LoanClickerTest, ParsesListEntries)
{
    // The rows show the parsing rules: the surname runs up to the first comma, and the ID comes
    // from the trailing parentheses. An entry with a second comma, or with no parentheses, gives
    // an empty ID, and an empty entry clears all three fields.
    const struct {
        QString entry, surname, firstName, id;
    } cases[] = {{"Doe, Jane (4711)", "Doe", "Jane", "4711"},
                 {"Smith, Jr., John (42)", "Smith", "Jr.", ""},
                 {"Solo", "Solo", "", ""},
                 {"", "", "", ""},
                 {"Doe, Jane", "Doe", "Jane", ""}};
    for (const auto &c : cases) {
        loans->updateStudentInfo(c.entry);
        EXPECT_EQ(loans->surname(), c.surname) << c.entry.toStdString();
        EXPECT_EQ(loans->firstName(), c.firstName) << c.entry.toStdString();
        EXPECT_EQ(loans->studentID(), c.id) << c.entry.toStdString();
    }
}

TEST_F(LoanClickerTest, OutsideASessionOnlyPermanentAndNoCapture)
{
    toolbar.hide();
    int depthDuringRun = -1;
    // The callback runs while displayLoanClicker is still inside its modal run, so it inspects the
    // open dialog. Pressing Cancel ends that run and lets displayLoanClicker return.
    QTimer::singleShot(0, loans.get(), [&] {
        depthDuringRun = CocoaAlwaysOnTop::modalDepth();
        EXPECT_EQ(QApplication::activeModalWidget(), loans.get()) << "the rest of the application takes no input";
        EXPECT_TRUE(widget<QRadioButton>("permanentRadioButton")->isChecked());
        EXPECT_FALSE(widget<QRadioButton>("temporaryRadioButton")->isEnabled());
        EXPECT_FALSE(widget<QWidget>("reasonTemporaryDisabled")->isEnabled());
        EXPECT_TRUE(widget<QWidget>("reasonTemporaryDisabled")->isVisible());
        EXPECT_EQ(widget<QLabel>("reasonTemporaryDisabled")->text(), QStringLiteral("Session must be active."));
        EXPECT_FALSE(widget<QToolButton>("transmitToolButton")->isEnabled());
        EXPECT_TRUE(widget<QToolButton>("transmitToolButton")->toolTip().isEmpty());
        EXPECT_FALSE(toolbar.isEnabled());
        // A second display request while the dialog is running must not start a nested modal run,
        // as the depth staying at 1 shows.
        loans->displayLoanClicker(); // a second request starts no second run
        EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 1);
        widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Cancel)->click();
    });
    loans->setToolBarShownState(false);
    loans->displayLoanClicker();
    EXPECT_EQ(depthDuringRun, 1);
    EXPECT_EQ(CocoaAlwaysOnTop::modalDepth(), 0);
    EXPECT_FALSE(loans->isVisible());
    EXPECT_TRUE(toolbar.isEnabled());
    // Outside a session the dialog never asks the device to start capturing a base code.
    EXPECT_EQ(usb.count(QStringLiteral("startCaptureBaseCode")), 0);
}

TEST_F(LoanClickerTest, DuringASessionCapturesTheRemoteID)
{
    open(true);
    EXPECT_TRUE(widget<QRadioButton>("temporaryRadioButton")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("temporaryRadioButton")->isEnabled());
    // The session hint stays in view, enabled, as Temporary is.
    EXPECT_TRUE(widget<QWidget>("reasonTemporaryDisabled")->isVisible());
    EXPECT_TRUE(widget<QWidget>("reasonTemporaryDisabled")->isEnabled());
    EXPECT_TRUE(widget<QToolButton>("transmitToolButton")->isEnabled());
    EXPECT_TRUE(widget<QToolButton>("transmitToolButton")->toolTip().contains(QStringLiteral("frequency code")));
    EXPECT_FALSE(toolbar.isEnabled());
    EXPECT_EQ(usb.count(QStringLiteral("startCaptureBaseCode")), 1);
    // During a session the dialog puts a capture session on the stack. Of the votes fed to it, the
    // "LOGIN" press fills the remote field and the "A" press does not.
    ASSERT_NE(dynamic_cast<CaptureBaseCodeSession *>(stack.currentVoteSession()), nullptr);
    stack.currentVoteSession()->addVote(keyPress(QStringLiteral("1A2B3C0D"), QStringLiteral("A")));
    stack.currentVoteSession()->addVote(keyPress(QStringLiteral("12345670"), QStringLiteral("LOGIN")));
    // The captured ID reaches the field only after pending events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(remoteField()->text(), QStringLiteral("12345670"));
    widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Cancel)->click();
    // After Cancel, an Escape press is also sent. Capture must still stop exactly once, and the
    // capture session must leave the stack.
    QTest::keyClick(loans.get(), Qt::Key_Escape);
    EXPECT_EQ(usb.count(QStringLiteral("stopCaptureBaseCode")), 1);
    EXPECT_FALSE(loans->isCaptureActive());
    EXPECT_TRUE(toolbar.isEnabled());
    EXPECT_EQ(stack.currentVoteSession(), nullptr);
}

TEST_F(LoanClickerTest, RemoteFieldTakesEightHexadecimalDigits)
{
    open(false);
    // The field keeps only hexadecimal digits, up to eight of them, and keeps their case. "1a2g
    // b3c0dF9" keeps 1, a, 2, b, 3, c, 0 and d, and drops g, the space, F and 9.
    QTest::keyClicks(remoteField(), QStringLiteral("1a2g b3c0dF9"));
    EXPECT_EQ(remoteField()->text(), QStringLiteral("1a2b3c0d"));
    EXPECT_TRUE(loans->validateRemoteID(QStringLiteral("1a2b3c0d")));
    EXPECT_FALSE(loans->validateRemoteID(QStringLiteral("1A2B3C0")));
    // Eight hexadecimal digits alone do not make a valid remote ID: this value of the right length
    // is rejected.
    EXPECT_FALSE(loans->validateRemoteID(QStringLiteral("1A2B3C0E")));
}

TEST_F(LoanClickerTest, EntryMessages)
{
    open(false);
    const struct {
        QString remote, surname, text;
    } cases[] = {{"", "", "Remote ID cannot be blank\nYou must enter a remote ID to assign a clicker."},
                 {"1A2B3C0", "Beta", "Invalid Remote ID\nYou must enter a valid remote ID"},
                 {"1A2B3C0E", "Beta", "Invalid Remote ID"},
                 {"1A2B3C0D", "", "No Student selected\t\t\nYou must select a student to assign a clicker."}};
    for (const auto &c : cases) {
        // A fresh answerer per case presses OK on exactly one warning. Each warning begins with
        // the dialog title, followed by the message.
        DialogAnswerer one;
        one.answer(QDialogButtonBox::Ok);
        remoteField()->setText(c.remote);
        students()->setCurrentIndex(c.surname.isEmpty() ? -1 : indexOf(c.surname));
        widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Save)->click();
        ASSERT_EQ(one.answeredCount(), 1);
        EXPECT_TRUE(one.seenTexts().first().startsWith(QStringLiteral("Loan Clicker\n") + c.text))
            << one.seenTexts().first().toStdString();
        EXPECT_TRUE(loans->isVisible()) << "the dialog stays open with its entries";
        EXPECT_EQ(remoteField()->text(), c.remote);
    }
    // No refused entry may create the registry file.
    EXPECT_FALSE(QFile::exists(folder.filePath(Reg)));
}

TEST_F(LoanClickerTest, PermanentRegistrations)
{
    // At the start, z1 owns two remotes and a1 owns one, so both the "student already has a
    // remote" case and the "remote owned by another student" case can be reached.
    const QByteArray start = "\"#11111111\",\"z1\"\n\"#22222222\",\"a1\"\n\"#33333333\",\"z1\"\n";
    const struct {
        const char *name;
        QString remote, surname;
        QStringList answers;
        QByteArray after;
        bool open;
        QString message;
    } cases[] = {
        {"new remote, student without remote", "abcdef89", "Beta", {}, start + "\"#ABCDEF89\",\"b2\"\n", false, ""},
        {"new remote, student with remotes: Assign", "12345670", "Zeta", {"Assign"},
         start + "\"#12345670\",\"z1\"\n", false,
         "The student you selected already has a registered remote:\nZoe Zeta (#11111111)\n\nAssigning remote "
         "#12345670 will allow this student to use either remote for the term."},
        {"new remote, student with remotes: Cancel", "12345670", "Zeta", {"Cancel"}, start, true, ""},
        {"another student's remote: Cancel", "22222222", "Beta", {"Cancel"}, start, true,
         "The remote ID you entered is already assigned to another student:\nAl alpha (#22222222)\n\nAssigning this "
         "remote to Bea Beta will delete the existing registration."},
        {"another student's remote: Assign", "22222222", "Beta", {"Assign"},
         "\"#11111111\",\"z1\"\n\"#33333333\",\"z1\"\n\"#22222222\",\"b2\"\n", false, ""},
        {"another student's remote to a student with remotes: Assign twice", "22222222", "Zeta", {"Assign", "Assign"},
         "\"#11111111\",\"z1\"\n\"#33333333\",\"z1\"\n\"#22222222\",\"z1\"\n", false, ""},
        {"another student's remote to a student with remotes: Cancel second", "22222222", "Zeta", {"Assign", "Cancel"},
         start, true, ""},
        {"the student's own remote", "33333333", "Zeta", {"OK"}, start, false,
         "The remote ID you entered is already assigned to the selected student:\nZoe Zeta (#33333333)\n\nThere are "
         "no changes to save."},
    };
    for (const auto &c : cases) {
        // The table's answers go through a fresh answerer per case.
        DialogAnswerer fresh;
        for (const QString &answer : c.answers)
            answer == QLatin1String("OK") ? fresh.answer(QDialogButtonBox::Ok) : fresh.answer(answer);
        // The registry is rewritten before each case, so every row starts from the same three
        // lines.
        folder.writeFile(Reg, start);
        open(false);
        remoteField()->setText(c.remote);
        students()->setCurrentIndex(indexOf(c.surname));
        widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Save)->click();
        EXPECT_EQ(fresh.answeredCount(), c.answers.size()) << c.name;
        EXPECT_EQ(folder.readFile(Reg), c.after) << c.name;
        EXPECT_EQ(loans->isVisible(), c.open) << c.name;
        if (!c.message.isEmpty())
            EXPECT_TRUE(fresh.seenTexts().value(0).contains(c.message))
                << c.name << "\n" << fresh.seenTexts().value(0).toStdString();
        loans->reject();
        // Permanent saves never create temporary loans.
        EXPECT_TRUE(loans->temporaryLoans().isEmpty());
    }
}

TEST_F(LoanClickerTest, SessionLoans)
{
    const QByteArray start = "\"#11111111\",\"z1\"\n\"#22222222\",\"a1\"\n";
    const struct {
        const char *name;
        QString remote, surname;
        QStringList answers;
        QByteArray after;
        QString loan; // the borrower afterwards, "-" for none
        QString message;
    } cases[] = {
        {"new remote", "12345670", "Beta", {}, start, "B2", ""},
        {"student with a remote: Assign", "12345670", "Zeta", {"Assign"}, start, "z1",
         "Assigning remote #12345670 will allow this student to use either remote for this session."},
        {"student with a remote: Cancel", "12345670", "Zeta", {"Cancel"}, start, "-", ""},
        {"another student's registered remote: Assign", "22222222", "Beta", {"Assign"}, "\"#11111111\",\"z1\"\n",
         "B2", ""},
        {"another student's registered remote: Cancel", "22222222", "Beta", {"Cancel"}, start, "-", ""},
        {"the student's own registered remote", "11111111", "Zeta", {"OK"}, start, "-",
         "There are no changes to save."},
    };
    for (const auto &c : cases) {
        // Clearing before each case drops the previous row's loan, so every row starts with no
        // borrowers.
        loans->clearRemoteIDTemporaryRegistrationIfNewSession();
        DialogAnswerer fresh;
        for (const QString &answer : c.answers)
            answer == QLatin1String("OK") ? fresh.answer(QDialogButtonBox::Ok) : fresh.answer(answer);
        folder.writeFile(Reg, start);
        open(true);
        remoteField()->setText(c.remote);
        students()->setCurrentIndex(indexOf(c.surname));
        widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Save)->click();
        EXPECT_EQ(fresh.answeredCount(), c.answers.size()) << c.name;
        EXPECT_EQ(folder.readFile(Reg), c.after) << c.name;
        EXPECT_EQ(loanOf(c.remote), c.loan) << c.name;
        if (!c.message.isEmpty())
            EXPECT_TRUE(fresh.seenTexts().value(0).contains(c.message)) << c.name;
        loans->reject();
    }
}

TEST_F(LoanClickerTest, LoanMovesBetweenStudentsOfOneSession)
{
    open(true);
    save(QStringLiteral("12345670"), QStringLiteral("Beta"), false);
    EXPECT_FALSE(loans->isVisible());
    EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("B2"));
    open(true);
    // A loan already held by another student in the same session moves to the new student after
    // one Assign.
    save(QStringLiteral("12345670"), QStringLiteral("alpha"), false, {QStringLiteral("Assign")});
    EXPECT_TRUE(seen().contains(QStringLiteral("already assigned to another student:\nBea Beta (#12345670)")));
    EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("a1"));
    open(true);
    // Cancel keeps the earlier borrower and leaves the dialog open with its entries.
    save(QStringLiteral("12345670"), QStringLiteral("Zeta"), false, {QStringLiteral("Cancel")});
    EXPECT_TRUE(loans->isVisible());
    EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("a1"));
    loans->reject();
    open(true);
    // Lending the remote again to its current borrower changes nothing. The dialog closes, and a
    // session loan never creates the registry file.
    save(QStringLiteral("12345670"), QStringLiteral("alpha"), false, {QStringLiteral("OK")});
    EXPECT_TRUE(seen().endsWith(QStringLiteral("There are no changes to save.")));
    EXPECT_FALSE(loans->isVisible());
    EXPECT_FALSE(QFile::exists(folder.filePath(Reg)));
}

TEST_F(LoanClickerTest, LoansAcrossSessionStartResumeAndTheNextSession)
{
    open(true);
    save(QStringLiteral("12345670"), QStringLiteral("Beta"), false);
    EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("B2"));
    EXPECT_EQ(loanOf(QStringLiteral("ABCDEF89")), QStringLiteral("-"));
    QString student = QStringLiteral("stale");
    EXPECT_FALSE(loans->getRemoteIDTemporaryRegistered(QStringLiteral("ABCDEF89"), student));
    // A lookup that finds no loan also clears the output string.
    EXPECT_TRUE(student.isEmpty());

    // A resume keeps this run's loans and adds those of the session file.
    loans->setResumeSessionFlag(true, {{QStringLiteral("ABCDEF89"), QStringLiteral("z1")},
                                       {QStringLiteral("11111111"), QStringLiteral("a1")}});
    loans->clearRemoteIDTemporaryRegistrationIfNewSession();
    EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("B2"));
    EXPECT_EQ(loanOf(QStringLiteral("ABCDEF89")), QStringLiteral("z1"));
    EXPECT_EQ(loanOf(QStringLiteral("abcdef89")), QStringLiteral("-")) << "keys compare exactly";

    // A restored loan is lent again without a message; the new loan wins.
    open(true);
    save(QStringLiteral("11111111"), QStringLiteral("Beta"), false);
    EXPECT_EQ(loanOf(QStringLiteral("11111111")), QStringLiteral("B2"));

    // The next ordinary session start forgets them all.
    loans->clearRemoteIDTemporaryRegistrationIfNewSession();
    for (const char *remote : {"12345670", "ABCDEF89", "11111111"})
        EXPECT_EQ(loanOf(QLatin1String(remote)), QStringLiteral("-")) << remote;
}

TEST_F(LoanClickerTest, LowerCaseRemoteIsSavedUpperCase)
{
    open(false);
    save(QStringLiteral("abcdef89"), QStringLiteral("Zeta"), true);
    EXPECT_EQ(folder.readFile(Reg), QByteArray("\"#ABCDEF89\",\"z1\"\n"));
    open(false);
    // The stored remote and the typed lower-case one count as the same pair, so saving again
    // reports that there is nothing to change.
    save(QStringLiteral("abcdef89"), QStringLiteral("Zeta"), true, {QStringLiteral("OK")});
    EXPECT_TRUE(seen().contains(QStringLiteral("There are no changes to save.")));
    EXPECT_EQ(folder.readFile(Reg), QByteArray("\"#ABCDEF89\",\"z1\"\n"));
}

TEST_F(LoanClickerTest, StudentIDsCompareWithoutCase)
{
    folder.writeFile(Reg, "\"#11111111\",\"b2\"\n");
    open(false);
    // The registry's "b2" matches the roster's "B2", so this remote is recognised as the selected
    // student's own.
    save(QStringLiteral("11111111"), QStringLiteral("Beta"), true, {QStringLiteral("OK")});
    EXPECT_TRUE(seen().contains(QStringLiteral("already assigned to the selected student:\nBea Beta (#11111111)")));
    open(false);
    save(QStringLiteral("12345670"), QStringLiteral("Beta"), true, {QStringLiteral("Assign")});
    EXPECT_TRUE(seen().contains(QStringLiteral("already has a registered remote:\nBea Beta (#11111111)")));
    EXPECT_EQ(folder.readFile(Reg), QByteArray("\"#11111111\",\"b2\"\n\"#12345670\",\"b2\"\n"));
}

TEST_F(LoanClickerTest, StudentComesFromTheRosterRecordNotTheListText)
{
    open(false);
    save(QStringLiteral("12345670"), QStringLiteral("Doe"), true);
    // The registry gets the roster record's ID, 4711, not text cut from the list entry, whose
    // parentheses also contain "Janie".
    EXPECT_EQ(folder.readFile(Reg), QByteArray("\"#12345670\",\"4711\"\n"));
    open(true);
    // Assign is needed because the permanent save above already gave Doe a remote.
    save(QStringLiteral("ABCDEF89"), QStringLiteral("Doe"), false, {QStringLiteral("Assign")});
    EXPECT_EQ(loanOf(QStringLiteral("ABCDEF89")), QStringLiteral("4711"));
    // The loan record keeps the full list text as the student and the roster's first name as it
    // stands, parentheses included.
    EXPECT_EQ(loans->temporaryLoans().value(QStringLiteral("ABCDEF89")).student,
              QStringLiteral("Doe, Jane (Janie) (4711)"));
    EXPECT_EQ(loans->temporaryLoans().value(QStringLiteral("ABCDEF89")).firstName, QStringLiteral("Jane (Janie)"));
}

TEST_F(LoanClickerTest, FailedRegistryWriteKeepsTheDialogOpen)
{
    // A folder at the registry path makes writing to it fail.
    QDir().mkpath(folder.filePath(Reg));
    for (const bool permanent : {true, false}) {
        open(!permanent);
        save(QStringLiteral("12345670"), QStringLiteral("Beta"), permanent, permanent ? QStringList{"OK"} : QStringList{});
        if (permanent) {
            EXPECT_TRUE(seen().contains(QStringLiteral("Error writing to disk")));
            EXPECT_TRUE(loans->isVisible());
            EXPECT_EQ(remoteField()->text(), QStringLiteral("12345670"));
            EXPECT_EQ(students()->currentIndex(), indexOf(QStringLiteral("Beta")));
        } else {
            // An unreadable registry names nobody: the loan is recorded in memory.
            EXPECT_EQ(loanOf(QStringLiteral("12345670")), QStringLiteral("B2"));
        }
        loans->reject();
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(Reg)).isDir());
}

// A roster ID containing a double quote is refused with the disk-write error, and no file is
// written.
TEST_F(LoanClickerTest, RefusedStudentFieldIsReportedNotWritten)
{
    folder.writeFile(QStringLiteral("Course/roster.txt"), "Quote,Q,q\"1\n");
    open(false);
    save(QStringLiteral("12345670"), QStringLiteral("Quote"), true, {QStringLiteral("OK")});
    EXPECT_TRUE(seen().contains(QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(loans->isVisible());
    EXPECT_FALSE(QFile::exists(folder.filePath(Reg)));
}

TEST_F(LoanClickerTest, RosterNamesInMessagesArePlainText)
{
    folder.writeFile(QStringLiteral("Course/roster.txt"), "<b>Bold</b>,<i>It</i>,x1\n");
    folder.writeFile(Reg, "\"#11111111\",\"x1\"\n");
    open(false);
    int format = -1;
    QString informative;
    // Fires while the warning's modal loop runs inside the Save click below. It reads the
    // informative label and then closes the box.
    QTimer::singleShot(50, loans.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        format = label->textFormat();
        informative = label->text();
        box->button(QMessageBox::Ok)->click();
    });
    remoteField()->setText(QStringLiteral("11111111"));
    students()->setCurrentIndex(0);
    widget<QDialogButtonBox>("cancelSaveBox")->button(QDialogButtonBox::Save)->click();
    EXPECT_EQ(format, Qt::PlainText);
    // Roster names reach the message as literal tags, first name before surname, because the label
    // is set to plain text.
    EXPECT_TRUE(informative.startsWith(QStringLiteral("<i>It</i> <b>Bold</b> (#11111111)")));
}

TEST_F(LoanClickerTest, MissingRosterIsReportedAndTheDialogStillOpens)
{
    // With this LMS setting the dialog looks for roster_canvas.csv, which the folder does not
    // have. The warning's OK is queued before opening, and the list stays empty.
    settings.setLMS(4);
    answerer.answer(QDialogButtonBox::Ok);
    open(false);
    EXPECT_TRUE(seen().contains(QStringLiteral("File roster_canvas.csv not found")));
    EXPECT_EQ(students()->count(), 0);
}

TEST_F(LoanClickerTest, ResumeHandsTheSessionFilesLoansToTheDialog)
{
    SelfPacedTools tools(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Before the dialog is attached, the resume data has nowhere to go and is dropped. After
    // setLoanClicker it is handed on, so the first clear restores the loan and the second forgets
    // it.
    tools.setResumeSessionFlag(true, {{QStringLiteral("ABCDEF89"), QStringLiteral("z1")}}); // no dialog yet: ignored
    tools.setLoanClicker(loans.get());
    tools.setResumeSessionFlag(true, {{QStringLiteral("ABCDEF89"), QStringLiteral("z1")}});
    loans->clearRemoteIDTemporaryRegistrationIfNewSession();
    EXPECT_EQ(loanOf(QStringLiteral("ABCDEF89")), QStringLiteral("z1"));
    loans->clearRemoteIDTemporaryRegistrationIfNewSession();
    EXPECT_EQ(loanOf(QStringLiteral("ABCDEF89")), QStringLiteral("-"));
}

TEST_F(LoanClickerTest, EveryTextFitsInEitherLanguageAndSessionState)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        // Processing events delivers the language change to the dialog's widgets before they are
        // measured.
        QCoreApplication::processEvents();
        for (const bool session : {true, false}) {
            // For each language and session state, the checks run while the dialog is displayed.
            // Every visible label and button must be at least as wide as its size hint and lie
            // wholly inside the dialog.
            QTimer::singleShot(0, loans.get(), [&] {
                const QRect inside = loans->rect();
                for (QWidget *child : loans->findChildren<QWidget *>()) {
                    if (!child->isVisible() || !(qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)))
                        continue;
                    const QString what = child->objectName() + QStringLiteral(" \"")
                                         + child->property("text").toString() + QStringLiteral("\"");
                    EXPECT_GE(child->width(), child->sizeHint().width()) << what.toStdString();
                    EXPECT_TRUE(inside.contains(QRect(child->mapTo(loans.get(), QPoint()), child->size())))
                        << what.toStdString();
                }
                loans->reject();
            });
            toolbar.setVisible(session);
            loans->setToolBarShownState(session);
            loans->displayLoanClicker();
            QCoreApplication::processEvents();
        }
        if (translated) {
            EXPECT_EQ(widget<QLabel>("label")->text(), QStringLiteral("ID do controle:"));
            // The translator is removed only after the Portuguese label text has been checked. The
            // events processed after the loop bring the labels back to English.
            QCoreApplication::removeTranslator(&portuguese);
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(widget<QLabel>("label")->text(), QStringLiteral("Remote ID:"));
}
