/*
 * Drives course management in the main window through a fixture whose collaborators record their
 * calls. It covers creating, switching, deleting and renaming courses, and converting legacy
 * session files at start-up. Modal dialogs are answered by helpers armed before the call that
 * opens them, because that call blocks until the dialog closes. The two death tests run in a child
 * process that shares a DeathTestFolder with the parent. This lets the parent check the files the
 * child left after it exited with code 255.
 */
#include "deathtestfolder.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindowfixture.h"
#include "support/dialoganswerer.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types a name into the course dialog once it is up and presses "Create".
void answerCreateCourse(const QString &name)
{
    // Polls every 10 ms because the dialog exists only once createNewCourse has opened it and
    // entered its modal loop, which happens after this timer is started.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name] {
        auto *dialog = qobject_cast<CreateCourseDialog *>(QApplication::activeModalWidget());
        // Any other modal widget, or none yet, is skipped, and the timer keeps polling.
        if (!dialog)
            return;
        // Stopped and deleted on the first hit, so a later dialog in the same test is not answered
        // too.
        timer->stop();
        timer->deleteLater();
        dialog->nameField()->setText(name);
        dialog->createButtonClicked();
    });
    timer->start();
}

void writeConfig(const TempWorkingFolder &folder, const QString &course, const QByteArray &lines)
{
    // Lines are quoted key,value pairs; for example, "CourseId","art-cloud" gives the course a
    // cloud id.
    folder.writeFile(QStringLiteral("Classes/") + course + QStringLiteral("/SessionData/config.csv"), lines);
}

} // namespace

TEST(MainWindowCourses, CreatingTheFirstCourseReplacesThePlaceholder)
{
    MainWindowFixture f;
    f.build();
    // The surrounding spaces are typed on purpose: the list must show the trimmed name.
    answerCreateCourse(QStringLiteral("  Physics  "));
    // Invoked by name, so createNewCourse must stay invokable through the meta-object system; it
    // returns only after the dialog has been answered.
    QMetaObject::invokeMethod(f.window.get(), "createNewCourse");

    EXPECT_EQ(f.listTexts(), QStringList{QStringLiteral("Physics")});
    EXPECT_TRUE(f.list()->isEnabled());
    EXPECT_EQ(f.list()->currentItem()->text(), QStringLiteral("Physics"));
    EXPECT_EQ(f.qtSettings.value(QStringLiteral("lastCourseUsed")).toString(), QStringLiteral("Physics"));
    EXPECT_TRUE(f.optionsFile().contains(QStringLiteral("Physics")));
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Physics"));
    EXPECT_TRUE(f.action("actionDelete_Course")->isEnabled());
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/Physics/SessionData/RemoteID.csv"))).isFile());
    QStringList names, lms, remotes;
    f.window->getAllCourseInfo(names, lms, remotes);
    EXPECT_EQ(names, QStringList{QStringLiteral("Physics")});
}

TEST(MainWindowCourses, SwitchingLoadsEachCoursesSettingsAndRecordsTheChoice)
{
    // Art is the last course used, so build() loads Art and its config.csv first.
    MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Art"));
    writeConfig(f.folder, QStringLiteral("Art"), "\"CourseId\",\"art-cloud\"\n");
    f.build();
    EXPECT_EQ(f.settings.getCourseId(), QStringLiteral("art-cloud"));

    // Bio has no config.csv, so its course id comes back empty after the switch.
    f.list()->setCurrentRow(1);
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Bio"));
    EXPECT_TRUE(f.settings.getCourseId().isEmpty());
    EXPECT_EQ(f.qtSettings.value(QStringLiteral("lastCourseUsed")).toString(), QStringLiteral("Bio"));
    EXPECT_TRUE(f.optionsFile().contains(QStringLiteral("Bio")));
    // The options file names only the current course, so the switch replaces Art with Bio.
    EXPECT_FALSE(f.optionsFile().contains(QStringLiteral("Art")));
    EXPECT_TRUE(f.actions.action(ActionList::ActionCourseSettings)->isEnabled());
    EXPECT_TRUE(f.widget<QMenu>("menuSelf_Paced")->isEnabled());
    EXPECT_TRUE(clsGlobalSettingsXml::isNimboEnabled());
    EXPECT_TRUE(f.settings.getMobileTab());
    // Requires at least two isNimboCourseEnabled calls, each one counted by the fake.
    EXPECT_GE(f.nimboManager.queries, 2);

    // Switching back reloads Art's config.csv, so its cloud id returns.
    f.list()->setCurrentRow(0);
    EXPECT_EQ(f.settings.getCourseId(), QStringLiteral("art-cloud"));
    EXPECT_EQ(f.qtSettings.value(QStringLiteral("lastCourseUsed")).toString(), QStringLiteral("Art"));
}

