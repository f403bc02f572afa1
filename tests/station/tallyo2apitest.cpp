/*
 * Tests the Tallyo2 API station of the older kind on FakeHidBus: the reports written on open and
 * close, how commands, configuration and state changes are encoded, how input reports become vote,
 * quiz, gap, frequency and raw events, and the decoding helpers on their own. The fixture adds one
 * base under "older-1" and opens it through tallyo_station_open. receive() queues one report and
 * returns only the events that report produced, counted from the size before queueing.
 */
#include "eventrecorder.h"
#include "stationtestenvironment.h"
#include "stationtesttexts.h"
#include "station/stationlib/tallyo2api.h"
#include "support/fakehidbus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

using Bytes = FakeHidBase::Bytes;

namespace {

// The last byte is the XOR of the first three, as for the serial instructor id.
const uint8_t kInstructor[4] = {0x0A, 0x0B, 0x0C, 0x0A ^ 0x0B ^ 0x0C};

// Formats a four-byte id as eight upper-case hex digits so that ids compare as strings.
std::string idText(const uint8_t *id)
{
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id[0], id[1], id[2], id[3]);
    return text;
}

} // namespace

class Tallyo2ApiTest : public ::testing::Test
{
protected:
    void SetUp() override { m_base = &m_bus.add(FakeHidBase::Kind::Older, "older-1"); }
    void TearDown() override
    {
        if (m_handle)
            tallyo_station_close(m_handle);
    }

    void open()
    {
        const TallyoResult result = tallyo_station_open(
            EventRecorder::callback, &m_events, &m_handle,
            hidInfo(TALLYO_STATION_2_HID, "older-1"));
        ASSERT_TRUE(result.ok) << tallyo_error_get_message(result.error);
    }

    // Queues one input report and waits until it produced count events.
    std::vector<TallyoEventData> receive(const Bytes &report, size_t count)
    {
        // Counting first skips events already recorded; if fewer than count arrive, the EXPECT
        // fails but whatever did arrive is still returned.
        const size_t before = m_events.events().size();
        m_base->queueReport(report);
        EXPECT_TRUE(m_events.waitForCount(before + count, 2000));
        const auto all = m_events.events();
        return std::vector<TallyoEventData>(all.begin() + static_cast<long>(before), all.end());
    }

    StationTestEnvironment m_env;
    FakeHidBus m_bus;
    FakeHidBase *m_base = nullptr;
    EventRecorder m_events;
    TallyoStationHandle *m_handle = nullptr;
};

TEST_F(Tallyo2ApiTest, OpenStopsPollEnablesCapabilitiesAndClearsInstructor)
{
    open();
    // Open writes 01 12 first and three zero instructor bytes last; close writes 01 12 once more
    // and releases the device.
    EXPECT_EQ(hexAll(m_base->written()),
              (std::vector<std::string>{"01 12", "01 32 00 04", "01 1E 00 00 00"}));
    tallyo_station_close(m_handle);
    m_handle = nullptr;
    EXPECT_EQ(hexAll(m_base->written()).back(), "01 12");
    EXPECT_FALSE(m_base->isOpen());
}

