/*
 * Unit tests of TallyoHID against FakeTallyoAPI, which records every call it is given as one text
 * line and returns a settable result. The fixture builds the base from the fake and one events
 * object passed twice, so each test can compare the whole call list against what the base should
 * forward. The tests cover the base's own index and session counter, forwarding with the caller's
 * index, the two paths of soundFrequencies, and web and cloud operations that return fixed results
 * without touching their outputs or the fake.
 */
#include "core/sessionsparameters.h"
#include "core/basemanagementeventsqt.h"
#include "station/usb/itallyoapi.h"
#include "station/usb/tallyohid.h"
#include "support/recordingvotesession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

// Records what the vote base forwards.
class FakeTallyoAPI final : public ITallyoAPI
{
public:
    // Each call appends "name arguments" in order. Tests compare the whole vector, so both the
    // order and the exact text count.
    std::vector<std::string> calls;
    // Every bool method that goes through note returns this. Setting it to false shows whether the
    // base passes failure back unchanged.
    bool result = true;

    void reInit() override { calls.push_back("reInit"); }
    void run() override { calls.push_back("run"); }
    void stop() override { calls.push_back("stop"); }
    // The session pointer is ignored and only the index is recorded, so a test can tell the index
    // it passed from the one the base stores.
    bool startVotes(IVoteSessionMutators *, const BaseIdx &idx) override { return note("startVotes", idx); }
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &idx) override { return note("sendScreenshot", idx); }
    bool stopVotes(IVoteSessionMutators *, const BaseIdx &idx) override { return note("stopVotes", idx); }
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &idx) override { return note("capture", idx); }
    // Methods without an index record 0, so their entries end in " 0".
    bool stopCaptureBaseCode() override { return note("stopCapture", 0); }
    void printToScreenDevice(const std::string &text, const int &line) override
    {
        calls.push_back("print " + std::to_string(line) + " " + text);
    }
    bool setInstructorRemoteId(std::string id) override { return note("instructor " + id, 0); }
    bool setWelcomeMessage(std::string message) override { return note("welcome " + message, 0); }
    bool changeFrequencies(unsigned char a, unsigned char b, std::string id) override
    {
        // The two frequencies are appended as characters: 'A' and 'D' give "frequencies AD
        // ABCDEF89 0".
        return note(std::string("frequencies ") + char(a) + char(b) + " " + id, 0);
    }
    void soundFrequencies(unsigned int seconds, unsigned char a, unsigned char b) override
    {
        // The seconds come first, then both letters: 3, 'A', 'B' give "sound 3 AB".
        calls.push_back("sound " + std::to_string(seconds) + " " + char(a) + char(b));
    }
    // Records nothing, so a call here would never show up in the list.
    void startLogin(ClickerID) override {}
    void stopRFActivity() override { calls.push_back("stopRFActivity"); }
    // A fixed value, checked later to come back from the base unchanged.
    unsigned int getBaseFirmwareVersion() override { return 0x0505; }
    bool takesSelfPacedQuizzes() const override { return true; }

private:
    // Joins name and index with one space, records the result and returns result.
    bool note(const std::string &name, int idx)
    {
        calls.push_back(name + " " + std::to_string(idx));
        return result;
    }
};

class TallyoHIDFixture : public ::testing::Test
{
protected:
    // The same events object is passed as both event arguments, and the last argument is null.
    TallyoHIDFixture()
        : base(&api, &events, &events, nullptr)
    {
    }

    FakeTallyoAPI api;
    BaseManagementEventsQt events;
    // Declared after api and events, so it is built from members that already exist and is
    // destroyed before them.
    TallyoHID base;
    SessionsParameters params;
};

// A fresh base has type 0 and index -1. openSession returns a counter as text, and neither the
// forwarded API nor resp is touched.
TEST_F(TallyoHIDFixture, TypeIndexAndSessionCounter)
{
    EXPECT_EQ(base.getBaseType(), 0);
    EXPECT_EQ(base.getBaseIdx(), -1);
    EXPECT_EQ(base.getBaseManagementEvents(), &events);
    base.setBaseIdx(4);
    EXPECT_EQ(base.getBaseIdx(), 4);
    ErrResp resp;
    // The first open gives "0". closeSession does not reset the counter, so the next opens give
    // "1" and then "2", even with empty names and a null UUID.
    EXPECT_EQ(base.openSession("Course", "1", QUuid::createUuid(), resp), "0");
    base.closeSession(resp);
    EXPECT_EQ(base.openSession("Other", "2", QUuid(), resp), "1");
    EXPECT_EQ(base.openSession("", "", QUuid(), resp), "2");
    EXPECT_FALSE(resp.bErr);
    EXPECT_TRUE(api.calls.empty());
}

