/*
 * Declares the ordinary vote session, which implements IVoteSession with a chart-type flag, the
 * totals it owns and the set of correct answer texts.
 */
#pragma once

#include "votemodel/ivotesession.h"

#include <QSet>

// The vote session of an ordinary question or a self-paced quiz.
class VoteSession final : public IVoteSession
{
public:
    VoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, IVoteEvents *voteEvents,
                TallyoSettings *settings, IVoteSessionStack *voteSessionStack, int numOfQuestions, int quizID,
                ISppProgress *sppProgress);
    ~VoteSession() override;

    void addVote(IVoteElement *vote) override;
    void registerUsage() override;
    void unregisterUsage() override;

    // The session keeps ownership; the pointer is deleted with the session.
    TotalAnswers *ptrTotalAnswers() override { return m_totalAnswers; }
    void setCorrectAnswer(const QVoteAnswer &answer) override;
    void unsetCorrectAnswer(const QVoteAnswer &answer) override;
    QList<QString> getCorrectAnswers() const override;
    bool isACorrectAnswer(const QVoteAnswer &answer) const override;
    bool isRegisteredRemote(QClickerID clickerID) const override;
    int getPrecision() const override;
    void setPrecision(unsigned int precision) override;
    void callbackCompleteInsertion(IVoteElement *vote, QString clickerID) override;
    void callbackRejectInsertion(IVoteElement *vote, QString clickerID) override;
    void changePrecision(const int &precision, int question) override;
    bool isChartTypeNotHisto() const override { return m_chartTypeNotHisto.load(); }
    void setChartTypeNotHisto(const bool &notHisto, int question) override;
    void getQuizFullVoteListByClickerId(QString clickerID,
                                        QMap<int, QMap<QString, QList<IVoteElement *>>> &out) override;

    // Whether the text is one of the letters A to E in either case, untrimmed.
    static bool isValidMultipleChoiceAnswer(const QString &answer);

private:
    // The mode-specific acceptance test that addVote runs before a vote is counted.
    bool passesFilters(const IVoteElement &vote, const QString &answer) const;
    // Whether a vote of the given mode counts in this session's mode.
    bool isCountedMode(IVoteConstants::VoteMode voteMode) const;
    // Clears the correct marks, then recomputes the totals at the new precision; it is called only
    // after the range check in changePrecision.
    void applyPrecision(const int &precision, int question);

    // Atomic, so isChartTypeNotHisto can read it from any thread; true selects the non-histogram
    // numeric range of 1 to 8.
    std::atomic<bool> m_chartTypeNotHisto{true};
    TotalAnswers *m_totalAnswers = nullptr;
    // The answer texts marked correct; duplicates collapse into one entry.
    QSet<QString> m_correctAnswerSet;
};
