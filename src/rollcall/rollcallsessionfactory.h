#pragma once

#include "votemodel/irollcallsessionfactory.h"

// Makes the stack's roll-call and capture sessions.
class RollCallSessionFactory final : public IRollCallSessionFactory
{
public:
    IVoteSession *createRollCallSession(RollCallModel *model, IVoteEvents *events) override;
    IVoteSession *createCaptureBaseCodeSession(CaptureBaseCodeModel *model, IVoteEvents *events) override;
};
