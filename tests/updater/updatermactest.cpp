/*
 * Tests UpdaterMac's unpacking, bundle moves, relaunch and check for a running gradebook process,
 * each in a fresh temporary working folder. The fixture builds an UpdaterMac over shared
 * TallyoVariables and starts an empty logdump.txt. Each test then checks both the files on disk
 * and the dump lines the updater wrote. Steps are called in the order the updater runs them:
 * prepareFolders before unzip, renameOld_tallyo before renameNew_tallyo, and each rollback_ after
 * its step in reverse order. Packages are gzip tar files the test kit packs from bundles laid out
 * by makeBundle.
 */
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updatermac.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace UpdaterTestKit;

namespace {

class UpdaterMacTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Absolute form, since every expected path in the checks below is built from root through
        // path().
        root = QDir(folder.path()).absolutePath();
        // An empty dump at the start means logged() can only match lines written during this test.
        writeFile(path("logdump.txt"), QByteArray());
        updater = std::make_unique<UpdaterMac>(nullptr, &variables);
        // Names the file that tarArguments and unzip work on; makeGoodPackage writes a package
        // under this same name.
        updater->setPackageName(QStringLiteral("tallyo-7.14.0.tar.gz"));
    }

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    // The isSymLink check also counts a link whose target is gone, since QFileInfo::exists follows
    // links and reports false for it.
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)) || QFileInfo(path(relative)).isSymLink(); }
    bool logged(const QString &text) const
    {
        // Rereads the dump on every call and matches substrings, so a check sees every line
        // written up to that moment.
        for (const QString &line : dumpLines(root))
            if (line.contains(text))
                return true;
        return false;
    }

    // Packs a stand-in bundle into the working folder as the package.
    void makeGoodPackage()
    {
        makeBundle(stage.path(), QStringLiteral("7.14.0"));
        // ASSERT inside a void helper only returns from the helper; the calling test goes on after
        // a failed pack.
        ASSERT_TRUE(makePackage(stage.path(), path("tallyo-7.14.0.tar.gz"), bundleEntries()));
    }

    TempWorkingFolder folder;
    QTemporaryDir stage;
    QString root;
    TallyoVariables variables;
    std::unique_ptr<UpdaterMac> updater;
};

TEST_F(UpdaterMacTest, TarArguments)
{
    // Extracts verbosely into ./Archive/newVersion, relative to the working folder, without
    // restoring owners or modes; "--" ends the options.
    EXPECT_EQ(updater->tarArguments(),
              (QStringList{"-xzvf", "tallyo-7.14.0.tar.gz", "-C", "./Archive/newVersion", "--no-same-owner",
                           "--no-same-permissions", "--"}));
    // The option that lets tar keep absolute member names must never be passed.
    EXPECT_FALSE(updater->tarArguments().contains(QStringLiteral("--absolute-names")));
    // The new executable is looked up in the working folder itself, where renameNew_tallyo puts
    // the bundle, not in Archive/newVersion.
    EXPECT_EQ(updater->newInstanceExecutable(), path("tallyo.app/Contents/MacOS/tallyo"));
}

TEST_F(UpdaterMacTest, UnpacksAGoodPackage)
{
    makeGoodPackage();
    // unzip needs the Archive/newVersion folder that prepareFolders makes.
    ASSERT_TRUE(updater->prepareFolders());
    EXPECT_TRUE(updater->unzip());
    EXPECT_EQ(readFile(path("Archive/newVersion/tallyo.app/Contents/Resources/version.txt")), QByteArray("7.14.0"));
    EXPECT_TRUE(exists("Archive/newVersion/UserGuide.pdf"));
    EXPECT_TRUE(logged("UpdaterMac::unzip()--tarProcess.exitStatus=true, unzipCmd=-xzvf tallyo-7.14.0.tar.gz -C "
                       "./Archive/newVersion"));
    EXPECT_TRUE(logged("IUpdater::unzip()--return=true"));
}

