/*
 * Implements the platform steps of the update on a bundle folder layout. unzip lists the tar
 * package and refuses absolute or ".." entries before extracting anything, then extracts it into
 * the new-version folder and checks the result for links that point out of that folder and for
 * special files. The rename steps move the application and Scorvel bundles between the current,
 * old-version and new-version folders, and each has a rollback that moves the bundle back. Every
 * override first calls the IUpdater step of the same name and stops when that fails. The gradebook
 * process is found with pgrep and, once closing it is allowed, ended with SIGTERM.
 */
#include "updater/updatermac.h"

#include "platform/checkedfilemove.h"
#include "platform/detachedlauncher.h"
#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"
#include "updater/updatergui.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

UpdaterMac::UpdaterMac(ActionList *actions, TallyoVariables *variables)
    : IUpdater(actions, variables, nullptr)
    , appBundleName(variables->bundleName)
    , scorvelBundleName(QStringLiteral("Scorvel.app"))
    , m_applicationName(variables->applicationName)
{
    TYO7_DEBUG() << "Instanciating mac updater class" << ('"' + appBundleName + '"')
                 << ('"' + scorvelBundleName + '"');
}

UpdaterMac::~UpdaterMac() = default;

void UpdaterMac::setTarTimeouts(int startMs, int finishMs)
{
    m_tarStartMs = startMs;
    m_tarFinishMs = finishMs;
}

int UpdaterMac::scorvelFound()
{
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("scorvel")});
    // Each wait lasts up to 30 s; a pgrep that does not start or does not finish in time counts as
    // 0, meaning the search did not finish.
    if (!pgrep.waitForStarted(30000) || !pgrep.waitForFinished(30000))
        return 0;
    const QByteArray output = pgrep.readAllStandardOutput();
    TYO7_DEBUG() << "Output close:" << ('"' + QString::fromUtf8(output.constData(), output.size()) + '"');
    if (pgrep.exitStatus() != QProcess::NormalExit) {
        TYO7_DEBUG() << "Crash Exit";
        return -1;
    }
    TYO7_DEBUG() << "Normal exit";
    // pgrep prints nothing when no process matches, which is reported as -1.
    if (output.isEmpty())
        return -1;
    bool ok = false;
    // Only the first PID is used: output "412\n97\n" gives 412. A first line that is not a number
    // gives 0.
    const int id = output.split('\n').first().trimmed().toInt(&ok, 10);
    return ok ? id : 0;
}

bool UpdaterMac::isScorvelRunning()
{
    // A search that did not finish (0) also counts as running here.
    return scorvelFound() >= 0;
}

void UpdaterMac::forceCloseScorvel(const int &processId)
{
    // Sends SIGTERM and does not wait for the process to exit.
    QProcess::startDetached(QStringLiteral("kill"), {QStringLiteral("-15"), QString::number(processId)});
}

bool UpdaterMac::checkForScorvelOpen()
{
    const int processId = scorvelFound();
    // Both -1 (none running) and 0 (search not finished) let the update go on.
    if (processId <= 0)
        return true;
    if (forceScorvel) {
        forceCloseScorvel(processId);
        return true;
    }
    // Without a view there is no one to ask, and the update is stopped.
    if (!view || !view->askScorvel())
        return false;
    forceScorvel = true;
    // The second pass runs pgrep again and sends the signal; its return value is ignored, and
    // forceScorvel stays set for later checks.
    checkForScorvelOpen();
    return true;
}

QStringList UpdaterMac::tarArguments() const
{
    // Extracts the gzip archive verbosely into ./<archive>/<new version>, relative to the working
    // folder that runTar sets. Owner and permissions are not taken from the archive, and "--" ends
    // the options.
    return {QStringLiteral("-xzvf"), packageName, QStringLiteral("-C"),
            QStringLiteral("./") + archiveFolderName + QLatin1Char('/') + newVersionFolderName,
            QStringLiteral("--no-same-owner"), QStringLiteral("--no-same-permissions"), QStringLiteral("--")};
}

