/*
 * Stores the session's fixed identity in const members, and status starts at NotStarted.
 */
#include "votemodel/ivotesessionmutators.h"

IVoteSessionMutators::IVoteSessionMutators(VoteSessionID id, IVoteConstants::VoteMode mode, int numOfQuestions,
                                           int quizID, ISppProgress *sppProgress)
    : m_voteSessionID(id)
    , m_voteMode(mode)
    , m_numOfQuestions(numOfQuestions)
    , m_quizID(quizID)
    , m_sppProgress(sppProgress)
{
}
