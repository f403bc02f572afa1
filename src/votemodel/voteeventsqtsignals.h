/*
 * Declares the Qt signals for VoteEventsQt, which derives from this QObject class alongside
 * IVoteEvents. Each vote notification has one signal with the same arguments, and the parent goes
 * straight to QObject.
 */
#pragma once

#include <QObject>
#include <QString>

// The signals of the vote-event adapter.
class VoteEventsQtSignals : public QObject
{
    Q_OBJECT
public:
    explicit VoteEventsQtSignals(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void voteAnswerReceivedSignal(const QString &clickerID, bool isSppPolling, int qIndex);
    void voteStartedSignal();
    void voteStoppingSignal();
    void voteStoppedSignal();
    void registerRemoteSignal(const QString &code, const QString &clickerID);
    void unregisterRemoteSignal(const QString &clickerID);
    void captureRemoteIDSignal(const QString &code, const QString &clickerID);
};
