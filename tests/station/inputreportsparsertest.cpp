/*
 * Tests for InputReportsParser, which takes records that BaseDataEvents signals into the IRawData
 * queue and turns them into votes, remote commands or BaseManagement notifications. Each test
 * builds TallyoEventData records, queues them with push() and runs a single pass of listenLoop()
 * on the test thread, or the blocking listenWait() on its own thread. Votes are checked through
 * RecordingVoteSession, sink events and commands through RecordingBaseEvents, and log lines
 * through LogCapture. Whether a record from a remote becomes a vote or a command depends on the
 * instructor remote ID, taken from setInstructorRemoteId() or from the SettingsAPI snapshot passed
 * at construction.
 */
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/irawdata.h"
#include "station/usb/rawdataelement.h"
#include "station/usb/settingsapi.h"
#include "support/logcapture.h"
#include "support/recordingbaseevents.h"
#include "support/recordingvotesession.h"
#include "votemodel/ivoteelement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Four remote ID bytes whose last byte is the XOR of the first three, the same check digit used by
// the instructor ID.
const uint8_t kStudent[4] = {0x12, 0x34, 0x56, 0x12 ^ 0x34 ^ 0x56};
const uint8_t kInstructor[4] = {0xAB, 0xCD, 0xEF, 0xAB ^ 0xCD ^ 0xEF};
// Hex text of the kInstructor bytes, so setting it as the instructor ID makes records from
// kInstructor match.
const char kInstructorText[] = "ABCDEF89";

// Builds a key record from a remote; value-initialising the struct first leaves every other union
// field zero.
TallyoEventData keyEvent(int32_t type, int32_t code, const uint8_t *id = kStudent)
{
    TallyoEventData e{};
    e.type = type;
    std::memcpy(e.data.key.remote_id, id, 4);
    e.data.key.code = code;
    return e;
}

// Builds a free-text vote record; strncpy copies at most one byte less than the field, so the
// zeroed last byte still ends the string.
TallyoEventData textEvent(const char *text, const uint8_t *id = kStudent)
{
    TallyoEventData e{};
    e.type = TALLYO_EVENT_VOTE_TEXT;
    std::memcpy(e.data.vote.remote_id, id, 4);
    std::strncpy(e.data.vote.text, text, sizeof e.data.vote.text - 1);
    return e;
}

// Members are built in declaration order, so events, settings, raw and queueEvents all exist
// before management and parser take pointers to them; parser has to stay last.
class ParserFixture : public ::testing::Test
{
protected:
    ParserFixture()
        : management(&events)
        , parser(nullptr, &raw, &queueEvents, &management, &settings)
    {
        parser.updateIVoteSessionMutatorsReference(&session);
    }

    // Appends the record under the queue mutex, then signals arrival; target is not used, so every
    // parser built on the same raw queue sees the record.
    void push(InputReportsParser &target, TallyoEventData event)
    {
        unsigned char report[64] = {};
        {
            boost::lock_guard<boost::mutex> lock(queueEvents.mutex());
            raw.queue().push_back(std::make_unique<RawDataElement>(report, 64, &event));
        }
        queueEvents.inputReportReceived();
        (void)target;
    }

    // Queues one record and handles it synchronously, so each assertion after feed() sees the
    // record's full effect.
    void feed(TallyoEventData event)
    {
        push(parser, event);
        parser.listenLoop();
    }

    RecordingBaseEvents events;
    BaseManagement management;
    SettingsAPI settings;
    IRawData raw;
    BaseDataEvents queueEvents;
    RecordingVoteSession session;
    InputReportsParser parser;
};

struct KeyCase
{
    int32_t type;
    int32_t code;
    const char *answer;
    bool notLetter;
};

// No instructor ID is set in the fixture, so instructor-key records from kStudent are stored as
// votes carrying the instructor key names. Codes 1 to 26 map to letters, and out-of-range codes
// get the placeholder text.
TEST_F(ParserFixture, StudentKeyRecordsBecomeVotesWithTheirKeyNames)
{
    const KeyCase cases[] = {
        {TALLYO_EVENT_VOTE_KEY, 1, "A", false},
        {TALLYO_EVENT_VOTE_KEY, 3, "C", false},
        {TALLYO_EVENT_VOTE_KEY, 5, "E", false},
        {TALLYO_EVENT_VOTE_KEY, 26, "Z", false},
        {TALLYO_EVENT_VOTE_KEY, 0, "UNKNOWN", true},
        {TALLYO_EVENT_VOTE_KEY, 0x80, "LOGIN", true},
        {TALLYO_EVENT_VOTE_KEY, 0x81, "<uknown>", true},
        {TALLYO_EVENT_VOTE_KEY, 27, "<uknown>", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x81, "ARROW_LEFT", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x82, "ARROW_RIGHT", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x83, "ARROW_UP", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x84, "ARROW_DOWN", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x85, "PREV", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x86, "NEXT", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 0x87, "<uknown>", true},
        {TALLYO_EVENT_INSTRUCTOR_KEY, 2, "B", false},
    };
    // Vote mode is read from the settings snapshot when the vote is built, so every vote here must
    // carry Numeric.
    settings.setVoteMode(IVoteConstants::Numeric);
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.answer);
        const size_t before = session.size();
        feed(keyEvent(c.type, c.code));
        ASSERT_EQ(session.size(), before + 1);
        const IVoteElement *vote = session.vote(before);
        EXPECT_EQ(vote->getVoteAnswer(), c.answer);
        // Clicker ID is the uppercase hex of the four ID bytes: 0x12, 0x34, 0x56 and
        // 0x12^0x34^0x56 = 0x70 give "12345670".
        EXPECT_EQ(vote->getClickerID(), "12345670");
        EXPECT_EQ(vote->getVoteMode(), IVoteConstants::Numeric);
        EXPECT_TRUE(vote->getRemoteVk());
        EXPECT_EQ(vote->getRemoteVkNotAlpha(), c.notLetter);
        // Key votes carry no quiz, so the quiz ID is -1 and the question number is 0.
        EXPECT_EQ(vote->getPacketNumber(), 0);
        EXPECT_EQ(vote->getQuizId(), -1);
        EXPECT_EQ(vote->getQuizQuestionNum(), 0);
        EXPECT_FALSE(vote->getDateTime().is_not_a_date_time());
    }
}