TEST_F(Tallyo2ApiTest, CommandsGoOutAsTheBaseExpects)
{
    using Act = std::function<void(TallyoStationHandle *)>;
    auto set = [](std::vector<TallyoConfigParam> items) {
        return [items](TallyoStationHandle *h) mutable {
            const TallyoConfigResult r = tallyo_config_set(h, items.data(), items.size());
            EXPECT_TRUE(r.ok) << tallyo_error_get_message(r.error);
        };
    };
    const Act none = [](TallyoStationHandle *) {};
    const Act login = [](TallyoStationHandle *h) {
        ASSERT_TRUE(tallyo_state_enter_login(h, kInstructor).ok);
    };
    const struct {
        const char *name;
        Act prepare;
        Act act;
        std::vector<std::string> sent;
    } cases[] = {
        {"welcome HELLO", none, set({item("welcome", "HELLO")}),
         {"01 29 92 8F 96 96 99 80 80 80 04"}},
        {"frequency pair BC", none, set({item("roomcode", "BC")}),
         {"01 15", "01 22", "01 10 22 43 61"}},
        {"listen on AB", none,
         [](TallyoStationHandle *h) {
             // Here A and B appear as 21 and 42, not as the 41 42 the serial base receives.
             EXPECT_TRUE(tallyo_station_check_frequency(h, 'A' | ('B' << 8)).ok);
         },
         {"01 2A 21 42 05 66"}},
        {"fixed pair BC", none, set({item("fixroom", "BC")}),
         {"01 15", "01 21 BC BC", "01 10 22 43 61"}},
        {"no fixed pair", none, set({item("fixroom", "")}), {"01 15", "01 21 00 00"}},
        {"display lines", none, set({item("line2", "Second"), item("line1", "Hello")}),
         {"01 13 48 65 6C 6C 6F 20 20 20 20 20 20 20 20 20 20 20",
          "01 14 53 65 63 6F 6E 64 20 20 20 20 20 20 20 20 20 20"}},
        {"firmware", none,
         [](TallyoStationHandle *h) {
             TallyoFirmwareRev rev;
             ASSERT_TRUE(tallyo_station_fw_rev_get(h, &rev).ok);
             // Firmware reads as kind 0 with the four bytes the fake base supplies.
             EXPECT_EQ(rev.kind, 0);
             EXPECT_EQ(hex(Bytes(rev.bytes, rev.bytes + 4)), "01 02 03 04");
         },
         {"01 15"}},
        {"login", none, login, {"01 1E 0A 0B 0C", "01 16"}},
        {"leave login", login,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_state_exit_login(h).ok); },
         {"01 12", "01 1E 00 00 00"}},
        {"vote mode 1", none,
         [](TallyoStationHandle *h) { EXPECT_TRUE(tallyo_state_enter_voting(h, 1).ok); },
         {"01 19 67 00 00", "01 11"}},
        {"stop vote back to login",
         [&](TallyoStationHandle *h) {
             // Leaving a vote entered from login sends 01 12, 01 19 66 00 00, then 01 16, the same
             // 01 16 that entering login sends.
             login(h);
             ASSERT_TRUE(tallyo_state_enter_voting(h, 0).ok);
         },
         [](TallyoStationHandle *h) {
             EXPECT_TRUE(tallyo_state_exit_voting(h, nullptr, 0, nullptr, 0).ok);
             EXPECT_EQ(tallyo_state_get(h), TALLYO_STATE_LOGIN);
         },
         {"01 12", "01 19 66 00 00", "01 16"}},
        {"quiz", none,
         [](TallyoStationHandle *h) {
             // Arguments 2, 7, 10 give 01 19 6A 0A 07: the last two go out in reverse order.
             EXPECT_TRUE(tallyo_state_enter_quizzing(h, 2, 7, 10).ok);
             EXPECT_EQ(tallyo_state_get(h), TALLYO_STATE_QUIZZING);
         },
         {"01 19 6A 0A 07", "01 11"}},
        {"stop quiz",
         [](TallyoStationHandle *h) { ASSERT_TRUE(tallyo_state_enter_quizzing(h, 1, 0, 1).ok); },
         [](TallyoStationHandle *h) {
             // Leaving a quiz returns to idle with the vote-leaving frames minus 01 16.
             EXPECT_TRUE(tallyo_state_exit_quizzing(h).ok);
             EXPECT_EQ(tallyo_state_get(h), TALLYO_STATE_IDLE);
         },
         {"01 12", "01 19 66 00 00"}},
    };
    // Worked rows: fixed pair BC writes 01 21 BC BC and an empty fixroom 01 21 00 00; display
    // lines go out as line1 then line2, each padded with spaces to 16 characters, whatever the
    // order of the items.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same status and no fixed pair, so earlier cases cannot change
        // its frames.
        m_base->setStatus("AA", false);
        m_base->setFixedByte(0);
        open();
        c.prepare(m_handle);
        m_base->clearWritten();
        c.act(m_handle);
        EXPECT_EQ(hexAll(m_base->written()), c.sent);
        tallyo_station_close(m_handle);
        m_handle = nullptr;
    }
}

TEST_F(Tallyo2ApiTest, RefusedParametersSendNothing)
{
    open();
    m_base->clearWritten();
    // Refused here and before any write: voting mode 3, quiz arguments with a third of 0 or 100, a
    // second of 256 or a first of 3, and a 17-character line.
    EXPECT_EQ(tallyo_state_enter_voting(m_handle, 3).error, TALLYO_ERR_INVALID_PARAM);
    const int bad[][3] = {{1, 0, 0}, {1, 0, 100}, {1, 256, 5}, {3, 0, 5}};
    for (const auto &q : bad)
        EXPECT_EQ(tallyo_state_enter_quizzing(m_handle, q[0], q[1], q[2]).error,
                  TALLYO_ERR_INVALID_PARAM);
    TallyoConfigParam longLine = item("line1", "seventeen chars!!");
    EXPECT_EQ(tallyo_config_set(m_handle, &longLine, 1).error, TALLYO_ERR_INVALID_PARAM);
    EXPECT_TRUE(m_base->written().empty());
}

