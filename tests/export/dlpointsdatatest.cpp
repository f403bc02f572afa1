/*
 * Checks DLPointsData, which turns votes into per-student session points, course averages, chosen
 * cell content and number text. The PointsTest fixture loads the course and builds the exporter
 * only on the first calc() call. Sessions and remotes must therefore be added before the first
 * lookup, or they are not seen. Every getStudentSessionPoints call adds to the fixture's perf and
 * part sums, so the sums checked at the end of a test cover all the lookups made in it.
 */
#include "export/dlpointsdata.h"
#include "exportfixtures.h"

#include <gtest/gtest.h>

namespace {

// The three texts one lookup returns: the returned total plus the performance and participation
// outputs.
struct Points
{
    QString total;
    QString performance;
    QString participation;
};

// The session order is checked in LentRemoteCountsInItsSessionOnly, where a lent remote scores in
// session 0 ("New").
class PointsTest : public ::testing::Test
{
protected:
    // Session 0 is the newer file.
    Points student(const QString &key, int session, QString *used = nullptr)
    {
        Points p;
        QString ignored;
        // Looks the student up by name and key. When the caller does not want the used remote, it
        // goes into a local string that is thrown away.
        p.total = calc().getStudentSessionPoints("Last, First", key, QString(), QString(), session, perf, part,
                                                 p.performance, p.participation, used ? *used : ignored);
        return p;
    }
    Points unregistered(const QString &id, int session)
    {
        Points p;
        QString used;
        // Looks a remote up by its ID alone, with no name or key. Such a lookup never reports a
        // used remote.
        p.total = calc().getStudentSessionPoints(QString(), QString(), id, QString(), session, perf, part,
                                                 p.performance, p.participation, used);
        EXPECT_TRUE(used.isEmpty());
        return p;
    }
    DLPointsData &calc()
    {
        // Loads once. Later calls reuse m_builder, which stays alive as long as the fixture does.
        if (!m_builder) {
            course.load();
            m_builder = course.builder();
        }
        return *m_builder->pointsData();
    }

    ExportCourse course;
    // Running sums that every lookup adds to; they start at zero for each test.
    double perf = 0.0;
    double part = 0.0;
    std::unique_ptr<DLExportData> m_builder;
};

void expectPoints(const Points &p, const char *total, const char *performance, const char *participation)
{
    EXPECT_EQ(p.total, total);
    EXPECT_EQ(p.performance, performance);
    EXPECT_EQ(p.participation, participation);
}

} // namespace

// Both a key with a registered but non-voting remote and an unknown key give "Ab" for all three
// texts, and neither adds to the sums.
TEST_F(PointsTest, AbsentStudentGetsAbsenceTextAndNoSums)
{
    course.addSession("1310011000", "One", {{"0000000B", "A", {}}});
    course.registerRemotes({{"0000000A", "s1"}});
    expectPoints(student("s1", 0), "Ab", "Ab", "Ab");
    expectPoints(student("nobody", 0), "Ab", "Ab", "Ab");
    EXPECT_DOUBLE_EQ(perf, 0.0);
    EXPECT_DOUBLE_EQ(part, 0.0);
}

TEST_F(PointsTest, LentRemoteCountsInItsSessionOnly)
{
    course.addSession("1309231102", "Old", {{"0000000C", "A", {}}});
    course.addSession("1310011000", "New", {{"0000000C", "E", "S7"}}, 1);
    QString used;
    expectPoints(student("s7", 0, &used), "4.00", "3.00", "1.00");
    EXPECT_EQ(used, "0000000C");
    expectPoints(student("s7", 1, &used), "Ab", "Ab", "Ab");
    EXPECT_DOUBLE_EQ(perf, 3.0);
    EXPECT_DOUBLE_EQ(part, 1.0);
}

// The remote is both registered to s1 and lent to s1 in the same session, yet its 8.00 counts
// once, not twice.
TEST_F(PointsTest, RegisteredRemoteAlsoLentCountsOnce)
{
    course.addSession("1310011000", "One", {{"0000000A", "A", "s1"}});
    course.registerRemotes({{"0000000A", "s1"}});
    expectPoints(student("s1", 0), "8.00", "8.00", "0.00");
    EXPECT_DOUBLE_EQ(perf, 8.0);
}

// s1 has two registered remotes. The score is 2.50 from B, and B is reported as the used remote.
TEST_F(PointsTest, TwoRegisteredRemotesScoreWithThePickedOne)
{
    course.addSession("1310011000", "One", {{"0000000A", "A", {}}, {"0000000B", "B", {}}});
    course.registerRemotes({{"0000000A", "s1"}, {"0000000B", "s1"}});
    QString used;
    expectPoints(student("s1", 0, &used), "2.50", "2.50", "0.00");
    EXPECT_EQ(used, "0000000B");
    EXPECT_DOUBLE_EQ(perf, 2.5);
}

