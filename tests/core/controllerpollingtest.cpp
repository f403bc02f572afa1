/*
 * Tests how the Controller routes poll and session operations to its bases and moves each vote
 * session through its states. Each test builds a fresh ControllerFixture and usually registers the
 * USB, web and cloud bases as indexes 0, 1 and 2. It then calls Controller methods and checks
 * three things: the per-operation call counts and arguments the FakeVoteBase objects record, the
 * session on top of the stack, and that session's status. A finish after a stop arrives later
 * rather than during the call, so tests that expect one use waitFor or QTest::qWait.
 */
#include "controllerfixture.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// One row of the routing table. run drives the fixture, and operation is the FakeVoteBase call
// name whose count is checked.
struct FanOutCase {
    const char *name;
    std::function<void(ControllerFixture &)> run;
    const char *operation;
    // Which of USB 0, web 1, cloud 2 and the test base 3 receive the operation.
    std::vector<bool> receivers;
};

} // namespace

TEST(ControllerPolling, OperationsGoToTheirBaseTypes)
{
    // Several rows start a poll first so the operation has a running session. For example, "stop
    // poll" expects stopVotes on all four bases, while "start poll" skips the test base at index
    // 3. Roll call and capture go only to USB; keep-alive, login and the late screenshot go only
    // to the cloud base; register course goes only to the web base.
    const std::vector<FanOutCase> cases = {
        {"open session", [](ControllerFixture &f) { ErrResp r; f.controller.openSession(r); }, "openSession",
         {true, true, true, true}},
        {"start poll", [](ControllerFixture &f) { f.controller.startVoteSession(nullptr); }, "startVotes",
         {true, true, true, false}},
        {"stop poll", [](ControllerFixture &f) { f.controller.startVoteSession(nullptr); f.controller.stopVoteSession(); },
         "stopVotes", {true, true, true, true}},
        {"late screenshot", [](ControllerFixture &f) { f.controller.startVoteSession(nullptr); f.controller.sendScreenshot(nullptr); },
         "sendScreenshot", {false, false, true, false}},
        {"close session", [](ControllerFixture &f) { f.controller.closeSession(); }, "closeSession",
         {true, true, true, true}},
        {"display text", [](ControllerFixture &f) { f.controller.sendInfoToBases(QStringLiteral("Hi"), 2); },
         "printToScreenDevice", {true, true, true, true}},
        {"logout", [](ControllerFixture &f) { f.controller.closeBaseActivities(); }, "logout", {true, true, true, true}},
        {"scan", [](ControllerFixture &f) { f.controller.scanFrequencies('A', 'B', true); }, "soundFrequencies",
         {true, true, true, true}},
        {"change frequencies", [](ControllerFixture &f) { f.controller.changeFrequencies('C', 'D', "0A0B0C0D"); },
         "changeFrequencies", {true, true, true, true}},
        {"roll call", [](ControllerFixture &f) { f.controller.startRollCall(); }, "startVotes",
         {true, false, false, false}},
        {"capture", [](ControllerFixture &f) { f.controller.startCaptureBaseCode(); }, "startCaptureBaseCode",
         {true, false, false, false}},
        {"end capture", [](ControllerFixture &f) { f.controller.stopCaptureBaseCode(); }, "stopCaptureBaseCode",
         {true, false, false, false}},
        {"restart", [](ControllerFixture &f) { f.controller.reInitiate(); }, "reStart", {true, true, true, true}},
        {"keep-alive", [](ControllerFixture &f) { ErrResp r; f.controller.keepConnectionAlive("a", "b", r); },
         "keepConnectionAlive", {false, false, true, false}},
        {"register course", [](ControllerFixture &f) { f.controller.registerCourse(QStringLiteral("X")); },
         "RegisterInstructor", {false, true, false, false}},
        {"login", [](ControllerFixture &f) { ErrResp r; f.controller.login("a", "b", r); }, "login",
         {false, false, true, false}},
    };
    // A fresh fixture per row keeps counts from one row out of the next. The test base is added
    // after the standard three, so it takes index 3.
    for (const FanOutCase &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        FakeVoteBase *fourth = f.add(TallyoInterface::TestBase);
        c.run(f);
        const std::vector<FakeVoteBase *> all = {f.usb, f.web, f.cloud, fourth};
        // A marked base must have received the operation exactly once and an unmarked one never.
        // The row name and base index streamed after the check identify which case failed; the
        // loop needs four receivers entries per row.
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->count(QString::fromLatin1(c.operation)), c.receivers[i] ? 1 : 0)
                << c.name << " base " << i;
    }
}

