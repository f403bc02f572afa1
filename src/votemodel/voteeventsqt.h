#pragma once

#include "votemodel/ivoteevents.h"
#include "votemodel/voteeventsqtsignals.h"

// Turns every vote notification into the matching signal. Holds no state, so
// any thread may call it; listeners on the main thread get queued delivery.
class VoteEventsQt final : public VoteEventsQtSignals, public IVoteEvents
{
    Q_OBJECT
public:
    explicit VoteEventsQt(QObject *parent = nullptr);

    void voteAnswerReceived(const QString &clickerID, bool isSppPolling, int qIndex) override;
    void voteStarted() override;
    void voteStopping() override;
    void voteStopped() override;
    void registerRemote(const QString &code, const QString &clickerID) override;
    void unregisterRemote(const QString &clickerID) override;
    void captureRemoteID(const QString &code, const QString &clickerID) override;
};
