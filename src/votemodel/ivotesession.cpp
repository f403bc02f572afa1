/*
 * Implements the shared base of a vote session. It covers status changes with their timestamps and
 * callbacks, per-base session IDs and question numbers, and the tables of accepted, rejected and
 * all votes. Two mutexes divide the state. m_timesLock guards the times, the base maps and the
 * question UUID, and m_votesLock guards the vote tables, whose snapshot getters return copies
 * taken under it. appendVote, markAccepted and markRejected take no lock themselves, so the caller
 * holds m_votesLock around them. Only m_allVotes is deleted on destruction.
 */
#include "votemodel/ivotesession.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/ivoteevents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

// A default-constructed, empty string shared as the "no answer" value.
const QString IVoteSession::NoAnswer;

IVoteSession::IVoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous,
                           IVoteEvents *voteEvents, TallyoSettings *settings, IVoteSessionStack *voteSessionStack,
                           int numOfQuestions, int quizID, ISppProgress *sppProgress)
    : IVoteSessionMutators(id, mode, numOfQuestions, quizID, sppProgress)
    , m_voteSessionStack(voteSessionStack)
    , m_voteEvents(voteEvents)
    , m_settings(settings)
    , m_anonymous(anonymous)
{
}

IVoteSession::~IVoteSession()
{
    TYO7_DEBUG() << "called IVoteSession destructor";
    // The accepted, rejected and history tables are only cleared, never deleted through, and the
    // votes are freed once through m_allVotes.
    std::lock_guard<std::mutex> locker(m_votesLock);
    m_acceptedVotes.clear();
    m_quizAcceptedVotes.clear();
    m_acceptedVoteHistory.clear();
    m_rejectedVotes.clear();
    m_quizRejectedVotes.clear();
    qDeleteAll(m_allVotes);
    m_allVotes.clear();
}

void IVoteSession::setVoteStatus(VoteStatus status)
{
    // The status is stored before the timestamp and callbacks, so a listener called below already
    // sees the new status.
    m_voteStatus.store(status);
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    // Running stamps the start and Stopping stamps the stop, while Finished stamps nothing.
    // Running again overwrites the earlier start.
    switch (status) {
    case Running: {
        std::lock_guard<std::mutex> locker(m_timesLock);
        m_startTime = now;
        break;
    }
    case Stopping: {
        std::lock_guard<std::mutex> locker(m_timesLock);
        m_stopTime = now;
        break;
    }
    default:
        break;
    }
    // The callbacks run after the time lock has been released.
    if (!m_voteEvents)
        return;
    if (status == Running)
        m_voteEvents->voteStarted();
    else if (status == Stopping)
        m_voteEvents->voteStopping();
    else if (status == Finished)
        m_voteEvents->voteStopped();
}

void IVoteSession::setBaseSessionID(const BaseSessionID &id, const BaseIdx &baseIdx)
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    // An ID inserted later for the same base index replaces the earlier one.
    m_baseSessionIDs.insert(baseIdx, QString::fromStdString(id));
}

BaseSessionID IVoteSession::getBaseSessionID(const BaseIdx &baseIdx) const
{
    // An unknown base index comes back as an empty string.
    return getQBaseSessionID(baseIdx).toStdString();
}

void IVoteSession::setBaseQuestionNumber(const BaseQuestionNumber &number, const BaseIdx &baseIdx)
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    m_baseQuestionNumbers.insert(baseIdx, number);
}

BaseQuestionNumber IVoteSession::getBaseQuestionNumber(const BaseIdx &baseIdx) const
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    const auto it = m_baseQuestionNumbers.constFind(baseIdx);
    if (it == m_baseQuestionNumbers.cend()) {
        TYO7_DEBUG() << "IVoteSession::getBaseQuestionNumber no such baseIdx" << baseIdx;
        // -1 means no question number was recorded for this base.
        return -1;
    }
    return it.value();
}

void IVoteSession::setQuestionUuid(const QUuid &uuid)
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    m_questionUuid = uuid;
}

QUuid IVoteSession::getQuestionUuid() const
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    return m_questionUuid;
}

boost::posix_time::ptime IVoteSession::getStartTime() const
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    return m_startTime;
}

boost::posix_time::ptime IVoteSession::getStopTime() const
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    return m_stopTime;
}

