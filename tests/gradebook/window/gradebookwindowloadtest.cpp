// The table a load builds over the shared course, and the load's own rules.
#include "gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/myqprogressdialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>

#include <thread>

namespace {

using Fixture = GradebookWindowFixture;

TEST_F(Fixture, StandardCourseTable)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    // Five fixed columns plus one per session, so three sessions.
    ASSERT_EQ(window->tableModel->columnCount(), 8);
    // 4 fixed rows + 1 cloudId row + 2 unregistered remotes + 4 roster students = 11.
    ASSERT_EQ(window->tableModel->rowCount(), 11);
    // These lists keep the "#" prefix; getUniqueUnRegisteredList further down returns the same IDs
    // without it.
    EXPECT_EQ(window->unregisteredCloudIDList, QStringList{QLatin1Char('#') + GradebookCourse::cloudId()});
    EXPECT_EQ(window->unregisteredRemoteIDList, QStringList({"#77777777", "#99999999"}));

    const QStringList view{"", "", "", "", "", "View", "View", "View"};
    EXPECT_EQ(rowTexts(0), view);
    // Row 0 has no item in column 0, and rowTexts reads that as an empty string.
    EXPECT_FALSE(window->tableModel->item(0, 0));
    // 9.00 course total = 6.00 performance + 3.00 participation, with 3.00 possible in each
    // session.
    EXPECT_EQ(rowTexts(1), QStringList({"Possible Points", "", "9.00", "6.00", "3.00", "3.00", "3.00", "3.00"}));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Average Points"));
    EXPECT_EQ(cell(3, 0), QStringLiteral("Average %"));
    EXPECT_FALSE(coloured(1, 2));

    EXPECT_EQ(cell(4, 0), QStringLiteral("Unknown NIMBO User"));
    EXPECT_EQ(colour(4, 0), QColor(Qt::red));
    // Course average is total over possible: 3.00 / 9.00 = 33%; likewise Adams 2/9 = 22% and Baker
    // 7/9 = 78%.
    EXPECT_EQ(rowTexts(5), QStringList({"77777777", "33%", "3.00", "2.00", "1.00", "Ab", "Ab", "3.00"}));
    // "Ab" cells are red, while a scored cell such as column 7 has no colour.
    EXPECT_EQ(colour(5, 5), QColor(Qt::red));
    EXPECT_FALSE(coloured(5, 7));
    // Adams holds two remotes: the later registration counts where both voted.
    EXPECT_EQ(rowTexts(7), QStringList({"Adams, Ann", "22%", "2.00", "0.00", "2.00", "1.00", "Ab", "1.00"}));
    // Blue marks the name of a student holding two registered remotes.
    EXPECT_EQ(colour(7, 0), QColor(0, 0, 255));
    EXPECT_EQ(rowTexts(8), QStringList({"Baker, Bob", "78%", "7.00", "4.00", "3.00", "3.00", "3.00", "1.00"}));
    // Clark has no remote of his own; the borrowed one counts in its session.
    EXPECT_EQ(rowTexts(9), QStringList({"Clark, Cid", "33%", "3.00", "2.00", "1.00", "Ab", "Ab", "3.00"}));
    // Red marks the name of a student with only a loaned remote.
    EXPECT_EQ(colour(9, 0), QColor(Qt::red));
    EXPECT_EQ(rowTexts(10), QStringList({"Dunn, Dee", "0%", "0.00", "0.00", "0.00", "Ab", "Ab", "Ab"}));

    // Only the SPP session's header opens with a bold SPP line.
    const QString spp = window->tableModel->horizontalHeaderItem(6)->text();
    EXPECT_TRUE(spp.startsWith(QStringLiteral("<p align=\"center\"><b>SPP</b>\n"))) << spp.toStdString();
    EXPECT_FALSE(window->tableModel->horizontalHeaderItem(5)->text().contains(QStringLiteral("SPP")));
    EXPECT_EQ(window->tableModel->horizontalHeaderItem(1)->text(),
              QStringLiteral("<p align=\"center\">Course\nAverage</p>"));

