/*
 * Watches a single file and asks the stack to reload its registered remotes whenever that file
 * changes.
 */
#include "votemodel/remoteidwatcher.h"

#include "votemodel/ivotesessionstack.h"

RemoteIDWatcher::RemoteIDWatcher(IVoteSessionStack *stack, QObject *parent)
    : QObject(parent)
    , m_stack(stack)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &RemoteIDWatcher::notifyFileChanged);
}

void RemoteIDWatcher::addPath(const QString &path)
{
    // The old path is removed first, so at most one file is watched; an empty path only stops
    // watching.
    if (!m_path.isEmpty())
        m_watcher.removePath(m_path);
    m_path = path;
    if (!m_path.isEmpty())
        m_watcher.addPath(m_path);
}

void RemoteIDWatcher::notifyFileChanged(const QString &)
{
    // With a null stack, a change is ignored.
    if (m_stack)
        m_stack->loadRegisteredRemotes();
}