TEST(ControllerPolling, APollMovesThroughStartingRunningStoppingFinished)
{
    ControllerFixture f;
    f.addStandardBases();
    // The bases must see the session as Starting while their startVotes runs, and the session must
    // be Running by the time startVoteSession returns.
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    ASSERT_NE(poll, nullptr);
    EXPECT_EQ(f.usb->m_statusAtStart, IVoteSessionMutators::Starting);
    EXPECT_EQ(f.cloud->m_statusAtStart, IVoteSessionMutators::Starting);
    EXPECT_EQ(poll->getVoteStatus(), IVoteSessionMutators::Running);
    // Stopping lasts until the delayed finish arrives, hence waitFor instead of an immediate check
    // for Finished.
    f.controller.stopVoteSession();
    EXPECT_EQ(poll->getVoteStatus(), IVoteSessionMutators::Stopping);
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
}

TEST(ControllerPolling, WithoutBasesTheSessionAndPollStillRun)
{
    ControllerFixture f;
    // Preset the resume flag and an error in the response, both of which openSession must reset.
    f.stack.setResumeSession(true);
    ErrResp resp;
    resp.bErr = true;
    resp.appErrCode = 422;
    // With no bases registered, openSession clears the response to bErr false and code -1, leaves
    // the session UUID null and turns resume off.
    f.controller.openSession(resp);
    EXPECT_FALSE(resp.bErr);
    EXPECT_EQ(resp.appErrCode, -1);
    EXPECT_TRUE(f.stack.getSessionUuid().isNull());
    EXPECT_FALSE(f.stack.getResumeSession());

    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    EXPECT_EQ(poll->getVoteStatus(), IVoteSessionMutators::Running);
    f.controller.stopVoteSession();
    EXPECT_EQ(poll->getVoteStatus(), IVoteSessionMutators::Stopping);
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
    ErrResp keepAlive;
    // With no cloud base to ask, keep-alive returns an empty result.
    EXPECT_TRUE(f.controller.keepConnectionAlive("a", "b", keepAlive).isEmpty());
}

TEST(ControllerPolling, OpenSessionHandsEachBaseSessionIdToTheStack)
{
    ControllerFixture f;
    f.addStandardBases();
    // Each base answers openSession with its own session id. The USB and web replies are stored as
    // strings under their base index. The cloud reply is JSON whose id field holds a UUID, and the
    // stack keeps that UUID as the session UUID.
    f.usb->m_sessionReply = "0";
    f.web->m_sessionReply = "web-17";
    const QUuid uuid = QUuid::createUuid();
    f.cloud->m_sessionReply = QStringLiteral("{\"id\":\"%1\"}").arg(uuid.toString(QUuid::WithoutBraces)).toStdString();
    ErrResp resp;
    f.controller.openSession(resp);
    EXPECT_EQ(f.stack.getCurrentQBaseSessionID(0), QStringLiteral("0"));
    EXPECT_EQ(f.stack.getCurrentQBaseSessionID(1), QStringLiteral("web-17"));
    EXPECT_EQ(f.stack.getSessionUuid(), uuid);
    // The web base receives the course name and id and, because this session is new, a null UUID.
    EXPECT_EQ(f.web->m_lastCourseName, QStringLiteral("Physics 101"));
    EXPECT_EQ(f.web->m_lastCourseId, QStringLiteral("PHY101"));
    EXPECT_TRUE(f.web->m_lastSessionUuid.isNull());

    // A resumed session hands its own UUID to the bases.
    f.stack.setResumeSession(true);
    // The UUID stored by the first openSession is now what the cloud base receives.
    f.controller.openSession(resp);
    EXPECT_EQ(f.cloud->m_lastSessionUuid, uuid);

    // The bases' errors reach the caller.
    f.cloud->m_reportError = true;
    f.cloud->m_errorToReport.bErr = true;
    f.cloud->m_errorToReport.appErrCode = 422;
    // The same resp is reused, so the cloud's reported error must overwrite it with bErr true and
    // code 422.
    f.controller.openSession(resp);
    EXPECT_TRUE(resp.bErr);
    EXPECT_EQ(resp.appErrCode, 422);
}