    // Roster members.
    EXPECT_EQ(window->studentClickerIDList.value("s1"), QStringList({"1A2B3C4D", "5E6F7A8B"}));
    EXPECT_FALSE(window->studentClickerIDList.contains("s3"));
    EXPECT_EQ(window->studentLoanClickerIDMap.value("s3"), QStringList{"12345678"});
    EXPECT_EQ(window->studentDisplayNameList.first(), QStringLiteral("Adams, Ann (s1)"));
    // IDs are lower-case here, while studentRoster, keyed by table row, keeps the roster's "S1".
    EXPECT_EQ(window->studentIDList, QStringList({"s1", "s2", "s3", "s4"}));
    EXPECT_EQ(window->studentRoster.value(7).studentID, QStringLiteral("S1"));
    EXPECT_EQ(window->studentRoster.value(10).lastName, QStringLiteral("Dunn"));
    EXPECT_EQ(window->studentFirstLastNameToStudentIDListMap.value("bob baker"), QStringList{"s2"});
    EXPECT_EQ(window->getUniqueUnRegisteredList(),
              QStringList({"77777777", "99999999", GradebookCourse::cloudId()}));
    // One entry per session in order: the counting ID with "#", or a bare "#" where none of s1's
    // IDs counts.
    EXPECT_EQ(window->studentSessionClickerIDMap.value("s1"), QStringList({"#1A2B3C4D", "#", "#5E6F7A8B"}));
    EXPECT_EQ(window->tableRowItems.count(QStringLiteral("ViewRow")), 1);
    EXPECT_EQ(window->tableRowItems.size(), 11);
}

// The values the progress dialog's bar takes during a real load.
class ProgressRecorder : public QObject
{
public:
    // Reads the dialog's own child bar, so the values are the ones the load itself set.
    explicit ProgressRecorder(GradebookWindow *window)
    {
        QProgressBar *bar = window->progressDialog->findChild<QProgressBar *>();
        connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
            // 0, 100 and repeated values are dropped, leaving only the intermediate steps.
            if (value > 0 && value < 100 && (m_values.isEmpty() || m_values.last() != value))
                m_values.append(value);
        });
    }
    QList<int> values() const { return m_values; }

private:
    QList<int> m_values;
};

