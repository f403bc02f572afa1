/*
 * Tests how indicator updates and scan-status changes enable or disable the main window's course
 * and session controls. They also test how a scan status of 5 asks a frequency-conflict question
 * whose answer comes back as riskAccepted or riskRefused. Each test builds its own
 * MainWindowFixture and calls build() before touching the window. It then drives the window
 * through setters, Qt properties or signals emitted from the fake controller, and reads back
 * action enablement, lamp state and label text. Where both matter, the USB base indicator is set
 * before the scan status.
 */
#include "mainwindowfixture.h"
#include "support/dialoganswerer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MainWindowIndicators, ScanStatusDrivesTheCourseControls)
{
    // Each row holds the courses, whether the USB base is reported connected, and the status
    // written through the scanStatus property. It also holds the expected enabled state of Start,
    // Resume, Self-Paced and Delete, plus one flag shared by the three settings controls.
    struct Case {
        QStringList courses;
        bool usb;
        unsigned int status;
        bool start, resume, spp, remove, settings;
    };
    const QStringList bio{QStringLiteral("Bio")};
    // With a course, statuses 0 and 1 leave the three session actions off but keep Delete and
    // settings on. Status 3 turns on Start and Resume, and turns on Self-Paced only when the USB
    // base is also connected. With no courses, even status 3 with USB leaves every control off.
    const QList<Case> cases = {
        {bio, false, 0, false, false, false, true, true},
        {bio, true, 1, false, false, false, true, true},
        {bio, false, 3, true, true, false, true, true},
        {bio, true, 3, true, true, true, true, true},
        {{}, true, 3, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        // A new fixture per row, so no row inherits enablement from the one before.
        MainWindowFixture f(c.courses);
        f.build();
        f.window->updateUsbBaseConnectedIndicator(c.usb);
        f.window->setProperty("scanStatus", c.status);
        // Writing through the property and reading it back checks that the scanStatus property
        // stores the value it was given.
        EXPECT_EQ(f.window->property("scanStatus").toUInt(), c.status);
        EXPECT_EQ(f.action("actionStart_Session")->isEnabled(), c.start) << c.status;
        EXPECT_EQ(f.action("actionResume_Session")->isEnabled(), c.resume) << c.status;
        EXPECT_EQ(f.action("actionStart_Self_Paced_Session")->isEnabled(), c.spp) << c.status;
        EXPECT_EQ(f.action("actionDelete_Course")->isEnabled(), c.remove) << c.status;
        // Settings enablement is checked three ways: the window's own flag, the shared Course
        // Settings action from ActionList, and the Self-Paced menu.
        EXPECT_EQ(f.window->isSettingsEnabled(), c.settings) << c.status;
        EXPECT_EQ(f.actions.action(ActionList::ActionCourseSettings)->isEnabled(), c.settings) << c.status;
        EXPECT_EQ(f.widget<QMenu>("menuSelf_Paced")->isEnabled(), c.settings) << c.status;
    }
}

TEST(MainWindowIndicators, OtherStatusValuesAreOnlyStored)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    // Status 3 first turns Start on; the later status 6 must change only the stored value, so
    // Start is still enabled afterwards.
    f.window->setScanStatus(3);
    f.window->setScanStatus(6);
    EXPECT_EQ(f.window->getScanStatus(), 6u);
    EXPECT_TRUE(f.action("actionStart_Session")->isEnabled());
    // Writing settingsEnabled changes the window's flag alone; the Course Settings action keeps
    // the state the last scan status gave it.
    f.window->setProperty("settingsEnabled", false);
    EXPECT_FALSE(f.window->isSettingsEnabled());
    EXPECT_TRUE(f.actions.action(ActionList::ActionCourseSettings)->isEnabled());
}

TEST(MainWindowIndicators, TheConflictQuestionIsAskedOnlyWhileVisible)
{
    // Per row: whether the window is visible, which button the answerer presses, and how many
    // riskAccepted and riskRefused emissions follow.
    struct Case {
        bool visible;
        const char *answer;
        int accepted, refused;
    };
    // "Ignore" leads to riskAccepted and "Change Frequencies" to riskRefused. With the window
    // hidden no question is asked, so neither signal fires whatever answer is armed.
    const QList<Case> cases = {
        {true, "Ignore", 1, 0},
        {true, "Change Frequencies", 0, 1},
        {false, "Ignore", 0, 0},
    };
    for (const Case &c : cases) {
        MainWindowFixture f;
        f.build();
        f.window->setVisible(c.visible);
        QSignalSpy accepted(f.window.get(), &MainWindow::riskAccepted);
        QSignalSpy refused(f.window.get(), &MainWindow::riskRefused);
        // The counts are read as soon as setScanStatus returns, so the question is answered inside
        // that call; the answerer is armed before it.
        DialogAnswerer answerer;
        answerer.answer(QString::fromLatin1(c.answer));
        f.window->setScanStatus(5);
        EXPECT_EQ(accepted.count(), c.accepted) << c.answer;
        EXPECT_EQ(refused.count(), c.refused) << c.answer;
        // Only a visible window shows the box, so the seen text is checked only then.
        if (c.visible)
            EXPECT_TRUE(answerer.seenTexts().value(0).contains(
                QStringLiteral("The frequencies you are using are in conflict with another nearby base.")));
    }
}

