// Student details, roster import, the duplicate-clicker warning and the
// unregistered remotes dialog, over written courses.
#include "gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/rosterimport.h"
#include "gradebook/window/studentdetails.h"
#include "gradebook/window/unregisteredremotes.h"
#include "roster/remoteidfilehandler.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QTimer>

namespace {

using Fixture = GradebookWindowFixture;

// Reading a file that failed to open gives an empty array, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Adds the ID it is given through the details' two callbacks, as the add dialog does.
class TestAddDialog final : public IAddClickerIDDialogs
{
public:
    void runAddClickerID(StudentDetails *parent) override
    {
        // Asks the details whether the id is already taken, by this student or by another. refused
        // keeps the answer for the test, and the id is added only when it is not taken.
        refused = parent->ifClickerIDAssingedToStudent(id);
        if (!refused)
            parent->addClickerIdToListWidget(id);
    }
    QString id;
    bool refused = false;
};

QPushButton *button(QWidget *dialog, const QString &text)
{
    // Matches the whole visible text exactly; null when no button reads so.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(Fixture, StudentDetailsAddsAndRemovesOnSave)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    TestAddDialog add;
    // Roster entry 7 starts with two remotes. The last argument puts the test dialog in place of
    // the real add dialog.
    StudentDetails details(&settings, window->lectures, window->studentRoster.value(7), window->remoteIDFileHandler,
                           window.get(), &add);
    EXPECT_EQ(details.findChild<QLabel *>()->parentWidget(), &details);
    ASSERT_EQ(details.idList()->count(), 2);
    add.id = QStringLiteral("0A0B0C0D"); // Baker's
    // An id registered to another student and an id already listed are both refused. A new id is
    // added and becomes the current item.
    details.addTallyoID();
    EXPECT_TRUE(add.refused);
    add.id = QStringLiteral("1A2B3C4D"); // already in the list
    details.addTallyoID();
    EXPECT_TRUE(add.refused);
    add.id = QStringLiteral("ABCDEF01");
    details.addTallyoID();
    EXPECT_FALSE(add.refused);
    EXPECT_EQ(details.idList()->currentItem()->text(), QStringLiteral("ABCDEF01"));

    // Answers are queued in the order the boxes appear: Remove for the confirmation, then Ok.
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Remove"));
    answerer.answer(QDialogButtonBox::Ok);
    details.idList()->setCurrentRow(0);
    details.removeRegisteredTallyoID();
    // Removal is only recorded until save, and the list goes from three back to two.
    EXPECT_EQ(details.removedIds(), QStringList{"1A2B3C4D"});
    EXPECT_EQ(details.idList()->count(), 2);
    const QByteArray before = readAll(course.sessionData() + "/RemoteID.csv");
    // Save rewrites RemoteID.csv. The removed id is gone, and the new one appears with a leading #
    // next to the student ID s1.
    details.saveButtonClicked();
    EXPECT_TRUE(details.registrationChanged);
    const QByteArray after = readAll(course.sessionData() + "/RemoteID.csv");
    EXPECT_NE(before, after);
    EXPECT_FALSE(after.contains("1A2B3C4D"));
    EXPECT_TRUE(after.contains("\"#ABCDEF01\",\"s1\""));
}

TEST_F(Fixture, StudentDetailsCancelWritesNothing)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    const QByteArray before = readAll(course.sessionData() + "/RemoteID.csv");
    // Entry 10 has no remotes, and both Remove and Add start disabled.
    StudentDetails details(&settings, window->lectures, window->studentRoster.value(10), window->remoteIDFileHandler,
                           window.get());
    EXPECT_EQ(details.idList()->count(), 0);
    EXPECT_FALSE(button(&details, QStringLiteral("Remove"))->isEnabled());
    EXPECT_FALSE(button(&details, QStringLiteral("Add"))->isEnabled());
    DialogAnswerer answerer;
    // The queued Cancel ends exec as Rejected, and RemoteID.csv stays the same byte for byte.
    answerer.answer(QDialogButtonBox::Cancel);
    EXPECT_EQ(details.exec(), QDialog::Rejected);
    EXPECT_EQ(readAll(course.sessionData() + "/RemoteID.csv"), before);
}