// Each broken package fails the step; the rollback empties what tar left.
TEST_F(UpdaterMacTest, RefusesBrokenPackages)
{
    // Each kind is paired below with a substring its failure must leave in the dump.
    enum Kind { Truncated, NotGzip, ParentEntry, AbsoluteEntry, LinkOut, Missing };
    const struct {
        Kind kind;
        const char *logText;
    } cases[] = {
        {Truncated, "listing failed"}, {NotGzip, "package refused"},  {ParentEntry, "unsafe entry ../"},
        {AbsoluteEntry, "unsafe entry /"},  {LinkOut, "link out of the folder"}, {Missing, "package refused"},
    };
    // Made once, outside the working folder, so the absolute-entry and link cases can check that
    // nothing landed there.
    QTemporaryDir outside;
    for (const auto &c : cases) {
        // Resets the folders, the package and the log between cases, so an earlier case's log line
        // cannot satisfy a later match.
        QDir(path("Archive")).removeRecursively();
        QFile::remove(path("tallyo-7.14.0.tar.gz"));
        writeFile(path("logdump.txt"), QByteArray());
        QTemporaryDir staging;
        makeBundle(staging.path(), QStringLiteral("7.14.0"));
        switch (c.kind) {
        case Truncated: {
            // Big enough that the cut lies inside the compressed data.
            QByteArray noise;
            // 200000 bytes that cycle through values 0 to 250, so the compressed file stays large.
            for (int i = 0; i < 200000; ++i)
                noise.append(char((i * 7919) % 251));
            writeFile(staging.path() + "/tallyo.app/Contents/Frameworks/big.bin", noise);
            ASSERT_TRUE(makePackage(staging.path(), path("tallyo-7.14.0.tar.gz"), bundleEntries()));
            const QByteArray whole = readFile(path("tallyo-7.14.0.tar.gz"));
            // Keeps only the first half; for a package of 180000 bytes, the first 90000.
            writeFile(path("tallyo-7.14.0.tar.gz"), whole.left(whole.size() / 2));
            break;
        }
        case NotGzip:
            // A small HTML text in place of gzip data.
            writeFile(path("tallyo-7.14.0.tar.gz"), "<html>Moved</html>");
            break;
        case ParentEntry:
            writeFile(staging.path() + "/evil.txt", "evil");
            QDir().mkpath(staging.path() + "/sub");
            // -P keeps the member name "../evil.txt" as written; from staging/sub it names
            // staging/evil.txt.
            ASSERT_TRUE(runTool("tar", {"-czPf", path("tallyo-7.14.0.tar.gz"), "-C", staging.path() + "/sub", "--",
                                        "../evil.txt"}));
            break;
        case AbsoluteEntry:
            writeFile(outside.path() + "/abs.txt", "abs");
            // The source is deleted after packing, so the check on abs.txt below shows whether
            // unzip recreated it.
            ASSERT_TRUE(runTool("tar", {"-czPf", path("tallyo-7.14.0.tar.gz"), "--", outside.path() + "/abs.txt"}));
            QFile::remove(outside.path() + "/abs.txt");
            break;
        case LinkOut:
            // The bundle gets a link pointing at the outside folder, and tar stores the link
            // itself.
            QFile::link(outside.path(), staging.path() + "/tallyo.app/Contents/out");
            ASSERT_TRUE(makePackage(staging.path(), path("tallyo-7.14.0.tar.gz"), bundleEntries()));
            break;
        case Missing:
            // The package was already deleted above, so unzip finds no file.
            break;
        }
        ASSERT_TRUE(updater->prepareFolders());
        EXPECT_FALSE(updater->unzip()) << int(c.kind);
        EXPECT_TRUE(logged(QString::fromLatin1(c.logText))) << int(c.kind);
        EXPECT_TRUE(updater->rollback_unzip());
        EXPECT_TRUE(updater->rollback_prepareFolders());
        EXPECT_FALSE(exists("Archive"));
        // Looks one level above the working folder, where a "../" entry would land.
        EXPECT_FALSE(QFileInfo::exists(QDir(root).absoluteFilePath("../evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(outside.path() + "/abs.txt"));
        // Empty means nothing was written through the link or the absolute entry.
        EXPECT_TRUE(QDir(outside.path()).isEmpty());
    }
}

// A tar that ends normally with an error code (a damaged member, a full
// disk) fails the step, whatever it unpacked, and the log names the code.
TEST_F(UpdaterMacTest, TarExitCodeCounts)
{
    makeGoodPackage();
    ASSERT_TRUE(updater->prepareFolders());
    const QString failingTar = path("failingtar");
    // Only the extracting call (first argument starting with -x) runs the real tar and then exits
    // 2; the listing passes straight through. The files are therefore unpacked in full but the
    // exit code still reports failure.
    writeFile(failingTar, "#!/bin/sh\ncase \"$1\" in -x*) tar \"$@\"; exit 2;; esac\nexec tar \"$@\"\n");
    // Qt's owner, user, group and other permission flags with execute set, so the script can be
    // run.
    QFile::setPermissions(failingTar, QFile::Permissions(0x7755));
    updater->setTarProgram(failingTar);
    EXPECT_FALSE(updater->unzip());
    EXPECT_TRUE(logged("UpdaterMac::unzip()--tarProcess.exitCode=2, unzipCmd=-xzvf tallyo-7.14.0.tar.gz -C "
                       "./Archive/newVersion"));
    EXPECT_TRUE(updater->rollback_unzip());
    // rollback_unzip empties newVersion but leaves the folder itself.
    EXPECT_TRUE(QDir(path("Archive/newVersion")).isEmpty());
}

TEST_F(UpdaterMacTest, TarThatDoesNotStart)
{
    makeGoodPackage();
    ASSERT_TRUE(updater->prepareFolders());
    updater->setTarProgram(path("no-such-tar"));
    EXPECT_FALSE(updater->unzip());
    // The failure path must not leave an override cursor behind.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(UpdaterMacTest, TarThatDoesNotFinishInTime)
{
    makeGoodPackage();
    ASSERT_TRUE(updater->prepareFolders());
    const QString slowTar = path("slowtar");
    // The extracting call sleeps 30 seconds, so only a timeout ends it.
    writeFile(slowTar, "#!/bin/sh\ncase \"$1\" in -x*) exec sleep 30;; esac\nexec tar \"$@\"\n");
    QFile::setPermissions(slowTar, QFile::Permissions(0x7755));
    updater->setTarProgram(slowTar);
    // Only the unpacking never ends; the listing before it keeps its own limit.
    updater->setTarTimeouts(30000, 200);
    EXPECT_FALSE(updater->unzip());
    // The dump records that the wait ended without the process finishing.
    EXPECT_TRUE(logged("UpdaterMac::unzip()--!tarProcess.waitForFinished()=true"));
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(UpdaterMacTest, BundleMovesAndRollbacks)
{
    makeBundle(root, QStringLiteral("7.13.0"));
    makeBundle(path("Archive/newVersion"), QStringLiteral("7.14.0"));
    // The archive folder renameOld_tallyo moves the old bundle into.
    QDir().mkpath(path("Archive/Version_7.13.0_b117"));
    EXPECT_TRUE(updater->renameOld_tallyo());
    EXPECT_EQ(readFile(path("Archive/Version_7.13.0_b117/tallyo.app/Contents/Resources/version.txt")), "7.13.0");
    EXPECT_TRUE(updater->renameNew_tallyo());
    EXPECT_EQ(readFile(path("tallyo.app/Contents/Resources/version.txt")), "7.14.0");
    // Rollbacks run in reverse: the new bundle goes back to Archive/newVersion before the old one
    // returns.
    EXPECT_TRUE(updater->rollback_renameNew_tallyo());
    EXPECT_TRUE(updater->rollback_renameOld_tallyo());
    EXPECT_EQ(readFile(path("tallyo.app/Contents/Resources/version.txt")), "7.13.0");
    EXPECT_EQ(readFile(path("Archive/newVersion/tallyo.app/Contents/Resources/version.txt")), "7.14.0");
    // Nothing to move back: both succeed without moving anything.
    QDir(path("Archive")).removeRecursively();
    QDir(path("tallyo.app")).removeRecursively();
    // With nothing to move back, both rollbacks report success.
    EXPECT_TRUE(updater->rollback_renameOld_tallyo());
    EXPECT_TRUE(updater->rollback_renameNew_tallyo());
}

// An occupied archive path makes the plain rename fail; the entry-by-entry
// move stops at the first taken name, and its rollback undoes the partial move.
TEST_F(UpdaterMacTest, FallbackMoveAndItsUndo)
{
    makeBundle(root, QStringLiteral("7.13.0"));
    // One file inside the target makes the plain rename fail. The entry-by-entry move then meets
    // that name as taken.
    writeFile(path("Archive/Version_7.13.0_b117/tallyo.app/Contents/Resources/version.txt"), "taken");
    EXPECT_FALSE(updater->renameOld_tallyo());
    EXPECT_TRUE(logged("UpdaterMac::renameOld_tallyo()--move failed, then try to move entry by entry"));
    // With the blocker gone, the archive copy holds only entries that were moved, and the final
    // check expects that copy to disappear after rollback.
    QFile::remove(path("Archive/Version_7.13.0_b117/tallyo.app/Contents/Resources/version.txt"));
    EXPECT_TRUE(updater->rollback_renameOld_tallyo());
    EXPECT_EQ(readFile(path("tallyo.app/Contents/Resources/version.txt")), "7.13.0");
    EXPECT_EQ(readFile(path("tallyo.app/Contents/Frameworks/libtallyocore.so")), "library 7.13.0");
    // The execute permission survives the move out and back.
    EXPECT_TRUE(QFileInfo(path("tallyo.app/Contents/MacOS/tallyo")).isExecutable());
    EXPECT_FALSE(exists("Archive/Version_7.13.0_b117/tallyo.app"));
}

TEST_F(UpdaterMacTest, RecursiveMove)
{
    // A folder without entries is made at the target.
    QDir().mkpath(path("empty"));
    // renameRecursivelyOnMac creates missing parent folders of the target, as "target" does not
    // exist yet.
    EXPECT_TRUE(renameRecursivelyOnMac(path("empty"), path("target/empty")));
    EXPECT_TRUE(QFileInfo(path("target/empty")).isDir());
    EXPECT_FALSE(exists("empty"));
    // A whole tree, hidden entries included; the source goes.
    writeFile(path("tree/a/b.txt"), "b");
    writeFile(path("tree/.hidden"), "h");
    EXPECT_TRUE(renameRecursivelyOnMac(path("tree"), path("target/tree")));
    EXPECT_EQ(readFile(path("target/tree/a/b.txt")), "b");
    EXPECT_EQ(readFile(path("target/tree/.hidden")), "h");
    EXPECT_FALSE(exists("tree"));
    // A taken file name stops the move.
    writeFile(path("again/x.txt"), "x");
    writeFile(path("target/again/x.txt"), "taken");
    EXPECT_FALSE(renameRecursivelyOnMac(path("again"), path("target/again")));
    // The source file stays in place when its target name is taken.
    EXPECT_TRUE(exists("again/x.txt"));
}

TEST_F(UpdaterMacTest, LaunchesTheNewExecutable)
{
    makeBundle(root, QStringLiteral("7.14.0"));
    // The script writes launched.txt in its working folder, so the file appearing in root shows
    // where it was started.
    EXPECT_TRUE(updater->launchNewInstance());
    ASSERT_TRUE(waitFor([this] { return exists("launched.txt"); }));
    const QStringList lines = QString::fromUtf8(readFile(path("launched.txt"))).split('\n');
    EXPECT_EQ(lines.value(0), root);
    EXPECT_EQ(lines.value(1), path("tallyo.app/Contents/MacOS/tallyo"));
    // The new instance gets no arguments, matching the empty list in the log line below.
    EXPECT_EQ(lines.value(2), QStringLiteral("0"));
    EXPECT_TRUE(logged(QStringLiteral("UpdaterMac::launchNewInstance()--QProcess::startDetached(%1, )=1")
                           .arg(path("tallyo.app/Contents/MacOS/tallyo"))));

    // An executable that cannot start fails the step.
    QFile::setPermissions(path("tallyo.app/Contents/MacOS/tallyo"), QFile::Permissions(0x6644));
    EXPECT_FALSE(updater->launchNewInstance());
    QDir(path("tallyo.app")).removeRecursively();
    // With no bundle at all, the launch also fails.
    EXPECT_FALSE(updater->launchNewInstance());
}

TEST_F(UpdaterMacTest, GradebookCheck)
{
    variables.freeDiskSpace = 0;
    UpdateDownloadManager downloader(updater.get(), &variables);
    UpdaterGUI gui(updater.get(), &downloader, &variables);
    // -1 means no matching process was found; with none running, the check passes without asking.
    EXPECT_EQ(updater->scorvelFound(), -1);
    EXPECT_FALSE(updater->isScorvelRunning());
    EXPECT_TRUE(updater->checkForScorvelOpen());

    // A process named "scorvel": a copy of sleep.
    const QString scorvel = path("scorvel");
    // A copy of sleep under the searched name gives a process that lives 30 seconds.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), scorvel));
    QFile::setPermissions(scorvel, QFile::Permissions(0x7755));
    const auto start = [&](QProcess &process) {
        process.start(scorvel, {QStringLiteral("30")});
        ASSERT_TRUE(process.waitForStarted());
        // Waits until the lookup sees the new process before checking its id.
        ASSERT_TRUE(waitFor([this] { return updater->scorvelFound() > 0; }));
    };
    {
        QProcess process;
        start(process);
        EXPECT_EQ(updater->scorvelFound(), int(process.processId()));
        EXPECT_TRUE(updater->isScorvelRunning());
        TitledAnswerer answerer;
        answerer.answer(QStringLiteral("Tallyo Classic Software Update"), QStringLiteral("Cancel Update"));
        // Cancelling makes the check fail and leaves the process running.
        EXPECT_FALSE(updater->checkForScorvelOpen());
        EXPECT_EQ(process.state(), QProcess::Running);

        answerer.answer(QStringLiteral("Tallyo Classic Software Update"), QStringLiteral("Close Scorvel and Update"));
        EXPECT_TRUE(updater->checkForScorvelOpen());
        // Choosing to close sets the force flag and ends the process, which waitForFinished
        // confirms.
        EXPECT_TRUE(updater->isForceScorvel());
        EXPECT_TRUE(process.waitForFinished());
    }
    {
        QProcess process;
        start(process);
        // The force flag persists: the second process is closed with no answer queued.
        EXPECT_TRUE(updater->checkForScorvelOpen());  // forced: no question
        EXPECT_TRUE(process.waitForFinished());
    }
}

} // namespace