TEST(MainWindowIndicators, EscapeOnTheConflictQuestionAcceptsTheRisk)
{
    MainWindowFixture f;
    f.build();
    f.window->show();
    QSignalSpy accepted(f.window.get(), &MainWindow::riskAccepted);
    // The single-shot timer fires while the question box runs inside setScanStatus. If no modal
    // widget is active at that moment, no key is sent and the count check fails.
    QTimer::singleShot(20, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    f.window->setScanStatus(5);
    EXPECT_EQ(accepted.count(), 1);
}

// The Vu and Nimbo updates share one lamp and one label, and each call overwrites what the other
// set.
TEST(MainWindowIndicators, TheLastMobileUpdateDecidesWhatIsShown)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    auto *lamp = f.widget<QToolButton>("vuEnabledToolButton");
    auto *label = f.widget<QLabel>("vuEnabledLabel");
    f.window->updateVuEnabledIndicator(true);
    EXPECT_TRUE(lamp->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("Tallyo Vu (mobile) enabled"));
    // A disabling Nimbo update after an enabling Vu update leaves the lamp off, and the label now
    // names the later source.
    f.window->updateNimboEnabledIndicator(false);
    EXPECT_FALSE(lamp->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("Tallyo Nimbo (mobile) disabled"));
    // Web voting still counts for the session actions.
    f.window->hide();
    // Hiding turns the session actions off and showing works them out again. Start comes back
    // enabled although the last mobile update was a disable.
    f.window->show();
    EXPECT_TRUE(f.action("actionStart_Session")->isEnabled());
}

TEST(MainWindowIndicators, ControllerSignalsRefreshTheLamps)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    auto *usbLamp = f.widget<QToolButton>("baseConnectedToolButton");
    auto *usbLabel = f.widget<QLabel>("baseConnectedLabel");
    // Before any base signal the USB label still holds its prompt to connect a base.
    EXPECT_EQ(usbLabel->text(), QStringLiteral("Please connect a base to enable clicker responses"));

    // The remote-base signals carry no arguments, so the fake controller's state is set before
    // each emit for the window to pick up.
    f.controller.usbState = IMainWindowController::Connected;
    emit f.controller.remoteBaseFoundSignal();
    EXPECT_TRUE(usbLamp->isEnabled());
    EXPECT_EQ(usbLabel->text(), QStringLiteral("Clicker responses enabled"));
    EXPECT_TRUE(f.action("actionStart_Self_Paced_Session")->isEnabled());

    // A disconnect that leaves the state at Found, not Connected, turns the USB lamp and the
    // Self-Paced action off.
    f.controller.usbState = IMainWindowController::Found;
    emit f.controller.remoteBaseDisconnectedSignal();
    EXPECT_FALSE(usbLamp->isEnabled());
    EXPECT_FALSE(f.action("actionStart_Self_Paced_Session")->isEnabled());

    // With the fake cloud manager enabled and the controller's nimbo state at Connected, the
    // mobile lamp lights and the controller records "nimbo 1". After NotPresent and a disconnect,
    // it records "nimbo 0".
    f.nimboManager.enabled = true;
    f.controller.nimboState = IMainWindowController::Connected;
    emit f.controller.nimboBaseConnectedSignal();
    EXPECT_TRUE(f.widget<QToolButton>("vuEnabledToolButton")->isEnabled());
    EXPECT_EQ(f.controller.calls.last(), QStringLiteral("nimbo 1"));
    f.controller.nimboState = IMainWindowController::NotPresent;
    emit f.controller.nimboBaseDisconnectedSignal();
    EXPECT_FALSE(f.widget<QToolButton>("vuEnabledToolButton")->isEnabled());
    EXPECT_EQ(f.controller.calls.last(), QStringLiteral("nimbo 0"));
}
