/*
 * Declares the callbacks through which vote sessions report received answers, the start and stop
 * of a vote, and remote registration and capture. Every method is pure virtual.
 */
#pragma once

#include <QString>

// Vote notifications. Callable from any thread.
class IVoteEvents
{
public:
    virtual ~IVoteEvents() = default;
    virtual void voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex) = 0;
    virtual void voteStarted() = 0;
    virtual void voteStopping() = 0;
    virtual void voteStopped() = 0;
    virtual void registerRemote(const QString &code, const QString &clickerID) = 0;
    virtual void unregisterRemote(const QString &clickerID) = 0;
    virtual void captureRemoteID(const QString &code, const QString &clickerID) = 0;
};