QString IVoteSession::getStartTimeString() const
{
    const QTime time = timeToQTime(getStartTime());
    // A time never set stays a special ptime value, so the result is an empty string rather than a
    // wrong clock time.
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString IVoteSession::getStopTimeString() const
{
    const QTime time = timeToQTime(getStopTime());
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QTime IVoteSession::timeToQTime(const boost::posix_time::ptime &t) const
{
    if (t.is_special())
        return QTime();
    const boost::posix_time::time_duration day = t.time_of_day();
    // The date and fractional seconds are dropped, keeping only the hour, minute and second.
    return QTime(int(day.hours()), int(day.minutes()), int(day.seconds()));
}

bool IVoteSession::isRegisteredRemote(QClickerID) const
{
    // The base session recognizes no remote as registered.
    return false;
}

void IVoteSession::setQBaseSessionID(const QString &id, const BaseIdx &baseIdx)
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    m_baseSessionIDs.insert(baseIdx, id);
}

QBaseSessionID IVoteSession::getQBaseSessionID(const BaseIdx &baseIdx) const
{
    std::lock_guard<std::mutex> locker(m_timesLock);
    const auto it = m_baseSessionIDs.constFind(baseIdx);
    if (it == m_baseSessionIDs.cend()) {
        TYO7_DEBUG() << "IVoteSession::getQBaseSessionID no such baseIdx" << baseIdx;
        return QString();
    }
    return it.value();
}

IVoteSession::VoteTable IVoteSession::acceptedVotesSnapshot() const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    return m_acceptedVotes;
}

IVoteSession::VoteTable IVoteSession::acceptedVotesSnapshot(int quizQuestion) const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    // value() returns an empty table for a question that has no votes.
    return m_quizAcceptedVotes.value(quizQuestion);
}

IVoteSession::VoteTable IVoteSession::rejectedVotesSnapshot() const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    return m_rejectedVotes;
}

IVoteSession::VoteTable IVoteSession::rejectedVotesSnapshot(int quizQuestion) const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    return m_quizRejectedVotes.value(quizQuestion);
}

QList<IVoteElement *> IVoteSession::acceptedVoteHistory(const QString &clickerID) const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    return m_acceptedVoteHistory.values(clickerID);
}

QList<IVoteElement *> IVoteSession::allVotesSnapshot() const
{
    std::lock_guard<std::mutex> locker(m_votesLock);
    return m_allVotes;
}

void IVoteSession::appendVote(IVoteElement *vote)
{
    // No lock is taken here. The caller holds m_votesLock, as with the mark functions.
    m_allVotes.append(vote);
}

void IVoteSession::markAccepted(IVoteElement *vote, const QString &clickerID)
{
    // Sessions that are not self-paced keep one table per session, while self-paced sessions keep
    // one per quiz question. Each mark removes the remote from the opposite table, so a remote
    // sits in at most one of the two for a question.
    if (m_voteMode != IVoteConstants::SelfPaced) {
        m_rejectedVotes.remove(clickerID);
        m_acceptedVotes.insert(clickerID, vote);
    } else {
        const int question = vote->getQuizQuestionNum();
        // find() is used instead of operator[] so that no empty table is created just to remove
        // from it.
        auto rejected = m_quizRejectedVotes.find(question);
        if (rejected != m_quizRejectedVotes.end())
            rejected->remove(clickerID);
        m_quizAcceptedVotes[question].insert(clickerID, vote);
    }
    // Only acceptances are recorded in the history. markRejected leaves it unchanged.
    m_acceptedVoteHistory.insert(clickerID, vote);
}

void IVoteSession::markRejected(IVoteElement *vote, const QString &clickerID)
{
    if (m_voteMode != IVoteConstants::SelfPaced) {
        m_acceptedVotes.remove(clickerID);
        m_rejectedVotes.insert(clickerID, vote);
        return;
    }
    const int question = vote->getQuizQuestionNum();
    auto accepted = m_quizAcceptedVotes.find(question);
    if (accepted != m_quizAcceptedVotes.end())
        accepted->remove(clickerID);
    m_quizRejectedVotes[question].insert(clickerID, vote);
}

void IVoteSession::announce(IVoteElement *vote) const
{
    if (!m_voteEvents)
        return;
    const QString clickerID = QString::fromStdString(vote->getClickerID());
    // Self-paced votes report their quiz question number, and all others report 0.
    if (m_voteMode == IVoteConstants::SelfPaced)
        m_voteEvents->voteAnswerReceived(clickerID, true, vote->getQuizQuestionNum());
    else
        m_voteEvents->voteAnswerReceived(clickerID, false, 0);
}
