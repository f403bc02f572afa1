/*
 * Checks SettingsCsvLine, which splits a settings line of the form "name","text" into its name and
 * text and builds such lines again. The first table covers what parse accepts and refuses; the
 * second test feeds each format result back through parse, so writer and reader must agree.
 */
#include "settings/settingscsvline.h"

#include <gtest/gtest.h>

TEST(SettingsCsvLine, ParsesWholeQuotedFields)
{
    // A doubled quote inside a quoted text reads as one quote, yet single inner quotes are kept as
    // they stand, and an unquoted text is taken whole. A line is refused when the name is empty or
    // holds a space, when nothing follows the comma, or when the line is empty.
    const struct { const char *line; bool matches; const char *name; const char *text; } cases[] = {
        {"\"Timer\",\"02:30\"", true, "Timer", "02:30"},
        {"\"CourseId\",\"\"", true, "CourseId", ""},
        {"\"Map\",\"12|Bio, Sec A\"", true, "Map", "12|Bio, Sec A"},
        {"\"Map\",\"say \"\"hi\"\"\"", true, "Map", "say \"hi\""},
        {"\"Old\",\"raw \"quote\" kept\"", true, "Old", "raw \"quote\" kept"},
        {"\"Bare\",value", true, "Bare", "value"},
        {"\"\",\"true\"", false, "", ""},
        {"\"Name\",", false, "", ""},
        {"", false, "", ""},
        {"\"Bad name\",\"x\"", false, "", ""},
    };
    for (const auto &c : cases) {
        QString name;
        QString text;
        EXPECT_EQ(SettingsCsvLine::parse(QString::fromLatin1(c.line), name, text), c.matches) << c.line;
        // A refused line's outputs are not checked.
        if (!c.matches)
            continue;
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.line;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.line;
    }
}

TEST(SettingsCsvLine, FormattedTextsReadBackAndStayOnOneLine)
{
    // The texts include a lone quote, a comma and line breaks of both kinds, the cases that could
    // end the text early or split the line.
    const char *const texts[] = {"plain", "", "a,b", "say \"hi\"", "\"", "two\nlines\r\nhere"};
    for (const char *t : texts) {
        const QString line = SettingsCsvLine::format(QStringLiteral("Key"), QString::fromLatin1(t));
        // format ends the line with exactly one line feed, so any line break in the text must have
        // been replaced; that feed is chopped before parsing, as a reader splitting a file into
        // lines would see it.
        ASSERT_TRUE(line.endsWith(QLatin1Char('\n')));
        EXPECT_EQ(line.count(QLatin1Char('\n')), 1) << t;
        QString name;
        QString text;
        ASSERT_TRUE(SettingsCsvLine::parse(line.chopped(1), name, text)) << t;
        QString expected = QString::fromLatin1(t);
        // Each CRLF pair and each lone LF becomes one space, CRLF first, so "two\nlines\r\nhere"
        // reads back as "two lines here".
        expected.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(text, expected);
    }
    // An empty name is still written though parse refuses such a line, and formatUnquoted copies
    // the text without doubling its quotes.
    EXPECT_EQ(SettingsCsvLine::format(QString(), QStringLiteral("true")), QStringLiteral("\"\",\"true\"\n"));
    EXPECT_EQ(SettingsCsvLine::formatUnquoted(QStringLiteral("SelectedClass"), QStringLiteral("A \"B\", C")),
              QStringLiteral("\"SelectedClass\",\"A \"B\", C\"\n"));
}
