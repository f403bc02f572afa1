#include "platform/workingfolder.h"
#include "qtsyncannotations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

// Every test executable runs inside one QApplication on the offscreen
// platform, in the US English locale, so texts and numbers are stable.
// The working folder and the current folder start in a temporary folder of
// the executable's own, so a test that does not make its own can still
// write nothing outside it.
int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Quick scenes (the roll-call grid) render without OpenGL.
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QtSyncAnnotations::install();

    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    WorkingFolder::setPath(sandbox.path());
    QDir::setCurrent(sandbox.path());

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const int result = RUN_ALL_TESTS();
    QDir::setCurrent(QDir::tempPath());
    return result;
}
