/*
 * Tests HIDHIDAPI with no base attached, against a BaseSimulator reached through the
 * TALLYO_SERIAL_DEVICE variable, and the HID_QUEUE functions its reader waits on. Records the base
 * reports are queued and handed out one per getInputReportTimeOut; a read on an empty queue waits
 * up to the reader wait and returns true with no record while the base is connected, false once it
 * is gone. A base that goes away leaves a disconnection record after what it sent, and reopening
 * empties the queue. A wake, a record or a close ends an idle wait at once.
 */
#include "stationtestenvironment.h"

#include "station/usb/hidhidapi.h"
#include "support/basesimulator.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

TallyoEventData keyRecord(int32_t code)
{
    TallyoEventData e{};
    e.type = TALLYO_EVENT_VOTE_KEY;
    e.data.key.code = code;
    return e;
}

TEST(HIDHIDAPITest, WithoutABaseEveryOperationFails)
{
    HIDHIDAPI hid;
    unsigned int version = 7;
    char text[32] = "x";
    TallyoEventData event{};
    bool got = false;
    EXPECT_FALSE(hid.tallyoBaseIsConnected());
    EXPECT_FALSE(hid.tallyoBaseClose());
    EXPECT_FALSE(hid.tallyoBaseEnterLogin(nullptr));
    EXPECT_FALSE(hid.tallyoBaseExitLogin());
    EXPECT_FALSE(hid.tallyoBaseStartVotes(IVoteConstants::MultipleChoice, 0, 0));
    EXPECT_FALSE(hid.tallyoBaseStopVotes(IVoteConstants::MultipleChoice, 0, 0));
    EXPECT_FALSE(hid.tallyoBaseSetFrequencies('A', 'B', true));
    EXPECT_FALSE(hid.tallyoBaseSoundFrequencies('A', 'B', 3));
    EXPECT_FALSE(hid.tallyoBaseSetWelcomeMessageForRemote("HI"));
    EXPECT_FALSE(hid.tallyoBaseGetWelcomeMessageForRemote(text));
    EXPECT_FALSE(hid.tallyoBaseSetFrontDisplay("line", 1));
    EXPECT_FALSE(hid.tallyoBaseSetFrontDisplay("line", 3));
    EXPECT_FALSE(hid.tallyoBaseSetFrontDisplay("one", "two"));
    EXPECT_FALSE(hid.tallyoBaseFirmwareVersion(version));
    // The version is zeroed even though the call fails.
    EXPECT_EQ(version, 0u);
    EXPECT_FALSE(hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000));
    EXPECT_FALSE(hid.deviceIsReady());
    EXPECT_EQ(hid.maxReportBufferPageSize(), 8192u);
    EXPECT_EQ(hid.getUsbBaseType(), 0);
}

TEST(HIDHIDAPITest, VoteModesOfTheStation)
{
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::MultipleChoice), 0);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::Numeric), 1);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::ShortAnswer), 2);
    // Modes without a station mode of their own fall back to 0, the value MultipleChoice gets.
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::LongAnswer), 0);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::SelfPaced), 0);
}

class HIDHIDAPIBaseTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kBoundedWaitMs = 100;

    void SetUp() override
    {
        m_sim.setListenDurationMs(20);
        ASSERT_TRUE(m_sim.start());
        // The variable points HIDHIDAPI at the simulator's serial device, so it is set before
        // isDeviceConnected looks for a base.
        setenv("TALLYO_SERIAL_DEVICE", m_sim.slavePath().c_str(), 1);
        bool found = false;
        ASSERT_TRUE(m_hid.isDeviceConnected(found));
        ASSERT_TRUE(found);
        ASSERT_EQ(m_hid.getUsbBaseType(), TALLYO_STATION_24GHZ_SERIAL);
        ASSERT_TRUE(m_hid.tallyoBaseOpen());
        // These tests read an empty queue now and then: give the read a bound.
        m_hid.setReaderWaitMs(kBoundedWaitMs);
    }
    void TearDown() override
    {
        m_hid.tallyoBaseClose();
        // Unset so a later test doesn't find a device path left by this one.
        unsetenv("TALLYO_SERIAL_DEVICE");
    }

    bool read(TallyoEventData &event)
    {
        bool got = false;
        // Zeroed so a record left from an earlier read can't pass for a new one.
        std::memset(&event, 0, sizeof event);
        return m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000) && got;
    }

    StationTestEnvironment m_env;
    BaseSimulator m_sim;
    HIDHIDAPI m_hid;
};

