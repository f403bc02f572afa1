/*
 * A test double for a vote session that turns each vote handed to it into a (clicker ID, answer)
 * pair of strings and keeps them in arrival order. It also holds a status, a question UUID and a
 * usage count. Every base-index query is answered with its question number. The vote list is
 * guarded by a mutex, and votes() returns a copy taken under that lock, while the usage count is
 * atomic.
 */
#pragma once

#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesessionmutators.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// One poll's vote session as the cloud base sees it: its question number,
// its status and the votes it was given (voter, answer).
class PollSession final : public IVoteSessionMutators
{
public:
    // The question number is also passed to the base as the vote session ID, so PollSession(1) is
    // built with session ID 1 and reports base question number 1.
    explicit PollSession(int questionNumber, IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice)
        : IVoteSessionMutators(static_cast<VoteSessionID>(questionNumber), mode, 0, 0, nullptr)
        , m_questionNumber(questionNumber)
    {
    }
    void addVote(IVoteElement *vote) override
    {
        // The session takes ownership of the vote, so the element is deleted when this method
        // returns, after its clicker ID and answer have been stored.
        std::unique_ptr<IVoteElement> owned(vote);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_votes.emplace_back(owned->getClickerID(), owned->getVoteAnswer());
    }
    void setVoteStatus(VoteStatus status) override { m_voteStatus = status; }
    VoteStatus getVoteStatus() const override { return m_voteStatus; }
    bool isVoteFinished() const override { return m_voteStatus == Finished; }
    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    int getNumOfQuestions() const override { return 0; }
    int getQuizID() const override { return 0; }
    VoteSessionID getVoteSessionID() const override { return m_voteSessionID; }
    // Base session IDs are not kept: the setter ignores them, and the getter returns an empty ID
    // for every base index.
    void setBaseSessionID(const BaseSessionID &, const BaseIdx &) override {}
    BaseSessionID getBaseSessionID(const BaseIdx &) const override { return BaseSessionID(); }
    void setBaseQuestionNumber(const BaseQuestionNumber &, const BaseIdx &) override {}
    BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &) const override { return m_questionNumber; }
    void setQuestionUuid(const QUuid &uuid) override { m_uuid = uuid; }
    QUuid getQuestionUuid() const override { return m_uuid; }
    void registerUsage() override { ++m_uses; }
    void unregisterUsage() override { --m_uses; }

    // Returns a copy made under the lock, so callers can read it while votes keep arriving.
    std::vector<std::pair<std::string, std::string>> votes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_votes;
    }
    int uses() const { return m_uses; }

private:
    int m_questionNumber;
    QUuid m_uuid;
    std::atomic<int> m_uses{0};
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_votes;
};
