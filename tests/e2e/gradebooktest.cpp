// Opening the gradebook in the running application: through the duplicate-
// clicker warning into the gradebook window and back to the main window.
#include "applicationfixture.h"
#include "sessionviewsteps.h"
#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/studentdetails.h"
#include "gradebook/window/unregisteredremotes.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

namespace {

// Returns a file's whole contents; `open` is not checked, so a file that cannot be opened reads as
// an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Adds its ID, then makes the first registered ID the current one, so the
// next Remove takes that one.
class TestAddDialog final : public IAddClickerIDDialogs
{
public:
    // The early return means a second Add press lists nothing new, so "ABCDEF01" appears at most
    // once in the list.
    void runAddClickerID(StudentDetails *parent) override
    {
        if (parent->ifClickerIDAssingedToStudent(QStringLiteral("ABCDEF01")))
            return;
        parent->addClickerIdToListWidget(QStringLiteral("ABCDEF01"));
        parent->idList()->setCurrentRow(0);
    }
};

// Presses the student details' buttons in turn and answers every message
// box with its accepting button. Boxes get a timer of their own: a timer
// does not fire again while its own slot waits in a nested box.
class DetailsDriver
{
public:
    // Both timers fire every 5 ms from construction until the driver is destroyed at the end of
    // its enclosing block. The driver must exist before `itemClicked` is called, because the
    // presses happen inside the modal loop that call enters.
    explicit DetailsDriver(QStringList presses) : m_presses(std::move(presses))
    {
        QObject::connect(&m_details, &QTimer::timeout, [this] { pressNext(); });
        QObject::connect(&m_boxes, &QTimer::timeout, [this] { answerBox(); });
        m_details.start(5);
        m_boxes.start(5);
    }
    // Counts each message box closed through one of its buttons; the checks after each driver
    // block read it.
    int boxesAnswered = 0;

private:
    // Ampersands are removed before comparing, so a mnemonic label such as "&Yes" matches "Yes".
    // Disabled buttons are passed over, and the first match wins; null means no enabled button
    // carries that text.
    static QAbstractButton *buttonOf(QWidget *widget, const QString &text)
    {
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>())
            if (button->text().remove(QLatin1Char('&')) == text && button->isEnabled())
                return button;
        return nullptr;
    }
    // At most one press is made per tick, and only while the details dialog itself is the active
    // modal widget. While a message box sits on top of it, the cast fails and the remaining
    // presses wait. A press whose button is missing or disabled is still taken off the list.
    void pressNext()
    {
        auto *details = qobject_cast<StudentDetails *>(QApplication::activeModalWidget());
        if (!details || m_presses.isEmpty())
            return;
        if (QAbstractButton *button = buttonOf(details, m_presses.takeFirst()))
            button->click();
    }
    // Tries "Remove", then "Yes", then "OK", and clicks the first enabled one found. Only one box
    // is answered per tick.
    void answerBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QString &text : {QStringLiteral("Remove"), QStringLiteral("Yes"), QStringLiteral("OK")}) {
            if (QAbstractButton *button = buttonOf(box, text)) {
                ++boxesAnswered;
                button->click();
                return;
            }
        }
    }
    QStringList m_presses;
    QTimer m_details;
    QTimer m_boxes;
};

// Joins the session header labels with spaces so callers can search them as one string. `flags` is
// declared only because the call takes it.
QString headerTitles(GradebookWindow *gradebook)
{
    QList<bool> flags;
    return gradebook->getHorizontalHeaderLabelsSession(flags).join(QLatin1Char(' '));
}

class GradebookApplicationTest : public ApplicationFixture
{
protected:
    // The default locale is fixed to US English so that locale-formatted text matches the English
    // literals compared below. A 1 ms load poll interval lets the waits on the gradebook's load
    // end quickly.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        prepareFolder();
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
    }

    // Expects exactly one duplicate: student s1, whose two remote IDs appear joined by a comma in
    // the second column. Clicking Close lets the gradebook go on opening.
    void closeWarning()
    {
        MultipleClickersWarning *warning = application->multipleClickersWarning();
        ASSERT_TRUE(waitFor([warning] { return warning->isVisible(); }, BaseTimeoutMs)) << configuration();
        ASSERT_EQ(warning->table()->rowCount(), 1);
        EXPECT_EQ(warning->table()->item(0, 0)->text(), QStringLiteral("s1"));
        EXPECT_EQ(warning->table()->item(0, 1)->text(), QStringLiteral("1A2B3C4D,5E6F7A8B"));
        warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
    }
};

