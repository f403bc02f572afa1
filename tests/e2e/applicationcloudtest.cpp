// The whole application over the local cloud service: the instructor signs
// in, a course with a cloud course id starts a class session, three polls
// collect answers students give on their phones, and the service's record
// and the course's session file are checked.
#include "cloudapplicationfixture.h"

#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <QTest>

namespace {

// This fixture runs the application on the cloud base, with the base's cycle set to kCycleMs and
// an account registered before start.
class ApplicationCloudTest : public CloudApplicationFixture
{
protected:
    static constexpr unsigned long kCycleMs = 400;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareCloudFolder());
        // The account exists on the service before the application starts, so sign-in can find it.
        account = service.addAccount(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"));
        TallyoNimboBase::setTimings(kCycleMs, 100);
        useCloudBase();
        startApplication();
    }

    // "Physics 101" on the cloud service and in the application, the one
    // holding the other's course id.
    void createCloudCourse()
    {
        WebServerCourse cloudCourse;
        cloudCourse.m_courseName = QStringLiteral("Physics 101");
        ErrResp created;
        // createWebCourse fills in m_id on success, so a null id means the service created nothing
        // and the test stops.
        application->nimboBase()->createWebCourse(cloudCourse, created);
        ASSERT_FALSE(cloudCourse.m_id.isNull());
        createCourse(QStringLiteral("Physics 101"));
        if (HasFatalFailure())
            return;
        // The local course takes the cloud id without braces, which links it to the cloud record
        // of the same name.
        application->settings()->setCourseId(cloudCourse.m_id.toString(QUuid::WithoutBraces));
    }

    IVoteSession *current() const { return application->voteSessionStack()->currentVoteSession(); }

    // Each clicker id is mapped to its answer. Later entries in the snapshot overwrite earlier
    // ones from the same clicker, so a changed answer shows as the latest.
    std::map<std::string, std::string> votesOf(IVoteSession *session) const
    {
        std::map<std::string, std::string> latest;
        for (IVoteElement *vote : session->allVotesSnapshot())
            latest[vote->getClickerID()] = vote->getVoteAnswer();
        return latest;
    }

    void answerAsThePollEnds(ActionList::ActionIds ending);

    CloudTestService::Account account;
};

} // namespace

TEST_F(ApplicationCloudTest, StudentsAnswerThreePollsThroughTheCloudService)
{
    passLanguageChoice();
    if (HasFatalFailure())
        return;
    QString reply;
    ASSERT_NO_FATAL_FAILURE(signInToCloud(&reply));
    EXPECT_TRUE(reply.contains(account.userId));

    ASSERT_NO_FATAL_FAILURE(createCloudCourse());
    CourseList listed;
    QStringList details;
    EXPECT_TRUE(application->controller()->askListNimboCourses(listed, details, false)) << "the current course is listed";
    EXPECT_EQ(listed.size(), 1);
    EXPECT_NE(application->controller()->getNimboSessionHttpTransport(), nullptr);
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();

    startClassSession();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(service.sessions().size(), 1);
    const QString cloudSession = service.sessions().firstKey();

    // changed names a student who answers again with d after the first answers arrive. late names
    // one who answers only after the poll has stopped.
    struct Plan { int mode; QList<QPair<QString, QString>> answers; QString changed; QString late; };
    const QList<Plan> plans = {
        {IVoteConstants::MultipleChoice, {{"ana", "b"}, {"ben", "C"}}, "ana", ""},
        {IVoteConstants::Numeric, {{"ana", "3.14"}, {"ben", "2.71"}}, "", "carl"},
        {IVoteConstants::ShortAnswer, {{"ana", "newton"}, {"ben", "kepler"}}, "", ""},
    };
    QStringList questionIds;
    QList<std::map<std::string, std::string>> expected;
    for (const Plan &plan : plans) {
        selectQuestionType(plan.mode);
        startPoll();
        if (HasFatalFailure())
            return;
        IVoteSession *session = current();
        ASSERT_NE(session, nullptr);
        const QString question = session->getQuestionUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(service.questions().contains(question)) << question.toStdString();
        questionIds << question;
        std::map<std::string, std::string> want;
        for (const auto &answer : plan.answers) {
            service.addAnswer(question, answer.first, answer.second);
            // Clicker ids are always expected in upper case, and answers too except in numeric
            // polls. So "b" is stored as "B", while "3.14" stays as it is.
            const bool upper = plan.mode != IVoteConstants::Numeric;
            want[answer.first.toUpper().toStdString()] = (upper ? answer.second.toUpper() : answer.second).toStdString();
        }
        ASSERT_TRUE(waitFor([&] { return votesOf(session) == want; }, BaseTimeoutMs));
        if (!plan.changed.isEmpty()) {
            service.addAnswer(question, plan.changed, QStringLiteral("d"));
            want[plan.changed.toUpper().toStdString()] = "D";
            ASSERT_TRUE(waitFor([&] { return votesOf(session) == want; }, BaseTimeoutMs));
        }
        stopPoll();
        // The question's part of the session file is stored as the stopped
        // poll is left, once the base's last fetches are done.
        EXPECT_EQ(application->nimboBase()->runningCollections(), 0);
        // The session file prefixes each clicker id with #, so ana's vote is expected under #ANA.
        std::map<std::string, std::string> inFile;
        for (const auto &vote : want)
            inFile[std::string("#") + vote.first] = vote.second;
        expected << inFile;
        // An answer given after the stored question is fetched by nobody.
        if (!plan.late.isEmpty())
            service.addAnswer(question, plan.late, QStringLiteral("1.0"));
        // Any fetch still running must finish before the next poll starts, so fetches from one
        // question do not overlap the next.
        ASSERT_TRUE(waitFor([this] { return application->nimboBase()->runningCollections() == 0; }, BaseTimeoutMs));
    }

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    // Closing the toolbar ends the class session. The screenshot saves are awaited before the
    // session file is read.
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();

    // The service must show the session as ended. For each question it must have received at least
    // three answer fetches and exactly one end request.
    EXPECT_TRUE(service.sessions().value(cloudSession).value("ended").toBool());
    for (const QString &question : questionIds) {
        int fetches = 0, ends = 0;
        for (const auto &received : service.received()) {
            if (received.request.path.endsWith(QLatin1String("/question/answer"))
                && received.request.query.queryItemValue(QStringLiteral("questionId")) == question)
                ++fetches;
            if (received.request.path.endsWith(QStringLiteral("/question/end/") + question))
                ++ends;
        }
        EXPECT_GE(fetches, 3) << question.toStdString();
        EXPECT_EQ(ends, 1) << question.toStdString();
    }

    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QDomElement root = document.documentElement();
    // The suuid attribute holds the cloud session id. Each p element is one question in poll
    // order, and each v element inside it is one vote.
    EXPECT_EQ(root.attribute(QStringLiteral("suuid")), cloudSession);
    const QList<QDomElement> questions = children(root, QStringLiteral("p"));
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q) {
        // Both sides are compared as QUuid, so differences in braces or letter case do not count.
        EXPECT_EQ(QUuid(questions.at(q).attribute(QStringLiteral("quuid"))), QUuid(questionIds.at(q))) << q;
        std::map<std::string, std::string> answers;
        for (const QDomElement &vote : children(questions.at(q), QStringLiteral("v")))
            answers[vote.attribute(QStringLiteral("id")).toStdString()] = vote.attribute(QStringLiteral("ans")).toStdString();
        EXPECT_EQ(answers, expected.at(q)) << "question " << q + 1;
    }
}

