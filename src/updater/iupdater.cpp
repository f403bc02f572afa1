// The install step engine: construction, the step list, run and rollback,
// the path operations and the failure dialogs.
#include "updater/iupdater.h"

#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailcritical.h"
#include "updater/updatefailwarning.h"
#include "updater/updatergui.h"

#include <QDialog>

// variables is already used here, so it must not be null; the version folder name is "Version_" +
// versionFull + "_b" + buildNumber.
IUpdater::IUpdater(ActionList *actions, TallyoVariables *variables, QObject *parent)
    : QObject(parent)
    , variables(variables)
    , archiveFolderName(QStringLiteral("Archive"))
    , versionFolderName(QStringLiteral("Version_") + variables->versionFull + QStringLiteral("_b")
                        + variables->buildNumber)
    , newVersionFolderName(QStringLiteral("newVersion"))
    , resourcesFolderName(QStringLiteral("Resources"))
    , helpFileName(QStringLiteral("Help_Master.xml"))
    , seedFileName(QStringLiteral("Seed_Demographics.xml"))
    , updateFlagFileName(QStringLiteral("updateFlag"))
    , deleteAfterFileName(QStringLiteral("deleteAfter"))
    , actionList(actions)
{
    const QString workingFolderPath = WorkingFolder::path();
    // Every relative name below resolves against this folder, since workingFolder() returns the
    // current folder; a failed switch is only logged.
    const bool madeCurrent = QDir::setCurrent(workingFolderPath);
    logLine(QStringLiteral("IUpdater::IUpdater()--workingFolderPath=%1, workingFolder.setCurrent(%1)=%2")
                .arg(workingFolderPath, flag(madeCurrent)));
    logLine(QStringLiteral("IUpdater::IUpdater()--workingFolder=%1").arg(workingFolder().absolutePath()));
    TYO7_DEBUG() << "working folder:" << ('"' + workingFolder().absolutePath() + '"');

    mainFolderFiles << QStringLiteral("UserGuide.pdf") << QStringLiteral("QuickStartGuide.pdf");

    // Appends each step together with its undo, so rollbackList[i] always undoes stepList[i]; the
    // order here is the run order, and its reverse is the rollback order.
    const auto add = [this](Step step, Step undo) {
        stepList.append(step);
        rollbackList.append(undo);
    };
    add(&IUpdater::prepareFolders, &IUpdater::rollback_prepareFolders);
    add(&IUpdater::unzip, &IUpdater::rollback_unzip);
    add(&IUpdater::renameOld_Libs, &IUpdater::rollback_renameOld_Libs);
    add(&IUpdater::renameOld_tallyo, &IUpdater::rollback_renameOld_tallyo);
    add(&IUpdater::renameOld_ResourcesContents, &IUpdater::rollback_renameOld_ResourcesContents);
    add(&IUpdater::renameOld_mainFolderContents, &IUpdater::rollback_renameOld_mainFolderContents);
    add(&IUpdater::renameNew_Libs, &IUpdater::rollback_renameNew_Libs);
    add(&IUpdater::renameNew_tallyo, &IUpdater::rollback_renameNew_tallyo);
    add(&IUpdater::renameNew_ResourcesContents, &IUpdater::rollback_renameNew_ResourcesContents);
    add(&IUpdater::renameNew_mainFolderContents, &IUpdater::rollback_renameNew_mainFolderContents);
    add(&IUpdater::additionalWork, &IUpdater::rollback_additionalWork);
    add(&IUpdater::launchNewInstance, &IUpdater::rollback_launchNewInstance);
    add(&IUpdater::closeInstance, &IUpdater::rollback_closeInstance);
}

IUpdater::~IUpdater() = default;

void IUpdater::logLine(const QString &text)
{
    myMessageHandler(QtDebugMsg, QMessageLogContext(), text);
}

void IUpdater::setView(UpdaterGUI *newView)
{
    view = newView;
}

bool IUpdater::updating()
{
    return workingFolder().exists(updateFlagFileName);
}

void IUpdater::run()
{
    TYO7_DEBUG() << "Going to run (IUpdater)";
    unsigned i = 0;
    bool needRollback = false;
    for (Step step : qAsConst(stepList)) {
        TYO7_DEBUG() << "steps #" << i;
        // A call through a member pointer still reaches a subclass's override because the steps
        // are virtual, so subclasses can change the bodies without touching the list.
        const bool done = (this->*step)();
        TYO7_DEBUG() << "returned" << (done ? "true" : "false");
        logLine(QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=%2").arg(i).arg(flag(done)));
        if (!done) {
            needRollback = true;
            break;
        }
        // i counts completed steps, so after a failure it holds the failed step's index.
        ++i;
    }
    logLine(QStringLiteral("IUpdater::run()--needRollback=%1").arg(flag(needRollback)));
    // Rollback starts at the failed step itself: if steps 0 and 1 succeed and step 2 fails,
    // rollbacks 2, 1 and 0 run, so each rollback must cope with a half-done step.
    if (needRollback)
        rollback(i);
}

bool IUpdater::rollbackSteps(unsigned step)
{
    TYO7_DEBUG() << "step #" << step;
    TYO7_DEBUG() << "in rollback";
    // The start is clamped to the last index; for example, step 20 with 13 rollbacks starts at 12.
    // The first failure stops the walk and leaves the lower rollbacks unrun.
    for (int k = int(qMin<unsigned>(step, unsigned(rollbackList.size() - 1))); k >= 0; --k) {
        const bool done = (this->*rollbackList.at(k))();
        TYO7_DEBUG() << "returned" << (done ? "true" : "false");
        if (!done)
            return false;
    }
    return true;
}

// A failed restore is retried for as long as the instructor asks; only the
// last dialog's answer decides what the update dialog does next.
void IUpdater::rollback(unsigned &step)
{
    // Every retry walks again from the same step, so rollbacks that already succeeded run a second
    // time; declining ends the installation without the warning dialog.
    while (!rollbackSteps(step)) {
        UpdateFailCritical critical(variables, nullptr);
        if (critical.exec() != QDialog::Accepted) {
            if (view)
                view->exitFromInstallation();
            return;
        }
    }
    reportUpdateFailure();
}

void IUpdater::reportUpdateFailure()
{
    UpdateFailWarning warning(variables, nullptr);
    // The dialog is shown even without a view; its answer then goes nowhere.
    const bool again = warning.exec() == QDialog::Accepted;
    if (!view)
        return;
    if (again)
        view->reStartUpdateProcess();
    else
        view->exitFromInstallation();
}

QString IUpdater::currentPath(const QString &name) const
{
    // With name "updateFlag" this gives "<working folder>/updateFlag"; an empty name gives the
    // folder path with a trailing slash.
    return workingFolder().absolutePath() + QLatin1Char('/') + name;
}

QString IUpdater::archivePath(const QString &name) const
{
    return currentPath(archiveFolderName + QLatin1Char('/') + name);
}

QString IUpdater::oldVersionPath(const QString &name) const
{
    // For example, "UserGuide.pdf" gives "<working
    // folder>/Archive/Version_<versionFull>_b<buildNumber>/UserGuide.pdf".
    return archivePath(versionFolderName + QLatin1Char('/') + name);
}

QString IUpdater::newVersionPath(const QString &name) const
{
    // The unpacked download: "<working folder>/Archive/newVersion/<name>".
    return archivePath(newVersionFolderName + QLatin1Char('/') + name);
}