TEST_F(GradebookApplicationTest, OpensThroughTheWarningAndReturnsToTheMainWindow)
{
    passLanguageChoice();
    createCourse(QStringLiteral("Biology"));
    GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
    course.writeStandardCourse();

    // The gradebook does not appear at once: the duplicate-clicker warning comes first, and
    // `closeWarning` dismisses it.
    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    closeWarning();
    GradebookWindow *gradebook = application->gradebookWindow();
    ASSERT_TRUE(waitFor([this] { return active("StateGradebookWinShown"); }, BaseTimeoutMs)) << configuration();
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs));
    EXPECT_FALSE(application->mainWindow()->isVisible());
    EXPECT_EQ(gradebook->windowTitle(), QStringLiteral("Biology"));
    QStandardItemModel *model = gradebook->tableModel;
    // After loading, the standard course gives 11 rows and 8 columns. Every index used below
    // depends on this layout.
    ASSERT_EQ(model->rowCount(), 11);
    ASSERT_EQ(model->columnCount(), 8);
    EXPECT_EQ(model->index(4, 0).data().toString(), QStringLiteral("Unknown NIMBO User"));
    EXPECT_EQ(model->index(7, 0).data().toString(), QStringLiteral("Adams, Ann"));
    EXPECT_EQ(model->index(9, 7).data().toString(), QStringLiteral("3.00"));
    EXPECT_EQ(model->index(10, 5).data().toString(), QStringLiteral("Ab"));
    // The class averages are taken over the remotes that voted, not over the
    // rows: Adams's two remotes are two participants (24 points over 7
    // remotes), and both of them count in the first session, although Adams's
    // row shows only the later registered one's score there.
    EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("3.43"));
    // The same class-average row also holds the averages for the later sessions.
    EXPECT_EQ(model->index(2, 3).data().toString(), QStringLiteral("2.00"));
    EXPECT_EQ(model->index(2, 4).data().toString(), QStringLiteral("1.43"));

    // Student Details: one remote removed and one added, then a student deleted.
    TestAddDialog add;
    // Filling `addClickerID` makes the details dialog's Add button run `TestAddDialog` instead of
    // a real dialog. `add` stays alive until the end of the test.
    GradebookWindowServices services;
    services.addClickerID = &add;
    gradebook->setServices(services);
    {
        // `itemClicked` on Adams's name cell opens her details modally and returns only after Save
        // closes them. The scripted presses add ABCDEF01, remove the selected first ID, then save.
        // Two message boxes are answered along the way.
        DetailsDriver driver({"Add", "Remove", "Save"});
        gradebook->itemClicked(model->index(7, 0));
        EXPECT_EQ(driver.boxesAnswered, 2);
    }
    // The registry is read straight from disk, so these checks see what Save wrote, not what the
    // model holds.
    const QString registry = course.sessionData() + QStringLiteral("/RemoteID.csv");
    EXPECT_FALSE(readAll(registry).contains("1A2B3C4D"));
    // A saved entry is a quoted pair: the remote ID with a leading '#', then the student ID.
    EXPECT_TRUE(readAll(registry).contains("\"#ABCDEF01\",\"s1\""));
    // The removed remote voted, so it is now an unregistered remote's row.
    ASSERT_EQ(model->rowCount(), 12);
    EXPECT_EQ(model->index(5, 0).data().toString(), QStringLiteral("1A2B3C4D"));
    {
        // This targets the last row. The roster check below shows it is Dunn's.
        DetailsDriver driver({"Delete Student"});
        gradebook->itemClicked(model->index(11, 0));
        EXPECT_EQ(driver.boxesAnswered, 2);
    }
    EXPECT_FALSE(readAll(course.coursePath() + QStringLiteral("/roster.txt")).contains("Dunn"));
    // Removing the student takes the row count back from 12 to 11.
    EXPECT_EQ(model->rowCount(), 11);

    // The toolbar's Students action opens the unregistered remotes.
    UnregisteredRemotes *students = application->unregisteredRemotes();
    // `listed` stays at -1 until the unregistered remotes window has been seen. The timer records
    // the list size while that window is visible and then rejects it. Passing `students` as the
    // connection's context ties the lambda to that object's lifetime.
    int listed = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, students, [students, &listed] {
        if (!students->isVisible())
            return;
        listed = students->clickerList()->count();
        students->reject();
    });
    closer.start(5);
    actions->action(ActionList::ActionGradebookStudents)->trigger();
    ASSERT_TRUE(waitFor([&listed] { return listed >= 0; }, BaseTimeoutMs));
    // The timer must be stopped before it goes out of scope, so it cannot fire after the checks.
    closer.stop();
    EXPECT_EQ(listed, 3);
    const QString exported = folder.filePath(QStringLiteral("remotes.txt"));
    // Replacing the file chooser returns a fixed path, so no file dialog opens during the export.
    students->setFileChooser([&exported](QWidget *, const QString &, const QString &, const QString &) { return exported; });
    students->on_exportToTextFile();
    // The three listed IDs are written each with a leading '#', separated by CRLF, with no line
    // break after the last one.
    EXPECT_EQ(readAll(exported), QByteArray("#1A2B3C4D\r\n#77777777\r\n#99999999"));

    // Closing passes through the warning, which has nothing left to show:
    // Adams's removed remote no longer counts as hers.
    gradebook->close();
    // Closing the gradebook returns through the state machine, which leaves the gradebook state
    // for the main window state.
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
    EXPECT_FALSE(application->multipleClickersWarning()->isVisible());
    EXPECT_TRUE(application->mainWindow()->isVisible());
    EXPECT_FALSE(gradebook->isVisible());
}

} // namespace

