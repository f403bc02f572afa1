#pragma once

#include "votemodel/ivoteconstants.h"
#include "votemodel/quizprogress.h"

#include <QMap>
#include <QSet>

#include <atomic>
#include <shared_mutex>

class HistogramData;
class ISppProgress;
class IVoteElement;
class IVoteSession;
class TallyoSettings;

// The counting core of one poll: one counted answer per remote (per remote and
// question in self-paced polling), the counts per answer for all and for
// registered remotes, and the numeric histogram.
//
// Every count and record is guarded by one non-recursive read-write lock.
// Lock order: the vote session's lock, then this lock, then the histogram's,
// then the stack's registered-remote lock.
class TotalAnswers final
{
public:
    TotalAnswers(IVoteSession *owner, TallyoSettings *settings);
    ~TotalAnswers();
    TotalAnswers(const TotalAnswers &) = delete;
    TotalAnswers &operator=(const TotalAnswers &) = delete;

    void createDefaultContainer();

    void addAnswer(IVoteElement *vote, int numberOfQuestions, int quizId, ISppProgress *progress);
    void addAnswer(const QClickerID &clickerID, const QVoteAnswer &usedAnswer, int question, int numberOfQuestions,
                   int unused, ISppProgress *progress);
    void removeAnswer(const QClickerID &clickerID, const QVoteAnswer &usedAnswer, const bool &dropEmptyRows,
                      int question, int numberOfQuestions);
    // Sets an answer's count with no remote attached (anonymous questions on resume).
    void insertAnswers(QString answer, unsigned int count, int, int);

    unsigned int getPrecision() const;
    void setPrecision(unsigned int precision);
    void changePrecision(const int &precision, int question, int numberOfQuestions, int quizId,
                         ISppProgress *progress);
    void setCorrectAnswer(const QVoteAnswer &answer);
    void unSetCorrectAnswer(const QVoteAnswer &answer);

    unsigned int getTotalNumberOfVotes();
    unsigned int getVisualizedTotalVotes();
    unsigned int getVisualizedTotalVotes(int question);
    VoteSummary getVisualizedDataSource();
    VoteSummary getVisualizedDataSource(int question);
    QString getHistogramDataJSON(unsigned int bins);
    const HistogramData *refHistogramDataConst() const { return m_histogramData; }
    QVoteAnswer getUsedAnswer(QString clickerID) const;
    QVoteAnswer getUsedAnswer(QString clickerID, int question) const;
    QVoteAnswer getPrevUsedAnswer(QString clickerID) const;
    bool getQuizProgress(const QString &clickerID, QuizProgress &out) const;
    QString getAverageComplete() const;

    // The text under which a numeric value is counted at the current precision.
    QString studentInputToShowableAnswer(const double &value, const QString &text) const;
    // Cuts a decimal number text toward zero to the given significant figures.
    static QString cutToSignificantFigures(const double &value, int figures);

private:
    struct Counted {
        QVoteAnswer used;
        double value = 0.0;
        bool ok = true;
    };
    Counted usedAnswerOf(IVoteConstants::VoteMode mode, const QString &answer) const;
    // Trimmed and cut to the first alphaPrecision characters; an emoji counts as one.
    QString cutAlpha(const QString &answer) const;
    bool histogramView() const;
    bool registeredOnlyView() const;
    void countLocked(const QClickerID &clickerID, const QVoteAnswer &used, int question, int numberOfQuestions,
                     const QMap<int, QStringList> &answerKey, bool registered);
    void uncountLocked(const QClickerID &clickerID, const QVoteAnswer &used, bool dropEmptyRows, int question,
                       int numberOfQuestions, bool registered);
    void updateQuizProgressLocked(const QClickerID &clickerID, const QVoteAnswer &used, int question,
                                  int numberOfQuestions, const QMap<int, QStringList> &answerKey);
    static QMap<int, QStringList> answerKeyOf(ISppProgress *progress);
    static bool isSelfPacedCount(int question, int numberOfQuestions);

    VoteSummary m_voteSummary;
    QMap<int, VoteSummary> m_quizVoteSummary;
    VoteSummary m_registeredVoteSummary;
    QMap<int, VoteSummary> m_registeredQuizVoteSummary;
    QMap<QClickerID, QMap<int, QVoteAnswer>> m_quizAnswersByRemote;
    QMap<QClickerID, QMap<int, double>> m_quizScoresByRemote;
    QMap<QClickerID, QuizProgress> m_quizProgressByRemote;
    std::atomic<ISppProgress *> m_sppProgress{nullptr};
    int m_voteCount = 0;
    QMap<int, int> m_quizVotesByQuestion;
    int m_registeredVoteCount = 0;
    QMap<unsigned int, unsigned int> m_registeredVotesByQuestion;
    mutable std::shared_mutex m_lock;
    VoteMap m_voteMap;
    QMap<int, VoteMap> m_quizVoteMaps;
    IVoteSession *m_voteSession;
    TallyoSettings *m_settings;
    std::atomic<int> m_numericPrecision;
    std::atomic<int> m_binCount;
    std::atomic<int> m_alphaPrecision;
    QSet<QVoteAnswer> m_correctAnswers;
    HistogramData *m_histogramData = nullptr;
};
