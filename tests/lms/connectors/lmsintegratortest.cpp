/*
 * Checks the connector logic shared by the LMS integrators, mostly through a MoodleIntegrator over
 * an LmsCourseFixture. It covers how session column keys such as "3_Perf" turn into names and
 * points possible, how scores are read regardless of locale, and how formatGradesForUpload builds
 * the coursegradebook XML and advances the row position. It also covers how upload replies become
 * report rows and how clicker registrations and files are written. lineItems flattens an upload
 * document into one "id|name|points|type|score" string per line item, so each case compares a
 * plain list. A BBIntegrator covers the abort flag and the calls without section support.
 */
#include "lmscoursefixture.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "roster/remoteidfilehandler.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QLocale>

namespace {
// Keyed by session index. As the tests below read it, field 0 is the total points, field 1 the
// name, field 2 the performance points and field 3 the participation points. Session 3's name
// carries trailing spaces that the expected names lack.
const QMap<int, QStringList> kSessions{
    {0, {"10.00", "Quiz 1", "6.00", "4.00", "01/15/2026"}},
    {3, {"12.50", "Lab  ", "0.00", "2.50", "02/01/2026"}},
};

// Connection index 0 and an otherwise default AdminWizardConfig; unavailableAsZero is the only
// option a case varies here.
std::unique_ptr<MoodleIntegrator> connector(LmsCourseFixture &course, bool unavailableAsZero = false)
{
    AdminWizardConfig config;
    config.uploadUnAvailableScoresAsZero = unavailableAsZero;
    return std::make_unique<MoodleIntegrator>(course.window.get(), config, 0);
}

QStringList lineItems(const QString &document)
{
    QDomDocument parsed;
    // A string that is not XML leaves documentElement null, so the loops find no user and an empty
    // list comes back.
    parsed.setContent(document);
    QStringList items;
    for (QDomElement user = parsed.documentElement().firstChildElement("user"); !user.isNull();
         user = user.nextSiblingElement("user")) {
        for (QDomElement item = user.firstChildElement("lineitem"); !item.isNull();
             item = item.nextSiblingElement("lineitem"))
            items << QStringList{user.attribute("id"), item.attribute("name"), item.attribute("pointspossible"),
                                 item.attribute("type"), item.attribute("score")}
                         .join(QLatin1Char('|'));
    }
    return items;
}
} // namespace

TEST(LMSIntegrator, SessionNamesWithAndWithoutUploadTails)
{
    LmsCourseFixture course(6);
    auto moodle = connector(course);
    // off is the expected name with gradeUploadTails false, and on the one with it true. Suffixes
    // match regardless of case, e.g. "3_pART" gives Lab_PR or Lab_Participation. An unknown
    // session 7, a bare "Aggregate" and an empty key all give an empty name.
    const struct { const char *key; const char *off; const char *on; } cases[] = {
        {"Aggregate_Total", "Aggregate Total", "Aggregate_Total"},
        {"Aggregate_Performance", "Aggregate Performance", "Aggregate_Performance"},
        {"Aggregate_Participation", "Aggregate Participation", "Aggregate_Participation"},
        {"Aggregate_Perf", "Total_PF", "Aggregate_Performance"},
        {"Aggregate_Part", "Total_PR", "Aggregate_Participation"},
        {"3_Total", "Lab", "Lab_Total"},
        {"3_Performance", "Lab", "Lab_Performance"},
        {"3_Participation", "Lab", "Lab_Participation"},
        {"3_Perf", "Lab_PF", "Lab_Performance"},
        {"3_pART", "Lab_PR", "Lab_Participation"},
        {"0_Total", "Quiz 1", "Quiz 1_Total"},
        {"7_Total", "", ""},
        {"Aggregate", "", ""},
        {"", "", ""},
    };
    // The same connector serves both passes, so the rewritten global_config.xml is taken up
    // without building a new one.
    for (bool tails : {false, true}) {
        course.writeGlobalConfig(tails);
        for (const auto &c : cases)
            EXPECT_EQ(moodle->fetchSessionName(QString::fromUtf8(c.key), kSessions),
                      QString::fromUtf8(tails ? c.on : c.off))
                << c.key << " tails " << tails;
    }
}

