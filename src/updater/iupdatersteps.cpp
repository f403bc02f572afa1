// The base bodies of the install steps: folder preparation, emptying, the
// log-only component moves, the guide moves and the closing steps.
#include "updater/iupdater.h"

#include "core/actionlist.h"
#include "platform/atomicfilewriter.h"
#include "platform/checkedfilemove.h"
#include "platform/loghandlers.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace {
const QByteArray DeleteAfterText = "flag delete folder\n";
const QByteArray UpdateFlagText = "flag update file\n";
} // namespace

// logOpened only adds a debug line after a successful write.
void IUpdater::writeFlagFile(const QString &path, const QByteArray &text, bool logOpened)
{
    // Only the file's presence counts; a flag that cannot be written is skipped.
    if (AtomicFileWriter::write(path, text) && logOpened)
        TYO7_DEBUG() << "flagfile";
}

bool IUpdater::prepareFolders()
{
    TYO7_DEBUG() << "Prepare folder structure IUpdater";
    QDir folder = workingFolder();
    // ok1 records whether Archive exists afterwards, whether it was made now or before.
    const bool ok1 = folder.exists(archiveFolderName) || folder.mkdir(archiveFolderName);
    QDir archiveDir(folder.absoluteFilePath(archiveFolderName));
    // A version folder left from an earlier attempt is emptied and removed so that the old version
    // goes into a fresh folder; if it cannot be removed, the mkdir below returns false and the
    // step fails.
    if (archiveDir.exists(versionFolderName)) {
        QDir versionDir(archiveDir.absoluteFilePath(versionFolderName));
        emptyDir(versionDir);
        archiveDir.rmdir(versionFolderName);
    }
    const bool ok2 = archiveDir.mkdir(versionFolderName);
    // With archiving off, the old version folder is flagged so that postInstallation deletes it;
    // with archiving on, it is kept.
    if (!archive)
        writeFlagFile(oldVersionPath(deleteAfterFileName), DeleteAfterText, false);
    if (archiveDir.exists() && archiveDir.exists(newVersionFolderName)) {
        QDir newDir(archiveDir.absoluteFilePath(newVersionFolderName));
        const bool bEmpty = emptyDir(newDir);
        const bool bRmDir = archiveDir.rmdir(newVersionFolderName);
        logLine(QStringLiteral("IUpdater::prepareFolders()--newVersionFolder=%1, bEmpty=%2, bRmDir=%3")
                    .arg(newDir.absolutePath(), flag(bEmpty), flag(bRmDir)));
    }
    // The unpack target is always recreated empty and always flagged, so postInstallation removes
    // it whatever the archive setting.
    const bool ok3 = archiveDir.mkdir(newVersionFolderName);
    // From here on, updating() is true.
    writeFlagFile(currentPath(updateFlagFileName), UpdateFlagText, true);
    writeFlagFile(newVersionPath(deleteAfterFileName), DeleteAfterText, false);
    logLine(QStringLiteral("IUpdater::prepareFolders()--ok1=%1, ok2=%2, ok3=%3").arg(flag(ok1), flag(ok2), flag(ok3)));
    // Only the three folder results count; the emptying results and the flag writes never fail the
    // step.
    return ok1 && ok2 && ok3;
}

