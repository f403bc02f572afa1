#include "parserrun.h"
#include "roster/rostergeneral.h"

#include <gtest/gtest.h>

TEST(RosterGeneral, SplitsAtEveryComma)
{
    const struct
    {
        QString line;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("Doe, John, JDoe,X123"), {"Doe", " John", " JDoe", "X123"}},
        {QStringLiteral("! Doe, John, jdoe"), {}},
        {QStringLiteral(" ! Doe, John"), {" ! Doe", " John"}},
        {QStringLiteral(",,"), {"", "", ""}},
        {QStringLiteral("\"Doe\",John"), {"\"Doe\"", "John"}},
    };
    for (const auto &c : cases) {
        RosterGeneral parser;
        EXPECT_EQ(parser.parseLine(c.line), c.expected) << c.line.toStdString();
    }
}
