/*
 * Turns the base's input reports into time-stamped events for the sink set by setSink.
 * handleReport sorts reports by their second byte: vote packets, frequency-check reports, and
 * anything else passed on raw as unknown. A vote packet holds a packet number and a run of records
 * whose length comes from each record's type byte; each record gives a remote ID with its checksum
 * rebuilt, an answer text and one event, typed by instructor ID, record kind and quiz. Packet and
 * record numbers are tracked apart: a repeated packet is reported raw and dropped, while skipped
 * numbers emit gap events.
 */
#include "tallyo2decoder.h"

#include <cstring>

namespace {

// 0 marks the end of the text.
const char kContent[48] = {0,   ' ', ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
                           'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U',
                           'V', 'W', 'X', 'Y', 'Z', ' ', '+', '-', 0,   'E', '0', '1',
                           '2', '3', '4', '5', '6', '7', '8', '9', '=', '_', '^', 0};
// Used for codes from 0x80 up, indexed by code - 0x80 and written after a '.'; a 0 entry ends the
// text after that dot.
const char kContentDot[48] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                              'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X',
                              'Y', 'Z', 0,   '+', '-', '=', '_', '^', 0,   'E', '0', '1',
                              '2', '3', '4', '5', '6', '7', '8', '9', 0,   0,   0,   0};
// Indexed by nibble - 1, so nibbles 1..14 pick a character; 0 and 15 end the number.
const char kDigits[] = " 0123456789E-^";

enum class RecordKind { Letter, Numeric, Alpha, QuizNumeric, QuizAlpha, Unknown };

// length counts the whole record: type byte, three ID bytes, content from offset 4 and the
// trailing bytes; the last byte is always the record number.
struct RecordShape
{
    RecordKind kind;
    int length;
    int contentLength;
};

// Example 0x8A: 15 bytes = type + 3 ID + 8 content + question + quiz + record number.
RecordShape shapeOf(uint8_t type)
{
    if (type >= 0x81 && type <= 0x86)
        return {RecordKind::Letter, 5, 0};
    switch (type) {
    case 0x87: return {RecordKind::Numeric, 10, 5};
    case 0x88: return {RecordKind::Alpha, 13, 8};
    case 0x8B: return {RecordKind::Alpha, 21, 16};
    case 0x89: return {RecordKind::QuizNumeric, 12, 5};
    case 0x8A: return {RecordKind::QuizAlpha, 15, 8};
    case 0x8C: return {RecordKind::QuizAlpha, 23, 16};
    default: return {RecordKind::Unknown, 0, 0};
    }
}

// Gives the place of the decimal point, 0 for none. Example: 0x20 has high nibble 2 and gives 3.
int pointPosition(uint8_t code)
{
    if (code == 0x0F)
        return 0;
    switch (code >> 4) {
    case 1: return 4;
    case 2: return 3;
    case 4: return 2;
    case 8: return 1;
    default: break;
    }
    switch (code) {
    case 0x07: return 5;
    case 0x0B: return 6;
    case 0x0D: return 7;
    case 0x0E: return 8;
    default: return 0;
    }
}

// Packs the four ID bytes into one value so the instructor check is a single atomic compare.
uint32_t packId(const uint8_t *id)
{
    uint32_t value = 0;
    std::memcpy(&value, id, 4);
    return value;
}

} // namespace

// A byte below 0x10 gives only its low nibble. Example: bytes 34 5F, point code 0x20: nibbles
// 3,4,5 give "123", F ends; position 3 moves one character up and writes '.' at index 2, giving
// "12.3", length 4. Without a fifth byte there is no point.
int tallyo2_decode_numeric_vote(const uint8_t *bytes, int count, char *text_out)
{
    char text[16] = {};
    int length = 0;
    bool ended = false;
    auto put = [&](int nibble) {
        if (ended)
            return;
        if (nibble == 0 || nibble == 15) {
            ended = true;
            return;
        }
        text[length++] = kDigits[nibble - 1];
    };
    const int digits = count > 4 ? 4 : count;
    for (int i = 0; i < digits; ++i) {
        if (bytes[i] >= 0x10)
            put(bytes[i] >> 4);
        put(bytes[i] & 0x0F);
    }
    const int position = count >= 5 ? pointPosition(bytes[4]) : 0;
    if (position >= 2 && position - 1 <= length) {
        std::memmove(text + position, text + position - 1, static_cast<size_t>(length - position + 1));
        text[position - 1] = '.';
        ++length;
    }
    text[length] = '\0';
    std::memcpy(text_out, text, static_cast<size_t>(length) + 1);
    return length;
}

