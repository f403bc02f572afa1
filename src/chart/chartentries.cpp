/*
 * Turns a map of answer text to vote count into the bars the results chart draws. popularEntries
 * orders numeric answers by count and numericEntries by parsed value; windowStart and the cut
 * overloads then pick the run of at most WindowSize bars that is shown. windowStart clamps the
 * caller's scroll position and returns the first index for cut, so both should be given the same
 * entry count n.
 */
#include "chart/chartentries.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Keeps the entries at positions first to first + 4 in the map's key order. Example: with keys
// a..g and first 2, the result is c..g; a first past the end gives an empty map.
template <typename Map>
Map cutMap(const Map &map, int first)
{
    Map result;
    int index = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it, ++index) {
        if (index >= first && index < first + ChartEntries::WindowSize)
            result.insert(it.key(), it.value());
    }
    return result;
}

} // namespace

QList<StringIntPair> ChartEntries::popularEntries(const QMap<QString, int> &counts)
{
    // Groups the answers under their count. QMap keys ascend, so the loop below walks back from
    // cend to put the highest count first.
    QMap<int, QStringList> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount[it.value()].append(it.key());

    QList<StringIntPair> entries;
    for (auto it = byCount.cend(); it != byCount.cbegin();) {
        --it;
        const QStringList &answers = it.value();
        if (answers.size() == 1) {
            entries.append(StringIntPair(answers.first(), it.key()));
            continue;
        }
        QMap<double, QString> byValue;
        for (const QString &answer : answers) {
            const double value = answer.toDouble();
            if (!byValue.contains(value))
                byValue.insert(value, answer);
        }
        for (const QString &answer : byValue)
            entries.append(StringIntPair(answer, it.key()));
    }
    return entries;
}

QMap<double, StringIntPair> ChartEntries::numericEntries(const QMap<QString, int> &counts)
{
    QMap<double, StringIntPair> entries;
    // Counts are not summed: of "2" and "2.0", both keyed 2.0, only "2.0" survives, with its own
    // count.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries.insert(it.key().toDouble(), {it.key(), it.value()});
    return entries;
}

int ChartEntries::windowStart(int n, unsigned int start, unsigned int &currentIndex)
{
    if (n <= WindowSize) {
        currentIndex = 0;
        return 0;
    }
    // The sum is widened to 64 bits so a huge start cannot wrap. Example: n = 8, start = 6 gives 8
    // < 11, so the start and currentIndex become 3; with start = 2, 2 is returned and currentIndex
    // is left alone.
    if (qint64(n) < qint64(start) + WindowSize) {
        currentIndex = unsigned(n - WindowSize);
        return n - WindowSize;
    }
    return int(start);
}

int ChartEntries::longestLabel(const QMap<QString, int> &counts)
{
    int longest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        longest = std::max(longest, int(it.key().size()));
    return longest;
}

int ChartEntries::longestLabel(const QList<StringIntPair> &entries)
{
    int longest = 0;
    for (const StringIntPair &entry : entries)
        longest = std::max(longest, int(entry.first.size()));
    return longest;
}

QMap<QString, int> ChartEntries::cut(const QMap<QString, int> &counts, int first)
{
    return cutMap(counts, first);
}

QMap<double, StringIntPair> ChartEntries::cut(const QMap<double, StringIntPair> &entries, int first)
{
    return cutMap(entries, first);
}

QList<StringIntPair> ChartEntries::cut(const QList<StringIntPair> &entries, int first)
{
    // mid clamps at the end, so fewer than five remaining entries give just those, and a first
    // past the end gives an empty list.
    return entries.mid(first, WindowSize);
}
