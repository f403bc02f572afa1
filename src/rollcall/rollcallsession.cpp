/*
 * Each non-null vote is stored in the session under m_votesLock, and then its clicker ID and
 * answer go to the roll-call model. Two cases stop at storing: the session is not in
 * multiple-choice mode, or the answer equals voteFQstr. A vote that arrives before the start or
 * after the finish is logged and still reaches the model.
 */
#include "rollcall/rollcallsession.h"

#include "platform/loghandlers.h"
#include "rollcall/rollcallmodel.h"
#include "votemodel/ivoteelement.h"

const QString RollCallSession::voteFQstr = QStringLiteral("F");

RollCallSession::RollCallSession(RollCallModel *model, IVoteEvents *events)
    : IVoteSession(0, IVoteConstants::MultipleChoice, false, events, nullptr, nullptr, 0, 0, nullptr)
    , m_model(model)
{
}

void RollCallSession::addVote(IVoteElement *vote)
{
    if (!vote)
        return;
    // The status is read before the vote is appended, so the log lines below report the state the
    // vote arrived in.
    const VoteStatus status = getVoteStatus();
    {
        std::lock_guard<std::mutex> locker(m_votesLock);
        appendVote(vote);
    }
    const QString remote = QString::fromStdString(vote->getClickerID());
    const QString answer = QString::fromStdString(vote->getVoteAnswer());
    TYO7_DEBUG() << "Vote arrived" << remote << answer;
    if (getVoteMode() != IVoteConstants::MultipleChoice || answer == voteFQstr)
        return;
    if (status == NotStarted)
        TYO7_DEBUG() << "Received vote while voteStatus == NotStarted !";
    else if (status == Finished)
        TYO7_DEBUG() << "Received votes while voteStatus == Finished !" << int(Finished);
    TYO7_DEBUG() << "Inserting vote in rollcall model:" << '"' + answer + '"';
    // A null model leaves the vote stored but shown nowhere.
    if (m_model)
        m_model->insertVote(remote, answer);
}
