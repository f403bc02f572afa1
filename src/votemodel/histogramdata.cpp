/*
 * Bins the numeric answers of a vote map into equal-width bins and computes their statistics. A
 * full recompute first clears every derived field. It then keeps either all records or only
 * registered ones, derives the mean, median, standard deviation and display range, and builds the
 * tick edges. Finally it places each answer in a bin and writes that bin back to its record.
 * Public getters recompute either unconditionally under m_lock or only when the atomic flag is
 * set. The JSON builder copies ticks and counts under the lock and formats them after releasing
 * it.
 */
#include "votemodel/histogramdata.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "votemodel/richqclickeranswer.h"

#include <boost/accumulators/accumulators.hpp>
#include <boost/accumulators/statistics/count.hpp>
#include <boost/accumulators/statistics/max.hpp>
#include <boost/accumulators/statistics/mean.hpp>
#include <boost/accumulators/statistics/median.hpp>
#include <boost/accumulators/statistics/min.hpp>
#include <boost/accumulators/statistics/stats.hpp>
#include <boost/accumulators/statistics/sum.hpp>
#include <boost/accumulators/statistics/variance.hpp>


#include <cmath>
#include <mutex>

namespace acc = boost::accumulators;

namespace {
using Statistics = acc::accumulator_set<
    double, acc::stats<acc::tag::count, acc::tag::sum, acc::tag::min, acc::tag::max, acc::tag::mean,
                       acc::tag::median, acc::tag::variance>>;

// Joins texts as a quoted, comma-separated list: {"1","2.5"} gives "1","2.5", and an empty list
// gives an empty string.
QString quoted(const QStringList &texts)
{
    return texts.isEmpty() ? QString() : QLatin1Char('"') + texts.join(QStringLiteral("\",\"")) + QLatin1Char('"');
}
}

HistogramData::HistogramData(VoteMap *votes, TallyoSettings *settings, int binNumber)
    : m_votes(votes)
    , m_settings(settings)
    , m_binNumber(qMax(binNumber, 1))
{
    TYO7_DEBUG() << "HistogramData constructor";
    // The constructor recomputes without taking the lock, because no other caller can reach the
    // object yet.
    recomputeHistogramFromSratchUnlocked();
}

bool HistogramData::registeredOnly() const
{
    // With no settings, every record is counted.
    return m_settings && (m_settings->getLMSOnlyRegistered() || m_settings->getChartShowRegisteredRemoteOnly());
}

bool HistogramData::showStat() const
{
    return m_settings && m_settings->getShowMeanAndStd();
}

void HistogramData::computeRange(const QList<double> &values)
{
    Statistics statistics;
    for (double value : values)
        statistics(value);
    const int n = values.size();
    const double smallest = acc::min(statistics);
    const double largest = acc::max(statistics);
    // The callers pass a non-empty list, so count is never zero here.
    m_mean = acc::sum(statistics) / double(acc::count(statistics));
    if (n == 1) {
        m_median = smallest;
        m_stdev = 0.0;
    } else {
        m_median = acc::median(statistics);
        // The boost variance is the population variance, so it is scaled by n/(n-1) to get the
        // sample deviation. For values 1, 2, 3 the variance is 2/3, which times 3/2 gives 1, so
        // the deviation is 1.
        m_stdev = std::sqrt(double(n) * acc::variance(statistics) / double(n - 1));
    }
    if (largest == smallest) {
        // Ten percent either side; a zero gets a unit range so that it still
        // falls in a bin, and a negative value keeps its range ascending.
        const double v = smallest;
        // 10 gives [9, 11], -10 gives [-11, -9] and 0 gives [-1, 1].
        m_min = v > 0 ? 0.9 * v : (v < 0 ? 1.1 * v : -1.0);
        m_max = v > 0 ? 1.1 * v : (v < 0 ? 0.9 * v : 1.0);
    } else if (n < m_minAnswersForSpread) {
        m_min = smallest;
        m_max = largest;
    } else {
        // Otherwise the range is the median plus or minus four deviations, and answers outside it
        // drop out of the histogram. A median of 10 with a deviation of 1 gives [6, 14].
        m_min = m_median - m_spreadFactor * m_stdev;
        m_max = m_median + m_spreadFactor * m_stdev;
    }
}