TEST_F(HIDHIDAPIBaseTest, RecordsComeOutOneAtATimeInArrivalOrder)
{
    for (int code : {1, 2, 3}) {
        const TallyoEventData e = keyRecord(code);
        // Were these queued, the three reads below would get them and the empty read after them
        // would find the presses still waiting.
        HIDHIDAPI::hidUsbBaseCallback(nullptr, nullptr, &e); // no queue: ignored
    }
    const uint8_t id[3] = {1, 2, 3};
    for (char key : {'A', 'B', 'C'})
        m_sim.pressKey(id, key);
    TallyoEventData event{};
    for (int code : {1, 2, 3}) {
        bool got = false;
        // Presses arrive asynchronously, so each read is retried up to 500 times; with the 100 ms
        // bound that is at most about 50 s.
        for (int i = 0; i < 500 && !got; ++i)
            got = read(event);
        ASSERT_TRUE(got);
        EXPECT_EQ(event.type, TALLYO_EVENT_VOTE_KEY);
        EXPECT_EQ(event.data.key.code, code);
    }
    // Nothing queued: true after the reader's wait, no record.
    const auto start = std::chrono::steady_clock::now();
    bool got = false;
    EXPECT_TRUE(m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000));
    EXPECT_FALSE(got);
    // 5 ms below the wait leaves room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kBoundedWaitMs - 5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    // A set flag returns at once without taking anything.
    m_sim.pressKey(id, 'D');
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // With got already true the call returns without taking the D press, which stays queued.
    got = true;
    EXPECT_TRUE(m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000));
    EXPECT_EQ(m_hid.queuedRecords(), 1u);
}

TEST_F(HIDHIDAPIBaseTest, RefusedFrequencyPairIsReportedAsFailure)
{
    EXPECT_TRUE(m_hid.tallyoBaseSetFrequencies('B', 'C', true));
    EXPECT_EQ(m_sim.roomCode(), "BC");
    // The simulator now refuses the command, so the room code must stay BC.
    m_sim.setRefused(0x12, true);
    EXPECT_FALSE(m_hid.tallyoBaseSetFrequencies('D', 'A', true));
    EXPECT_EQ(m_sim.roomCode(), "BC");
}

TEST_F(HIDHIDAPIBaseTest, FirmwareAndWelcomeOfTheSerialBase)
{
    unsigned int version = 0;
    EXPECT_TRUE(m_hid.tallyoBaseFirmwareVersion(version));
    EXPECT_EQ(version, 0x0505u);
    EXPECT_TRUE(m_hid.tallyoBaseSetWelcomeMessageForRemote("HELLO"));
    char text[32] = {};
    EXPECT_TRUE(m_hid.tallyoBaseGetWelcomeMessageForRemote(text));
    // The welcome text reads back padded with spaces to eight characters.
    EXPECT_EQ(std::string(text), "HELLO   ");
    EXPECT_FALSE(m_hid.tallyoBaseSetFrontDisplay("line", 3));
}

