/*
 * Runs IUpdater::run() on a TestUpdater whose thirteen steps and their rollbacks only append their
 * names to calls, so each test can compare the exact order of steps and rollbacks. One named step
 * can be made to fail, and one rollback can fail a set number of times, which leads run() into its
 * update-failure and restore-failure dialogs; TitledAnswerer answers those by title. A spy on the
 * GUI's CancelEntry action shows whether an attempt ended, and run-log lines are read back from
 * logdump.txt in the temporary working folder.
 */
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"
#include "updater/updaterguiform.h"
#include "updater/iupdater.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

using namespace UpdaterTestKit;

namespace {

// Step names in the order run() is expected to call them; index i is the stepNumber printed in the
// run log, 0 to 12.
const QStringList StepNames = {"prepareFolders", "unzip", "renameOld_Libs", "renameOld_tallyo",
                               "renameOld_ResourcesContents", "renameOld_mainFolderContents", "renameNew_Libs",
                               "renameNew_tallyo", "renameNew_ResourcesContents", "renameNew_mainFolderContents",
                               "additionalWork", "launchNewInstance", "closeInstance"};

// An updater whose steps only record that they ran; one step and one
// rollback can be made to fail.
class TestUpdater final : public IUpdater
{
public:
    TestUpdater(TallyoVariables *variables)
        : IUpdater(nullptr, variables)
    {
    }

    bool isScorvelRunning() override { return false; }

