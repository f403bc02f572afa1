#include <gtest/gtest.h>

#include "chart/chartentries.h"
#include "qtprinters.h"

namespace {

QStringList texts(const QList<StringIntPair> &entries)
{
    QStringList result;
    for (const StringIntPair &entry : entries)
        result << entry.first;
    return result;
}

TEST(ChartEntriesTest, windowOfFive)
{
    struct Case {
        int n;
        unsigned int start;
        unsigned int indexBefore;
        int first;
        unsigned int indexAfter;
    } cases[] = {
        {3, 0, 4, 0, 0},    // five or fewer: everything, index 0
        {5, 2, 2, 0, 0},
        {12, 0, 0, 0, 0},   // first redraw: entries 1 to 5
        {12, 7, 7, 7, 7},   // entries 8 to 12
        {12, 8, 8, 7, 7},   // one step past the end keeps the last five
        {12, 30, 30, 7, 7},
        {12, 0, 7, 0, 7},   // a start of 0 leaves a scroll position above 0 alone
    };
    for (const Case &c : cases) {
        unsigned int index = c.indexBefore;
        EXPECT_EQ(ChartEntries::windowStart(c.n, c.start, index), c.first) << c.n << " from " << c.start;
        EXPECT_EQ(index, c.indexAfter) << c.n << " from " << c.start;
    }
}

TEST(ChartEntriesTest, numericAnswersByPopularityOrByValue)
{
    const QMap<QString, int> counts{{"2", 5}, {"10", 5}, {"3", 7}};
    EXPECT_EQ(texts(ChartEntries::popularEntries(counts)), QStringList({"3", "2", "10"}));
    EXPECT_EQ(texts(ChartEntries::numericEntries(counts).values()), QStringList({"2", "3", "10"}));
}

TEST(ChartEntriesTest, equalValuesKeepOneEntry)
{
    const QMap<QString, int> counts{{"2", 1}, {"2.0", 1}, {"x", 1}};
    // By value: the later text replaces the earlier; a text that is no number counts as 0.
    EXPECT_EQ(texts(ChartEntries::numericEntries(counts).values()), QStringList({"x", "2.0"}));
    // By popularity: of equal count and value, the first in text order.
    EXPECT_EQ(texts(ChartEntries::popularEntries(counts)), QStringList({"x", "2"}));
}

TEST(ChartEntriesTest, cutAndLongestLabel)
{
    QMap<QString, int> counts;
    for (const QString key : {"a", "bb", "c", "d", "e", "f", "longest"})
        counts.insert(key, 1);
    EXPECT_EQ(ChartEntries::longestLabel(counts), 7);
    EXPECT_EQ(ChartEntries::cut(counts, 2).keys(), QStringList({"c", "d", "e", "f", "longest"}));
    const QList<StringIntPair> entries{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}};
    EXPECT_EQ(texts(ChartEntries::cut(entries, 1)), QStringList({"b", "c", "d", "e", "f"}));
}

} // namespace
