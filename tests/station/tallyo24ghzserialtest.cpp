/*
 * Tests the Tallyo24ghz serial station against BaseSimulator, a simulated base reached through the
 * terminal at slavePath(). Tallyo24ghzSerialTest opens the station with tallyo_station_open and
 * checks the frames the simulator receives, the events delivered to EventRecorder, and how
 * commands fail when the base is silent, refuses or closes its port.
 * Tallyo24ghzSerialTransportTest drives the transport alone: replies are matched to the waiting
 * command, other messages reach a handler that fills a mutex-guarded list, and a second command
 * while one waits is refused.
 */
#include "eventrecorder.h"
#include "stationtestenvironment.h"
#include "stationtesttexts.h"
#include "station/stationlib/tallyo24ghzserial.h"
#include "support/basesimulator.h"
#include "support/threadwakeups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <future>
#include <thread>

using Message = BaseSimulator::Message;

namespace {

// A student remote given as three id bytes; vote events report it with 00 as the fourth byte.
const uint8_t kStudent[3] = {0x11, 0x22, 0x33};
// The last byte is the XOR of the first three; enter_login accepts this id but refuses {1, 2, 3,
// 4}, whose last byte does not match.
const uint8_t kInstructor[4] = {0xA0, 0x0B, 0x0C, 0xA0 ^ 0x0B ^ 0x0C};

} // namespace

class Tallyo24ghzSerialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sim.setListenDurationMs(20);
        ASSERT_TRUE(m_sim.start());
    }
    void TearDown() override
    {
        if (m_handle)
            tallyo_station_close(m_handle);
    }

    void open()
    {
        const TallyoResult result = tallyo_station_open(EventRecorder::callback, &m_events,
                                                        &m_handle, serialInfo(m_sim.slavePath()));
        // An ASSERT in this void helper only returns from the helper, so callers carry on after a
        // failed open unless they check for it.
        ASSERT_TRUE(result.ok) << tallyo_error_get_message(result.error);
    }

    // Declared first, so the quick time-outs and lock folder are in place before the simulator and
    // station exist and are restored after both are gone.
    StationTestEnvironment m_env;
    BaseSimulator m_sim;
    EventRecorder m_events;
    TallyoStationHandle *m_handle = nullptr;
};

TEST_F(Tallyo24ghzSerialTest, OpenSendsIdleFrequencySetAndNoInstructor)
{
    open();
    EXPECT_EQ(hexAll(m_sim.received()),
              (std::vector<std::string>{"10 01 00", "53 01 00", "14 03 FF FF FF"}));
    EXPECT_TRUE(tallyo_station_is_connected(m_handle));
    EXPECT_EQ(tallyo_state_get(m_handle), TALLYO_STATE_IDLE);
}

