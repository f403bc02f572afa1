/*
 * Checks the LMS-specific side of the export builder: per-type name titles and name cells, the
 * header post-fix, date and end-of-line markers, and whole tables from feedOutputDataForLMSExport.
 * Each table test first sets the LMS type on the course settings and then builds a fresh builder
 * through the lms helper, so the type is in place before the build. CanvasSetting temporarily
 * replaces the source that CanvasIdSetting reads, and that source decides which ID lands in
 * Canvas's ID and SIS User ID columns. Unlike the general layout, the student rows here begin at
 * the first roster student, and no rows for unregistered remotes appear.
 */
#include "classfixture.h"
#include "roster/canvasidsetting.h"

#include <gtest/gtest.h>

namespace {
// Installs a source that always returns the given flag for as long as the object lives. The
// destructor sets the source back to nullptr, so the flag does not leak into later cases or tests.
class CanvasSetting
{
public:
    explicit CanvasSetting(bool on) { CanvasIdSetting::setSource([on] { return on; }); }
    ~CanvasSetting() { CanvasIdSetting::setSource(nullptr); }
};

// Sets the LMS type before asking for a builder and passes true for all four identity columns. The
// session table is copied out only when a pointer is given. A false return from the feed fails the
// test through EXPECT_TRUE but still returns the table.
Table lms(ExportCourse &course, unsigned int type, const QMap<int, QStringList> &chosen, int grouping, int points,
          Table *sessionTable = nullptr)
{
    course.settings.setLMS(type);
    Table table;
    Table sessions;
    EXPECT_TRUE(course.builder()->feedOutputDataForLMSExport(table, sessions, chosen, true, true, true, true,
                                                             grouping, points));
    if (sessionTable)
        *sessionTable = sessions;
    return table;
}
} // namespace

// The arguments are first name, last name, key and two IDs padded with spaces. Canvas (4) trims
// them, so " S2 " becomes "S2". Type 5 drops the leading "#" from the key. Types 1 and 11 have no
// titles but still give three cells.
TEST(DLExportDataLmsTest, NameColumnsAndCells)
{
    const struct {
        unsigned int type;
        bool fillSisId;
        QStringList titles;
        QStringList cells;
    } cases[] = {
        {2, false, {"Name", "User ID"}, {"\"Doe, Jo\"", "#jd1"}},
        {3, false, {"Last Name", "First Name", "Username"}, {"Doe", "Jo", "#jd1"}},
        {4, false, {"Student", "ID", "SIS User ID", "SIS Login ID", "Section"},
         {"\"Doe, Jo\"", "S2", "", "#jd1", "My Course"}},
        {4, true, {"Student", "ID", "SIS User ID", "SIS Login ID", "Section"},
         {"\"Doe, Jo\"", "T3", "S2", "#jd1", "My Course"}},
        {5, false, {"Username"}, {"jd1"}},
        {6, false, {"Last Name", "First Name", "Username"}, {"Doe", "Jo", "#jd1"}},
        {7, false, {"Student ID", "Student Name"}, {"#jd1", "\"Doe, Jo\""}},
        {1, false, {}, {"Doe", "Jo", "#jd1"}},
        {11, false, {}, {"Doe", "Jo", "#jd1"}},
    };
    for (const auto &c : cases) {
        // Scoped to one loop pass, so each case installs its own flag and the destructor clears it
        // before the next case.
        CanvasSetting setting(c.fillSisId);
        EXPECT_EQ(DLExportData::getLmsSpecificHeader(c.type), c.titles) << c.type;
        EXPECT_EQ(DLExportData::getLmsSpecificNameSequence(c.type, "Jo", "Doe", "#jd1", " S2 ", " T3"), c.cells)
            << c.type;
    }
    // A quote inside a name is doubled so the quoted name stays one cell.
    EXPECT_EQ(DLExportData::getLmsSpecificNameSequence(2, "J\"o", "Doe", "x", {}, {}).first(), "\"Doe, J\"\"o\"");
}

