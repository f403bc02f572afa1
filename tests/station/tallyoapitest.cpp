/*
 * Tests TallyoAPI first with no base at all and then against a simulated serial base named through
 * TALLYO_SERIAL_DEVICE. Each API object is built over a RecordingBaseEvents sink, a SettingsAPI
 * snapshot and the short kQuick durations. run() starts its background threads and stop() ends
 * them. Without a base, commands fail or log errors while configuration still lands in the
 * snapshot. With the simulator, a key press must reach the vote session only while that session is
 * current.
 */
#include "stationtestenvironment.h"

#include "station/usb/basemanagement.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"
#include "support/basesimulator.h"
#include "support/logcapture.h"
#include "support/recordingbaseevents.h"
#include "support/recordingvotesession.h"
#include "votemodel/ivoteelement.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdlib>

namespace {

// Shortened sleep durations passed to every TallyoAPI here, so the polling loops keep the
// millisecond-scale waits below short.
const SleeperBoost::Durations kQuick{1, 1, 5, 0, 0};

class TallyoAPINoBaseTest : public ::testing::Test
{
protected:
    TallyoAPINoBaseTest()
        : api(&events, &snapshot, nullptr, kQuick)
    {
        // Runs after the members are built but before any run(), clearing a simulated device left
        // by another test so this fixture has no base to find.
        unsetenv("TALLYO_SERIAL_DEVICE");
    }

    StationTestEnvironment env;
    RecordingBaseEvents events;
    SettingsAPI snapshot;
    TallyoAPI api;
};

TEST_F(TallyoAPINoBaseTest, CallsWithoutSessionOrBase)
{
    LogCapture log;
    EXPECT_TRUE(api.startVotes(nullptr, 0));
    EXPECT_TRUE(log.contains("Trying to poll votes while iVoteSessionMutators is not initialized."));
    EXPECT_FALSE(api.stopVotes(nullptr, 0)); // still sent, and no base took it
    EXPECT_TRUE(api.startCaptureBaseCode(nullptr, 0));
    EXPECT_TRUE(api.sendScreenshot(nullptr, 0));
    EXPECT_TRUE(api.stopCaptureBaseCode());
    RecordingVoteSession session;
    EXPECT_FALSE(api.startVotes(&session, 0)); // the base did not enter voting
    // The failed start leaves the snapshot's vote mode at MultipleChoice.
    EXPECT_EQ(snapshot.getVoteMode(), IVoteConstants::MultipleChoice);
    EXPECT_EQ(api.getBaseFirmwareVersion(), 0u);
    api.stopRFActivity();
    api.soundFrequencies(3, 'A', 'B');
    api.startLogin("ABCDEF89");
    // The three calls above return nothing, so their failures show only in the log.
    EXPECT_TRUE(log.contains("Error stopping RF activities"));
    EXPECT_TRUE(log.contains("Test frequencies not sent"));
    EXPECT_TRUE(log.contains("Error on start login command"));
}

TEST_F(TallyoAPINoBaseTest, ConfigurationGoesToTheSnapshotFirst)
{
    // Neither rejected pair reaches the snapshot: the checks below still see 'A' on both channels.
    EXPECT_FALSE(api.changeFrequencies('E', 'A', ""));
    EXPECT_FALSE(api.changeFrequencies('A', 'a', ""));
    EXPECT_EQ(snapshot.getFrequencyInit(1), 'A');
    EXPECT_EQ(snapshot.getFrequencyInit(2), 'A');
    EXPECT_FALSE(api.changeFrequencies('A', 'D', "")); // no base, but kept for the next opening
    EXPECT_EQ(snapshot.getFrequencyInit(2), 'D');
    EXPECT_FALSE(api.setInstructorRemoteId("ABCDEF89"));
    EXPECT_EQ(snapshot.getInstructorRemoteIdInit(), "ABCDEF89");
    EXPECT_FALSE(api.setWelcomeMessage("HELLO"));
    EXPECT_EQ(snapshot.getWelcomeMessageRemoteInit(), "HELLO");
}

TEST_F(TallyoAPINoBaseTest, ThreadsLookForABaseAndStopCleanly)
{
    api.run();
    api.run(); // once only
    EXPECT_TRUE(api.isRunning());
    QElapsedTimer timer;
    timer.start();
    // Gives the search thread about 50 ms of polling with the quick durations; with no device
    // named, the base must stay closed.
    while (timer.elapsed() < 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(api.baseManagement()->isOpen());
    timer.restart();
    api.stop();
    // stop() has to end the search threads within a second.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(api.isRunning());
    EXPECT_TRUE(events.events().empty()); // nothing found, nothing announced
    api.run(); // stopped for good
    EXPECT_FALSE(api.isRunning());
}

TEST(TallyoAPIBaseTest, FirmwareAndReInitOnASimulatedBase)
{
    StationTestEnvironment env;
    BaseSimulator sim;
    ASSERT_TRUE(sim.start());
    setenv("TALLYO_SERIAL_DEVICE", sim.slavePath().c_str(), 1);
    RecordingBaseEvents events;
    SettingsAPI snapshot;
    TallyoAPI api(&events, &snapshot, nullptr, kQuick);
    api.run();
    ASSERT_TRUE(events.waitFor("baseIsOpen"));
    // The events must be exactly these two, in this order.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"baseOpening", "baseIsOpen"}));
    EXPECT_EQ(api.getBaseFirmwareVersion(), 0x0505u);

    RecordingVoteSession session;
    ASSERT_TRUE(api.startVotes(&session, 0));
    const uint8_t id[3] = {1, 2, 3};
    sim.pressKey(id, 'C');
    // Polls for up to about one second (500 × 2 ms) for the key press to reach the session.
    for (int i = 0; i < 500 && session.size() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session.vote(0)->getVoteAnswer(), "C");

    // reInit drops the current session, so the next press is parsed but not recorded.
    api.reInit();
    sim.pressKey(id, 'D');
    // Waiting for the parser's handled-record count to change shows the press was processed before
    // the session is checked.
    const auto handled = api.parser()->handledRecords();
    for (int i = 0; i < 500 && api.parser()->handledRecords() == handled; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(session.size(), 1u); // dropped: no session after reInit
    EXPECT_TRUE(api.stopVotes(&session, 0)); // current again
    api.stop();
    unsetenv("TALLYO_SERIAL_DEVICE");
}

} // namespace
