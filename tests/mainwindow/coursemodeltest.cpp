/*
 * Checks what constructing a CourseModel does in a fresh temporary working folder. It creates the
 * Classes and Resources/DeletedCourses folders and writes default files without overwriting
 * existing ones, and afterwards the current directory is that folder. The eliminate tests move a
 * course folder into the trash under the first free name and check the name chosen. The death test
 * shows that a file in place of Classes makes construction log the failure and exit with code 255.
 */
#include "mainwindow/coursemodel.h"
#include "deathtestfolder.h"
#include "support/tempworkingfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the running application as a QApplication, to be the model's parent. The cast gives null
// if the application is only a QCoreApplication.
QApplication *app()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// A failed ASSERT inside this void helper returns only from the helper, so the calling test
// carries on.
void makeDirs(const TempWorkingFolder &folder, const QStringList &relatives)
{
    for (const QString &relative : relatives)
        ASSERT_TRUE(QDir().mkpath(folder.filePath(relative)));
}

} // namespace

TEST(CourseModel, EmptyWorkingFolderGetsTheFolderTreeAndDefaultFiles)
{
    TempWorkingFolder folder;
    CourseModel model(app());

    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Classes"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Resources/DeletedCourses"))).isDir());
    EXPECT_FALSE(folder.readFile(QStringLiteral("Resources/Config.xml")).isEmpty());
    // The default PDFs are checked only by their "%PDF" header.
    EXPECT_TRUE(folder.readFile(QStringLiteral("QuickStartGuide.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(folder.readFile(QStringLiteral("UserGuide.pdf")).startsWith("%PDF"));

    EXPECT_EQ(QDir::current().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(model.getClassesFolder().absolutePath(), folder.filePath(QStringLiteral("Classes")));
    EXPECT_EQ(model.getTrashFolderPath(), folder.filePath(QStringLiteral("Resources/DeletedCourses")));
    // The working-folder path points at Classes, the same folder that getClassesFolder returns.
    EXPECT_EQ(model.getWorkingFolderAbsolutePath(), folder.filePath(QStringLiteral("Classes")));
    EXPECT_FALSE(model.create(QStringLiteral("Bio")));
    EXPECT_FALSE(model.edit(QStringLiteral("Bio"), QStringLiteral("Chem")));
}

TEST(CourseModel, ExistingFilesAreNeverOverwritten)
{
    TempWorkingFolder folder;
    folder.writeFile(QStringLiteral("Resources/Config.xml"), "<mine/>");
    folder.writeFile(QStringLiteral("UserGuide.pdf"), "local guide");
    folder.writeFile(QStringLiteral("Classes/Bio/roster.txt"), "roster");

    CourseModel model(app());

    // Every file keeps its bytes after construction.
    EXPECT_EQ(folder.readFile(QStringLiteral("Resources/Config.xml")), QByteArray("<mine/>"));
    EXPECT_EQ(folder.readFile(QStringLiteral("UserGuide.pdf")), QByteArray("local guide"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Classes/Bio/roster.txt")), QByteArray("roster"));
}

TEST(CourseModel, EliminateChoosesAFreeTrashName)
{
    struct Case {
        const char *course;
        QStringList taken;
        const char *expected;
    };
    // Suffixes count from 1 after the full name. A name that already ends in _3 gets a further
    // suffix instead of a raised number: Bio_3, with Bio_3 taken, becomes Bio_3_1.
    const QList<Case> cases = {
        {"Bio", {}, "Bio"},
        {"Bio", {"Bio"}, "Bio_1"},
        {"Bio", {"Bio", "Bio_1"}, "Bio_2"},
        {"Bio_3", {"Bio_3"}, "Bio_3_1"},
        {"Bio_3", {"Bio_3", "Bio_3_1", "Bio_3_2"}, "Bio_3_3"},
    };
    for (const Case &c : cases) {
        TempWorkingFolder folder;
        makeDirs(folder, {QStringLiteral("Classes/") + c.course + QStringLiteral("/SessionData")});
        CourseModel model(app());
        // The taken trash names are made after the model exists, so their path comes from
        // getTrashFolderPath.
        for (const QString &taken : c.taken)
            QDir().mkpath(model.getTrashFolderPath() + QLatin1Char('/') + taken);

        QString trashName;
        ASSERT_TRUE(model.eliminate(QString::fromLatin1(c.course), trashName)) << c.course;
        EXPECT_EQ(trashName, QString::fromLatin1(c.expected)) << c.course;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Classes/") + c.course)));
        // The SessionData subfolder showing up under the trash name shows that the whole course
        // tree moved.
        EXPECT_TRUE(QFileInfo(model.getTrashFolderPath() + QLatin1Char('/') + trashName + QStringLiteral("/SessionData"))
                        .isDir());
    }
}

TEST(CourseModel, APlainFileInTheTrashCountsAsTaken)
{
    TempWorkingFolder folder;
    makeDirs(folder, {QStringLiteral("Classes/Bio")});
    // A plain file named Bio blocks that name just as a folder would, so the course goes to Bio_1.
    folder.writeFile(QStringLiteral("Resources/DeletedCourses/Bio"), "file");
    CourseModel model(app());
    QString trashName;
    ASSERT_TRUE(model.eliminate(QStringLiteral("Bio"), trashName));
    EXPECT_EQ(trashName, QStringLiteral("Bio_1"));
}

TEST(CourseModel, EliminateOfAMissingCourseFailsAndLogs)
{
    TempWorkingFolder folder;
    CourseModel model(app());
    QString trashName;
    EXPECT_FALSE(model.eliminate(QStringLiteral("Nope"), trashName));
    // The out name is set to the course name even when the move fails.
    EXPECT_EQ(trashName, QStringLiteral("Nope"));
    EXPECT_TRUE(folder.readFile(QStringLiteral("errorlog.txt"))
                    .contains("Fatal: CourseModel::eliminate(): Ops: Error moving Nope to trash"));
}

TEST(CourseModel, CanEliminateChecksTheMoveBeforehand)
{
    TempWorkingFolder folder;
    makeDirs(folder, {QStringLiteral("Classes/Bio"), QStringLiteral("Classes/Locked")});
    CourseModel model(app());
    EXPECT_TRUE(model.canEliminate(QStringLiteral("Bio")));
    EXPECT_FALSE(model.canEliminate(QStringLiteral("Missing")));
    // ".." and the empty name are refused, just like a course that does not exist.
    EXPECT_FALSE(model.canEliminate(QStringLiteral("..")));
    EXPECT_FALSE(model.canEliminate(QString()));

    if (::geteuid() == 0)
        return; // root ignores permission bits
    // Without write permission on the trash, the move cannot happen, so the check fails. The
    // permissions are restored afterwards so the temporary folder can be removed.
    QFile::setPermissions(model.getTrashFolderPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(model.canEliminate(QStringLiteral("Bio")));
    QFile::setPermissions(model.getTrashFolderPath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CourseModelDeathTest, AFileInPlaceOfClassesEndsStartUp)
{
    DeathTestFolder folder("coursemodel");
    // A file named Classes makes folder creation fail during construction.
    folder.writeFile(QStringLiteral("Classes"), "not a folder");
    // The statement runs in a child process. Only exit code 255 is checked; the empty pattern
    // accepts any stderr output.
    EXPECT_EXIT(
        {
            // The disk-write box is answered so the process can go on to exit.
            QTimer::singleShot(50, [] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            });
            CourseModel model(app());
        },
        ::testing::ExitedWithCode(255), "");
    // The log is read in the parent process after the child has exited.
    const QByteArray log = folder.readFile(QStringLiteral("errorlog.txt"));
    EXPECT_TRUE(log.contains("Fatal: CourseModel::createFolderStructure(): Ops: Error creating directory Classes"));
    EXPECT_TRUE(log.contains("Fatal: CourseModel::CourseModel(): Ops: An error occurred in creating classes and "
                             "trash folder. Exiting application!"));
}
