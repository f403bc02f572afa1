/*
 * Filters text down to the characters XML 1.0 allows by walking it once with scan(). scan()
 * reports each kept character or surrogate pair and whether anything was dropped; isClean() uses
 * only that flag, and clean() copies the kept runs.
 */
#include "xmlsafetext.h"

namespace {

bool allowedBmp(ushort c)
{
    // Below U+0020 only tab, line feed and carriage return pass; a vertical tab (0x0B) is dropped.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Calls keep(i, length) for every run of text XML allows, in order.
template<typename Keep>
bool scan(const QString &text, Keep keep)
{
    bool clean = true;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate is kept only with the low surrogate right after it, and both go out
            // as one run of length 2.
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                keep(i, 2);
                ++i;
                continue;
            }
            clean = false;
            continue;
        }
        if (QChar::isLowSurrogate(c) || !allowedBmp(c)) {
            clean = false;
            continue;
        }
        keep(i, 1);
    }
    return clean;
}

} // namespace

QString XmlSafeText::clean(const QString &text)
{
    // Text with nothing to drop is returned as it is, so the common case builds no new string.
    if (isClean(text))
        return text;
    QString out;
    out.reserve(text.size());
    scan(text, [&](int i, int len) { out.append(text.constData() + i, len); });
    return out;
}

bool XmlSafeText::isClean(const QString &text)
{
    return scan(text, [](int, int) {});
}
