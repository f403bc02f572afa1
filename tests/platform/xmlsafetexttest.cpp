/*
 * Checks that text is cleaned of the characters XML 1.0 forbids, that the clean check agrees with
 * the cleaning, and that cleaned text survives writing and reading an XML file.
 */
#include "platform/xmlsafetext.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace {

// Builds a string from raw UTF-16 code units, so it can hold lone surrogates and control
// characters that a string literal cannot.
QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort c : codes)
        text.append(QChar(c));
    return text;
}

} // namespace

TEST(XmlSafeText, DropsWhatXmlForbidsAndKeepsEverythingElse)
{
    // Tab, line feed and carriage return stay, while other controls below 0x20, U+FFFE, U+FFFF and
    // unpaired surrogates go. A valid surrogate pair, 0x7F to 0x9F, U+FFFD and private-use
    // characters also stay, as XML allows them.
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QString(), QString()},
        {units({'a', 0x00, 'b'}), QStringLiteral("ab")},
        {units({0x01, 0x08, 0x0B, 0x0C, 0x0E, 0x1F}), QString()},
        {units({'a', 0x09, 0x0A, 0x0D, 'b'}), units({'a', 0x09, 0x0A, 0x0D, 'b'})},
        {units({'x', 0xFFFE, 'y', 0xFFFF}), QStringLiteral("xy")},
        {units({'a', 0xD800, 'b'}), QStringLiteral("ab")},                 // lone high surrogate
        {units({'a', 0xDC00}), QStringLiteral("a")},                       // lone low surrogate
        {units({0xDC00, 0xD800}), QString()},                              // reversed pair
        {units({0xD83D, 0xDE00}), units({0xD83D, 0xDE00})},                // a real pair (emoji)
        {units({0xD800, 0xD83D, 0xDE00}), units({0xD83D, 0xDE00})},        // lone high before a pair
        {units({0x7F, 0x80, 0x9F, 0xFFFD, 0xE000}), units({0x7F, 0x80, 0x9F, 0xFFFD, 0xE000})},
        {QStringLiteral("Zoë <&> \"quoted\" 'ok' 中文"), QStringLiteral("Zoë <&> \"quoted\" 'ok' 中文")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XmlSafeText::clean(c.in), c.out) << c.in.toStdString();
        // isClean holds exactly when cleaning changes nothing, and a second cleaning finds nothing
        // more to remove.
        EXPECT_EQ(XmlSafeText::isClean(c.in), c.in == c.out) << c.in.toStdString();
        EXPECT_TRUE(XmlSafeText::isClean(XmlSafeText::clean(c.in)));
    }
}

TEST(XmlSafeText, CleanedTextRoundTripsThroughAnXmlFile)
{
    QString hostile;
    // Every code unit from 0 to 0x2F, so all forbidden controls sit among allowed ones.
    for (ushort c = 0; c < 0x30; ++c)
        hostile.append(QChar(c));
    hostile += units({0xD800, 0xFFFE, 0xFFFF, 0xDFFF, 'z'});
    const QString cleaned = XmlSafeText::clean(hostile);

    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("v"));
    out.writeAttribute(QStringLiteral("ans"), cleaned);
    out.writeCharacters(cleaned);
    out.writeEndElement();
    out.writeEndDocument();

    QDomDocument doc;
    QString error;
    ASSERT_TRUE(doc.setContent(bytes, &error)) << error.toStdString();
    // Attribute values normalise line breaks and tabs to blanks; the element text keeps them.
    EXPECT_EQ(doc.documentElement().text(), cleaned);
    // The character after the forbidden units survives the cleaning.
    EXPECT_TRUE(cleaned.endsWith(QStringLiteral("z")));
}
