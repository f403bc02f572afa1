/*
 * Tests StateCheckingBase, which checks the base firmware, the cloud course and web voting as a
 * class session starts. Each CheckingBaseRun builds the controller's standard fake bases, a main
 * window with its settings store and a settings dialog. It arms a DialogAnswerer with the button
 * to press before the state is entered. enter() runs the state through the harness, then keeps
 * only the controller signals that report pass, firmware block or cancellation. Table-driven cases
 * pair each input with the expected outcome signal, message box text and flags afterwards.
 */
#include "core/controllerfixture.h"
#include "app/states/statecheckingbase.h"
#include "mainwindow/settingswidget.h"
#include "mainwindowparts.h"
#include "stateharness.h"
#include "support/dialoganswerer.h"

#include <QDir>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The three controller signal names that count as an outcome. Any other logged signal is ignored
// by enter().
const QString Passed = QStringLiteral("checkBaseFirmwareAndNetworkPassed");
const QString Blocked = QStringLiteral("oneBaseFirmwareNotSupported");
const QString Cancelled = QStringLiteral("vuServerConnectionErrorSessionCancelled");

// One class session start through the check state, with the USB, web and
// cloud bases of start-up and a real main window and settings store.
class CheckingBaseRun
{
public:
    // Adds the USB, web and cloud fake bases, which the tests reach through core.usb, core.web and
    // core.cloud.
    CheckingBaseRun()
    {
        core.addStandardBases();
        state = new StateCheckingBase(&core.controller, nullptr, &dialog, &window.settings, nullptr,
                                      window.window.get(), harness.parent());
        harness.start(state);
    }

    void connectUsb(unsigned int reported)
    {
        // The version is set before the base is found and connected, so the state's query already
        // sees it. A value of 0 means the base reports no version.
        core.usb->m_firmwareVersion = reported;
        core.usb->found();
        core.usb->connected();
    }
    // The cloud course is enabled for the course, in the Controller and the main window.
    void enableNimboCourse()
    {
        core.controller.nimboCourseEnabled = true;
        window.nimboManager.enabled = true;
    }
    void answer(const QString &button)
    {
        // An empty button means no message box is expected, so nothing is armed.
        if (!button.isEmpty())
            answerer.answer(button);
    }
    bool enter()
    {
        // Filters to outcome signals and then clears the log, so a second enter() on the same run
        // sees only its own signals.
        outcome.clear();
        const bool entered = harness.enter();
        for (const QString &name : log.names) {
            if (name == Passed || name == Blocked || name == Cancelled)
                outcome << name;
        }
        log.names.clear();
        return entered;
    }
    QString globalCsv() const
    {
        // Concatenates every .csv file in the working folder's Resources directory, where the
        // global settings are written.
        QDir resources(window.folder.filePath(QStringLiteral("Resources")));
        QString text;
        for (const QString &name : resources.entryList({QStringLiteral("*.csv")}, QDir::Files))
            text += QString::fromUtf8(window.folder.readFile(QStringLiteral("Resources/") + name));
        return text;
    }

    MainWindowParts window;
    ControllerFixture core;
    ControllerSignalLog log{core.controller};
    // Declared before the dialog so that it exists when the dialog is constructed with its
    // address.
    QWidget neighbour;
    SettingsWidget dialog{&window.settings, &window.variables, window.window.get(), nullptr, nullptr, nullptr,
                          nullptr, &neighbour};
    DialogAnswerer answerer;
    QStringList outcome;
    StateHarness harness;
    StateCheckingBase *state = nullptr;
};

// reported is what the USB base answers (0 for none), stored is the saved version before entry,
// and storedAfter is the saved version expected after entry. box is the expected message box text,
// empty for no box.
struct FirmwareCase {
    const char *name;
    bool usbConnected;
    unsigned int reported;
    unsigned int stored;
    QString box;
    QString outcome;
    unsigned int storedAfter;
};

} // namespace

