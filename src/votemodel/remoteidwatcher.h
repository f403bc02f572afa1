#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class IVoteSessionStack;

// Reloads the stack's registered remotes when the watched remote-ID file changes.
class RemoteIDWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit RemoteIDWatcher(IVoteSessionStack *stack, QObject *parent = nullptr);

    void addPath(const QString &path);

private slots:
    void notifyFileChanged(const QString &path);

private:
    IVoteSessionStack *m_stack;
    QString m_path;
    QFileSystemWatcher m_watcher;
};
