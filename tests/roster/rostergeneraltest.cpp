/*
 * Checks that RosterGeneral::parseLine splits a line at each comma outside CSV quotes, without
 * trimming cells, and gives no fields for a line whose first character is '!'.
 */
#include "parserrun.h"
#include "roster/rostergeneral.h"

#include <gtest/gtest.h>

TEST(RosterGeneral, SplitsAtEveryComma)
{
    // The second and third cases show that the '!' test looks only at the very first character: a
    // leading space turns it off.
    const struct
    {
        QString line;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("Doe, John, JDoe,X123"), {"Doe", " John", " JDoe", "X123"}},
        {QStringLiteral("! Doe, John, jdoe"), {}},
        {QStringLiteral(" ! Doe, John"), {" ! Doe", " John"}},
        {QStringLiteral(",,"), {"", "", ""}},
        // Cells quoted as CSV does keep their commas and quotes; stray quotes stay as written.
        {QStringLiteral("\"Doe\",John"), {"Doe", "John"}},
        {QStringLiteral("\"Lee, Jr\", \"x, alee\", alee2"), {"Lee, Jr", "x, alee", " alee2"}},
        {QStringLiteral("\"O\"\"Neil\" , Pat,\"p,1\""), {"O\"Neil", " Pat", "p,1"}},
        {QStringLiteral("O\"Neil, \"Pat, p1"), {"O\"Neil", " \"Pat", " p1"}},
    };
    for (const auto &c : cases) {
        RosterGeneral parser;
        EXPECT_EQ(parser.parseLine(c.line), c.expected) << c.line.toStdString();
    }
}