TEST_F(Tallyo24ghzSerialTest, CommandsGoOutAsTheBaseExpects)
{
    using Act = std::function<void(TallyoStationHandle *)>;
    auto set = [](std::vector<TallyoConfigParam> items) {
        // Mutable so that items.data() yields a writable pointer from the captured copy; set and
        // get build actions that run only when a case is played, letting each case be one table
        // row.
        return [items](TallyoStationHandle *h) mutable {
            EXPECT_TRUE(tallyo_config_set(h, items.data(), items.size()).ok);
        };
    };
    auto get = [](const char *key) {
        return [key](TallyoStationHandle *h) {
            TallyoConfigParam param = item(key, "");
            EXPECT_TRUE(tallyo_config_get(h, &param, 1).ok);
        };
    };
    const Act none = [](TallyoStationHandle *) {};
    const Act login = [](TallyoStationHandle *h) {
        ASSERT_TRUE(tallyo_state_enter_login(h, kInstructor).ok);
    };
    const Act voting = [](TallyoStationHandle *h) {
        ASSERT_TRUE(tallyo_state_enter_voting(h, 0).ok);
    };
    // Each row holds a prepare step, the action under test and the frames, as hex text, that the
    // action alone must send.
    const struct {
        const char *name;
        Act prepare;
        Act act;
        std::vector<std::string> sent;
    } cases[] = {
        {"frequency check", none,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_station_check_frequency(h, 'A' | ('B' << 8)).ok); },
         {"50 02 41 42"}},
        {"welcome", none, set({item("welcome", "HELLO")}), {"30 08 48 45 4C 4C 4F 20 20 20"}},
        {"frequency pair", none, set({item("roomcode", "BC")}), {"11 00", "18 00", "12 02 42 43"}},
        {"fixed pair", none, set({item("fixroom", "CD")}), {"11 00", "17 02 43 44"}},
        {"no fixed pair", none, set({item("fixroom", "")}), {"11 00", "17 02 45 45"}},
        {"both pairs", none, set({item("roomcode", "BC"), item("fixroom", "")}),
         {"11 00", "17 02 45 45", "12 02 42 43"}},
        {"read welcome", none, get("welcome"), {"31 00"}},
        {"read pair", none, get("roomcode"), {"13 00"}},
        {"read fixed pair", none, get("fixroom"), {"18 00"}},
        {"firmware", none,
         [](TallyoStationHandle *h) {
             // The simulator answers with firmware 02 11 and kind 1, as the HID base does.
             TallyoFirmwareRev rev;
             ASSERT_TRUE(tallyo_station_fw_rev_get(h, &rev).ok);
             EXPECT_EQ(rev.kind, 1);
             EXPECT_EQ(rev.bytes[0], 0x02);
             EXPECT_EQ(rev.bytes[1], 0x11);
             EXPECT_EQ(rev.bytes[2], 0);
         },
         {"16 00"}},
        {"login", none, login, {"14 03 A0 0B 0C", "10 01 40"}},
        {"login without instructor", none,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_state_enter_login(h, nullptr).ok); },
         {"14 03 FF FF FF", "10 01 40"}},
        {"leave login", login,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_state_exit_login(h).ok); },
         {"10 01 00", "14 03 FF FF FF"}},
        {"leave idle login", none,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_state_exit_login(h).ok); }, {}},
        {"vote", none, voting, {"10 01 80"}},
        {"stop vote with answers for all", voting,
         [](TallyoStationHandle *h) {
             // Answers A and C go out as 40 05 41 43 58 58 00: the two letters padded with 58 to
             // four bytes, then 00 where the listed-remotes test below sends 01.
             const char answers[2][TALLYO_TEXT_SIZE] = {"A", "C"};
             EXPECT_TRUE(tallyo_state_exit_voting(h, answers, 2, nullptr, -1).ok);
         },
         {"40 05 41 43 58 58 00", "10 01 00"}},
        {"stop vote back to login",
         [&](TallyoStationHandle *h) {
             // Captured by reference; login and voting live until the loop below has run every
             // case.
             login(h);
             voting(h);
         },
         [](TallyoStationHandle *h) {
             // Leaving a vote that was entered from login sends only 10 01 40 and returns to
             // login, not to idle.
             EXPECT_TRUE(tallyo_state_exit_voting(h, nullptr, 0, nullptr, 0).ok);
             EXPECT_EQ(tallyo_state_get(h), TALLYO_STATE_LOGIN);
         },
         {"10 01 40"}},
    };
    // Each case gets a freshly opened station, and received frames are cleared after prepare, so
    // only act's frames are compared. Worked rows: "HELLO" goes out as 30 08 with the five letters
    // padded with spaces to eight; pair "BC" first sends 11 00 and reads the fixed pair with 18 00
    // before 12 02 42 43; an empty fixroom is sent as 45 45; leaving login from idle sends
    // nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.prepare(m_handle);
        m_sim.clearReceived();
        c.act(m_handle);
        EXPECT_EQ(hexAll(m_sim.received()), c.sent);
        tallyo_station_close(m_handle);
        m_handle = nullptr;
    }
}

