/*
 * Each call builds a new session of its kind with new and returns it as an IVoteSession. Nothing
 * here keeps or deletes it, so freeing it is left to the caller.
 */
#include "rollcall/rollcallsessionfactory.h"

#include "rollcall/capturebasecodesession.h"
#include "rollcall/rollcallsession.h"

IVoteSession *RollCallSessionFactory::createRollCallSession(RollCallModel *model, IVoteEvents *events)
{
    return new RollCallSession(model, events);
}

IVoteSession *RollCallSessionFactory::createCaptureBaseCodeSession(CaptureBaseCodeModel *model, IVoteEvents *events)
{
    return new CaptureBaseCodeSession(model, events);
}
