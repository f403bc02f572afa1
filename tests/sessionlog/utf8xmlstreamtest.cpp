/*
 * Checks that Utf8XmlStream produces exactly the bytes of Qt's QXmlStreamWriter once that output
 * has been passed through XmlSafeText::clean and encoded as UTF-8. One template writes the same
 * small document through either writer. The values cover markup characters, whitespace, non-ASCII
 * text, control characters, noncharacters and every kind of broken surrogate pair. A second test
 * checks appendEscaped on its own.
 */
#include "platform/xmlsafetext.h"
#include "sessionlog/utf8xmlstream.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamWriter>

#include <vector>

namespace {

// Builds a string from raw UTF-16 code units, so unpaired surrogates and control characters can be
// put in exactly.
QString utf16(std::initializer_list<ushort> units)
{
    const std::vector<ushort> data(units);
    return QString::fromUtf16(data.data(), int(data.size()));
}

// The same small document through Qt's stream writer (then cleaned and
// encoded, as session files were written) and through Utf8XmlStream.
template<typename Writer>
void writeDocument(Writer &out, const QString &value)
{
    out.writeComment(value);
    out.writeStartElement(QStringLiteral("ssn"));
    out.writeAttribute(QStringLiteral("a"), value);
    out.writeStartElement(QStringLiteral("p"));
    out.writeAttribute(QStringLiteral("b"), QStringLiteral("1"));
    out.writeStartElement(QStringLiteral("v"));
    out.writeAttribute(QStringLiteral("ans"), value);
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("cansLs"));
    out.writeEndElement();
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("p"));
    out.writeEndElement();
    out.writeEndDocument();
}

// Autoformatting with a one-space indent sets where the line breaks and spaces fall, which
// Utf8XmlStream must match. Cleaning happens on the whole QString before encoding.
QByteArray throughQt(const QString &value)
{
    QString text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(1);
    writeDocument(out, value);
    return XmlSafeText::clean(text).toUtf8();
}

QByteArray throughUtf8Stream(const QString &value)
{
    QByteArray bytes;
    Utf8XmlStream out(bytes);
    writeDocument(out, value);
    return bytes;
}

} // namespace

TEST(Utf8XmlStream, WritesTheBytesOfQtsStreamWriterAfterCleaning)
{
    const std::vector<QString> values = {
        QString(),
        QStringLiteral("plain ASCII 0123"),
        QStringLiteral("<a & b> \"quoted\" 'single'"),
        QStringLiteral("tab\tline\nreturn\r end"),
        QStringLiteral("Zoë Ñúñez, São Paulo — 北京"),
        utf16({'x', 0x01, 'y', 0x0B, 'z', 0x0C, 0x1F, 0x7F, 0x80}),
        utf16({0xD83D, 0xDE00, ' ', 0xFFFE, 0xFFFF, 0xFFFD}),
        utf16({'a', 0xD800, 'b', 0xDC00, 'c'}),           // unpaired surrogates
        utf16({0xD800, 0x0002, 0xDC00, '!'}),              // a pair once the control character is gone
        utf16({0xDC00, 0xD800}),                           // reversed pair
        utf16({0xD800, 0xD800, 0xDC00}),                   // two highs, one low
        utf16({0xD800}),                                   // a high surrogate at the end
        utf16({0x00, 'n', 'u', 'l'}),
    };
    // Each value is compared separately, and the value is printed when it fails.
    for (const QString &value : values)
        EXPECT_EQ(throughUtf8Stream(value), throughQt(value)) << value.toStdString();
}

// Markup characters become entities, 0x01 is dropped, and é and the surrogate pair come out as
// their UTF-8 bytes.
TEST(Utf8XmlStream, EscapedValuesAreCleanUtf8)
{
    QByteArray out;
    Utf8XmlStream::appendEscaped(out, utf16({'<', 0xE9, 0x01, '&', 0xD83D, 0xDE00, '"'}));
    EXPECT_EQ(out, QByteArray("&lt;\xC3\xA9&amp;\xF0\x9F\x98\x80&quot;"));
}
