/*
 * Drives the updater's file steps through UpdaterMac inside a temporary working folder. Each test
 * checks the files left behind and the lines written to logdump.txt, which logged() reads through
 * dumpLines. Most steps are tested together with their rollback, and the checks confirm that the
 * rollback brings back the earlier layout or reports failure.
 */
#include "core/actionlist.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"
#include "updater/updatermac.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

using namespace UpdaterTestKit;

namespace {

class IUpdaterStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is made absolute because several expected log lines embed full paths.
        root = QDir(folder.path()).absolutePath();
        // The log file exists before the updater is made. LogOnlySteps expects it to be the only
        // entry in the root folder.
        writeFile(path("logdump.txt"), QByteArray());
        updater = std::make_unique<UpdaterMac>(&actions, &variables);
    }

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    // A symlink counts as existing even when its target is missing, because QFileInfo::exists
    // follows the link.
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)) || QFileInfo(path(relative)).isSymLink(); }
    bool logged(const QString &line) const { return dumpLines(root).contains(line); }

    TempWorkingFolder folder;
    QString root;
    TallyoVariables variables;
    ActionList actions{QStringLiteral("Tallyo Classic")};
    std::unique_ptr<UpdaterMac> updater;
};

TEST_F(IUpdaterStepsTest, FirstPreparation)
{
    for (bool archive : {true, false}) {
        // Archive is removed at the start of each pass, so both archive settings start from the
        // same empty state.
        QDir(path("Archive")).removeRecursively();
        updater->setArchive(archive);
        EXPECT_TRUE(updater->prepareFolders());
        EXPECT_EQ(readFile(path("updateFlag")), QByteArray("flag update file\n"));
        EXPECT_EQ(readFile(path("Archive/newVersion/deleteAfter")), QByteArray("flag delete folder\n"));
        // The deleteAfter marker in the version folder appears only when archiving is off. The one
        // in newVersion is there in both passes.
        EXPECT_EQ(exists("Archive/Version_7.13.0_b117/deleteAfter"), !archive);
        EXPECT_TRUE(logged("IUpdater::prepareFolders()--ok1=1, ok2=1, ok3=1"));
    }
}

TEST_F(IUpdaterStepsTest, PreparationClearsLeftoversAndKeepsOlderVersions)
{
    writeFile(path("Archive/newVersion/tallyo.app/old"), "x");
    writeFile(path("Archive/Version_7.13.0_b117/tallyo.app/old"), "x");
    writeFile(path("Archive/Version_7.12.0_b100/tallyo.app/kept"), "kept");
    // Leftover bundles in newVersion and in Version_7.13.0_b117 are cleared, while
    // Version_7.12.0_b100 keeps its contents.
    EXPECT_TRUE(updater->prepareFolders());
    EXPECT_FALSE(exists("Archive/newVersion/tallyo.app"));
    EXPECT_FALSE(exists("Archive/Version_7.13.0_b117/tallyo.app"));
    EXPECT_EQ(readFile(path("Archive/Version_7.12.0_b100/tallyo.app/kept")), QByteArray("kept"));
    EXPECT_TRUE(logged(QStringLiteral("IUpdater::prepareFolders()--newVersionFolder=%1, bEmpty=1, bRmDir=1")
                           .arg(path("Archive/newVersion"))));
}

TEST_F(IUpdaterStepsTest, RollbackOfPreparation)
{
    // Rolling back when nothing was prepared still returns true.
    EXPECT_TRUE(updater->rollback_prepareFolders());  // nothing prepared
    const struct {
        bool archive;
        bool olderVersion;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto &c : cases) {
        QDir(path("Archive")).removeRecursively();
        if (c.olderVersion)
            writeFile(path("Archive/Version_7.12.0_b100/kept"), "kept");
        updater->setArchive(c.archive);
        ASSERT_TRUE(updater->prepareFolders());
        EXPECT_TRUE(updater->rollback_prepareFolders());
        EXPECT_FALSE(exists("Archive/newVersion"));
        EXPECT_FALSE(exists("Archive/Version_7.13.0_b117"));
        // The Archive folder survives a rollback only when an older version folder is inside it.
        // updateFlag is kept in every case.
        EXPECT_EQ(exists("Archive"), c.olderVersion);
        EXPECT_TRUE(exists("updateFlag"));
    }
    // Something not moved back keeps the version folder: a failed restore.
    ASSERT_TRUE(updater->prepareFolders());
    writeFile(path("Archive/Version_7.13.0_b117/tallyo.app/x"), "x");
    // A leftover file under the version folder makes the rollback return false.
    EXPECT_FALSE(updater->rollback_prepareFolders());
}

