/*
 * Drives HistogramData over a VoteMap of RichQClickerAnswer records built by the fixture, then
 * checks the JSON-like text, the range and interval labels, the statistics, and what each record
 * is told about its bin. Records get ids R000, R001 and so on, a numeric value and a Registered
 * property, and the fixture owns and deletes them. HistogramData holds pointers to the map and the
 * settings and caches its results, so a test that changes the map marks it with
 * setHistoToBeRecomputed before reading again.
 */
#include "votemodel/histogramdata.h"

#include "settings/tallyosettings.h"
#include "votemodel/richqclickeranswer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class HistogramDataTest : public ::testing::Test
{
protected:
    ~HistogramDataTest() override { qDeleteAll(votes); }

    // Deletes the previous records before refilling, so a HistogramData still holding the map must
    // be marked for recomputation before it reads; a missing registered flag means not registered.
    void setAnswers(const QList<double> &values, const QList<bool> &registered = {})
    {
        qDeleteAll(votes);
        votes.clear();
        for (int i = 0; i < values.size(); ++i) {
            // Zero-padded to three digits: index 1 gives R001.
            const QString id = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            auto *record = new RichQClickerAnswer(id, QString::number(values.at(i)), QString::number(values.at(i)),
                                                  values.at(i));
            record->setProperty("Registered", registered.value(i, false) ? "1" : "0");
            votes.insert(id, record);
        }
    }
    // Counts the records the histogram marked as placed in a bin.
    int inBins() const
    {
        int placed = 0;
        for (const RichQClickerAnswer *record : votes)
            placed += record->isInHistogram() ? 1 : 0;
        return placed;
    }

    TallyoSettings settings;
    VoteMap votes;
};
}

// Values 2, 4 and 3 span 2 to 4, so each of three bins is 2/3 wide; the mean is 3 and the sample
// deviation is 1, from squared deviations 1+1+0 over n-1=2. The last interval is closed, so 4
// lands in it.
TEST_F(HistogramDataTest, TextOfThreeAnswersInThreeBins)
{
    setAnswers({2, 4, 3});
    HistogramData histogram(&votes, &settings, 3);
    EXPECT_EQ(histogram.getHistogramDataJSON(3),
              "{mean: \"3\",median: 3,stdev: \"1\",binNum: 3,numInHisto: 3,totalVotesRegistered: 3,totalVotes: 3,"
              "min: 2,max: 4,showStat: 0,binTicks: [\"2\",\"2.66667\",\"3.33333\",\"4\"],histoValues: [1,1,1],"
              "chartData: [{key:\"2\", value:1},{key:\"2.66667\", value:1},{key:\"3.33333\", value:1}]}");
    BinListQString intervals;
    BinListQString lower;
    histogram.getIntervals(intervals, lower);
    EXPECT_EQ(intervals, (QStringList{"[2 ; 2.66667[", "[2.66667 ; 3.33333[", "[3.33333 ; 4]"}));
    EXPECT_EQ(lower, (QStringList{"2", "2.66667", "3.33333"}));
    // A record's used answer becomes the lower edge of its bin: the value 4 is shown as 3.33333.
    EXPECT_EQ(votes.value("R001")->getUsedAnswer(), "3.33333");
}

TEST_F(HistogramDataTest, EmptyHistogram)
{
    HistogramData histogram(&votes, &settings, 3);
    EXPECT_EQ(histogram.getHistogramDataJSON(0),
              "{mean: \"0\",median: 0,stdev: \"0\",binNum: 3,numInHisto: 0,totalVotesRegistered: 0,totalVotes: 0,"
              "min: 0,max: 0,showStat: 0,binTicks: [],histoValues: [],chartData: []}");
    // With no answers getIntervals leaves both lists as they were.
    BinListQString intervals{"kept"};
    BinListQString lower;
    histogram.getIntervals(intervals, lower);
    EXPECT_EQ(intervals, QStringList{"kept"});
}

// Every counted answer lands in a bin, including equal answers of 0 or below.
TEST_F(HistogramDataTest, RangeAndPlacement)
{
    // A lone value or all-equal values widen the range by a tenth of their size on each side, or
    // by 1 around zero, and fall in the middle bin: 5 gives 4.5 to 5.5, -2 gives -2.2 to -1.8.
    const struct {
        QList<double> values;
        int bins;
        double min;
        double max;
        QList<int> counts;
    } cases[] = {
        {{5}, 3, 4.5, 5.5, {0, 1, 0}},
        {{1, 1, 1}, 3, 0.9, 1.1, {0, 3, 0}},
        {{1, 7, 4}, 3, 1, 7, {1, 1, 1}},
        {{0}, 3, -1, 1, {0, 1, 0}},
        {{0, 0}, 5, -1, 1, {0, 0, 2, 0, 0}},
        {{-2}, 3, -2.2, -1.8, {0, 1, 0}},
        {{-2, -2, -2}, 5, -2.2, -1.8, {0, 0, 3, 0, 0}},
    };
    for (const auto &c : cases) {
        setAnswers(c.values);
        HistogramData histogram(&votes, &settings, c.bins);
        histogram.changeBinNumber(c.bins);
        EXPECT_DOUBLE_EQ(histogram.min(), c.min) << c.values.first();
        EXPECT_DOUBLE_EQ(histogram.max(), c.max) << c.values.first();
        EXPECT_EQ(histogram.getVisualizedTotalVotes(), unsigned(c.values.size())) << c.values.first();
        EXPECT_EQ(inBins(), c.values.size());
        const QString text = histogram.getHistogramDataJSON(0);
        QStringList counts;
        for (int count : c.counts)
            counts << QString::number(count);
        EXPECT_TRUE(text.contains(QStringLiteral("histoValues: [%1]").arg(counts.join(','))))
            << text.toStdString();
    }
}