TEST(ControllerPolling, QuestionsAreNamedAndTimedFromTheSettings)
{
    struct Case { unsigned int timer; const char *mode; int value; };
    // A timer of 30 counts down from 30; a timer of 0 counts up from 0.
    const Case cases[] = {{30, "Down", 30}, {0, "Up", 0}};
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        f.settings.timerTime = c.timer;
        // Twelve starts in a row, each one stopping the previous question, so the twelfth appears
        // as 12 in the session ID, the name "Question 12" and the base question number.
        for (int i = 0; i < 12; ++i)
            f.controller.startVoteSession(nullptr);
        const SessionsParameters &p = f.params();
        EXPECT_EQ(p.m_voteSessionID, 12u);
        EXPECT_EQ(p.m_questionName, QStringLiteral("Question 12"));
        EXPECT_EQ(p.m_timerMode, QString::fromLatin1(c.mode));
        EXPECT_EQ(p.m_timerValue, c.value);
        EXPECT_EQ(p.m_numericPrecision, 2);
        EXPECT_EQ(p.m_alphaPrecision, 5);
        // After the starts, the points and requirement fields all read 1 and the cap reads -1; the
        // numeric and alpha precisions read 2 and 5.
        EXPECT_EQ(QList<int>({p.m_sessionPoints, p.m_partReq, p.m_perfPoints, p.m_correctPoints, p.m_partPoints,
                              p.m_capPoints}),
                  QList<int>({1, 1, 1, 1, 1, -1}));
        EXPECT_EQ(f.current()->getBaseQuestionNumber(1), 12);
        // The USB base is handed the address of the Controller's own parameters object, so the
        // pointers compare equal.
        EXPECT_EQ(f.usb->m_lastParams, &p);
        EXPECT_EQ(f.controller.getLastVoteSessionID(), 12);
    }
}

TEST(ControllerPolling, StartingAPollStopsTheUnfinishedOne)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.startVoteSession(nullptr);
    IVoteSession *first = f.current();
    // A second start while the first poll is Running stops it, leaving the first session Stopping
    // and sending stopVotes to the USB base exactly once.
    f.controller.startVoteSession(nullptr);
    EXPECT_EQ(first->getVoteStatus(), IVoteSessionMutators::Stopping);
    EXPECT_EQ(f.usb->count("stopVotes"), 1);
}

TEST(ControllerPolling, TheFinishAfterAStopMarksOnlyTheStoppedPoll)
{
    ControllerFixture f;
    f.addStandardBases();
    // Longer delays leave time to start the second poll before the first poll's finish fires.
    f.controller.setFinishDelays(30, 40);
    f.controller.startVoteSession(nullptr);
    IVoteSession *first = f.current();
    f.controller.stopVoteSession();
    f.controller.startVoteSession(nullptr);
    IVoteSession *second = f.current();
    ASSERT_NE(first, second);
    // After the first poll finishes, 60 more ms give a misdirected finish time to land; the second
    // poll must still be Running.
    EXPECT_TRUE(waitFor([&] { return first->isVoteFinished(); }));
    QTest::qWait(60);
    EXPECT_EQ(second->getVoteStatus(), IVoteSessionMutators::Running);
}

TEST(ControllerPolling, APollFinishDoesNotEndARollCallStartedMeanwhile)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.setFinishDelays(30, 40);
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    f.controller.stopVoteSession();
    // A roll call started before the stopped poll finishes takes the top of the stack; the poll's
    // finish must not end it.
    f.controller.startRollCall();
    IVoteSession *rollCall = f.current();
    ASSERT_NE(rollCall, poll);
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
    QTest::qWait(60);
    EXPECT_FALSE(rollCall->isVoteFinished());

    // Stopping the roll call itself still leads to its own delayed finish.
    f.controller.stopRollCall();
    EXPECT_TRUE(waitFor([&] { return rollCall->isVoteFinished(); }));
}

TEST(ControllerPolling, AFinishForASessionAlreadyGoneIsSkipped)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.startRollCall();
    f.controller.stopRollCall();
    // The roll-call session is discarded before its delayed finish.
    f.stack.finalizeRollCall();
    // 80 ms is longer than the fixture's 20 and 30 delays, so the finish has come and gone. It
    // must not push a session back, and the stack stays empty.
    QTest::qWait(80);
    EXPECT_EQ(f.current(), nullptr);
}

TEST(ControllerPolling, SelfPacedFinishShowsTheCourseWindow)
{
    ControllerFixture f;
    f.addStandardBases();
    // In self-paced mode, the delayed finish after a stop triggers the close-toolbar action once.
    f.params().m_voteMode = SessionsParameters::SelfPacedMode;
    f.controller.startSppVoteSession(nullptr, nullptr);
    f.controller.stopVoteSession();
    EXPECT_TRUE(waitFor([&] { return f.closeToolbarTriggers == 1; }));
}