// Ends the poll with the given action while an answer is still on its way:
// the Stop button, or closing the toolbar, which stops the poll first.
void ApplicationCloudTest::answerAsThePollEnds(ActionList::ActionIds ending)
{
    passLanguageChoice();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(signInToCloud());
    ASSERT_NO_FATAL_FAILURE(createCloudCourse());
    CourseList listed;
    QStringList details;
    ASSERT_TRUE(application->controller()->askListNimboCourses(listed, details, false));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    startClassSession();
    if (HasFatalFailure())
        return;

    selectQuestionType(IVoteConstants::MultipleChoice);
    startPoll();
    if (HasFatalFailure())
        return;
    IVoteSession *session = current();
    ASSERT_NE(session, nullptr);
    const QString question = session->getQuestionUuid().toString(QUuid::WithoutBraces);
    service.addAnswer(question, QStringLiteral("ana"), QStringLiteral("b"));
    // ana's answer must be in before the poll ends, so only dan's answer is still on its way.
    ASSERT_TRUE(waitFor([&] { return votesOf(session).count("ANA") == 1; }, BaseTimeoutMs));
    // The Start/Stop action must be enabled before it can end the poll.
    ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionStartStop)->isEnabled(); }));
    // The session name and folder are read before the poll ends, because the file is looked up
    // only after the toolbar has closed.
    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    actions->action(ending)->trigger();
    // Sent as the instructor ends the poll: only the base's last fetches see it.
    service.addAnswer(question, QStringLiteral("dan"), QStringLiteral("c"));
    // After Stop the toolbar is still open, so it is closed as well to reach the main window.
    if (ending == ActionList::ActionStartStop) {
        ASSERT_TRUE(waitFor([this] { return active("Default"); }, BaseTimeoutMs));
        actions->action(ActionList::ActionCloseToolbar)->trigger();
    }
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();
    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    std::map<std::string, std::string> answers;
    for (const QDomElement &vote : children(questions.first(), QStringLiteral("v")))
        answers[vote.attribute(QStringLiteral("id")).toStdString()] = vote.attribute(QStringLiteral("ans")).toStdString();
    // The file must hold both votes, including dan's, which was sent after the ending action and
    // arrives through the base's last fetches.
    const std::map<std::string, std::string> expected = {{"#ANA", "B"}, {"#DAN", "C"}};
    EXPECT_EQ(answers, expected);
}

TEST_F(ApplicationCloudTest, AnAnswerGivenAsThePollStopsReachesTheSessionFile)
{
    answerAsThePollEnds(ActionList::ActionStartStop);
}

TEST_F(ApplicationCloudTest, AnAnswerGivenAsTheToolbarClosesUnderAPollReachesTheSessionFile)
{
    answerAsThePollEnds(ActionList::ActionCloseToolbar);
}
