/*
 * Declares the shared base of a question session, the part that stores votes while subclasses do
 * the counting. Votes go into several tables: accepted and rejected tables for the whole question
 * and for each quiz question, a per-remote history of accepted votes, and a list of all votes.
 * Subclass addVote code fills these tables through the protected helpers. The snapshot accessors
 * return copies that are read from elsewhere. Start and stop times, the IDs for each base index
 * and the question UUID sit beside the tables, and the fixed identity and status come from
 * IVoteSessionMutators.
 */
#pragma once

#include "votemodel/ivotesessionmutators.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <QList>
#include <QMap>
#include <QTime>

#include <atomic>
#include <mutex>

class IVoteEvents;
class IVoteSessionStack;
class TallyoSettings;
class TotalAnswers;

// One question (or one whole self-paced quiz) of a class session.
//
// The vote tables are filled on the threads that deliver votes; every read
// of them from elsewhere goes through the snapshot accessors, which take the
// same lock as addVote.
class IVoteSession : public IVoteSessionMutators
{
public:
    using VoteTable = QMap<QString, IVoteElement *>;

    static const QString NoAnswer;

    // The mutator base has no default constructor, so the ID, mode, question count, quiz ID and
    // progress pointer go to it.
    IVoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, IVoteEvents *voteEvents,
                 TallyoSettings *settings, IVoteSessionStack *voteSessionStack, int numOfQuestions, int quizID,
                 ISppProgress *sppProgress);
    ~IVoteSession() override;

    void setVoteStatus(VoteStatus status) override;
    // The status is atomic, so it can be read from vote threads without taking m_votesLock.
    VoteStatus getVoteStatus() const override { return m_voteStatus.load(); }
    bool isVoteFinished() const override { return m_voteStatus.load() == Finished; }
    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    int getNumOfQuestions() const override { return m_numOfQuestions; }
    int getQuizID() const override { return m_quizID; }
    VoteSessionID getVoteSessionID() const override { return m_voteSessionID; }
    void setBaseSessionID(const BaseSessionID &id, const BaseIdx &baseIdx) override;
    BaseSessionID getBaseSessionID(const BaseIdx &baseIdx) const override;
    void setBaseQuestionNumber(const BaseQuestionNumber &number, const BaseIdx &baseIdx) override;
    BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &baseIdx) const override;
    void setQuestionUuid(const QUuid &uuid) override;
    QUuid getQuestionUuid() const override;

    virtual boost::posix_time::ptime getStartTime() const;
    virtual boost::posix_time::ptime getStopTime() const;
    virtual QString getStartTimeString() const;
    virtual QString getStopTimeString() const;
    virtual QTime timeToQTime(const boost::posix_time::ptime &t) const;
    virtual bool isAnonymous() const { return m_anonymous; }
    virtual TotalAnswers *ptrTotalAnswers() = 0;
    virtual void setCorrectAnswer(const QVoteAnswer &answer) = 0;
    virtual void unsetCorrectAnswer(const QVoteAnswer &answer) = 0;
    virtual QList<QString> getCorrectAnswers() const = 0;
    virtual bool isACorrectAnswer(const QVoteAnswer &answer) const = 0;
    virtual bool isRegisteredRemote(QClickerID clickerID) const;
    virtual int getPrecision() const = 0;
    virtual void setPrecision(unsigned int precision) = 0;
    virtual void callbackCompleteInsertion(IVoteElement *vote, QString clickerID) = 0;
    virtual void callbackRejectInsertion(IVoteElement *vote, QString clickerID) = 0;
    virtual void changePrecision(const int &precision, int question) = 0;
    virtual bool isChartTypeNotHisto() const = 0;
    virtual void setChartTypeNotHisto(const bool &notHisto, int question) = 0;
    // Appends every counted vote of the remote, newest first, to out[quiz question][clickerID].
    virtual void getQuizFullVoteListByClickerId(QString clickerID,
                                                QMap<int, QMap<QString, QList<IVoteElement *>>> &out) = 0;

    // A QString variant of setBaseSessionID, also kept per base index.
    void setQBaseSessionID(const QString &id, const BaseIdx &baseIdx);
    QBaseSessionID getQBaseSessionID(const BaseIdx &baseIdx) const;

    // Consistent copies of the vote tables.
    VoteTable acceptedVotesSnapshot() const;
    // The same kind of copy, restricted to the table of one quiz question.
    VoteTable acceptedVotesSnapshot(int quizQuestion) const;
    VoteTable rejectedVotesSnapshot() const;
    VoteTable rejectedVotesSnapshot(int quizQuestion) const;
    // Every counted vote of the remote, newest first.
    QList<IVoteElement *> acceptedVoteHistory(const QString &clickerID) const;
    QList<IVoteElement *> allVotesSnapshot() const;

protected:
    // Vote-thread side: callers hold m_votesLock.
    void appendVote(IVoteElement *vote);
    void markAccepted(IVoteElement *vote, const QString &clickerID);
    void markRejected(IVoteElement *vote, const QString &clickerID);
    void announce(IVoteElement *vote) const;

    TallyoSettings *settings() const { return m_settings; }
    IVoteSessionStack *voteSessionStack() const { return m_voteSessionStack; }
    IVoteEvents *voteEvents() const { return m_voteEvents; }

    // Serialises addVote and guards the tables below.
    mutable std::mutex m_votesLock;

private:
    VoteTable m_acceptedVotes;
    // One table for each quiz question, keyed by its number, for self-paced quizzes.
    QMap<int, VoteTable> m_quizAcceptedVotes;
    // A multimap, because one remote can have several accepted votes under the same clicker ID.
    QMultiMap<QString, IVoteElement *> m_acceptedVoteHistory;
    IVoteSessionStack *m_voteSessionStack;
    VoteTable m_rejectedVotes;
    QMap<int, VoteTable> m_quizRejectedVotes;
    boost::posix_time::ptime m_startTime;
    boost::posix_time::ptime m_stopTime;
    IVoteEvents *m_voteEvents;
    TallyoSettings *m_settings;
    QList<IVoteElement *> m_allVotes;
    const bool m_anonymous;
    // This map and the next are keyed by base index, so that each base keeps its own session ID
    // and question number.
    QMap<int, QString> m_baseSessionIDs;
    QMap<int, int> m_baseQuestionNumbers;
    QUuid m_questionUuid;
    // A second mutex, separate from m_votesLock; it is mutable so that const members can lock it.
    mutable std::mutex m_timesLock;
};