void HistogramData::buildEdges()
{
    // There are m_binNumber + 1 edges. With a range of 0 to 10 and 5 bins, the ticks are 0, 2, 4,
    // 6, 8, 10.
    const double width = (m_max - m_min) / m_binNumber;
    for (int i = 0; i <= m_binNumber; ++i) {
        const double tick = m_min + i * width;
        m_tickValues.append(tick);
        const QString text = tickDoubleAsQString(tick);
        m_binTicks.append(text);
        // The counts are keyed by tick text and include the top edge, which never receives a
        // count.
        m_countsByTick.insert(text, 0);
    }
    for (int i = 0; i < m_binNumber; ++i)
        m_histoValues.append(0);
}

void HistogramData::placeAnswers(const VoteMap &counted)
{
    const double width = (m_max - m_min) / m_binNumber;
    for (RichQClickerAnswer *record : counted) {
        const double value = record->getNumericAnswer();
        const double position = (value - m_min) / width;
        // !(position >= 0) also rejects NaN. Values below m_min or above m_max get index -1 and no
        // used answer.
        if (!(position >= 0) || value > m_max) {
            record->setHistogramIndex(-1, false);
            continue;
        }
        ++m_numInHisto;
        // A value equal to m_max gives position == m_binNumber, which is clamped into the last
        // bin. With a range of 0 to 10, 5 bins and a value of 10, the position is 5, which lands
        // in bin 4.
        const int bin = qMin(int(std::floor(position)), m_binNumber - 1);
        m_histoValues[bin] += 1;
        record->setHistogramIndex(bin, true);
        // The record's used answer becomes the lower tick text of its bin.
        record->setUsedAnswer(m_binTicks.at(bin));
        m_countsByTick[m_binTicks.at(bin)] += 1;
    }
}

void HistogramData::recomputeHistogramFromSratchUnlocked()
{
    // The flag is cleared first, so a setHistoToBeRecomputed arriving during the rebuild leaves it
    // true and causes another rebuild.
    m_toBeRecomputed.store(false);
    m_tickValues.clear();
    m_binTicks.clear();
    m_histoValues.clear();
    m_countsByTick.clear();
    m_min = m_max = m_mean = m_median = m_stdev = 0.0;
    m_totalVotesRegistered = 0;
    m_numInHisto = 0;
    // This counts every record, including those the registered-only filter drops below.
    m_answerCount = m_votes ? unsigned(m_votes->size()) : 0u;
    TYO7_DEBUG() << "HistogramData recomputeHistogramFromSratch";
    if (!m_votes || m_votes->isEmpty())
        return;

    const bool onlyRegistered = registeredOnly();
    VoteMap counted;
    QList<double> values;
    for (RichQClickerAnswer *record : qAsConst(*m_votes)) {
        if (onlyRegistered && !record->doesPropertyMatch(QStringLiteral("Registered"), QStringLiteral("1")))
            continue;
        counted.insert(record->getClickerID(), record);
        values.append(record->getNumericAnswer());
    }
    // This is the number of records that passed the filter, whether or not they fall inside the
    // range.
    m_totalVotesRegistered = counted.size();
    if (counted.isEmpty())
        return;
    computeRange(values);
    buildEdges();
    placeAnswers(counted);
    TYO7_DEBUG() << "min =" << m_min << "; max =" << m_max << "; mean =" << m_mean << "; median =" << m_median
                 << "; std dev =" << m_stdev;
    TYO7_DEBUG() << m_tickValues << m_histoValues;
    TYO7_DEBUG() << "Shown in histo:" << m_numInHisto << "Not Shown:" << (m_totalVotesRegistered - int(m_numInHisto));
}