TEST_F(Tallyo2ApiTest, FrequencyConflictsAreReported)
{
    open();
    TallyoConfigParam pair = item("roomcode", "CD");
    m_base->setFixedByte(0xBC);
    // Fixed byte BC makes another pair a data conflict and reads back as the text "BC"; byte 0
    // then reads as empty.
    EXPECT_EQ(tallyo_config_set(m_handle, &pair, 1).error, TALLYO_ERR_DATA_CONFLICT);
    TallyoConfigParam fixed = item("fixroom", "");
    ASSERT_TRUE(tallyo_config_get(m_handle, &fixed, 1).ok);
    EXPECT_STREQ(fixed.value, "BC");
    m_base->setFixedByte(0);
    ASSERT_TRUE(tallyo_config_get(m_handle, &fixed, 1).ok);
    EXPECT_STREQ(fixed.value, "");
    // With the second status argument true, setting a pair is a state conflict, and the current
    // pair reads back from the status.
    m_base->setStatus("AB", true);
    EXPECT_EQ(tallyo_config_set(m_handle, &pair, 1).error, TALLYO_ERR_STATE_CONFLICT);
    TallyoConfigParam current = item("roomcode", "");
    ASSERT_TRUE(tallyo_config_get(m_handle, &current, 1).ok);
    EXPECT_STREQ(current.value, "AB");
}

TEST_F(Tallyo2ApiTest, RememberedTextsReadBackAsWritten)
{
    open();
    TallyoConfigParam read[3] = {item("welcome", ""), item("line1", ""), item("line2", "")};
    ASSERT_TRUE(tallyo_config_get(m_handle, read, 3).ok);
    // Texts never written report type 0.
    for (const auto &param : read)
        EXPECT_EQ(param.type, 0) << param.key;

    TallyoConfigParam write[2] = {item("welcome", "HI!b"), item("line1", "Line one")};
    ASSERT_TRUE(tallyo_config_set(m_handle, write, 2).ok);
    ASSERT_TRUE(tallyo_config_get(m_handle, read, 3).ok);
    // !b in the welcome text becomes two spaces, as with tallyo2_api_welcome_message_convert
    // below; line2 was not written and still reads type 0.
    EXPECT_STREQ(read[0].value, "HI  ");
    EXPECT_STREQ(read[1].value, "Line one");
    EXPECT_EQ(read[2].type, 0);

    m_base->setWriteFails(true);
    TallyoConfigParam failing = item("welcome", "NEW");
    EXPECT_EQ(tallyo_config_set(m_handle, &failing, 1).error, TALLYO_ERR_IO);
    m_base->setWriteFails(false);
    ASSERT_TRUE(tallyo_config_get(m_handle, read, 1).ok);
    EXPECT_STREQ(read[0].value, "HI  ") << "a failed write keeps the remembered text";
}