TEST(ControllerPolling, ClosingTheSessionFinishesThePollBeforeTheBasesClose)
{
    ControllerFixture f;
    f.addStandardBases();
    FakeVoteBase *fourth = f.add(TallyoInterface::TestBase);
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    // closeSession finishes the running poll before it returns, with no wait. Every base, the test
    // base included, already sees Finished when its closeSession runs.
    f.controller.closeSession();
    EXPECT_TRUE(poll->isVoteFinished());
    for (FakeVoteBase *base : {f.usb, f.web, f.cloud, fourth})
        EXPECT_EQ(base->m_statusAtClose, IVoteSessionMutators::Finished);
}

TEST(ControllerPolling, SelfPacedStartServesOnlyTheUsbBase)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.incrementSppQuizID();
    // After one increment, a start request for 10 questions with the key file and 600 leaves the
    // quiz ID at 0 and a self-paced start pending.
    f.controller.setStartSppRequest(10, f.controller.sppQuizID, QStringLiteral("key.db"), 600);
    EXPECT_TRUE(f.controller.sppStartPending);
    EXPECT_EQ(f.controller.sppQuizID, 0);
    ErrResp resp;
    // While that request is pending, openSession goes only to the USB base.
    f.controller.openSession(resp);
    EXPECT_EQ(f.usb->count("openSession"), 1);
    EXPECT_EQ(f.web->count("openSession"), 0);
    EXPECT_EQ(f.cloud->count("openSession"), 0);

    f.params().m_voteMode = SessionsParameters::SelfPacedMode;
    // The self-paced start takes the requested question count and quiz ID from the request, also
    // reaches only the USB base, and leaves the session Running.
    f.controller.startSppVoteSession(nullptr, nullptr);
    EXPECT_EQ(f.usb->count("startVotes"), 1);
    EXPECT_EQ(f.web->count("startVotes"), 0);
    EXPECT_EQ(f.cloud->count("startVotes"), 0);
    EXPECT_EQ(f.current()->getNumOfQuestions(), 10);
    EXPECT_EQ(f.current()->getQuizID(), 0);
    EXPECT_EQ(f.current()->getVoteStatus(), IVoteSessionMutators::Running);
}

TEST(ControllerPolling, BasesBeyondTheThirdAreNotPolled)
{
    ControllerFixture f;
    f.addStandardBases();
    // Only the first base of each type is used for these operations; the later USB and cloud
    // bases, at indexes 3 and 4, receive nothing.
    FakeVoteBase *lateUsb = f.add(TallyoInterface::UsbBase);
    FakeVoteBase *lateCloud = f.add(TallyoInterface::NimboBase);
    f.controller.startSppVoteSession(nullptr, nullptr);
    EXPECT_EQ(f.usb->count("startVotes"), 1);
    EXPECT_EQ(lateUsb->count("startVotes"), 0);
    f.controller.sendScreenshot(nullptr);
    EXPECT_EQ(f.cloud->count("sendScreenshot"), 1);
    EXPECT_EQ(lateCloud->count("sendScreenshot"), 0);
}

TEST(ControllerPolling, QuizIdWrapsFrom255ToZero)
{
    ControllerFixture f;
    struct Case { int before; int after; };
    // Each case sets the ID first, so one fixture serves all of them: 255 wraps to 0, and any
    // lower value goes up by one.
    for (const Case c : {Case{255, 0}, Case{254, 255}, Case{0, 1}, Case{17, 18}}) {
        f.controller.sppQuizID = c.before;
        f.controller.incrementSppQuizID();
        EXPECT_EQ(f.controller.sppQuizID, c.after) << c.before;
    }
}

TEST(ControllerPolling, SppDurationIsAnnounced)
{
    ControllerFixture f;
    QSignalSpy spy(&f.controller, &Controller::sppDurationUpdatedSignal);
    // The duration passes through unchanged as the signal's first argument.
    f.controller.emitSppDurationUpdatedSignal(3600);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3600);
}