// The caller's buffer must hold up to two characters per code plus the terminator. Codes below 48
// index kContent, a 0 entry ending the text; higher codes below 0x80 are skipped.
int tallyo2_decode_alpha_vote(const uint8_t *codes, int count, char *text_out)
{
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t code = codes[i];
        if (code < 0x80) {
            // Codes the remotes never send are left out.
            if (code >= 48)
                continue;
            if (kContent[code] == 0)
                break;
            text_out[length++] = kContent[code];
            continue;
        }
        const int position = code - 0x80;
        // Dot codes past the table are skipped.
        if (position >= 48)
            continue;
        text_out[length++] = '.';
        if (kContentDot[position] == 0)
            break;
        text_out[length++] = kContentDot[position];
    }
    text_out[length] = '\0';
    return length;
}

// Texts are compared whole; an unlisted text gives 0.
int tallyo2_instructor_key_code(const char *text)
{
    static const struct {
        const char *text;
        int code;
    } kKeys[] = {{"A", 1},           {"B", 2},           {"C", 3},           {"D", 4},
                 {"E", 5},           {"F", TALLYO_KEY_F}, {"--118811", 0x81}, {"--228822", 0x82},
                 {"--  88  ", 0x83}, {"--008800", 0x84}, {"--338833", 0x85}, {"--448844", 0x86}};
    for (const auto &key : kKeys) {
        if (std::strcmp(text, key.text) == 0)
            return key.code;
    }
    return 0;
}

void Tallyo2Decoder::setSink(TyoEventSink sink, void *context)
{
    m_sink = sink;
    m_context = context;
}

// Also forgets the instructor ID, so open sets or clears it after this.
void Tallyo2Decoder::reset()
{
    m_firstPacket = true;
    m_lastPacket = 0;
    m_firstRecord = true;
    m_lastRecord = 0;
    m_instructorSet = false;
    m_listening = false;
    m_heard = false;
}

void Tallyo2Decoder::setInstructor(const uint8_t *id)
{
    m_instructorId = packId(id);
    m_instructorSet = true;
}

void Tallyo2Decoder::clearInstructor()
{
    m_instructorSet = false;
}

void Tallyo2Decoder::startListening()
{
    m_heard = false;
    m_listening = true;
}

void Tallyo2Decoder::stopListening()
{
    m_listening = false;
}

// The end report counts only while listening; is_free is 1 when no 0x2B report was seen since
// startListening, and exchange clears that mark.
void Tallyo2Decoder::handleReport(const uint8_t *report, int length)
{
    if (length >= 3 && report[0] == 0x02 && report[1] == 0x30) {
        handleVotePacket(report, length);
        return;
    }
    if (length >= 2 && report[0] == 0x02 && report[1] == 0x2B) {
        if (m_listening)
            m_heard = true;
        return;
    }
    if (length >= 2 && report[0] == 0x02 && report[1] == 0x2C) {
        if (!m_listening)
            return;
        const bool heard = m_heard.exchange(false);
        m_listening = false;
        TallyoEventData event;
        std::memset(&event, 0, sizeof event);
        event.type = TALLYO_EVENT_FREQUENCY_CHECK;
        event.data.freq.is_free = heard ? 0 : 1;
        emitEvent(event);
        return;
    }
    tyo_report_raw(m_sink, m_context, TALLYO_RAW_UNKNOWN, report, length);
}

// The first packet after reset is taken without a check. A repeat of the last number drops the
// whole packet; any other jump emits a gap but the packet is still decoded. Example: last 0xFF,
// new 0x00 is no gap because of the uint8_t wrap.
void Tallyo2Decoder::handleVotePacket(const uint8_t *report, int length)
{
    const uint8_t sequence = report[2];
    if (m_firstPacket) {
        m_firstPacket = false;
    } else if (sequence == m_lastPacket) {
        tyo_report_raw(m_sink, m_context, TALLYO_RAW_REPEATED, report, length);
        return;
    } else if (sequence != static_cast<uint8_t>(m_lastPacket + 1)) {
        emitGap(TALLYO_EVENT_PACKET_GAP, sequence, m_lastPacket);
    }
    m_lastPacket = sequence;

    // Byte 3 is the record bytes' count and must fit after the 4-byte header; otherwise no record
    // is decoded, though the packet number was already taken.
    if (length < 4)
        return;
    const int recordBytes = report[3];
    if (recordBytes < 1 || recordBytes > length - 4)
        return;
    const uint8_t *records = report + 4;
    int offset = 0;
    while (offset < recordBytes) {
        int consumed = 0;
        // Stops at the first unknown type or short record; earlier records were already delivered.
        if (!handleRecord(records + offset, recordBytes - offset, report, length, consumed))
            return;
        offset += consumed;
    }
}

