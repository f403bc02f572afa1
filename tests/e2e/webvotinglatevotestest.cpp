// Device answers that reach a question after it was stored, through the
// whole application with the local web-voting service and no base station.
#include "webvotingapplicationfixture.h"
#include "gradebook/model/clssession.h"
#include "votemodel/votesessionstack.h"

#include <QFileInfo>

namespace {

class WebVotingLateVotesTest : public WebVotingApplicationFixture
{
protected:
    // Response -> vote count of the question's response list.
    static QMap<QString, int> responseListOf(const QDomElement &question)
    {
        QMap<QString, int> counts;
        for (const QDomElement &list : children(question, QStringLiteral("respLs")))
            for (const QDomElement &row : children(list, QStringLiteral("respR")))
                counts.insert(row.attribute(QStringLiteral("respLS")),
                              row.attribute(QStringLiteral("respCP")).section(QStringLiteral("||"), 0, 0).toInt());
        return counts;
    }
};

} // namespace

// A numeric question is stopped; two devices answer it afterwards, and the
// next poll's fetch brings their answers to it. The question counts them,
// but it had been stored when the next poll started: its record in the
// session file (votes and response list), the gradebook's count and the
// session view's responses all hold the one answer it had then.
TEST_F(WebVotingLateVotesTest, AnswersAfterTheStoreLeaveTheQuestionOneRecord)
{
    server.addSimulatedStudent(QStringLiteral("dev-1"), {QStringLiteral("3.14")});
    startPhysicsWithoutABase();
    if (HasFatalFailure())
        return;
    startClassSession();
    if (HasFatalFailure())
        return;
    const QString webSession = server.openSessions().last();
    selectQuestionType(IVoteConstants::Numeric);
    startPoll();
    if (HasFatalFailure())
        return;
    IVoteSession *numeric = application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(numeric, nullptr);
    ASSERT_TRUE(waitFor([&] { return toolbarCount(numeric) == 1; }, BaseTimeoutMs));
    stopPoll();
    if (HasFatalFailure())
        return;
    // The stopped poll's worker has made its last fetch.
    ASSERT_TRUE(waitFor(
        [&] {
            return numeric->getVoteStatus() == IVoteSessionMutators::Finished
                && application->voteSessionStack()->getRegisterUsageCnt() == 0;
        },
        BaseTimeoutMs));
    ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-2"), 1, QStringLiteral("2.71")));
    ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-3"), 1, QStringLiteral("1.41")));
    // Both also answer the next question, so the session file has a vote
    // element for them in every question.
    server.addSimulatedStudent(QStringLiteral("dev-2"), {QString(), QStringLiteral("B")});
    server.addSimulatedStudent(QStringLiteral("dev-3"), {QString(), QStringLiteral("B")});

    selectQuestionType(IVoteConstants::MultipleChoice);
    startPoll();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(server.startedPolls(webSession).size(), 2);
    IVoteSession *next = application->voteSessionStack()->currentVoteSession();
    ASSERT_TRUE(waitFor([&] { return toolbarCount(numeric) == 3 && toolbarCount(next) == 2; }, BaseTimeoutMs))
        << "the stopped question counts the late answers";
    stopPoll();
    if (HasFatalFailure())
        return;
    const QString coursePath = application->settings()->getCurrentCoursePath();
    QDomDocument document;
    QString path;
    closeToolbarAndReadSessionFile(document, path);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 2);
    const QDomElement stored = questions.first();
    EXPECT_EQ(stored.attribute(QStringLiteral("qType")), QStringLiteral("NU"));
    EXPECT_EQ(answersOf(stored), (QMap<QString, QString>{{QStringLiteral("#DEV-1"), QStringLiteral("3.14")}}));
    EXPECT_EQ(responseListOf(stored), (QMap<QString, int>{{QStringLiteral("3.14"), 1}}));
    EXPECT_EQ(children(stored, QStringLiteral("v")).size(), 3);
    EXPECT_EQ(answersOf(questions.at(1)),
              (QMap<QString, QString>{{QStringLiteral("#DEV-2"), QStringLiteral("B")},
                                      {QStringLiteral("#DEV-3"), QStringLiteral("B")}}));

    clsSession gradebook(1, path, coursePath, QFileInfo(path).fileName());
    EXPECT_EQ(gradebook.responseCountByQuestion.value(1), 1);
    EXPECT_EQ(gradebook.responseCountByQuestion.value(2), 2);
    int viewed = 0;
    const auto responses = gradebook.getResponses(1);
    for (auto it = responses.cbegin(); it != responses.cend(); ++it)
        viewed += int(it->value(QStringLiteral("VoteCount")));
    EXPECT_EQ(viewed, 1) << "the session view's responses";
}
