// The table a load builds over the shared course, and the load's own rules.
#include "gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/myqprogressdialog.h"

#include <QCoreApplication>
#include <QTimer>

#include <thread>

namespace {

using Fixture = GradebookWindowFixture;

TEST_F(Fixture, StandardCourseTable)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    ASSERT_EQ(window->tableModel->columnCount(), 8);
    ASSERT_EQ(window->tableModel->rowCount(), 11);
    EXPECT_EQ(window->unregisteredCloudIDList, QStringList{QLatin1Char('#') + GradebookCourse::cloudId()});
    EXPECT_EQ(window->unregisteredRemoteIDList, QStringList({"#77777777", "#99999999"}));

    const QStringList view{"", "", "", "", "", "View", "View", "View"};
    EXPECT_EQ(rowTexts(0), view);
    EXPECT_FALSE(window->tableModel->item(0, 0));
    EXPECT_EQ(rowTexts(1), QStringList({"Possible Points", "", "9.00", "6.00", "3.00", "3.00", "3.00", "3.00"}));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Average Points"));
    EXPECT_EQ(cell(3, 0), QStringLiteral("Average %"));
    EXPECT_FALSE(coloured(1, 2));

    EXPECT_EQ(cell(4, 0), QStringLiteral("Unknown NIMBO User"));
    EXPECT_EQ(colour(4, 0), QColor(Qt::red));
    EXPECT_EQ(rowTexts(5), QStringList({"77777777", "33%", "3.00", "2.00", "1.00", "Ab", "Ab", "3.00"}));
    EXPECT_EQ(colour(5, 5), QColor(Qt::red));
    EXPECT_FALSE(coloured(5, 7));
    // Adams holds two remotes: the later registration counts where both voted.
    EXPECT_EQ(rowTexts(7), QStringList({"Adams, Ann", "22%", "2.00", "0.00", "2.00", "1.00", "Ab", "1.00"}));
    EXPECT_EQ(colour(7, 0), QColor(0, 0, 255));
    EXPECT_EQ(rowTexts(8), QStringList({"Baker, Bob", "78%", "7.00", "4.00", "3.00", "3.00", "3.00", "1.00"}));
    // Clark has no remote of his own; the borrowed one counts in its session.
    EXPECT_EQ(rowTexts(9), QStringList({"Clark, Cid", "33%", "3.00", "2.00", "1.00", "Ab", "Ab", "3.00"}));
    EXPECT_EQ(colour(9, 0), QColor(Qt::red));
    EXPECT_EQ(rowTexts(10), QStringList({"Dunn, Dee", "0%", "0.00", "0.00", "0.00", "Ab", "Ab", "Ab"}));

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
    EXPECT_EQ(window->studentIDList, QStringList({"s1", "s2", "s3", "s4"}));
    EXPECT_EQ(window->studentRoster.value(7).studentID, QStringLiteral("S1"));
    EXPECT_EQ(window->studentRoster.value(10).lastName, QStringLiteral("Dunn"));
    EXPECT_EQ(window->studentFirstLastNameToStudentIDListMap.value("bob baker"), QStringList{"s2"});
    EXPECT_EQ(window->getUniqueUnRegisteredList(),
              QStringList({"77777777", "99999999", GradebookCourse::cloudId()}));
    EXPECT_EQ(window->studentSessionClickerIDMap.value("s1"), QStringList({"#1A2B3C4D", "#", "#5E6F7A8B"}));
    EXPECT_EQ(window->tableRowItems.count(QStringLiteral("ViewRow")), 1);
    EXPECT_EQ(window->tableRowItems.size(), 11);
}

TEST_F(Fixture, ProgressValuesOfTheSessionLoadAndTheRows)
{
    const struct
    {
        int reached;
        int live;
        int value;
    } cases[] = {{1, 4, 12}, {2, 4, 25}, {3, 4, 37}, {4, 4, 50}, {1, 3, 16}, {2, 3, 33}, {3, 3, 50},
                 {2, 4, 25}, {5, 4, 62}, {3, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GradebookWindow::sessionLoadProgress(c.reached, c.live), c.value) << c.reached << "/" << c.live;
    // No session file, 25 rows: 44 before the twelfth row, 88 before the 23rd.
    EXPECT_EQ(int(11 * GradebookWindow::rowStepFor(0, 25)), 44);
    EXPECT_EQ(int(22 * GradebookWindow::rowStepFor(0, 25)), 88);
    // Four files (base 50), 30 rows: family C's first update (no earlier one) reads 68.
    EXPECT_EQ(int(11 * GradebookWindow::rowStepFor(4, 30) + 50.0f), 68);
}

TEST_F(Fixture, NoSessionsNoRosterGivesTheFixedRowsOnly)
{
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    EXPECT_EQ(window->tableModel->rowCount(), 4);
    EXPECT_EQ(window->tableModel->columnCount(), 5);
    EXPECT_EQ(cell(3, 2), QStringLiteral("0%"));
}

// Waits on the loading thread until the window has lowered its flag, so a
// Cancel always lands while the sessions load.
class HeldWindow : public GradebookWindow
{
public:
    using GradebookWindow::GradebookWindow;
    bool keepLoading() const override
    {
        looked = true;
        for (int i = 0; i < 5000 && GradebookWindow::keepLoading() && hold; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return GradebookWindow::keepLoading();
    }
    mutable std::atomic<bool> looked{false};
    std::atomic<bool> hold{true};
};

TEST_F(Fixture, CancelWhileTheSessionsLoad)
{
    course.writeStandardCourse();
    auto *held = makeWindow<HeldWindow>();
    QTimer::singleShot(0, held, [held] { held->progressDialog->cancel(); });
    EXPECT_FALSE(held->loadTableData(true));
    EXPECT_TRUE(held->looked.load());
    EXPECT_EQ(held->lectures, nullptr);
    EXPECT_EQ(held->tableModel->rowCount(), 0);
    EXPECT_EQ(held->tableModel->columnCount(), 0);
    EXPECT_TRUE(held->unregisteredRemoteIDList.isEmpty());
    EXPECT_TRUE(held->unregisteredCloudIDList.isEmpty());
    EXPECT_TRUE(held->tableRowItems.isEmpty());
    EXPECT_FALSE(held->keepLoading());
    // Once the load has stopped, the roster and registrations are read all the same.
    EXPECT_TRUE(held->loadRosterAndRegistration());
    EXPECT_FALSE(held->sortedRoster.isEmpty());
    EXPECT_FALSE(held->getStudentInfo().isEmpty());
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
    QTimer::singleShot(0, held, [held] { EXPECT_FALSE(held->loadTableData(true)); });
    ASSERT_TRUE(held->loadTableData(true));
    EXPECT_EQ(held->tableModel->rowCount(), 11);
    // The second load follows once the first has ended.
    int loads = 0;
    for (int i = 0; i < 50 && held->tableModel->rowCount() == 11 && loads < 2; ++i) {
        QCoreApplication::processEvents();
        ++loads;
    }
    EXPECT_EQ(held->tableModel->rowCount(), 11);
    EXPECT_NE(held->lectures, nullptr);

    QTimer::singleShot(0, held, [held] { held->close(); });
    EXPECT_FALSE(held->loadTableData(true));
    EXPECT_EQ(held->lectures, nullptr);
    EXPECT_TRUE(held->tableRowItems.isEmpty());
    EXPECT_FALSE(held->isVisible());
}

} // namespace
