/*
 * Checks the two WideCharacterReferences calls against small XML texts, each case giving an input,
 * the value the call should return and the text it should leave behind. decode is expected to
 * replace numeric references above U+FFFF with the character itself, but only where an XML parser
 * would resolve them: in attribute values and element text. References up to U+FFFF, text in
 * processing instructions, comments and CDATA, and malformed references stay as written.
 * joinSurrogatePairs is expected to merge a high and a low surrogate written as two references
 * into one lowercase hexadecimal reference. Both calls change the text in place, so each case
 * works on a copy.
 */
#include "gradebook/model/widecharacterreferences.h"

#include <gtest/gtest.h>

TEST(WideCharacterReferences, DecodesWhereTheParserResolvesThem)
{
    // grin is the character that &#x1F600; and &#128512; name in the cases below, so a resolved
    // reference can be compared with the literal character; last is U+10FFFF, the highest code
    // point a reference may name.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString last = QString::fromUcs4(U"\U0010FFFF");
    // A false ok always comes with out equal to in, so a failing call leaves the text unchanged.
    // &#x110000; lies one past U+10FFFF, and the twenty-digit decimal is far beyond it. A DOCTYPE
    // makes the call fail only when a reference above U+FFFF is present; with only &#x263A; it
    // returns true and there is nothing to decode. The quoted-literal and internal-subset cases
    // show that a "<!--" inside quotes does not open a comment, so the reference after it is still
    // seen and the DOCTYPE still makes the call fail.
    const struct
    {
        QString in;
        bool ok;
        QString out;
    } cases[] = {
        {QStringLiteral("<a n=\"x&#x1F600;y\">&#128512;</a>"), true, "<a n=\"x" + grin + "y\">" + grin + "</a>"},
        {QStringLiteral("<a n=\"&#x0001f600;&#x10FFFF;\"/>"), true, "<a n=\"" + grin + last + "\"/>"},
        // References up to U+FFFF are left to the parser: "&#60;" is not markup.
        {QStringLiteral("<a n=\"&#60;&#xFFFF;&#65535;\">&#x26;</a>"), true,
         QStringLiteral("<a n=\"&#60;&#xFFFF;&#65535;\">&#x26;</a>")},
        // Kept as written where the parser keeps them as written.
        {QStringLiteral("<?pi &#x1F600;?><!-- &#x1F600; --><a><![CDATA[&#x1F600;]]>&#x1F600;</a>"), true,
         "<?pi &#x1F600;?><!-- &#x1F600; --><a><![CDATA[&#x1F600;]]>" + grin + "</a>"},
        // Not references: the parser refuses them, the text stays.
        {QStringLiteral("<a>&#X1F600; &#x1F600 &#x; &#;</a>"), true, QStringLiteral("<a>&#X1F600; &#x1F600 &#x; &#;</a>")},
        {QStringLiteral("<a>&#x110000;</a>"), false, QStringLiteral("<a>&#x110000;</a>")},
        {QStringLiteral("<a>&#99999999999999999999;</a>"), false, QStringLiteral("<a>&#99999999999999999999;</a>")},
        {QStringLiteral("<!DOCTYPE a><a>&#x1F600;</a>"), false, QStringLiteral("<!DOCTYPE a><a>&#x1F600;</a>")},
        {QStringLiteral("<!DOCTYPE a><a>&#x263A;</a>"), true, QStringLiteral("<!DOCTYPE a><a>&#x263A;</a>")},
        {"<a>" + grin + "</a>", true, "<a>" + grin + "</a>"},
        {QStringLiteral("<!-- unterminated &#x1F600;"), true, QStringLiteral("<!-- unterminated &#x1F600;")},
        // A literal or the internal subset of a declaration holds markup
        // openers as text; they hide nothing.
        {QStringLiteral("<!DOCTYPE a SYSTEM \"x<?y<!--z<![CDATA[\"><a n=\"&#x1F600;\"/>"), false,
         QStringLiteral("<!DOCTYPE a SYSTEM \"x<?y<!--z<![CDATA[\"><a n=\"&#x1F600;\"/>")},
        {QStringLiteral("<!DOCTYPE a SYSTEM 'x<!--'><a n=\"&#x1F600;\"/>"), false,
         QStringLiteral("<!DOCTYPE a SYSTEM 'x<!--'><a n=\"&#x1F600;\"/>")},
        {QStringLiteral("<!DOCTYPE a PUBLIC \"-//x<?<!--<![CDATA[//EN\" \"a.dtd\"><a n=\"&#x1F600;\"/>"), false,
         QStringLiteral("<!DOCTYPE a PUBLIC \"-//x<?<!--<![CDATA[//EN\" \"a.dtd\"><a n=\"&#x1F600;\"/>")},
        {QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x<?y<!--z<![CDATA[\">]><a n=\"&#x1F600;\"/>"), false,
         QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x<?y<!--z<![CDATA[\">]><a n=\"&#x1F600;\"/>")},
        {QStringLiteral("<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE a>\n<a>&#x1F600;</a>"), false,
         QStringLiteral("<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE a>\n<a>&#x1F600;</a>")},
        // Only the reader's declaration counts, not one in a comment.
        {QStringLiteral("<!-- <!DOCTYPE a> --><a>&#x1F600;</a>"), true,
         "<!-- <!DOCTYPE a> --><a>" + grin + "</a>"},
    };
    // in is copied so that the unchanged input can be streamed as the failure message after each
    // expectation.
    for (const auto &c : cases) {
        QString text = c.in;
        EXPECT_EQ(c.ok, WideCharacterReferences::decode(text)) << c.in.toStdString();
        EXPECT_EQ(c.out, text) << c.in.toStdString();
    }
}

// Worked pair: &#xd83d;&#xde00; gives (0xD83D-0xD800)*0x400 + (0xDE00-0xDC00) + 0x10000 = 0xF400 +
// 0x200 + 0x10000 = 0x1F600. The decimal pair 55357;56834 is 0xD83D and 0xDE02, which gives
// &#x1f602;, so the output is lowercase hexadecimal whatever form the input used.
TEST(WideCharacterReferences, JoinsTheHalvesOfACharacterWrittenAsTwoReferences)
{
    // &amp;#xd83d; is escaped text, not a reference, so the second case returns true and changes
    // nothing. Every false case leaves the text unchanged: a lone low half, a lone high half, the
    // halves in the wrong order, a character between them, or a DOCTYPE before a valid pair.
    const struct
    {
        QString in;
        bool ok;
        QString out;
    } cases[] = {
        {QStringLiteral("<a n=\"x&#xd83d;&#xde00;y\">&#xD83D;&#xDE01;&#55357;&#56834;</a>"), true,
         QStringLiteral("<a n=\"x&#x1f600;y\">&#x1f601;&#x1f602;</a>")},
        {QStringLiteral("<a n=\"&#xe9;&#x1F600;\">&amp;#xd83d;</a>"), true,
         QStringLiteral("<a n=\"&#xe9;&#x1F600;\">&amp;#xd83d;</a>")},
        // Kept as written where the parser keeps them as written.
        {QStringLiteral("<?pi &#xd83d;?><!-- &#xde00; --><a><![CDATA[&#xd83d;]]>&#xd83d;&#xde00;</a>"), true,
         QStringLiteral("<?pi &#xd83d;?><!-- &#xde00; --><a><![CDATA[&#xd83d;]]>&#x1f600;</a>")},
        // A half of no pair stays a half: the text is not written.
        {QStringLiteral("<a n=\"?&#xde00;\"/>"), false, QStringLiteral("<a n=\"?&#xde00;\"/>")},
        {QStringLiteral("<a n=\"&#xd83d;\"/>"), false, QStringLiteral("<a n=\"&#xd83d;\"/>")},
        {QStringLiteral("<a n=\"&#xde00;&#xd83d;\"/>"), false, QStringLiteral("<a n=\"&#xde00;&#xd83d;\"/>")},
        {QStringLiteral("<a n=\"&#xd83d;x&#xde00;\"/>"), false, QStringLiteral("<a n=\"&#xd83d;x&#xde00;\"/>")},
        {QStringLiteral("<!DOCTYPE a><a n=\"&#xd83d;&#xde00;\"/>"), false,
         QStringLiteral("<!DOCTYPE a><a n=\"&#xd83d;&#xde00;\"/>")},
    };
    // As above, the copy keeps c.in intact for the message that names the failing case.
    for (const auto &c : cases) {
        QString text = c.in;
        EXPECT_EQ(c.ok, WideCharacterReferences::joinSurrogatePairs(text)) << c.in.toStdString();
        EXPECT_EQ(c.out, text) << c.in.toStdString();
    }
}
