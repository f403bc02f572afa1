/*
 * Feeds update descriptors to UpdateXmlParser and checks what it reports: whether the text parsed,
 * whether an update was offered, the download address, the package name taken from that address,
 * and the sizes. A parameterised suite covers document shapes such as empty input, an HTML page,
 * junk after the closing build element and truncated text. Separate tests cover which size
 * attributes make the descriptor malformed, the version, date and notes texts, the one accepted
 * date form, and input cut at a NUL byte. Each case builds a fresh parser from bytes and a
 * TallyoVariables object, and reads results only through getters.
 */
#include "settings/tallyovariables.h"
#include "updater/updatexmlparser.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

namespace {

// One row of the parameterised suite: name becomes the gtest case name, size is the expected text,
// and sizeKb and packageSizeKb are the expected whole kilobyte counts.
struct ParserCase {
    const char *name;
    QByteArray xml;
    bool parseOk;
    bool updateFound;
    QString url;
    QString packageName;
    QString size;
    int sizeKb;
    int packageSizeKb;
};

// Wraps inner markup in an XML declaration and a build root, the element whose end stops the
// reading.
QByteArray build(const QByteArray &inner)
{
    return "<?xml version=\"1.0\"?><build>" + inner + "</build>";
}

// A mac download carrying both sizes; the query after the file name shows that the package name
// drops it.
const QByteArray macUrl =
    "<update><url available=\"1\" os=\"mac\" sizekB=\"500\" packageSizekB=\"400\">"
    "https://updates.example/tyo7files/tallyo-7.14.tar.gz?x=1</url></update>";

class UpdateXmlParserTest : public ::testing::TestWithParam<ParserCase>
{
protected:
    TallyoVariables variables;
};

// Every getter is checked for every row, so a failed parse must still leave the defaults: empty
// texts, 0.00 and zero counts.
TEST_P(UpdateXmlParserTest, ReadsTheDescriptor)
{
    const ParserCase &c = GetParam();
    UpdateXmlParser parser(c.xml, &variables);
    EXPECT_EQ(parser.isParseOk(), c.parseOk);
    EXPECT_EQ(parser.isUpdateFound(), c.updateFound);
    EXPECT_EQ(parser.getUrl(), c.url);
    EXPECT_EQ(parser.getPackageName(), c.packageName);
    EXPECT_EQ(parser.getSize(), c.size);
    EXPECT_EQ(parser.getSizeKb(), c.sizeKb);
    EXPECT_EQ(parser.getPackageSizeKb(), c.packageSizeKb);
}

const QString fullUrl = QStringLiteral("https://updates.example/tyo7files/tallyo-7.14.tar.gz?x=1");

// Size texts are kilobytes over 1000 with two decimals: 500 gives 0.50, and 12.5 gives 0.01 while
// its whole count stays 0. Only a url inside update is read; os="win" still sets updateFound but
// leaves the address empty. The later of url and noUpdate decides updateFound, and the address
// stays either way. The address keeps its white space, and the package name is the text after the
// last slash without the query, empty when the address ends in a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateXmlParserTest,
    ::testing::Values(
        ParserCase{"available", build(macUrl), true, true, fullUrl, "tallyo-7.14.tar.gz", "0.50", 500, 400},
        ParserCase{"empty", QByteArray(), false, false, QString(), QString(), "0.00", 0, 0},
        ParserCase{"htmlPage", "<html><body><p>Not found<br></body></html>", false, false, QString(), QString(),
                   "0.00", 0, 0},
        ParserCase{"junkAfterBuild", build(macUrl) + "<<garbage & ", true, true, fullUrl, "tallyo-7.14.tar.gz", "0.50",
                   500, 400},
        ParserCase{"nestedBuildEndsReading", build("<x><build/></x>" + macUrl), true, false, QString(), QString(),
                   "0.00", 0, 0},
        ParserCase{"urlInsideDownloadIgnored",
                   build("<download><url available=\"1\" os=\"mac\" sizekB=\"5\">https://a/tallyo-x.tar.gz</url>"
                         "</download>"),
                   true, false, QString(), QString(), "0.00", 0, 0},
        ParserCase{"otherPlatform",
                   build("<update><url available=\"1\" os=\"win\" sizekB=\"5\">https://a/tallyo.tar.gz</url></update>"),
                   true, true, QString(), QString(), "0.00", 0, 0},
        ParserCase{"noUpdateAfterUrl", build(macUrl + "<noUpdate/>"), true, false, fullUrl, "tallyo-7.14.tar.gz", "0.50",
                   500, 400},
        ParserCase{"urlAfterNoUpdate", build("<noUpdate/>" + macUrl), true, true, fullUrl, "tallyo-7.14.tar.gz", "0.50",
                   500, 400},
        ParserCase{"whiteSpaceKept",
                   build("<update><url available=\"1\" os=\"mac\" sizekB=\"12.5\"> https://a/b/tallyo.tar.gz\n</url>"
                         "</update>"),
                   true, true, " https://a/b/tallyo.tar.gz\n", "tallyo.tar.gz\n", "0.01", 0, 0},
        ParserCase{"noUpdate", build("<noUpdate/>"), true, false, QString(), QString(), "0.00", 0, 0},
        ParserCase{"addressEndingInSlash",
                   build("<update><url available=\"1\" os=\"mac\" sizekB=\"x\">https://a/dir/</url></update>"), true,
                   true, "https://a/dir/", QString(), "0.00", 0, 0},
        ParserCase{"brokenOffInVersion", "<build><mergedHistory><description><version>7.1", false, false, QString(),
                   QString(), "0.00", 0, 0}),
    [](const ::testing::TestParamInfo<ParserCase> &info) { return std::string(info.param.name); });

