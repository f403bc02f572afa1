// The log-in dialogs of the LMS types, run for the synchronisation flows.
#include "lms/setup/synclms.h"

#include "gradebook/window/gradebookwindow.h"
#include "lms/setup/lmslogin.h"
#include "lms/setup/lmslogincanvas.h"
#include "lms/setup/lmslogind2l.h"

namespace {

template<typename Dialog>
SyncLMS::LoginOutcome runDialog(Dialog *dialog)
{
    dialog->exec();
    dialog->hide();
    SyncLMS::LoginOutcome outcome;
    outcome.cancelled = dialog->cancelled;
    outcome.loggedOut = dialog->loggedOut;
    dialog->close();
    dialog->deleteLater();
    return outcome;
}

} // namespace

SyncLMS::LoginOutcome SyncLMS::runLoginDialog(const QString &type, LMSIntegrator *forDialog)
{
    // The picked course is stored in the course settings (the true argument).
    if (type == QLatin1String("CANVAS"))
        return runDialog(new LmsLoginCanvas(settings, variables, connection, connectionIndex, true, forDialog,
                                            gradebookWindow));
    if (type == QLatin1String("D2L"))
        return runDialog(
            new LmsLoginD2L(settings, variables, connection, connectionIndex, true, forDialog, gradebookWindow));
    return runDialog(new LMSLogin(settings, variables, connection, connectionIndex, true, forDialog, gradebookWindow));
}