// Only type 5 rewrites the date, turning "9/15/14 10:05" into "9_15_14 10_05". Type 7 wraps the
// given points text, giving " [10.00]". Canvas's end title is a single string that contains a
// comma.
TEST(DLExportDataLmsTest, MarkersPerType)
{
    const struct {
        unsigned int type;
        QString postFix;
        QString date;
        QString endTitle;
        QString endCell;
    } cases[] = {
        {2, "", "9/15/14 10:05", "", ""},
        {3, "", "9/15/14 10:05", "", ""},
        {4, "", "9/15/14 10:05", "Current Score,Final Score", ""},
        {5, " Points Grade", "9_15_14 10_05", "End-of-Line Indicator", "#"},
        {6, "", "9/15/14 10:05", "", ""},
        {7, " [10.00]", "9/15/14 10:05", "", ""},
        {1, "", "9/15/14 10:05", "", ""},
        {0, "", "9/15/14 10:05", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DLExportData::getLmsSpecificHeaderPostFix(c.type, "10.00"), c.postFix) << c.type;
        EXPECT_EQ(DLExportData::getLmsSpecificHeaderDate(c.type, "9/15/14 10:05"), c.date) << c.type;
        EXPECT_EQ(DLExportData::getLmsSpecificEndOfLineHeaderIndicator(c.type), c.endTitle) << c.type;
        EXPECT_EQ(DLExportData::getLmsSpecificEndOfLineIndicator(c.type), c.endCell) << c.type;
    }
}

// Row 1 is Canvas's points-possible row: a tab-led label, four "\"\"" name cells, one value per
// session, then two "(read only)" cells. The title row instead ends in one combined "Current
// Score,Final Score" entry. Columns follow the map's key order (0 then 1), not the order the map
// was written in. With the flag set, Cole's "C3" goes into ID, and Zed's "A1001" moves from ID to
// SIS User ID.
TEST(DLExportDataLmsTest, CanvasHasThePointsPossibleRow)
{
    ClassCourse course;
    for (bool fill : {false, true}) {
        CanvasSetting setting(fill);
        Table sessions;
        const Table table = lms(course, 4, {{1, {"Lecture 1"}}, {0, {"Lecture 2"}}}, 0, 0, &sessions);
        const Table expected{
            {0, {"Student", "ID", "SIS User ID", "SIS Login ID", "Section", "Lecture 2 Total 10/1/13",
                 "Lecture 1 Total 9/23/13", "Current Score,Final Score"}},
            {1, {"\tPoints Possible", "\"\"", "\"\"", "\"\"", "\"\"", "2.50", "9.00", "(read only)", "(read only)"}},
            {2, fill ? QStringList{"\"Cole, Cy\"", "C3", "", "s1003", "My Course", "\"\"", "4.00"}
                     : QStringList{"\"Cole, Cy\"", "", "", "s1003", "My Course", "\"\"", "4.00"}},
            {3, fill ? QStringList{"\"Zed, Ann\"", "", "A1001", "s1001", "My Course", "2.50", "9.00"}
                     : QStringList{"\"Zed, Ann\"", "A1001", "", "s1001", "My Course", "2.50", "9.00"}},
            {4, {"\"de Vries, Bo\"", "", "", "S1002", "My Course", "\"\"", "\"\""}},
        };
        EXPECT_EQ(table, expected) << fill;
        // There is one session entry per chosen index. In entry 1, the first cell is the sum of
        // the third and fourth (8.00 + 1.00 = 9.00).
        EXPECT_EQ(sessions.keys(), QList<int>({0, 1}));
        EXPECT_EQ(sessions.value(1), QStringList({"9.00", "Lecture 1", "8.00", "1.00", "9/23/13"}));
    }
}

