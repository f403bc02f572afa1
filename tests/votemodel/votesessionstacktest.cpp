/*
 * Tests VoteSessionStack: question numbering across roll calls, capture sessions and reInit;
 * self-paced sessions; finalizing a question into answer tallies and per-remote counts; recounting
 * after a precision change; reading the current course's registered-remotes file; taking a session
 * uuid from a base reply; and waiting until no user holds a session. The fixture gives each test a
 * temporary working folder, default settings and a recording event sink, and adds votes by setting
 * the current session Running first.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"
#include "votemodel/irollcallsessionfactory.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <QDir>

#include <thread>

namespace {
// Stands in for the roll-call subsystem's sessions.
class FakeRollCallSession final : public IVoteSession
{
public:
    explicit FakeRollCallSession(IVoteEvents *events)
        : IVoteSession(0, IVoteConstants::MultipleChoice, false, events, nullptr, nullptr, 0, 0, nullptr)
    {
        ++alive;
    }
    ~FakeRollCallSession() override { --alive; }
    // Deletes each vote it is given, since it keeps none.
    void addVote(IVoteElement *vote) override { delete vote; }
    void registerUsage() override {}
    void unregisterUsage() override {}
    TotalAnswers *ptrTotalAnswers() override { return nullptr; }
    void setCorrectAnswer(const QVoteAnswer &) override {}
    void unsetCorrectAnswer(const QVoteAnswer &) override {}
    QList<QString> getCorrectAnswers() const override { return {}; }
    bool isACorrectAnswer(const QVoteAnswer &) const override { return false; }
    int getPrecision() const override { return 0; }
    void setPrecision(unsigned int) override {}
    void callbackCompleteInsertion(IVoteElement *, QString) override {}
    void callbackRejectInsertion(IVoteElement *, QString) override {}
    void changePrecision(const int &, int) override {}
    bool isChartTypeNotHisto() const override { return true; }
    void setChartTypeNotHisto(const bool &, int) override {}
    void getQuizFullVoteListByClickerId(QString, QMap<int, QMap<QString, QList<IVoteElement *>>> &) override {}

    // Number of instances constructed minus those destroyed; tests read it to see that the stack
    // deletes the roll-call sessions it creates.
    static int alive;
};
int FakeRollCallSession::alive = 0;

// Both kinds of session come from the same fake, so alive counts either kind.
class FakeFactory final : public IRollCallSessionFactory
{
public:
    IVoteSession *createRollCallSession(RollCallModel *, IVoteEvents *events) override
    {
        return new FakeRollCallSession(events);
    }
    IVoteSession *createCaptureBaseCodeSession(CaptureBaseCodeModel *, IVoteEvents *events) override
    {
        return new FakeRollCallSession(events);
    }
};

class VoteSessionStackTest : public ::testing::Test
{
protected:
    void vote(const std::string &clicker, const std::string &answer, IVoteConstants::VoteMode mode)
    {
        IVoteSession *session = stack.currentVoteSession();
        session->setVoteStatus(IVoteSessionMutators::Running);
        session->addVote(makeVote(clicker, answer, mode));
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    RecordingVoteEvents events;
    VoteSessionStack stack{&events, &settings, nullptr, nullptr};
};
}

TEST_F(VoteSessionStackTest, NumbersQuestionsAcrossRollCallsAndReInit)
{
    FakeFactory factory;
    stack.setRollCallSessionFactory(&factory);
    EXPECT_EQ(stack.getLastVoteSessionID(), 0u);
    EXPECT_FALSE(stack.isCurrentVoteSessionSet());
    // Numbers start at 1 and increase by one for each question.
    for (VoteSessionID expected = 1; expected <= 3; ++expected)
        EXPECT_EQ(stack.newVoteSession(IVoteConstants::MultipleChoice, false), expected);
    IVoteSession *third = stack.currentVoteSession();

    // A roll call becomes current without taking a question number; finalizeRollCall deletes it
    // and makes the previous question current again, and the next question gets 4.
    stack.newRollCallSession();
    EXPECT_NE(stack.currentVoteSession(), third);
    EXPECT_EQ(FakeRollCallSession::alive, 1);
    stack.finalizeRollCall();
    EXPECT_EQ(FakeRollCallSession::alive, 0);
    EXPECT_EQ(stack.currentVoteSession(), third);
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::Numeric, false), 4u);

    // Ending a roll call that never started must not delete a numbered question.
    stack.finalizeRollCall();
    // Question 4 stays current and all four questions remain.
    EXPECT_EQ(stack.pointToSession(4), stack.currentVoteSession());
    EXPECT_EQ(stack.voteSessions().size(), 4);

    // A capture session behaves like a roll call: after it is finalized, question 4 is current
    // again.
    stack.newCaptureBaseCodeSession();
    stack.finalizeCaptureBaseCode();
    EXPECT_EQ(stack.currentVoteSession(), stack.pointToSession(4));
    // A number that was never given out returns null.
    EXPECT_EQ(stack.pointToSession(9), nullptr);

    // reInit drops every question and restarts numbering at 1.
    stack.reInit();
    EXPECT_FALSE(stack.isCurrentVoteSessionSet());
    EXPECT_EQ(stack.newVoteSession(IVoteConstants::MultipleChoice, false), 1u);
}

TEST_F(VoteSessionStackTest, SelfPacedSessionsAreNumberedToo)
{
    FakeSppProgress progress;
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    // The self-paced session takes the next number, 2, and keeps its question count and quiz id.
    EXPECT_EQ(stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 5, 9, &progress), 2u);
    EXPECT_TRUE(stack.isSppSession());
    EXPECT_EQ(stack.getSppVoteSessionNumOfQuestions(), 5);
    EXPECT_EQ(stack.getSppVoteSessionQuizID(), 9);
    // The third argument sets the new session's precision; a regular session also clears the
    // self-paced state.
    stack.newVoteSession(IVoteConstants::Numeric, false, 4);
    EXPECT_FALSE(stack.isSppSession());
    EXPECT_EQ(stack.currentVoteSession()->getPrecision(), 4);
}

TEST_F(VoteSessionStackTest, FinalizeCountsEachRemoteOnce)
{
    stack.rawAnswerCounts().insert("A", 4);
    stack.rawAnswerCounts().insert("zz", 2);
    // Starting a multiple-choice question resets the raw count for "A" to 0, while "zz" keeps its
    // 2.
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    EXPECT_EQ(stack.rawAnswerCounts().value("A"), 0u);
    EXPECT_EQ(stack.rawAnswerCounts().value("zz"), 2u);
    vote("1A2B3C0D", "A", IVoteConstants::MultipleChoice);
    vote("1A2B3C0D", "b", IVoteConstants::MultipleChoice);
    vote("1A2B3C0D", "C", IVoteConstants::MultipleChoice);
    // 1A2B3C0D changes its answer twice, so only its last answer, "C", counts.
    vote("2B3C4D72", "C", IVoteConstants::MultipleChoice);
    AnswerTally tally{{"C", 10}};
    // finalize adds to the tally it is given: 10 + 2 votes for "C" gives 12, and the earlier "A"
    // and "b" are not added.
    stack.finalize(tally);
    EXPECT_EQ(tally, (AnswerTally{{"C", 12}}));
    // Each remote that voted counts once for the question.
    EXPECT_EQ(stack.remoteAnswerCounts(), (AnswerTally{{"1A2B3C0D", 1}, {"2B3C4D72", 1}}));
    EXPECT_EQ(stack.rawAnswerCounts().value("C"), 2u);
    EXPECT_EQ(stack.cleanAnswerCounts().value("C"), 2u);

    // In this anonymous short-answer question the tally gets "word" but the raw counts do not, and
    // the remote's count rises to 2.
    stack.newVoteSession(IVoteConstants::ShortAnswer, true);
    vote("1A2B3C0D", "word", IVoteConstants::ShortAnswer);
    AnswerTally second;
    stack.finalize(second);
    EXPECT_EQ(second, (AnswerTally{{"word", 1}}));
    EXPECT_FALSE(stack.rawAnswerCounts().contains("word"));
    EXPECT_EQ(stack.remoteAnswerCounts().value("1A2B3C0D"), 2u);
}

TEST_F(VoteSessionStackTest, FinalizeSppEmptiesTheTallyFirst)
{
    AnswerTally tally{{"old", 1}};
    // With no session at all, the tally is still emptied.
    stack.finalizeSpp(tally, 1);
    EXPECT_TRUE(tally.isEmpty());
    stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 2, 3, nullptr);
    IVoteSession *session = stack.currentVoteSession();
    session->setVoteStatus(IVoteSessionMutators::Running);
    session->addVote(makeVote("1A2B3C0D", "yes", IVoteConstants::SelfPaced, false, false, 3, 2));
    tally.insert("old", 1);
    // Only question 2's answers are counted, and the stale "old" entry is removed first.
    stack.finalizeSpp(tally, 2);
    EXPECT_EQ(tally, (AnswerTally{{"yes", 1}}));
    // Question 1 has no votes, so the tally ends up empty.
    stack.finalizeSpp(tally, 1);
    EXPECT_TRUE(tally.isEmpty());
}

TEST_F(VoteSessionStackTest, RecountAfterPrecisionChange)
{
    stack.newVoteSession(IVoteConstants::Numeric, false);
    vote("1A2B3C0D", "3.14159", IVoteConstants::Numeric);
    vote("2B3C4D72", "2", IVoteConstants::Numeric);
    AnswerTally tally;
    stack.finalize(tally);
    stack.currentVoteSession()->changePrecision(3, 0);
    AnswerTally recount;
    // Recounts the session at its new precision: "3.14159" becomes "3.14" in both the returned
    // tally and the stack's clean counts.
    stack.updateCleanVoteReponse(stack.currentVoteSession(), recount);
    EXPECT_EQ(recount, (AnswerTally{{"2", 1}, {"3.14", 1}}));
    EXPECT_FALSE(stack.cleanAnswerCounts().contains("3.14159"));
    EXPECT_EQ(stack.cleanAnswerCounts().value("3.14"), 1u);
    // A null session must be accepted; the test needs only that the call returns.
    stack.updateCleanVoteReponse(nullptr, recount);
}

TEST_F(VoteSessionStackTest, ReadsRegisteredRemotesByTheirWholeId)
{
    QDir().mkpath(folder.filePath("Course/SessionData"));
    settings.setCurrentCoursePath(folder.filePath("Course"));
    // The lines cover CRLF endings, a lower-case id, a leading blank, a comma inside quotes, 12-,
    // 35- and 36-character ids, a repeated id, an empty line and a header row.
    folder.writeFile("Course/SessionData/RemoteID.csv",
                     "\"#1A2B3C0D\",\"Student A\"\r\n"
                     "\"#1a2b3c0d\",\"lower case\"\n"
                     " \"#2B3C4D72\",\"blank before\"\n"
                     "\"#2B3C4D72\",\"Student, A\"\n"
                     "\"#0012AB0012AB\",\"Twelve\"\n"
                     "\"#9912AB0012AB\",\"Other twelve\"\n"
                     "\"#12345678-1234-1234-1234-123456789ABC\",\"Device\"\n"
                     "\"#12345678-1234-1234-1234-123456789AB\",\"Thirty-five\"\n"
                     "\"#1A2B3C0D\",\"Later wins\"\n"
                     "\n"
                     "\"Remote\",\"Student\"\n");
    stack.setloadRegisteredRemotes();
    // A name stops at the first comma even inside quotes, so "Student, A" reads as "Student";
    // there is no lower-case key and no header entry; a later line for the same id replaces the
    // earlier one.
    const QMap<QString, QString> expected{
        {"1A2B3C0D", "Later wins"},
        {"2B3C4D72", "Student"},
        {"0012AB0012AB", "Twelve"},
        {"9912AB0012AB", "Other twelve"},
        {"12345678-1234-1234-1234-123456789ABC", "Device"},
        {"12345678-1234-1234-1234-123456789AB", "Thirty-five"},
    };
    EXPECT_EQ(stack.registeredRemotes(), expected);
    EXPECT_TRUE(stack.isRegisteredRemote("0012AB0012AB"));
    // An id must match whole, so a prefix of a registered id does not match, and neither does a
    // different case.
    EXPECT_FALSE(stack.isRegisteredRemote("0012AB"));
    EXPECT_FALSE(stack.isRegisteredRemote("1a2b3c0d"));

    // A course folder that goes away while it is current.
    QDir().mkpath(folder.filePath("Missing"));
    settings.setCurrentCoursePath(folder.filePath("Missing"));
    QDir(folder.filePath("Missing")).removeRecursively();
    // Loading from a course folder that no longer exists leaves the list empty.
    stack.loadRegisteredRemotes();
    EXPECT_TRUE(stack.registeredRemotes().isEmpty());
}

TEST_F(VoteSessionStackTest, SessionUuidFromBaseReplies)
{
    VoteSessionStackProcess process(&stack);
    const QUuid uuid = QUuid::createUuid();
    // The uuid is taken from the "id" field of the JSON reply, and the process reads the same
    // value through the stack.
    stack.setCurrentQBaseSessionID(QStringLiteral("{\"id\":\"%1\"}").arg(uuid.toString(QUuid::WithoutBraces)), 2);
    EXPECT_EQ(stack.getSessionUuid(), uuid);
    EXPECT_EQ(process.sessionUuid(), uuid);
    // A reply is looked up by the same second argument it was stored with; one never stored gives
    // a null string.
    EXPECT_EQ(stack.getCurrentQBaseSessionID(2).left(6), "{\"id\":");
    EXPECT_TRUE(stack.getCurrentQBaseSessionID(7).isNull());

    // Text that is not JSON leaves the uuid as it was, but JSON whose id is not a uuid clears it.
    stack.setCurrentQBaseSessionID("not json", 3);
    EXPECT_EQ(stack.getSessionUuid(), uuid);
    stack.setCurrentQBaseSessionID("{\"id\":\"nope\"}", 3);
    EXPECT_TRUE(stack.getSessionUuid().isNull());
    // This reply's uuid includes braces; clearSessionUuid then resets the value the process sees.
    stack.setCurrentQBaseSessionID(QStringLiteral("{\"id\":\"%1\"}").arg(uuid.toString()), 3);
    stack.clearSessionUuid();
    EXPECT_TRUE(process.sessionUuid().isNull());
}

TEST_F(VoteSessionStackTest, WaitUnusageWaitsForTheLastUser)
{
    // With no session, waitUnusage returns at once.
    stack.waitUnusage();
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    IVoteSession *session = stack.currentVoteSession();
    session->registerUsage();
    EXPECT_EQ(stack.getRegisterUsageCnt(), 1);
    std::atomic<bool> released{false};
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        released = true;
        session->unregisterUsage();
    });
    // Blocks until the worker unregisters after about 20 ms, so released must already be true.
    stack.waitUnusage();
    EXPECT_TRUE(released);
    user.join();
    EXPECT_EQ(stack.getRegisterUsageCnt(), 0);
}
