/*
 * Checks the general (non-LMS) table from feedOutputData. Every row has four identity columns,
 * then either one column per chosen session or aggregate columns, depending on grouping and
 * points. Remotes without a roster entry come first and show "#id" in all four identity cells,
 * then roster students sorted by surname. A missing vote shows the LMS type's no-vote text, while
 * a vote worth nothing shows "0.00". Also covered: locale-independent number text, loading
 * sessions without the window's list, and the session-listing calls.
 */
#include "classfixture.h"
#include "export/dlpointsdata.h"

#include <gtest/gtest.h>

namespace {
// The listed names are not used for column titles: other tests pass empty lists and get the same
// titles. Columns follow the map keys, 0 (Lecture 2) then 1.
const QMap<int, QStringList> kBoth{{1, {"Lecture 1"}}, {0, {"Lecture 2"}}};

// Passes true for all four identity columns. A false return from the feed fails the test through
// EXPECT_TRUE.
Table general(ExportCourse &course, const QMap<int, QStringList> &chosen, int grouping, int points)
{
    Table table;
    EXPECT_TRUE(course.builder()->feedOutputData(table, chosen, true, true, true, true, grouping, points));
    return table;
}
} // namespace

// "NV" marks a missing vote. Row 1's remote voted in Lecture 2 for no points and gets "0.00"
// instead.
TEST(DLExportDataTest, GeneralLayoutEachSession)
{
    ClassCourse course;
    const Table expected{
        {0, {"Last Name", "First Name", "Student ID", "Remote ID", "Lecture 2 Total 10/1/13",
             "Lecture 1 Total 9/23/13"}},
        {1, {"#0000000E", "#0000000E", "#0000000E", "#0000000E", "0.00", "NV"}},
        {2, {"#0000000F", "#0000000F", "#0000000F", "#0000000F", "NV", "3.50"}},
        {3, {"Cole", "Cy", "s1003", "0000000C", "NV", "4.00"}},
        {4, {"Zed", "Ann", "s1001", "0000000A", "2.50", "9.00"}},
        {5, {"de Vries", "Bo", "S1002", "0000000D", "NV", "NV"}},
    };
    EXPECT_EQ(general(course, kBoth, 0, 0), expected);
}

// Points 1 and 2 pick one kind. Points 3 gives both kinds side by side within each session. With
// grouping 1, Zed's total is 2.50 + 9.00 = 11.50 and performance is 2.50 + 8.00 = 10.50. Points 7
// and grouping 2 add no score columns at all.
TEST(DLExportDataTest, GeneralLayoutTitlesAndCellsByChoice)
{
    ClassCourse course;
    const struct {
        int grouping;
        int points;
        QStringList titles;
        QStringList zedCells;
        QStringList deVriesCells;
    } cases[] = {
        {0, 1, {"Lecture 2 Performance 10/1/13", "Lecture 1 Performance 9/23/13"}, {"2.50", "8.00"}, {"NV", "NV"}},
        {0, 2, {"Lecture 2 Participation 10/1/13", "Lecture 1 Participation 9/23/13"}, {"0.00", "1.00"},
         {"NV", "NV"}},
        {0, 3,
         {"Lecture 2 Performance 10/1/13", "Lecture 2 Participation 10/1/13", "Lecture 1 Performance 9/23/13",
          "Lecture 1 Participation 9/23/13"},
         {"2.50", "0.00", "8.00", "1.00"}, {"NV", "NV", "NV", "NV"}},
        {1, 0, {"Aggregate Total"}, {"11.50"}, {"NV"}},
        {1, 1, {"Aggregate Performance"}, {"10.50"}, {"NV"}},
        {1, 2, {"Aggregate Participation"}, {"1.00"}, {"NV"}},
        {1, 3, {"Aggregate Performance", "Aggregate Participation"}, {"10.50", "1.00"}, {"NV", "NV"}},
        {0, 7, {}, {}, {}},
        {2, 0, {}, {}, {}},
    };
    const QStringList identity{"Last Name", "First Name", "Student ID", "Remote ID"};
    for (const auto &c : cases) {
        const Table table = general(course, kBoth, c.grouping, c.points);
        EXPECT_EQ(table.value(0), identity + c.titles) << c.grouping << c.points;
        EXPECT_EQ(table.value(4), QStringList({"Zed", "Ann", "s1001", "0000000A"}) + c.zedCells);
        EXPECT_EQ(table.value(5), QStringList({"de Vries", "Bo", "S1002", "0000000D"}) + c.deVriesCells);
    }
}

