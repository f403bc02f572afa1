/*
 * Tests clsLectures, which counts a course's session files and loads them as clsSession objects.
 * It then derives course-wide totals, averages, percentages, loaned clickers and correct answers,
 * and edits IDs and loans across the files. Files named "L" plus yymmddhhmm are counted, while
 * "x"-prefixed ones are not. Loading advances filesReached and asks an IGradebookLoadControl
 * whether to go on, and the test windows watch, stop or hand-shake with that loop from another
 * thread.
 */
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/model/igradebookloadcontrol.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// Lowers its flag after `allowed` looks, from another thread, and records the
// progress the loader showed at each look.
class StoppingWindow final : public IGradebookLoadControl
{
public:
    // The flag is atomic because the loader reads it while another thread may lower it.
    bool keepLoading() const override { return m_keep.load(); }
    void lower() { m_keep = false; }

private:
    std::atomic<bool> m_keep{true};
};

// Always lets loading continue and records filesReached at each call.
class Watching final : public IGradebookLoadControl
{
public:
    explicit Watching(clsLectures &lectures) : m_lectures(lectures) {}
    bool keepLoading() const override
    {
        seen.push_back(m_lectures.filesReached.load());
        return true;
    }
    // Mutable because keepLoading is const yet must append.
    mutable std::vector<int> seen;

private:
    clsLectures &m_lectures;
};

// Builds one question with index 1: resp_a "1||points" and a single vote for A by the given ID.
QString voters(const QString &id, double points)
{
    return QStringLiteral("<p idx=\"1\" resp_a=\"1||%2\"><v id=\"%1\" ans=\"A\"/></p>").arg(id).arg(points);
}

TEST(ClsLecturesTest, OrderNumberingAndProgress)
{
    CourseFolder course;
    // "1309231102" is read as 13-09-23 at 11:02, so this is the oldest session here.
    course.write("L1309231102.xml", QString(), voters("#1", 1));
    course.write("L1310011000.xml", QString(), voters("#2", 1));
    // The "x"-prefixed file is not counted, so only two sessions load even though three files
    // exist.
    course.write("xL1309301200.xml", QString(), voters("#3", 1));
    clsLectures lectures(course.course());
    EXPECT_EQ(lectures.numOfSessionFiles(), 2);
    Watching window(lectures);
    EXPECT_TRUE(lectures.loadSessions(&window));
    ASSERT_EQ(lectures.sessions.size(), 2);
    // Sessions run newest first, and participantIDs follow that order, so #2 from the October file
    // comes before #1.
    EXPECT_EQ(lectures.sessions.at(0)->fileName, "L1310011000.xml");
    EXPECT_EQ(lectures.sessions.at(0)->sessionName, "Session 3");
    EXPECT_EQ(lectures.sessions.at(1)->sessionName, "Session 2");
    // With two files, the window first sees 2 and last sees 3.
    EXPECT_EQ(window.seen.front(), 2);
    EXPECT_EQ(window.seen.back(), 3);
    EXPECT_TRUE(lectures.isLoadSessionsDone);
    EXPECT_EQ(lectures.participantIDs, QStringList({"#2", "#1"}));
    // Must return at once when loading has already finished.
    lectures.blockUntilLoadSessinsDone();
}

TEST(ClsLecturesTest, MissingFolderAndOnlyDeletedFiles)
{
    TempWorkingFolder folder;
    // A folder that does not exist gives zero files and a false load, yet loading still counts as
    // done, and every course figure is 0.
    clsLectures none(folder.filePath("Classes/Nothing"));
    EXPECT_EQ(none.numOfSessionFiles(), 0);
    EXPECT_FALSE(none.loadSessions(nullptr));
    EXPECT_TRUE(none.isLoadSessionsDone);
    EXPECT_DOUBLE_EQ(none.getCourseTotalPercentage_forCourse(), 0.0);
    EXPECT_DOUBLE_EQ(none.getPerformanceToalPercentage_forCourse(), 0.0);
    EXPECT_DOUBLE_EQ(none.getParticipationTotalPercentage_forCourse(), 0.0);
    EXPECT_DOUBLE_EQ(none.getParticipant_CourseAverageTotal("#1"), 0.0);
    EXPECT_FALSE(none.isClickerNotLoaned("#1"));

    CourseFolder course;
    // Unlike a missing folder, a folder holding only deleted files loads successfully with no
    // sessions.
    course.write("xL1309231102.xml", QString(), voters("#1", 1));
    clsLectures deleted(course.course());
    EXPECT_EQ(deleted.numOfSessionFiles(), 0);
    EXPECT_TRUE(deleted.loadSessions(nullptr));
    EXPECT_TRUE(deleted.sessions.isEmpty());
}

