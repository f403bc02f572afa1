#include "widecharacterreferences.h"

#include "gradebook/model/xmlkeptsections.h"

#include <QXmlStreamReader>

namespace {

constexpr uint lastCodePoint = 0x10FFFF;

int digitValue(QChar c, bool hex)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (hex && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The length of the reference "&#...;" at from (0 when there is none) and
// its value, held at lastCodePoint + 1 for anything larger.
int readReference(const QString &text, int from, uint *value)
{
    int i = from + 2;
    const bool hex = i < text.size() && text.at(i) == QLatin1Char('x');
    if (hex)
        ++i;
    const int digits = i;
    quint64 v = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text.at(i), hex);
        if (d < 0)
            break;
        v = qMin<quint64>(v * (hex ? 16 : 10) + uint(d), lastCodePoint + 1);
    }
    if (i == digits || i >= text.size() || text.at(i) != QLatin1Char(';'))
        return 0;
    *value = uint(v);
    return i + 1 - from;
}

using ReferenceTest = bool (*)(uint);

// Whether a reference that passes the test stands anywhere in the text,
// sections kept as written included.
bool anyReferenceAnywhere(const QString &text, ReferenceTest test)
{
    for (int i = text.indexOf(QLatin1String("&#")); i >= 0; i = text.indexOf(QLatin1String("&#"), i + 2)) {
        uint value = 0;
        if (readReference(text, i, &value) > 0 && test(value))
            return true;
    }
    return false;
}

// Outside a document type declaration every "<" of a document starts
// markup, so a plain walk finds the sections kept as written; a literal or
// the internal subset of a declaration can hold "<?" or "<!--" as text. The
// XML reader tells whether the prolog holds one. It reads the first start
// tag whole before it shows it, so the references are made plain text for it:
// one it would refuse there must not hide what stands before.
bool prologHasNoDoctype(const QString &text)
{
    QString probe = text;
    probe.replace(QLatin1String("&#"), QLatin1String("&amp;#"));
    QXmlStreamReader reader(probe);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return false;
        case QXmlStreamReader::StartElement:
            return true;
        default:
            break;
        }
    }
    // A document cut short before its first element holds no whole
    // declaration, and the parser refuses it anyway; a prolog the reader
    // cannot read may hold one.
    return reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
}

// The next reference at or after from where the parser resolves it: at and
// length say where it stands.
bool nextResolvedReference(const QString &text, int from, int *at, int *length, uint *value)
{
    int i = from;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            const int end = XmlKeptSections::endOf(text, i);
            if (end >= 0) {
                i = end;
                continue;
            }
        } else if (c == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('#')) {
            const int n = readReference(text, i, value);
            if (n > 0) {
                *at = i;
                *length = n;
                return true;
            }
        }
        ++i;
    }
    return false;
}

bool isWideReference(uint value)
{
    return value > 0xFFFF;
}

bool isSurrogateReference(uint value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}

// Rewrites the references that pass the test where the parser resolves
// them: rewrite appends what stands for one to out and may move from past
// more of the text. False, with the text as it was, when rewrite refuses one
// or the prolog holds a document type declaration.
template <typename Rewrite>
bool rewriteResolvedReferences(QString &text, ReferenceTest test, Rewrite rewrite)
{
    if (!anyReferenceAnywhere(text, test))
        return true;
    if (!prologHasNoDoctype(text))
        return false;
    QString out;
    out.reserve(text.size());
    int from = 0;
    int at = 0;
    int length = 0;
    uint value = 0;
    while (nextResolvedReference(text, from, &at, &length, &value)) {
        out.append(text.midRef(from, at - from));
        from = at + length;
        if (!test(value)) {
            out.append(text.midRef(at, length));
            continue;
        }
        if (!rewrite(value, &from, &out))
            return false;
    }
    out.append(text.midRef(from));
    text = out;
    return true;
}

} // namespace

bool WideCharacterReferences::decode(QString &text)
{
    return rewriteResolvedReferences(text, isWideReference, [](uint value, int *, QString *out) {
        if (value > lastCodePoint)
            return false;
        out->append(QChar(QChar::highSurrogate(value)));
        out->append(QChar(QChar::lowSurrogate(value)));
        return true;
    });
}

bool WideCharacterReferences::joinSurrogatePairs(QString &text)
{
    const QString &in = text;
    return rewriteResolvedReferences(text, isSurrogateReference, [&in](uint value, int *from, QString *out) {
        uint low = 0;
        const int lowLength = in.midRef(*from).startsWith(QLatin1String("&#")) ? readReference(in, *from, &low) : 0;
        if (!QChar::isHighSurrogate(value) || lowLength == 0 || !QChar::isLowSurrogate(low))
            return false;
        out->append(QStringLiteral("&#x") + QString::number(QChar::surrogateToUcs4(ushort(value), ushort(low)), 16)
                    + QLatin1Char(';'));
        *from += lowLength;
        return true;
    });
}