// Settings change on every pass and are not reset. Each case sets both the type and the absent
// flag, so no case depends on the one before. With the flag set, types 1, 4 and 6 all fall back to
// "0.00".
TEST(DLExportDataTest, NoVoteTextPerTypeAndAbsentAsZero)
{
    const struct {
        unsigned int type;
        bool absentAsZero;
        QString text;
    } cases[] = {{1, false, "NV"}, {0, false, "NV"}, {9, false, "NV"}, {2, false, "0"}, {3, false, ""},
                 {4, false, "\"\""}, {5, false, ""}, {6, false, ""}, {7, false, ""}, {1, true, "0.00"},
                 {4, true, "0.00"}, {6, true, "0.00"}};
    ClassCourse course;
    for (const auto &c : cases) {
        EXPECT_EQ(DLExportData::getPointOnUIForNoVoteLmsSpecific(c.type, c.absentAsZero), c.text) << c.type;
        course.settings.setLMS(c.type);
        course.settings.setUploadAbsentAsZero(c.absentAsZero);
        // Only Lecture 2 (key 0) is chosen, so cell 4 is that session. De Vries in row 5 has no
        // vote there.
        const Table table = general(course, {{0, {}}}, 0, 0);
        EXPECT_EQ(table.value(5).value(4), c.text) << c.type << c.absentAsZero;
        // A vote of 0 points is a score, not a missing one.
        EXPECT_EQ(table.value(1).value(4), "0.00");
    }
}

// Under a German default locale the aggregates still read "3.50" and "11.50" (2.50 + 9.00), with
// "." as the decimal mark.
TEST(DLExportDataTest, AggregateUsesOneNumberFormInEveryLanguage)
{
    ClassCourse course;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Table table = general(course, kBoth, 1, 0);
    EXPECT_EQ(table.value(2).value(4), "3.50");
    EXPECT_EQ(table.value(4).value(4), "11.50");
}

// With no session chosen there are no score columns, no unregistered rows (Cole moves up to row
// 3), and Cole's Remote ID is empty. An aggregate over nothing still adds one "NV" column.
TEST(DLExportDataTest, ChosenSessionsInIndexOrderAndEmptyChoice)
{
    ClassCourse course;
    Table table = general(course, {{1, {}}}, 0, 0);
    EXPECT_EQ(table.value(0).mid(4), QStringList({"Lecture 1 Total 9/23/13"}));
    table = general(course, {}, 0, 0);
    EXPECT_EQ(table.value(0), QStringList({"Last Name", "First Name", "Student ID", "Remote ID"}));
    EXPECT_EQ(table.value(3), QStringList({"Cole", "Cy", "s1003", "", }));
    table = general(course, {}, 1, 0);
    EXPECT_EQ(table.value(4).mid(4), QStringList({"NV"}));
}

// Without the window's lecture list the builder still finds both sessions. Index 0 is the newer
// Lecture 2, and index 2 is past the end and returns nullptr.
TEST(DLExportDataTest, LoadsItsOwnSessionsWithoutTheWindowsList)
{
    ClassCourse course;
    course.window.lectures = nullptr;
    auto builder = course.builder();
    ASSERT_EQ(builder->getNumOfSessions(), 2);
    EXPECT_EQ(builder->getSession(0)->getSessionName(), "Lecture 2");
    EXPECT_EQ(builder->getSession(2), nullptr);
    Table table;
    builder->feedOutputData(table, kBoth, true, true, true, true, 0, 0);
    EXPECT_EQ(table.value(4).mid(4), QStringList({"2.50", "9.00"}));
}

// getSessionData overwrites the list, so "stale" disappears, and it orders cells as total, name,
// performance, participation, date. getAllSessions rows start with name, date, total instead.
TEST(DLExportDataTest, SessionDataAndSessionListing)
{
    ClassCourse course;
    auto builder = course.builder();
    QStringList cells{"stale"};
    builder->getSessionData(builder->getSession(1), cells);
    EXPECT_EQ(cells, QStringList({"9.00", "Lecture 1", "8.00", "1.00", "9/23/13"}));
    Table sessions;
    EXPECT_TRUE(builder->getAllSessions(sessions));
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions.value(0).mid(0, 3), QStringList({"Lecture 2", "10/1/13", "2.50"}));
}

// The order is case-sensitive, so "Zed" sorts before "de Vries". With no sessions chosen, only
// roster rows appear.
TEST(DLExportDataTest, SurnamesSortUpperCaseFirst)
{
    ExportCourse course;
    course.window.roster = {rosterEntry("de Vries", "A", "1"), rosterEntry("Zed", "B", "2"),
                            rosterEntry("Adams", "C", "3")};
    course.load();
    const Table table = general(course, {}, 0, 0);
    EXPECT_EQ(table.value(1).first(), "Adams");
    EXPECT_EQ(table.value(2).first(), "Zed");
    EXPECT_EQ(table.value(3).first(), "de Vries");
}
