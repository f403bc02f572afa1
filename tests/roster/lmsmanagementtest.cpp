/*
 * Tests for LMSManagement: the static tables that map LMS short names, long names and type numbers
 * to each other and to export file names, the factory-made manager that reads a course folder's
 * export into a student list, and the static loan-clicker list and file checks. Reading goes
 * through readCourse, which builds a manager with the factory, takes its student list and deletes
 * the manager at once, so later factory calls in the same test can succeed. Each test writes its
 * files into its own TempWorkingFolder.
 */
#include "parserrun.h"
#include "roster/lmsmanagement.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using Student = QStringList; // surname, name, nickname

// Flattens each entry to surname, name and nickname, so whole lists compare with one EXPECT_EQ and
// print readably on failure.
QList<Student> students(const QList<LMSEntry> &list)
{
    QList<Student> result;
    for (const LMSEntry &e : list)
        result << Student{e.surname, e.name, e.nickname};
    return result;
}

// The factory hands out a new manager only after the previous one is gone (see
// FactoryMakesOneManagerAtATime), so the unique_ptr must delete this one before returning, or
// every later read would get nullptr. EXPECT_NE records a failure but still returns an empty list,
// so the test goes on.
QList<Student> readCourse(unsigned int type, const QString &folder)
{
    std::unique_ptr<LMSManagement> manager(LMSManagement::factory(type, folder));
    EXPECT_NE(manager, nullptr);
    return manager ? students(manager->getStudentsList()) : QList<Student>();
}
}

TEST(LMSManagement, TypeTables)
{
    // Short names match only in their exact case; any other text, such as "Canvas", "canvas" or
    // "BB80", falls back to type 3, and the empty text gives type 8.
    const struct { const char *name; unsigned int type; } names[] = {
        {"General", 1}, {"ANGEL", 2}, {"BB", 3}, {"CANVAS", 4}, {"D2L", 5}, {"MOODLE", 6}, {"SAKAI", 7},
        {"Canvas", 3}, {"", 8}, {"BB80", 3}, {"BB73", 3}, {"canvas", 3},
    };
    for (const auto &n : names)
        EXPECT_EQ(LMSManagement::computeType(QString::fromUtf8(n.name)), n.type) << n.name;

    EXPECT_EQ(LMSManagement::computeTypeFromLMSLongQString(QStringLiteral("Blackboard Learn")), 3u);
    EXPECT_EQ(LMSManagement::computeTypeFromLMSLongQString(QStringLiteral("Desire2Learn")), 5u);
    // An unknown long name also falls back to type 3.
    EXPECT_EQ(LMSManagement::computeTypeFromLMSLongQString(QStringLiteral("Nope")), 3u);

    // Types 1 to 7 each have a short name, a long name and an export file name; 0, 8, 9 and 10
    // give empty texts for all three.
    const struct { unsigned int type; const char *shortName; const char *longName; const char *file; } types[] = {
        {1, "General", "General", "roster.txt"},       {2, "ANGEL", "ANGEL", "gradebook.csv"},
        {3, "BB", "Blackboard Learn", "gb_export.csv"}, {4, "CANVAS", "Canvas", "roster_canvas.csv"},
        {5, "D2L", "Desire2Learn", "gradesexport.csv"}, {6, "MOODLE", "Moodle", "MoodleRoster.txt"},
        {7, "SAKAI", "Sakai", "sakaigradebook.csv"},    {8, "", "", ""}, {9, "", "", ""}, {0, "", "", ""},
        {10, "", "", ""},
    };
    for (const auto &t : types) {
        EXPECT_EQ(LMSManagement::convertToQString(t.type), QString::fromUtf8(t.shortName)) << t.type;
        EXPECT_EQ(LMSManagement::convertToLongQString(t.type), QString::fromUtf8(t.longName)) << t.type;
        EXPECT_EQ(LMSManagement::getFileName(t.type), QString::fromUtf8(t.file)) << t.type;
    }
}

TEST(LMSManagement, ReadsGeneralRosterWithAnyLineEnds)
{
    // The expected nicknames are lower case although the file has "JDoe", and the fourth field
    // "X123" is dropped. The UTF-8 bytes in the next line must read back as the non-ASCII names
    // given here.
    const QList<Student> expected{{"Doe", "John", "jdoe"}, {QStringLiteral("Ström"), QStringLiteral("Åsa"), "astrom"}};
    // The line starting with "!" is a comment, and its commas must not turn it into a student row.
    const QByteArray lines[] = {"! comment, with, commas", "Doe, John, JDoe,X123", "Str\xc3\xb6m, \xc3\x85sa, astrom"};
    // Each line is followed by two line ends, so blank lines sit between rows; the same content is
    // read with LF, CR and CRLF ends. On failure, the line end in use is printed in hex.
    for (const char *end : {"\n", "\r", "\r\n"}) {
        TempWorkingFolder folder;
        QByteArray content;
        for (const QByteArray &line : lines)
            content += line + end + end;
        folder.writeFile(QStringLiteral("Course/roster.txt"), content);
        EXPECT_EQ(readCourse(1, folder.filePath(QStringLiteral("Course"))), expected) << QByteArray(end).toHex().data();
    }
}

