/*
 * Turns one arrived answer into a VoteElement and hands it to the vote session's addVote, stamped
 * with local time to the microsecond, the UTF-8 clicker ID and answer, the session's current vote
 * mode and a per-object packet counter.
 */
#include "webvoting/webvotes.h"

#include "platform/loghandlers.h"
#include "votemodel/ivotesessionmutators.h"
#include "votemodel/voteelement.h"

#include <boost/date_time/posix_time/posix_time.hpp>

WebVotes::WebVotes(IVoteSessionMutators *voteSession)
    : m_voteSession(voteSession)
{
}

WebVotes::~WebVotes() = default;

void WebVotes::insertVote(const QVoteAnswer &answer, const QClickerID &clickerId)
{
    TYO7_DEBUG() << "Arrived vote:" << answer << "for student:" << clickerId;
    // The answer is stored before the session check, so with no session a later identical answer
    // for that clicker is still dropped.
    const auto stored = m_lastAnswers.constFind(clickerId);
    if (stored != m_lastAnswers.constEnd() && stored.value() == answer)
        return;
    m_lastAnswers.insert(clickerId, answer);
    if (!m_voteSession)
        return;

    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    // Post-increment of an unsigned char, so packet numbers run 0..255 and then wrap to 0.
    const unsigned char packetNumber = m_packetNumber++;
    m_voteSession->addVote(new VoteElement(now, clickerId.toUtf8().toStdString(), answer.toUtf8().toStdString(),
                                           m_voteSession->getVoteMode(), packetNumber, false, false, -1, 0));
}