bool IUpdater::rollback_prepareFolders()
{
    TYO7_DEBUG() << "ROLLBACK: Prepare folder structure IUpdater";
    QDir folder = workingFolder();
    // No Archive folder means prepareFolders made nothing to undo.
    if (!folder.exists(archiveFolderName))
        return true;
    QDir archiveDir(folder.absoluteFilePath(archiveFolderName));
    bool ok3 = true;
    if (archiveDir.exists(newVersionFolderName)) {
        QDir newDir(archiveDir.absoluteFilePath(newVersionFolderName));
        emptyDir(newDir);
        ok3 = archiveDir.rmdir(newVersionFolderName);
    }
    bool ok2 = true;
    if (archiveDir.exists(versionFolderName)) {
        // With archiving off the folder carries its delete-after flag; anything
        // else left in it was not moved back, so the folder must stay.
        QFile::remove(oldVersionPath(deleteAfterFileName));
        ok2 = archiveDir.rmdir(versionFolderName);
    }
    bool ok1 = true;
    // Archive is removed only when nothing at all is left in it, hidden and system entries
    // included; any other entry, such as a version folder kept from an earlier install, keeps it.
    if (archiveDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        ok1 = folder.rmdir(archiveFolderName);
    return ok1 && ok2 && ok3;
}

bool IUpdater::emptyDir(QDir &folder)
{
    TYO7_DEBUG() << "Going to empty folder" << ('"' + folder.absolutePath() + '"');
    // System adds entries such as FIFOs, sockets and device files on Unix, so they are removed
    // too.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // First pass, real folders only: each is emptied recursively and then removed, so a folder
        // goes only after everything it holds; a link to a folder is left for the second pass.
        if (entry.isSymLink() || !entry.isDir())
            continue;
        TYO7_DEBUG() << "going to empty dir " << ('"' + entry.absoluteFilePath() + '"');
        QDir sub(entry.absoluteFilePath());
        // The first failure ends the whole walk with false; entries already removed stay removed.
        if (!emptyDir(sub))
            return false;
        TYO7_DEBUG() << "going to remove dir " << ('"' + entry.fileName() + '"');
        TYO7_DEBUG() << "dir=" << ('"' + folder.absolutePath() + '"');
        TYO7_DEBUG() << "(*i)=" << ('"' + entry.fileName() + '"');
        if (!folder.rmdir(entry.fileName()))
            return false;
    }
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        TYO7_DEBUG() << "Going to remove file" << ('"' + entry.fileName() + '"');
        // A link goes itself; what it points to is never touched.
        if (!folder.remove(entry.fileName()))
            return false;
    }
    const QString dsStore = folder.absoluteFilePath(QStringLiteral(".DS_Store"));
    // .DS_Store is hidden, so the listing above skips it; it is removed here, and a failure is
    // only logged, not returned.
    if (QFileInfo(dsStore).isFile()) {
        const bool removed = QFile::remove(dsStore);
        logLine(QStringLiteral("IUpdater::emptyDir() %1.remove()=%2").arg(dsStore, flag(removed)));
    }
    return true;
}

bool IUpdater::unzip()
{
    TYO7_DEBUG() << "unzip IUpdater";
    // The base step unpacks nothing and always succeeds.
    logLine(QStringLiteral("IUpdater::unzip()--return=true"));
    return true;
}

bool IUpdater::rollback_unzip()
{
    TYO7_DEBUG() << "ROLLBACK: unzip IUpdater";
    QDir folder = workingFolder();
    // This runs only after prepareFolders succeeded, so a missing Archive or newVersion folder
    // counts as a failure and leads to the critical dialog.
    if (!folder.exists(archiveFolderName))
        return false;
    QDir archiveDir(folder.absoluteFilePath(archiveFolderName));
    if (!archiveDir.exists(newVersionFolderName))
        return false;
    TYO7_DEBUG() << "update folder exists";
    QDir newDir(archiveDir.absoluteFilePath(newVersionFolderName));
    // The folder itself stays; rollback_prepareFolders, which runs next, removes it.
    return emptyDir(newDir);
}

// Defines both a step and its rollback, each of which only logs and returns true; for example, the
// renameNew_Libs line defines renameNew_Libs() and rollback_renameNew_Libs().
#define TYO7_LOG_ONLY_STEP(step, debugText, logText, rollbackText) \
    bool IUpdater::step() \
    { \
        TYO7_DEBUG() << debugText; \
        logLine(QStringLiteral(logText)); \
        return true; \
    } \
    bool IUpdater::rollback_##step() \
    { \
        TYO7_DEBUG() << rollbackText; \
        return true; \
    }

TYO7_LOG_ONLY_STEP(renameOld_Libs, "renameOld_Libs IUpdater", "IUpdater::renameOld_Libs()--return=true",
                   "ROLLBACK: renameOld_Libs IUpdater")