// Removing one remote clears only that remote's loan marks for the student.
TEST_F(Fixture, RemovingARemoteKeepsTheStudentsOtherLoans)
{
    course.writeGeneralRoster({QStringLiteral("Clark, Cid, S3")});
    course.writeRemoteIds({{QStringLiteral("44444444"), QStringLiteral("s3")}});
    // The student with ID s3 has one registered remote, 44444444. The session records votes and
    // loan marks to s3 for it and for 12345678.
    const QString path = course.writeSession(QStringLiteral("1309231102"),
                                             {{"44444444", "B"}, {"12345678", "A"}},
                                             {{"44444444", "s3"}, {"12345678", "s3"}});
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    StudentDetails details(&settings, window->lectures, window->studentRoster.value(4), window->remoteIDFileHandler,
                           window.get());
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Remove"));
    answerer.answer(QDialogButtonBox::Ok);
    details.idList()->setCurrentRow(0);
    details.removeRegisteredTallyoID();
    details.saveButtonClicked();
    EXPECT_TRUE(details.registrationChanged);
    // After save the other remote's votes stay in the file. A fresh clsSession over it still sees
    // 12345678 as loaned, while 44444444 is not.
    const QByteArray file = readAll(path);
    EXPECT_TRUE(file.contains("12345678")) << file.constData();
    clsSession session(1, path, course.coursePath(), QStringLiteral("L1309231102.xml"));
    EXPECT_FALSE(session.isClickerNotLoaned(QStringLiteral("#12345678")));
    EXPECT_TRUE(session.isClickerNotLoaned(QStringLiteral("#44444444")));
}

// A write the registry refuses is told, and nothing counts as changed.
TEST_F(Fixture, StudentDetailsTellsWhatWasNotWritten)
{
    // A student ID with a double quote in it, which the registry refuses to write.
    course.writeGeneralRoster({QStringLiteral("Odd, Quote, a\"b")});
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    TestAddDialog add;
    add.id = QStringLiteral("ABCDEF01");
    StudentDetails details(&settings, window->lectures, window->studentRoster.value(4), window->remoteIDFileHandler,
                           window.get(), &add);
    // The add goes through; the refusal only shows at save, as one box naming the course folder.
    details.addTallyoID();
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    details.saveButtonClicked();
    EXPECT_FALSE(details.registrationChanged);
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(course.coursePath())) << answerer.seenTexts().first().toStdString();
}

TEST_F(Fixture, DeleteStudentWritesTheRosterAtOnce)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    StudentDetails details(&settings, window->lectures, window->studentRoster.value(10), window->remoteIDFileHandler,
                           window.get());
    DialogAnswerer answerer;
    // Yes confirms the delete and Ok answers the box after it. The roster file is rewritten at
    // once, before the dialog closes.
    answerer.answer(QStringLiteral("Yes"));
    answerer.answer(QDialogButtonBox::Ok);
    details.deleteStudent();
    EXPECT_TRUE(details.studentDeleted);
    EXPECT_FALSE(readAll(course.coursePath() + "/roster.txt").contains("Dunn"));
    // Under LMS type 3 the Delete Student button is disabled.
    settings.setLMS(3);
    StudentDetails lms(&settings, window->lectures, window->studentRoster.value(9), window->remoteIDFileHandler,
                       window.get());
    EXPECT_FALSE(button(&lms, QStringLiteral("Delete Student"))->isEnabled());
}

TEST_F(Fixture, RosterImportChecksPerLmsType)
{
    // Each case gives an LMS type, a file content and whether the format check passes.
    const struct
    {
        unsigned type;
        QByteArray content;
        bool passes;
    } cases[] = {
        {3, "only one line\n", false},
        {3, "Last Name,First Name,Username\nLee,Ann,s1\n", true},
        {5, "First Name,Last Name,Username\n", true},
        {5, "First Name,Last Name,Username", false},
        {6, "First name,Surname,Email address\nAnn,Lee,a@b\n", false},
        {6, "First name\tSurname\tEmail address\nAnn\tLee\ta@b\n", true},
        {1, "Lee, Ann, s1\nDoe, Jon, s2\n", false},
    };
    // In these cases type 3 fails on a single line and passes with a header and a data row. Type 5
    // passes only when its header line ends in a newline. Type 6 passes with tabs and fails with
    // commas, and type 1 fails on the two plain lines.
    for (const auto &c : cases) {
        settings.setLMS(c.type);
        RosterImport dialog(&settings);
        // Each case overwrites the same export.txt.
        const QString path = folder.writeFile(QStringLiteral("export.txt"), c.content);
        // The injected chooser returns the written file instead of opening a file dialog.
        dialog.setFileChooser([path](QWidget *, const QString &) { return path; });
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        dialog.browseButtonClicked();
        // A pass shows no box. A failure shows one box with the format error and leaves the path
        // field empty.
        EXPECT_EQ(answerer.answeredCount(), c.passes ? 0 : 1);
        EXPECT_EQ(dialog.lastCheckPassed, c.passes) << c.type << " " << c.content.constData();
        EXPECT_EQ(dialog.pathField()->text().isEmpty(), !c.passes);
        if (!c.passes) {
            ASSERT_EQ(answerer.answeredCount(), 1);
            EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("Incorrect Roster File Format")));
        }
    }
}

