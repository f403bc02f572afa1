/*
 * Exercises TotalAnswers through a VoteSession: votes go into a running session, and the totals
 * are read back as counted answers, summaries, vote counts and quiz progress. RichQClickerAnswer's
 * numeric parsing and used-answer history are checked on their own. Poll bundles settings, events,
 * a stack and one session, so each case starts from fresh state.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "votemodel/richqclickeranswer.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct Poll {
    // Members are declared settings, events, stack, session, so each exists before the one that
    // takes its address; the session is set Running before any vote.
    explicit Poll(IVoteConstants::VoteMode mode, int numOfQuestions = 0, int quizId = 0,
                  ISppProgress *progress = nullptr)
        : stack(&events, &settings, nullptr, nullptr)
        , session(1, mode, false, &events, &settings, &stack, numOfQuestions, quizId, progress)
    {
        session.setVoteStatus(IVoteSessionMutators::Running);
    }
    void vote(const std::string &clicker, const std::string &answer, IVoteConstants::VoteMode mode)
    {
        session.addVote(makeVote(clicker, answer, mode));
    }
    TotalAnswers &totals() { return *session.ptrTotalAnswers(); }

    TallyoSettings settings;
    RecordingVoteEvents events;
    VoteSessionStack stack;
    VoteSession session;
};
}

TEST(RichQClickerAnswerTest, NumericConversion)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"2.5^2", true, 6.25}, {"2^10", true, 1024}, {"2^3^2", true, 8}, {" 1.5 ", true, 1.5},
        {"1e3", true, 1000},   {"^2", false, 0},     {"2^", false, 0},   {"abc", false, 0},
        {"", false, 0},        {"a^2", false, 0},
    };
    for (const auto &c : cases) {
        // ok starts opposite to the expected value, so the check proves the function wrote it.
        // Spaces are trimmed, exponent notation is read, ^ raises a power, and a missing operand
        // or a non-number gives 0 and false.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(RichQClickerAnswer::TallyotoDouble(QString::fromUtf8(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(RichQClickerAnswerTest, UsedAnswerKeepsThePreviousOne)
{
    // The third argument is the used answer; setting a new one moves it to the previous answer,
    // which starts empty.
    RichQClickerAnswer record("1A2B3C0D", "3.14159", "3.14", 3.14159);
    EXPECT_TRUE(record.getPrevUsedAnswer().isEmpty());
    record.setUsedAnswer("3.1");
    EXPECT_EQ(record.getPrevUsedAnswer(), "3.14");
    EXPECT_EQ(record.getUsedAnswer(), "3.1");
    record.setProperty("Registered", "1");
    EXPECT_TRUE(record.doesPropertyMatch("Registered", "1"));
    EXPECT_FALSE(record.doesPropertyMatch("Registered", "0"));
    // A property never set matches nothing.
    EXPECT_FALSE(record.doesPropertyMatch("Other", "1"));
}

// Numbers are cut on their decimal digits, toward zero, so that a typed
// answer is counted as the text the student typed.
TEST(TotalAnswersTest, NumericCut)
{
    const struct {
        const char *received;
        int precision;
        const char *counted;
    } cases[] = {
        {"2.5^2", 3, "6.25"},
        {"2^10", 4, "1024"},
        {"2^3^2", 3, "8"},
        {"0", 3, "0"},
        {"-1.234", 3, "-1.23"},
        {"1234.5", 3, "1230"},
        {"0.5", 3, "0.5"},
        {"100000000000000", 3, "100000000000000"},
        {"123456789012345.6", 3, "1.23E+14"},
        {"1.234567890123456e15", 3, "1.23E+15"},
        {"1e-15", 3, "1.00E-15"},
        {"0.29", 2, "0.29"},
        {"0.29", 8, "0.29"},
        {"555.3", 5, "555.3"},
        {"666.8", 4, "666.8"},
        {"3.14159", 3, "3.14"},
        {"-0.000123456", 2, "-0.00012"},
        {"99.99", 1, "90"},
        {"1e-14", 2, "0.00000000000001"},
    };
    // Precision counts significant digits: 1234.5 at 3 gives 1230 and 99.99 at 1 gives 90; very
    // large or very small values may switch to an E form with that many digits.
    for (const auto &c : cases) {
        Poll poll(IVoteConstants::Numeric);
        poll.totals().setPrecision(unsigned(c.precision));
        poll.vote("1A2B3C0D", c.received, IVoteConstants::Numeric);
        EXPECT_EQ(poll.totals().getUsedAnswer("1A2B3C0D"), QString::fromUtf8(c.counted))
            << c.received << " at " << c.precision;
    }
}

TEST(TotalAnswersTest, RejectedNumericTakesTheEarlierAnswerOut)
{
    Poll poll(IVoteConstants::Numeric);
    poll.vote("1A2B3C0D", "12", IVoteConstants::Numeric);
    poll.vote("2B3C4D72", "13", IVoteConstants::Numeric);
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 2u);
    for (const char *bad : {"^2", "2^", "abc"}) {
        // A numeric answer that cannot be read removes the clicker's earlier counted answer from
        // the summary and total, and is logged as rejected while its accepted history keeps the
        // earlier vote.
        poll.vote("1A2B3C0D", bad, IVoteConstants::Numeric);
        EXPECT_TRUE(poll.totals().getUsedAnswer("1A2B3C0D").isEmpty()) << bad;
    }
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 1u);
    EXPECT_FALSE(poll.totals().getVisualizedDataSource().contains("12"));
    EXPECT_TRUE(poll.session.rejectedVotesSnapshot().contains("1A2B3C0D"));
    EXPECT_FALSE(poll.session.acceptedVotesSnapshot().contains("1A2B3C0D"));
    EXPECT_EQ(poll.session.acceptedVoteHistory("1A2B3C0D").size(), 1);
}

TEST(TotalAnswersTest, MultipleChoiceCountsLettersInUpperCase)
{
    Poll poll(IVoteConstants::MultipleChoice);
    poll.vote("1A2B3C0D", "a", IVoteConstants::MultipleChoice);
    poll.vote("2B3C4D72", "A", IVoteConstants::MultipleChoice);
    const VoteSummary summary = poll.totals().getVisualizedDataSource();
    // Each letter A to E is listed even with no votes, and lower-case a counts as A.
    EXPECT_EQ(summary.keys(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(summary.value("A"), 2);
    EXPECT_EQ(poll.totals().getUsedAnswer("1A2B3C0D"), "A");
}

TEST(TotalAnswersTest, ChangingAnAnswer)
{
    Poll mc(IVoteConstants::MultipleChoice);
    mc.vote("1A2B3C0D", "A", IVoteConstants::MultipleChoice);
    mc.vote("1A2B3C0D", "B", IVoteConstants::MultipleChoice);
    // Multiple choice keeps A at 0, while a short answer's old text disappears; once dog is the
    // correct answer it stays listed at 0.
    EXPECT_EQ(mc.totals().getVisualizedDataSource().value("A", -1), 0);
    EXPECT_EQ(mc.totals().getVisualizedDataSource().value("B"), 1);
    EXPECT_EQ(mc.totals().getTotalNumberOfVotes(), 1u);

    Poll sa(IVoteConstants::ShortAnswer);
    sa.vote("1A2B3C0D", "cat", IVoteConstants::ShortAnswer);
    sa.vote("1A2B3C0D", "dog", IVoteConstants::ShortAnswer);
    EXPECT_FALSE(sa.totals().getVisualizedDataSource().contains("cat"));
    sa.session.setCorrectAnswer("dog");
    sa.vote("1A2B3C0D", "cow", IVoteConstants::ShortAnswer);
    EXPECT_EQ(sa.totals().getVisualizedDataSource().value("dog", -1), 0);
    EXPECT_EQ(sa.totals().getTotalNumberOfVotes(), 1u);
}

TEST(TotalAnswersTest, ShortAnswerIsTrimmedAndCut)
{
    Poll poll(IVoteConstants::ShortAnswer);
    poll.totals().setPrecision(5);
    poll.vote("1A2B3C0D", "  hello world  ", IVoteConstants::ShortAnswer);
    // Leading and trailing spaces are removed, then the text is cut to five characters.
    EXPECT_EQ(poll.totals().getUsedAnswer("1A2B3C0D"), "hello");
    // Changing the precision cuts again from the received text and keeps the earlier cut as the
    // previous answer.
    poll.session.changePrecision(16, 0);
    EXPECT_EQ(poll.totals().getUsedAnswer("1A2B3C0D"), "hello world");
    EXPECT_EQ(poll.totals().getPrevUsedAnswer("1A2B3C0D"), "hello");
    EXPECT_EQ(poll.totals().getVisualizedDataSource(), (VoteSummary{{"hello world", 1}}));
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 1u);
}

// An emoji is one character: answers that differ only in their sixteenth
// character stay apart, and a cut never keeps half of one.
TEST(TotalAnswersTest, ShortAnswersAreCutByWholeCharacters)
{
    const QString great = QStringLiteral("Paris is great ");
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString beam = QString::fromUtf8("\xF0\x9F\x98\x81");
    Poll poll(IVoteConstants::ShortAnswer);
    // Sixteen characters: fifteen letters and the emoji, which is two UTF-16 units but one
    // character.
    poll.totals().setPrecision(16);
    poll.vote("1A2B3C0D", (great + grin).toStdString(), IVoteConstants::ShortAnswer);
    poll.vote("5E6F7A8B", (great + beam).toStdString(), IVoteConstants::ShortAnswer);
    poll.vote("0A0B0C0D", "AB\xF0\x9F\x98\x80Z", IVoteConstants::ShortAnswer);
    EXPECT_EQ(poll.totals().getVisualizedDataSource(),
              (VoteSummary{{great + grin, 1}, {great + beam, 1}, {QStringLiteral("AB") + grin + QStringLiteral("Z"), 1}}));
    // Cut at 3, the two Paris answers merge into Par with 2 votes, and AB keeps the whole emoji.
    poll.session.changePrecision(3, 0);
    EXPECT_EQ(poll.totals().getUsedAnswer("0A0B0C0D"), QStringLiteral("AB") + grin);
    EXPECT_EQ(poll.totals().getVisualizedDataSource(), (VoteSummary{{"Par", 2}, {QStringLiteral("AB") + grin, 1}}));
}

TEST(TotalAnswersTest, RegisteredRemotesAreCountedTwice)
{
    Poll poll(IVoteConstants::MultipleChoice);
    poll.stack.setRegisteredRemotes({{"1A2B3C0D", "Student A"}});
    poll.vote("1A2B3C0D", "A", IVoteConstants::MultipleChoice);
    poll.vote("2B3C4D72", "B", IVoteConstants::MultipleChoice);
    EXPECT_EQ(poll.totals().getVisualizedTotalVotes(), 2u);
    // Showing only registered remotes changes the visualised counts, not the total.
    poll.settings.setChartShowRegisteredRemoteOnly(true);
    EXPECT_EQ(poll.totals().getVisualizedTotalVotes(), 1u);
    EXPECT_EQ(poll.totals().getVisualizedDataSource().value("A"), 1);
    EXPECT_EQ(poll.totals().getVisualizedDataSource().value("B"), 0);
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 2u);
}

TEST(TotalAnswersTest, SelfPacedCompletionAndScore)
{
    FakeSppProgress progress;
    // A key of three questions; completion and score are percentages of three.
    progress.key = {{1, {"A"}}, {2, {"B"}}, {3, {"C"}}};
    progress.average = "50%";
    Poll poll(IVoteConstants::SelfPaced, 3, 7, &progress);
    auto quizVote = [&](const char *answer, int question) {
        poll.session.addVote(makeVote("1A2B3C0D", answer, IVoteConstants::SelfPaced, false, false, 7, question));
    };
    quizVote("A", 1);
    quizVote("X", 2);
    QuizProgress out;
    ASSERT_TRUE(poll.totals().getQuizProgress("1A2B3C0D", out));
    // Two of three answered and one right: 200/3 and 100/3.
    EXPECT_DOUBLE_EQ(out.completion, 200.0 / 3);
    EXPECT_DOUBLE_EQ(out.score, 100.0 / 3);
    // A student counts in the total only after answering every question, and only once.
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 0u);
    quizVote("Y", 2);
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 0u);
    quizVote("C", 3);
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 1u);
    quizVote("C", 3);
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 1u);
    ASSERT_TRUE(poll.totals().getQuizProgress("1A2B3C0D", out));
    EXPECT_DOUBLE_EQ(out.completion, 100.0);
    EXPECT_DOUBLE_EQ(out.score, 200.0 / 3);
    // The later answer Y replaces X on question 2.
    EXPECT_EQ(poll.totals().getVisualizedDataSource(2), (VoteSummary{{"Y", 1}}));
    EXPECT_EQ(poll.totals().getVisualizedTotalVotes(3), 1u);
    EXPECT_EQ(poll.totals().getUsedAnswer("1A2B3C0D", 3), "C");
    EXPECT_EQ(poll.totals().getUsedAnswer("FFFFFFFF", 3), IVoteSession::NoAnswer);
    EXPECT_EQ(poll.totals().getAverageComplete(), "50%");

    QuizProgress unknown;
    unknown.score = 42;
    // An unknown clicker still returns true, sets completion 0 and leaves the score as it was.
    EXPECT_TRUE(poll.totals().getQuizProgress("FFFFFFFF", unknown));
    EXPECT_TRUE(unknown.clickerID.isEmpty());
    EXPECT_DOUBLE_EQ(unknown.completion, 0);
    EXPECT_DOUBLE_EQ(unknown.score, 42);
}

TEST(TotalAnswersTest, InsertAnswersReplacesARow)
{
    Poll poll(IVoteConstants::Numeric);
    // Inserting a known answer replaces its count: 12 ends at 1, and the total is 1+2.
    poll.totals().insertAnswers("12", 3, 0, 0);
    poll.totals().insertAnswers("15", 2, 0, 0);
    poll.totals().insertAnswers("12", 1, 0, 0);
    EXPECT_EQ(poll.totals().getVisualizedDataSource(), (VoteSummary{{"12", 1}, {"15", 2}}));
    EXPECT_EQ(poll.totals().getTotalNumberOfVotes(), 3u);
}

TEST(TotalAnswersTest, PrecisionFollowsTheChartType)
{
    Poll poll(IVoteConstants::Numeric);
    // Precision is kept per chart type: 4 for the non-histogram view, 7 for the histogram, and
    // switching back restores 4.
    poll.session.setChartTypeNotHisto(true, 0);
    poll.totals().setPrecision(4);
    poll.session.setChartTypeNotHisto(false, 0);
    poll.totals().setPrecision(7);
    EXPECT_EQ(poll.totals().getPrecision(), 7u);
    poll.session.setChartTypeNotHisto(true, 0);
    EXPECT_EQ(poll.totals().getPrecision(), 4u);

    Poll mc(IVoteConstants::MultipleChoice);
    // Multiple choice starts at 16.
    EXPECT_EQ(mc.totals().getPrecision(), 16u);
}
