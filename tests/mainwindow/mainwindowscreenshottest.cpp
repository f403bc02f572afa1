/*
 * Checks that the main window in two setups, and its About box, fit their texts both in English
 * and with the Portuguese translation installed, using WindowCheck to show, settle and inspect
 * them. Each test runs its check once in English, saving PNG grabs only when the named environment
 * variables are set. It then installs the translator, runs again without saving, and removes the
 * translator. Expected texts go through QCoreApplication::translate, so one list serves both
 * languages.
 */
#include "mainwindowfixture.h"
#include "support/windowcheck.h"

#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Looks the source text up in the installed translators; with none installed, Qt returns the
// source text unchanged.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// The main window with two courses, and its About box, show their texts
// whole and inside the window in English and in Portuguese. Pictures of the
// English windows are written only when TALLYO_SCREENSHOT (and
// TALLYO_SCREENSHOT_ABOUT) name the PNG files (scripts/screenshot-mainwindow.sh).
void checkWithTwoCourses(const QString &picture, const QString &aboutPicture)
{
    // Two courses, with "Biology 101" given as the course to select on start.
    MainWindowFixture f({QStringLiteral("Biology 101"), QStringLiteral("Chemistry 210")},
                        QStringLiteral("Biology 101"));
    // The fake cloud manager is enabled before build(), so the window is built with it on.
    f.nimboManager.enabled = true;
    f.build();
    f.window->setInstructorRegistritionInfo(QStringLiteral("ada@example.edu"), QStringLiteral("Ada"),
                                            QStringLiteral("Lovelace"), QStringLiteral("Example University"),
                                            QStringLiteral("42"));
    // A connected USB base and status 3 put the window in the state where Start and Resume are
    // enabled, as the indicator tests show.
    f.window->updateUsbBaseConnectedIndicator(true);
    f.window->setScanStatus(3);
    WindowCheck::showAndSettle(f.window.get());
    EXPECT_TRUE(WindowCheck::looksRight(f.window.get(),
                                        {text("MainWindow", "Start New Session"), text("MainWindow", "Resume Session"),
                                         text("MainWindow", "Open Gradebook"), text("MainWindow", "Select a Course")}));
    if (!picture.isEmpty())
        EXPECT_TRUE(f.window->grab().save(picture, "PNG"));

    // aboutApplication is invoked by name and returns no widget, so the box is found among the
    // visible top-level widgets by its object name AboutApp.
    QMetaObject::invokeMethod(f.window.get(), "aboutApplication");
    QWidget *about = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("AboutApp") && top->isVisible())
            about = top;
    }
    ASSERT_NE(about, nullptr);
    WindowCheck::showAndSettle(about);
    EXPECT_TRUE(WindowCheck::looksRight(about));
    if (!aboutPicture.isEmpty())
        EXPECT_TRUE(about->grab().save(aboutPicture, "PNG"));
    // Closing the box keeps the next run's search from finding this one still visible.
    about->close();
}

void checkWithoutCourses(const QString &picture)
{
    MainWindowFixture f;
    f.build();
    // Status 0 with no courses, the state in which every session control is off.
    f.window->setScanStatus(0);
    WindowCheck::showAndSettle(f.window.get());
    EXPECT_TRUE(WindowCheck::looksRight(f.window.get(), {text("MainWindow", "Select a Course")}));
    if (!picture.isEmpty())
        EXPECT_TRUE(f.window->grab().save(picture, "PNG"));
}

TEST(MainWindowScreenshot, TheWindowWithTwoCourses)
{
    checkWithTwoCourses(qEnvironmentVariable("TALLYO_SCREENSHOT"), qEnvironmentVariable("TALLYO_SCREENSHOT_ABOUT"));
    // The English run comes first, so any saved pictures are in English.
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkWithTwoCourses(QString(), QString());
    // The translator is removed before it goes out of scope, so later tests run in English.
    QCoreApplication::removeTranslator(&portuguese);
}

// The same for a working folder without courses (TALLYO_SCREENSHOT_EMPTY).
TEST(MainWindowScreenshot, TheWindowWithoutCourses)
{
    checkWithoutCourses(qEnvironmentVariable("TALLYO_SCREENSHOT_EMPTY"));
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkWithoutCourses(QString());
    QCoreApplication::removeTranslator(&portuguese);
}

} // namespace
