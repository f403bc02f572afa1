/*
 * Builds an XML document as UTF-8 bytes in one std::string, one call at a time, over a stack of
 * open tag names. After writeStartElement or writeEmptyElement the start tag stays open so
 * writeAttribute can extend it, and the next other call closes it with ">", or with "/>" for an
 * empty element, which is then popped. A line break and indentation by depth come before each
 * start tag, comment and end tag unless characters were the last thing written. writeAttribute is
 * only valid while a start tag is open.
 */
#include "reports/data/xmltextwriter.h"

XmlTextWriter::XmlTextWriter(int indent)
    : m_indent(size_t(indent), ' ')
{
}

void XmlTextWriter::writeStartDocument()
{
    // The declaration gets no leading break; the first element still starts on a new line because
    // no characters count as written yet.
    finishStartElement(false);
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void XmlTextWriter::writeComment(const QString &text)
{
    if (!finishStartElement(false))
        indent(m_tags.size());
    m_out += "<!--";
    appendUtf8(text);
    m_out += "-->";
    m_inStartElement = m_lastWasStartElement = false;
}

void XmlTextWriter::writeStartElement(const QString &name)
{
    openElement(name);
}

void XmlTextWriter::writeEmptyElement(const QString &name)
{
    openElement(name);
    m_inEmptyElement = true;
}

void XmlTextWriter::writeAttribute(const QString &name, const QString &value)
{
    m_out += ' ';
    appendUtf8(name);
    m_out += "=\"";
    writeEscaped(value, true);
    m_out += '"';
}

void XmlTextWriter::writeCharacters(const QString &text)
{
    finishStartElement();
    writeEscaped(text, false);
}

void XmlTextWriter::writeEndElement()
{
    if (m_tags.isEmpty())
        return;
    // An element with nothing inside closes itself: a start of "a" followed by an end gives
    // "<a/>", not "<a></a>".
    if (m_inStartElement && !m_inEmptyElement) {
        m_out += "/>";
        m_lastWasStartElement = m_inStartElement = false;
        m_tags.removeLast();
        return;
    }
    // An empty element is closed by this call, so a writeEndElement after writeEmptyElement ends
    // the parent; if the empty element was the only open one, nothing is left to close.
    if (!finishStartElement(false) && !m_lastWasStartElement)
        indent(m_tags.size() - 1);
    if (m_tags.isEmpty())
        return;
    m_lastWasStartElement = false;
    m_out += "</";
    const QByteArray tag = m_tags.takeLast();
    m_out.append(tag.constData(), size_t(tag.size()));
    m_out += '>';
}

void XmlTextWriter::writeEndDocument()
{
    while (!m_tags.isEmpty())
        writeEndElement();
    m_out += '\n';
}

bool XmlTextWriter::finishStartElement(bool contents)
{
    // Returns whether characters were written since the last structural call; callers indent only
    // when it is false, so "<a>text</a>" stays on one line.
    const bool hadSomethingWritten = m_wroteSomething;
    m_wroteSomething = contents;
    if (!m_inStartElement)
        return hadSomethingWritten;
    if (m_inEmptyElement) {
        m_out += "/>";
        m_tags.removeLast();
        m_lastWasStartElement = false;
    } else {
        m_out += '>';
    }
    m_inStartElement = m_inEmptyElement = false;
    return hadSomethingWritten;
}

void XmlTextWriter::indent(int level)
{
    m_out += '\n';
    for (int i = level; i > 0; --i)
        m_out += m_indent;
}

void XmlTextWriter::openElement(const QString &name)
{
    if (!finishStartElement(false))
        indent(m_tags.size());
    m_tags.append(name.toUtf8());
    m_out += '<';
    m_out.append(m_tags.last().constData(), size_t(m_tags.last().size()));
    m_inStartElement = m_lastWasStartElement = true;
}

void XmlTextWriter::appendUtf8(const QString &text)
{
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    for (; c != end; ++c)
        appendUtf8(c, end);
}

// Appends the character at *c (with its low surrogate, which it then steps
// over) as UTF-8.
void XmlTextWriter::appendUtf8(const QChar *&c, const QChar *end)
{
    const ushort u = c->unicode();
    if (u < 0x80) {
        m_out += char(u);
    } else if (u < 0x800) {
        // Two bytes up to U+07FF: U+00E9 gives 0xC3 (0xC0|3) and 0xA9 (0x80|0x29).
        m_out += char(0xC0 | (u >> 6));
        m_out += char(0x80 | (u & 0x3F));
    } else if (QChar::isSurrogate(u)) {
        // Pairs and the rare broken ones take the library's path.
        const bool pair = QChar::isHighSurrogate(u) && c + 1 != end && (c + 1)->isLowSurrogate();
        const QByteArray encoded = QString(c, pair ? 2 : 1).toUtf8();
        m_out.append(encoded.constData(), size_t(encoded.size()));
        // The low surrogate went out with its pair, so it is stepped over here and the caller's
        // ++c moves past it.
        if (pair)
            ++c;
    } else {
        // Three bytes for the rest of the basic plane: U+20AC gives 0xE2 0x82 0xAC.
        m_out += char(0xE0 | (u >> 12));
        m_out += char(0x80 | ((u >> 6) & 0x3F));
        m_out += char(0x80 | (u & 0x3F));
    }
}

void XmlTextWriter::writeEscaped(const QString &text, bool escapeWhitespace)
{
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        switch (u) {
        case '<': m_out += "&lt;"; break;
        case '>': m_out += "&gt;"; break;
        case '&': m_out += "&amp;"; break;
        case '"': m_out += "&quot;"; break;
        // In attribute values these become character references, so an XML reader does not turn
        // them into spaces; in text they stay literal.
        case '\t': m_out += escapeWhitespace ? "&#9;" : "\t"; break;
        case '\n': m_out += escapeWhitespace ? "&#10;" : "\n"; break;
        case '\r': m_out += escapeWhitespace ? "&#13;" : "\r"; break;
        default:
            // Characters XML cannot hold are left out, as the stream writer does.
            if (u > 0x1f && u < 0xFFFE)
                appendUtf8(c, end);
            break;
        }
    }
}
