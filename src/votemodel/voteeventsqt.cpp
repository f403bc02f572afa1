/*
 * Turns each vote event call into the matching Qt signal with the same arguments, so connected
 * objects receive it through Qt's signal delivery.
 */
#include "votemodel/voteeventsqt.h"

// The signals are declared in the base class, which takes the parent.
VoteEventsQt::VoteEventsQt(QObject *parent) : VoteEventsQtSignals(parent) {}

void VoteEventsQt::voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex)
{
    emit voteAnswerReceivedSignal(clickerID, isSppPolling, qIndex);
}

void VoteEventsQt::voteStarted() { emit voteStartedSignal(); }
void VoteEventsQt::voteStopping() { emit voteStoppingSignal(); }
void VoteEventsQt::voteStopped() { emit voteStoppedSignal(); }

void VoteEventsQt::registerRemote(const QString &code, const QString &clickerID)
{
    emit registerRemoteSignal(code, clickerID);
}

void VoteEventsQt::unregisterRemote(const QString &clickerID) { emit unregisterRemoteSignal(clickerID); }

void VoteEventsQt::captureRemoteID(const QString &code, const QString &clickerID)
{
    emit captureRemoteIDSignal(code, clickerID);
}
