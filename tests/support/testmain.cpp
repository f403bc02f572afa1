#include "deathtestchildfolder.h"
#include "platform/workingfolder.h"
#include "qtsyncannotations.h"
#include "testlockfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

// Every test executable runs inside one QApplication on the offscreen
// platform, in the US English locale, so texts and numbers are stable.
// The working folder and the current folder start in a temporary folder of
// the executable's own, so a test that does not make its own can still
// write nothing outside it. A death test's child makes its temporary
// folders in one of the parent's, which the parent empties after each test.
int main(int argc, char **argv)
{
    const bool deathTestChild = DeathTestChildFolder::enterIfChild(argc, argv);
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Quick scenes (the roll-call grid) render without OpenGL.
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Without a session's runtime folder Qt makes one in the temporary folder
    // and leaves it there; a death test's child uses its parent's.
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tallyo-runtime-XXXXXX")));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    QApplication app(argc, argv);
    QtSyncAnnotations::install();

    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    WorkingFolder::setPath(sandbox.path());
    QDir::setCurrent(sandbox.path());
    const QString locks = sandbox.path() + QStringLiteral("/station-locks");
    if (!QDir().mkpath(locks))
        return 1;
    TestLockFolder::path() = QFile::encodeName(locks).toStdString();
    TestLockFolder::restore();

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::unique_ptr<DeathTestChildFolder> childFolder;
    if (!deathTestChild) {
        childFolder.reset(new DeathTestChildFolder);
        if (!childFolder->isValid())
            return 1;
        // GoogleTest holds the listener only while the tests run.
        ::testing::UnitTest::GetInstance()->listeners().Append(childFolder.get());
    }
    const int result = RUN_ALL_TESTS();
    if (childFolder)
        ::testing::UnitTest::GetInstance()->listeners().Release(childFolder.get());
    QDir::setCurrent(QDir::tempPath());
    return result;
}
