/*
 * Tests the two roll-call vote sessions: how key presses pass from a session to its model, the
 * fixed answers both give to the IVoteSession queries, and how VoteSessionStack creates and drops
 * them through RollCallSessionFactory. Each test builds its own events recorder and models, and
 * checks through keyBuffer and the recorded events.
 */
#include "rollcallfakes.h"

#include "rollcall/capturebasecodemodel.h"
#include "rollcall/capturebasecodesession.h"
#include "rollcall/carddata.h"
#include "rollcall/rollcallmodel.h"
#include "rollcall/rollcallsession.h"
#include "rollcall/rollcallsessionfactory.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <memory>

// The session passes letters to the model whatever its status. F is not added to the buffer: after
// "A" it stays "A". With initialize(0) the buffer keeps two keys, so C gives "AC" and E gives
// "CE". All four votes still stay in the session's own list.
TEST(RollCallSessionTest, HandsLetterKeysToTheModelWhateverTheStatus)
{
    RecordingRollCallEvents events;
    RollCallModel model(&events);
    model.initialize(0);
    RollCallSession session(&model, &events);
    const struct {
        IVoteSessionMutators::VoteStatus status;
        QString answer;
        QString buffer;
    } cases[] = {{IVoteSessionMutators::NotStarted, "A", "A"},
                 {IVoteSessionMutators::Running, "F", "A"},
                 {IVoteSessionMutators::Stopping, "C", "AC"},
                 {IVoteSessionMutators::Finished, "E", "CE"}};
    for (const auto &c : cases) {
        session.setVoteStatus(c.status);
        session.addVote(keyPress(QStringLiteral("1A2B3C0D"), c.answer));
        EXPECT_EQ(model.keyBuffer(QStringLiteral("1A2B3C0D")), c.buffer) << c.answer.toStdString();
    }
    EXPECT_EQ(session.allVotesSnapshot().size(), 4) << "every vote stays in the session's list";
}

// Both sessions come from the factory and are owned by unique_ptr, so each is deleted when the
// array goes out of scope. Both give the same fixed answers: no totals, every answer correct, ID 0
// and multiple-choice mode.
TEST(RollCallSessionTest, BothSessionsReportNoTotalsAndCountEveryAnswerCorrect)
{
    RecordingRollCallEvents events;
    RollCallModel rollCallModel(&events);
    CaptureBaseCodeModel captureModel(&events);
    RollCallSessionFactory factory;
    std::unique_ptr<IVoteSession> sessions[] = {
        std::unique_ptr<IVoteSession>(factory.createRollCallSession(&rollCallModel, &events)),
        std::unique_ptr<IVoteSession>(factory.createCaptureBaseCodeSession(&captureModel, &events))};
    for (const auto &session : sessions) {
        EXPECT_EQ(session->ptrTotalAnswers(), nullptr);
        EXPECT_TRUE(session->getCorrectAnswers().isEmpty());
        EXPECT_TRUE(session->isACorrectAnswer(QStringLiteral("anything")));
        EXPECT_EQ(session->getPrecision(), 0);
        EXPECT_FALSE(session->isChartTypeNotHisto());
        EXPECT_EQ(session->getVoteMode(), IVoteConstants::MultipleChoice);
        EXPECT_EQ(session->getVoteSessionID(), 0u);
        EXPECT_EQ(session->getNumOfQuestions(), 0);
        EXPECT_FALSE(session->isAnonymous());
    }
    EXPECT_EQ(RollCallSession::voteFQstr, QStringLiteral("F"));
    EXPECT_EQ(CaptureBaseCodeSession::voteForLogin, QStringLiteral("LOGIN"));
}

// Only the text "LOGIN" reaches the capture model. It gets through with the default vote type and
// with Numeric, and under Running. "A" before the status change and "F" from another remote
// produce nothing. The buffer holds the whole word "LOGIN", not single letters.
TEST(CaptureBaseCodeSessionTest, OnlyLogInMessagesReachTheCaptureModel)
{
    RecordingRollCallEvents events;
    CaptureBaseCodeModel model(&events);
    CaptureBaseCodeSession session(&model, &events);
    session.addVote(keyPress(QStringLiteral("1A2B3C0D"), QStringLiteral("A")));
    session.setVoteStatus(IVoteSessionMutators::Running);
    session.addVote(keyPress(QStringLiteral("1A2B3C0D"), QStringLiteral("LOGIN")));
    session.addVote(keyPress(QStringLiteral("1A2B3C0D"), QStringLiteral("LOGIN"), IVoteConstants::Numeric));
    session.addVote(keyPress(QStringLiteral("2B3C4D72"), QStringLiteral("F")));
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("capture LOGIN 1A2B3C0D"),
                                          QStringLiteral("capture LOGIN 1A2B3C0D")}));
    EXPECT_EQ(model.keyBuffer(QStringLiteral("1A2B3C0D")), QStringLiteral("LOGIN"));
}

// The stack is given no settings here. Once the factory is set, each new session becomes current
// and each finalize call clears it. A vote sent through the current capture session reaches the
// capture model given to the stack.
TEST(RollCallSessionTest, StackMakesAndDropsTheSessionsThroughTheFactory)
{
    RecordingRollCallEvents events;
    RollCallModel rollCallModel(&events);
    CaptureBaseCodeModel captureModel(&events);
    RollCallSessionFactory factory;
    VoteSessionStack stack(&events, nullptr, &rollCallModel, &captureModel);
    stack.setRollCallSessionFactory(&factory);
    stack.newRollCallSession();
    ASSERT_NE(dynamic_cast<RollCallSession *>(stack.currentVoteSession()), nullptr);
    stack.finalizeRollCall();
    EXPECT_EQ(stack.currentVoteSession(), nullptr);
    stack.newCaptureBaseCodeSession();
    ASSERT_NE(dynamic_cast<CaptureBaseCodeSession *>(stack.currentVoteSession()), nullptr);
    stack.currentVoteSession()->addVote(keyPress(QStringLiteral("1A2B3C0D"), QStringLiteral("LOGIN")));
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("capture LOGIN 1A2B3C0D")});
    stack.finalizeCaptureBaseCode();
    EXPECT_EQ(stack.currentVoteSession(), nullptr);
}