TEST(LMSIntegrator, PointsPossibleOfColumnKeys)
{
    LmsCourseFixture course(6);
    auto moodle = connector(course);
    // Worked numbers: Aggregate_Total is 10.00 + 12.50 = 22.50, Aggregate_Perf is 6.00 + 0.00 =
    // 6.00 and Aggregate_Participation is 4.00 + 2.50 = 6.50. Session 3's 0.00 performance points
    // come back as "100", as do the unknown session 9 and keys without a known suffix.
    const struct { const char *key; const char *points; } cases[] = {
        {"0_Total", "10.00"},       {"0_Performance", "6.00"},  {"0_perf", "6.00"},
        {"0_Participation", "4.00"}, {"3_Perf", "100"},          {"3_Part", "2.50"},
        {"9_Total", "100"},         {"Aggregate_Total", "22.50"}, {"Aggregate_Perf", "6.00"},
        {"Aggregate_Participation", "6.50"}, {"Aggregate", "100"}, {"3", "100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(moodle->fetchSessionPointsPossible(QString::fromUtf8(c.key), kSessions), QString::fromUtf8(c.points))
            << c.key;
    // An unreadable total such as "x" adds nothing, so the sum is 0, still shown with two
    // decimals. The second call adds field 2 of both rows: 2 + 3.5 = 5.50.
    EXPECT_EQ(moodle->fetchSessionPointsPossible("Aggregate_Total", {{0, {"x"}}, {1, {"0"}}}), QStringLiteral("0.00"));
    EXPECT_EQ(moodle->fetchSessionPointsPossible("Aggregate_Perf", {{0, {"", "", "2"}}, {1, {"", "", "3.5"}}}),
              QStringLiteral("5.50"));
}

TEST(LMSIntegrator, NumbersStayInOneFormUnderPortuguese)
{
    LmsCourseFixture course(6);
    // Brazilian Portuguese uses a decimal comma, so the checks below show that scores are read and
    // written with a point whatever the default locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto moodle = connector(course);
    EXPECT_DOUBLE_EQ(LMSIntegrator::readScore("7.50"), 7.5);
    EXPECT_DOUBLE_EQ(LMSIntegrator::readScore("NV"), 0.0);
    // A value with a group separator is not accepted and reads as 0, just like "NV".
    EXPECT_DOUBLE_EQ(LMSIntegrator::readScore("1,234.00"), 0.0);
    EXPECT_EQ(moodle->fetchSessionPointsPossible("Aggregate_Total", kSessions), QStringLiteral("22.50"));
    QMap<int, QStringList> table{{0, {"Last", "First", "ID", "Remote", "0_Total"}},
                                 {1, {"Doe", "Ann", "ann@x.edu", "1A2B3C8D", "7.50"}}};
    int position = 1;
    const QString document = moodle->formatGradesForUpload(table, kSessions, "C1", position, 1, {});
    // Set back before the comparison, which does not end the test, so later tests run under US
    // English whatever the result.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(lineItems(document), QStringList{"ann@x.edu|Quiz 1|10.00|tallyo polling scores|7.50"});
}

TEST(LMSIntegrator, UploadDocumentOptionsAndIds)
{
    LmsCourseFixture course(6);
    const QStringList title{"Last", "First", "ID", "Remote", "0_Total", "3_Total"};
    // Each case sets the absent-as-zero, zero-as-zero and unavailable-as-zero flags and one
    // student row under the title, and lists the line items it expects.
    const struct
    {
        const char *name;
        bool absent, zero, unavailable;
        QStringList row;
        QMap<QString, QString> idMap;
        QStringList expected;
    } cases[] = {
        {"scores above zero", false, false, false, {"Doe", "Ann", " S#12#3 ", "1A2B3C8D", "5.00", "0.00"}, {},
         {"S123|Quiz 1|10.00|tallyo polling scores|5.00"}},
        {"no remote, never", true, true, true, {"Doe", "Ann", "s1", "  ", "5.00", "1.00"}, {}, {}},
        {"unregistered row", true, true, true, {"#1A2B3C8D", "#1A2B3C8D", "#1A2B3C8D", "#1A2B3C8D", "5.00", "NV"}, {}, {}},
        {"NV with absent", true, false, false, {"Doe", "Ann", "s1", "R", "NV", "0.00"}, {},
         {"s1|Quiz 1|10.00|tallyo polling scores|0.00"}},
        {"NV with zero only", false, true, false, {"Doe", "Ann", "s1", "R", "NV", "0.00"}, {},
         {"s1|Lab|12.50|tallyo polling scores|0.00"}},
        {"nothing", false, false, false, {"Doe", "Ann", "s1", "R", "NV", "0.00"}, {}, {}},
        {"unavailable", false, false, true, {"Doe", "Ann", "s1", "R", "NV", "0.00"}, {},
         {"s1|Quiz 1|10.00|tallyo polling scores|0.00", "s1|Lab|12.50|tallyo polling scores|0.00"}},
        {"map lacks", false, false, false, {"Doe", "Ann", " S#12#3 ", "R", "1.00"}, {{"x", "y"}},
         {"s123|Quiz 1|10.00|tallyo polling scores|1.00"}},
        {"map quoted", false, false, false, {"Doe", "Ann", "S123", "R", "1.00"}, {{"s123", "\"u77\""}},
         {"u77|Quiz 1|10.00|tallyo polling scores|1.00"}},
        {"map lone quote", false, false, false, {"Doe", "Ann", "S123", "R", "1.00"}, {{"s123", "\""}},
         {"\"|Quiz 1|10.00|tallyo polling scores|1.00"}},
    };
    // The student ID is trimmed and loses its '#' characters (" S#12#3 " gives S123). A blank
    // remote ID, or a row with the same remote ID in every cell, sends nothing even with every
    // flag on. Without flags, 0.00 and NV are left out. With absent-as-zero only the NV Quiz 1
    // goes, as 0.00; with zero-as-zero only the 0.00 Lab goes; unavailable-as-zero sends both.
    for (const auto &c : cases) {
        // The flags live in the shared settings, so each case sets all three before building a
        // fresh connector.
        course.settings.setUploadAbsentAsZero(c.absent);
        course.settings.setUploadZeroAsZero(c.zero);
        auto moodle = connector(course, c.unavailable);
        int position = 1;
        // With a non-empty ID map the student ID is lowercased. An ID the map lacks is sent as
        // "s123", a mapped value loses its surrounding quotes ("\"u77\"" gives u77), and a lone
        // quote is sent as it is.
        const QString document =
            moodle->formatGradesForUpload({{0, title}, {1, c.row}}, kSessions, "C1", position, 1, c.idMap);
        EXPECT_EQ(lineItems(document), c.expected) << c.name;
        EXPECT_EQ(document.isEmpty(), c.expected.isEmpty()) << c.name;
        // Each call here takes exactly one row, whether or not that row produced anything.
        EXPECT_EQ(position, 2) << c.name;
    }
}

TEST(LMSIntegrator, UploadPositionsAndLookAhead)
{
    LmsCourseFixture course(6);
    auto moodle = connector(course);
    const QStringList title{"Last", "First", "ID", "Remote", "0_Total"};
    const QStringList none{"A", "a", "a1", "R1", "0.00"};
    const QStringList some{"B", "b", "b1", "R2", "3.00"};
    // Only row 2 has a score to send. With a count of 1 the call still moves past the empty rows 3
    // and 4, so one line item comes out and position ends at 5, the table size.
    QMap<int, QStringList> table{{0, title}, {1, none}, {2, some}, {3, none}, {4, none}};
    int position = 1;
    QString document = moodle->formatGradesForUpload(table, kSessions, "C1", position, 1, {});
    EXPECT_EQ(lineItems(document).size(), 1);
    EXPECT_EQ(position, 5);

    // Two scored rows with a count of 1: each call takes one row and moves position on by one.
    table = {{0, title}, {1, some}, {2, some}};
    position = 1;
    moodle->formatGradesForUpload(table, kSessions, "C1", position, 1, {});
    EXPECT_EQ(position, 2);
    moodle->formatGradesForUpload(table, kSessions, "C1", position, 1, {});
    EXPECT_EQ(position, 3);

    // A position past the end gives an empty document and is pulled back to the table size, 3.
    position = 7;
    EXPECT_TRUE(moodle->formatGradesForUpload(table, kSessions, "C1", position, 1, {}).isEmpty());
    EXPECT_EQ(position, 3);
    position = 1;
    // A count of 0 sends nothing and leaves the position where it was; so does a table holding
    // only the title row.
    EXPECT_TRUE(moodle->formatGradesForUpload(table, kSessions, "C1", position, 0, {}).isEmpty());
    EXPECT_EQ(position, 1);
    position = 1;
    EXPECT_TRUE(moodle->formatGradesForUpload({{0, title}}, kSessions, "C1", position, 1, {}).isEmpty());
    EXPECT_EQ(position, 1);

    // One document: the indentation between tags stays, line breaks are per tag.
    table = {{0, {"Last", "First", "ID", "Remote", "0_Total", "3_Part"}}, {1, {"B", "b", "b1", "R", "0.00", "2.00"}}};
    position = 1;
    // The course ID is XML-escaped in the courseid attribute. The 0.00 total is left out, so only
    // session 3's participation item goes, named Lab_PR because tails are off, with 2.50 points
    // possible.
    document = moodle->formatGradesForUpload(table, kSessions, "C&1", position, 1, {});
    EXPECT_TRUE(document.startsWith("<coursegradebook courseid=\"C&amp;1\">\n <user ")) << qPrintable(document);
    EXPECT_EQ(lineItems(document), QStringList{"b1|Lab_PR|2.50|tallyo polling scores|2.00"});
}

TEST(LMSIntegrator, UploadReportRows)
{
    LmsCourseFixture course(6);
    auto moodle = connector(course);
    // Keys are internal IDs; the second is stored with quotes around it and still matches the
    // reply's id 77.
    GradebookWindow::studentInternalIDToOfficialIDMap = {{"42", "s101"}, {"\"77\"", "s177"}};
    const QString reply = QStringLiteral(
        "<response><USERDOESNOTEXISTERRORS><a id=\"42\"/><b id=\"43\"/></USERDOESNOTEXISTERRORS>"
        "<Genericerrors>text only</Genericerrors>"
        "<ScoreUpdateErrors><user id=\"77\"><lineitem name=\"Quiz\" score=\"3.00\"/></user><user id=\"9\"/></ScoreUpdateErrors>"
        "<pointspossibleupdateerrors><user id=\"42\"><lineitem name=\"Lab\" pointspossible=\"5\"/></user>"
        "</pointspossibleupdateerrors><pointsPossiblePostErrors><user/></pointsPossiblePostErrors><other><x/></other>"
        "</response>");
    // Rows are numbered from 1 in reply order. Columns are the number, the category, an empty
    // column, the line item name, the student and the score or points possible. IDs the map lacks
    // (43, 9) appear as they are, and an error user with no line item gets an empty name and "0".
    // Genericerrors gives one row without its text, and the unknown other element adds nothing.
    const QList<QStringList> expected{
        {"1", "Student(s) not enrolled in LMS", "", "", "s101", ""},
        {"2", "Student(s) not enrolled in LMS", "", "", "43", ""},
        {"3", "Generic Error", "", "", "", ""},
        {"4", "Uploaded score less than existing score in LMS", "", "Quiz", "s177", "3.00"},
        {"5", "Uploaded score less than existing score in LMS", "", "", "9", "0"},
        {"6", "Uploaded points possible less than existing points possible in LMS", "", "Lab", "s101", "5"},
        {"7", "Uploaded points possible less than existing points possible in LMS", "", "", "", "0"},
    };
    EXPECT_EQ(moodle->processResponseForUploadScores(reply), expected);
    // Non-XML text, an empty reply, unclosed HTML and a response without error sections all give
    // no rows.
    for (const char *text : {"Forbidden", "", "<html><body>", "<response/>"})
        EXPECT_TRUE(moodle->processResponseForUploadScores(QString::fromUtf8(text)).isEmpty()) << text;
}

TEST(LMSIntegrator, ClickerRegistrationTakesOnlyUsablePairs)
{
    LmsCourseFixture course(6);
    // Already registered before the call; the file must keep this line and add after it.
    course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#11111100\",\"old@x.edu\"\n");
    course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#BADID", "#22222200"};
    course.window->unregisteredCloudIDList = QStringList{"#0F0F0F0F-0000-4000-8000-000000000000"};
    auto moodle = connector(course);
    // The connector's own list is filled by hand from the window's remote and cloud lists.
    moodle->m_unregisteredRemoteIds = course.window->unregisteredRemoteIDList + course.window->unregisteredCloudIDList;
    // Of the four pairs, only 1A2B3C8D is appended, with its email lowercased. The other
    // unregistered IDs stay in the list in their order, the cloud ID is untouched, and the call
    // still returns true.
    EXPECT_TRUE(moodle->formatClickerRegistration(course.coursePath,
                                                  {{"1A2B3C8D", "Ann@X.edu"},
                                                   {"BADID", "bob@x.edu"},
                                                   {"11111100", "someone@x.edu"},
                                                   {"#22222200", "carl@x.edu"}}));
    EXPECT_EQ(course.courseFile("SessionData/RemoteID.csv"),
              QByteArray("\"#11111100\",\"old@x.edu\"\n\"#1A2B3C8D\",\"ann@x.edu\"\n"));
    EXPECT_EQ(moodle->m_unregisteredRemoteIds,
              (QList<QString>{"#BADID", "#22222200", "#0F0F0F0F-0000-4000-8000-000000000000"}));
}

TEST(LMSIntegrator, WriteToFileIsAtomicAndTellsTheTruth)
{
    LmsCourseFixture course(6);
    auto moodle = connector(course);
    const QString path = course.coursePath + "/MoodleRoster.txt";
    // The text is written as UTF-8, and the call reports success.
    EXPECT_TRUE(moodle->writeToFile(path, QStringLiteral("Zoë\n")));
    EXPECT_EQ(course.courseFile("MoodleRoster.txt"), QByteArray("Zo\xc3\xab\n"));
    QDir().mkpath(course.coursePath + "/folder.txt");
    // When the path is a directory the write reports failure and leaves the directory in place.
    EXPECT_FALSE(moodle->writeToFile(course.coursePath + "/folder.txt", QStringLiteral("x")));
    EXPECT_TRUE(QFileInfo(course.coursePath + "/folder.txt").isDir());
}

TEST(LMSIntegrator, AbortFlagAndNoSectionSupport)
{
    // The fixture sets LMS type 3, which the BBIntegrator reports as m_lmsType even though it is
    // given no window.
    LmsCourseFixture course(3);
    BBIntegrator bb(nullptr, AdminWizardConfig(), 2);
    // abortSync(true) returns false yet sets the flag that isAbortSync reads.
    EXPECT_FALSE(bb.abortSync(true));
    EXPECT_TRUE(bb.isAbortSync());
    EXPECT_EQ(bb.m_connectionIndex, 2u);
    EXPECT_EQ(bb.m_lmsType, 3u);
    // Both section calls give empty results.
    EXPECT_TRUE(bb.downloadSectionRoster("", "", {}, true).isEmpty());
    EXPECT_TRUE(bb.downloadSectionEnrollment("", "", "", true).isEmpty());
}