UpdaterMac::TarRun UpdaterMac::runTar(const QStringList &arguments, int startMs, int finishMs, bool waitCursor) const
{
    // On an early return, the later fields keep their defaults, so exitCode stays -1 and output
    // stays empty.
    TarRun run;
    QProcess tar;
    tar.setWorkingDirectory(workingFolder().absolutePath());
    tar.start(m_tarProgram, arguments);
    run.started = tar.waitForStarted(startMs);
    if (!run.started)
        return run;
    if (waitCursor)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    run.finished = tar.waitForFinished(finishMs);
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    if (!run.finished)
        return run;
    run.output = tar.readAllStandardOutput();
    run.normalExit = tar.exitStatus() == QProcess::NormalExit;
    run.exitCode = tar.exitCode();
    return run;
}

// Refuses a package whose entries would land outside the new-version folder.
bool UpdaterMac::listedEntriesAreSafe(QString *reason) const
{
    // Listing uses the default timeouts whatever setTarTimeouts set, and shows no wait cursor.
    const TarRun list = runTar({QStringLiteral("-tzf"), packageName, QStringLiteral("--")}, DefaultTarStartMs,
                               DefaultTarFinishMs, false);
    if (!list.started || !list.finished || !list.normalExit || list.exitCode != 0) {
        *reason = QStringLiteral("listing failed, exitCode=%1").arg(list.exitCode);
        return false;
    }
    const QString text = QString::fromUtf8(list.output.constData(), list.output.size());
    for (const QString &entry : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Refuses absolute paths and any ".." component: "a/../../x" is refused, "a/..b" is not.
        if (entry.startsWith(QLatin1Char('/')) || entry.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            *reason = QStringLiteral("unsafe entry %1").arg(entry);
            return false;
        }
    }
    return true;
}

bool UpdaterMac::extractedEntriesAreSafe(QString *reason) const
{
    // The root is canonical so that resolved link targets compare as plain string prefixes.
    const QString root = QFileInfo(newVersionPath(QString())).canonicalFilePath();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Links are checked before isFile and isDir because those follow the link. A dangling link
        // resolves to an empty path and is refused.
        if (entry.isSymLink()) {
            const QString resolved = entry.canonicalFilePath();
            // Appending '/' to root keeps "<root>2/x" from matching the prefix "<root>".
            if (resolved.isEmpty() || !(resolved == root || resolved.startsWith(root + QLatin1Char('/')))) {
                *reason = QStringLiteral("link out of the folder %1").arg(entry.filePath());
                return false;
            }
        } else if (!entry.isFile() && !entry.isDir()) {
            *reason = QStringLiteral("special file %1").arg(entry.filePath());
            return false;
        }
    }
    return true;
}

