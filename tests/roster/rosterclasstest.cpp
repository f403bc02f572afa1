/*
 * Checks that RosterClass skips lines before its header, then maps columns by header name and
 * trims cells, giving last, first, ID.
 */
#include "parserrun.h"
#include "roster/rosterclass.h"

#include <gtest/gtest.h>

TEST(RosterClass, ReadsByHeaderColumns)
{
    RosterClass parser;
    const QList<QStringList> expected{{}, {}, {"Doe", "John", "jdoe"}};
    EXPECT_EQ(runParser(parser, {QStringLiteral("jdoe,x,y"), QStringLiteral("User ID,First Name,Last Name"),
                                 QStringLiteral("jdoe, John ,Doe")}),
              expected);
}
