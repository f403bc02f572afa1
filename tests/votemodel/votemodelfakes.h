/*
 * Test doubles shared by the vote-model tests: an event sink that records notifications, a
 * self-paced progress source that returns preset fields, an exporter that counts calls instead of
 * writing, and a helper that builds a vote element. Tests set and read the public fields directly
 * around the code under test.
 */
#pragma once

#include "votemodel/isppprogress.h"
#include "votemodel/ivoteevents.h"
#include "votemodel/ivotesessionstackexporter.h"
#include "votemodel/voteelement.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QStringList>

#include <atomic>
#include <mutex>

// Records every notification; safe to call from several threads.
class RecordingVoteEvents final : public IVoteEvents
{
public:
    void voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex) override
    {
        std::lock_guard<std::mutex> locker(m_lock);
        // Each answer is kept as one string joined with '|', so a test can compare a whole call at
        // once; the mutex guards the list because votes may be reported from worker threads.
        received << QStringLiteral("%1|%2|%3").arg(clickerID).arg(isSppPolling).arg(qIndex);
    }
    // The three counters are atomics, so they need no lock.
    void voteStarted() override { ++started; }
    void voteStopping() override { ++stopping; }
    void voteStopped() override { ++stopped; }
    void registerRemote(const QString &, const QString &) override {}
    void unregisterRemote(const QString &) override {}
    void captureRemoteID(const QString &, const QString &) override {}

    // Reads the size under the same lock that the writers take.
    int receivedCount() const
    {
        std::lock_guard<std::mutex> locker(m_lock);
        return received.size();
    }

    QStringList received;
    std::atomic<int> started{0};
    std::atomic<int> stopping{0};
    std::atomic<int> stopped{0};

private:
    mutable std::mutex m_lock;
};

class FakeSppProgress final : public ISppProgress
{
public:
    QMap<int, QStringList> answerKeyCorrectAnswers() const override { return key; }
    QString averageCompleteText() const override { return average; }

    QMap<int, QStringList> key;
    QString average;
};

// Counts writes instead of writing a session file.
class CountingExporter final : public IVoteSessionStackExporter
{
public:
    QString exportData(extensions ext, const QString &name) override
    {
        ++writes;
        lastExtension = ext;
        lastName = name;
        return QString();
    }

    int writes = 0;
    // Starts at -1 so a test can tell that no write has happened yet.
    int lastExtension = -1;
    QString lastName;
};

inline VoteElement *makeVote(const std::string &clicker, const std::string &answer, IVoteConstants::VoteMode mode,
                             bool remoteVk = false, bool remoteVkNotAlpha = false, int quizId = -1, int question = 0,
                             boost::posix_time::ptime at = boost::posix_time::microsec_clock::local_time())
{
    // Fixes the argument after mode at 1; by default the vote is stamped with the current local
    // time, and tests pass an explicit time when stored reaction times matter.
    return new VoteElement(at, clicker, answer, mode, 1, remoteVk, remoteVkNotAlpha, quizId, question);
}