TEST(ClsLecturesTest, TotalsAndPercentages)
{
    CourseFolder course;
    // Expected numbers: performance possible 6+6=12 and participation 4+4=8, so 20 points
    // possible. #1 scores 4+6=10 performance plus 8 participation, which is 18, or 90%. #2 scores
    // 0+4=4. The averages match #1 and #2 only: (10+0)/2=5, (8+4)/2=6, (18+4)/2=11. These give
    // 5/12, 6/8=75% and 11/20=55%.
    course.write("L1309231102.xml", "part=\"4\"",
                 "<p idx=\"1\" cans=\"A\" anspt=\"6\" anypt=\"0\" resp_a=\"1||4\" resp_b=\"1||0\">"
                 "<v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"B\"/></p>");
    course.write("L1309241102.xml", "part=\"4\"",
                 "<p idx=\"1\" cans=\"A\" anspt=\"6\" anypt=\"0\" resp_a=\"1||6\"><v id=\"#1\" ans=\"A\" lto=\"new\"/></p>");
    course.write("L1309251102.xml", QString(), "<p idx=\"1\"><v id=\"#9\" ans=\"\" lto=\"x\"/></p>");
    course.write("L1309221102.xml", QString(), "<p idx=\"1\" resp_a=\"1||0\"><v id=\"#1\" ans=\"A\" lto=\"old\"/></p>");
    clsLectures lectures(course.course());
    ASSERT_TRUE(lectures.loadSessions(nullptr));
    EXPECT_DOUBLE_EQ(lectures.getPerformanceTotal_forCourse(), 12.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipationTotal_forCourse(), 8.0);
    EXPECT_DOUBLE_EQ(lectures.getPointsPossible_forCourse(), 20.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_CourseTotal("#1"), 18.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_CourseAverageTotal("#1"), 90.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_CourseTotal("  "), 22.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_CourseTotal("#7"), 0.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_PerformanceTotal("#1"), 10.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipant_PartipationTotal("#1"), 8.0);
    EXPECT_DOUBLE_EQ(lectures.getAveragePerformanceTotal_forCourse(), 5.0);
    EXPECT_DOUBLE_EQ(lectures.getAverageParticipationTotal_forCourse(), 6.0);
    EXPECT_DOUBLE_EQ(lectures.getAveragePoints_forCourse(), 11.0);
    EXPECT_DOUBLE_EQ(lectures.getPerformanceToalPercentage_forCourse(), 5.0 / 12.0 * 100.0);
    EXPECT_DOUBLE_EQ(lectures.getParticipationTotalPercentage_forCourse(), 75.0);
    EXPECT_DOUBLE_EQ(lectures.getCourseTotalPercentage_forCourse(), 55.0);
    // The loan is keyed by the ID padded to eight digits, and the oldest file's "old" is kept over
    // the newer "new".
    EXPECT_EQ(lectures.getLoanClicker().value("#00000001"), "old");
    EXPECT_TRUE(lectures.isClickerNotLoaned("#2"));
    // Index 0 is the newest session (Sep 25), which has no correct answer; index 1 (Sep 24) has
    // "A".
    EXPECT_EQ(lectures.getCorrectAnswer(0, 1), QStringList({""}));
    EXPECT_EQ(lectures.getCorrectAnswer(1, 1), QStringList({"A"}));
}

