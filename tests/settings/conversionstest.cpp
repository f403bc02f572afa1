/*
 * Checks the small conversions the settings code relies on: base64 in both directions, the local
 * UTC offset as text, the four special answer strings, and the JSON and XML writers with a few
 * JSON key names. Every test runs a table of inputs with expected results and streams the input
 * after a failed check, so the report names the row that broke.
 */
#include "platform/base64.h"
#include "settings/fromjson.h"
#include "settings/fromqdomelement.h"
#include "settings/fromstring.h"
#include "settings/jsonkeys.h"
#include "settings/offsetfromutc.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QJsonObject>

TEST(Base64, EncodesWithPadding)
{
    // Three input bytes make four characters, and shorter tails are padded: two bytes ("ab") end
    // in one '=' and one byte ("a") in two. The string with an embedded zero byte is built with an
    // explicit length of 3 and encodes as a full group, so the encoder goes by the string's size,
    // not by a terminator.
    const struct { std::string in; const char *out; } cases[] = {
        {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {std::string("a\0b", 3), "YQBi"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(base64_Sencode(c.in), c.out) << c.in;
    // The pointer overload takes its length separately, so the trailing zero byte is encoded as
    // part of the group.
    const unsigned char bytes[] = {0xFF, 0xFE, 0x00};
    EXPECT_EQ(base64_encode(bytes, 3), "//4A");
}

TEST(Base64, DecodesUpToTheFirstForeignCharacter)
{
    // Decoding stops at the first character outside the alphabet: in "YW=Jj" the '=' ends it after
    // "YW", which yields only "a", and in the newline case only the first four characters count. A
    // short tail decodes as far as it has whole bytes, so "YWI" gives two bytes and a single "Y"
    // gives none.
    const struct { const char *in; std::string out; } cases[] = {
        {"YWJj", "abc"}, {"YWI", "ab"}, {"YWI=", "ab"}, {"Y", ""}, {"YW=Jj", "a"}, {"YWJj\nYWJj", "abc"},
        {"YQBi", std::string("a\0b", 3)}, {"//4A", std::string("\xFF\xFE\x00", 3)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(base64_decode(c.in), std::string(c.out.data(), c.out.size())) << c.in;
}

TEST(OffsetFromUtc, FormatsSignHoursAndMinutes)
{
    // Hours and minutes take two digits each with the sign in front: 5*3600 + 30*60 = 19800
    // seconds gives "+05:30", -34200 gives "-09:30", and zero is written with a plus sign.
    const struct { int seconds; const char *text; } cases[] = {
        {5 * 3600 + 30 * 60, "+05:30"}, {-4 * 3600, "-04:00"}, {-(9 * 3600 + 30 * 60), "-09:30"}, {0, "+00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OffsetFromUtc::formatOffset(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    // The tests run with TZ=UTC.
    EXPECT_EQ(OffsetFromUtc::getHourMinuteStringOfOffsetFromUtc(), QStringLiteral("+00:00"));
}

TEST(FromString, RecognisesTheFourSpecialAnswers)
{
    // Surrounding spaces are ignored, but the text must be one of the four exactly; a second
    // decimal digit, a comma for the point, or no point at all makes it ordinary.
    const struct { const char *text; bool special; } cases[] = {
        {" 555.3 ", true}, {"555.8", true}, {"666.3", true}, {"666.8", true},
        {"555.30", false}, {"555,3", false}, {"5553", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FromString::isSpecial4DigitStringForDouble(QString::fromLatin1(c.text)), c.special) << c.text;
}

TEST(FromJson, WritesIndentedJson)
{
    QJsonObject object;
    object.insert(JsonKeys::AnswerDataJsonKey, QStringLiteral("A"));
    // The writer indents by four spaces per level and ends the text with a line feed.
    EXPECT_EQ(FromJson::toString(object), QStringLiteral("{\n    \"answerData\": \"A\"\n}\n"));
    EXPECT_EQ(JsonKeys::SectionNameJsonKey, QStringLiteral("Name"));
    EXPECT_EQ(JsonKeys::EnrollmentsJsonKey, QStringLiteral("Enrollments"));
}

TEST(FromQDomElement, WritesTheElementAsXml)
{
    QDomDocument document;
    document.setContent(QStringLiteral("<a><b>1</b></a>"));
    // Even the root element is indented by four spaces, each nesting level adds four more, and
    // every tag line ends with a line feed.
    EXPECT_EQ(FromQDomElement::toString(document.documentElement()), QStringLiteral("    <a>\n        <b>1</b>\n    </a>\n"));
}