TEST_F(Fixture, RosterImportCopiesIntoTheCourse)
{
    settings.setLMS(3);
    const QString path = folder.writeFile(QStringLiteral("Downloads/bb.csv"),
                                          "\"Last Name\",\"First Name\",\"Username\"\nLee,Ann,s1\n");
    course.writeSession(QStringLiteral("1309231102"), {{"1A2B3C4D", "B"}});
    {
        RosterImport dialog(&settings);
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        // OK before any file is chosen is reported in a box.
        dialog.okButtonClicked(); // nothing chosen yet
        EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("No file selected")));
        // A chooser that returns an empty path acts like a cancelled browse and leaves the field
        // empty.
        dialog.setFileChooser([](QWidget *, const QString &) { return QString(); });
        dialog.browseButtonClicked();
        EXPECT_TRUE(dialog.pathField()->text().isEmpty());
        dialog.setFileChooser([path](QWidget *, const QString &) { return path; });
        dialog.browseButtonClicked();
        // The field shows only the file name, not the full path.
        EXPECT_EQ(dialog.pathField()->text(), QStringLiteral("bb.csv"));
        dialog.okButtonClicked();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Once the dialog's scope has ended, the course holds gb_export.csv with the same bytes as the
    // chosen file.
    EXPECT_EQ(readAll(course.coursePath() + "/gb_export.csv"), readAll(path));

    // A course folder that cannot take the file keeps the dialog open.
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Other/gb_export.csv")));
    settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/Other")));
    settings.setLMS(3);
    RosterImport failing(&settings);
    failing.setFileChooser([path](QWidget *, const QString &) { return path; });
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    failing.browseButtonClicked();
    ASSERT_EQ(answerer.answeredCount(), 0);
    failing.okButtonClicked();
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("Error copying file.")));
    // The error is reported, and the dialog is not accepted.
    EXPECT_NE(failing.result(), QDialog::Accepted);
}

