/*
 * Tests VoteSession through a fixture that builds each session against real settings, a real
 * session stack and a recording event sink, then drives it by setting its status and feeding it
 * votes from makeVote. The cases check which votes are announced to the events and which are
 * counted as accepted, and how status changes stamp start and stop times and fire events. They
 * also cover how precision limits depend on mode and chart type, and how correct answers stay in
 * step between the session, its totals and the process's question store. The last case checks that
 * concurrent delivery during a stop counts each remote exactly once.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
// Members are declared so settings, events and stack are built before m_session and destroyed
// after it, since the session keeps pointers to all three.
class VoteSessionTest : public ::testing::Test
{
protected:
    // reset builds the new session before the old one is destroyed, so a loop can call this once
    // per case; numOfQuestions and quizId only matter for SelfPaced sessions.
    VoteSession &newSession(IVoteConstants::VoteMode mode, int numOfQuestions = 0, int quizId = 0)
    {
        m_session.reset(new VoteSession(1, mode, false, &events, &settings, &stack, numOfQuestions, quizId, nullptr));
        return *m_session;
    }

    TallyoSettings settings;
    RecordingVoteEvents events;
    // The stack shares the fixture's events and settings with the sessions it is handed to.
    VoteSessionStack stack{&events, &settings, nullptr, nullptr};
    std::unique_ptr<VoteSession> m_session;
};
}

TEST_F(VoteSessionTest, FiltersByStatusModeAndAnswerForm)
{
    using M = IVoteConstants;
    // Each row gives the session's mode, the mode the vote claims, the answer text, vote flags and
    // quiz fields, then whether one received event is expected and whether the remote ends up
    // among the accepted votes. For example, "a" and "A" are both counted while " A" and "A " are
    // not, so surrounding whitespace rejects a vote but letter case does not. "12" sent as Numeric
    // to a MultipleChoice question is announced but not counted. A LongAnswer question counts a
    // ShortAnswer vote, but not the other way round.
    const struct {
        M::VoteMode question;
        M::VoteMode vote;
        const char *answer;
        bool remoteVk;
        bool notAlpha;
        int quizId;
        int quizQuestion;
        bool announced;
        bool counted;
    } cases[] = {
        {M::MultipleChoice, M::MultipleChoice, "a", false, false, -1, 0, true, true},
        {M::MultipleChoice, M::MultipleChoice, "A", false, false, -1, 0, true, true},
        {M::MultipleChoice, M::MultipleChoice, " A", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "A ", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "AB", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "F", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "LOGIN", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "", false, false, -1, 0, false, false},
        {M::MultipleChoice, M::MultipleChoice, "A", false, true, -1, 0, false, false},
        {M::MultipleChoice, M::Numeric, "12", false, false, -1, 0, true, false},
        {M::Numeric, M::Numeric, "12", true, false, -1, 0, false, false},
        {M::Numeric, M::Numeric, "abc", false, false, -1, 0, true, false},
        {M::ShortAnswer, M::ShortAnswer, "   ", false, false, -1, 0, false, false},
        {M::ShortAnswer, M::ShortAnswer, "word", true, false, -1, 0, false, false},
        {M::ShortAnswer, M::ShortAnswer, "word", false, false, -1, 0, true, true},
        {M::LongAnswer, M::ShortAnswer, "short", false, false, -1, 0, true, true},
        {M::ShortAnswer, M::LongAnswer, "long text", false, false, -1, 0, true, false},
        {M::LongAnswer, M::LongAnswer, " \t", false, false, -1, 0, false, false},
        {M::SelfPaced, M::SelfPaced, "A", false, false, 7, 1, true, true},
        {M::SelfPaced, M::SelfPaced, "A", false, false, 8, 1, false, false},
        {M::SelfPaced, M::SelfPaced, "A", false, false, -1, 1, false, false},
        {M::SelfPaced, M::SelfPaced, "A", false, false, 7, 0, false, false},
        {M::SelfPaced, M::SelfPaced, " ", false, false, 7, 1, false, false},
    };
    for (const auto &c : cases) {
        // SelfPaced sessions get 3 questions and quiz 7, so only rows whose vote carries quiz 7
        // and a non-zero question can be counted.
        VoteSession &session = newSession(c.question, c.question == M::SelfPaced ? 3 : 0,
                                          c.question == M::SelfPaced ? 7 : 0);
        // The status is set first, because the next test shows that a session that is not running
        // records a vote without announcing it.
        session.setVoteStatus(IVoteSessionMutators::Running);
        // Cleared after the status change, so the size checked below counts only this one addVote.
        events.received.clear();
        session.addVote(makeVote("1A2B3C0D", c.answer, c.vote, c.remoteVk, c.notAlpha, c.quizId, c.quizQuestion));
        const std::string label = std::string(c.answer) + " in mode " + std::to_string(c.question);
        EXPECT_EQ(events.received.size(), c.announced ? 1 : 0) << label;
        // Accepted self-paced votes are looked up under their quiz question; every other mode uses
        // the session-wide snapshot.
        const bool counted = c.question == M::SelfPaced
                                 ? session.acceptedVotesSnapshot(c.quizQuestion).contains("1A2B3C0D")
                                 : session.acceptedVotesSnapshot().contains("1A2B3C0D");
        EXPECT_EQ(counted, c.counted) << label;
        // Every vote enters allVotesSnapshot whether or not it counts; the session is fresh per
        // row, so the size is 1.
        EXPECT_EQ(session.allVotesSnapshot().size(), 1) << label;
        // Only the SelfPaced rows expect a different recorded event text.
        if (c.announced && c.question == M::SelfPaced)
            EXPECT_EQ(events.received.value(0), "1A2B3C0D|1|1");
        else if (c.announced)
            EXPECT_EQ(events.received.value(0), "1A2B3C0D|0|0");
    }
}

TEST_F(VoteSessionTest, StatusDecidesWhetherVotesCount)
{
    VoteSession &session = newSession(IVoteConstants::MultipleChoice);
    // Before Running, the vote is stored but not announced, and no start time exists yet.
    session.addVote(makeVote("1A2B3C0D", "A", IVoteConstants::MultipleChoice));
    EXPECT_TRUE(events.received.isEmpty());
    EXPECT_EQ(session.allVotesSnapshot().size(), 1);
    EXPECT_TRUE(session.getStartTimeString().isEmpty());

    session.setVoteStatus(IVoteSessionMutators::Running);
    // is_special is false only for a real time, so Running must stamp the start time; it also
    // fires one started event.
    EXPECT_FALSE(session.getStartTime().is_special());
    EXPECT_EQ(events.started, 1);
    session.setVoteStatus(IVoteSessionMutators::Stopping);
    // The stop time is taken at Stopping; its equality after two Finished calls shows that a
    // repeated Finished does not restamp it, while the stopped count reaches 2.
    const auto stop = session.getStopTime();
    session.setVoteStatus(IVoteSessionMutators::Finished);
    session.setVoteStatus(IVoteSessionMutators::Finished);
    EXPECT_EQ(events.stopped, 2);
    EXPECT_EQ(session.getStopTime(), stop);
    EXPECT_TRUE(session.isVoteFinished());

    // A vote after Finished is still announced and becomes the remote's used answer in the totals.
    session.addVote(makeVote("1A2B3C0D", "B", IVoteConstants::MultipleChoice));
    EXPECT_EQ(events.received.size(), 1);
    EXPECT_EQ(session.ptrTotalAnswers()->getUsedAnswer("1A2B3C0D"), "B");
    // Once started, the start time string is eight characters long.
    EXPECT_EQ(session.getStartTimeString().size(), 8);
}

TEST_F(VoteSessionTest, KeepsNewestAndEveryCountedVote)
{
    VoteSession &session = newSession(IVoteConstants::Numeric);
    session.setVoteStatus(IVoteSessionMutators::Running);
    IVoteElement *first = makeVote("1A2B3C0D", "1", IVoteConstants::Numeric);
    IVoteElement *second = makeVote("1A2B3C0D", "2", IVoteConstants::Numeric);
    session.addVote(first);
    // The second vote from the same remote replaces the first as its accepted vote; the history
    // lists the newest first.
    session.addVote(second);
    EXPECT_EQ(session.acceptedVotesSnapshot().value("1A2B3C0D"), second);
    EXPECT_EQ(session.acceptedVoteHistory("1A2B3C0D"), (QList<IVoteElement *>{second, first}));
    // "x" is not numeric, so the remote leaves the accepted votes and moves to the rejected ones,
    // while the history keeps the two earlier accepted votes.
    session.addVote(makeVote("1A2B3C0D", "x", IVoteConstants::Numeric));
    EXPECT_FALSE(session.acceptedVotesSnapshot().contains("1A2B3C0D"));
    EXPECT_TRUE(session.rejectedVotesSnapshot().contains("1A2B3C0D"));
    EXPECT_EQ(session.acceptedVoteHistory("1A2B3C0D").size(), 2);
}

TEST_F(VoteSessionTest, PrecisionBoundsPerMode)
{
    const struct {
        IVoteConstants::VoteMode mode;
        bool histogram;
        int precision;
        bool applied;
    } cases[] = {
        {IVoteConstants::ShortAnswer, false, 16, true}, {IVoteConstants::ShortAnswer, false, 17, false},
        {IVoteConstants::ShortAnswer, false, 0, false}, {IVoteConstants::ShortAnswer, false, -3, false},
        {IVoteConstants::Numeric, false, 8, true},      {IVoteConstants::Numeric, false, 9, false},
        {IVoteConstants::Numeric, true, 3, true},       {IVoteConstants::Numeric, true, 10, true},
        {IVoteConstants::Numeric, true, 2, false},      {IVoteConstants::Numeric, true, 11, false},
    };
    for (const auto &c : cases) {
        // setChartType takes a "not histogram" flag, hence the negation; it is set before each
        // session is created.
        settings.setChartType(!c.histogram);
        VoteSession &session = newSession(c.mode);
        const int before = session.getPrecision();
        session.changePrecision(c.precision, 0);
        EXPECT_EQ(session.getPrecision(), c.applied ? c.precision : before) << c.mode << " " << c.precision;
    }
}

// The marks of a question live in the session, its totals and the stored
// question; a precision change drops them from all three, an orientation
// switch of a multiple-choice chart keeps them in all three.
TEST_F(VoteSessionTest, CorrectAnswersStayConsistent)
{
    VoteSessionStackProcess process(&stack);
    const VoteSessionID id = stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    // An empty Question is stored under the session ID so that setCorrectAnswer has a record in
    // the process to update.
    process.questions().insert(id, Question());
    IVoteSession *session = stack.pointToSession(id);
    session->setCorrectAnswer("B");
    EXPECT_EQ(process.questions().value(id).correctAnswers, "B");
    // Switches to the other chart type and back, ending where it started.
    session->setChartTypeNotHisto(false, 0);
    session->setChartTypeNotHisto(true, 0);
    EXPECT_EQ(session->getCorrectAnswers(), QList<QString>{"B"});
    EXPECT_EQ(process.questions().value(id).correctAnswers, "B");

    const VoteSessionID numeric = stack.newVoteSession(IVoteConstants::Numeric, false);
    process.questions().insert(numeric, Question());
    IVoteSession *poll = stack.pointToSession(numeric);
    poll->setVoteStatus(IVoteSessionMutators::Running);
    // The vote and the mark are both finer than precision 3, and the precision change goes through
    // the stack rather than the session.
    poll->addVote(makeVote("1A2B3C0D", "3.14159", IVoteConstants::Numeric));
    poll->setCorrectAnswer("3.1415");
    stack.changePrecision(3, numeric);
    EXPECT_TRUE(poll->getCorrectAnswers().isEmpty());
    EXPECT_TRUE(process.questions().value(numeric).correctAnswers.isEmpty());
    // The totals no longer protect the old row from being dropped.
    poll->addVote(makeVote("1A2B3C0D", "2", IVoteConstants::Numeric));
    EXPECT_FALSE(poll->ptrTotalAnswers()->getVisualizedDataSource().contains("3.14"));
}

TEST_F(VoteSessionTest, BaseIdentifiers)
{
    VoteSession &session = newSession(IVoteConstants::MultipleChoice);
    session.setBaseSessionID("abc", 2);
    session.setQBaseSessionID("def", 3);
    session.setBaseQuestionNumber(5, 2);
    EXPECT_EQ(session.getBaseSessionID(2), "abc");
    EXPECT_EQ(session.getQBaseSessionID(3), "def");
    EXPECT_TRUE(session.getQBaseSessionID(9).isNull());
    EXPECT_EQ(session.getBaseQuestionNumber(2), 5);
    EXPECT_EQ(session.getBaseQuestionNumber(9), -1);
    const QUuid uuid = QUuid::createUuid();
    session.setQuestionUuid(uuid);
    EXPECT_EQ(session.getQuestionUuid(), uuid);
}

TEST_F(VoteSessionTest, QuizVotesGroupedByQuestion)
{
    VoteSession &session = newSession(IVoteConstants::SelfPaced, 3, 7);
    session.setVoteStatus(IVoteSessionMutators::Running);
    // Two of the three votes go to question 1, so that list must hold "A" and "C", with the newest
    // first.
    for (auto [answer, question] : {std::pair{"A", 1}, {"B", 2}, {"C", 1}})
        session.addVote(makeVote("1A2B3C0D", answer, IVoteConstants::SelfPaced, false, false, 7, question));
    // The grouping is keyed by quiz question, then by remote, to the votes of that remote.
    QMap<int, QMap<QString, QList<IVoteElement *>>> grouped;
    session.getQuizFullVoteListByClickerId("1A2B3C0D", grouped);
    ASSERT_EQ(grouped.value(1).value("1A2B3C0D").size(), 2);
    EXPECT_EQ(grouped.value(1).value("1A2B3C0D").first()->getVoteAnswer(), "C");
    EXPECT_EQ(grouped.value(2).value("1A2B3C0D").size(), 1);
}

// Several bases deliver votes at once while the poll stops: every counted
// vote must be in the totals exactly once.
TEST_F(VoteSessionTest, ConcurrentDeliveryWhileStopping)
{
    for (auto mode : {IVoteConstants::MultipleChoice, IVoteConstants::Numeric}) {
        VoteSession &session = newSession(mode);
        session.setVoteStatus(IVoteSessionMutators::Running);
        // 4 threads each send 100 distinct remotes ("T0R0" to "T3R99") for 20 rounds: 400 remotes
        // and 8000 votes in all.
        constexpr int kThreads = 4;
        constexpr int kRemotes = 100;
        constexpr int kRounds = 20;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                // Each thread spins here so that all of them start delivering at the same moment.
                while (!go.load()) {
                }
                for (int round = 0; round < kRounds; ++round) {
                    for (int r = 0; r < kRemotes; ++r) {
                        const std::string id = "T" + std::to_string(t) + "R" + std::to_string(r);
                        // The answer changes every round (letters A to E from (r + round) % 5, or
                        // the number r + round), so each vote replaces the last one in the totals.
                        const std::string answer = mode == IVoteConstants::MultipleChoice
                                                       ? std::string(1, char('A' + (r + round) % 5))
                                                       : std::to_string(r + round);
                        session.addVote(makeVote(id, answer, mode));
                    }
                }
            });
        }
        go = true;
        // The stop runs in parallel with delivery, and the reader queries the totals at the same
        // time.
        std::thread stopper([&] {
            session.setVoteStatus(IVoteSessionMutators::Stopping);
            session.setVoteStatus(IVoteSessionMutators::Finished);
        });
        std::thread reader([&] {
            for (int i = 0; i < 50; ++i) {
                session.ptrTotalAnswers()->getVisualizedDataSource();
                session.ptrTotalAnswers()->getTotalNumberOfVotes();
            }
        });
        for (auto &thread : threads)
            thread.join();
        stopper.join();
        reader.join();

        const VoteSummary summary = session.ptrTotalAnswers()->getVisualizedDataSource();
        int sum = 0;
        for (int count : summary)
            sum += count;
        const auto accepted = session.acceptedVotesSnapshot();
        // Each of the 400 remotes must be counted once, in the accepted map, in the summary sum
        // and in the total; meanwhile all 8000 votes are stored and announced, including those
        // that arrive after Finished.
        EXPECT_EQ(accepted.size(), kThreads * kRemotes);
        EXPECT_EQ(sum, kThreads * kRemotes);
        EXPECT_EQ(session.ptrTotalAnswers()->getTotalNumberOfVotes(), unsigned(kThreads * kRemotes));
        EXPECT_EQ(session.allVotesSnapshot().size(), kThreads * kRemotes * kRounds);
        EXPECT_EQ(events.receivedCount(), kThreads * kRemotes * kRounds);
        // Each remote's used answer in the totals must match the answer of its accepted vote.
        for (auto it = accepted.cbegin(); it != accepted.cend(); ++it) {
            EXPECT_EQ(session.ptrTotalAnswers()->getUsedAnswer(it.key()),
                      QString::fromStdString(it.value()->getVoteAnswer()));
        }
        // events outlives the session, so it is cleared before the next mode's session.
        events.received.clear();
    }
}
