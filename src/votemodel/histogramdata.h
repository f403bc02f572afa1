/*
 * Declares a histogram whose derived fields are rebuilt all at once by the unlocked recompute. The
 * public getters guard that rebuild with m_lock or with the atomic flag. The inline statistic
 * accessors read the fields with no locking.
 */
#pragma once

#include "votemodel/votetypes.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <shared_mutex>

class TallyoSettings;

// Groups the numeric answers of one poll into bins and computes their
// statistics. Reads the answer totals' record map, whose owner holds its own
// lock around every call that recomputes.
class HistogramData final
{
public:
    HistogramData(VoteMap *votes, TallyoSettings *settings, int binNumber);
    HistogramData(const HistogramData &) = delete;
    HistogramData &operator=(const HistogramData &) = delete;

    // The caller must hold m_lock or otherwise keep other rebuilds out. Every derived field is
    // cleared and refilled.
    void recomputeHistogramFromSratchUnlocked();
    QString getHistogramDataJSON(unsigned int totalVotes);
    void changeBinNumber(int binNumber);
    // This only marks the histogram stale. The next getTotalVotes, getVisualizedTotalVotes or
    // getVisualizedDataSource call rebuilds it.
    void setHistoToBeRecomputed() { m_toBeRecomputed.store(true); }
    unsigned int getTotalVotes();
    unsigned int getVisualizedTotalVotes();
    VoteSummary getVisualizedDataSource();
    void getIntervals(BinListQString &intervals, BinListQString &lowerTicks) const;
    QString tickDoubleAsQString(const double &value) const;

    double mean() const { return m_mean; }
    double median() const { return m_median; }
    double stdev() const { return m_stdev; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    int binNumber() const { return m_binNumber; }

private:
    void recomputeIfNeeded();
    bool registeredOnly() const;
    bool showStat() const;
    void computeRange(const QList<double> &values);
    void buildEdges();
    void placeAnswers(const VoteMap &counted);

    VoteMap *m_votes;
    TallyoSettings *m_settings;
    int m_binNumber;
    mutable std::shared_mutex m_lock;
    QList<double> m_tickValues;
    QStringList m_binTicks;
    QList<int> m_histoValues;
    VoteSummary m_countsByTick;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_mean = 0.0;
    double m_median = 0.0;
    double m_stdev = 0.0;
    int m_totalVotesRegistered = 0;
    unsigned int m_numInHisto = 0;
    unsigned int m_answerCount = 0;
    // Below this many counted answers, or when all values are equal, the range is not widened by
    // the deviation.
    const int m_minAnswersForSpread = 4;
    // The number of standard deviations on each side of the median that bound the display range.
    const int m_spreadFactor = 4;
    std::atomic<bool> m_toBeRecomputed{true};
};
