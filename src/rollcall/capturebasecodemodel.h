#pragma once

#include "rollcall/rollcallmodel.h"

// Passes every log-in message of a remote on to the vote-event sink, so the
// loan dialog can take the remote's ID straight from the remote. It shares
// roll call's members and operations; only a key press is handled apart.
class CaptureBaseCodeModel final : public RollCallModel
{
public:
    CaptureBaseCodeModel(IVoteEvents *events, QObject *parent = nullptr);
    ~CaptureBaseCodeModel() override;

    void insertVote(QClickerID remote, QVoteAnswer answer) override;
    void captureRemoteID(const QString &code, const QString &remote);
};
