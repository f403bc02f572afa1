/*
 * Builds the main window over a real Controller through ControllerMainWindowAdapter and checks
 * what passes between them. A FakeVoteBase registered as the USB base raises found, connected and
 * disconnected, and the connection lamp and label must follow once events are processed. The
 * self-paced start request is invoked by name as a slot on the window, after the fields of its
 * fake request have been set. The controller's sppQuizID and sppStartPending show whether the
 * request arrived. A base that cannot take quizzes must refuse with one message before any dialog
 * or action runs.
 */
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/ipollingtoolbarstyles.h"
#include "core/sessionsparameters.h"
#include "mainwindow/controllermainwindowadapter.h"
#include "mainwindowfixture.h"
#include "support/fakecoresettings.h"
#include "support/dialoganswerer.h"
#include "support/fakevotebase.h"
#include "votemodel/votesessionstack.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A toolbar whose style switches do nothing, used to satisfy the Controller's toolbar-style
// interface.
class SilentToolbar final : public IPollingToolbarStyles
{
public:
    void switchNoneSppNormalStyle() override {}
    void switchNoneSppSmallStyle() override {}
    void switchSppNormalStyle() override {}
    void switchSppSmallStyle() override {}
};

// The main window over the real Controller with a USB base whose
// connection events the test raises.
struct RealControllerFixture {
    RealControllerFixture()
    {
        // The constructor body runs after every member is built, so both controller and usb exist
        // when the base is added.
        controller.addBaseInterface(&usb);
    }
    MainWindowFixture window{{QStringLiteral("Bio")}};
    FakeCoreSettings coreSettings;
    // Members are built in declaration order, so window.settings already exists when the stack
    // takes its address.
    VoteSessionStack stack{nullptr, &window.settings, nullptr, nullptr};
    SilentToolbar toolbar;
    // The base outlives the Controller, which still talks to it when it goes.
    FakeVoteBase usb{TallyoInterface::UsbBase};
    // The SessionsParameters is created with new and handed to the Controller; the fixture keeps
    // no pointer to it.
    Controller controller{&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &window.actions,
                          &toolbar};
    ControllerMainWindowAdapter adapter{&controller};
};

} // namespace

TEST(ControllerMainWindowAdapter, TheUsbLampFollowsTheRealController)
{
    RealControllerFixture f;
    f.window.buildWith(&f.adapter);
    auto *label = f.window.widget<QLabel>("baseConnectedLabel");
    auto *lamp = f.window.widget<QToolButton>("baseConnectedToolButton");
    EXPECT_FALSE(lamp->isEnabled());

    // The base reports found and then connected. processEvents lets any posted updates reach the
    // window before the checks.
    f.usb.found();
    f.usb.connected();
    QApplication::processEvents();
    EXPECT_TRUE(lamp->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("Clicker responses enabled"));

    f.usb.disconnected();
    QApplication::processEvents();
    EXPECT_FALSE(lamp->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("Please connect a base to enable clicker responses"));
}

TEST(ControllerMainWindowAdapter, SelfPacedRequestsReachTheController)
{
    RealControllerFixture f;
    f.window.buildWith(&f.adapter);
    // sppQuizID starts at 255, so a reset to 0 by the request shows up in the check.
    f.controller.sppQuizID = 255;
    f.window.selfPaced.request.startRequested = true;
    f.window.selfPaced.request.questions = 5;
    f.window.selfPaced.request.durationSeconds = 0;
    QMetaObject::invokeMethod(f.window.window.get(), "actionStartSelfPacedSessionRequest");
    EXPECT_EQ(f.controller.sppQuizID, 0);
    EXPECT_TRUE(f.controller.sppStartPending);

    // With startRequested false, the same call clears the pending start.
    f.window.selfPaced.request.startRequested = false;
    QMetaObject::invokeMethod(f.window.window.get(), "actionStartSelfPacedSessionRequest");
    EXPECT_FALSE(f.controller.sppStartPending);
}

TEST(ControllerMainWindowAdapter, ABaseThatCannotRunAQuizRefusesItBeforeAnythingStarts)
{
    RealControllerFixture f;
    f.usb.m_takesQuizzes = false;
    f.window.buildWith(&f.adapter);
    QSignalSpy sppStart(f.window.actions.action(ActionList::ActionSppStartStop), &QAction::triggered);
    // sppQuizID starts at 3; it staying 3 shows that the refused request changed nothing in the
    // controller.
    f.controller.sppQuizID = 3;
    f.window.selfPaced.request.startRequested = true;
    f.window.selfPaced.request.questions = 5;
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    QMetaObject::invokeMethod(f.window.window.get(), "actionStartSelfPacedSessionRequest");
    ASSERT_EQ(answerer.seenTexts().size(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("cannot run self-paced quizzes")));
    EXPECT_EQ(f.window.selfPaced.startsAsked, 0) << "the settings dialog is not even offered";
    EXPECT_EQ(f.controller.sppQuizID, 3);
    EXPECT_FALSE(f.controller.sppStartPending);
    EXPECT_EQ(sppStart.count(), 0);
}
