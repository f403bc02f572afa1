#pragma once

class CaptureBaseCodeModel;
class IVoteEvents;
class IVoteSession;
class RollCallModel;

// Builds the roll-call and remote-capture sessions for the stack; the roll-call
// subsystem provides the implementation. The stack owns what it returns.
class IRollCallSessionFactory
{
public:
    virtual ~IRollCallSessionFactory() = default;
    virtual IVoteSession *createRollCallSession(RollCallModel *model, IVoteEvents *events) = 0;
    virtual IVoteSession *createCaptureBaseCodeSession(CaptureBaseCodeModel *model, IVoteEvents *events) = 0;
};