TEST_F(Tallyo24ghzSerialTest, CorrectAnswersForListedRemotesGoInGroupsOfFive)
{
    open();
    ASSERT_TRUE(tallyo_state_enter_voting(m_handle, 0).ok);
    uint8_t ids[12][4];
    for (int i = 0; i < 12; ++i) {
        BaseSimulator::remoteIdBytes(i + 1, ids[i]);
        // Sets each id's check byte so the list passes the check that refuses badId in the next
        // test.
        tallyo_remote_id_checksum_write(ids[i]);
    }
    const char answers[2][TALLYO_TEXT_SIZE] = {"B", "E"};
    m_sim.clearReceived();
    ASSERT_TRUE(tallyo_state_exit_voting(m_handle, answers, 2, ids, 12).ok);
    const auto sent = m_sim.received();
    ASSERT_EQ(sent.size(), 5u);
    // Answers B and E padded with 58, then 01 because a list of remotes follows.
    EXPECT_EQ(hex(sent[0]), "40 05 42 45 58 58 01");
    // Twelve ids go out five at a time at three bytes each: two messages with length 15, then one
    // with length 6 holding ids 11 and 12 as 5A 00 0B and 5A 00 0C, before 10 01 00 ends the vote.
    EXPECT_EQ(sent[1][1], 15);
    EXPECT_EQ(sent[2][1], 15);
    EXPECT_EQ(hex(sent[3]), "41 06 5A 00 0B 5A 00 0C");
    EXPECT_EQ(hex(sent[4]), "10 01 00");
}

TEST_F(Tallyo24ghzSerialTest, InvalidStateAndConfigurationRequestsSendNothing)
{
    open();
    m_sim.clearReceived();
    const char five[5][TALLYO_TEXT_SIZE] = {"A", "B", "C", "D", "E"};
    const char twoLetters[1][TALLYO_TEXT_SIZE] = {"AB"};
    uint8_t badId[1][4] = {{1, 2, 3, 4}};
    const uint8_t badInstructor[4] = {1, 2, 3, 4};

    // Outside a vote, mode 1 voting and quizzing in and out are invalid parameters on this base,
    // while leaving a vote never entered is a state conflict.
    EXPECT_EQ(tallyo_state_enter_voting(m_handle, 1).error, TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_enter_quizzing(m_handle, 1, 1, 1).error, TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_exit_quizzing(m_handle).error, TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_exit_voting(m_handle, nullptr, 0, nullptr, 0).error,
              TALLYO_ERR_STATE_CONFLICT);
    EXPECT_EQ(tallyo_state_enter_login(m_handle, badInstructor).error, TALLYO_ERR_INVALID_PARAM);

    TallyoConfigParam pair = item("roomcode", "AE");
    TallyoConfigResult result = tallyo_config_set(m_handle, &pair, 1);
    EXPECT_EQ(result.error, TALLYO_ERR_INVALID_PARAM);
    TallyoConfigParam both[3] = {item("welcome", "X"), item("roomcode", "BC"), item("fixroom", "BC")};
    result = tallyo_config_set(m_handle, both, 3);
    EXPECT_EQ(result.error, TALLYO_ERR_INVALID_PARAM);
    // fixroom "BC" beside a roomcode is refused; index 2 names the third item, counting from 0,
    // and the welcome item before it is not sent either.
    EXPECT_EQ(result.index, 2);
    EXPECT_EQ(m_sim.received().size(), 1u) << "only the base's state was asked";
    m_sim.clearReceived();
    TallyoConfigParam twice[2] = {item("welcome", "A"), item("welcome", "B")};
    result = tallyo_config_get(m_handle, twice, 2);
    EXPECT_EQ(result.error, TALLYO_ERR_INVALID_PARAM);
    // A key given twice is refused at its second appearance, index 1.
    EXPECT_EQ(result.index, 1);
    TallyoConfigParam untyped = item("welcome", "HI");
    // Type 0 is not accepted for a set.
    untyped.type = 0;
    EXPECT_EQ(tallyo_config_set(m_handle, &untyped, 1).error, TALLYO_ERR_INVALID_PARAM);
    EXPECT_TRUE(m_sim.received().empty());

    ASSERT_TRUE(tallyo_state_enter_login(m_handle, nullptr).ok);
    // Entering login twice is a state conflict; voting may still be entered from login.
    EXPECT_EQ(tallyo_state_enter_login(m_handle, nullptr).error, TALLYO_ERR_STATE_CONFLICT);
    ASSERT_TRUE(tallyo_state_enter_voting(m_handle, 0).ok);
    m_sim.clearReceived();
    // Leaving login while voting is a state conflict.
    EXPECT_EQ(tallyo_state_exit_login(m_handle).error, TALLYO_ERR_STATE_CONFLICT);
    // Each refusal here comes before anything is sent: five answers, a two-letter answer, a count
    // of 3 remotes with a null list, and an id whose check byte is wrong; the station stays in
    // voting.
    EXPECT_EQ(tallyo_state_exit_voting(m_handle, five, 5, nullptr, -1).error,
              TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_exit_voting(m_handle, twoLetters, 1, nullptr, -1).error,
              TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_exit_voting(m_handle, five, 1, nullptr, 3).error,
              TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_state_exit_voting(m_handle, five, 1, badId, 1).error,
              TALLYO_ERR_INVALID_PARAM);
    EXPECT_TRUE(m_sim.received().empty());
    EXPECT_EQ(tallyo_state_get(m_handle), TALLYO_STATE_VOTING);
}