TEST(ClsLecturesTest, SanityCheck)
{
    // Negative, infinite and NaN values all become 0, and finite non-negative values pass through.
    EXPECT_DOUBLE_EQ(clsLectures::doSanityCheck(-0.5), 0.0);
    EXPECT_DOUBLE_EQ(clsLectures::doSanityCheck(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_DOUBLE_EQ(clsLectures::doSanityCheck(std::nan("")), 0.0);
    EXPECT_DOUBLE_EQ(clsLectures::doSanityCheck(3.25), 3.25);
}

// At the fifth file the loader waits until the window's thread has lowered
// the flag, so the stop falls between files every time.
class HandshakeWindow final : public IGradebookLoadControl
{
public:
    explicit HandshakeWindow(const clsLectures &lectures) : m_lectures(lectures) {}

    // At the fifth file, the first call announces that the fifth file was reached and then waits.
    // Once lowerAtFifthFile lowers the flag, the call returns false. Other calls just return the
    // flag.
    bool keepLoading() const override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // m_reached keeps later calls at the same count from waiting again.
        if (m_lectures.filesReached.load() == 5 && !m_reached) {
            m_reached = true;
            m_changed.notify_all();
            // wait releases the mutex, so lowerAtFifthFile can take it and lower the flag.
            m_changed.wait(lock, [this] { return !m_keep.load(); });
        }
        return m_keep.load();
    }

    // Called on another thread: waits for the fifth file, then lowers the flag.
    void lowerAtFifthFile()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_reached; });
        m_keep = false;
        m_changed.notify_all();
    }

private:
    const clsLectures &m_lectures;
    std::atomic<bool> m_keep{true};
    // Mutable because keepLoading is const; it is read and written only under m_mutex.
    mutable bool m_reached = false;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
};

TEST(ClsLecturesTest, StoppedLoadLeavesNothing)
{
    CourseFolder course;
    for (int i = 0; i < 10; ++i) {
        course.write(QStringLiteral("L13092311%1.xml").arg(i, 2, 10, QLatin1Char('0')), QString(),
                     voters(QStringLiteral("#%1").arg(i), 1));
    }
    clsLectures lectures(course.course());
    HandshakeWindow window(lectures);
    lectures.numOfSessionFiles();
    bool result = true;
    // result is written on the loader thread and read only after join.
    std::thread loader([&] { result = lectures.loadSessions(&window); });
    std::thread windowThread([&] { window.lowerAtFifthFile(); });
    windowThread.join();
    lectures.blockUntilLoadSessinsDone();
    loader.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(lectures.isLoadSessionsDone);
    // The load stops at the fifth file, and everything gathered so far is discarded: no sessions,
    // participants or loans remain.
    EXPECT_EQ(lectures.filesReached.load(), 5);
    EXPECT_TRUE(lectures.sessions.isEmpty());
    EXPECT_TRUE(lectures.participantIDs.isEmpty());
    EXPECT_TRUE(lectures.getLoanClicker().isEmpty());

    // A flag already lowered before loading makes it return false at once, with loading still
    // marked done.
    StoppingWindow down;
    down.lower();
    EXPECT_FALSE(lectures.loadSessions(&down));
    EXPECT_TRUE(lectures.sessions.isEmpty());
    EXPECT_TRUE(lectures.isLoadSessionsDone);
}

TEST(ClsLecturesTest, CourseWideEdits)
{
    CourseFolder course;
    course.write("L1309231102.xml", QString(), "<p idx=\"1\"><v id=\"#1\" ans=\"A\" lto=\"s\"/><v id=\"#2\" ans=\"A\"/></p>");
    course.write("L1309241102.xml", QString(), "<p idx=\"1\"><v id=\"#1\" ans=\"A\" lto=\"s\"/></p>");
    clsLectures lectures(course.course());
    ASSERT_TRUE(lectures.loadSessions(nullptr));
    // The uppercase "S" removes lto="s", so the loan match ignores case.
    EXPECT_TRUE(lectures.removeStudentLoan("S"));
    EXPECT_FALSE(course.read("L1309231102.xml").contains("lto=\"s\""));
    EXPECT_FALSE(course.read("L1309241102.xml").contains("lto=\"s\""));
    // The ID is given without '#', yet "#2" is removed from the file.
    EXPECT_TRUE(lectures.removeClickerID("2"));
    EXPECT_FALSE(course.read("L1309231102.xml").contains("#2"));
    clsSession *first = lectures.sessions.first();
    EXPECT_TRUE(lectures.deleteSession(0));
    EXPECT_EQ(lectures.sessions.size(), 1);
    // Deleting renames the file with an "x" prefix instead of removing it.
    EXPECT_TRUE(QFile::exists(course.path("xL1309241102.xml")));
    // The removed session still belongs to the collection and can be read.
    EXPECT_EQ(first->fileName, "L1309241102.xml");
}

} // namespace