bool Tallyo2Decoder::handleRecord(const uint8_t *record, int available, const uint8_t *report,
                                  int length, int &consumed)
{
    const RecordShape shape = shapeOf(record[0]);
    if (shape.kind == RecordKind::Unknown)
        return false;
    if (shape.length > available) {
        tyo_report_raw(m_sink, m_context, TALLYO_RAW_SHORT_RECORD, report, length);
        return false;
    }
    consumed = shape.length;
    // Byte 3 is filled in by tallyo_remote_id_checksum_write.
    uint8_t id[4] = {record[1], record[2], record[3], 0};
    tallyo_remote_id_checksum_write(id);
    trackRecordSequence(record[shape.length - 1]);

    char text[TALLYO_TEXT_SIZE] = {};
    const uint8_t *content = record + 4;
    int quizId = 0;
    int questionNumber = 0;
    switch (shape.kind) {
    case RecordKind::Letter:
        // Types 0x81..0x86 become 'A'..'F'.
        text[0] = static_cast<char>('A' + (record[0] - 0x81));
        break;
    case RecordKind::Numeric:
    case RecordKind::QuizNumeric:
        // Count 5 gives four digit bytes and the point code.
        tallyo2_decode_numeric_vote(content, 5, text);
        break;
    default:
        tallyo2_decode_alpha_vote(content, shape.contentLength, text);
        break;
    }
    const bool quiz = shape.kind == RecordKind::QuizNumeric || shape.kind == RecordKind::QuizAlpha;
    if (quiz) {
        questionNumber = record[shape.length - 3];
        quizId = record[shape.length - 2];
    }
    int type = TALLYO_EVENT_VOTE_TEXT;
    // The instructor check comes first, so any record from the instructor's remote, even a quiz
    // one, is an INSTRUCTOR_KEY.
    if (m_instructorSet && packId(id) == m_instructorId)
        type = TALLYO_EVENT_INSTRUCTOR_KEY;
    else if (shape.kind == RecordKind::Letter)
        type = TALLYO_EVENT_VOTE_KEY;
    else if (quiz)
        type = TALLYO_EVENT_QUIZ_ANSWER;
    deliver(type, id, text, quizId, questionNumber);
    return true;
}

// A record number equal to the last one, or one more with uint8_t wrap, is no gap.
void Tallyo2Decoder::trackRecordSequence(uint8_t sequence)
{
    if (m_firstRecord) {
        m_firstRecord = false;
    } else if (sequence != m_lastRecord && sequence != static_cast<uint8_t>(m_lastRecord + 1)) {
        emitGap(TALLYO_EVENT_RECORD_GAP, sequence, m_lastRecord);
    }
    m_lastRecord = sequence;
}

void Tallyo2Decoder::emitGap(int type, uint8_t current, uint8_t previous)
{
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.data.seq.current = current;
    event.data.seq.previous = previous;
    emitEvent(event);
}

// Key events carry only the code from tallyo2_instructor_key_code, not the text.
void Tallyo2Decoder::deliver(int type, const uint8_t *id, const char *text, int quizId,
                             int questionNumber)
{
    TallyoEventData event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    switch (type) {
    case TALLYO_EVENT_INSTRUCTOR_KEY:
    case TALLYO_EVENT_VOTE_KEY:
        std::memcpy(event.data.key.remote_id, id, 4);
        event.data.key.code = tallyo2_instructor_key_code(text);
        break;
    case TALLYO_EVENT_QUIZ_ANSWER:
        std::memcpy(event.data.quiz.remote_id, id, 4);
        event.data.quiz.quiz_id = quizId;
        event.data.quiz.question_num = questionNumber;
        std::strncpy(event.data.quiz.text, text, TALLYO_TEXT_SIZE - 1);
        break;
    default:
        std::memcpy(event.data.vote.remote_id, id, 4);
        std::strncpy(event.data.vote.text, text, TALLYO_TEXT_SIZE - 1);
        break;
    }
    emitEvent(event);
}

// Events are dropped while no sink is set; the time is taken just before delivery.
void Tallyo2Decoder::emitEvent(TallyoEventData &event)
{
    if (!m_sink)
        return;
    event.time_ms = tallyo_time_ms_get();
    m_sink(m_context, &event);
}