TYO7_LOG_ONLY_STEP(renameOld_tallyo, "renameOld_tallyo IUpdater", "IUpdater::renameOld_tallyo()--return=true",
                   "ROLLBACK: renameOld_tallyo IUpdater")
TYO7_LOG_ONLY_STEP(renameOld_scorvel, "renameOld_scorvel IUpdater", "IUpdater::renameOld_scorvel()--return=true",
                   "ROLLBACK: renameOld_scorvel IUpdater")
TYO7_LOG_ONLY_STEP(renameOld_scorvelLibs, "renameOld_scorvelLibs IUpdater",
                   "IUpdater::renameOld_scorvelLibs()--return=true", "ROLLBACK: renameOld_scorvelLibs IUpdater")
TYO7_LOG_ONLY_STEP(renameOld_ResourcesContents, "renameOld_Resources_Help IUpdater",
                   "IUpdater::renameOld_ResourcesContents()--return=1", "ROLLBACK: renameOld_Resources_Help IUpdater")
TYO7_LOG_ONLY_STEP(renameNew_Libs, "renameNew_Libs IUpdater", "IUpdater::renameNew_Libs()--return=true",
                   "ROLLBACK: renameNew_Libs IUpdater")
TYO7_LOG_ONLY_STEP(renameNew_tallyo, "renameNew_tallyo IUpdater", "IUpdater::renameNew_tallyo()--return=true",
                   "ROLLBACK: renameNew_tallyo IUpdater")
TYO7_LOG_ONLY_STEP(renameNew_scorvel, "renameNew_scorvel IUpdater", "IUpdater::renameNew_scorvel()--return=true",
                   "ROLLBACK: renameNew_scorvel IUpdater")
TYO7_LOG_ONLY_STEP(renameNew_scorvelLibs, "renameNew_scorvelLibs IUpdater",
                   "IUpdater::renameNew_scorvelLibs()--return=true", "ROLLBACK: renameNew_scorvelLibs IUpdater")
TYO7_LOG_ONLY_STEP(renameNew_ResourcesContents, "renameNew_Resources_Help IUpdater",
                   "IUpdater::renameNew_ResourcesContents()--return=1", "ROLLBACK: renameNew_Resources_Help IUpdater")

bool IUpdater::checkForScorvelOpen()
{
    // The base check only logs and reports success.
    logLine(QStringLiteral("IUpdater::checkForScorvelOpen()--return=true"));
    return true;
}

bool IUpdater::rollback_checkForScorvelOpen()
{
    // Undoing this step deletes the downloaded packages from the working folder.
    removePackages();
    return true;
}

bool IUpdater::renameOld_mainFolderContents()
{
    TYO7_DEBUG() << "renameOld_mainFolderContents IUpdater";
    bool result = true;
    for (const QString &name : qAsConst(mainFolderFiles)) {
        const QString line = QStringLiteral("IUpdater::renameOld_mainFolderContents()--currentPath=%1, oldVersionPath=%2")
                                 .arg(currentPath(name), oldVersionPath(name));
        logLine(line);
        // A guide missing from the working folder is skipped, not treated as a failure: with only
        // UserGuide.pdf present, only that file moves.
        const bool exists = QFile::exists(currentPath(name));
        TYO7_DEBUG() << ('"' + name + '"') << ('"' + currentPath(name) + '"') << (exists ? "true" : "false");
        if (!exists) {
            logLine(QStringLiteral("IUpdater::renameOld_mainFolderContents()--currentPath=%1 does not exist")
                        .arg(currentPath(name)));
            continue;
        }
        result = CheckedFileMove::move(currentPath(name), oldVersionPath(name)).ok;
        // The first failed move ends the step with false; guides already moved come back through
        // this step's own rollback, which run calls first.
        if (!result) {
            logLine(line);
            break;
        }
    }
    logLine(QStringLiteral("IUpdater::renameOld_mainFolderContents()--return=%1").arg(flag(result)));
    return result;
}

