/*
 * Checks XmlTextWriter against QXmlStreamWriter by replaying one scripted list of calls on both
 * and demanding byte-identical output. Each case is a sequence of Call records, and play() turns
 * them into the matching member calls on whichever writer it is given. The reference runs with
 * auto-formatting on and the case's indent, and XmlTextWriter is built with the same indent. A
 * difference in indentation, escaping, comment placement or the closing of still-open elements
 * fails the comparison, which is labelled with the case's description.
 */
#include "reports/data/xmltextwriter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QXmlStreamWriter>

namespace {

// One recorded writer call. kind selects the member function; first holds the element name,
// comment, attribute name or text; second holds only an attribute's value. Fields a kind does not
// use are left as null strings.
struct Call
{
    enum Kind { StartDocument, Comment, Start, Empty, Attribute, Characters, End, EndDocument } kind;
    QString first;
    QString second;
};

// A template rather than a shared base class, so any Writer type works that offers these eight
// members with these argument types. Calls run in vector order, so an Attribute applies to the
// Start or Empty element written just before it.
template <typename Writer>
void play(Writer &writer, const QVector<Call> &calls)
{
    for (const Call &call : calls) {
        switch (call.kind) {
        case Call::StartDocument: writer.writeStartDocument(); break;
        case Call::Comment: writer.writeComment(call.first); break;
        case Call::Start: writer.writeStartElement(call.first); break;
        case Call::Empty: writer.writeEmptyElement(call.first); break;
        case Call::Attribute: writer.writeAttribute(call.first, call.second); break;
        case Call::Characters: writer.writeCharacters(call.first); break;
        case Call::End: writer.writeEndElement(); break;
        case Call::EndDocument: writer.writeEndDocument(); break;
        }
    }
}

// what labels a failure; indent goes to both writers, so each case also checks one indent width.
struct WriterCase
{
    const char *what;
    int indent;
    QVector<Call> calls;
};

// Packs markup characters, quotes, whitespace and other control characters, a non-ASCII letter, a
// character outside the Basic Multilingual Plane (a surrogate pair in QString), and U+FFFE and
// U+FFFF into one value, so attribute and text escaping are both compared on it.
const QString awkward = QString::fromUtf8("a<b>&\"c\" \t\n\r\v\f\x01 é 𝄞 ") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("end");

// The stream writer is the reference: every byte must be the same.
TEST(XmlTextWriterTest, WritesWhatTheStreamWriterWrites)
{
    // Cases cover comments before the root, attribute values with commas, a null QString as text,
    // an empty element followed by attributes, an element left open until writeEndDocument, text
    // mixed with child elements, and the awkward string in attributes and text.
    const WriterCase cases[] = {
        {"a detail file's shape", 1,
         {{Call::StartDocument, {}, {}}, {Call::Comment, QStringLiteral(" Root : legend "), {}},
          {Call::Comment, QStringLiteral(" Course "), {}}, {Call::Start, QStringLiteral("Root"), {}},
          {Call::Start, QStringLiteral("Course"), {}}, {Call::Attribute, QStringLiteral("name"), QStringLiteral("Física 1")},
          {Call::Start, QStringLiteral("Report"), {}}, {Call::Start, QStringLiteral("Title"), {}},
          {Call::Characters, QStringLiteral("Student Summary"), {}}, {Call::End, {}, {}},
          {Call::Start, QStringLiteral("Hdr"), {}}, {Call::Start, QStringLiteral("col"), {}},
          {Call::Attribute, QStringLiteral("n"), QStringLiteral("Name")}, {Call::End, {}, {}}, {Call::End, {}, {}},
          {Call::End, {}, {}}, {Call::Empty, QStringLiteral("OverallScore"), {}},
          {Call::Attribute, QStringLiteral("Total"), QStringLiteral("1,234.50")},
          {Call::Start, QStringLiteral("Student"), {}}, {Call::Attribute, QStringLiteral("name"), QStringLiteral("Lee, Jr")},
          {Call::Start, QStringLiteral("Session"), {}}, {Call::Attribute, QStringLiteral("t"), QStringLiteral("3.00")},
          {Call::Characters, QStringLiteral("Lecture 1 - 9/23/13"), {}},
          {Call::Empty, QStringLiteral("question"), {}}, {Call::Attribute, QStringLiteral("vt"), QStringLiteral("B")},
          {Call::Empty, QStringLiteral("question"), {}}, {Call::Attribute, QStringLiteral("vt"), QStringLiteral("C")},
          {Call::End, {}, {}},
          {Call::Start, QStringLiteral("Session"), {}}, {Call::Characters, QString(), {}}, {Call::End, {}, {}},
          {Call::Start, QStringLiteral("Session"), {}}, {Call::Characters, QStringLiteral("absent"), {}},
          {Call::End, {}, {}}, {Call::EndDocument, {}, {}}}},
        {"empty elements and no content", 4,
         {{Call::StartDocument, {}, {}}, {Call::Start, QStringLiteral("a"), {}}, {Call::Start, QStringLiteral("b"), {}},
          {Call::End, {}, {}}, {Call::Empty, QStringLiteral("c"), {}}, {Call::Start, QStringLiteral("d"), {}},
          {Call::Empty, QStringLiteral("e"), {}}, {Call::End, {}, {}}, {Call::Comment, QStringLiteral("inside"), {}},
          {Call::End, {}, {}}, {Call::EndDocument, {}, {}}}},
        {"an element without children", 2,
         {{Call::StartDocument, {}, {}}, {Call::Start, QStringLiteral("only"), {}}, {Call::EndDocument, {}, {}}}},
        {"text around elements", 2,
         {{Call::StartDocument, {}, {}}, {Call::Start, QStringLiteral("a"), {}}, {Call::Empty, QStringLiteral("x"), {}},
          {Call::Characters, QStringLiteral("between"), {}}, {Call::Empty, QStringLiteral("y"), {}},
          {Call::Start, QStringLiteral("z"), {}}, {Call::Characters, QStringLiteral("in"), {}}, {Call::End, {}, {}},
          {Call::Characters, QStringLiteral("after"), {}}, {Call::EndDocument, {}, {}}}},
        {"characters that need escapes or cannot be written", 1,
         {{Call::StartDocument, {}, {}}, {Call::Start, QStringLiteral("a"), {}},
          {Call::Attribute, QStringLiteral("v"), awkward}, {Call::Characters, awkward, {}},
          {Call::Empty, QStringLiteral("b"), {}}, {Call::Attribute, QStringLiteral("w"), awkward},
          {Call::EndDocument, {}, {}}}},
    };
    // A fresh pair of writers per case, so no open element or indentation carries over between
    // cases.
    for (const WriterCase &c : cases) {
        QByteArray expected;
        QXmlStreamWriter reference(&expected);
        reference.setAutoFormatting(true);
        reference.setAutoFormattingIndent(c.indent);
        play(reference, c.calls);

        // XmlTextWriter holds its output itself; bytes() reads it after the last replayed call.
        XmlTextWriter writer(c.indent);
        play(writer, c.calls);
        // Comparing std::string values makes gtest print both outputs in full when they differ.
        EXPECT_EQ(expected.toStdString(), writer.bytes().toStdString()) << c.what;
    }
}

} // namespace