TEST_F(IUpdaterStepsTest, EmptyDir)
{
    writeFile(path("outside/precious.txt"), "keep");
    writeFile(path("box/a/b/c/deep.txt"), "x");
    writeFile(path("box/a/file.txt"), "x");
    writeFile(path("box/.hidden"), "x");
    writeFile(path("box/.DS_Store"), "x");
    writeFile(path("box/top.txt"), "x");
    // This link points at a folder outside box. Emptying box must remove the link without reaching
    // precious.txt through it.
    QFile::link(path("outside"), path("box/a/linkToOutside"));
    QFile::link(path("outside/precious.txt"), path("box/linkToFile"));
    // The dangling link must be removed too. The System filter below would still list it if it
    // remained.
    QFile::link(path("nowhere"), path("box/dangling"));
    QDir box(path("box"));
    EXPECT_TRUE(IUpdater::emptyDir(box));
    EXPECT_TRUE(box.exists());
    // Everything else goes, including .DS_Store, but .hidden is the one entry expected to remain.
    EXPECT_EQ(box.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".hidden")});
    EXPECT_EQ(readFile(path("outside/precious.txt")), QByteArray("keep"));
    EXPECT_TRUE(logged(QStringLiteral("IUpdater::emptyDir() %1.remove()=1").arg(path("box/.DS_Store"))));

    writeFile(path("only/.DS_Store"), "x");
    QDir only(path("only"));
    // A folder that holds only .DS_Store ends up fully empty.
    EXPECT_TRUE(IUpdater::emptyDir(only));
    EXPECT_TRUE(only.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

TEST_F(IUpdaterStepsTest, RollbackOfUnzip)
{
    // Before prepareFolders there is no newVersion folder, and the rollback returns false.
    EXPECT_FALSE(updater->rollback_unzip());
    ASSERT_TRUE(updater->prepareFolders());
    writeFile(path("Archive/newVersion/tallyo.app/x"), "x");
    // The rollback empties newVersion but keeps the folder itself.
    EXPECT_TRUE(updater->rollback_unzip());
    EXPECT_TRUE(exists("Archive/newVersion"));
    EXPECT_TRUE(QDir(path("Archive/newVersion")).isEmpty());
}

TEST_F(IUpdaterStepsTest, LogOnlySteps)
{
    using Step = bool (IUpdater::*)();
    const struct {
        Step step;
        Step rollback;
        // The expected log texts mix "true" and "1", and they must match character for character.
        const char *line;
    } cases[] = {
        {&IUpdater::renameOld_Libs, &IUpdater::rollback_renameOld_Libs, "IUpdater::renameOld_Libs()--return=true"},
        {&IUpdater::renameOld_ResourcesContents, &IUpdater::rollback_renameOld_ResourcesContents,
         "IUpdater::renameOld_ResourcesContents()--return=1"},
        {&IUpdater::renameNew_Libs, &IUpdater::rollback_renameNew_Libs, "IUpdater::renameNew_Libs()--return=true"},
        {&IUpdater::renameNew_ResourcesContents, &IUpdater::rollback_renameNew_ResourcesContents,
         "IUpdater::renameNew_ResourcesContents()--return=1"},
        {&IUpdater::renameOld_scorvelLibs, &IUpdater::rollback_renameOld_scorvelLibs,
         "IUpdater::renameOld_scorvelLibs()--return=true"},
        {&IUpdater::renameNew_scorvelLibs, &IUpdater::rollback_renameNew_scorvelLibs,
         "IUpdater::renameNew_scorvelLibs()--return=true"},
        {&IUpdater::additionalWork, &IUpdater::rollback_additionalWork, "IUpdater::additionalWork()--return=true"},
        {&IUpdater::rollback_closeInstance, &IUpdater::rollback_closeInstance, nullptr},
        {&IUpdater::rollback_launchNewInstance, &IUpdater::rollback_launchNewInstance, nullptr},
    };
    IUpdater *base = updater.get();
    for (const auto &c : cases) {
        EXPECT_TRUE((base->*c.step)());
        EXPECT_TRUE((base->*c.rollback)());
        if (c.line)
            EXPECT_TRUE(logged(QString::fromLatin1(c.line))) << c.line;
    }
    EXPECT_TRUE(base->zipLibsFolder("a", "b"));
    EXPECT_TRUE(base->unzip("a", "b"));
    // After all these calls, including zipLibsFolder and unzip with dummy names, the root still
    // holds only logdump.txt, so none of them touched the file system.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{"logdump.txt"});
}

TEST_F(IUpdaterStepsTest, GuideMoves)
{
    ASSERT_TRUE(updater->prepareFolders());
    writeFile(path("QuickStartGuide.pdf"), "old quick");
    writeFile(path("Archive/newVersion/UserGuide.pdf"), "new user");
    // Old side: the missing guide is skipped.
    EXPECT_TRUE(updater->renameOld_mainFolderContents());
    // The log line names the full path of the missing UserGuide.pdf.
    EXPECT_TRUE(logged(QStringLiteral("IUpdater::renameOld_mainFolderContents()--currentPath=%1 does not exist")
                           .arg(path("UserGuide.pdf"))));
    EXPECT_EQ(readFile(path("Archive/Version_7.13.0_b117/QuickStartGuide.pdf")), QByteArray("old quick"));
    // New side: the package lacks the quick start guide.
    EXPECT_FALSE(updater->renameNew_mainFolderContents());
    EXPECT_TRUE(logged("IUpdater::renameNew_mainFolderContents()--return=0"));
    // The new side returns false, yet UserGuide.pdf has already been moved to the root. The
    // rollbacks below, run newest first, must move both guides back.
    EXPECT_EQ(readFile(path("UserGuide.pdf")), QByteArray("new user"));
    EXPECT_TRUE(updater->rollback_renameNew_mainFolderContents());
    EXPECT_EQ(readFile(path("Archive/newVersion/UserGuide.pdf")), QByteArray("new user"));
    EXPECT_TRUE(updater->rollback_renameOld_mainFolderContents());
    EXPECT_EQ(readFile(path("QuickStartGuide.pdf")), QByteArray("old quick"));
    EXPECT_FALSE(exists("UserGuide.pdf"));
}

TEST_F(IUpdaterStepsTest, FirstOutgoingMoveFails)
{
    ASSERT_TRUE(updater->prepareFolders());
    writeFile(path("UserGuide.pdf"), "old user");
    writeFile(path("QuickStartGuide.pdf"), "old quick");
    // A file already at the destination makes the first move fail. QuickStartGuide.pdf is still at
    // the root afterwards.
    writeFile(path("Archive/Version_7.13.0_b117/UserGuide.pdf"), "taken");
    EXPECT_FALSE(updater->renameOld_mainFolderContents());
    EXPECT_TRUE(exists("QuickStartGuide.pdf"));
}

TEST_F(IUpdaterStepsTest, CloseInstanceTriggersQuit)
{
    QSignalSpy quit(actions.action(ActionList::ActionQuitApplication), &QAction::triggered);
    // Closing triggers the shared quit action once.
    EXPECT_TRUE(updater->closeInstance());
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(logged("IUpdater::closeInstance()--return=true"));
}

TEST_F(IUpdaterStepsTest, PostInstallation)
{
    const struct {
        bool archive;
        bool action;
    } cases[] = {{true, true}, {false, false}};
    for (const auto &c : cases) {
        updater->setArchive(c.archive);
        ASSERT_TRUE(updater->prepareFolders());
        writeFile(path("Archive/Version_7.13.0_b117/tallyo.app/x"), "old");
        writeFile(path("Archive/Version_7.12.0_b100/tallyo.app/x"), "older");
        writeFile(path("tallyo-7.14.0.tar.gz"), "package");
        writeFile(path("MyCourses.tar.gz"), "mine");
        writeFile(path("notes.zip"), "mine");
        writeFile(path("Classes/tallyo-backup.tar.gz"), "mine");
        QAction check(QStringLiteral("Check for Update"));
        QSignalSpy triggered(&check, &QAction::triggered);
        updater->registerCallbackPostInstall(c.action ? &check : nullptr);
        updater->postInstallation();
        EXPECT_FALSE(exists("Archive/newVersion"));
        // Version_7.13.0_b117 is kept only when archiving; the older version folder is kept in
        // both cases.
        EXPECT_EQ(exists("Archive/Version_7.13.0_b117"), c.archive);
        EXPECT_TRUE(exists("Archive/Version_7.12.0_b100/tallyo.app/x"));
        // Of the archives written, only the tallyo package at the root is removed. The user's
        // .tar.gz and .zip files, at the root or under Classes, stay.
        EXPECT_FALSE(exists("tallyo-7.14.0.tar.gz"));
        EXPECT_TRUE(exists("MyCourses.tar.gz"));
        EXPECT_TRUE(exists("notes.zip"));
        EXPECT_TRUE(exists("Classes/tallyo-backup.tar.gz"));
        EXPECT_FALSE(exists("updateFlag"));
        // The registered action is triggered once, and nothing is triggered when none is
        // registered.
        EXPECT_EQ(triggered.count(), c.action ? 1 : 0);
        EXPECT_TRUE(logged("IUpdater::postInstallation() started"));
        // Archive is cleared so the next pass prepares from scratch.
        QDir(path("Archive")).removeRecursively();
    }
    // Only the flag: it goes, and the check runs again.
    writeFile(path("updateFlag"), "flag update file\n");
    QAction check;
    QSignalSpy triggered(&check, &QAction::triggered);
    updater->registerCallbackPostInstall(&check);
    updater->postInstallation();
    EXPECT_FALSE(exists("updateFlag"));
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(IUpdaterStepsTest, CheckForScorvelRollbackRemovesOnlyPackages)
{
    writeFile(path("tallyo-7.14.0.tar.gz"), "package");
    writeFile(path("MyCourses.tar.gz"), "mine");
    // The rollback removes the tallyo package but leaves the other archive.
    EXPECT_TRUE(static_cast<IUpdater *>(updater.get())->rollback_checkForScorvelOpen());
    EXPECT_FALSE(exists("tallyo-7.14.0.tar.gz"));
    EXPECT_TRUE(exists("MyCourses.tar.gz"));
    // The qualified call runs IUpdater's own version, which returns true and logs it.
    EXPECT_TRUE(updater->IUpdater::checkForScorvelOpen());
    EXPECT_TRUE(logged("IUpdater::checkForScorvelOpen()--return=true"));
}

} // namespace