TEST(ControllerPolling, FrequencyScanPassesTimeOutAndFirmwareState)
{
    struct Case { const char *name; bool withUsb; unsigned int firmware; unsigned int timeOut; bool noFirmware; };
    // With no USB base, the scan timeout is 0 and no firmware is reported. A USB base with
    // firmware 0 gives timeout 3 but still no firmware, and a nonzero version clears the flag.
    const Case cases[] = {
        {"no usb base", false, 0, 0, true},
        {"usb without firmware", true, 0, 3, true},
        {"usb with firmware", true, 0x0205, 3, false},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        if (c.withUsb) {
            f.usb = f.add(TallyoInterface::UsbBase);
            f.usb->m_firmwareVersion = c.firmware;
        }
        // The web base is present in every case and records the scan arguments; the two frequency
        // letters and the scan flag pass through unchanged.
        f.web = f.add(TallyoInterface::WebBase);
        f.controller.scanFrequencies('C', 'E', true);
        EXPECT_EQ(f.web->m_lastScanSeconds, c.timeOut) << c.name;
        EXPECT_EQ(f.web->m_lastNoFirmware, c.noFirmware) << c.name;
        EXPECT_EQ(f.web->m_lastFirst, 'C') << c.name;
        EXPECT_EQ(f.web->m_lastSecond, 'E') << c.name;
        EXPECT_TRUE(f.web->m_lastScan) << c.name;
    }
}

TEST(ControllerPolling, RollCallRestoresTheSavedPollTimer)
{
    ControllerFixture f;
    f.addStandardBases();
    f.settings.timerTime = 45;
    // Starting a roll call saves the poll timer of 45, sets it to 0 and hands the USB base null
    // parameters.
    f.controller.startRollCall();
    EXPECT_EQ(f.settings.timerTime, 0u);
    EXPECT_EQ(f.usb->m_lastParams, nullptr);
    f.settings.timerTime = 90;
    // Stopping the roll call restores the saved 45 and discards the 90 set meanwhile; only the USB
    // base gets stopVotes.
    f.controller.stopRollCall();
    EXPECT_EQ(f.settings.timerTime, 45u);
    EXPECT_EQ(f.usb->count("stopVotes"), 1);
    EXPECT_EQ(f.web->count("stopVotes"), 0);
}

TEST(ControllerPolling, EndingCaptureFinishesItAndHandsBackTheLastQuestion)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.startVoteSession(nullptr);
    IVoteSession *question = f.current();
    f.controller.stopVoteSession();
    // The capture session is pushed above the stopped question.
    f.controller.startCaptureBaseCode();
    IVoteSession *capture = f.current();
    ASSERT_NE(capture, question);
    // Ending the capture removes it, so the question is on top again, and restarts every base
    // once.
    f.controller.stopCaptureBaseCode();
    EXPECT_EQ(f.current(), question);
    for (const auto &base : f.bases)
        EXPECT_EQ(base->count("reStart"), 1);
}

TEST(ControllerPolling, AnExceptionWhileStoppingIsLoggedAndTheFinishStillComes)
{
    // Gives the test its own working folder, so errorlog.txt can be read back from it afterwards.
    TempWorkingFolder folder;
    ControllerFixture f;
    f.addStandardBases();
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    // The web base throws from stopVotes. The USB base before it is stopped and the cloud base
    // after it is not, so the exception ends the round of stops.
    f.web->m_onStopVotes = [] { throw std::runtime_error("lost"); };
    f.controller.stopVoteSession();
    EXPECT_EQ(f.usb->count("stopVotes"), 1);
    EXPECT_EQ(f.cloud->count("stopVotes"), 0);
    // The settings store writes its own start-up lines to the error log first.
    EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("errorlog.txt")))
                    .contains(QStringLiteral("\nCritical: Controller::stopVoteSession(): caught an exception for "
                                             "Physics 101 at ")));
    // The poll finishes all the same.
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
}

TEST(ControllerPolling, AStoppedPollFinishesOnlyAfterTheBasesLastFetches)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.setFinishDelays(10, 10);
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    // A cloud or web-voting base still fetching holds the session in use.
    poll->registerUsage();
    // The usage is registered before the stop. After 100 ms, well past the 10 ms delays, the poll
    // must still be unfinished.
    f.controller.stopVoteSession();
    QTest::qWait(100);
    EXPECT_FALSE(poll->isVoteFinished()) << "finished while a base was still fetching its answers";
    poll->unregisterUsage();
    // Once the usage is released, the pending finish goes through.
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
}

TEST(ControllerPolling, AStoppedPollFinishesWhenTheBasesNeverLetGo)
{
    ControllerFixture f;
    f.addStandardBases();
    f.controller.setFinishDelays(10, 10);
    // An 80 ms final fetch wait bounds how long the finish waits for usage to end. Here the usage
    // is held past the finish, which still comes; the usage is released afterwards.
    f.controller.setFinalFetchWait(80);
    f.controller.startVoteSession(nullptr);
    IVoteSession *poll = f.current();
    poll->registerUsage();
    f.controller.stopVoteSession();
    EXPECT_TRUE(waitFor([&] { return poll->isVoteFinished(); }));
    poll->unregisterUsage();
}
