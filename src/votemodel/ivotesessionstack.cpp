/*
 * Implements the stack's non-virtual helpers: a null test for the current session, and the
 * remote-ID map that vote threads query and the main thread replaces, always under
 * m_registeredLock.
 */
#include "votemodel/ivotesessionstack.h"

bool IVoteSessionStack::isCurrentVoteSessionSet()
{
    return m_currentVoteSession != nullptr;
}

bool IVoteSessionStack::isRegisteredRemote(QString remoteId)
{
    std::lock_guard<std::mutex> locker(m_registeredLock);
    return m_registeredRemotes.contains(remoteId);
}

QMap<QString, QString> IVoteSessionStack::registeredRemotes() const
{
    std::lock_guard<std::mutex> locker(m_registeredLock);
    // Returns a copy, so callers can iterate it after the lock is released.
    return m_registeredRemotes;
}

void IVoteSessionStack::setRegisteredRemotes(const QMap<QString, QString> &remotes)
{
    std::lock_guard<std::mutex> locker(m_registeredLock);
    m_registeredRemotes = remotes;
}