TEST_F(Fixture, DuplicateClickersPerInitiator)
{
    course.writeStandardCourse();
    MultipleClickersWarning warning(&settings, nullptr, nullptr);
    // Initiator 2 checks the standard course, where s1 answered with two remotes in Session 1. The
    // table lists the two remotes joined by a comma.
    warning.setShowInitiator(2);
    ASSERT_TRUE(warning.isMultipleClickersInSession());
    ASSERT_EQ(warning.findingStudents(), QStringList{"s1"});
    EXPECT_EQ(warning.findingIds().first(), QStringList({"1A2B3C4D", "5E6F7A8B"}));
    warning.loadTableData();
    EXPECT_EQ(warning.table()->rowCount(), 1);
    EXPECT_EQ(warning.table()->item(0, 1)->text(), QStringLiteral("1A2B3C4D,5E6F7A8B"));
    EXPECT_EQ(warning.table()->item(0, 2)->text(), QStringLiteral("Session 1"));
    // At the end of a class session only the newest session counts.
    warning.setShowInitiator(0);
    // Neither polling state gives a finding under initiator 0.
    warning.setStartPolling(true);
    EXPECT_FALSE(warning.isMultipleClickersInSession());
    warning.setStartPolling(false);
    EXPECT_FALSE(warning.isMultipleClickersInSession());
    // Releasing the resources empties the table's cells.
    warning.releaseMemoryResource();
    EXPECT_EQ(warning.table()->item(0, 0), nullptr);

    // Driven by the state machine: no finding sends the initiator's signal at once.
    int opened = 0;
    int closed = 0;
    QObject::connect(&warning, &MultipleClickersWarning::on_openGradebook, [&opened] { ++opened; });
    QObject::connect(&warning, &MultipleClickersWarning::on_closeGradebook, [&closed] { ++closed; });
    // With one remote left for s1 there is nothing to warn about. Setting displayWin therefore
    // sends on_openGradebook at once, and the box stays hidden.
    warning.setShowInitiator(1);
    course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")}});
    warning.setProperty("displayWin", true);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(warning.isVisible());
    // The duplicate comes back, so under initiator 2 the box shows. Its Close button sends
    // on_closeGradebook once.
    course.writeStandardCourse();
    warning.setShowInitiator(2);
    warning.setProperty("displayWin", true);
    EXPECT_TRUE(warning.isVisible());
    EXPECT_EQ(closed, 0);
    warning.closeButtonBox()->button(QDialogButtonBox::Close)->click();
    EXPECT_FALSE(warning.isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(Fixture, BlockingWarningEndsByCloseAndByTheCloseBox)
{
    course.writeStandardCourse();
    makeWindow();
    MultipleClickersWarning warning(&settings, nullptr, window.get());
    // Runs once ended by the button box's Close button and once by close().
    for (bool closeBox : {false, true}) {
        warning.setShowInitiator(3);
        ASSERT_TRUE(warning.isMultipleClickersInSession());
        warning.loadTableData();
        warning.open();
        // Queued before runEventLoop so it fires inside that loop. With warning as the context,
        // the call is dropped if the warning is gone.
        QTimer::singleShot(0, &warning, [&warning, closeBox] {
            if (closeBox)
                warning.close();
            else
                warning.closeButtonBox()->button(QDialogButtonBox::Close)->click();
        });
        warning.runEventLoop();
        EXPECT_FALSE(warning.isVisible());
    }
}

// A gradebook row knows no e-mail address: not even a student ID that reads
// like one is shown as the address.
TEST_F(Fixture, StudentDetailsOfAGradebookRowLeaveExtraAndEmailEmpty)
{
    course.writeStandardCourse();
    // The second student's ID is written like an e-mail address.
    course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, bob.baker@uni.example")});
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    ASSERT_EQ(window->studentRoster.size(), 2);
    // Each roster entry the gradebook builds leaves email and extra empty.
    for (const StudentDetails::StudentInfo &student : qAsConst(window->studentRoster)) {
        EXPECT_EQ(student.email, QString()) << student.lastName.toStdString();
        EXPECT_EQ(student.extra, QString()) << student.lastName.toStdString();
    }
    for (auto it = window->studentRoster.cbegin(); it != window->studentRoster.cend(); ++it) {
        if (it->lastName != QLatin1String("Baker"))
            continue;
        StudentDetails details(&settings, window->lectures, *it, window->remoteIDFileHandler, window.get());
        QStringList shown;
        for (QLabel *label : details.findChildren<QLabel *>())
            shown << label->text();
        // The ID appears once, as the student ID, and not again as an e-mail line.
        EXPECT_EQ(shown.count(QStringLiteral("bob.baker@uni.example")), 1) << "as the student ID only: "
                                                                          << shown.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Fixture, UnregisteredStudentsAreListedInStudentIdOrder)
{
    course.writeStandardCourse();
    // Neither surname nor name order: the lower-case student IDs decide.
    course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2"),
                               QStringLiteral("Zeta, Zoe, A1"), QStringLiteral("Mills, Mo, b7"),
                               QStringLiteral("Adams, Abe, Z9"), QStringLiteral("\u00C5ngstr\u00F6m, \u00C5sa, C3"),
                               QStringLiteral("Anderson, Al, D4")});
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    UnregisteredRemotes dialog(&settings, nullptr, window.get());
    dialog.fillData();
    // The two students with registered remotes are not listed. The rest come in order of
    // lower-cased ID: a1, b7, c3, d4, z9.
    QStringList listed;
    for (int row = 0; row < dialog.studentList()->count(); ++row)
        listed << dialog.studentList()->item(row)->text();
    EXPECT_EQ(listed, (QStringList{"Zeta, Zoe, A1", "Mills, Mo, b7", QStringLiteral("\u00C5ngstr\u00F6m, \u00C5sa, C3"),
                                   "Anderson, Al, D4", "Adams, Abe, Z9"}));
    const QString csv = folder.filePath(QStringLiteral("students.csv"));
    // The chooser ignores the proposed path and filter and returns the CSV path.
    dialog.setFileChooser([&](QWidget *, const QString &, const QString &, const QString &) { return csv; });
    dialog.on_exportToCsvFile();
    // Lines end in CRLF, with none after the last line, and each field is quoted. Non-ASCII names
    // are written as UTF-8.
    EXPECT_EQ(readAll(csv), QByteArray("Last Name, First Name, Student ID\r\n\"Zeta\", \"Zoe\", \"A1\"\r\n"
                                       "\"Mills\", \"Mo\", \"b7\"\r\n\"\xC3\x85ngstr\xC3\xB6m\", \"\xC3\x85sa\", \"C3\"\r\n"
                                       "\"Anderson\", \"Al\", \"D4\"\r\n\"Adams\", \"Abe\", \"Z9\""));

    // The closing button keeps its own name in either language.
    auto closeText = [&dialog] {
        // The button box's first button is its closing button.
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons().value(0)->text();
    };
    EXPECT_EQ(closeText(), QStringLiteral("Exit"));
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // processEvents delivers the LanguageChange, so the dialog retranslates before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(closeText(), QStringLiteral("Sair"));
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::processEvents();
    EXPECT_EQ(closeText(), QStringLiteral("Exit"));
}

TEST_F(Fixture, UnregisteredRemotesListsAndExports)
{
    course.writeStandardCourse();
    course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2"),
                               QStringLiteral("Clark, Cid, S3"), QStringLiteral("Dunn \"DD\", Dee, S4")});
    makeWindow();
    UnregisteredRemotes dialog(&settings, nullptr, window.get());
    // Before the gradebook loads its table there are no unregistered remotes, and text export is
    // off.
    dialog.fillData();
    EXPECT_EQ(dialog.clickerList()->count(), 0);
    EXPECT_FALSE(dialog.exportTxtButton()->isEnabled());
    ASSERT_TRUE(window->loadTableData(true));
    dialog.fillData();
    // After loading, two remotes are unregistered, with #99999999 second. S3 is the first of two
    // students without a remote, and the student tab is shown.
    ASSERT_EQ(dialog.clickerList()->count(), 2);
    EXPECT_EQ(dialog.clickerList()->item(1)->text(), QStringLiteral("#99999999"));
    ASSERT_EQ(dialog.studentList()->count(), 2);
    EXPECT_EQ(dialog.studentList()->item(0)->text(), QStringLiteral("Clark, Cid, S3"));
    EXPECT_EQ(dialog.tabWidget()->currentIndex(), 1);

    QString proposed;
    const QString txt = folder.filePath(QStringLiteral("remotes.txt"));
    const QString csv = folder.filePath(QStringLiteral("students.csv"));
    // Records the proposed path. For the CSV it returns the path with a trailing space, and the
    // check below reads the file at the path without it.
    dialog.setFileChooser([&](QWidget *, const QString &, const QString &path, const QString &filter) {
        proposed = path;
        return filter.contains(QStringLiteral("csv")) ? csv + QLatin1Char(' ') : txt;
    });
    dialog.on_exportToTextFile();
    EXPECT_EQ(proposed, course.coursePath() + QStringLiteral("/UnregisteredRemoteList"));
    // Remotes are written one per line, with CRLF between them.
    EXPECT_EQ(readAll(txt), QByteArray("#77777777\r\n#99999999"));
    dialog.on_exportToCsvFile();
    EXPECT_EQ(proposed, course.coursePath() + QStringLiteral("/UnregisteredStudentList"));
    // A quote inside a name is doubled within its quoted field.
    EXPECT_EQ(readAll(csv), QByteArray("Last Name, First Name, Student ID\r\n\"Clark\", \"Cid\", \"S3\"\r\n"
                                       "\"Dunn \"\"DD\"\"\", \"Dee\", \"S4\""));

    // A file that cannot be written is told.
    dialog.setFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
        return folder.filePath(QStringLiteral("missing/folder/list.txt"));
    });
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    dialog.on_exportToTextFile();
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("could not be written")));

    // Names typed without an extension get the one the filter shows.
    dialog.setFileChooser([&](QWidget *, const QString &, const QString &, const QString &filter) {
        return folder.filePath(filter.contains(QStringLiteral("csv")) ? QStringLiteral("students")
                                                                       : QStringLiteral("remotes"));
    });
    dialog.on_exportToTextFile();
    dialog.on_exportToCsvFile();
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("remotes.txt"))), QByteArray("#77777777\r\n#99999999"));
    EXPECT_TRUE(readAll(folder.filePath(QStringLiteral("students.csv"))).startsWith("Last Name"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("remotes"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("students"))));
}

} // namespace

// The roster alert's buttons read "OK" and "Import Roster" in every language;
// its translated text names the button as it reads.
TEST(GradebookRosterAlert, ImportRosterButtonStaysEnglishAndTheTextNamesIt)
{
    // A plain test with no fixture: only the translator is needed.
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // The message is translated while the Portuguese translator is installed. The translator is
    // then removed so later code sees English.
    const QString text = GradebookWindow::tr(qPrintable(GradebookWindow::LMS_Roster_Not_Found_Message));
    QCoreApplication::removeTranslator(&portuguese);
    // The translated text differs from the English one yet still names Import Roster in English.
    EXPECT_NE(text, GradebookWindow::LMS_Roster_Not_Found_Message);
    EXPECT_TRUE(text.contains(QStringLiteral("Import Roster"))) << text.toStdString();
}