TEST_F(Tallyo24ghzSerialTest, FrequencyRulesFollowTheBase)
{
    open();
    TallyoConfigParam fixroom = item("fixroom", "");
    ASSERT_TRUE(tallyo_config_get(m_handle, &fixroom, 1).ok);
    EXPECT_EQ(fixroom.type, TALLYO_CONFIG_TYPE_TEXT);
    EXPECT_STREQ(fixroom.value, "") << "no fixed pair reads as empty, not EE";

    // With a fixed pair set on the base, choosing another pair is a data conflict, and the fixed
    // pair then reads back as its letters.
    m_sim.setFixedPair("CD");
    TallyoConfigParam pair = item("roomcode", "BC");
    TallyoConfigResult result = tallyo_config_set(m_handle, &pair, 1);
    EXPECT_EQ(result.error, TALLYO_ERR_DATA_CONFLICT);
    ASSERT_TRUE(tallyo_config_get(m_handle, &fixroom, 1).ok);
    EXPECT_STREQ(fixroom.value, "CD");

    // EE counts as no fixed pair, so only the voting state can block the next set.
    m_sim.setFixedPair("EE");
    ASSERT_TRUE(tallyo_state_enter_voting(m_handle, 0).ok);
    EXPECT_EQ(tallyo_config_set(m_handle, &pair, 1).error, TALLYO_ERR_STATE_CONFLICT);
    ASSERT_TRUE(tallyo_state_exit_voting(m_handle, nullptr, 0, nullptr, 0).ok);

    TallyoConfigParam both[2] = {item("roomcode", "BC"), item("fixroom", "")};
    // Both keys in one call: the base ends with pair BC and fixed pair EE, the form an empty
    // fixroom takes.
    ASSERT_TRUE(tallyo_config_set(m_handle, both, 2).ok);
    EXPECT_EQ(m_sim.roomCode(), "BC");
    EXPECT_EQ(m_sim.fixedPair(), "EE");

    // This base has no line1: setting it is accepted and ignored, and reading it sets its type to
    // 0.
    TallyoConfigParam welcome[2] = {item("welcome", "Hi there"), item("line1", "ignored")};
    ASSERT_TRUE(tallyo_config_set(m_handle, welcome, 2).ok);
    welcome[0] = item("welcome", "");
    welcome[1] = item("line1", "");
    ASSERT_TRUE(tallyo_config_get(m_handle, welcome, 2).ok);
    EXPECT_STREQ(welcome[0].value, "Hi there");
    EXPECT_EQ(welcome[1].type, 0);
}