TEST(LMSManagement, ReadsEveryLmsExport)
{
    // One export per LMS type, with a header laid out as that LMS writes it and one student. The
    // reader must find columns by header, strip quotes, split a quoted "Surname, Name" cell and
    // lower-case the login; the ANGEL "JDoe" and the Moodle email both come back lower case. It
    // must also pass over Blackboard's title line and CR-only ends and skip Canvas's "Points
    // Possible" row.
    const struct
    {
        unsigned int type;
        const char *file;
        QByteArray content;
        QList<Student> expected;
    } cases[] = {
        {2, "gradebook.csv", "Name,Login Name,Score\r\n\"Doe, John\",JDoe,10\r\n", {{"Doe", "John", "jdoe"}}},
        {3, "gb_export.csv", "Grade Centre\n\"Last Name\",\"First Name\",\"Username\"\n\"Doe\",\"John\",\"jdoe\"\n",
         {{"Doe", "John", "jdoe"}}},
        {3, "gb_export.csv", "\"Last Name\",\"First Name\",\"Username\"\r\"Doe\",\"John\",\"jdoe\"\r",
         {{"Doe", "John", "jdoe"}}},
        {4, "roster_canvas.csv",
         "Student,ID,SIS User ID,SIS Login ID,Section\n    Points Possible,,,,\n\"Doe, John\",40,S100,jdoe,A\n",
         {{"Doe", "John", "jdoe"}}},
        {5, "gradesexport.csv", "Username,Last Name,First Name\r\njdoe,Doe,John\r\n", {{"Doe", "John", "jdoe"}}},
        {6, "MoodleRoster.txt", "First name\tSurname\tEmail address\nJohn\tDoe\tJDoe@u.edu\n",
         {{"Doe", "John", "jdoe@u.edu"}}},
        {7, "sakaigradebook.csv", "Student ID,Student Name,Exam\njdoe,\"M\xc3\xbcller, J\xc3\xbcrgen\",85,\"B+\"\n",
         {{QStringLiteral("Müller"), QStringLiteral("Jürgen"), "jdoe"}}},
    };
    // A fresh folder per case, so no export file from one case is seen by the next.
    for (const auto &c : cases) {
        TempWorkingFolder folder;
        folder.writeFile(QStringLiteral("Course/") + QLatin1String(c.file), c.content);
        EXPECT_EQ(readCourse(c.type, folder.filePath(QStringLiteral("Course"))), c.expected) << c.type;
    }
}

TEST(LMSManagement, ReadingEdges)
{
    TempWorkingFolder folder;
    const QString course = folder.filePath(QStringLiteral("Course"));
    // The array holds a NUL byte mid-text, so the QByteArray is built with an explicit length; a
    // C-string constructor would stop at the NUL. The line starting with NUL is dropped while
    // every later line is kept, and the two raw bytes before "k" must read back as the expected
    // text below.
    static const char roster[] = "a, b, c\nd, e, f\n\0g, h, i\nj, \xff\xfek, l\nm, n, o\n";
    folder.writeFile(QStringLiteral("Course/roster.txt"), QByteArray(roster, sizeof(roster) - 1));
    EXPECT_EQ(readCourse(1, course),
              (QList<Student>{{"a", "b", "c"}, {"d", "e", "f"}, {"j", "\xef\xbf\xbd\xef\xbf\xbdk", "l"}, {"m", "n", "o"}}))
        << "a NUL line is skipped, nothing after it is lost";

    // Identical rows are both kept in the list.
    folder.writeFile(QStringLiteral("Course/roster.txt"), "a, b, c\na, b, c\n");
    EXPECT_EQ(readCourse(1, course).size(), 2) << "no de-duplication";

    folder.writeFile(QStringLiteral("Course/roster.txt"), "! only, a, comment\n");
    EXPECT_TRUE(readCourse(1, course).isEmpty());
    // No roster_canvas.csv exists for type 4, and type 8 has an empty file name, so both reads
    // give nothing.
    EXPECT_TRUE(readCourse(4, course).isEmpty()) << "missing file";
    EXPECT_TRUE(readCourse(8, course).isEmpty()) << "empty file name names the folder";
}