TEST_F(HIDHIDAPIBaseTest, AGoneBaseStillHandsOutWhatItReported)
{
    const uint8_t id[3] = {1, 2, 3};
    m_sim.pressKey(id, 'A');
    m_sim.pressKey(id, 'B');
    // Waits until both presses are queued before stopping, so the disconnection record lands after
    // them.
    for (int i = 0; i < 200 && m_hid.queuedRecords() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_sim.stop();
    for (int i = 0; i < 200 && m_hid.queuedRecords() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(m_hid.tallyoBaseIsConnected());
    ASSERT_EQ(m_hid.queuedRecords(), 3u);
    TallyoEventData event{};
    ASSERT_TRUE(read(event));
    EXPECT_EQ(event.data.key.code, 1);
    ASSERT_TRUE(read(event));
    EXPECT_EQ(event.data.key.code, 2);
    ASSERT_TRUE(read(event));
    EXPECT_EQ(event.type, TALLYO_EVENT_DISCONNECTED);
    bool got = false;
    // Queue empty and base gone: the read fails instead of waiting.
    EXPECT_FALSE(m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000));
}

TEST_F(HIDHIDAPIBaseTest, ReopeningDropsWhatTheOldConnectionLeft)
{
    m_sim.stop();
    for (int i = 0; i < 200 && m_hid.queuedRecords() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(m_hid.queuedRecords(), 1u); // the disconnection record
    ASSERT_TRUE(m_sim.start());
    // Set again from the restarted simulator's slave path before the device is looked for.
    setenv("TALLYO_SERIAL_DEVICE", m_sim.slavePath().c_str(), 1);
    bool found = false;
    ASSERT_TRUE(m_hid.isDeviceConnected(found) && found);
    ASSERT_TRUE(m_hid.tallyoBaseOpen());
    // Opening dropped the old disconnection record.
    EXPECT_EQ(m_hid.queuedRecords(), 0u);
    TallyoEventData event{};
    // Connected but empty: the read waits its bound and comes back with no record.
    EXPECT_FALSE(read(event));
    EXPECT_TRUE(m_hid.tallyoBaseIsConnected());
}

TEST_F(HIDHIDAPIBaseTest, AfterCloseEveryOperationFailsUntilReopened)
{
    EXPECT_TRUE(m_hid.tallyoBaseClose());
    EXPECT_FALSE(m_hid.tallyoBaseIsConnected());
    EXPECT_FALSE(m_hid.tallyoBaseEnterLogin(nullptr));
    EXPECT_FALSE(m_hid.tallyoBaseSetFrequencies('A', 'B', true));
    ASSERT_TRUE(m_hid.tallyoBaseOpen());
    EXPECT_TRUE(m_hid.tallyoBaseIsConnected());
    EXPECT_TRUE(m_hid.tallyoBaseEnterLogin(nullptr));
}

TEST_F(HIDHIDAPIBaseTest, StartVotesChoosesVotingOrQuizzing)
{
    EXPECT_TRUE(m_hid.tallyoBaseEnterLogin(nullptr));
    EXPECT_TRUE(m_hid.tallyoBaseStartVotes(IVoteConstants::LongAnswer, 0, 0));
    EXPECT_EQ(m_sim.baseState(), 0x80);
    EXPECT_TRUE(m_hid.tallyoBaseStopVotes(IVoteConstants::LongAnswer, 0, 0));
    // The 2.4 GHz base has no quizzing.
    EXPECT_FALSE(m_hid.tallyoBaseStartVotes(IVoteConstants::SelfPaced, 10, 3));
    LogCapture log;
    EXPECT_TRUE(m_hid.tallyoBaseStartVotes(IVoteConstants::MultipleChoice, 0, 0));
    // With votes running, the sound command is refused and logged as a state conflict.
    EXPECT_FALSE(m_hid.tallyoBaseSoundFrequencies('A', 'B', 3));
    EXPECT_TRUE(log.contains("Error (err=TALLYO_ERR_STATE_CONFLICT)"));
}

} // namespace

// An idle reader sleeps on the queue instead of looking every millisecond;
// whatever it must react to ends the sleep at once.
TEST_F(HIDHIDAPIBaseTest, AnIdleReadEndsAtOnceForARecordAWakeOrClosing)
{
    using namespace std::chrono;
    m_hid.setReaderWaitMs(5000);
    const uint8_t id[3] = {1, 2, 3};
    // Close stays last, since it ends the connection the other cases read from.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"record", [&] { m_sim.pressKey(id, 'A'); }},
        {"wake", [&] { m_hid.wakeReader(); }},
        {"close", [&] { m_hid.tallyoBaseClose(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const auto start = steady_clock::now();
        std::thread trigger([&] {
            std::this_thread::sleep_for(milliseconds(50));
            c.second();
        });
        TallyoEventData event{};
        bool got = false;
        m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000);
        trigger.join();
        // Half the 5000 ms wait: a read that ran its full wait fails here.
        EXPECT_LT(steady_clock::now() - start, milliseconds(2500));
        if (std::string(c.first) == "record")
            EXPECT_TRUE(got);
    }
}

// By default an idle reader sleeps until something happens: no record, no
// wake, no return; the wake that stopping gives ends the read without a record.
TEST_F(HIDHIDAPIBaseTest, AnIdleReadSleepsUntilWoken)
{
    m_hid.setReaderWaitMs(HIDHIDAPI::DefaultReaderWaitMs);
    // The promise lets the test see whether the read has returned without blocking on the thread.
    std::promise<bool> result;
    std::future<bool> returned = result.get_future();
    std::thread reader([&] {
        TallyoEventData event{};
        bool got = false;
        m_hid.getInputReportTimeOut(nullptr, 64, &event, &got, 1000);
        result.set_value(got);
    });
    // Several of the old 100 ms periods pass without the read coming back.
    EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(450)), std::future_status::timeout);
    m_hid.wakeReader();
    ASSERT_EQ(returned.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(returned.get());
    reader.join();
}

// The reader's wait on an empty queue: woken by nothing, it times out; a wake
// given while nobody waits ends the next wait instead of being lost.
TEST(HIDQueueTest, WaitsTimesOutAndKeepsAWakeForTheNextWait)
{
    using namespace std::chrono;
    HID_QUEUE queue;
    hid_queue_create(&queue);
    auto start = steady_clock::now();
    bool woken = false;
    // Nothing queued and no wake: null after the 30 ms timeout, checked with 1 ms slack for the
    // clock.
    EXPECT_EQ(hid_queue_get(&queue, 30, &woken), nullptr);
    EXPECT_FALSE(woken);
    EXPECT_GE(steady_clock::now() - start, milliseconds(29));
    hid_queue_wake(&queue);
    start = steady_clock::now();
    EXPECT_EQ(hid_queue_get(&queue, 5000, &woken), nullptr);
    // The stored wake ends this 5000 ms wait at once and is reported through woken.
    EXPECT_TRUE(woken);
    EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
    // Allocated with calloc because the test frees what get returns with free.
    auto *node = static_cast<HID_NODE_STRUCT *>(std::calloc(1, sizeof(HID_NODE_STRUCT)));
    hid_queue_put(&queue, node);
    woken = false;
    // Waiting forever cannot hang here: the node is already queued and the earlier wake was used
    // up, so woken stays false.
    HID_NODE_STRUCT *got = hid_queue_get(&queue, HID_QUEUE_WAIT_FOREVER, &woken);
    EXPECT_EQ(got, node);
    EXPECT_FALSE(woken);
    std::free(got);
    hid_queue_destroy(&queue);
}