    // The name is appended before the result is chosen, so a failing call is still recorded. A
    // rollback fails only while its name is failingRollback and rollbackFailures is above zero,
    // using up one failure per call: with 2, the first two calls fail and the third succeeds. A
    // forward step fails only when its name is failingStep.
    bool record(const QString &name, bool rollback)
    {
        calls << (rollback ? QStringLiteral("rollback_") : QString()) + name;
        if (rollback && name == failingRollback && rollbackFailures > 0) {
            --rollbackFailures;
            return false;
        }
        return rollback || name != failingStep;
    }

// Defines a step and its rollback_ override together; #step turns the method name into the
// recorded string, so recorded names match StepNames exactly.
#define RECORDED(step) \
    bool step() override { return record(QStringLiteral(#step), false); } \
    bool rollback_##step() override { return record(QStringLiteral(#step), true); }
    RECORDED(prepareFolders)
    RECORDED(unzip)
    RECORDED(renameOld_Libs)
    RECORDED(renameOld_tallyo)
    RECORDED(renameOld_ResourcesContents)
    RECORDED(renameOld_mainFolderContents)
    RECORDED(renameNew_Libs)
    RECORDED(renameNew_tallyo)
    RECORDED(renameNew_ResourcesContents)
    RECORDED(renameNew_mainFolderContents)
    RECORDED(additionalWork)
    RECORDED(launchNewInstance)
    RECORDED(closeInstance)
#undef RECORDED

    QStringList calls;
    QString failingStep;
    QString failingRollback;
    int rollbackFailures = 0;
};

class IUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts the log empty, so the constructor's lines are the first ones dumpLines reads
        // back.
        writeFile(folder.filePath(QStringLiteral("logdump.txt")), QByteArray());
        updater = std::make_unique<TestUpdater>(&variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        // Built in this order because the download manager and GUI both hold the updater.
        gui = std::make_unique<UpdaterGUI>(updater.get(), downloader.get(), &variables);
    }
    void TearDown() override
    {
        // A Try Again answer starts a download, so it is aborted first; objects then go in reverse
        // of construction, GUI before the objects it points to.
        downloader->abortDownload();
        gui.reset();
        downloader.reset();
        updater.reset();
    }

    // Rollback names from step k down to step 0, k + 1 entries; for k = 1 that is rollback_unzip,
    // then rollback_prepareFolders.
    QStringList rollbacksFrom(int k) const
    {
        QStringList names;
        for (int i = k; i >= 0; --i)
            names << QStringLiteral("rollback_") + StepNames.at(i);
        return names;
    }

    TempWorkingFolder folder;
    TallyoVariables variables;
    std::unique_ptr<TestUpdater> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
    std::unique_ptr<UpdaterGUI> gui;
};

TEST_F(IUpdaterTest, ASuccessfulRunLogsEveryStep)
{
    updater->run();
    EXPECT_EQ(updater->calls, StepNames);
    QStringList expected;
    // Each of the thirteen steps is logged with returnValue=1, then needRollback=0 since nothing
    // failed.
    for (int i = 0; i < 13; ++i)
        expected << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=1").arg(i);
    expected << QStringLiteral("IUpdater::run()--needRollback=0");
    QStringList runLines;
    for (const QString &line : dumpLines(folder.path()))
        if (line.startsWith(QLatin1String("IUpdater::run()")))
            runLines << line;
    EXPECT_EQ(runLines, expected);
    EXPECT_EQ(updater->stepCount(), 13);
}

// A failure of step k rolls back k down to 0 and shows the update-failure
// dialog; each answer leads where it should.
TEST_F(IUpdaterTest, AFailedStepRollsBackDownToTheFirst)
{
    for (int k : {0, 1, 5, 11, 12}) {
        for (const QString &answer : {QStringLiteral("Try Again"), QStringLiteral("Cancel"),
                                      QStringLiteral("Download Manually"), QString()}) {
            updater->calls.clear();
            updater->failingStep = StepNames.at(k);
            TitledAnswerer answerer;
            answerer.answer(QStringLiteral("Update error"), answer);
            QSignalSpy exited(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
            updater->run();
            // For k = 1: prepareFolders, unzip, rollback_unzip, rollback_prepareFolders; the
            // failed step is rolled back too.
            EXPECT_EQ(updater->calls, StepNames.mid(0, k + 1) + rollbacksFrom(k)) << k;
            EXPECT_EQ(answerer.seenTitles(), QStringList{QStringLiteral("Update error")});
            const bool again = answer == QLatin1String("Try Again");
            // Only Try Again keeps the attempt alive and starts a new download; every other answer
            // triggers CancelEntry and resets the button.
            EXPECT_EQ(exited.count(), again ? 0 : 1) << answer.toStdString();
            EXPECT_EQ(gui->form()->updateButton->text(), again ? QStringLiteral("Downloading ...") : QStringLiteral("Update"));
            downloader->abortDownload();
        }
    }
}

TEST_F(IUpdaterTest, AFailedRollbackStopsAndOffersTheRestoreAgain)
{
    updater->failingStep = QStringLiteral("renameNew_tallyo");        // step 7
    updater->failingRollback = QStringLiteral("renameOld_tallyo");    // rollback 3
    updater->rollbackFailures = 2;
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Restore error"), QStringLiteral("Try restore again"));
    answerer.answer(QStringLiteral("Restore error"), QStringLiteral("Try restore again"));
    answerer.answer(QStringLiteral("Update error"), QStringLiteral("Try Again"));
    QSignalSpy exited(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    updater->run();

    const QStringList toFailure = rollbacksFrom(7).mid(0, 5);  // 7 down to the failing 3
    // Each Try restore again restarts the rollback from step 7, not from the failed step: two
    // passes stop at step 3, the third finds no failures left and reaches step 0, and only then is
    // the update-failure dialog shown.
    EXPECT_EQ(updater->calls, StepNames.mid(0, 8) + toFailure + toFailure + rollbacksFrom(7));
    EXPECT_EQ(answerer.seenTitles(), (QStringList{"Restore error", "Restore error", "Update error"}));
    // The retry succeeded and the instructor tried again: the dialog stays
    // and the download runs again.
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(gui->form()->updateButton->text(), QStringLiteral("Downloading ..."));
}

TEST_F(IUpdaterTest, GivingUpTheRestoreEndsTheAttemptOnce)
{
    updater->failingStep = QStringLiteral("unzip");
    updater->failingRollback = QStringLiteral("unzip");
    // More failures than calls, so the answers alone end the restore.
    updater->rollbackFailures = 5;
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Restore error"), QStringLiteral("Try restore again"));
    answerer.answer(QStringLiteral("Restore error"), QStringLiteral("Download Manually"));
    QSignalSpy exited(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    updater->run();
    // Rolling back starts at the failed unzip and never reaches prepareFolders, because Download
    // Manually after the second failure stops restoring.
    EXPECT_EQ(updater->calls, (QStringList{"prepareFolders", "unzip", "rollback_unzip", "rollback_unzip"}));
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(answerer.seenTitles(), (QStringList{"Restore error", "Restore error"}));
}

TEST_F(IUpdaterTest, UpdatingFollowsTheFlag)
{
    EXPECT_FALSE(updater->updating());
    // updating() turns true once an updateFlag entry exists in the working folder.
    QDir().mkdir(folder.filePath(QStringLiteral("updateFlag")));
    EXPECT_TRUE(updater->updating());
}

TEST_F(IUpdaterTest, PathsAndConstructionLog)
{
    const QString root = QDir(folder.path()).absolutePath();
    EXPECT_EQ(updater->currentPath(QString()), root + "/");
    EXPECT_EQ(updater->archivePath("x"), root + "/Archive/x");
    EXPECT_EQ(updater->oldVersionPath("x"), root + "/Archive/Version_7.13.0_b117/x");
    EXPECT_EQ(updater->newVersionPath(QString()), root + "/Archive/newVersion/");
    // Constructing the updater made the working folder the process's current directory.
    EXPECT_EQ(QDir::currentPath(), root);
    const QStringList lines = dumpLines(folder.path());
    ASSERT_GE(lines.size(), 2);
    // The first log line uses the folder path as given, the second the absolute one.
    EXPECT_EQ(lines.at(0), QStringLiteral("IUpdater::IUpdater()--workingFolderPath=%1, workingFolder.setCurrent(%1)=1")
                               .arg(folder.path()));
    EXPECT_EQ(lines.at(1), QStringLiteral("IUpdater::IUpdater()--workingFolder=%1").arg(root));
}

} // namespace