// Zero-padded lines: i = 3 gives "Name03, First, S03".
QStringList rosterOf(int students)
{
    QStringList lines;
    for (int i = 0; i < students; ++i)
        lines << QStringLiteral("Name%1, First, S%1").arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

TEST_F(Fixture, ProgressOfTheRowsOfARealLoad)
{
    // No session file and 25 roster rows: 4 points a row, an update before
    // the twelfth and the 23rd row.
    course.writeGeneralRoster(rosterOf(25));
    makeWindow();
    ProgressRecorder recorder(window.get());
    ASSERT_TRUE(window->loadTableData(true));
    // 44 = 11 rows × 4 and 88 = 22 rows × 4.
    EXPECT_EQ(recorder.values(), QList<int>({44, 88}));
    // 29 = 4 fixed rows + 25 roster rows; with no session there are no unregistered rows.
    EXPECT_EQ(window->tableModel->rowCount(), 29);
}

TEST_F(Fixture, ProgressOfTheSessionsAndTheRowsOfARealLoad)
{
    // Four sessions (50 when loaded), 30 roster rows: 50 / 30 a row, so
    // 68 before the twelfth row and 86 before the 23rd.
    for (const char *stamp : {"1309231102", "1309241102", "1309251102", "1309261102"})
        course.writeSession(QString::fromLatin1(stamp), {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")}});
    course.writeGeneralRoster(rosterOf(30));
    // Registering the one voting remote keeps it out of the unregistered rows.
    course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s00")}});
    makeWindow();
    ProgressRecorder recorder(window.get());
    ASSERT_TRUE(window->loadTableData(true));
    const QList<int> values = recorder.values();
    ASSERT_FALSE(values.isEmpty());
    // From 50 on: 50 + 11 × 50/30 = 68.3 and 50 + 22 × 50/30 = 86.7, truncated to 68 and 86.
    EXPECT_EQ(values.mid(values.indexOf(50)), QList<int>({50, 68, 86}));
    // Before 50 each session adds 12.5: 12.5, 25 and 37.5 truncate to 12, 25 and 37; a step may be
    // missed, so each value is only checked to be one of these.
    for (int value : values.mid(0, values.indexOf(50)))
        EXPECT_TRUE(value == 12 || value == 25 || value == 37) << value;
}

TEST_F(Fixture, CancelWhileTheRowsAreBuiltStopsAtTheUpdate)
{
    course.writeGeneralRoster(rosterOf(25));
    makeWindow();
    QProgressBar *bar = window->progressDialog->findChild<QProgressBar *>();
    GradebookWindow *w = window.get();
    // Cancel lands during the first update's event processing.
    QObject::connect(bar, &QProgressBar::valueChanged, w, [w](int value) {
        // 44 is the first row update, reached after eleven rows.
        if (value == 44)
            QTimer::singleShot(0, w, [w] { w->progressDialog->cancel(); });
    });
    EXPECT_FALSE(window->loadTableData(true));
    // Eleven roster rows were reached before the update noticed the Cancel.
    EXPECT_EQ(window->tableModel->rowCount(), 4 + 11);
    EXPECT_EQ(window->studentIDList.size(), 11);
    // A cancelled load leaves tableRowItems empty.
    EXPECT_TRUE(window->tableRowItems.isEmpty());
}

TEST_F(Fixture, NoSessionsNoRosterGivesTheFixedRowsOnly)
{
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    EXPECT_EQ(window->tableModel->rowCount(), 4);
    EXPECT_EQ(window->tableModel->columnCount(), 5);
    // With nothing possible, the course average reads "0%".
    EXPECT_EQ(cell(3, 2), QStringLiteral("0%"));
}

// Waits on the loading thread until the window has lowered its flag, so a
// Cancel always lands while the sessions load.
class HeldWindow : public GradebookWindow
{
public:
    using GradebookWindow::GradebookWindow;
    // Runs on the loading thread: sleeps in 1 ms steps, up to 5000 times, while the base flag is
    // up and hold is set, then returns the base answer.
    bool keepLoading() const override
    {
        looked = true;
        for (int i = 0; i < 5000 && GradebookWindow::keepLoading() && hold; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return GradebookWindow::keepLoading();
    }
    // mutable because keepLoading is const; atomic because the loading thread writes it and the
    // test thread reads it.
    mutable std::atomic<bool> looked{false};
    std::atomic<bool> hold{true};
};

TEST_F(Fixture, CancelWhileTheSessionsLoad)
{
    course.writeStandardCourse();
    auto *held = makeWindow<HeldWindow>();
    // Fires once loadTableData processes events while the loader is held.
    QTimer::singleShot(0, held, [held] { held->progressDialog->cancel(); });
    EXPECT_FALSE(held->loadTableData(true));
    EXPECT_TRUE(held->looked.load());
    // A cancel drops the collection and empties the model, both unregistered lists and the row
    // items.
    EXPECT_EQ(held->lectures, nullptr);
    EXPECT_EQ(held->tableModel->rowCount(), 0);
    EXPECT_EQ(held->tableModel->columnCount(), 0);
    EXPECT_TRUE(held->unregisteredRemoteIDList.isEmpty());
    EXPECT_TRUE(held->unregisteredCloudIDList.isEmpty());
    EXPECT_TRUE(held->tableRowItems.isEmpty());
    // The flag stays down after the load has stopped.
    EXPECT_FALSE(held->keepLoading());
    // Once the load has stopped, the roster and registrations are read all the same.
    EXPECT_TRUE(held->loadRosterAndRegistration());
    EXPECT_FALSE(held->sortedRoster.isEmpty());
    EXPECT_FALSE(held->getStudentInfo().isEmpty());
    // Releasing the hold lets the next load run without waiting.
    held->hold = false;
    EXPECT_TRUE(held->loadTableData(true));
    EXPECT_TRUE(held->loadRosterAndRegistration());
    EXPECT_EQ(held->tableModel->rowCount(), 11);
}

// Asks for a reload, or closes the window, while the loader is held.
TEST_F(Fixture, ReloadAndCloseAskedForDuringTheWait)
{
    course.writeStandardCourse();
    auto *held = makeWindow<HeldWindow>();
    held->show();
    held->hold = false;
    // This runs from the outer load's event processing, and the nested load is refused.
    QTimer::singleShot(0, held, [held] { EXPECT_FALSE(held->loadTableData(true)); });
    ASSERT_TRUE(held->loadTableData(true));
    EXPECT_EQ(held->tableModel->rowCount(), 11);
    // The second load follows once the first has ended.
    int loads = 0;
    // At most two rounds of events, ending early if the row count changes.
    for (int i = 0; i < 50 && held->tableModel->rowCount() == 11 && loads < 2; ++i) {
        QCoreApplication::processEvents();
        ++loads;
    }
    EXPECT_EQ(held->tableModel->rowCount(), 11);
    EXPECT_NE(held->lectures, nullptr);

    // Closing mid-load stops it: false is returned, the collection is dropped and the window is
    // hidden.
    QTimer::singleShot(0, held, [held] { held->close(); });
    EXPECT_FALSE(held->loadTableData(true));
    EXPECT_EQ(held->lectures, nullptr);
    EXPECT_TRUE(held->tableRowItems.isEmpty());
    EXPECT_FALSE(held->isVisible());
}

} // namespace