TEST_F(TallyoHIDFixture, ForwardsPollAndDeviceOperations)
{
    RecordingVoteSession session;
    base.setBaseIdx(0);
    // The stored index is 0, but 7 is what must reach the API.
    EXPECT_TRUE(base.startVotes(&session, 7, &params)); // the given index, not the stored one
    EXPECT_TRUE(base.sendScreenshot(&session, 7, nullptr));
    EXPECT_TRUE(base.stopVotes(&session, 7, nullptr));
    EXPECT_TRUE(base.startCaptureBaseCode(&session, 7, nullptr));
    EXPECT_TRUE(base.stopCaptureBaseCode());
    EXPECT_TRUE(base.setInstructorId("ABCDEF89"));
    EXPECT_TRUE(base.setWelcomeMessage("HI"));
    EXPECT_TRUE(base.changeFrequencies('A', 'D', "ABCDEF89"));
    // The UTF-8 bytes must reach the device text unchanged, after the line number.
    base.printToScreenDevice(QString::fromUtf8("caf\xc3\xa9"), 2);
    base.login();
    base.logout();
    base.reStart();
    EXPECT_EQ(base.getBaseFirmwareVersion(), 0x0505u);
    // The order shows the mapping: login forwards run, logout forwards stopRFActivity, reStart
    // forwards reInit, and setInstructorId forwards as "instructor".
    EXPECT_EQ(api.calls, (std::vector<std::string>{"startVotes 7", "sendScreenshot 7", "stopVotes 7", "capture 7",
                                                    "stopCapture 0", "instructor ABCDEF89 0", "welcome HI 0",
                                                    "frequencies AD ABCDEF89 0", "print 2 caf\xc3\xa9", "run",
                                                    "stopRFActivity", "reInit"}));
    // With the fake failing, bool operations must report false rather than a result of their own.
    api.result = false;
    EXPECT_FALSE(base.startVotes(&session, 0, &params));
    EXPECT_FALSE(base.changeFrequencies('A', 'B', ""));
}

// With the fourth argument true, the free signal is emitted at once and nothing reaches the API.
// With it false, the call is forwarded and no signal is emitted. fireBaseFrequencyFreeSignal emits
// it directly.
TEST_F(TallyoHIDFixture, SoundFrequenciesScansOrReportsFreeAtOnce)
{
    QSignalSpy free(&events, SIGNAL(frequenciesAreFreeSignal()));
    base.soundFrequencies(3, 'A', 'B', true, false);
    EXPECT_EQ(free.count(), 1); // synchronous, on this thread
    EXPECT_TRUE(api.calls.empty());
    base.soundFrequencies(3, 'A', 'B', false, true);
    EXPECT_EQ(free.count(), 1);
    EXPECT_EQ(api.calls, std::vector<std::string>{"sound 3 AB"});
    base.fireBaseFrequencyFreeSignal();
    EXPECT_EQ(free.count(), 2);
}

// resp is filled with error values first, so the later checks prove that none of these operations
// writes to it.
TEST_F(TallyoHIDFixture, WebAndCloudOperationsAreNeutral)
{
    ErrResp resp;
    resp.bErr = true;
    resp.errCode = 42;
    resp.errStr = "untouched";
    QStringList list{"x"};
    QString a, b, c, d;
    QJsonObject object;
    WebServerCourse course;
    EXPECT_TRUE(base.login("u", "p", resp).isEmpty());
    EXPECT_TRUE(base.instructorAccountCreation(QUuid(), "", "", "", "", "", resp).isEmpty());
    EXPECT_TRUE(base.keepConnectionAlive("", "", resp).isEmpty());
    EXPECT_TRUE(base.getCourseDisciplines(resp).isEmpty());
    EXPECT_FALSE(base.getRegisteredForWebClickerId("id", a, b, c, d, nullptr));
    // The same check on the overload that takes temporaries rather than output references.
    EXPECT_FALSE(base.getRegisteredForWebClickerId(QString("id"), QString(), QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(base.askCourseList("", list, true).isEmpty());
    EXPECT_TRUE(base.askOneCourseInfo("", list, true, resp).isEmpty());
    EXPECT_TRUE(base.askOneCourseRoster("", list, true, resp).isEmpty());
    EXPECT_EQ(base.getCourseRosterHttpTransport(), nullptr);
    EXPECT_EQ(base.getSessionHttpTransport(), nullptr);
    EXPECT_FALSE(base.askRequestDeleteNimboCourse("", list, true, resp));
    EXPECT_TRUE(base.askInstrDetails().isEmpty());
    EXPECT_TRUE(base.askUnivList("", nullptr).isEmpty());
    // These three return true rather than false, as does searchInstitutions below.
    EXPECT_TRUE(base.RegisterInstructor(""));
    EXPECT_TRUE(base.deleteWebCourse(""));
    EXPECT_TRUE(base.renameWebCourse("", ""));
    EXPECT_TRUE(base.createWebCourse(course, resp).isEmpty());
    EXPECT_TRUE(base.searchInstitutions(object, "", resp));
    EXPECT_TRUE(base.getInstructorProfile(object, resp).isEmpty());
    EXPECT_TRUE(base.setInstructorProfile(object, resp).isEmpty());
    EXPECT_TRUE(base.passwordReset(object, resp).isEmpty());
    EXPECT_TRUE(base.updatePassword(object, resp).isEmpty());
    EXPECT_TRUE(base.sendCorrectAnswer("A", 1, QUuid(), nullptr, false).isEmpty());
    EXPECT_TRUE(base.sendDeleteQuestion(nullptr, resp).isEmpty());
    EXPECT_TRUE(base.sendDeleteSession(QUuid(), resp).isEmpty());
    EXPECT_FALSE(base.checkNetworkConnectionWithServer("", true));
    EXPECT_FALSE(base.checkVuSession(""));
    EXPECT_TRUE(base.createInstructorRegistrationRecord(object, "", false, resp, false).isEmpty());
    EXPECT_TRUE(base.updateInstructorRegistrationRecord(object, "", false, resp, false).isEmpty());
    EXPECT_TRUE(base.getInstructorRegistrationServerTime(object, false, resp, false).isEmpty());
    // resp, list and the fake still hold their seeded state, so none of these calls had side
    // effects.
    EXPECT_TRUE(resp.bErr);
    EXPECT_EQ(resp.errCode, 42);
    EXPECT_EQ(resp.errStr, "untouched");
    EXPECT_EQ(list, QStringList{"x"});
    EXPECT_TRUE(api.calls.empty());
}

} // namespace
