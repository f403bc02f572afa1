/*
 * Tests RosterCanvas one line at a time. The header line yields an empty list and fixes the
 * columns. Each student line gives surname, first name, SIS Login ID and SIS User ID, plus the ID
 * column when the fill-SIS-ID setting is on. The first name keeps the space that followed the
 * comma in the quoted Student cell.
 */
#include "parserrun.h"
#include "roster/rostercanvas.h"

#include <gtest/gtest.h>

namespace {
// The usual Canvas header, reused by most cases so that only the data line varies.
const QString kHeader = QStringLiteral("Student,ID,SIS User ID,SIS Login ID,Section");

struct CanvasCase
{
    const char *what;
    // Applied through CanvasSettingGuard for the length of the case.
    bool fillSISID;
    QStringList lines;
    QList<QStringList> expected;
};
}

TEST(RosterCanvas, ParsesHeaderAndDataLines)
{
    // A Student cell with several commas is split at its last comma, doubled quotes become one,
    // and header names match in any case. A line with an empty cell is taken as the header even
    // without the known names, so the real header after it reads as four empty texts. A missing
    // name column still gives two empty places, so the login and SIS ID stay third and fourth, and
    // a row starting with a space, such as Points Possible, yields nothing.
    const QList<CanvasCase> cases{
        {"quoted name, setting off", false,
         {kHeader, QStringLiteral("\"Doe, John\",40,S100,jdoe,A")},
         {{}, {"Doe", " John", "jdoe", "S100"}}},
        {"quoted name, setting on adds the ID", true,
         {kHeader, QStringLiteral("\"Doe, John\",40,S100,jdoe,A")},
         {{}, {"Doe", " John", "jdoe", "S100", "40"}}},
        {"data before the header is no student", false,
         {QStringLiteral("jdoe,x"), kHeader}, {{}, {}}},
        {"Points Possible row begins with a space", false,
         {kHeader, QStringLiteral("    Points Possible,,,,")}, {{}, {}}},
        {"name without a comma keeps the login in its place", false,
         {kHeader, QStringLiteral("Cher,40,S101,cher,A")},
         {{}, {"Cher", "", "cher", "S101"}}},
        {"non-ASCII names", false,
         {kHeader, QStringLiteral("\"Müller, Zoë\",41,S102,zmuller,A")},
         {{}, {QStringLiteral("Müller"), QStringLiteral(" Zoë"), "zmuller", "S102"}}},
        {"two commas in the quoted name: the cell stays whole and splits at its last comma", false,
         {QStringLiteral("SIS Login ID,Student"), QStringLiteral("jdoe,\"Doe, Jr., John\"")},
         {{}, {"Doe, Jr.", " John", "jdoe", ""}}},
        {"quoted IDs and a doubled quote keep every cell in its column", false,
         {kHeader, QStringLiteral("\"O\"\"Neil, x, alee\",41,\"S,1\",\"p,1\",A")},
         {{}, {"O\"Neil, x", " alee", "p,1", "S,1"}}},
        {"header cells in other case", false,
         {QStringLiteral("student,sis user id,sis login id"), QStringLiteral("\"Roe, Ann\",S7,aroe")},
         {{}, {"Roe", " Ann", "", "S7"}}},
        {"a line with an empty cell is taken as the header", false,
         {QStringLiteral("Title,,"), kHeader}, {{}, {"", "", "", ""}}},
        {"no name column still gives two name places", false,
         {QStringLiteral("SIS Login ID,SIS User ID"), QStringLiteral("jdoe,S1")},
         {{}, {"", "", "jdoe", "S1"}}},
    };
    // The guard is built before the parser and lives through the whole run, so the parser works
    // under the case's setting; the setting is reset when the loop body ends.
    for (const CanvasCase &c : cases) {
        CanvasSettingGuard setting(c.fillSISID);
        RosterCanvas parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
