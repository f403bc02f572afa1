/*
 * Tests RosterAngel one line at a time. The header line yields an empty list and fixes where the
 * Name and Login Name columns are, in either order. Each later line yields surname, first name and
 * login, and lines before the header yield nothing.
 */
#include "parserrun.h"
#include "roster/rosterangel.h"

#include <gtest/gtest.h>

TEST(RosterAngel, ParsesHeaderAndDataLines)
{
    // A quoted name is split at its last comma, with everything before it kept as the surname, and
    // doubled quotes become one. An unquoted name spanning a comma is still split, with the login
    // found after it. A name without a comma gives an empty first name, and a missing Name column
    // gives empty names.
    const struct
    {
        const char *what;
        QStringList lines;
        QList<QStringList> expected;
    } cases[] = {
        {"login right of the quoted name",
         {QStringLiteral("Name,Login Name,Score"), QStringLiteral("\"Doe, John\",jdoe,10")},
         {{}, {"Doe", "John", "jdoe"}}},
        {"login left of the quoted name",
         {QStringLiteral("Login Name,Name,Score"), QStringLiteral("jdoe,\"Doe, John\",10")},
         {{}, {"Doe", "John", "jdoe"}}},
        {"quoted login loses its quotes",
         {QStringLiteral("Login Name,Name"), QStringLiteral("\"jdoe\",Cher")},
         {{}, {"Cher", "", "jdoe"}}},
        {"unquoted name with a comma",
         {QStringLiteral("Name,Login Name,Score"), QStringLiteral("Doe, John,jdoe,10")},
         {{}, {"Doe", "John", "jdoe"}}},
        {"name without a comma",
         {QStringLiteral("Name,Login Name,Score"), QStringLiteral("Cher,cher,10")},
         {{}, {"Cher", "", "cher"}}},
        {"no Name column gives empty names",
         {QStringLiteral("Login Name,Score"), QStringLiteral("jdoe,10")},
         {{}, {"", "", "jdoe"}}},
        {"non-ASCII name",
         {QStringLiteral("Name,Login Name"), QStringLiteral("\"Łukasz, Ewa\",ewal")},
         {{}, {QStringLiteral("Łukasz"), QStringLiteral("Ewa"), "ewal"}}},
        {"a quoted name keeps its commas and quotes and splits at its last comma",
         {QStringLiteral("Name,Login Name,Score"), QStringLiteral("\"O\"\"Neil, Jr, x, alee\",\"p,1\",10")},
         {{}, {"O\"Neil, Jr, x", "alee", "p,1"}}},
        {"lines before the header",
         {QStringLiteral("ANGEL export"), QStringLiteral("Name,Login Name"), QStringLiteral("\"Doe, J\",jd")},
         {{}, {}, {"Doe", "J", "jd"}}},
    };
    // A new parser per case, because the header seen in one pass sets the columns for the lines
    // after it.
    for (const auto &c : cases) {
        RosterAngel parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