namespace {

// A Blackboard course without its roster file: the roster alert's "Import
// Roster" copies the chosen export in as gb_export.csv and the table fills.
TEST_F(GradebookApplicationTest, RosterAlertImportsABlackboardRoster)
{
    passLanguageChoice();
    createCourse(QStringLiteral("Chemistry"));
    TallyoSettings *settings = application->settings();
    GradebookCourse course(settings, settings->getCurrentCoursePath());
    settings->setLMS(3);
    // A single stored session, in which remote 1A2B3C4D answered B.
    course.writeSession(QStringLiteral("1309231102"), {{"1A2B3C4D", "B"}});
    // The export has a header row and two students, Lee (s1) and Roe (s2).
    const QString exported = folder.writeFile(QStringLiteral("Downloads/export.csv"),
                                              "\"Last Name\",\"First Name\",\"Username\"\nLee,Ann,s1\nRoe,Ray,s2\n");
    GradebookWindow *gradebook = application->gradebookWindow();
    // The chooser returns the prepared export, so Browse needs no file dialog.
    gradebook->setRosterFileChooser([exported](QWidget *, const QString &) { return exported; });

    // The three answers are queued before the gradebook opens, because the alert and its dialogs
    // appear during the open itself. Each is answered by its button text; the count checked later
    // must be 3.
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Import Roster"));
    answerer.answer(QStringLiteral("Browse"));
    answerer.answer(QStringLiteral("Import"));
    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible() && gradebook->tableModel->rowCount() > 0; },
                        BaseTimeoutMs))
        << configuration();
    EXPECT_EQ(answerer.answeredCount(), 3);
    QFile copied(course.coursePath() + QStringLiteral("/gb_export.csv"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    QFile original(exported);
    original.open(QIODevice::ReadOnly);
    // The course copy must be byte-for-byte identical to the chosen export.
    EXPECT_EQ(copied.readAll(), original.readAll());
    // Two roster students and the unregistered remote.
    EXPECT_EQ(gradebook->tableModel->rowCount(), 4 + 1 + 2);
    // Roe is in the last row.
    EXPECT_EQ(gradebook->tableModel->index(6, 0).data().toString(), QStringLiteral("Roe, Ray"));
}

} // namespace

