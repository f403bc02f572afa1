#pragma once

// Turns the older-generation base's unsolicited input reports (vote packets,
// frequency-check reports) into event records.

#include "tallyointernal.h"

#include <atomic>

// The answer text of a numeric record (4 digit bytes and the point code,
// count 5); returns the text's length.
int tallyo2_decode_numeric_vote(const uint8_t *bytes, int count, char *text_out);
// The answer text of alphanumeric content codes; returns its length.
int tallyo2_decode_alpha_vote(const uint8_t *codes, int count, char *text_out);
// The key code of an answer text from the instructor's remote.
int tallyo2_instructor_key_code(const char *text);

class Tallyo2Decoder final
{
public:
    void setSink(TyoEventSink sink, void *context);
    // Sequence tracking and the frequency check start afresh.
    void reset();

    void setInstructor(const uint8_t *id);
    void clearInstructor();
    void startListening();
    void stopListening();

    // Input thread: one report from the base.
    void handleReport(const uint8_t *report, int length);

private:
    void handleVotePacket(const uint8_t *report, int length);
    // Returns false when the packet must end here.
    bool handleRecord(const uint8_t *record, int available, const uint8_t *report, int length,
                      int &consumed);
    void trackRecordSequence(uint8_t sequence);
    // A packet or record number skipped one or more.
    void emitGap(int type, uint8_t current, uint8_t previous);
    void deliver(int type, const uint8_t *id, const char *text, int quizId, int questionNumber);
    void emitEvent(TallyoEventData &event);

    TyoEventSink m_sink = nullptr;
    void *m_context = nullptr;
    std::atomic<bool> m_instructorSet{false};
    std::atomic<uint32_t> m_instructorId{0};
    bool m_firstPacket = true;
    uint8_t m_lastPacket = 0;
    bool m_firstRecord = true;
    uint8_t m_lastRecord = 0;
    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_heard{false};
};
