/*
 * Checks that RosterSakai finds Student ID, Student Name and Internal ID by case-sensitive header
 * names and gives each data line as last name, first name, student ID and internal ID.
 */
#include "parserrun.h"
#include "roster/rostersakai.h"

#include <gtest/gtest.h>

TEST(RosterSakai, ParsesHeaderAndDataLines)
{
    // The name cell is split at its last comma and the part after it keeps its leading space, so
    // "Doe, John" gives "Doe" and " John"; a name with no comma goes whole into the last name and
    // leaves the first name empty.
    const struct
    {
        const char *what;
        QStringList lines;
        QList<QStringList> expected;
    } cases[] = {
        {"quotes after the third comma go, the name's stay",
         {QStringLiteral("Student ID,Student Name,Exam"), QStringLiteral("jdoe,\"Doe, John\",85,\"B+\"")},
         {{}, {"Doe", " John", "jdoe", ""}}},
        {"internal ID column",
         {QStringLiteral("Student Name,Student ID,Internal ID"), QStringLiteral("\"Doe, John\",jdoe,77")},
         {{}, {"Doe", " John", "jdoe", "77"}}},
        {"name without a comma keeps the ID in its place",
         {QStringLiteral("Student Name,Student ID,Internal ID"), QStringLiteral("Cher,cher,78")},
         {{}, {"Cher", "", "cher", "78"}}},
        {"a name cell with several commas splits at its last one; quoted IDs stay whole",
         {QStringLiteral("Student ID,Student Name,Internal ID"),
          QStringLiteral("\"j,doe\",\"Doe, Jr,x; alee\",\"7\"\"7\"")},
         {{}, {"Doe, Jr", "x; alee", "j,doe", "7\"7"}}},
        {"non-ASCII name",
         {QStringLiteral("Student Name,Student ID"), QStringLiteral("\"Ñúñez, José\",jnunez")},
         {{}, {QStringLiteral("Ñúñez"), QStringLiteral(" José"), "jnunez", ""}}},
        {"header is case-sensitive",
         {QStringLiteral("student name,student id"), QStringLiteral("\"Doe, John\",jdoe")},
         {{}, {}}},
    };
    for (const auto &c : cases) {
        RosterSakai parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