TEST(LMSManagement, FactoryMakesOneManagerAtATime)
{
    // The factory keeps a single current manager: while the first one lives, a second call returns
    // nullptr. Only deleting that factory-made manager clears getCurrentPointer and lets the
    // factory build again. first is deleted by hand so the pointer can be checked right after.
    TempWorkingFolder folder;
    auto *first = LMSManagement::factory(1, folder.path());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LMSManagement::getCurrentPointer(), first);
    EXPECT_EQ(LMSManagement::factory(1, folder.path()), nullptr);
    EXPECT_EQ(LMSManagement::getCurrentPointer(), first);

    delete new LMSManagement(2); // a manager built directly does not free the factory
    EXPECT_EQ(LMSManagement::factory(1, folder.path()), nullptr);

    delete first;
    EXPECT_EQ(LMSManagement::getCurrentPointer(), nullptr) << "never hands out a destroyed manager";
    std::unique_ptr<LMSManagement> second(LMSManagement::factory(4, folder.path()));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLMSType(), 4u);
    EXPECT_EQ(LMSManagement::getCurrentPointer(), second.get());
}

TEST(LMSManagement, LoanClickerListKeepsMoreFields)
{
    TempWorkingFolder folder;
    const QString course = folder.filePath(QStringLiteral("Course"));
    folder.writeFile(QStringLiteral("Course/roster_canvas.csv"),
                     "Student,ID,SIS User ID,SIS Login ID\n\"Doe, John\",40,S100,JDoe\n");
    folder.writeFile(QStringLiteral("Course/roster.txt"), "Doe, John, JDoe\nRoe, Ann, aroe, 77\n");

    // The same Canvas roster is read with the fill-SIS-ID setting off and then on, and the guard
    // puts the setting back at the end of each pass. Unlike getStudentsList, this list keeps the
    // login's capitals and takes SIS User ID as internalId. It fills canvasId from the ID column
    // only when the setting is on.
    for (bool on : {false, true}) {
        CanvasSettingGuard setting(on);
        LMSManagement::updateLoanClickerStudentList(course, 4);
        const QList<LMSEntry> list = LMSManagement::getLoanClickerStudentsList();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.at(0).nickname, QStringLiteral("JDoe")) << "keeps capitals";
        EXPECT_EQ(list.at(0).internalId, QStringLiteral("S100"));
        EXPECT_EQ(list.at(0).canvasId, on ? QStringLiteral("40") : QString());
    }

    // For the General roster, a fourth field on a row becomes internalId; a row with only three
    // fields leaves it empty.
    LMSManagement::updateLoanClickerStudentList(course, 1);
    const QList<LMSEntry> list = LMSManagement::getLoanClickerStudentsList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).internalId, QString());
    EXPECT_EQ(list.at(1).internalId, QStringLiteral("77"));

    // No MoodleRoster.txt exists, so the list comes back empty: each update replaces the list
    // rather than adding to it.
    LMSManagement::updateLoanClickerStudentList(course, 6);
    EXPECT_TRUE(LMSManagement::getLoanClickerStudentsList().isEmpty()) << "refilled, not appended";
}

TEST(LMSManagement, MissingFilesAndTexts)
{
    TempWorkingFolder folder;
    const QString course = folder.filePath(QStringLiteral("Course"));
    // isInfoNeeded asks whether the export file for the given type is missing. roster.txt does not
    // count for type 3, an empty gb_export.csv does count, and type 8 gives false.
    folder.writeFile(QStringLiteral("Course/roster.txt"), "");
    EXPECT_TRUE(LMSManagement::isInfoNeeded(3, course));
    folder.writeFile(QStringLiteral("Course/gb_export.csv"), "");
    EXPECT_FALSE(LMSManagement::isInfoNeeded(3, course));
    EXPECT_FALSE(LMSManagement::isInfoNeeded(8, course));

    EXPECT_EQ(LMSManagement::getInfoQString(6, course),
              QStringLiteral("The roster <b>MoodleRoster.txt</b> was not found. Your course roster will not appear "
                             "in the Gradebook until the roster file is saved in your Course folder."));

    // LMS_Wizard.xml is looked for under Resources in the temporary folder; writing it there turns
    // the answer true.
    EXPECT_FALSE(LMSManagement::lmsWizardXmlFileExists());
    folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), "<LMS/>");
    EXPECT_TRUE(LMSManagement::lmsWizardXmlFileExists());
}
