/*
 * Declares a read-only vote record: every field is fixed by the constructor, and each getter
 * returns a copy of it.
 */
#pragma once

#include "votemodel/ivoteelement.h"

// The vote record every vote base builds and hands to addVote, which owns it from then on.
class VoteElement final : public IVoteElement
{
public:
    VoteElement(boost::posix_time::ptime dateTime, ClickerID clickerID, VoteAnswer voteAnswer,
                IVoteConstants::VoteMode voteMode, unsigned char packetNumber, bool remoteVk,
                bool remoteVkNotAlpha, int quizId, int quizQuestionNum);
    // Copies every field; the copy is an independent record with the same values.
    VoteElement(const VoteElement &other) = default;
    // The destructor only logs; the members clean themselves up.
    ~VoteElement() override;

    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    boost::posix_time::ptime getDateTime() const override { return m_dateTime; }
    ClickerID getClickerID() const override { return m_clickerID; }
    std::string getVoteAnswer() const override { return m_voteAnswer; }
    unsigned char getPacketNumber() const override { return m_packetNumber; }
    bool getRemoteVk() const override { return m_remoteVk; }
    bool getRemoteVkNotAlpha() const override { return m_remoteVkNotAlpha; }
    int getQuizId() const override { return m_quizId; }
    int getQuizQuestionNum() const override { return m_quizQuestionNum; }

private:
    IVoteConstants::VoteMode m_voteMode;
    boost::posix_time::ptime m_dateTime;
    ClickerID m_clickerID;
    VoteAnswer m_voteAnswer;
    unsigned char m_packetNumber;
    bool m_remoteVk;
    bool m_remoteVkNotAlpha;
    // The quiz id and question number are stored unchanged. TotalAnswers counts a vote per
    // question only when the question number is at least 1.
    int m_quizId;
    int m_quizQuestionNum;
};
