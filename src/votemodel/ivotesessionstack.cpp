#include "votemodel/ivotesessionstack.h"

bool IVoteSessionStack::isCurrentVoteSessionSet()
{
    return m_currentVoteSession != nullptr;
}

bool IVoteSessionStack::isRegisteredRemote(QString remoteId)
{
    QMutexLocker locker(&m_registeredLock);
    return m_registeredRemotes.contains(remoteId);
}

QMap<QString, QString> IVoteSessionStack::registeredRemotes() const
{
    QMutexLocker locker(&m_registeredLock);
    return m_registeredRemotes;
}

void IVoteSessionStack::setRegisteredRemotes(const QMap<QString, QString> &remotes)
{
    QMutexLocker locker(&m_registeredLock);
    m_registeredRemotes = remotes;
}