TEST_F(ParserFixture, VoteModeBeforeAnyPollIsMultipleChoice)
{
    // The snapshot's default mode is MultipleChoice, and votes take it until a mode is set.
    feed(keyEvent(TALLYO_EVENT_VOTE_KEY, 2));
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session.vote(0)->getVoteMode(), IVoteConstants::MultipleChoice);
}

// Text votes keep their text exactly, including signs, exponents and spaces; quiz answers also
// keep the quiz ID and question number from the quiz part of the union.
TEST_F(ParserFixture, TextAndQuizAnswersKeepTheirTextAndQuizFields)
{
    feed(textEvent("-12.5e3 ok"));
    TallyoEventData quiz{};
    quiz.type = TALLYO_EVENT_QUIZ_ANSWER;
    std::memcpy(quiz.data.quiz.remote_id, kStudent, 4);
    quiz.data.quiz.quiz_id = 7;
    quiz.data.quiz.question_num = 2;
    std::strcpy(quiz.data.quiz.text, "B");
    feed(quiz);
    // A text that fills its whole field is taken up to the field's end.
    TallyoEventData full = textEvent("");
    std::memset(full.data.vote.text, 'x', sizeof full.data.vote.text);
    feed(full);

    ASSERT_EQ(session.size(), 3u);
    EXPECT_EQ(session.vote(0)->getVoteAnswer(), "-12.5e3 ok");
    EXPECT_FALSE(session.vote(0)->getRemoteVk());
    EXPECT_FALSE(session.vote(0)->getRemoteVkNotAlpha());
    EXPECT_EQ(session.vote(1)->getVoteAnswer(), "B");
    EXPECT_EQ(session.vote(1)->getQuizId(), 7);
    EXPECT_EQ(session.vote(1)->getQuizQuestionNum(), 2);
    EXPECT_EQ(session.vote(2)->getVoteAnswer(), std::string(TALLYO_TEXT_SIZE, 'x'));
}

// Non-vote records go to the sink only for the frequency check and disconnect cases; gaps and
// every raw reason, as well as an unknown type, only write a log line. None of these adds a vote.
TEST_F(ParserFixture, BaseEventsReachBaseManagementAndRawReasonsAndGapsOnlyLog)
{
    struct Case
    {
        int32_t type;
        int value; // freq.is_free, raw.reason or seq.current
        const char *logged;
        const char *event; // expected sink event, or empty
    };
    const Case cases[] = {
        {TALLYO_EVENT_FREQUENCY_CHECK, 1, "Frequency check result", "frequenciesAreFree"},
        {TALLYO_EVENT_FREQUENCY_CHECK, 0, "Frequency check result", "frequenciesAreOccupied"},
        {TALLYO_EVENT_PACKET_GAP, 9, "Packet loss detected", ""},
        {TALLYO_EVENT_RECORD_GAP, 10, "Vote loss detected", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_UNKNOWN, "Unknown event type", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_REPEATED, "Unknown event type", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_SHORT_RECORD, "Unknown event type", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_FRAME_TIMEOUT, "Unknown event type", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_FRAME_OVERFLOW, "Unknown event type", ""},
        {TALLYO_EVENT_RAW, TALLYO_RAW_BAD_FRAME, "Unknown event type", ""},
        {0x42, 0, "Unknown event type", ""},
        {TALLYO_EVENT_DISCONNECTED, 0, "Base disconnected", "baseDisconnected"},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logged);
        events.clear();
        log.clear();
        TallyoEventData e{};
        e.type = c.type;
        // Only one union member is meaningful per type, so the value is written into the member
        // that the handler reads for that type.
        if (c.type == TALLYO_EVENT_FREQUENCY_CHECK)
            e.data.freq.is_free = static_cast<uint8_t>(c.value);
        else if (c.type == TALLYO_EVENT_RAW)
            e.data.raw.reason = c.value;
        else
            e.data.seq.current = static_cast<uint8_t>(c.value);
        feed(e);
        EXPECT_TRUE(log.contains(c.logged));
        const std::vector<std::string> expected = *c.event ? std::vector<std::string>{c.event}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(events.events(), expected);
    }
    EXPECT_EQ(session.size(), 0u);
}