bool UpdaterMac::unzip()
{
    if (!IUpdater::unzip())
        return false;
    TYO7_DEBUG() << "Unzip package: Mac specifics";
    const QStringList arguments = tarArguments();
    // The first four arguments, "-xzvf <package> -C <folder>", are what the log lines show.
    const QString unzipCmd = arguments.mid(0, 4).join(QLatin1Char(' '));
    QString reason;
    // The listing runs before anything is written, so a refused package leaves the new-version
    // folder untouched.
    if (!listedEntriesAreSafe(&reason)) {
        logLine(QStringLiteral("UpdaterMac::unzip()--package refused, %1, unzipCmd=%2").arg(reason, unzipCmd));
        return false;
    }
    const TarRun tar = runTar(arguments, m_tarStartMs, m_tarFinishMs, true);
    if (!tar.started) {
        logLine(QStringLiteral("UpdaterMac::unzip()--!tarProcess.waitForStarted()=true, unzipCmd=%1").arg(unzipCmd));
        return false;
    }
    if (!tar.finished) {
        logLine(QStringLiteral("UpdaterMac::unzip()--!tarProcess.waitForFinished()=true, unzipCmd=%1").arg(unzipCmd));
        return false;
    }
    TYO7_DEBUG() << "Output tar:" << ('"' + QString::fromUtf8(tar.output.constData(), tar.output.size()) + '"');
    if (!tar.normalExit) {
        TYO7_DEBUG() << "Crash Exit";
        logLine(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitStatus=false, unzipCmd=%1").arg(unzipCmd));
        return false;
    }
    TYO7_DEBUG() << "Normal exit";
    // A damaged or cut-short package, or a full disk, ends tar with an error
    // code; what it left behind must not be moved into place.
    if (tar.exitCode != 0) {
        logLine(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitCode=%1, unzipCmd=%2")
                    .arg(tar.exitCode)
                    .arg(unzipCmd));
        return false;
    }
    // Runs after extraction because link targets can only be resolved on disk.
    if (!extractedEntriesAreSafe(&reason)) {
        logLine(QStringLiteral("UpdaterMac::unzip()--package refused, %1, unzipCmd=%2").arg(reason, unzipCmd));
        return false;
    }
    logLine(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitStatus=true, unzipCmd=%1").arg(unzipCmd));
    return true;
}

bool renameRecursivelyOnMac(const QString &source, const QString &target)
{
    // Missing target folders are created and emptied source folders removed as the merge goes.
    const CheckedFileMove::Result merged = CheckedFileMove::merge(
        source, target, CheckedFileMove::MakeMissingFolders | CheckedFileMove::RemoveEmptiedFolders);
    if (!merged)
        myMessageHandler(QtDebugMsg, QMessageLogContext(),
                         QStringLiteral("UpdaterMac::renameRecursively()--merge(%1, %2) failed: %3")
                             .arg(source, target, merged.errorString));
    // A failed merge is logged through the message handler, and the result's ok flag is returned.
    return merged.ok;
}

bool UpdaterMac::moveBundle(const QString &source, const QString &target)
{
    // A whole-bundle move is tried first; the entry-by-entry merge is the fallback.
    if (CheckedFileMove::move(source, target).ok)
        return true;
    return renameRecursivelyOnMac(source, target);
}

bool UpdaterMac::renameOld_tallyo()
{
    if (!IUpdater::renameOld_tallyo())
        return false;
    TYO7_DEBUG() << "Rename tallyo app: Mac specifics";
    const QString source = currentPath(appBundleName);
    const QString target = oldVersionPath(appBundleName);
    bool result = CheckedFileMove::move(source, target).ok;
    if (!result) {
        logLine(QStringLiteral("UpdaterMac::renameOld_tallyo()--move failed, then try to move entry by entry"));
        // The target folder is created first so the entry-by-entry merge has a folder to merge
        // into.
        QDir().mkpath(target);
        result = renameRecursivelyOnMac(source, target);
    }
    // The error-string and file-error fields of this log line are always empty and "0".
    logLine(QStringLiteral("UpdaterMac::renameOld_tallyo()--move(%1, %2)=%3, errorStr=%4, fileError=%5")
                .arg(source, target, flag(result), QString(), QStringLiteral("0")));
    return result;
}

bool UpdaterMac::rollback_renameOld_tallyo()
{
    if (!IUpdater::rollback_renameOld_tallyo())
        return false;
    TYO7_DEBUG() << "ROLLBACK: Rename tallyo app: Mac specifics";
    const QDir versionDir(workingFolder().absolutePath() + QLatin1Char('/') + archiveFolderName + QLatin1Char('/')
                          + versionFolderName);
    // If the archive version folder has no application bundle, there is nothing to restore, and
    // the rollback counts as done.
    if (!versionDir.exists(appBundleName)) {
        logLine(QStringLiteral("UpdaterMac::rollback_renameOld_tallyo()--oldVersionFolder does not exist, "
                               "oldVersionFolder=%1, bRet=%2")
                    .arg(versionDir.absolutePath(), QStringLiteral("1")));
        return true;
    }
    const QString source = versionDir.absolutePath() + QLatin1Char('/') + appBundleName;
    const QString target = currentPath(appBundleName);
    const bool result = moveBundle(source, target);
    logLine(QStringLiteral("UpdaterMac::rollback_renameOld_tallyo()--move(%1, %2)=%3")
                .arg(source, target, flag(result)));
    return result;
}

bool UpdaterMac::renameNew_tallyo()
{
    if (!IUpdater::renameNew_tallyo())
        return false;
    TYO7_DEBUG() << "Rename new tallyo app: Mac specifics";
    const QString source = newVersionPath(appBundleName);
    const QString target = currentPath(appBundleName);
    bool result = CheckedFileMove::move(source, target).ok;
    if (!result) {
        logLine(QStringLiteral("UpdaterMac::renameNew_tallyo()--move failed, then try to move entry by entry"));
        const bool made = QDir().mkpath(target);
        logLine(QStringLiteral("UpdaterMac::renameNew_tallyo()--dir.mkpath::(%1)=%2").arg(target, flag(made)));
        result = renameRecursivelyOnMac(source, target);
    }
    logLine(QStringLiteral("UpdaterMac::renameNew_tallyo()--move(%1, %2)=%3").arg(source, target, flag(result)));
    return result;
}

bool UpdaterMac::rollback_renameNew_tallyo()
{
    if (!IUpdater::rollback_renameNew_tallyo())
        return false;
    TYO7_DEBUG() << "ROLLBACK: Rename new tallyo app: Mac specifics";
    // If the working folder has no bundle, the new one was never moved in, and there is nothing to
    // move back.
    if (!workingFolder().exists(appBundleName)) {
        logLine(QStringLiteral("UpdaterMac::rollback_renameNew_tallyo()--workingFolder exists, workingFolder=%1, "
                               "bRet=%2")
                    .arg(workingFolder().absolutePath(), QStringLiteral("1")));
        return true;
    }
    const QString source = currentPath(appBundleName);
    const QString target = newVersionPath(appBundleName);
    const bool result = moveBundle(source, target);
    logLine(QStringLiteral("UpdaterMac::rollback_renameNew_tallyo()--move(%1, %2)=%3")
                .arg(source, target, flag(result)));
    return result;
}

bool UpdaterMac::renameOld_scorvel()
{
    if (!IUpdater::renameOld_scorvel())
        return false;
    TYO7_DEBUG() << "Rename scorvel app: Mac specifics";
    const QString source = currentPath(scorvelBundleName);
    const QString target = oldVersionPath(scorvelBundleName);
    const bool result = CheckedFileMove::move(source, target).ok;
    logLine(QStringLiteral("UpdaterMac::renameOld_scorvel()--move(%1, %2)=%3").arg(source, target, flag(result)));
    return result;
}

bool UpdaterMac::rollback_renameOld_scorvel()
{
    if (!IUpdater::rollback_renameOld_scorvel())
        return false;
    TYO7_DEBUG() << "ROLLBACK: Rename scorvel app: Mac specifics";
    // The Scorvel steps have no entry-by-entry fallback and write no log line.
    if (!QDir(oldVersionPath(QString())).exists(scorvelBundleName))
        return true;
    return CheckedFileMove::move(oldVersionPath(scorvelBundleName), currentPath(scorvelBundleName)).ok;
}

bool UpdaterMac::renameNew_scorvel()
{
    if (!IUpdater::renameNew_scorvel())
        return false;
    TYO7_DEBUG() << "Rename new scorvel app: Mac specifics";
    return CheckedFileMove::move(newVersionPath(scorvelBundleName), currentPath(scorvelBundleName)).ok;
}

bool UpdaterMac::rollback_renameNew_scorvel()
{
    if (!IUpdater::rollback_renameNew_scorvel())
        return false;
    TYO7_DEBUG() << "ROLLBACK: Rename new scorvel app: Mac specifics";
    if (!workingFolder().exists(scorvelBundleName))
        return true;
    return CheckedFileMove::move(currentPath(scorvelBundleName), newVersionPath(scorvelBundleName)).ok;
}

QString UpdaterMac::newInstanceExecutable() const
{
    // Yields currentPath("<bundle>/Contents/MacOS/<application name>").
    return currentPath(appBundleName + QStringLiteral("/Contents/MacOS/") + m_applicationName);
}

bool UpdaterMac::launchNewInstance()
{
    if (!IUpdater::launchNewInstance())
        return false;
    TYO7_DEBUG() << "launchNewInstance: Mac specifics";
    const QString program = newInstanceExecutable();
    // Starts it with no arguments, detached, with the working folder as its current folder.
    const bool started = DetachedLauncher::start(program, {}, workingFolder().absolutePath());
    logLine(QStringLiteral("UpdaterMac::launchNewInstance()--QProcess::startDetached(%1, %2)=%3")
                .arg(program, QString(), flag(started)));
    return started;
}
