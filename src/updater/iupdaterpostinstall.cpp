// The clean-up that the next start runs after an install.
#include "updater/iupdater.h"

#include "platform/loghandlers.h"
#include "updater/updatepackagename.h"

#include <QAction>
#include <QFile>

// Names are listed first and removed afterwards; a removal that fails is not reported.
void IUpdater::removePackages()
{
    // Only names the updater itself downloads: the instructor's own archives stay.
    QDir folder = workingFolder();
    QStringList packages;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Unsorted))
        if (UpdatePackageName::isValid(name))
            packages << name;
    TYO7_DEBUG() << packages;
    for (const QString &name : qAsConst(packages)) {
        TYO7_DEBUG() << "item name" << ('"' + name + '"');
        folder.remove(name);
    }
}

void IUpdater::postInstallation()
{
    TYO7_DEBUG() << "Post Installation";
    logLine(QStringLiteral("IUpdater::postInstallation() started"));
    QDir folder = workingFolder();
    if (folder.exists(archiveFolderName)) {
        logLine(QStringLiteral("IUpdater::postInstallation()--archiveFolder exists, archiveFolderName=%1")
                    .arg(archiveFolderName));
        QDir archiveDir(folder.absoluteFilePath(archiveFolderName));
        for (const QString &name : archiveDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            QDir sub(archiveDir.absolutePath() + QLatin1Char('/') + name);
            logLine(QStringLiteral("IUpdater::postInstallation()--subDir=%1").arg(sub.absolutePath()));
            // Only sub-folders flagged with deleteAfter are removed: an old version archived with
            // archiving on carries no flag and survives, and the Archive folder itself always
            // stays.
            if (!sub.exists(deleteAfterFileName))
                continue;
            const bool bEmpty = emptyDir(sub);
            // rmdir runs even if emptying failed; both results are only logged.
            const bool bRmDir = archiveDir.rmdir(name);
            logLine(QStringLiteral("IUpdater::postInstallation()--subDir=%1, bEmpty=%2, bRmDir=%3")
                        .arg(sub.absolutePath(), flag(bEmpty), flag(bRmDir)));
        }
    }
    removePackages();
    // After this, updating() reports false.
    if (folder.exists(updateFlagFileName))
        folder.remove(updateFlagFileName);
    // The registered action fires last, after the files are gone.
    if (postInstallAction)
        postInstallAction->activate(QAction::Trigger);
}