TEST_F(ParserFixture, InstructorRemoteKeysAreCommandsInEitherCase)
{
    // Both the uppercase and lowercase ID must match the remote, so comparison ignores letter
    // case.
    for (const std::string id : {std::string(kInstructorText), std::string("abcdef89")}) {
        SCOPED_TRACE(id);
        events.clear();
        parser.setInstructorRemoteId(id);
        feed(keyEvent(TALLYO_EVENT_INSTRUCTOR_KEY, 2, kInstructor));
        feed(keyEvent(TALLYO_EVENT_VOTE_KEY, 4, kInstructor)); // a plain key of that remote is a command too
        feed(textEvent("--118811", kInstructor));
        EXPECT_EQ(session.size(), 0u);
        // Instructor keys, plain keys and text from that remote are each turned into one command,
        // in the order fed.
        EXPECT_EQ(events.commands(), (std::vector<std::string>{"ShowResults", "Prev", "Left"}));
        // The received event names the remote in uppercase hex and code 2 as key letter B.
        EXPECT_EQ(events.count("Received:ABCDEF89:B"), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(260)); // outside the repeat filter
    }
}

// An empty instructor ID matches no remote, so even instructor-key records become votes and
// nothing reaches the sink.
TEST_F(ParserFixture, WithoutInstructorIdEveryRecordIsAVote)
{
    parser.setInstructorRemoteId("");
    feed(keyEvent(TALLYO_EVENT_INSTRUCTOR_KEY, 1, kInstructor));
    EXPECT_EQ(session.size(), 1u);
    EXPECT_TRUE(events.events().empty());
}

// While a capture session is attached, records from the instructor remote are dropped rather than
// turned into commands, and student presses go to the capture session, not to the fixture's
// session.
TEST_F(ParserFixture, CaptureSessionDropsInstructorKeysButTakesStudentPresses)
{
    parser.setInstructorRemoteId(kInstructorText);
    RecordingVoteSession capture;
    parser.updateCaptureSessionReference(&capture);
    feed(keyEvent(TALLYO_EVENT_INSTRUCTOR_KEY, 1, kInstructor));
    feed(keyEvent(TALLYO_EVENT_VOTE_KEY, 1, kStudent));
    EXPECT_TRUE(events.events().empty());
    EXPECT_EQ(capture.size(), 1u);
    // An ordinary poll afterwards makes the instructor's keys commands again.
    parser.updateIVoteSessionMutatorsReference(&session);
    feed(keyEvent(TALLYO_EVENT_INSTRUCTOR_KEY, 1, kInstructor));
    EXPECT_EQ(events.commands(), std::vector<std::string>{"StartStopSelect"});
}

TEST_F(ParserFixture, WithoutSessionVotesAreLoggedAndDropped)
{
    LogCapture log;
    // A null vote session is accepted; votes are then only logged.
    parser.updateIVoteSessionMutatorsReference(nullptr);
    feed(keyEvent(TALLYO_EVENT_VOTE_KEY, 1));
    EXPECT_TRUE(log.contains("Trying to add a vote to a NULL voteSessionMutators"));
    EXPECT_EQ(session.size(), 0u);
}

// The parser reads the instructor ID from its own snapshot at construction, so a lowercase ID set
// there still turns that remote's key 5 into a command.
TEST_F(ParserFixture, InstructorIdComesFromTheSnapshotAtConstruction)
{
    SettingsAPI snapshot;
    snapshot.setInstructorRemoteIdInit("abcdef89");
    InputReportsParser fresh(nullptr, &raw, &queueEvents, &management, &snapshot);
    fresh.updateIVoteSessionMutatorsReference(&session);
    push(fresh, keyEvent(TALLYO_EVENT_VOTE_KEY, 5, kInstructor));
    fresh.listenLoop();
    EXPECT_EQ(session.size(), 0u);
    EXPECT_EQ(events.commands(), std::vector<std::string>{"SelectAnswer"});
    // No firmware-version report has been parsed, so the version stays 0.
    EXPECT_EQ(fresh.getBaseFirmwareVersion(), 0u);
}

TEST_F(ParserFixture, ThreadHandlesRecordsInOrderAndStops)
{
    // listenWait() blocks handling records until stop(), so it runs on its own thread while the
    // test pushes.
    std::thread thread([this] { parser.listenWait(); });
    for (int code = 1; code <= 5; ++code)
        push(parser, keyEvent(TALLYO_EVENT_VOTE_KEY, code));
    // Polls for up to about 2 seconds until all five records are handled, so stop() does not cut
    // off queued records.
    for (int i = 0; i < 1000 && parser.handledRecords() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    parser.stop();
    thread.join();
    ASSERT_EQ(session.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(session.vote(i)->getVoteAnswer(), std::string(1, static_cast<char>('A' + i)));
}

} // namespace