QString HistogramData::getHistogramDataJSON(unsigned int totalVotes)
{
    QStringList parts;
    QStringList ticks;
    QList<int> counts;
    {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        // The JSON path always rebuilds, whatever the flag says.
        recomputeHistogramFromSratchUnlocked();
        // The mean and standard deviation are emitted as quoted strings, while the median is a
        // bare number. All three use three significant digits.
        parts << QStringLiteral("mean: \"%1\"").arg(m_mean, 0, 'g', 3)
              << QStringLiteral("median: %1").arg(m_median, 0, 'g', 3)
              << QStringLiteral("stdev: \"%1\"").arg(m_stdev, 0, 'g', 3)
              << QStringLiteral("binNum: %1").arg(m_binNumber)
              << QStringLiteral("numInHisto: %1").arg(m_numInHisto)
              << QStringLiteral("totalVotesRegistered: %1").arg(m_totalVotesRegistered)
              << QStringLiteral("totalVotes: %1").arg(totalVotes)
              << QStringLiteral("min: %1").arg(m_min, 0, 'g', 6)
              << QStringLiteral("max: %1").arg(m_max, 0, 'g', 6)
              << QStringLiteral("showStat: %1").arg(showStat() ? 1 : 0);
        ticks = m_binTicks;
        counts = m_histoValues;
    }
    // Formatting here works on the copies, outside the lock.
    parts << QStringLiteral("binTicks: [%1]").arg(quoted(ticks));
    QStringList values;
    QStringList chartData;
    for (int b = 0; b < counts.size(); ++b) {
        values << QString::number(counts.at(b));
        // Each chart entry pairs a bin's lower tick with its count. The top tick has no entry,
        // since counts has one fewer element than ticks.
        chartData << QStringLiteral("{key:\"%1\", value:%2}").arg(ticks.at(b)).arg(counts.at(b));
    }
    parts << QStringLiteral("histoValues: [%1]").arg(values.join(QLatin1Char(',')))
          << QStringLiteral("chartData: [%1]").arg(chartData.join(QLatin1Char(',')));
    // The keys are unquoted, so the text is a JavaScript object literal rather than strict JSON.
    const QString text = QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    TYO7_DEBUG() << "JSON HERE" << text;
    return text;
}

void HistogramData::changeBinNumber(int binNumber)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_binNumber = qMax(binNumber, 1);
    recomputeHistogramFromSratchUnlocked();
}

void HistogramData::recomputeIfNeeded()
{
    // This fast path skips the lock when the flag is clear.
    if (!m_toBeRecomputed.load())
        return;
    std::unique_lock<std::shared_mutex> locker(m_lock);
    recomputeHistogramFromSratchUnlocked();
}

unsigned int HistogramData::getTotalVotes()
{
    recomputeIfNeeded();
    return m_answerCount;
}

unsigned int HistogramData::getVisualizedTotalVotes()
{
    recomputeIfNeeded();
    return m_numInHisto;
}

VoteSummary HistogramData::getVisualizedDataSource()
{
    recomputeIfNeeded();
    TYO7_DEBUG() << "totalVotesByResponse" << m_countsByTick;
    return m_countsByTick;
}

void HistogramData::getIntervals(BinListQString &intervals, BinListQString &lowerTicks) const
{
    // The tick list is empty until a recompute has counted at least one vote, and the outputs are
    // then left as they were.
    if (m_binTicks.isEmpty())
        return;
    lowerTicks = m_binTicks.mid(0, m_binTicks.size() - 1);
    const int bins = m_tickValues.size() - 1;
    for (int b = 0; b < bins; ++b) {
        // Every interval is half-open except the last, which is closed to match the clamp in
        // placeAnswers. Edges 0, 2, 4 give "[0 ; 2[" and "[2 ; 4]".
        const QString pattern = b + 1 < bins ? QStringLiteral("[%1 ; %2[") : QStringLiteral("[%1 ; %2]");
        intervals << pattern.arg(tickDoubleAsQString(m_tickValues.at(b)), tickDoubleAsQString(m_tickValues.at(b + 1)));
    }
}

QString HistogramData::tickDoubleAsQString(const double &value) const
{
    // Precision -1 gives the shortest form that round-trips, with an upper-case exponent when one
    // is used.
    return QStringLiteral("%1").arg(value, 0, 'G', -1);
}
