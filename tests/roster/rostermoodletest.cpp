/*
 * Checks that RosterMoodle reads a tab-separated header, then gives each data line as last name,
 * first name, email address and internal ID, with an empty text for an absent column.
 */
#include "parserrun.h"
#include "roster/rostermoodle.h"

#include <gtest/gtest.h>

TEST(RosterMoodle, ParsesHeaderAndDataLines)
{
    // The third case shows that only tabs separate cells: with commas the header is not
    // recognised, so the data line also gives an empty result.
    const struct
    {
        const char *what;
        QStringList lines;
        QList<QStringList> expected;
    } cases[] = {
        {"tab-separated",
         {QStringLiteral("First name\tSurname\tEmail address\tInternal ID"),
          QStringLiteral("John\tDoe\tjdoe@u.edu\t42")},
         {{}, {"Doe", "John", "jdoe@u.edu", "42"}}},
        {"quoted header cells, later surname cell wins, data quotes stay",
         {QStringLiteral("\"First name\"\tSurname\t\"Lastname\"\tEmail address"),
          QStringLiteral("\"John\"\tX\tDoe\tjdoe@u.edu")},
         {{}, {"Doe", "\"John\"", "jdoe@u.edu", ""}}},
        {"comma-separated file has no header",
         {QStringLiteral("First name,Surname,Email address"), QStringLiteral("John,Doe,jdoe@u.edu")},
         {{}, {}}},
        {"non-ASCII",
         {QStringLiteral("First name\tSurname\tEmail address"), QStringLiteral("Jürgen\tGroß\tjg@u.edu")},
         {{}, {QStringLiteral("Groß"), QStringLiteral("Jürgen"), "jg@u.edu", ""}}},
    };
    for (const auto &c : cases) {
        RosterMoodle parser;
        EXPECT_EQ(runParser(parser, c.lines), c.expected) << c.what;
    }
}
