/*
 * Stores every vote passed to addVote and takes ownership of it, behind a mutex, so votes can
 * arrive on one thread while the test reads them on another.
 */
#include "recordingvotesession.h"

#include "votemodel/ivoteelement.h"

RecordingVoteSession::RecordingVoteSession(IVoteConstants::VoteMode mode, int numOfQuestions, int quizID,
                                           VoteSessionID id)
    : IVoteSessionMutators(id, mode, numOfQuestions, quizID, nullptr)
{
}

RecordingVoteSession::~RecordingVoteSession() = default;

void RecordingVoteSession::addVote(IVoteElement *vote)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // From here the session owns the vote and deletes it when destroyed.
    m_votes.emplace_back(vote);
}

size_t RecordingVoteSession::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_votes.size();
}

const IVoteElement *RecordingVoteSession::vote(size_t i) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An index past the end gives nullptr.
    return i < m_votes.size() ? m_votes[i].get() : nullptr;
}