// Session 0 is looked up first and sets A as the used remote. The later lookup of session 1 leaves
// it unchanged.
TEST_F(PointsTest, UsedRemoteKeepsTheFirstThatScored)
{
    course.addSession("1309231102", "Old", {{"0000000B", "A", "s1"}});
    course.addSession("1310011000", "New", {{"0000000A", "A", "s1"}});
    QString used;
    student("s1", 0, &used);
    student("s1", 1, &used);
    EXPECT_EQ(used, "0000000A");
}

// Two sessions of 3.00 + 1.00 give sums of 6.0 and 2.0. B's total is 1234.50 + 1.00 = 1235.50.
TEST_F(PointsTest, NumberTextsAndSums)
{
    course.addSession("1309231102", "Old", {{"0000000A", "E", {}}, {"0000000B", "D", {}}, {"0000000C", "C", {}}}, 1);
    course.addSession("1310011000", "New", {{"0000000A", "E", {}}}, 1);
    expectPoints(unregistered("#0000000A", 0), "4.00", "3.00", "1.00");
    expectPoints(unregistered("#0000000A", 1), "4.00", "3.00", "1.00");
    EXPECT_DOUBLE_EQ(perf, 6.0);
    EXPECT_DOUBLE_EQ(part, 2.0);
    // No group separator: the cell stays whole in comma-separated files.
    expectPoints(unregistered("#0000000B", 1), "1235.50", "1234.50", "1.00");
    expectPoints(unregistered("#0000000C", 1), "1.00", "0.00", "1.00");
    // The sessions' own form carries the "#".
    expectPoints(unregistered("0000000A", 0), "Ab", "Ab", "Ab");
}

// Under a German default the text keeps "." with no separators. Tiny negatives and NaN come out as
// "0.00", and 2.125 rounds to "2.13".
TEST_F(PointsTest, NumberTextIgnoresTheInterfaceLanguage)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        double value;
        const char *text;
    } cases[] = {{8, "8.00"}, {1234.5, "1234.50"}, {3.5, "3.50"}, {-0.001, "0.00"}, {2.125, "2.13"},
                 {1e6, "1000000.00"}, {std::numeric_limits<double>::quiet_NaN(), "0.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(DLPointsData::numberText(c.value), c.text) << c.value;
}

// With no sessions at all, the lookup gives "0.00" for every text and the average is "0%".
TEST_F(PointsTest, EmptySessionListGivesZeros)
{
    expectPoints(student("s1", 0), "0.00", "0.00", "0.00");
    EXPECT_EQ(calc().getStudentCourseAverage("Last, First", "s1", {}, {}, 0), "0%");
}

TEST_F(PointsTest, CourseAverageAddsEveryRegisteredRemote)
{
    course.addRawSession("1310011000", "ssnn=\"One\"",
                         "<p idx=\"1\" qType=\"MC\" resp_a=\"1||10\" resp_b=\"1||5\" resp_c=\"1||3\">"
                         "<v id=\"#0000000A\" ans=\"A\"/><v id=\"#0000000B\" ans=\"B\"/>"
                         "<v id=\"#0000000C\" ans=\"C\"/></p>");
    course.registerRemotes({{"0000000B", "s1"}, {"0000000C", "s1"}});
    // s1 owns remotes B and C, and both are counted, so s1's average is higher than B's alone. An
    // unknown remote gets "0%".
    EXPECT_EQ(calc().getStudentCourseAverage("Last, First", "s1", {}, {}, 0), "80%");
    EXPECT_EQ(calc().getStudentCourseAverage({}, {}, "#0000000B", {}, 0), "50%");
    EXPECT_EQ(calc().getStudentCourseAverage({}, {}, "#0000000F", {}, 0), "0%");
}

// Kinds 7 and -1 both return the total points. Kind 2 returns "0". Kind 0 returns the name when
// one is given, and otherwise the remote ID.
TEST_F(PointsTest, ContentByKind)
{
    course.addSession("1310011000", "One", {{"0000000A", "A", {}}});
    QString p;
    QString q;
    EXPECT_EQ(calc().getStudentContent(7, {}, {}, "#0000000A", {}, 0, perf, part, p, q), "8.00");
    EXPECT_EQ(calc().getStudentContent(-1, {}, {}, "#0000000A", {}, 0, perf, part, p, q), "8.00");
    EXPECT_EQ(calc().getStudentContent(2, {}, {}, "#0000000A", {}, 0, perf, part, p, q), "0");
    EXPECT_EQ(calc().getStudentContent(0, "Doe, Jo", "s1", {}, {}, 0, perf, part, p, q), "Doe, Jo");
    EXPECT_EQ(calc().getStudentContent(0, {}, {}, "#0000000A", {}, 0, perf, part, p, q), "#0000000A");
    EXPECT_EQ(calc().getStudentName({}, {}, {}, {}, 0), "");
}
