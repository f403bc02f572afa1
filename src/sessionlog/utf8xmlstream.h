#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Writes XML straight into UTF-8 bytes, laid out exactly as Qt's stream
// writer lays it out with auto-formatting (a line break and the indentation
// before every element and comment, childless elements as empty-element
// tags), and with every character XML 1.0 forbids left out. Session files
// are rewritten after every question; going through a UTF-16 string, a
// cleaning pass and an encoding pass cost more than the rest of the write.
class Utf8XmlStream final
{
public:
    // Appends to out; indent is the number of blanks per level.
    explicit Utf8XmlStream(QByteArray &out, int indent = 1);

    void writeComment(const QString &text);
    void writeStartElement(const QString &name);
    // Only between writeStartElement and the element's first child.
    void writeAttribute(const QString &name, const QString &value);
    void writeEndElement();
    // Closes every open element and ends the text with a line break.
    void writeEndDocument();

    // Text already in its escaped UTF-8 form that stands for whole child
    // elements of the open element (their line breaks and indentation
    // included); bytes kept from an earlier write.
    void writeRawChildren(const QByteArray &bytes);

    // The depth of the next child of the open element.
    int depth() const { return m_open.size(); }

    // Appends the value as an attribute value would be written: escaped,
    // without forbidden characters, in UTF-8.
    static void appendEscaped(QByteArray &out, const QString &value);
    // The same without escaping (comment text).
    static void appendClean(QByteArray &out, const QString &text);
    static void appendIndent(QByteArray &out, int depth, int indent = 1);

private:
    void closeStartTag();

    QByteArray &m_out;
    int m_indent = 1;
    QVector<QString> m_open;
    bool m_inStartTag = false;
};