TEST_F(Tallyo24ghzSerialTest, KeyPressesBecomeVotesAndInstructorKeys)
{
    open();
    m_sim.pressKeyWithSequence(kStudent, 'B', 7);
    ASSERT_TRUE(m_events.waitForCount(1, 2000));
    TallyoEventData vote = m_events.events().at(0);
    EXPECT_EQ(vote.type, TALLYO_EVENT_VOTE_KEY);
    EXPECT_EQ(vote.data.key.code, TALLYO_KEY_B);
    EXPECT_EQ(std::vector<uint8_t>(vote.data.key.remote_id, vote.data.key.remote_id + 4),
              (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x00}));

    // While logged in with kInstructor, that remote's key arrives as an instructor key.
    ASSERT_TRUE(tallyo_state_enter_login(m_handle, kInstructor).ok);
    m_sim.pressKeyWithSequence(kInstructor, 'F', 8);
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_INSTRUCTOR_KEY, 2000));
    EXPECT_EQ(m_events.ofType(TALLYO_EVENT_INSTRUCTOR_KEY).at(0).data.key.code, TALLYO_KEY_F);

    ASSERT_TRUE(tallyo_state_exit_login(m_handle).ok);
    // After leaving login the same remote counts as a student, and G arrives as key code 0.
    m_sim.pressKeyWithSequence(kInstructor, 'G', 8);
    // Waits for the second vote event in all, the first being B above.
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_VOTE_KEY, 2000, 2));
    EXPECT_EQ(m_events.ofType(TALLYO_EVENT_VOTE_KEY).at(1).data.key.code, 0);
}

TEST_F(Tallyo24ghzSerialTest, SequenceGapsAreReportedAndVotesStillDelivered)
{
    open();
    // Gaps are expected only at 10 (after 8) and 255 (after 10): a repeated 8 and the step from
    // 255 to 0 are not gaps, and all six presses still arrive as votes.
    for (uint8_t sequence : {7, 8, 8, 10, 255, 0})
        m_sim.pressKeyWithSequence(kStudent, 'A', sequence);
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_VOTE_KEY, 2000, 6));
    const auto gaps = m_events.ofType(TALLYO_EVENT_RECORD_GAP);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].data.seq.current, 10);
    EXPECT_EQ(gaps[0].data.seq.previous, 8);
    EXPECT_EQ(gaps[1].data.seq.current, 255);
    EXPECT_EQ(gaps[1].data.seq.previous, 10);
}

TEST_F(Tallyo24ghzSerialTest, FrequencyCheckReportsWhetherThePairIsFree)
{
    open();
    // Runs twice on one open station; with traffic heard the pair is reported not free.
    for (const bool busy : {false, true}) {
        m_events.clear();
        m_sim.setTrafficHeard(busy);
        // C goes in the low byte and D in the high byte, as A and B do in the 50 02 41 42 frame.
        ASSERT_TRUE(tallyo_station_check_frequency(m_handle, 'C' | ('D' << 8)).ok);
        ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_FREQUENCY_CHECK, 2000));
        EXPECT_EQ(m_events.ofType(TALLYO_EVENT_FREQUENCY_CHECK).at(0).data.freq.is_free,
                  busy ? 0 : 1);
    }
    m_events.clear();
    // 52 01 00 with no check running yields no event; 20 with four data bytes, one fewer than a
    // key press carries, becomes an unknown raw record of 6 bytes.
    m_sim.sendMessage({0x52, 1, 0});
    m_sim.sendMessage({0x20, 4, 'A', 1, 2, 3});
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_RAW, 2000));
    const auto events = m_events.events();
    ASSERT_EQ(events.size(), 1u) << "an end of check outside a check is ignored";
    EXPECT_EQ(events[0].data.raw.reason, TALLYO_RAW_UNKNOWN);
    EXPECT_EQ(events[0].data.raw.length, 6);
}