// The bracketed post-fix carries a sum. For grouping 1 and points 0 it is 2.50 + 9.00 = 11.50.
// Student rows start at row 1 (Cole) because no unregistered rows are listed.
TEST(DLExportDataLmsTest, SakaiAndDesire2LearnTitles)
{
    ClassCourse course;
    const QMap<int, QStringList> both{{0, {}}, {1, {}}};
    Table table = lms(course, 7, both, 0, 3);
    EXPECT_EQ(table.value(0), QStringList({"Student ID", "Student Name", "Lecture 2 Performance 10/1/13 [2.50]",
                                           "Lecture 2 Participation 10/1/13 [0.00]",
                                           "Lecture 1 Performance 9/23/13 [8.00]",
                                           "Lecture 1 Participation 9/23/13 [1.00]"}));
    // Cole did not vote in Lecture 2, so both cells get type 7's empty no-vote text. Lecture 1
    // gives 3.00 and 1.00.
    EXPECT_EQ(table.value(1), QStringList({"s1003", "\"Cole, Cy\"", "", "", "3.00", "1.00"}));
    table = lms(course, 7, both, 1, 0);
    EXPECT_EQ(table.value(0), QStringList({"Student ID", "Student Name", "Aggregate Total [11.50]"}));
    EXPECT_EQ(table.value(3), QStringList({"S1002", "\"de Vries, Bo\"", ""}));
    // Type 5 aggregates by kind: Zed's performance is 2.50 + 8.00 = 10.50 and participation 0.00 +
    // 1.00 = 1.00. The row ends in the "#" end-of-line cell.
    table = lms(course, 5, both, 1, 3);
    EXPECT_EQ(table.value(0), QStringList({"Username", "Aggregate Performance Points Grade",
                                           "Aggregate Participation Points Grade", "End-of-Line Indicator"}));
    EXPECT_EQ(table.value(2), QStringList({"s1001", "10.50", "1.00", "#"}));
    table = lms(course, 5, {{1, {}}}, 0, 0);
    EXPECT_EQ(table.value(0), QStringList({"Username", "Lecture 1 Total 9_23_13 Points Grade",
                                           "End-of-Line Indicator"}));
}

// Cole never voted in Lecture 2. So the aggregate shows the type's no-vote text: "0" for type 2
// and "\"\"" for Canvas, at row 2 after the points-possible row.
TEST(DLExportDataLmsTest, AggregatesAndOddChoices)
{
    ClassCourse course;
    // Absent everywhere: the type's no-vote text, not "0.00".
    Table table = lms(course, 2, {{0, {}}}, 1, 0);
    EXPECT_EQ(table.value(1), QStringList({"\"Cole, Cy\"", "s1003", "0"}));
    table = lms(course, 4, {{0, {}}}, 1, 0);
    EXPECT_EQ(table.value(2), QStringList({"\"Cole, Cy\"", "", "", "s1003", "My Course", "\"\""}));
    course.settings.setUploadAbsentAsZero(true);
    table = lms(course, 2, {{0, {}}}, 1, 0);
    EXPECT_EQ(table.value(1).last(), "0.00");
    // Restored, so the later calls in this test see the default again.
    course.settings.setUploadAbsentAsZero(false);
    // Aggregating nothing: post-fix of 0.00 and the no-vote text.
    table = lms(course, 7, {}, 1, 0);
    EXPECT_EQ(table.value(0).last(), "Aggregate Total [0.00]");
    EXPECT_EQ(table.value(1).last(), "");
    EXPECT_EQ(table.value(1).size(), 3);
    // Another grouping value: name cells and the end-of-line cell only.
    Table sessions;
    // Grouping 4 is neither per session nor aggregate, so the table keeps only name cells and the
    // end-of-line cell, and no session entries are added.
    table = lms(course, 5, {{0, {}}}, 4, 0, &sessions);
    EXPECT_EQ(table.value(0), QStringList({"Username", "End-of-Line Indicator"}));
    EXPECT_EQ(table.value(1), QStringList({"s1003", "#"}));
    EXPECT_TRUE(sessions.isEmpty());
    // First student row: 1, or 2 after the Canvas points-possible row.
    EXPECT_EQ(lms(course, 3, {{0, {}}}, 0, 0).value(1).first(), "Cole");
    EXPECT_EQ(lms(course, 4, {{0, {}}}, 0, 0).value(2).first(), "\"Cole, Cy\"");
}

// One vote answering D is worth 1234.50. Under the French default locale, the points-possible row
// and the score still use "." and no group separator, so each number stays a single CSV cell.
TEST(DLExportDataLmsTest, NumbersStayInOneCellInEveryLanguage)
{
    ExportCourse course;
    course.addSession("1309231102", "Big", {{"0000000A", "D", {}}});
    course.registerRemotes({{"0000000A", "s1"}});
    course.window.roster = {rosterEntry("Doe", "Jo", "s1")};
    course.load();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Table table = lms(course, 4, {{0, {}}}, 1, 0);
    EXPECT_EQ(table.value(1), QStringList({"\tPoints Possible", "\"\"", "\"\"", "\"\"", "\"\"", "1234.50",
                                           "(read only)", "(read only)"}));
    EXPECT_EQ(table.value(2).last(), "1234.50");
}
