/*
 * Declares the interface that vote bases use to feed one question: adding votes, changing status,
 * setting base-side IDs, and registering usage while they work. The identity values are const and
 * set once by the constructor. Only the status changes afterwards, and it is atomic so that bases
 * on their own threads and the main thread can read it without a lock.
 */
#pragma once

#include "votemodel/ivoteconstants.h"

#include <QUuid>

#include <atomic>

class ISppProgress;
class IVoteElement;

// The side of a vote session that vote bases see.
class IVoteSessionMutators
{
public:
    enum VoteStatus : qint32 { NotStarted = 0, Starting = 1, Running = 2, Stopping = 3, Finished = 4 };

    IVoteSessionMutators(VoteSessionID id, IVoteConstants::VoteMode mode, int numOfQuestions, int quizID,
                         ISppProgress *sppProgress);
    virtual ~IVoteSessionMutators() = default;

    // Takes ownership of the vote, filters, counts and announces it. Thread-safe.
    virtual void addVote(IVoteElement *vote) = 0;
    virtual void setVoteStatus(VoteStatus status) = 0;
    virtual VoteStatus getVoteStatus() const = 0;
    virtual bool isVoteFinished() const = 0;
    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    virtual int getNumOfQuestions() const = 0;
    virtual int getQuizID() const = 0;
    virtual VoteSessionID getVoteSessionID() const = 0;
    virtual void setBaseSessionID(const BaseSessionID &id, const BaseIdx &baseIdx) = 0;
    virtual BaseSessionID getBaseSessionID(const BaseIdx &baseIdx) const = 0;
    virtual void setBaseQuestionNumber(const BaseQuestionNumber &number, const BaseIdx &baseIdx) = 0;
    virtual BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &baseIdx) const = 0;
    virtual void setQuestionUuid(const QUuid &uuid) = 0;
    virtual QUuid getQuestionUuid() const = 0;
    // Bases register while they feed the question from their own threads.
    virtual void registerUsage() = 0;
    virtual void unregisterUsage() = 0;

protected:
    const VoteSessionID m_voteSessionID;
    const IVoteConstants::VoteMode m_voteMode;
    const int m_numOfQuestions;
    const int m_quizID;
    // Only the pointer is fixed; the progress object it points to can still change.
    ISppProgress *const m_sppProgress;
    // Every session starts NotStarted, whatever the constructor is given.
    std::atomic<VoteStatus> m_voteStatus{NotStarted};
};
