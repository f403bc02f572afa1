#include "widecharacterreferences.h"

namespace {

struct KeptAsWritten
{
    QLatin1String open;
    QLatin1String close;
};

const KeptAsWritten keptAsWritten[] = {
    {QLatin1String("<!--"), QLatin1String("-->")},
    {QLatin1String("<![CDATA["), QLatin1String("]]>")},
    {QLatin1String("<?"), QLatin1String("?>")},
};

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

// The end of a section kept as written that starts at from; -1 when none does.
int keptSectionEnd(const QString &text, int from)
{
    const QStringRef rest = text.midRef(from);
    for (const KeptAsWritten &kept : keptAsWritten) {
        if (!rest.startsWith(kept.open))
            continue;
        const int close = text.indexOf(kept.close, from + kept.open.size());
        return close < 0 ? text.size() : close + kept.close.size();
    }
    return -1;
}

} // namespace

bool WideCharacterReferences::decode(QString &text)
{
    if (!text.contains(QLatin1String("&#")))
        return true;
    QString out;
    out.reserve(text.size());
    bool decoded = false;
    bool declaration = false;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            const int end = keptSectionEnd(text, i);
            if (end >= 0) {
                out.append(text.midRef(i, end - i));
                i = end;
                continue;
            }
            declaration = declaration || text.midRef(i).startsWith(QLatin1String("<!DOCTYPE"));
        } else if (c == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('#')) {
            uint value = 0;
            const int length = readReference(text, i, &value);
            if (length > 0 && value > 0xFFFF) {
                if (value > lastCodePoint)
                    return false;
                out.append(QChar(QChar::highSurrogate(value)));
                out.append(QChar(QChar::lowSurrogate(value)));
                decoded = true;
                i += length;
                continue;
            }
        }
        out.append(c);
        ++i;
    }
    if (!decoded)
        return true;
    if (declaration)
        return false;
    text = out;
    return true;
}
