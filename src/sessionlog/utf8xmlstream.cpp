#include "utf8xmlstream.h"

namespace {

// Characters the stream writer itself leaves out: control characters other
// than tab, line feed and carriage return, and U+FFFE and U+FFFF.
bool dropped(ushort c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    return c >= 0xFFFE;
}

char *putUtf8(char *p, uint code)
{
    if (code < 0x80) {
        *p++ = char(code);
    } else if (code < 0x800) {
        *p++ = char(0xC0 | (code >> 6));
        *p++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *p++ = char(0xE0 | (code >> 12));
        *p++ = char(0x80 | ((code >> 6) & 0x3F));
        *p++ = char(0x80 | (code & 0x3F));
    } else {
        *p++ = char(0xF0 | (code >> 18));
        *p++ = char(0x80 | ((code >> 12) & 0x3F));
        *p++ = char(0x80 | ((code >> 6) & 0x3F));
        *p++ = char(0x80 | (code & 0x3F));
    }
    return p;
}

char *putText(char *p, const char *text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

// Escaped values are filtered the way the stream writer filters them
// before the cleaning: surrogates pair up after the dropped characters are
// gone (a high and a low surrogate with a control character between them
// become one character). Comment text and names are only cleaned, so there
// a dropped character parts them. A surrogate left without its partner is
// left out.
template<bool Escape>
void append(QByteArray &out, const QString &value)
{
    const int n = value.size();
    if (n == 0)
        return;
    const int start = out.size();
    // Six bytes cover the longest escape ("&quot;") and any UTF-8 sequence.
    out.resize(start + 6 * n);
    char *p = out.data() + start;
    const ushort *c = reinterpret_cast<const ushort *>(value.constData());
    const ushort *end = c + n;
    ushort high = 0;
    for (; c != end; ++c) {
        const ushort u = *c;
        if (u >= 0x20 && u < 0x80 && (!Escape || (u != '<' && u != '>' && u != '&' && u != '"'))) {
            high = 0;
            *p++ = char(u);
            continue;
        }
        if (dropped(u)) {
            if (!Escape)
                high = 0;
            continue;
        }
        if (QChar::isHighSurrogate(u)) {
            high = u;
            continue;
        }
        if (QChar::isLowSurrogate(u)) {
            if (high)
                p = putUtf8(p, QChar::surrogateToUcs4(high, u));
            high = 0;
            continue;
        }
        high = 0;
        if (!Escape) {
            p = putUtf8(p, u);
            continue;
        }
        switch (u) {
        case '<': p = putText(p, "&lt;"); break;
        case '>': p = putText(p, "&gt;"); break;
        case '&': p = putText(p, "&amp;"); break;
        case '"': p = putText(p, "&quot;"); break;
        case '\t': p = putText(p, "&#9;"); break;
        case '\n': p = putText(p, "&#10;"); break;
        case '\r': p = putText(p, "&#13;"); break;
        default: p = putUtf8(p, u); break;
        }
    }
    out.resize(int(p - out.constData()));
}

} // namespace

Utf8XmlStream::Utf8XmlStream(QByteArray &out, int indent)
    : m_out(out)
    , m_indent(indent)
{
}

void Utf8XmlStream::appendEscaped(QByteArray &out, const QString &value)
{
    append<true>(out, value);
}

void Utf8XmlStream::appendClean(QByteArray &out, const QString &text)
{
    append<false>(out, text);
}

void Utf8XmlStream::appendIndent(QByteArray &out, int depth, int indent)
{
    out.append('\n');
    out.append(depth * indent, ' ');
}

void Utf8XmlStream::closeStartTag()
{
    if (!m_inStartTag)
        return;
    m_out.append('>');
    m_inStartTag = false;
}

void Utf8XmlStream::writeComment(const QString &text)
{
    closeStartTag();
    appendIndent(m_out, depth(), m_indent);
    m_out.append("<!--");
    appendClean(m_out, text);
    m_out.append("-->");
}

void Utf8XmlStream::writeStartElement(const QString &name)
{
    closeStartTag();
    appendIndent(m_out, depth(), m_indent);
    m_out.append('<');
    appendClean(m_out, name);
    m_open.append(name);
    m_inStartTag = true;
}

void Utf8XmlStream::writeAttribute(const QString &name, const QString &value)
{
    m_out.append(' ');
    appendClean(m_out, name);
    m_out.append("=\"");
    appendEscaped(m_out, value);
    m_out.append('"');
}

void Utf8XmlStream::writeRawChildren(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    closeStartTag();
    m_out.append(bytes);
}

void Utf8XmlStream::writeEndElement()
{
    if (m_open.isEmpty())
        return;
    const QString name = m_open.takeLast();
    if (m_inStartTag) {
        m_out.append("/>");
        m_inStartTag = false;
        return;
    }
    appendIndent(m_out, depth(), m_indent);
    m_out.append("</");
    appendClean(m_out, name);
    m_out.append('>');
}

void Utf8XmlStream::writeEndDocument()
{
    while (!m_open.isEmpty())
        writeEndElement();
    m_out.append('\n');
}