bool IUpdater::rollback_renameOld_mainFolderContents()
{
    TYO7_DEBUG() << "ROLLBACK: renameOld_mainFolderContents IUpdater";
    const QDir versionDir(oldVersionPath(QString()));
    // Each guide found in the version folder moves back; a failed move is only logged, and the
    // result stays true so the rollback walk goes on.
    for (const QString &name : qAsConst(mainFolderFiles))
        if (versionDir.exists(name))
            if (!CheckedFileMove::move(oldVersionPath(name), currentPath(name)))
                logLine(QStringLiteral("IUpdater::rollback_renameOld_mainFolderContents()--failed for %1").arg(name));
    return true;
}

bool IUpdater::renameNew_mainFolderContents()
{
    TYO7_DEBUG() << "renameNew_mainFolderContents IUpdater";
    bool result = true;
    // There is no existence check here: every guide is moved from newVersion, and the first move
    // that does not report ok ends the step with false.
    for (const QString &name : qAsConst(mainFolderFiles)) {
        const QString line = QStringLiteral("IUpdater::renameNew_mainFolderContents()--newVersionPath=%1, currentPath=%2")
                                 .arg(newVersionPath(name), currentPath(name));
        logLine(line);
        result = CheckedFileMove::move(newVersionPath(name), currentPath(name)).ok;
        if (!result) {
            logLine(line);
            break;
        }
    }
    logLine(QStringLiteral("IUpdater::renameNew_mainFolderContents()--return=%1").arg(flag(result)));
    return result;
}

bool IUpdater::rollback_renameNew_mainFolderContents()
{
    TYO7_DEBUG() << "ROLLBACK: renameNew_mainFolderContents IUpdater";
    const QDir folder(currentPath(QString()));
    // In the reverse walk this runs before rollback_renameOld_mainFolderContents, so the new
    // guides leave the working folder before the old ones return; in the other order, the restored
    // old guides would be carried into newVersion.
    for (const QString &name : qAsConst(mainFolderFiles))
        if (folder.exists(name))
            if (!CheckedFileMove::move(currentPath(name), newVersionPath(name)))
                logLine(QStringLiteral("IUpdater::rollback_renameNew_mainFolderContents()--failed for %1").arg(name));
    return true;
}

bool IUpdater::additionalWork()
{
    TYO7_DEBUG() << "additional work IUpdater";
    // The base step does nothing besides logging.
    logLine(QStringLiteral("IUpdater::additionalWork()--return=true"));
    return true;
}

bool IUpdater::rollback_additionalWork()
{
    TYO7_DEBUG() << "ROLLBACK: additional work IUpdater";
    return true;
}

bool IUpdater::launchNewInstance()
{
    TYO7_DEBUG() << "launchNewInstance IUpdater";
    // Nothing is launched in the base step.
    logLine(QStringLiteral("IUpdater::launchNewInstance()--return=true"));
    return true;
}

// A launch that did not happen leaves nothing to undo, so the rollback goes
// on to restore the old version.
bool IUpdater::rollback_launchNewInstance()
{
    TYO7_DEBUG() << "ROLLBACK: launchNewInstance IUpdater";
    return true;
}

bool IUpdater::closeInstance()
{
    TYO7_DEBUG() << "closeInstance IUpdater";
    // Without an action list or a quit action the step still succeeds; as the last step, its
    // success ends run with no rollback.
    if (QAction *quit = actionList ? actionList->action(ActionList::ActionQuitApplication) : nullptr)
        quit->activate(QAction::Trigger);
    logLine(QStringLiteral("IUpdater::closeInstance()--return=true"));
    return true;
}

bool IUpdater::rollback_closeInstance()
{
    TYO7_DEBUG() << "ROLLBACK: closeInstance IUpdater";
    return true;
}

// The base versions do no work, ignore their arguments and report success.
bool IUpdater::zipLibsFolder(QString, QString)
{
    return true;
}

bool IUpdater::unzip(QString, QString)
{
    return true;
}
