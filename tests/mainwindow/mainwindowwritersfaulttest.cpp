// The main window's writers on a nearly full disk or an unwritable folder:
// course resources, a new course's roster.txt and RemoteID.csv, Options.csv.
#include "cloud/base/connectnimbobase.h"
#include "cloud/base/nimbobasemanagement.h"
#include "cloud/base/nimboconnectloop.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindowfixture.h"
#include "platform/workingfolder.h"
#include "support/dialoganswerer.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"
#include "support/recordingbaseevents.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

void closeTheNextBox()
{
    QTimer::singleShot(50, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Creates the course "Biology" through the dialog, closing its box.
void createBiology(QDir *classes)
{
    CreateCourseDialog dialog(classes, nullptr);
    dialog.nameField()->setText(QStringLiteral("Biology"));
    closeTheNextBox();
    dialog.createButtonClicked();
}

// A folder on a disk with no room left, holding "Classes".
QDir fullClassesFolder(NearlyFullFolder &disk)
{
    QDir classes(disk.filePath(QStringLiteral("Classes")));
    QDir().mkpath(classes.absolutePath());
    disk.leaveFree(0);
    return classes;
}

} // namespace

// The default files are small (below the 16 KiB a save file would hold back).
TEST(MainWindowWritersFault, CourseResourcesLeaveNoCutShortCopy)
{
    NearlyFullFolder disk;
    ASSERT_TRUE(disk.isValid());
    for (const char *folder : {"Classes", "Resources", "Resources/DeletedCourses"})
        QDir().mkpath(disk.filePath(QString::fromLatin1(folder)));
    const QString previousWorking = WorkingFolder::path();
    const QString previousCurrent = QDir::currentPath();
    WorkingFolder::setPath(disk.path());
    disk.leaveFree(0);
    {
        CourseModel model(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }
    disk.release();
    // Missing, a copy is made again at the next start; cut short, it never would be.
    for (const char *file : {"Resources/Config.xml", "QuickStartGuide.pdf", "UserGuide.pdf"})
        EXPECT_FALSE(QFileInfo::exists(disk.filePath(QString::fromLatin1(file)))) << file;
    {
        CourseModel model(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }
    for (const char *file : {"Resources/Config.xml", "QuickStartGuide.pdf", "UserGuide.pdf"})
        EXPECT_GT(QFileInfo(disk.filePath(QString::fromLatin1(file))).size(), 0) << file;
    WorkingFolder::setPath(previousWorking);
    QDir::setCurrent(previousCurrent);
}

TEST(MainWindowWritersFaultDeathTest, ANewCourseThatCannotBeWrittenEndsWithTheDiskBox)
{
    NearlyFullFolder disk;
    ASSERT_TRUE(disk.isValid());
    QDir classes = fullClassesFolder(disk);
    EXPECT_EXIT(
        {
            createBiology(&classes);
        },
        ::testing::ExitedWithCode(255), "");
    disk.release();
    // Only the folder was made; no roster was cut short.
    EXPECT_FALSE(QFileInfo::exists(classes.filePath(QStringLiteral("Biology/roster.txt"))));
}

// The required exit after a failed course creation, while the cloud
// connection thread keeps waiting on its shared lock: the process ends with
// the disk box's status, never with an abort from a lock destroyed under it.
TEST(MainWindowWritersFaultDeathTest, TheExitAfterAFailedCourseLeavesTheCloudConnectionThreadAlone)
{
    NearlyFullFolder disk;
    ASSERT_TRUE(disk.isValid());
    QDir classes = fullClassesFolder(disk);
    EXPECT_EXIT(
        {
            // As in the application: made once, never destroyed, the thread running to the end.
            ConnectNimboBase::setTimings(0, 1);
            bGlobalNimboBaseConnectLoop = true;
            auto *events = new RecordingBaseEvents;
            auto *management = new NimboBaseManagement(events);
            auto *connect = new ConnectNimboBase(nullptr, nullptr, management);
            std::thread([connect] { connect->connectLoop(); }).detach();
            createBiology(&classes);
        },
        ::testing::ExitedWithCode(255), "");
    disk.release();
}

TEST(MainWindowWritersFault, AnOptionsCsvThatCannotBeWrittenIsShown)
{
    MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Art"));
    f.build();
    const QString before = f.optionsFile();
    ASSERT_TRUE(before.contains(QStringLiteral("Art")));
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    {
        ReadOnlyFolder readOnly(f.folder.filePath(QStringLiteral("Classes")));
        ASSERT_TRUE(readOnly.isReadOnly());
        f.list()->setCurrentRow(1);
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }));
    }
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Bio"));
    EXPECT_EQ(f.optionsFile(), before);
    ASSERT_EQ(answerer.seenTexts().size(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("Options.csv")));

    f.list()->setCurrentRow(0);
    EXPECT_TRUE(f.optionsFile().contains(QStringLiteral("Art")));
    EXPECT_EQ(answerer.answeredCount(), 1);
}
