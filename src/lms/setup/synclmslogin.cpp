// The log-in dialogs of the LMS types, run for the synchronisation flows.
#include "lms/setup/synclms.h"

#include "platform/loghandlers.h"

SyncLMS::LoginOutcome SyncLMS::runLoginDialog(const QString &type, LMSIntegrator *forDialog)
{
    Q_UNUSED(forDialog)
    TYO7_DEBUG() << "no log-in dialog for" << type;
    LoginOutcome outcome;
    outcome.cancelled = true;
    return outcome;
}
