/*
 * Test doubles for the roll-call tests. RecordingRollCallEvents keeps register, unregister and
 * capture notifications as text lines behind a mutex, so another thread can report them while the
 * test reads them back with take or count. keyPress builds a vote element for one press on a
 * remote.
 */
#pragma once

#include "votemodel/ivoteevents.h"
#include "votemodel/voteelement.h"

#include <QStringList>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <mutex>

// Records the roll-call and capture events in order, from any thread.
class RecordingRollCallEvents final : public IVoteEvents
{
public:
    // Answers and the vote's start and stop are ignored, so the recorded list holds only registry
    // changes and captures.
    void voteAnswerReceived(const QString &, bool, int) override {}
    void voteStarted() override {}
    void voteStopping() override {}
    void voteStopped() override {}
    void registerRemote(const QString &code, const QString &clickerID) override
    {
        record(QStringLiteral("register %1 %2").arg(code, clickerID));
    }
    void unregisterRemote(const QString &clickerID) override { record(QStringLiteral("unregister ") + clickerID); }
    void captureRemoteID(const QString &code, const QString &clickerID) override
    {
        record(QStringLiteral("capture %1 %2").arg(code, clickerID));
    }

    // Copies and clears under one lock, so an event recorded from another thread during the call
    // is neither lost nor returned twice.
    QStringList take()
    {
        std::lock_guard<std::mutex> locker(m_lock);
        QStringList taken = m_events;
        m_events.clear();
        return taken;
    }
    int count() const
    {
        std::lock_guard<std::mutex> locker(m_lock);
        return m_events.size();
    }

private:
    void record(const QString &event)
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_events << event;
    }

    mutable std::mutex m_lock;
    QStringList m_events;
};

// The caller owns the returned element. It is stamped with the current UTC time and defaults to
// multiple-choice mode.
inline IVoteElement *keyPress(const QString &remote, const QString &answer,
                              IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice)
{
    return new VoteElement(boost::posix_time::microsec_clock::universal_time(), remote.toStdString(),
                           answer.toStdString(), mode, 0, false, false, 0, 0);
}
