/*
 * Checks the clicker id helpers of IVoteConstants, the vote-mode names of VoteConstantsQt, and
 * that a copied VoteElement stands on its own. A clicker id is eight hex digits for four bytes,
 * and the last byte must equal the exclusive or of the first three.
 */
#include "votemodel/ivoteconstants.h"
#include "votemodel/voteconstantsqt.h"
#include "votemodel/voteelement.h"

#include <gtest/gtest.h>

#include <memory>

TEST(IVoteConstantsTest, FormatsFourBytesAsUpperCaseHex)
{
    // Each byte gives two upper-case digits, in order.
    const unsigned char bytes[4] = {0x0A, 0x1B, 0x2C, 0x3D};
    EXPECT_EQ(IVoteConstants::convertCharToStringyClickerID(bytes), "0A1B2C3D");
}

TEST(IVoteConstantsTest, DecodesHexDigitsOfEitherCase)
{
    unsigned char out[4] = {0, 0, 0, 0};
    // The count limits how many bytes are written; with 0 nothing is written.
    IVoteConstants::convertStringyToCharClickerID("0a1B2c3D", out, 4);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0x1B);
    EXPECT_EQ(out[2], 0x2C);
    EXPECT_EQ(out[3], 0x3D);
    unsigned char untouched = 0x55;
    IVoteConstants::convertStringyToCharClickerID("FF", &untouched, 0);
    EXPECT_EQ(untouched, 0x55);
}

TEST(IVoteConstantsTest, ValidatesTheCheckByte)
{
    // 12 ^ 34 ^ 56 = 70
    const struct {
        std::string id;
        bool valid;
    } cases[] = {
        {"12345670", true},  {"1A2B3C0D", true},  {"1a2b3c0d", true},   {"1a2B3c0D", true},
        {"1A2B3C0E", false}, {"1A2B3C1D", false}, {"1A2B3C0", false},   {"1A2G3C0D", false},
        {"1A2B3C0DZ", true}, {"", false},         {"00000000", true},
    };
    // 1A ^ 2B ^ 3C is 0D. Digits of either case pass, fewer than eight or a non-hex digit fail,
    // and characters after the eighth are ignored.
    for (const auto &c : cases) {
        // Copied because validateClickerID takes a non-const string.
        std::string id = c.id;
        EXPECT_EQ(IVoteConstants::validateClickerID(id), c.valid) << c.id;
    }
}

TEST(VoteConstantsQtTest, InitialsAndNames)
{
    const VoteConstantsQt constants;
    EXPECT_EQ(constants.getInitialsFromVoteMode(IVoteConstants::MultipleChoice), "MC");
    EXPECT_EQ(constants.getInitialsFromVoteMode(IVoteConstants::SelfPaced), "AN_QUIZ");
    EXPECT_EQ(constants.getInitialsFromVoteMode(IVoteConstants::LongAnswer), "LA");
    EXPECT_TRUE(constants.getInitialsFromVoteMode(IVoteConstants::BaseReported).isEmpty());
    EXPECT_TRUE(constants.getHumanFromVoteMode(IVoteConstants::BaseReported).isEmpty());
    EXPECT_EQ(constants.getHumanFromVoteMode(IVoteConstants::MultipleChoice), "Multiple\nChoice");
    EXPECT_EQ(constants.getVoteModeHumanReadableList().keys(), (QList<int>{102, 103, 104, 106, 107}));
    EXPECT_EQ(VoteConstantsQt::voteModeFromInitials("LA"), 107);
    // Unknown initials give 0.
    EXPECT_EQ(VoteConstantsQt::voteModeFromInitials("XX"), 0);
}

TEST(VoteElementTest, CopyIsIndependentAndEqual)
{
    const auto at = boost::posix_time::ptime(boost::gregorian::date(2015, 1, 2), boost::posix_time::hours(9));
    auto original = std::make_unique<VoteElement>(at, "1A2B3C1D", "B", IVoteConstants::MultipleChoice, 255, true,
                                                  false, 7, 3);
    // The copy is read after the original is destroyed, so it must hold its own values.
    const VoteElement copy(*original);
    original.reset();
    EXPECT_EQ(copy.getDateTime(), at);
    EXPECT_EQ(copy.getClickerID(), "1A2B3C1D");
    EXPECT_EQ(copy.getVoteAnswer(), "B");
    EXPECT_EQ(copy.getVoteMode(), IVoteConstants::MultipleChoice);
    EXPECT_EQ(copy.getPacketNumber(), 255);
    EXPECT_TRUE(copy.getRemoteVk());
    EXPECT_FALSE(copy.getRemoteVkNotAlpha());
    EXPECT_EQ(copy.getQuizId(), 7);
    EXPECT_EQ(copy.getQuizQuestionNum(), 3);
}
