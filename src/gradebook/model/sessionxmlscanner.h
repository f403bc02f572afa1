#pragma once

#include <QByteArray>
#include <QString>

// Walks a session file's bytes without an XML reader and shows every start
// tag to a visitor, with its place in the file and its attributes as
// written. It vouches only for a whole, well-formed UTF-8 document built of
// elements, attributes, text, the predefined and character references,
// comments and CDATA sections; anything else (a fault, a cut-short file, a
// document type, processing instructions, namespaces, another encoding) it
// declines, and the caller reads that file with the XML reader instead.
class SessionXmlScanner final
{
public:
    // Root: the document element. Question: a "p" that is not the root and
    // not inside another question. InQuestion: anything below a question.
    enum class Place { Root, Question, InQuestion, Elsewhere };

    struct Attribute
    {
        const char *name;
        int nameSize;
        const char *value;   // as written, between its quotes
        int valueSize;
    };

    class Visitor
    {
    public:
        virtual ~Visitor() = default;
        // A whole start tag; false declines the file.
        virtual bool startTag(Place place, const char *name, int nameSize, const Attribute *attributes,
                              int count) = 0;
    };

    // False when the bytes are declined, by the scanner or its visitor.
    static bool scan(const QByteArray &bytes, Visitor &visitor);

    // An attribute value as the XML reader gives it, from its bytes as
    // written inside a document the scanner took; false for a value the
    // scanner leaves to the reader (blanks written as they are, which the
    // reader turns into spaces). scratch is working room kept between calls.
    static bool valueText(const char *value, int size, QString &text, QByteArray &scratch);

private:
    SessionXmlScanner() = default;
};