// A size that no whole kilobyte count can hold would read as 0 and pass any
// free-space check: the descriptor is malformed.
TEST(UpdateXmlParserSizes, ASizeThatDoesNotFitMakesTheDescriptorMalformed)
{
    TallyoVariables variables;
    // Whole numbers up to 2147483647, a fraction, and text that is no number at all, empty
    // included, keep the descriptor well formed; 2147483648 and above, a negative, an exponent
    // form or inf in either attribute make it malformed.
    const struct {
        const char *size;
        const char *package;
        bool parseOk;
    } cases[] = {
        {"500", "400", true},
        {"2147483647", "0", true},
        {"0", "2147483647", true},
        {"12.5", "400", true},
        {"x", "", true},
        {"", "", true},
        {"2147483648", "400", false},
        {"3000000000", "400", false},
        {"500", "3000000000", false},
        {"99999999999999999999", "400", false},
        {"1e12", "400", false},
        {"-1", "400", false},
        {"500", "-3000000000", false},
        {"inf", "400", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.package);
        // Both attributes are spliced in raw, so the empty row gives sizekB="" rather than a
        // missing attribute.
        const QByteArray xml = build(QByteArray("<update><url available=\"1\" os=\"mac\" sizekB=\"") + c.size
                                     + "\" packageSizekB=\"" + c.package + "\">https://a/tallyo.tar.gz</url></update>");
        UpdateXmlParser parser(xml, &variables);
        EXPECT_EQ(parser.isParseOk(), c.parseOk);
    }
}

TEST(UpdateXmlParserTexts, VersionDateAndNotes)
{
    TallyoVariables variables;
    // The second, empty version element does not replace the first, and the date comes back in the
    // current locale's short form.
    const QByteArray xml =
        build("<mergedHistory><description><framework>Tallyo Classic</framework><version>7.14.0</version>"
              "<version></version><date>2017-06-20</date><preamble>Intro</preamble></description></mergedHistory>"
              + macUrl);
    UpdateXmlParser parser(xml, &variables);
    EXPECT_EQ(parser.getVersion(), QStringLiteral("7.14.0"));
    EXPECT_EQ(parser.getDate(), QLocale().toString(QDate(2017, 6, 20), QLocale::ShortFormat));
    EXPECT_EQ(parser.getPackageSize(), QStringLiteral("0.40"));
    // The full notes are the whole input text, not only the description.
    EXPECT_EQ(parser.getFullChangeNotes(), QString::fromUtf8(xml));
    EXPECT_TRUE(parser.isLastElement());  // reading stopped at the end of "build"
}

TEST(UpdateXmlParserTexts, DateForms)
{
    TallyoVariables variables;
    // Only a real date written year-month-day with two-digit month and day is shown; another
    // order, single digits, a missing day, empty text and 30 February each give an empty string.
    const struct {
        const char *date;
        QString expected;
    } cases[] = {
        {"2017-06-20", QLocale().toString(QDate(2017, 6, 20), QLocale::ShortFormat)},
        {"20-06-2017", QString()},
        {"2017-6-20", QString()},
        {"2017-06", QString()},
        {"", QString()},
        {"2017-02-30", QString()},
    };
    for (const auto &c : cases) {
        UpdateXmlParser parser(build(QByteArray("<date>") + c.date + "</date>"), &variables);
        EXPECT_EQ(parser.getDate(), c.expected) << c.date;
    }
}

TEST(UpdateXmlParserTexts, TextUpToFirstNul)
{
    TallyoVariables variables;
    QByteArray xml = build(macUrl);
    // Bytes after the first NUL are not read, so the descriptor before it still parses and the
    // notes stop there.
    xml.append('\0');
    xml.append("trailing");
    UpdateXmlParser parser(xml, &variables);
    EXPECT_TRUE(parser.isParseOk());
    EXPECT_FALSE(parser.getFullChangeNotes().contains(QStringLiteral("trailing")));
}

} // namespace
