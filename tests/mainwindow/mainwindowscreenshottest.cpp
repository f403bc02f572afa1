#include "mainwindowfixture.h"

#include <QPixmap>

#include <gtest/gtest.h>

// Saves a picture of the main window with two courses, for a look by eye.
// Runs only when TALLYO_SCREENSHOT names the PNG to write
// (scripts/screenshot-mainwindow.sh sets it).
TEST(MainWindowScreenshot, SavesTheWindowWithTwoCourses)
{
    const QString target = qEnvironmentVariable("TALLYO_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "TALLYO_SCREENSHOT is not set";
    MainWindowFixture f({QStringLiteral("Biology 101"), QStringLiteral("Chemistry 210")},
                        QStringLiteral("Biology 101"));
    f.nimboManager.enabled = true;
    f.build();
    f.window->setInstructorRegistritionInfo(QStringLiteral("ada@example.edu"), QStringLiteral("Ada"),
                                            QStringLiteral("Lovelace"), QStringLiteral("Example University"),
                                            QStringLiteral("42"));
    f.window->updateUsbBaseConnectedIndicator(true);
    f.window->setScanStatus(3);
    f.window->show();
    QApplication::processEvents();
    const QPixmap picture = f.window->grab();
    ASSERT_TRUE(picture.save(target, "PNG"));
    const QString about = qEnvironmentVariable("TALLYO_SCREENSHOT_ABOUT");
    if (about.isEmpty())
        return;
    QMetaObject::invokeMethod(f.window.get(), "aboutApplication");
    QApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("AboutApp") && top->isVisible())
            ASSERT_TRUE(top->grab().save(about, "PNG"));
    }
}

// The same for a working folder without courses (TALLYO_SCREENSHOT_EMPTY).
TEST(MainWindowScreenshot, SavesTheWindowWithoutCourses)
{
    const QString target = qEnvironmentVariable("TALLYO_SCREENSHOT_EMPTY");
    if (target.isEmpty())
        GTEST_SKIP() << "TALLYO_SCREENSHOT_EMPTY is not set";
    MainWindowFixture f;
    f.build();
    f.window->setScanStatus(0);
    f.window->show();
    QApplication::processEvents();
    ASSERT_TRUE(f.window->grab().save(target, "PNG"));
}