// Thirty answers of 10, 11 and 12 plus one of 1000: the outlier stays out of the bins and the
// visualised count, keeps its own text and index -1, yet counts in the total and the mean, and the
// range is centred on the median.
TEST_F(HistogramDataTest, SpreadFromFourAnswersLeavesOutliersOut)
{
    QList<double> values;
    double sum = 0;
    for (int i = 0; i < 30; ++i) {
        values << 10 + i % 3;
        sum += 10 + i % 3;
    }
    values << 1000;
    sum += 1000;
    setAnswers(values);
    HistogramData histogram(&votes, &settings, 5);
    EXPECT_EQ(histogram.getTotalVotes(), 31u);
    EXPECT_EQ(histogram.getVisualizedTotalVotes(), 30u);
    EXPECT_NEAR(histogram.max() + histogram.min(), 2 * histogram.median(), 1e-9);
    const RichQClickerAnswer *outlier = votes.value("R030");
    EXPECT_FALSE(outlier->isInHistogram());
    EXPECT_EQ(outlier->getHistogramIndex(), -1);
    EXPECT_EQ(outlier->getUsedAnswer(), "1000");
    EXPECT_DOUBLE_EQ(histogram.mean(), sum / 31);
}

TEST_F(HistogramDataTest, StatisticsOfTwoToFourAnswers)
{
    setAnswers({1, 3});
    HistogramData two(&votes, &settings, 3);
    two.getHistogramDataJSON(2);
    EXPECT_DOUBLE_EQ(two.median(), 0);
    // Sample deviation of 1 and 3: squared deviations 1+1 over n-1=1, so the square root of 2.
    EXPECT_DOUBLE_EQ(two.stdev(), std::sqrt(2.0));
    setAnswers({1, 3, 8});
    HistogramData three(&votes, &settings, 3);
    three.getHistogramDataJSON(3);
    EXPECT_DOUBLE_EQ(three.median(), 8);
}

// With only registered answers shown, unregistered records count in the total but not in the view,
// and get index -1.
TEST_F(HistogramDataTest, RegisteredOnlyView)
{
    setAnswers({2, 4, 3}, {false, false, false});
    settings.setLMSOnlyRegistered(true);
    HistogramData histogram(&votes, &settings, 3);
    EXPECT_EQ(histogram.getTotalVotes(), 3u);
    EXPECT_EQ(histogram.getVisualizedTotalVotes(), 0u);
    EXPECT_TRUE(histogram.getVisualizedDataSource().isEmpty());

    // setAnswers replaced the records the histogram points at, so recomputation is marked before
    // reading.
    setAnswers({2, 4, 3}, {true, false, true});
    histogram.setHistoToBeRecomputed();
    EXPECT_EQ(histogram.getVisualizedTotalVotes(), 2u);
    EXPECT_EQ(votes.value("R001")->getHistogramIndex(), -1);
}

// Six significant digits, switching to an upper-case exponent with two digits for large and small
// values.
TEST_F(HistogramDataTest, TickTexts)
{
    HistogramData histogram(&votes, &settings, 3);
    EXPECT_EQ(histogram.tickDoubleAsQString(2.6666666), "2.66667");
    EXPECT_EQ(histogram.tickDoubleAsQString(1234567), "1.23457E+06");
    EXPECT_EQ(histogram.tickDoubleAsQString(0.00001), "1E-05");
}

TEST_F(HistogramDataTest, RecomputesOnlyWhenMarked)
{
    setAnswers({2, 4, 3});
    HistogramData histogram(&votes, &settings, 3);
    EXPECT_EQ(histogram.getTotalVotes(), 3u);
    // The map takes ownership and the fixture deletes it; the totals keep the cached 3 until
    // recomputation is marked.
    auto *extra = new RichQClickerAnswer("R999", "9", "9", 9);
    votes.insert("R999", extra);
    EXPECT_EQ(histogram.getTotalVotes(), 3u);
    histogram.setHistoToBeRecomputed();
    EXPECT_EQ(histogram.getTotalVotes(), 4u);
}
