/*
 * Declares a test vote session that accepts every vote and otherwise keeps only mode, question
 * count, quiz ID, session ID and vote status. The base-session, question-number and question-UUID
 * setters discard their input, and the getters return defaults. Votes belong to the session, so
 * pointers from vote() go away with it.
 */
#pragma once

#include "votemodel/ivotesessionmutators.h"

#include <memory>
#include <mutex>
#include <vector>

class IVoteElement;

// A vote session that keeps every vote handed to it, unfiltered.
class RecordingVoteSession final : public IVoteSessionMutators
{
public:
    // The defaults give a ready session: multiple choice, no questions, quiz 0, session ID 1.
    explicit RecordingVoteSession(IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice,
                                  int numOfQuestions = 0, int quizID = 0, VoteSessionID id = 1);
    ~RecordingVoteSession() override;

    void addVote(IVoteElement *vote) override;
    void setVoteStatus(VoteStatus status) override { m_voteStatus = status; }
    VoteStatus getVoteStatus() const override { return m_voteStatus; }
    // Only the Finished status counts as finished.
    bool isVoteFinished() const override { return m_voteStatus == Finished; }
    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    int getNumOfQuestions() const override { return m_numOfQuestions; }
    int getQuizID() const override { return m_quizID; }
    VoteSessionID getVoteSessionID() const override { return m_voteSessionID; }
    void setBaseSessionID(const BaseSessionID &, const BaseIdx &) override {}
    BaseSessionID getBaseSessionID(const BaseIdx &) const override { return BaseSessionID(); }
    void setBaseQuestionNumber(const BaseQuestionNumber &, const BaseIdx &) override {}
    BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &) const override { return 0; }
    void setQuestionUuid(const QUuid &) override {}
    QUuid getQuestionUuid() const override { return QUuid(); }
    void registerUsage() override {}
    void unregisterUsage() override {}

    size_t size() const;
    // The vote at index i; valid while the session lives.
    const IVoteElement *vote(size_t i) const;

private:
    // Mutable so the const size() and vote() can lock it; it guards m_votes only.
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<IVoteElement>> m_votes;
};