TEST_F(Tallyo24ghzSerialTest, FramingErrorsBecomeRawRecords)
{
    open();
    // Length byte 63, then filled to 66 bytes with 41 and no 0A, so no end byte arrives within 64
    // bytes.
    Message overflow = {0x02, 0x30, 63};
    overflow.resize(66, 0x41);
    // Each raw record starts with the byte after 02, as the bytes[0] check below requires; lengths
    // are 3, 64 and 2.
    const struct {
        const char *name;
        Message bytes;
        int reason;
        int length;
    } cases[] = {
        {"missing end byte", {0x02, 0x10, 0x01, 0x00, 0x0B}, TALLYO_RAW_BAD_FRAME, 3},
        {"64 bytes without end", overflow, TALLYO_RAW_FRAME_OVERFLOW, 64},
        {"start byte then silence", {0x02, 0x20, 0x05}, TALLYO_RAW_FRAME_TIMEOUT, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        // Timed from before sending so the time-out case can show the record came only after a
        // wait of at least 190 ms, not at once.
        const auto started = std::chrono::steady_clock::now();
        m_sim.sendRaw(c.bytes);
        ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_RAW, 2000));
        const auto raw = m_events.ofType(TALLYO_EVENT_RAW).at(0);
        EXPECT_EQ(raw.data.raw.reason, c.reason);
        EXPECT_EQ(raw.data.raw.length, c.length);
        EXPECT_EQ(raw.data.raw.bytes[0], c.bytes[1]);
        if (c.reason == TALLYO_RAW_FRAME_TIMEOUT)
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(190));
    }
    // The transport is still in step afterwards.
    m_sim.pressKey(kStudent, 'C');
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_VOTE_KEY, 2000));
}

// With nothing arriving and no frame open, the input thread sleeps until the
// port has input or the port is closed: no wake-ups on a timer.
TEST_F(Tallyo24ghzSerialTest, AnIdleInputThreadSleepsUntilInputArrives)
{
    open();
    // The input thread is found by its name, tyo-serial-in; at most one wake-up in 450 ms of idle
    // is allowed.
    ASSERT_TRUE(ThreadWakeups::exists("tyo-serial-in"));
    EXPECT_LE(ThreadWakeups::duringIdle("tyo-serial-in", 450), 1);
    m_sim.pressKey(kStudent, 'C');
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_VOTE_KEY, 2000));
    // Closing must wake the sleeping thread: afterwards the thread must be gone, and close must
    // return within 5 s.
    const auto closing = std::chrono::steady_clock::now();
    tallyo_station_close(m_handle);
    m_handle = nullptr;
    EXPECT_FALSE(ThreadWakeups::exists("tyo-serial-in"));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
}

TEST_F(Tallyo24ghzSerialTest, SilentOrRefusingBaseFailsTheCommand)
{
    open();
    // With 16 muted, the request waits out the reply time-out; the 390 ms bound shows it did wait
    // rather than fail at once.
    m_sim.setMuted(0x16, true);
    TallyoFirmwareRev rev;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(tallyo_station_fw_rev_get(m_handle, &rev).error, TALLYO_ERR_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(390));
    // A refused 10 request fails enter_voting and leaves the state at idle.
    m_sim.setRefused(0x10, true);
    EXPECT_EQ(tallyo_state_enter_voting(m_handle, 0).error, TALLYO_ERR_CMD_NAK);
    EXPECT_EQ(tallyo_state_get(m_handle), TALLYO_STATE_IDLE);
    tallyo_station_close(m_handle);
    m_handle = nullptr;

    TallyoStationHandle *handle = nullptr;
    // Open sends 10 as well, so while 10 is refused open fails and leaves the handle null, here
    // with null callback and context; it works again once refusal is lifted.
    EXPECT_EQ(tallyo_station_open(nullptr, nullptr, &handle, serialInfo(m_sim.slavePath())).error,
              TALLYO_ERR_CMD_NAK);
    EXPECT_EQ(handle, nullptr);
    m_sim.setRefused(0x10, false);
    open();
}

