/*
 * Checks feedUploadScores, which fills a score table and a session table for upload. The score
 * titles are short codes built from the session index or "Aggregate" plus the kind, rather than
 * readable session titles. Missing scores are always "NV" here, whatever the LMS type or the
 * absent-as-zero setting. For Canvas and Desire2Learn, the Student ID column takes the student's
 * second ID when it has one.
 */
#include "classfixture.h"

#include <gtest/gtest.h>

namespace {
// Sets the LMS type before building. A false return from the feed fails the test. The session
// table is copied out only when asked for.
Table upload(ExportCourse &course, unsigned int type, const QMap<int, QStringList> &chosen, int grouping,
             int points, Table *sessionTable = nullptr)
{
    course.settings.setLMS(type);
    Table scores;
    Table sessions;
    EXPECT_TRUE(course.builder()->feedUploadScores(scores, sessions, chosen, true, true, true, true, grouping,
                                                   points));
    if (sessionTable)
        *sessionTable = sessions;
    return scores;
}
// Sessions 0 and 1 with empty name lists, which is enough for the titles built here.
const QMap<int, QStringList> kBoth{{0, {}}, {1, {}}};
} // namespace

TEST(DLExportDataUploadTest, ScoreTableEachSession)
{
    ClassCourse course;
    Table sessions;
    const Table expected{
        {0, {"Last Name", "First Name", "Student ID", "Remote ID", "0_Total", "1_Total"}},
        {1, {"#0000000E", "#0000000E", "#0000000E", "#0000000E", "0.00", "NV"}},
        {2, {"#0000000F", "#0000000F", "#0000000F", "#0000000F", "NV", "3.50"}},
        {3, {"Cole", "Cy", "s1003", "0000000C", "NV", "4.00"}},
        {4, {"Zed", "Ann", "s1001", "0000000A", "2.50", "9.00"}},
        {5, {"de Vries", "Bo", "S1002", "0000000D", "NV", "NV"}},
    };
    EXPECT_EQ(upload(course, 1, kBoth, 0, 0, &sessions), expected);
    EXPECT_EQ(sessions.value(1), QStringList({"9.00", "Lecture 1", "8.00", "1.00", "9/23/13"}));
    EXPECT_EQ(sessions.size(), 2);
}

// Only session 1 is chosen, so per-session titles carry the prefix "1_". Points 3 shortens the
// kinds to "Perf" and "Part". Grouping 5 yields no score columns and no session entry.
TEST(DLExportDataUploadTest, TitlesByGroupingAndPoints)
{
    ClassCourse course;
    const struct {
        int grouping;
        int points;
        QStringList titles;
        QStringList deVries;
        int sessionEntries;
    } cases[] = {
        {0, 1, {"1_Performance"}, {"NV"}, 1},
        {0, 2, {"1_Participation"}, {"NV"}, 1},
        {0, 3, {"1_Perf", "1_Part"}, {"NV", "NV"}, 1},
        {1, 0, {"Aggregate_Total"}, {"NV"}, 1},
        {1, 1, {"Aggregate_Performance"}, {"NV"}, 1},
        {1, 2, {"Aggregate_Participation"}, {"NV"}, 1},
        {1, 3, {"Aggregate_Perf", "Aggregate_Part"}, {"NV", "NV"}, 1},
        {5, 0, {}, {}, 0},
    };
    const QStringList identity{"Last Name", "First Name", "Student ID", "Remote ID"};
    for (const auto &c : cases) {
        Table sessions;
        const Table scores = upload(course, 1, {{1, {}}}, c.grouping, c.points, &sessions);
        EXPECT_EQ(scores.value(0), identity + c.titles) << c.grouping << c.points;
        EXPECT_EQ(scores.value(5).mid(4), c.deVries) << c.grouping << c.points;
        EXPECT_EQ(sessions.size(), c.sessionEntries);
    }
}

// Even with absent-as-zero on, de Vries's missing aggregate stays "NV". Zed's aggregate is 2.50 +
// 9.00 = 11.50 for every type.
TEST(DLExportDataUploadTest, NvWhateverTheTypeAndAbsentAsZero)
{
    ClassCourse course;
    course.settings.setUploadAbsentAsZero(true);
    for (unsigned int type : {1u, 4u, 6u}) {
        const Table scores = upload(course, type, kBoth, 1, 0);
        EXPECT_EQ(scores.value(5).last(), "NV") << type;
        EXPECT_EQ(scores.value(4).last(), "11.50") << type;
    }
}

// Row 4 is Zed, row 3 Cole, row 5 de Vries. Type 7 keeps the roster's student ID "s1001".
TEST(DLExportDataUploadTest, CanvasAndDesire2LearnSendTheSecondId)
{
    ClassCourse course;
    for (unsigned int type : {4u, 5u}) {
        const Table scores = upload(course, type, kBoth, 0, 0);
        EXPECT_EQ(scores.value(4).at(2), "A1001") << type;
        EXPECT_EQ(scores.value(3).at(2), "s1003") << type; // second ID only spaces
        EXPECT_EQ(scores.value(5).at(2), "S1002") << type;
    }
    EXPECT_EQ(upload(course, 7, kBoth, 0, 0).value(4).at(2), "s1001");
}

// No roster and no registered remotes, so the table holds the title row and nothing else.
TEST(DLExportDataUploadTest, EmptyRosterAndNoUnregisteredGiveTheTitleRowOnly)
{
    ExportCourse course;
    course.addSession("1309231102", "One", {{"0000000A", "A", {}}});
    course.load();
    const Table scores = upload(course, 1, {{0, {}}}, 0, 0);
    EXPECT_EQ(scores.size(), 1);
}
