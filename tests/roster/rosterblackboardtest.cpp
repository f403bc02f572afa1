/*
 * Tests RosterBlackBoard one line at a time. The line naming the Last Name, First Name and
 * Username columns is the header and yields an empty list. Each later line gives surname, first
 * name and username in that order, whatever the column order, while title lines and blank lines
 * yield empty lists.
 */
#include "parserrun.h"
#include "roster/rosterblackboard.h"

#include <gtest/gtest.h>

TEST(RosterBlackBoard, ParsesHeaderAndDataLines)
{
    const QString header = QStringLiteral("\"Last Name\",\"First Name\",\"Username\",\"Grade\"");
    // Cells follow CSV quoting: a space before an opening quote is allowed, commas inside quotes
    // stay, doubled quotes become one, and a lone quote or a short line gives empty texts for the
    // missing cells.
    const struct
    {
        const char *what;
        QStringList lines;
        QList<QStringList> expected;
    } cases[] = {
        {"quoted header and data",
         {header, QStringLiteral("\"Doe\",\"John\",\"jdoe\",\"A\"")},
         {{}, {"Doe", "John", "jdoe"}}},
        {"a title line before the header is passed over",
         {QStringLiteral("Grade Centre export 2026"), header, QStringLiteral("\"Doe\",\"John\",\"jdoe\"")},
         {{}, {}, {"Doe", "John", "jdoe"}}},
        {"blank lines give nothing",
         {QStringLiteral("   "), header, QStringLiteral(" ")},
         {{}, {}, {}}},
        {"a lone quote and a short line give empty texts",
         {header, QStringLiteral("\",John")},
         {{}, {"", "John", ""}}},
        {"cells quoted as CSV does keep their commas and quotes",
         {header, QStringLiteral("\"Lee, Jr\", \"x, alee\", \"a\"\"lee\"")},
         {{}, {"Lee, Jr", "x, alee", "a\"lee"}}},
        {"non-ASCII",
         {QStringLiteral("Username,Last Name,First Name"), QStringLiteral("\"sbrontë\",\"Brontë\",\"Émily\"")},
         {{}, {QStringLiteral("Brontë"), QStringLiteral("Émily"), QStringLiteral("sbrontë")}}},
    };
    // A new parser per case, so one case's header cannot set the columns for another.
    for (const auto &c : cases) {
        RosterBlackBoard parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
