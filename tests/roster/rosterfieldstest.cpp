/*
 * Checks two static helpers of RosterFields. rewriteQuotedName, in the simple cases, drops the
 * quotes of a leading quoted cell that holds a comma and writes the separator in place of that
 * comma; it leaves lines with no such cell unchanged. fieldAt trims a field and gives an empty
 * string for any index outside the list.
 */
#include "parserrun.h"
#include "roster/rosterfields.h"

#include <gtest/gtest.h>

TEST(RosterFields, QuotedNameRewrite)
{
    const struct
    {
        QString line;
        QString separator;
        QString expected;
    } cases[] = {
        {QStringLiteral("\"Doe, John\",40,S100,jdoe,A"), QStringLiteral("#"), QStringLiteral("Doe# John,40,S100,jdoe,A")},
        {QStringLiteral("\"Doe, John\",jdoe,10"), QStringLiteral(","), QStringLiteral("Doe, John,jdoe,10")},
        {QStringLiteral("\"Doe John\",jdoe"), QStringLiteral("#"), QStringLiteral("\"Doe John\",jdoe")},
        {QStringLiteral("\"Doe, John\",S1,\"jdoe\",A"), QStringLiteral("#"), QStringLiteral("Doe, John\",S1#\"jdoe,A")},
        {QStringLiteral("no quotes, at all"), QStringLiteral("#"), QStringLiteral("no quotes, at all")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RosterFields::rewriteQuotedName(c.line, c.separator), c.expected) << c.line.toStdString();
}

TEST(RosterFields, FieldAtIsTrimmedOrEmpty)
{
    const QStringList fields{QStringLiteral(" a "), QStringLiteral("b")};
    EXPECT_EQ(RosterFields::fieldAt(fields, 0), QStringLiteral("a"));
    // Both a negative index and one equal to the list size fall outside.
    EXPECT_EQ(RosterFields::fieldAt(fields, -1), QString());
    EXPECT_EQ(RosterFields::fieldAt(fields, 2), QString());
}
