/*
 * Tests LMSManagement::deleteStudentFromRoster on roster.txt in a temporary course. The cases
 * check which line is removed, that every other byte stays as it was, that only roster type 1 is
 * edited, and that quoted CSV fields are read back by updateLoanClickerStudentList.
 */
#include "roster/lmsmanagement.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

namespace {
// One removal case: the roster bytes before, the ID, surname and first name passed, the expected
// result, and the exact bytes after.
struct RemovalCase
{
    const char *what;
    QByteArray before;
    const char *id;
    const char *last;
    const char *first;
    RosterRemoval result;
    QByteArray after;
};
}

TEST(GeneralRosterEditor, RemovesTheRightLineAndKeepsTheRest)
{
    // IDs match without regard to case. A name matches only on a line with an empty ID, never on a
    // namesake with another ID. Identical copies of the matching line all go, but when two lines
    // with the ID differ, only the last is removed. Comment lines, blank lines, lines with
    // undecodable bytes and lines with a NUL stay. Those buffers are built with explicit lengths
    // so the embedded NUL is not read as the end of the string.
    const RemovalCase cases[] = {
        {"an ID match goes before a later namesake",
         "Doe, John, jdoe\r\nDoe, John, jdoe2\r\n", "jdoe", "Doe", "John", RosterRemoval::Removed,
         "Doe, John, jdoe2\r\n"},
        {"a namesake with another ID is never removed",
         "Doe, John, jdoe2\n", "jdoe", "Doe", "John", RosterRemoval::StudentNotFound, "Doe, John, jdoe2\n"},
        {"a name match without an ID in the file",
         "Doe, John,\nRoe, Ann, aroe\n", "jdoe", "Doe", "John", RosterRemoval::Removed, "Roe, Ann, aroe\n"},
        {"IDs compare without case; exact copies go too",
         "! keep me\n\nDoe, John, JDoe\rRoe, Ann, aroe\r\nDoe, John, JDoe\n", "jdoe", "", "",
         RosterRemoval::Removed, "! keep me\n\nRoe, Ann, aroe\r\n"},
        {"the last of two differing ID lines",
         "Doe, John, jdoe\nDoe,John,jdoe\n", "jdoe", "", "", RosterRemoval::Removed, "Doe, John, jdoe\n"},
        {"undecodable bytes and lines with a NUL are kept",
         QByteArray("\xff\xfe odd\nDoe, J\xc3\xb6rg, jd\nx\0y, z, jd\n", 33), "jd", "", "", RosterRemoval::Removed,
         QByteArray("\xff\xfe odd\nx\0y, z, jd\n", 18)},
        {"a line after a NUL is still found",
         QByteArray("x\0y, z, q\nDoe, John, jd\nRoe, Ann, aroe\n", 40), "jd", "", "", RosterRemoval::Removed,
         QByteArray("x\0y, z, q\nRoe, Ann, aroe\n", 26)},
        {"last line without a line end",
         "Roe, Ann, aroe\nDoe, John, jdoe", "jdoe", "", "", RosterRemoval::Removed, "Roe, Ann, aroe\n"},
        {"no matching line leaves every byte",
         "Roe, Ann, aroe\r\n\r\n", "jdoe", "Doe", "John", RosterRemoval::StudentNotFound, "Roe, Ann, aroe\r\n\r\n"},
    };
    for (const RemovalCase &c : cases) {
        // A fresh folder per case, so one case's edits never reach the next.
        TempWorkingFolder folder;
        folder.writeFile(QStringLiteral("Course/roster.txt"), c.before);
        const RosterRemoval result = LMSManagement::deleteStudentFromRoster(
            folder.filePath(QStringLiteral("Course")), QString::fromUtf8(c.id), QString::fromUtf8(c.last),
            QString::fromUtf8(c.first), 1);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(folder.readFile(QStringLiteral("Course/roster.txt")), c.after) << c.what;
    }
}

// A missing roster gives NoRosterFile. Once the file exists, types 0, 2, 4 and 9 give
// NotGeneralRoster and leave its bytes unchanged.
TEST(GeneralRosterEditor, OnlyGeneralRostersAreEdited)
{
    TempWorkingFolder folder;
    const QString course = folder.filePath(QStringLiteral("Course"));
    EXPECT_EQ(LMSManagement::deleteStudentFromRoster(course, QStringLiteral("jdoe"), {}, {}, 1),
              RosterRemoval::NoRosterFile);
    folder.writeFile(QStringLiteral("Course/roster.txt"), "Doe, John, jdoe\n");
    for (unsigned int type : {0u, 2u, 4u, 9u})
        EXPECT_EQ(LMSManagement::deleteStudentFromRoster(course, QStringLiteral("jdoe"), {}, {}, type),
                  RosterRemoval::NotGeneralRoster);
    EXPECT_EQ(folder.readFile(QStringLiteral("Course/roster.txt")), QByteArray("Doe, John, jdoe\n"));
}

// A field in quotes may hold commas, and a doubled quote inside it reads as one quote character.
// The students lambda reloads the list after each edit and joins surname, name and nickname with
// "|". Removing ID alee takes out the Lee line only, not the Smith line whose quoted first name
// contains "alee", and the remaining lines keep their original quoting.
TEST(GeneralRosterEditor, QuotedNamesReadBackAndAreRemovedByTheirOwnId)
{
    TempWorkingFolder folder;
    const QByteArray roster = "! course roster\n"
                              "\"Lee, Jr\", Ann, alee\n"
                              "Smith, \"x, alee\", bsmith\n"
                              "\"O\"\"Brien\", Zo\xc3\xab, \"z,ob\"\n";
    folder.writeFile(QStringLiteral("Course/roster.txt"), roster);
    const QString course = folder.filePath(QStringLiteral("Course"));
    const auto students = [&] {
        LMSManagement::updateLoanClickerStudentList(course, 1);
        QStringList read;
        for (const LMSEntry &entry : LMSManagement::getLoanClickerStudentsList())
            read << entry.surname + QLatin1Char('|') + entry.name + QLatin1Char('|') + entry.nickname;
        return read;
    };
    EXPECT_EQ(students(), (QStringList{"Lee, Jr|Ann|alee", "Smith|x, alee|bsmith", QStringLiteral("O\"Brien|Zoë|z,ob")}));

    // The student whose first name reads like "alee" is not the one removed for alee.
    EXPECT_EQ(LMSManagement::deleteStudentFromRoster(course, "alee", "Lee, Jr", "Ann", 1), RosterRemoval::Removed);
    EXPECT_EQ(folder.readFile(QStringLiteral("Course/roster.txt")),
              QByteArray("! course roster\nSmith, \"x, alee\", bsmith\n\"O\"\"Brien\", Zo\xc3\xab, \"z,ob\"\n"));
    EXPECT_EQ(students(), (QStringList{"Smith|x, alee|bsmith", QStringLiteral("O\"Brien|Zoë|z,ob")}));
}