TEST_F(Tallyo2ApiTest, VotePacketsBecomeEvents)
{
    open();
    // Byte 2 is the packet sequence and byte 3 the length of its records; this one holds a single
    // record, 81 with id 11 22 33 and record sequence 07.
    auto events = receive({0x02, 0x30, 0x05, 0x05, 0x81, 0x11, 0x22, 0x33, 0x07}, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_VOTE_KEY);
    EXPECT_EQ(events[0].data.key.code, TALLYO_KEY_A);
    EXPECT_EQ(idText(events[0].data.key.remote_id), "11223300");

    // The same packet again becomes a REPEATED raw record, not a second vote.
    events = receive({0x02, 0x30, 0x05, 0x05, 0x81, 0x11, 0x22, 0x33, 0x07}, 1);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_RAW);
    EXPECT_EQ(events[0].data.raw.reason, TALLYO_RAW_REPEATED);

    // Packet sequence 7 after 5 gives a packet gap before the key event; record sequence 08
    // follows 07, so there is no record gap.
    events = receive({0x02, 0x30, 0x07, 0x05, 0x86, 0x01, 0x02, 0x03, 0x08}, 2);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_PACKET_GAP);
    EXPECT_EQ(events[0].data.seq.current, 7);
    EXPECT_EQ(events[0].data.seq.previous, 5);
    EXPECT_EQ(events[1].data.key.code, TALLYO_KEY_F);

    // An alphanumeric, a numeric and a quiz record in one packet.
    events = receive({0x02, 0x30, 0x08, 35,
                      0x88, 0x01, 0x02, 0x03, 0x03, 0x04, 0x1E, 0x23, 0x85, 0x00, 0x00, 0x00, 0x09,
                      0x87, 0x01, 0x02, 0x04, 0x34, 0x72, 0x00, 0x00, 0x20, 0x0A,
                      0x89, 0x01, 0x02, 0x05, 0x23, 0x00, 0x00, 0x00, 0x0F, 0x04, 0x2A, 0x0B},
                     3);
    // 35 is the sum of the three record lengths, 13 + 10 + 12; their record sequences are 09, 0A
    // and 0B.
    EXPECT_EQ(events[0].type, TALLYO_EVENT_VOTE_TEXT);
    EXPECT_STREQ(events[0].data.vote.text, "AB+1.F");
    EXPECT_STREQ(events[1].data.vote.text, "12.50");
    EXPECT_EQ(events[2].type, TALLYO_EVENT_QUIZ_ANSWER);
    EXPECT_EQ(events[2].data.quiz.question_num, 4);
    EXPECT_EQ(events[2].data.quiz.quiz_id, 0x2A);
    EXPECT_STREQ(events[2].data.quiz.text, "01");

    // A record gap, then a record longer than what is left of the packet.
    events = receive({0x02, 0x30, 0x09, 0x11, 0x82, 0x01, 0x02, 0x03, 0x0D, 0x8B, 0x01, 0x02,
                      0x03, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09},
                     3);
    // Record sequences are compared across packets: 0D follows the 0B that ended the previous
    // packet.
    EXPECT_EQ(events[0].type, TALLYO_EVENT_RECORD_GAP);
    EXPECT_EQ(events[0].data.seq.current, 0x0D);
    EXPECT_EQ(events[0].data.seq.previous, 0x0B);
    EXPECT_EQ(events[1].data.key.code, TALLYO_KEY_B);
    EXPECT_EQ(events[2].data.raw.reason, TALLYO_RAW_SHORT_RECORD);

    events = receive({0x02, 0x99, 0x01}, 1);
    EXPECT_EQ(events[0].data.raw.reason, TALLYO_RAW_UNKNOWN);
    // An unknown report type also gives a raw record of the full 64 bytes.
    EXPECT_EQ(events[0].data.raw.length, 64);
}

TEST_F(Tallyo2ApiTest, InstructorRemoteKeysAreRecognised)
{
    open();
    ASSERT_TRUE(tallyo_state_enter_login(m_handle, kInstructor).ok);
    const Bytes text = {0x1F, 0x1F, 0x23, 0x23, 0x2A, 0x2A, 0x23, 0x23}; // "--118811"
    // Packet 01 with a 13-byte 88 record whose id 0A 0B 0C matches kInstructor, ending in record
    // sequence 01.
    Bytes fromInstructor = {0x02, 0x30, 0x01, 13, 0x88, 0x0A, 0x0B, 0x0C};
    fromInstructor.insert(fromInstructor.end(), text.begin(), text.end());
    fromInstructor.push_back(0x01);
    auto events = receive(fromInstructor, 1);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_INSTRUCTOR_KEY);
    EXPECT_EQ(events[0].data.key.code, 0x81);

    // Changing the packet sequence, the first id byte and the record sequence makes a fresh packet
    // from a student, so the same text is a plain vote.
    Bytes fromStudent = fromInstructor;
    fromStudent[2] = 0x02;
    fromStudent[5] = 0x0D;
    fromStudent.back() = 0x02;
    events = receive(fromStudent, 1);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_VOTE_TEXT);
    EXPECT_STREQ(events[0].data.vote.text, "--118811");
}

TEST_F(Tallyo2ApiTest, FrequencyCheckAndDisconnection)
{
    open();
    // B goes in the low byte and D in the high byte, as on the serial base.
    ASSERT_TRUE(tallyo_station_check_frequency(m_handle, 'B' | ('D' << 8)).ok);
    // A 2B report during the check, then 2C ending it, gives is_free 0.
    m_base->queueReport({0x02, 0x2B});
    auto events = receive({0x02, 0x2C}, 1);
    EXPECT_EQ(events[0].type, TALLYO_EVENT_FREQUENCY_CHECK);
    EXPECT_EQ(events[0].data.freq.is_free, 0);

    m_base->queueReport({0x02, 0x2C}); // outside a check: ignored
    m_base->unplug();
    ASSERT_TRUE(m_events.waitForType(TALLYO_EVENT_DISCONNECTED, 2000));
    // Two events: the check result and the disconnection; the 2C outside a check added none.
    EXPECT_EQ(m_events.events().size(), 2u);
    EXPECT_FALSE(tallyo_station_is_connected(m_handle));
    EXPECT_EQ(tallyo_state_enter_voting(m_handle, 0).error, TALLYO_ERR_IO);
}