// A course whose folder was removed while the application ran ends the
// process when it is chosen, after the fatal line in the error log.
TEST(MainWindowCoursesDeathTest, ChoosingACourseWhoseFolderIsGoneEndsTheProcess)
{
    // Created outside EXPECT_EXIT so the parent owns it and the folder survives the child's exit.
    DeathTestFolder folder("missingcourse");
    // Reaching std::exit(0) would fail ExitedWithCode(255), so the row change itself must end the
    // process.
    EXPECT_EXIT(
        {
            // The child's own temporary folders go where the parent removes them.
            qputenv("TMPDIR", folder.path().toUtf8());
            MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Art"));
            f.build();
            QDir(f.folder.filePath(QStringLiteral("Classes/Bio"))).removeRecursively();
            QDir::setCurrent(folder.path());
            f.list()->setCurrentRow(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
    // The log is written to the shared folder because the child made it the current directory just
    // before the switch.
    const QByteArray errors = folder.readFile(QStringLiteral("errorlog.txt"));
    EXPECT_TRUE(errors.contains("Fatal: TallyoSettings::setCurrentCoursePath(): Ops: it seems that the selected folder "))
        << errors.constData();
    // The expected text includes the exact line ending the log writes after the message.
    EXPECT_TRUE(errors.contains("/Classes/Bio doesn't exist!\r\n\n")) << errors.constData();
}

TEST(MainWindowCourses, DeletingMovesTheCourseToTheTrashWithAFreeName)
{
    MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Bio"));
    // A Bio already in the trash forces the move to pick the next free name, Bio_1.
    QDir().mkpath(f.folder.filePath(QStringLiteral("Resources/DeletedCourses/Bio")));
    f.build();
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Delete Course"));
    QMetaObject::invokeMethod(f.window.get(), "deleteCourse");

    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(
        QStringLiteral("Are you sure you want to delete Bio?\nAll student data for this course will be deleted")));
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Resources/DeletedCourses/Bio_1/SessionData"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.folder.filePath(QStringLiteral("Classes/Bio"))));
    EXPECT_EQ(f.listTexts(), QStringList{QStringLiteral("Art")});
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Art"));
    EXPECT_EQ(f.qtSettings.value(QStringLiteral("lastCourseUsed")).toString(), QStringLiteral("Art"));
    // Bio has no config.csv and so no cloud id, so the cloud service must not be asked to delete
    // it.
    EXPECT_TRUE(f.controller.calls.filter(QStringLiteral("deleteNimboCourse")).isEmpty());
}

TEST(MainWindowCourses, DeletingTheOnlyCourseLeavesTheNoCourseState)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Delete Course"));
    QMetaObject::invokeMethod(f.window.get(), "deleteCourse");
    // With no course left, the list shows the placeholder (7 items) and is disabled.
    EXPECT_EQ(f.listTexts().size(), 7);
    EXPECT_FALSE(f.list()->isEnabled());
    EXPECT_FALSE(f.action("actionDelete_Course")->isEnabled());
    EXPECT_FALSE(f.qtSettings.contains(QStringLiteral("lastCourseUsed")));
    // The trash holds no Bio yet, so the folder keeps its own name.
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Resources/DeletedCourses/Bio"))).isDir());
}

TEST(MainWindowCourses, CancelOrAFailedServiceDeletionKeepsTheCourse)
{
    struct Case {
        const char *answer;
        bool cloudFails;
        bool vuFails;
        // The number of message boxes the answerer is expected to close.
        int boxes;
    };
    // Cancel stops after the confirmation. Each service failure adds one error box, which the
    // queued OK closes.
    const QList<Case> cases = {
        {"Cancel", false, false, 1},
        {"Delete Course", true, false, 2},
        {"Delete Course", false, true, 2},
    };
    for (const Case &c : cases) {
        MainWindowFixture f({QStringLiteral("Bio")});
        // The cloud id makes the cloud controller part of the deletion, so its failure can be
        // simulated.
        writeConfig(f.folder, QStringLiteral("Bio"), "\"CourseId\",\"bio-cloud\"\n");
        f.controller.deleteFails = c.cloudFails;
        f.vuManager.enabled = true;
        f.vuManager.deleteSucceeds = !c.vuFails;
        f.build();
        DialogAnswerer answerer;
        answerer.answer(QString::fromLatin1(c.answer));
        answerer.answer(QStringLiteral("OK"));
        QMetaObject::invokeMethod(f.window.get(), "deleteCourse");
        EXPECT_EQ(answerer.answeredCount(), c.boxes) << c.answer;
        // In every case the folder stays in Classes and the list keeps the course.
        EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/Bio"))).isDir());
        EXPECT_EQ(f.listTexts(), QStringList{QStringLiteral("Bio")});
    }
}

TEST(MainWindowCoursesDeathTest, AMoveThatCannotSucceedEndsBeforeTheServicesAreTold)
{
    // Owned by the parent so it can check, after the child exits, for the marker the child may
    // have written.
    DeathTestFolder folder("deletecourse");
    EXPECT_EXIT(
        {
            MainWindowFixture f({QStringLiteral("Bio")});
            writeConfig(f.folder, QStringLiteral("Bio"), "\"CourseId\",\"bio-cloud\"\n");
            f.controller.markerFile = folder.filePath(QStringLiteral("cloud-asked"));
            f.build();
            // A plain file where the trash folder should be: the move must fail.
            QDir(f.model->getTrashFolderPath()).removeRecursively();
            f.folder.writeFile(QStringLiteral("Resources/DeletedCourses"), "file");
            DialogAnswerer answerer;
            answerer.answer(QStringLiteral("Delete Course"));
            answerer.answer(QDialogButtonBox::Ok);
            QMetaObject::invokeMethod(f.window.get(), "deleteCourse");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
    // The fake writes the marker only when the cloud deletion is requested, so its absence shows
    // the process ended before that request.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("cloud-asked"))));
}

TEST(MainWindowCourses, RenamingHandlesTakenNamesAndCaseOnlyChanges)
{
    MainWindowFixture f({QStringLiteral("Bio"), QStringLiteral("BIOLOGY"), QStringLiteral("Chem")},
                        QStringLiteral("Bio"));
    f.build();
    // -2 means the target name belongs to another course; -1 covers both a refused name such as
    // ../x and a rename that cannot be carried out.
    EXPECT_EQ(f.window->safeRename(QStringLiteral("Bio"), QStringLiteral("Chem")), -2);
    EXPECT_EQ(f.window->safeRename(QStringLiteral("Bio"), QStringLiteral("../x")), -1);

    // "BIOLOGY" already exists as another course: a case-only rename of
    // "Biology" onto it must not move anything.
    QDir().mkpath(f.folder.filePath(QStringLiteral("Classes/Biology")));
    EXPECT_EQ(f.window->safeRename(QStringLiteral("Biology"), QStringLiteral("BIOLOGY")), -2);
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/Biology"))).isDir());
    // A case-only rename passes through the temporary folder Classes/temp_(1), so its absence
    // shows nothing was moved.
    EXPECT_FALSE(QFileInfo::exists(f.folder.filePath(QStringLiteral("Classes/temp_(1)"))));

    // A taken temporary name leaves everything as it was.
    f.folder.writeFile(QStringLiteral("Classes/temp_(1)/keep.txt"), "x");
    EXPECT_EQ(f.window->safeRename(QStringLiteral("Bio"), QStringLiteral("BIO")), -1);
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/Bio"))).isDir());
    QDir(f.folder.filePath(QStringLiteral("Classes/temp_(1)"))).removeRecursively();

    // Succeeds once the temporary name is free, moving Bio through temp_(1) to BIO.
    EXPECT_EQ(f.window->safeRename(QStringLiteral("Bio"), QStringLiteral("BIO")), 0);
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/BIO/SessionData"))).isDir());
    // This call carries the case-only rename over to the list item, the current settings and
    // lastCourseUsed.
    EXPECT_EQ(f.window->renameCourseInCourseList(QStringLiteral("Bio"), QStringLiteral("BIO")), 0);
    EXPECT_EQ(f.list()->currentItem()->text(), QStringLiteral("BIO"));
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("BIO"));
    EXPECT_EQ(f.qtSettings.value(QStringLiteral("lastCourseUsed")).toString(), QStringLiteral("BIO"));

    // A rename to a different name also updates the settings and the options file.
    EXPECT_EQ(f.window->safeRename(QStringLiteral("BIO"), QStringLiteral("Botany")), 0);
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Botany"));
    EXPECT_TRUE(QFileInfo(f.folder.filePath(QStringLiteral("Classes/Botany"))).isDir());
    EXPECT_TRUE(f.optionsFile().contains(QStringLiteral("Botany")));
}

TEST(MainWindowCourses, LegacyFilesAreConvertedAndRenamedOneByOne)
{
    struct Case {
        const char *answer;
        // The end of the path on which the fake converter fails; "never" matches no file.
        QString failing;
        QStringList csvAfter;
        QStringList bakAfter;
        QString message;
    };
    const QList<Case> cases = {
        {"Convert Files", QStringLiteral("never"), {}, {"L1.bak", "L2.bak", "L3.bak"},
         QStringLiteral("Your data has been converted successfully.")},
        {"Convert Files", QStringLiteral("L2.csv"), {"L2.csv", "L1.csv"}, {"L3.bak"},
         QStringLiteral("Your data conversion was not successful.")},
        {"Stop and Close", QStringLiteral("never"), {"L3.csv", "L2.csv", "L1.csv"}, {}, QString()},
    };
    for (const Case &c : cases) {
        MainWindowFixture f({QStringLiteral("Bio")});
        // Modification times 1, 2 and 3 minutes ahead make L3 the newest, so a QDir::Time listing
        // gives L3, L2, L1.
        const QDateTime base = QDateTime::currentDateTime();
        for (int i = 1; i <= 3; ++i) {
            const QString path = f.folder.writeFile(
                QStringLiteral("Classes/Bio/SessionData/L%1.csv").arg(i), "Question,,\n");
            QFile file(path);
            // Opened because setFileTime needs an open file.
            file.open(QIODevice::ReadWrite);
            file.setFileTime(base.addSecs(i * 60), QFileDevice::FileModificationTime);
        }
        f.converter.failing = c.failing;
        QPixmap picture(40, 20);
        picture.fill(Qt::white);
        QSplashScreen splash(picture);
        splash.show();
        // Set before build() because the window receives the splash when it is constructed.
        f.splash = &splash;
        DialogAnswerer answerer;
        // Both answers are queued before build() because the conversion prompt opens during
        // construction.
        answerer.answer(QString::fromLatin1(c.answer));
        answerer.answer(QStringLiteral("OK"));
        f.build();

        EXPECT_FALSE(splash.isVisible()) << "the prompt closes the splash screen";
        const QDir data(f.folder.filePath(QStringLiteral("Classes/Bio/SessionData")));
        // In the failing case, L3 converts first, L2 fails and L1 is never tried, so conversion
        // stops at the first failure.
        EXPECT_EQ(data.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Time), c.csvAfter) << c.answer;
        EXPECT_EQ(data.entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name), c.bakAfter) << c.answer;
        if (c.message.isEmpty()) {
            // Stop and Close shows only the prompt; no result box follows it.
            EXPECT_EQ(answerer.answeredCount(), 1);
            continue;
        }
        ASSERT_EQ(answerer.answeredCount(), 2);
        EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Tallyo Classic 7.13.0\n")));
        EXPECT_TRUE(answerer.seenTexts().last().contains(c.message));
        // Conversion starts with the newest file, L3.
        EXPECT_TRUE(f.converter.converted.first().endsWith(QStringLiteral("/SessionData/L3.csv")));
    }
}

TEST(MainWindowCourses, ACloudCourseIsDeletedFromTheServiceFirst)
{
    MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Bio"));
    writeConfig(f.folder, QStringLiteral("Bio"), "\"CourseId\",\"bio-cloud\"\n");
    // Enabled so the deletion also goes through the VU manager.
    f.vuManager.enabled = true;
    f.build();
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Delete Course"));
    QMetaObject::invokeMethod(f.window.get(), "deleteCourse");
    EXPECT_TRUE(f.controller.calls.contains(QStringLiteral("deleteNimboCourse")));
    // Exactly one VU deletion, and it is for Bio.
    EXPECT_EQ(f.vuManager.calls.filter(QStringLiteral("delete ")), QStringList{QStringLiteral("delete Bio")});
    const QByteArray config = f.folder.readFile(QStringLiteral("Resources/DeletedCourses/Bio/SessionData/config.csv"));
    // The trashed copy of config.csv no longer carries the cloud id.
    EXPECT_FALSE(config.contains("bio-cloud"));
    EXPECT_EQ(f.settings.getCourseName(), QStringLiteral("Art"));
}