TEST_F(Tallyo24ghzSerialTest, ClosingThePortDisconnectsOnce)
{
    open();
    m_sim.closePort();
    // Exactly one DISCONNECTED is allowed even though two later commands fail with TALLYO_ERR_IO;
    // close still succeeds.
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_DISCONNECTED, 2000));
    EXPECT_FALSE(tallyo_station_is_connected(m_handle));
    TallyoFirmwareRev rev;
    EXPECT_EQ(tallyo_station_fw_rev_get(m_handle, &rev).error, TALLYO_ERR_IO);
    EXPECT_EQ(tallyo_state_enter_login(m_handle, nullptr).error, TALLYO_ERR_IO);
    EXPECT_EQ(m_events.ofType(TALLYO_EVENT_DISCONNECTED).size(), 1u);
    EXPECT_TRUE(tallyo_station_close(m_handle).ok);
    m_handle = nullptr;
}

TEST_F(Tallyo24ghzSerialTest, InputOfAClosedConnectionIsNotDeliveredAfterTheNextOpen)
{
    open();
    tallyo_station_close(m_handle);
    m_handle = nullptr;
    // Pressed while nobody listens: the bytes wait in the terminal.
    m_sim.pressKeyWithSequence(kStudent, 'D', 1);
    // A start byte and one more byte, a frame left unfinished.
    m_sim.sendRaw({0x02, 0x20});
    EventRecorder later;
    // A second recorder so that anything delivered for the first connection can be told apart.
    ASSERT_TRUE(tallyo_station_open(EventRecorder::callback, &later, &m_handle,
                                    serialInfo(m_sim.slavePath()))
                    .ok);
    m_sim.pressKeyWithSequence(kStudent, 'E', 2);
    ASSERT_TRUE(later.waitForType(TALLYO_EVENT_VOTE_KEY, 2000));
    const auto events = later.events();
    // Only E may arrive: the D press and the partial frame sent before this open are not
    // delivered, and the first recorder got nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data.key.code, TALLYO_KEY_E);
    EXPECT_TRUE(m_events.events().empty());
}

TEST_F(Tallyo24ghzSerialTest, ClassOfRemotesAnswersDuringAPoll)
{
    m_sim.setClassSize(30);
    m_sim.setAnswerWindowMs(100);
    open();
    // Class size and answer window were set before open; entering voting must then bring votes
    // from 30 distinct remotes.
    ASSERT_TRUE(tallyo_state_enter_voting(m_handle, 0).ok);
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_VOTE_KEY, 3000, 30));
    std::set<std::string> voters;
    for (const auto &vote : m_events.ofType(TALLYO_EVENT_VOTE_KEY)) {
        EXPECT_TRUE(tallyo_remote_id_checksum_validate(vote.data.key.remote_id));
        EXPECT_GE(vote.data.key.code, TALLYO_KEY_A);
        EXPECT_LE(vote.data.key.code, TALLYO_KEY_E);
        // Ids are compared as four raw bytes; 30 distinct ids show that every remote in the class
        // was heard.
        voters.insert(std::string(reinterpret_cast<const char *>(vote.data.key.remote_id), 4));
    }
    EXPECT_EQ(voters.size(), 30u);
    EXPECT_TRUE(m_events.ofType(TALLYO_EVENT_RECORD_GAP).empty());
}

