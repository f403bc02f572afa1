#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <string>

// Writes XML as UTF-8 bytes exactly as QXmlStreamWriter does with automatic
// formatting (same line breaks, indentation, escapes and dropped characters)
// for the calls it offers, at a fraction of the cost: a student summary
// writes hundreds of thousands of records, one detail file per student.
class XmlTextWriter final
{
public:
    explicit XmlTextWriter(int indent = 4);

    // The declaration with its UTF-8 encoding.
    void writeStartDocument();
    void writeComment(const QString &text);
    void writeStartElement(const QString &name);
    void writeEmptyElement(const QString &name);
    void writeAttribute(const QString &name, const QString &value);
    void writeCharacters(const QString &text);
    void writeEndElement();
    // Closes every open element and ends the last line.
    void writeEndDocument();

    QByteArray bytes() const { return QByteArray(m_out.data(), int(m_out.size())); }

private:
    bool finishStartElement(bool contents = true);
    void indent(int level);
    void openElement(const QString &name);
    void writeEscaped(const QString &text, bool escapeWhitespace);
    void appendUtf8(const QString &text);
    void appendUtf8(const QChar *&c, const QChar *end);

    std::string m_out;
    std::string m_indent;
    QVector<QByteArray> m_tags;
    bool m_inStartElement = false;
    bool m_inEmptyElement = false;
    bool m_lastWasStartElement = false;
    bool m_wroteSomething = false;
};
