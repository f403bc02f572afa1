/*
 * Checks CsvText::split, which cuts one line at a chosen separator and records for each cell
 * whether it was read as a quoted field, and CsvText::cell, which quotes a value only when it
 * holds the separator, a quote or a newline. A field counts as quoted when, apart from surrounding
 * spaces, it opens and closes with a quote, and doubled quotes inside it become one quote. The two
 * functions are also checked as a round trip.
 */
#include "platform/csvtext.h"

#include <gtest/gtest.h>

TEST(CsvText, SplitReadsQuotedCellsAndLeavesTheRestAsWritten)
{
    const struct
    {
        QString line;
        QChar separator;
        QStringList cells;
        QVector<bool> quoted;
    } cases[] = {
        {"a,b,,c,", ',', {"a", "b", "", "c", ""}, {false, false, false, false, false}},
        {"", ',', {""}, {false}},
        {"\"Lee, Jr\",Ann", ',', {"Lee, Jr", "Ann"}, {true, false}},
        {" \"a\"\"b\" , c", ',', {"a\"b", " c"}, {true, false}},
        {"\"\",x", ',', {"", "x"}, {true, false}},
        {"O\"Neil,x", ',', {"O\"Neil", "x"}, {false, false}},
        // Not well quoted: read exactly as a plain split reads it.
        {"\"Lee, Jr", ',', {"\"Lee", " Jr"}, {false, false}},
        {"\"a\"b,c", ',', {"\"a\"b", "c"}, {false, false}},
        {"\",x", ',', {"\"", "x"}, {false, false}},
        {"\"a\tb\"\tc", '\t', {"a\tb", "c"}, {true, false}},
        {"\t\"a\"", '\t', {"", "a"}, {false, true}},
    };
    for (const auto &c : cases) {
        QVector<bool> quoted;
        // split fills quoted with one entry for each cell it returns.
        EXPECT_EQ(CsvText::split(c.line, c.separator, &quoted), c.cells) << c.line.toStdString();
        EXPECT_EQ(quoted, c.quoted) << c.line.toStdString();
    }
}

TEST(CsvText, CellQuotesOnlyWhatItMust)
{
    const struct
    {
        QString text;
        QChar separator;
        QString cell;
    } cases[] = {
        {"plain text", ',', "plain text"},
        {"12.50", ',', "12.50"},
        {"", ',', ""},
        {"Quiz 1, part A", ',', "\"Quiz 1, part A\""},
        {"O\"Neil", ',', "\"O\"\"Neil\""},
        {"two\nlines", ',', "\"two\nlines\""},
        {"a,b", '\t', "a,b"},
        {"a\tb", '\t', "\"a\tb\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CsvText::cell(c.text, c.separator), c.cell) << c.text.toStdString();
        // Round trip: splitting the produced cell must give back exactly the original text as its
        // only cell, so quoting and unquoting agree in every case.
        EXPECT_EQ(CsvText::split(CsvText::cell(c.text, c.separator), c.separator), QStringList{c.text})
            << c.text.toStdString();
    }
}