// The transport on its own: replies are matched, everything else goes to
// the message handler, and only one command waits at a time.
class Tallyo24ghzSerialTransportTest : public ::testing::Test
{
protected:
    static void onMessage(void *context, const uint8_t *message, int length)
    {
        // The context is the fixture; the mutex guards m_messages against messages() reading it
        // from the test thread.
        auto *self = static_cast<Tallyo24ghzSerialTransportTest *>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_messages.emplace_back(message, message + length);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_sim.start());
        m_transport = tallyo24ghz_serial_create();
        const std::string slave = m_sim.slavePath();
        // The transport takes a wide-character path, built here by widening each char of the slave
        // path.
        const std::wstring path(slave.begin(), slave.end());
        // Only the message handler and this fixture as its context are given; every other callback
        // argument is null.
        ASSERT_TRUE(tallyo24ghz_serial_open(m_transport, path.c_str(), onMessage, this, nullptr,
                                            nullptr, nullptr, nullptr));
    }
    void TearDown() override { tallyo24ghz_serial_destroy(m_transport); }

    std::vector<Message> messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    // Declared first, so the quick time-outs are in force before the transport opens and are
    // restored after it is destroyed.
    StationTestEnvironment m_env;
    BaseSimulator m_sim;
    Tallyo24ghzSerial *m_transport = nullptr;
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

TEST_F(Tallyo24ghzSerialTransportTest, ReplyIsMatchedAndNoiseBeforeTheStartDropped)
{
    // Muting 10 keeps the simulator from answering, so the first send is still waiting when the
    // second is tried.
    m_sim.setMuted(0x10, true);
    const uint8_t command[3] = {0x10, 0x01, 0x00};
    uint8_t reply[64] = {};
    int length = 0;
    auto sending = std::async(std::launch::async, [&] {
        return tallyo24ghz_serial_send_msg(m_transport, command, 3, 2000, reply, &length, 64);
    });
    // Waits until the first command reached the base, so the TYO_BUSY below comes from that
    // command still waiting.
    ASSERT_TRUE(m_sim.waitForReceived(1, 2000));
    const uint8_t second[2] = {0x11, 0x00};
    EXPECT_EQ(tallyo24ghz_serial_send_msg(m_transport, second, 2, 100, reply, &length, 64),
              TYO_BUSY);
    // The noise byte 11 before the 02 start is dropped, and AA 01 10 is taken as the reply to the
    // waiting 10 command.
    m_sim.sendRaw({0x11, 0x02, 0xAA, 0x01, 0x10, 0x0A});
    EXPECT_EQ(sending.get(), TYO_OK);
    EXPECT_EQ(hex(Message(reply, reply + length)), "AA 01 10");

    // A frame nobody waits for goes to onMessage without its 02 and 0A bytes.
    m_sim.sendRaw({0x02, 0x20, 0x05, 0x41, 0x01, 0x02, 0x03, 0x07, 0x0A});
    // Polls up to 200 × 5 ms = 1 s for the handler to run.
    for (int i = 0; i < 200 && messages().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(hex(messages()[0]), "20 05 41 01 02 03 07");
}

TEST_F(Tallyo24ghzSerialTransportTest, LengthLimitsAndClosedTransport)
{
    uint8_t message[65] = {0x53, 0x01};
    // Lengths 1 and 65 are refused; 63 is accepted once the second byte is 61, the count of bytes
    // after the two-byte header (63 − 2).
    EXPECT_EQ(tallyo24ghz_serial_send_msg(m_transport, message, 1, 100, nullptr, nullptr, 0),
              TYO_INVALID);
    EXPECT_EQ(tallyo24ghz_serial_send_msg(m_transport, message, 65, 100, nullptr, nullptr, 0),
              TYO_INVALID);
    message[1] = 61;
    EXPECT_EQ(tallyo24ghz_serial_send_msg(m_transport, message, 63, 0, nullptr, nullptr, 0),
              TYO_OK);
    // After close, is_connected is false and sending gives TYO_NOT_OPEN; TearDown still destroys
    // the closed transport.
    tallyo24ghz_serial_close(m_transport);
    EXPECT_FALSE(tallyo24ghz_serial_is_connected(m_transport));
    EXPECT_EQ(tallyo24ghz_serial_send_msg(m_transport, message, 2, 100, nullptr, nullptr, 0),
              TYO_NOT_OPEN);
}
