#pragma once

#include "chart/stringintpair.h"

#include <QList>
#include <QMap>
#include <QString>

// How the results chart turns answer counts into the bars it draws: the
// orders of numeric answers and the window of at most five bars that is
// shown of a longer list.
class ChartEntries final
{
public:
    static constexpr int WindowSize = 5;

    // Numeric answers by count, highest first; answers with equal counts in
    // ascending order of value, one entry per value.
    static QList<StringIntPair> popularEntries(const QMap<QString, int> &counts);
    // Numeric answers keyed by value (a text that is no number counts as 0);
    // of answers with equal value the one later in text order stays.
    static QMap<double, StringIntPair> numericEntries(const QMap<QString, int> &counts);

    // The first shown entry of n entries when the window starts at start,
    // and the scroll position that goes with it: 0 for five entries or
    // fewer, n - 5 when the window would run past the end, else unchanged.
    static int windowStart(int n, unsigned int start, unsigned int &currentIndex);

    // Longest text among the keys or answer texts, in characters.
    static int longestLabel(const QMap<QString, int> &counts);
    static int longestLabel(const QList<StringIntPair> &entries);

    // Cuts each collection to the window that starts at first.
    static QMap<QString, int> cut(const QMap<QString, int> &counts, int first);
    static QMap<double, StringIntPair> cut(const QMap<double, StringIntPair> &entries, int first);
    static QList<StringIntPair> cut(const QList<StringIntPair> &entries, int first);
};