TEST(Tallyo2DecodeTest, NumericAnswers)
{
    const struct {
        Bytes bytes;
        const char *text;
    } cases[] = {
        {{0x34, 0x72, 0x00, 0x00, 0x20}, "12.50"},
        {{0x34, 0x72, 0x00, 0x00, 0x30}, "1250"},
        {{0x34, 0x72, 0x00, 0x00, 0x90}, "1250"},
        {{0x34, 0x72, 0x00, 0x00, 0x0C}, "1250"},
        {{0x34, 0x72, 0x00, 0x00, 0x8F}, "1250"},
        {{0x34, 0x72, 0x00, 0x00, 0x40}, "1.250"},
        {{0x34, 0x72, 0x00, 0x00, 0x10}, "125.0"},
        {{0x34, 0x72, 0x00, 0x00, 0x07}, "1250."},
        {{0x34, 0x72, 0x00, 0x00, 0x0B}, "1250"},
        {{0x0D, 0x23, 0x45, 0x67, 0x0F}, "-012345"},
        {{0xC1, 0x20, 0x00, 0x00, 0x0F}, "E 0"},
        {{0x02, 0xF3, 0x00, 0x00, 0x0F}, "0"},
    };
    for (const auto &c : cases) {
        char text[32];
        // The return value must equal the text length.
        const int length = tallyo2_decode_numeric_vote(c.bytes.data(), 5, text);
        EXPECT_STREQ(text, c.text) << hex(c.bytes);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
}

TEST(Tallyo2DecodeTest, AlphanumericAnswersAndInstructorKeys)
{
    const struct {
        Bytes codes;
        const char *text;
    } cases[] = {
        {{0x03, 0x04, 0x1E, 0x23, 0x85, 0x00, 0x00, 0x00}, "AB+1.F"},
        {{0x1C, 0x01, 0x2C, 0x2D, 0x2E, 0x21, 0x22, 0x20}, "Z =_^E0"},
        {{0xA1, 0x9A, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00}, ".E."},
        {{0x70, 0x03, 0xF0, 0x04, 0x00, 0x00, 0x00, 0x00}, "AB"},
    };
    for (const auto &c : cases) {
        char text[40];
        tallyo2_decode_alpha_vote(c.codes.data(), static_cast<int>(c.codes.size()), text);
        EXPECT_STREQ(text, c.text) << hex(c.codes);
    }
    const struct {
        const char *text;
        int code;
    } keys[] = {{"A", 1},           {"E", 5},           {"F", 0x80},        {"--118811", 0x81},
                {"--228822", 0x82}, {"--  88  ", 0x83}, {"--008800", 0x84}, {"--338833", 0x85},
                {"--448844", 0x86}, {"G", 0},           {"--11881", 0}};
    // A to E give 1 to 5, F gives 80 and the instructor texts 81 to 86; anything else, including a
    // seven-character near match, gives 0.
    for (const auto &k : keys)
        EXPECT_EQ(tallyo2_instructor_key_code(k.text), k.code) << k.text;

    char welcome[] = "HI!b5";
    // Returns true and turns !b into two spaces in place; a text without it returns false.
    EXPECT_TRUE(tallyo2_api_welcome_message_convert(welcome));
    EXPECT_STREQ(welcome, "HI  5");
    char plain[] = "OK";
    EXPECT_FALSE(tallyo2_api_welcome_message_convert(plain));
}

TEST_F(Tallyo2ApiTest, CommandsKeepTheGapsTheBaseNeeds)
{
    open();
    TallyoTimeouts timeouts;
    // Reads the current values first so only the two gaps change; StationTestEnvironment restores
    // every value after the test.
    tallyo_timeouts_get(&timeouts);
    timeouts.command_gap_ms = 40;
    timeouts.display_gap_ms = 50;
    tallyo_timeouts_set(&timeouts);
    TallyoConfigParam lines[2] = {item("line1", "One"), item("line2", "Two")};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(tallyo_config_set(m_handle, lines, 2).ok);
    // Only a lower bound is checked, so a slow run still passes.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(180));
}
