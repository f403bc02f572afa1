/*
 * Checks that RosterDesire2Learn finds its columns by header name and then turns each data line
 * into last name, first name, username and identifier, giving an empty result for the header line
 * itself.
 */
#include "parserrun.h"
#include "roster/rosterdesire2learn.h"

#include <gtest/gtest.h>

TEST(RosterDesire2Learn, ParsesHeaderAndDataLines)
{
    // Each case is a header and one data line; when the header has no identifier column, the
    // identifier comes back as an empty text.
    const struct
    {
        const char *what;
        QStringList lines;
        QList<QStringList> expected;
    } cases[] = {
        {"columns in any order",
         {QStringLiteral("Username,Identifier,Last Name,First Name,Grade"), QStringLiteral("jdoe,123, Doe ,John,A")},
         {{}, {"Doe", "John", "jdoe", "123"}}},
        {"a cell quoted as CSV does keeps its comma and quotes",
         {QStringLiteral("Last Name,First Name,Username"), QStringLiteral("\"Doe, Jr\",\"\"\"Jo\"\"\",jdoe")},
         {{}, {"Doe, Jr", "\"Jo\"", "jdoe", ""}}},
        {"stray quotes stay as written",
         {QStringLiteral("Last Name,First Name,Username"), QStringLiteral("O\"Neil,\"Pat,jdoe")},
         {{}, {"O\"Neil", "\"Pat", "jdoe", ""}}},
        {"short line gives empty texts",
         {QStringLiteral("Last Name,First Name,Username"), QStringLiteral("Doe")},
         {{}, {"Doe", "", "", ""}}},
        {"non-ASCII",
         {QStringLiteral("Last Name,First Name,Username"), QStringLiteral("Çelik,Ayşe,acelik")},
         {{}, {QStringLiteral("Çelik"), QStringLiteral("Ayşe"), "acelik", ""}}},
    };
    for (const auto &c : cases) {
        // A fresh parser per case, so each case starts before any header has been read.
        RosterDesire2Learn parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
