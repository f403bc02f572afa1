/*
 * Finds where a comment, CDATA section or processing instruction that opens at a given index ends,
 * by matching its opener and then searching for its closer.
 */
#include "xmlkeptsections.h"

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

} // namespace

int XmlKeptSections::endOf(const QString &text, int from)
{
    const QStringRef rest = text.midRef(from);
    for (const KeptAsWritten &kept : keptAsWritten) {
        if (!rest.startsWith(kept.open))
            continue;
        // Searching from past the opener keeps "<!-->" from being taken as closed by its own
        // dashes.
        const int close = text.indexOf(kept.close, from + kept.open.size());
        return close < 0 ? text.size() : close + kept.close.size();
    }
    return -1;
}