TEST(StateCheckingBaseTest, FirmwareThresholds)
{
    // 1284 is the lowest stored version shown passing and 1283 is blocked. A non-zero reported
    // version replaces the stored one, even when it is lower (1283 over 1300). A reported 0 keeps
    // the stored one. With both 0 a different box appears and the start is still blocked.
    const FirmwareCase cases[] = {
        {"1283 is too old", true, 0, 1283, QStringLiteral("Base Firmware Update Required"), Blocked, 1283},
        {"1284 passes", true, 0, 1284, QString(), Passed, 1284},
        {"base reports 0, stored 1300", true, 0, 1300, QString(), Passed, 1300},
        {"base reports 1290 over 1200", true, 1290, 1200, QString(), Passed, 1290},
        {"base reports 1283 over 1300", true, 1283, 1300, QStringLiteral("Base Firmware Update Required"), Blocked,
         1283},
        {"both unknown", true, 0, 0, QStringLiteral("Base Firmware May Require Update"), Blocked, 0},
        {"no USB base: no query", false, 1000, 0, QString(), Passed, 0},
    };
    for (const FirmwareCase &c : cases) {
        SCOPED_TRACE(c.name);
        CheckingBaseRun run;
        run.window.settings.setBaseFirmwareVersion(c.stored);
        if (c.usbConnected)
            run.connectUsb(c.reported);
        // Every firmware box in these cases is dismissed with OK.
        run.answer(c.box.isEmpty() ? QString() : QStringLiteral("OK"));

        ASSERT_TRUE(run.enter());
        EXPECT_EQ(run.outcome, QStringList{c.outcome});
        EXPECT_EQ(run.window.settings.getBaseFirmwareVersion(), c.storedAfter);
        EXPECT_EQ(run.answerer.answeredCount(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty()) {
            ASSERT_EQ(run.answerer.seenTexts().size(), 1);
            EXPECT_TRUE(run.answerer.seenTexts().first().contains(c.box)) << run.answerer.seenTexts().first().toStdString();
        }
        // The firmware query is made only when a USB base is connected. Without one, the stored 0
        // passes.
        EXPECT_EQ(run.core.usb->count(QStringLiteral("getBaseFirmwareVersion")) > 0, c.usbConnected);
        // No override cursor may remain after the check, whatever the outcome.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(StateCheckingBaseTest, ANewFirmwareVersionIsWrittenToTheGlobalSettingsFile)
{
    CheckingBaseRun run;
    run.window.settings.setBaseFirmwareVersion(1200);
    run.connectUsb(1290);

    ASSERT_TRUE(run.enter());
    // The version reported by the base (1290) replaces the stored 1200 and is persisted to the
    // global settings file.
    EXPECT_TRUE(run.globalCsv().contains(QStringLiteral("1290"))) << run.globalCsv().toStdString();
}

TEST(StateCheckingBaseTest, FirmwareBoxesNameTheMakersSite)
{
    CheckingBaseRun run;
    run.connectUsb(0);
    run.window.settings.setBaseFirmwareVersion(1000);
    run.answer(QStringLiteral("OK"));

    ASSERT_TRUE(run.enter());
    ASSERT_EQ(run.answerer.seenTexts().size(), 1);
    const QString text = run.answerer.seenTexts().first();
    // The firmware box's text names the main window's web site address.
    EXPECT_TRUE(text.contains(QStringLiteral("Visit the ") + run.window.window->webSiteAddress()
                              + QStringLiteral(" website")))
        << text.toStdString();
}

TEST(StateCheckingBaseTest, BlockedFirmwareStillRunsTheCloudCheckButShowsOnlyTheFirmwareBox)
{
    CheckingBaseRun run;
    run.connectUsb(0);
    run.window.settings.setBaseFirmwareVersion(1283);
    run.enableNimboCourse();
    // The fake cloud is made to report an error for the course query.
    run.core.cloud->m_reportError = true;
    run.core.cloud->m_errorToReport.bErr = true;
    run.answer(QStringLiteral("OK"));

    ASSERT_TRUE(run.enter());
    // The cloud query is still made once and both cloud flags end false, yet only the firmware box
    // is shown and answered.
    EXPECT_EQ(run.outcome, QStringList{Blocked});
    EXPECT_EQ(run.answerer.answeredCount(), 1);
    EXPECT_EQ(run.core.cloud->count(QStringLiteral("askOneCourseInfo")), 1);
    EXPECT_FALSE(run.core.controller.nimboCourseEnabled);
    EXPECT_FALSE(run.core.controller.nimboUsable);
}

TEST(StateCheckingBaseTest, CloudCourseNotEnabledMakesNoRequest)
{
    CheckingBaseRun run;
    // With the cloud course disabled in the main window, no course query is made and the
    // Controller's usable flag is cleared. The state itself still reports the course as usable.
    run.window.nimboManager.enabled = false;
    run.core.controller.nimboUsable = true;

    ASSERT_TRUE(run.enter());
    EXPECT_EQ(run.outcome, QStringList{Passed});
    EXPECT_EQ(run.core.cloud->count(QStringLiteral("askOneCourseInfo")), 0);
    EXPECT_FALSE(run.core.controller.nimboUsable);
    EXPECT_TRUE(run.state->isNimboCourseUsable());
}

// queryFails makes the cloud report an error, and emptyList leaves it with no course. button is
// pressed on the error box. nimboUsableAfter is the Controller's cloud-usable flag expected
// afterwards.
struct CloudCase {
    const char *name;
    bool queryFails;
    bool emptyList;
    QString button;
    QString outcome;
    bool nimboUsableAfter;
};

TEST(StateCheckingBaseTest, CloudCourseQuery)
{
    // Either failure (an error or an empty course list) clears the cloud course flag and shows the
    // network error box. Continue also clears the usable flag, while Cancel keeps it. A name that
    // matches no button closes the box, and the outcome is the same as Cancel.
    const CloudCase cases[] = {
        {"course found", false, false, QString(), Passed, true},
        {"query fails, Continue", true, false, QStringLiteral("Continue"), Passed, false},
        {"query fails, Cancel", true, false, QStringLiteral("Cancel"), Cancelled, true},
        {"empty list, Continue", false, true, QStringLiteral("Continue"), Passed, false},
        {"query fails, box closed", true, false, QStringLiteral("no such button"), Cancelled, true},
    };
    for (const CloudCase &c : cases) {
        SCOPED_TRACE(c.name);
        CheckingBaseRun run;
        run.enableNimboCourse();
        run.window.window->updateNimboEnabledIndicator(true, 0);
        if (!c.emptyList)
            run.core.cloud->m_courses = {WebServerCourse()};
        if (c.queryFails) {
            run.core.cloud->m_reportError = true;
            run.core.cloud->m_errorToReport.bErr = true;
        }
        run.answer(c.button);

        ASSERT_TRUE(run.enter());
        EXPECT_EQ(run.outcome, QStringList{c.outcome});
        EXPECT_EQ(run.core.cloud->count(QStringLiteral("askOneCourseInfo")), 1);
        EXPECT_EQ(run.core.controller.nimboUsable, c.nimboUsableAfter);
        const bool failed = c.queryFails || c.emptyList;
        EXPECT_EQ(run.core.controller.nimboCourseEnabled, !failed);
        if (failed) {
            ASSERT_EQ(run.answerer.seenTexts().size(), 1);
            EXPECT_TRUE(run.answerer.seenTexts().first().contains(QStringLiteral("Network Connection Error")));
            EXPECT_TRUE(run.answerer.seenTexts().first().contains(QStringLiteral("NIMBO Polling")));
        }
    }
}

// network holds the answers the fake web base gives to successive network checks. sessionProbes is
// the expected number of web voting session checks. webEnabledAfter is the Controller's web course
// flag expected afterwards.
struct VuCase {
    const char *name;
    bool courseUsesVu;
    QList<bool> network;
    bool sessionWorks;
    QString box;
    QString button;
    QString outcome;
    bool webEnabledAfter;
    int sessionProbes;
};

TEST(StateCheckingBaseTest, WebVotingChecks)
{
    const QString networkBox = QStringLiteral("Tallyo Vu Network Connection Error");
    const QString sessionBox = QStringLiteral("Tallyo Vu Session Error");
    // A course without web voting is passed with no check and the web flag cleared. When the
    // network is unreachable, the session check is never made. Disable and Continue passes with
    // web voting off, while Cancel or an unknown button cancels and leaves the flag set.
    const VuCase cases[] = {
        {"all well", true, {true}, true, QString(), QString(), Passed, true, 1},
        {"course without web voting", false, {true}, false, QString(), QString(), Passed, false, 0},
        {"unreachable, disable", true, {false, false, false}, true, networkBox,
         QStringLiteral("Disable and Continue"), Passed, false, 0},
        {"unreachable, cancel", true, {false, false, false}, true, networkBox, QStringLiteral("Cancel"), Cancelled,
         true, 0},
        {"session fails, disable", true, {true}, false, sessionBox, QStringLiteral("Disable and Continue"), Passed,
         false, 1},
        {"session fails, cancel", true, {true}, false, sessionBox, QStringLiteral("Cancel"), Cancelled, true, 1},
        {"session fails, escape", true, {true}, false, sessionBox, QStringLiteral("no such button"), Cancelled,
         true, 1},
    };
    for (const VuCase &c : cases) {
        SCOPED_TRACE(c.name);
        CheckingBaseRun run;
        run.window.useWebVoting();
        run.window.vuManager.enabled = c.courseUsesVu;
        run.core.web->m_networkAnswers = c.network;
        run.core.web->m_vuSessionResult = c.sessionWorks;
        run.answer(c.button);

        ASSERT_TRUE(run.enter());
        EXPECT_EQ(run.outcome, QStringList{c.outcome});
        EXPECT_EQ(run.core.controller.webCourseEnabled, c.webEnabledAfter);
        EXPECT_EQ(run.core.web->count(QStringLiteral("checkVuSession")), c.sessionProbes);
        // The web voting checks never query the cloud course.
        EXPECT_EQ(run.core.cloud->count(QStringLiteral("askOneCourseInfo")), 0);
        ASSERT_EQ(run.answerer.seenTexts().size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty())
            EXPECT_TRUE(run.answerer.seenTexts().first().contains(c.box)) << run.answerer.seenTexts().first().toStdString();
    }
}

TEST(StateCheckingBaseTest, SettingsButtonOpensTheSettingsDialogAndCancels)
{
    CheckingBaseRun run;
    run.window.useWebVoting();
    run.window.vuManager.enabled = true;
    run.core.web->m_networkAnswers = {true};
    run.core.web->m_vuSessionResult = false;
    // The settings dialog is built with this widget as its neighbour, and the neighbour is shown
    // before the Settings button is pressed.
    run.neighbour.show();
    run.answer(QStringLiteral("Settings"));

    ASSERT_TRUE(run.enter());
    // Pressing Settings on the session error box cancels the start and opens the settings dialog
    // on its second tab, index 1. The dialog is hidden again at the end of the test.
    EXPECT_EQ(run.outcome, QStringList{Cancelled});
    EXPECT_TRUE(run.dialog.isVisible());
    EXPECT_EQ(run.dialog.findChild<QTabWidget *>()->currentIndex(), 1);
    run.dialog.hideSettingsWindow();
}

TEST(StateCheckingBaseTest, EveryEntryChecksAfresh)
{
    CheckingBaseRun run;
    run.connectUsb(0);
    run.window.settings.setBaseFirmwareVersion(1283);
    run.answer(QStringLiteral("OK"));
    ASSERT_TRUE(run.enter());
    EXPECT_EQ(run.outcome, QStringList{Blocked});
    ASSERT_TRUE(run.harness.leave());

    // The second entry repeats the query: the base now reports 1300 and passes. The answered count
    // stays at 1, so no second box appeared.
    run.core.usb->m_firmwareVersion = 1300;
    ASSERT_TRUE(run.enter());
    EXPECT_EQ(run.outcome, QStringList{Passed});
    EXPECT_EQ(run.answerer.answeredCount(), 1);
}