TEST_F(GradebookApplicationTest, SessionViewCorrectsAStoredSessionAndTheGradebookFollows)
{
    passLanguageChoice();
    createCourse(QStringLiteral("Biology"));
    GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
    course.writeStandardCourse();
    // The newest stored session file; every edit below is checked by parsing this file again.
    const QString newest = course.sessionData() + QStringLiteral("/L1309301102.xml");

    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    closeWarning();
    GradebookWindow *gradebook = application->gradebookWindow();
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible() && !gradebook->isLoadRunning()
                                              && gradebook->tableModel->rowCount() > 0; },
                        BaseTimeoutMs));
    // `sessionView` is reached through a base type; the cast fails, and the assertion stops the
    // test, if the view is not a `SessionViewWindow`.
    auto *view = dynamic_cast<SessionViewWindow *>(gradebook->sessionView());
    ASSERT_NE(view, nullptr);
    // Snapshot of the first session column, taken just after the fixed columns, so it can be
    // compared after the edits.
    QStringList before;
    for (int row = 0; row < gradebook->tableModel->rowCount(); ++row)
        before << gradebook->tableModel->index(row, GradebookWindow::numOfFixedColumns).data().toString();

    // Clicking a session cell swaps windows: the session view shows and the gradebook hides.
    gradebook->itemClicked(gradebook->tableModel->index(0, GradebookWindow::numOfFixedColumns));
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(gradebook->isVisible());

    // Correct answer A instead of B, typed.
    auto *edit = view->findChild<QLineEdit *>(QStringLiteral("correctAnswer"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("a"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(readAll(newest)));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("p")).at(0).toElement().attribute(QStringLiteral("cans")),
              QStringLiteral("A"));

    // Rename through the summary.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("sessionName"))->setText(QStringLiteral("Renamed"));
        dialog->accept();
    });
    view->openSessionSummary();
    ASSERT_TRUE(doc.setContent(readAll(newest)));
    // The new name is stored in the root element's `ssnn` attribute.
    EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("ssnn")), QStringLiteral("Renamed"));

    // Delete the question, then hide: the gradebook comes back refreshed.
    DialogAnswerer answerer;
    // The answerer clicks Delete on the confirmation, and `deleteButtonClicked` reports true. The
    // question is only marked with `isDel="Y"`; it is not removed from the file.
    answerer.answer(QStringLiteral("Delete"));
    EXPECT_TRUE(view->deleteButtonClicked());
    ASSERT_TRUE(doc.setContent(readAll(newest)));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("p")).at(0).toElement().attribute(QStringLiteral("isDel")),
              QStringLiteral("Y"));
    // Rescore: half a point for responding.
    setPointsForRespondingLater(QStringLiteral("0.5"));
    view->openSessionScoring();
    ASSERT_TRUE(doc.setContent(readAll(newest)));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("p")).at(0).toElement().attribute(QStringLiteral("anypt")),
              QStringLiteral("0.50"));

    // Closing the view brings the gradebook back and starts a reload. The wait covers both its
    // visibility and the end of the load.
    view->close();
    EXPECT_FALSE(view->isVisible());
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible() && !gradebook->isLoadRunning(); },
                        BaseTimeoutMs));
    QStringList after;
    for (int row = 0; row < gradebook->tableModel->rowCount(); ++row)
        after << gradebook->tableModel->index(row, GradebookWindow::numOfFixedColumns).data().toString();
    EXPECT_NE(after, before);
    EXPECT_TRUE(headerTitles(gradebook).contains(
        QStringLiteral("Renamed")));

    // Delete the whole session from its summary: the gradebook loses its column.
    const int columns = gradebook->tableModel->columnCount();
    gradebook->itemClicked(gradebook->tableModel->index(0, GradebookWindow::numOfFixedColumns));
    ASSERT_TRUE(view->isVisible());
    answerer.answerWhenOffered(QStringLiteral("Delete"));
    // As with the rename, the delete runs inside the summary's modal loop. The answerer confirms
    // the "Delete" prompt that follows.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget()))
            dialog->deleteButtonClicked();
    });
    view->openSessionSummary();
    EXPECT_FALSE(view->isVisible());
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible() && !gradebook->isLoadRunning(); },
                        BaseTimeoutMs));
    // The deleted session's file is renamed with an "x" prefix rather than erased.
    EXPECT_FALSE(QFile::exists(newest));
    EXPECT_TRUE(QFile::exists(course.sessionData() + QStringLiteral("/xL1309301102.xml")));
    EXPECT_EQ(gradebook->tableModel->columnCount(), columns - 1);
}

namespace {

// The gradebook opened and closed twice, then the blocking warning of a
// report: a duplicate that stands is shown at every one of these steps.
TEST_F(GradebookApplicationTest, TheWarningShowsAtEveryStepWhileTheDuplicateStands)
{
    passLanguageChoice();
    createCourse(QStringLiteral("Biology"));
    GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
    course.writeStandardCourse();
    GradebookWindow *gradebook = application->gradebookWindow();
    MultipleClickersWarning *warning = application->multipleClickersWarning();
    int shown = 0;
    QTimer watcher;
    // Every 5 ms the watcher looks at both warnings, counts each one that is visible, and closes
    // it. That way no warning can block a step.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (MultipleClickersWarning *each : {warning, application->gradebookClickersWarning()}) {
            if (!each->isVisible())
                continue;
            ++shown;
            each->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        }
    });
    watcher.start(5);
    // Each round opens and closes the gradebook. The warning shows once on opening and once on
    // closing, which gives 4 shows after two rounds.
    for (int round = 0; round < 2; ++round) {
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        ASSERT_TRUE(waitFor([&] { return active("StateGradebookWinShown") && gradebook->isVisible(); },
                            BaseTimeoutMs))
            << configuration();
        // Closing only after the load has ended keeps the second show tied to the close itself.
        ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning(); }, BaseTimeoutMs));
        gradebook->close();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
    }
    EXPECT_EQ(shown, 4);
    // `warnBefore` blocks while its warning is shown. The watcher, still running, closes it and
    // counts it before the call returns, which makes the fifth show.
    application->gradebookClickersWarning()->warnBefore(4);
    EXPECT_EQ(shown, 5);
}

} // namespace
