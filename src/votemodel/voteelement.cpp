/*
 * Builds a vote record from its fields, moving the ID and answer into place, and logs when a
 * record is destroyed.
 */
#include "votemodel/voteelement.h"

#include "platform/loghandlers.h"

#include <utility>

// Members are set in declaration order, which this list follows.
VoteElement::VoteElement(boost::posix_time::ptime dateTime, ClickerID clickerID, VoteAnswer voteAnswer,
                         IVoteConstants::VoteMode voteMode, unsigned char packetNumber, bool remoteVk,
                         bool remoteVkNotAlpha, int quizId, int quizQuestionNum)
    : m_voteMode(voteMode)
    , m_dateTime(dateTime)
    , m_clickerID(std::move(clickerID))
    , m_voteAnswer(std::move(voteAnswer))
    , m_packetNumber(packetNumber)
    , m_remoteVk(remoteVk)
    , m_remoteVkNotAlpha(remoteVkNotAlpha)
    , m_quizId(quizId)
    , m_quizQuestionNum(quizQuestionNum)
{
}

VoteElement::~VoteElement()
{
    TYO7_DEBUG() << "destructor VoteElement";
}
