/*
 * Drives a signed-in cloud base against the local test service through whole class sessions:
 * opening, starting and stopping polls, collecting students' answers as votes, course and roster
 * queries, and device calls that the cloud base answers with fixed values. SetUp shortens the
 * base's timings and signs in with the course, so each test starts with a course id and no open
 * session. The helpers count requests in the service's log, which shows how often answers were
 * fetched and which endpoints were hit. Poll status is set to Starting or Stopping before each
 * startVotes or stopVotes call.
 */
#include "signedincloudfixture.h"
#include "pollsession.h"
#include "throwingprotocol.h"

#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "cloud/client/asynchhttprequest.h"
#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/waitfor.h"
#include "webvoting/tallyovusettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TallyoNimboBaseTest : public SignedInCloudFixture
{
protected:
    // Passed to setTimings as the cycle length; QTest::qWait(3 * kCycleMs) below waits out about
    // three cycles.
    static constexpr unsigned long kCycleMs = 60;

    void SetUp() override
    {
        SignedInCloudFixture::SetUp();
        // The 100 is the extra time that FrequenciesFreeReportFollowsTheScanTime adds to the 1000
        // ms it expects; TearDown puts the defaults back through restoreTimings.
        TallyoNimboBase::setTimings(kCycleMs, 100);
        ASSERT_NO_FATAL_FAILURE(signInWithCourse());
    }

    // Opens a class session for the signed-in course with a fresh UUID; an empty reply means the
    // base refused or failed the opening.
    std::string open()
    {
        ErrResp err;
        return m_base->openSession(QStringLiteral("Physics 101"), m_courseId, QUuid::createUuid(), err);
    }

    // The question id comes back through m_params, which startVotes fills; it is formatted without
    // braces to match the ids the service logs and stores.
    QString startPoll(PollSession &poll, int mode = SessionsParameters::MultipleChoiceMode)
    {
        m_params.m_voteMode = mode;
        poll.setVoteStatus(IVoteSessionMutators::Starting);
        EXPECT_TRUE(m_base->startVotes(&poll, 1, &m_params));
        return m_params.m_nimboQuestionId.toString(QUuid::WithoutBraces);
    }

    // Finished is set only after stopVotes returns, so collection may still be running;
    // collectionsEnd waits for it.
    void stopPoll(PollSession &poll)
    {
        poll.setVoteStatus(IVoteSessionMutators::Stopping);
        m_base->stopVotes(&poll, 1, &m_params);
        poll.setVoteStatus(IVoteSessionMutators::Finished);
    }

    // True once no answer collection runs, false if one is still running after 10 s.
    bool collectionsEnd() { return waitFor([this] { return m_base->runningCollections() == 0; }, 10000); }

    // Counts logged answer fetches for one question: a path ending in /question/answer and a
    // questionId query equal to the given id.
    int fetchesOf(const QString &questionId) const
    {
        int count = 0;
        for (const auto &received : m_service.received())
            if (received.request.path.endsWith(QLatin1String("/question/answer"))
                && received.request.query.queryItemValue(QStringLiteral("questionId")) == questionId)
                ++count;
        return count;
    }

    // Substring match, so passing "/question/" counts every question endpoint.
    int requestsTo(const QString &pathPart) const
    {
        int count = 0;
        for (const auto &received : m_service.received())
            if (received.request.path.contains(pathPart))
                ++count;
        return count;
    }

    SessionsParameters m_params;
};

TEST_F(TallyoNimboBaseTest, OperationsBeforeDuringAndAfterACloudSession)
{
    PollSession poll(1);
    // Empties the request log so the emptiness checks below prove these calls sent nothing.
    m_service.clearLog();
    EXPECT_FALSE(m_base->startVotes(&poll, 1, &m_params)) << "no cloud session yet";
    EXPECT_FALSE(m_base->stopVotes(&poll, 1, &m_params));
    ErrResp err;
    m_base->closeSession(err);
    EXPECT_TRUE(m_service.received().isEmpty());

    // With the manager disabled the opening is refused; a course id that is not a UUID is refused
    // too, and neither sends a request.
    m_manager.enabled = false;
    EXPECT_EQ(open(), std::string()) << "course not enabled";
    m_manager.enabled = true;
    EXPECT_EQ(m_base->openSession(QStringLiteral("Physics 101"), QStringLiteral("not-a-uuid"), QUuid(), err),
              std::string());
    EXPECT_TRUE(m_service.received().isEmpty());

    const std::string reply = open();
    // The reply is a JSON object whose id names the session in the service, while sessionId()
    // holds the whole reply text.
    const QString sessionId = object(QString::fromStdString(reply)).value("id").toString();
    ASSERT_TRUE(m_service.sessions().contains(sessionId));
    EXPECT_EQ(m_base->sessionId(), QString::fromStdString(reply));
    EXPECT_FALSE(m_base->stopVotes(&poll, 1, &m_params)) << "no question runs";

    const QString question = startPoll(poll);
    // The question key is the BaseIdx passed to startVotes, and it falls back to -1 after
    // stopPoll.
    EXPECT_EQ(m_base->questionKey(), 1);
    EXPECT_EQ(poll.getVoteStatus(), IVoteSessionMutators::Running);
    EXPECT_EQ(poll.getQuestionUuid().toString(QUuid::WithoutBraces), question);
    EXPECT_EQ(m_params.m_baseSessionID, m_base->sessionId());
    EXPECT_TRUE(m_base->sendScreenshot(&poll, 1, &m_params));
    stopPoll(poll);
    EXPECT_EQ(m_base->questionKey(), -1);
    // Either the service marked the question ended or exactly one end request reached it.
    EXPECT_TRUE(m_service.questions().value(question).value("ended").toBool()
                || requestsTo(QStringLiteral("/question/end/")) == 1);
    ASSERT_TRUE(collectionsEnd());
    m_base->closeSession(err);
    EXPECT_TRUE(m_service.sessions().value(sessionId).value("ended").toBool());
    EXPECT_TRUE(m_base->sessionId().isEmpty());
    // Closing leaves the poll's collector in place; the next opening clears it, so the count drops
    // from 1 to 0.
    EXPECT_EQ(m_base->collectorCount(), 1) << "collectors stay until the next opening";
    EXPECT_FALSE(open().empty()) << "a second class session";
    EXPECT_EQ(m_base->collectorCount(), 0);
}

TEST_F(TallyoNimboBaseTest, RefusedOpeningOpensNoCloudSession)
{
    ErrResp err;
    const std::string reply =
        m_base->openSession(QStringLiteral("Ghost"), QUuid::createUuid().toString(QUuid::WithoutBraces), QUuid(), err);
    EXPECT_EQ(reply, std::string());
    EXPECT_TRUE(m_base->sessionId().isEmpty());
    PollSession poll(1);
    m_service.clearLog();
    EXPECT_FALSE(m_base->startVotes(&poll, 1, &m_params));
    EXPECT_EQ(requestsTo(QStringLiteral("/question/")), 0) << "no question outside a session";
}

TEST_F(TallyoNimboBaseTest, PollStoppedAtOnceStillFetchesThreeTimes)
{
    open();
    PollSession poll(1);
    const QString question = startPoll(poll);
    stopPoll(poll);
    ASSERT_TRUE(collectionsEnd());
    // Even a poll stopped right away gets three answer fetches, and afterwards the poll's uses()
    // is back to zero.
    EXPECT_EQ(fetchesOf(question), 3);
    EXPECT_EQ(poll.uses(), 0);
}

TEST_F(TallyoNimboBaseTest, StudentsAnswersBecomeVotesOnceEachAndChangesCount)
{
    open();
    PollSession poll(1);
    const QString question = startPoll(poll);
    // User id and answer are both uppercased: stu-a answering b becomes the vote STU-A, B.
    m_service.addAnswer(question, QStringLiteral("stu-a"), QStringLiteral("b"));
    m_service.addAnswer(question, QStringLiteral("stu-b"), QStringLiteral("C"));
    ASSERT_TRUE(waitFor([&] { return poll.votes().size() == 2; }, 5000));
    // Waits about three cycles so that any recount of the two unchanged answers would have shown
    // up.
    QTest::qWait(3 * kCycleMs);
    EXPECT_EQ(poll.votes().size(), 2u) << "unchanged answers are not counted again";
    // A changed answer from stu-a counts again, as a third vote with D.
    m_service.addAnswer(question, QStringLiteral("stu-a"), QStringLiteral("d"));
    ASSERT_TRUE(waitFor([&] { return poll.votes().size() == 3; }, 5000));
    poll.setVoteStatus(IVoteSessionMutators::Stopping);
    m_base->stopVotes(&poll, 1, &m_params);
    // This answer arrives after stopVotes yet is still expected among the votes, so fetching goes
    // on past the stop.
    m_service.addAnswer(question, QStringLiteral("stu-c"), QStringLiteral("a")); // just after the stop
    ASSERT_TRUE(collectionsEnd());
    const auto votes = poll.votes();
    ASSERT_EQ(votes.size(), 4u);
    EXPECT_EQ(votes[0].second, "B");
    EXPECT_EQ(votes[0].first, "STU-A");
    EXPECT_EQ(votes[2], std::make_pair(std::string("STU-A"), std::string("D")));
    EXPECT_EQ(votes[3], std::make_pair(std::string("STU-C"), std::string("A")));
}

TEST_F(TallyoNimboBaseTest, NextPollStartsAtOnceAndNoAnswerCrossesOver)
{
    open();
    PollSession first(1);
    const QString q1 = startPoll(first);
    m_service.addAnswer(q1, QStringLiteral("one"), QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return first.votes().size() == 1; }, 5000));
    stopPoll(first);
    // Times only startPoll for the second poll, which must not wait for the first poll's
    // collection to end.
    QElapsedTimer timer;
    timer.start();
    PollSession second(2);
    const QString q2 = startPoll(second);
    EXPECT_LT(timer.elapsed(), 2000) << "a new poll never waits for the previous thread";
    // A late answer to q1 must not reach the second poll, and q1 is still fetched at least three
    // times.
    m_service.addAnswer(q1, QStringLiteral("late-one"), QStringLiteral("B"));
    m_service.addAnswer(q2, QStringLiteral("two"), QStringLiteral("C"));
    ASSERT_TRUE(waitFor([&] { return second.votes().size() == 1; }, 5000));
    stopPoll(second);
    ASSERT_TRUE(collectionsEnd());
    for (const auto &vote : first.votes())
        EXPECT_NE(vote.first, "TWO");
    for (const auto &vote : second.votes())
        EXPECT_EQ(vote.first, "TWO");
    EXPECT_GE(fetchesOf(q1), 3);
}

TEST_F(TallyoNimboBaseTest, AnswersNamingAnotherQuestionAreDropped)
{
    open();
    PollSession poll(1);
    const QString question = startPoll(poll);
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The fault replaces the service's answer reply with three records: one naming this question,
    // one naming another and one naming none; only the stray one is dropped, leaving two votes.
    CloudTestService::Fault reply;
    reply.body = QStringLiteral(R"([{"rawAnswer":"a","userId":"mine","questionId":"%1","questionType":1},)"
                                R"({"rawAnswer":"b","userId":"stray","questionId":"%2","questionType":1},)"
                                R"({"rawAnswer":"c","userId":"plain","questionType":1}])")
                     .arg(question, other)
                     .toUtf8();
    m_service.setFault(QStringLiteral("/palvex/v1/question/answer"), reply);
    ASSERT_TRUE(waitFor([&] { return poll.votes().size() == 2; }, 5000));
    stopPoll(poll);
    ASSERT_TRUE(collectionsEnd());
    for (const auto &vote : poll.votes())
        EXPECT_NE(vote.first, "STRAY");
}

TEST_F(TallyoNimboBaseTest, AnswerConversionTable)
{
    open();
    PollSession poll(7);
    startPoll(poll);
    stopPoll(poll);
    ASSERT_TRUE(collectionsEnd());
    struct Case { const char *reply; std::vector<std::pair<std::string, std::string>> votes; };
    // Empty, non-JSON, error and empty-array replies add nothing; a type-3 answer is uppercased, a
    // type-2 answer like 1.5e stays as sent, an untyped one is uppercased, an empty or numeric
    // rawAnswer adds nothing, and two user ids differing only in case make one vote.
    const std::vector<Case> cases = {
        {"", {}},
        {"not json at all", {}},
        {R"({"error":{"code":500,"desc":"x"}})", {}},
        {"[]", {}},
        {R"([{"rawAnswer":"abc","userId":"u1","questionType":3}])", {{"U1", "ABC"}}},
        {R"([{"rawAnswer":"1.5e","userId":"u2","questionType":2}])", {{"U2", "1.5e"}}},
        {R"([{"rawAnswer":"x","userId":"u3"}])", {{"U3", "X"}}},
        {R"([{"rawAnswer":"","userId":"u4","questionType":1}])", {}},
        {R"([{"rawAnswer":"a","userId":"Mixed"},{"rawAnswer":"a","userId":"mIXED"}])", {{"MIXED", "A"}}},
        {R"([{"rawAnswer":7,"userId":"u5"}])", {}},
    };
    for (const Case &c : cases) {
        PollSession target(7);
        // A fresh collector under the poll's key for each reply.
        ErrResp err;
        // Reopening, starting and stopping leaves a fresh collector under key 7 once collection
        // ends, so analyseVotesResponse feeds only that collector.
        open();
        startPoll(target);
        stopPoll(target);
        ASSERT_TRUE(collectionsEnd());
        // Votes that the collector's own fetches added are cut off, leaving just those from the
        // reply under test.
        const size_t before = target.votes().size();
        m_base->analyseVotesResponse(7, c.reply);
        auto votes = target.votes();
        votes.erase(votes.begin(), votes.begin() + static_cast<long>(before));
        EXPECT_EQ(votes, c.votes) << c.reply;
    }
}

TEST_F(TallyoNimboBaseTest, CourseObjectReadingTable)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The institution id in braces and the bare course id both parse to the same QUuid.
    const QJsonObject full = object(QStringLiteral(R"({"institutionId":"{%1}","id":"%1","institutionName":"U",)"
                                                   R"("name":"Algebra","courseId":"MTH1","term":"Fall","discipline":"Math",)"
                                                   R"("startDate":99.9,"endDate":-0.5,"meetingTimes":[1,2,3,4,5,6,7,8,9],)"
                                                   R"("settings":{"doScreenCapture":false,"baseDisplayMode":"2"}})")
                                        .arg(id));
    const WebServerCourse course = TallyoNimboBase::readCourseObject(full, false);
    EXPECT_EQ(course.m_id, QUuid(id));
    EXPECT_EQ(course.m_institutionId, QUuid(id));
    EXPECT_EQ(course.m_idText, id);
    EXPECT_EQ(course.m_name, QStringLiteral("Algebra"));
    EXPECT_EQ(course.m_courseId, QStringLiteral("MTH1"));
    // The discipline is read only when the second argument is true.
    EXPECT_TRUE(course.m_discipline.isEmpty()) << "the list leaves it empty";
    EXPECT_EQ(TallyoNimboBase::readCourseObject(full, true).m_discipline, QStringLiteral("Math"));
    // Dates are truncated to integers: 99.9 gives 99 and -0.5 gives 0.
    EXPECT_EQ(course.m_startDate, 99);
    EXPECT_EQ(course.m_endDate, 0);
    // meetingTimes keeps array order, so index 6 holds the seventh entry, 7.
    EXPECT_EQ(course.m_meetingTimes[6], 7);
    EXPECT_FALSE(course.m_doScreenCapture);
    // The display mode "2" reads as 1; the next three fields take defaults, since the object does
    // not carry them.
    EXPECT_EQ(course.m_baseDisplayMode, 1);
    EXPECT_TRUE(course.m_sendScreenCapture);
    EXPECT_EQ(course.m_screenshotVisibility, QStringLiteral("SHOW_ON_QUESTION_END"));
    EXPECT_EQ(course.m_baseFrequencyCode1, QStringLiteral("A"));

    // A numeric id yields a null id and empty text, a string date reads as 0, and a three-entry
    // meetingTimes leaves the later slots at 0.
    const WebServerCourse odd = TallyoNimboBase::readCourseObject(
        object(QStringLiteral(R"({"id":42,"startDate":"123","meetingTimes":[5,6,7]})")), false);
    EXPECT_TRUE(odd.m_id.isNull());
    EXPECT_TRUE(odd.m_idText.isEmpty());
    EXPECT_EQ(odd.m_startDate, 0);
    EXPECT_EQ(odd.m_meetingTimes[2], 7);
    EXPECT_EQ(odd.m_meetingTimes[3], 0);
}

TEST_F(TallyoNimboBaseTest, CourseListInfoRosterAndDeletionAgainstTheService)
{
    QStringList details{QStringLiteral("kept")};
    // Asking with the course name returns the one matching course and leaves details as they were.
    const CourseList list = m_base->askCourseList(QStringLiteral("Physics 101"), details, true);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().m_name, QStringLiteral("Physics 101"));
    EXPECT_EQ(details, QStringList{QStringLiteral("kept")});

    ErrResp err;
    const CourseList info = m_base->askOneCourseInfo(m_courseId, details, false, err);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.first().m_id, QUuid(m_courseId));
    ErrResp unknownErr;
    const CourseList unknown =
        m_base->askOneCourseInfo(QUuid::createUuid().toString(QUuid::WithoutBraces), details, false, unknownErr);
    // For an unknown course id the service's error document is read as a single record with an
    // empty name.
    ASSERT_EQ(unknown.size(), 1) << "an error document still reads as one empty record";
    EXPECT_TRUE(unknown.first().m_name.isEmpty());

    m_service.setRoster(m_courseId, R"([{"userId":"s1"}])");
    ErrResp rosterErr;
    EXPECT_TRUE(m_base->askOneCourseRoster(m_courseId, details, false, rosterErr).contains(QStringLiteral("s1")));
    // With the fourth argument true the roster call returns empty at once, and the roster arrives
    // later through this transport's on_courseRosterReceived signal.
    auto *transport = qobject_cast<AsynchHttpRequest *>(m_base->getCourseRosterHttpTransport());
    ASSERT_NE(transport, nullptr);
    QSignalSpy roster(transport, &AsynchHttpRequest::on_courseRosterReceived);
    EXPECT_TRUE(m_base->askOneCourseRoster(m_courseId, details, true, rosterErr).isEmpty());
    ASSERT_TRUE(roster.wait(5000));
    EXPECT_TRUE(roster.first().first().toString().contains(QStringLiteral("s1")));
    EXPECT_NE(m_base->getSessionHttpTransport(), nullptr);

    ErrResp refusedErr;
    // Deleting an id the service does not know fails and sets bErr.
    EXPECT_FALSE(m_base->askRequestDeleteNimboCourse(QUuid::createUuid().toString(QUuid::WithoutBraces), details,
                                                     false, refusedErr))
        << "a refused deletion is no deletion";
    EXPECT_TRUE(refusedErr.bErr);
    ErrResp deleteErr;
    EXPECT_TRUE(m_base->askRequestDeleteNimboCourse(m_courseId, details, false, deleteErr));
    EXPECT_FALSE(deleteErr.bErr);
    EXPECT_FALSE(m_service.courses().contains(m_courseId));
    // Nothing answers on port 1 of the loopback address, so this deletion gets no reply and fails.
    ServerPath::SetCustomHostname(QStringLiteral("127.0.0.1:1"), true);
    ErrResp goneErr;
    EXPECT_FALSE(m_base->askRequestDeleteNimboCourse(m_courseId, details, false, goneErr)) << "no reply at all";
    EXPECT_TRUE(goneErr.bErr);
}

TEST_F(TallyoNimboBaseTest, DeviceSlotsAndConnectionCheck)
{
    // The cloud base reports type 2 and firmware 0, and accepts these device calls without a
    // device.
    EXPECT_EQ(m_base->getBaseType(), 2);
    EXPECT_EQ(m_base->getBaseFirmwareVersion(), 0u);
    EXPECT_TRUE(m_base->setInstructorId("1"));
    EXPECT_TRUE(m_base->setWelcomeMessage("hi"));
    EXPECT_TRUE(m_base->changeFrequencies('A', 'B', "1"));
    EXPECT_TRUE(m_base->startCaptureBaseCode(nullptr, 1, nullptr));
    EXPECT_TRUE(m_base->stopCaptureBaseCode());
    EXPECT_TRUE(m_base->renameWebCourse(QStringLiteral("a"), QStringLiteral("b")));
    // deleteWebCourse returns false, and the failed web clicker lookup leaves the output strings
    // untouched.
    EXPECT_FALSE(m_base->deleteWebCourse(QStringLiteral("a")));
    QString id = QStringLiteral("keep"), last, first, middle;
    EXPECT_FALSE(m_base->getRegisteredForWebClickerId(QStringLiteral("W1"), id, last, first, middle, nullptr));
    EXPECT_EQ(id, QStringLiteral("keep"));

    // With the manager disabled, a false second argument succeeds without asking the server, while
    // true still checks and fails against the unreachable host.
    EXPECT_TRUE(m_base->checkNetworkConnectionWithServer(QString(), true));
    ServerPath::SetCustomHostname(QStringLiteral("127.0.0.1:1"), true);
    m_manager.enabled = false;
    EXPECT_TRUE(m_base->checkNetworkConnectionWithServer(QString(), false)) << "not asked when not enabled";
    EXPECT_FALSE(m_base->checkNetworkConnectionWithServer(QString(), true)) << "the service is gone";
}

TEST_F(TallyoNimboBaseTest, FrequenciesFreeReportFollowsTheScanTime)
{
    QSignalSpy free(&m_events, SIGNAL(frequenciesAreFreeSignal()));
    ASSERT_TRUE(free.isValid());
    // With the fourth argument false no free report comes within 50 ms; with true one comes.
    m_base->soundFrequencies(0, 'A', 'A', false, false);
    QTest::qWait(50);
    EXPECT_EQ(free.count(), 0);
    m_base->soundFrequencies(0, 'A', 'A', true, false);
    ASSERT_TRUE(free.wait(1000));
    QElapsedTimer timer;
    timer.start();
    m_base->soundFrequencies(1, 'A', 'A', true, false);
    ASSERT_TRUE(free.wait(3000));
    // Never before the scan time plus the extra time (shortened here).
    EXPECT_GE(timer.elapsed(), 1000 + 100);
}

TEST_F(TallyoNimboBaseTest, LegacyOperationsOnTheCloudBase)
{
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // The zip 12345 draws an Invalid Institution box, answered by the one queued Ok.
    EXPECT_TRUE(m_base->askUnivList(QStringLiteral("12345"), nullptr).isEmpty());
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Invalid Institution Zip/Postal Code")));
    // RegisterInstructor and checkVuSession fail here, the latter whether or not the manager is
    // enabled, and none of these calls leaves a collector or a question key.
    EXPECT_FALSE(m_base->RegisterInstructor(QStringLiteral("Physics 101")));
    EXPECT_TRUE(m_base->askInstrDetails().isEmpty());
    EXPECT_EQ(answerer.answeredCount(), 1) << "a JSON course list shows no box";
    m_manager.enabled = false;
    EXPECT_FALSE(m_base->checkVuSession(QStringLiteral("Physics 101")));
    m_manager.enabled = true;
    EXPECT_FALSE(m_base->checkVuSession(QStringLiteral("Physics 101")));
    EXPECT_EQ(m_base->collectorCount(), 0);
    EXPECT_EQ(m_base->questionKey(), -1);
}

// The institution warning belongs to the registration dialog that asked.
TEST_F(TallyoNimboBaseTest, TheInstitutionWarningIsASheetOfTheAskingDialog)
{
    TallyoVuSettings dialog(nullptr, nullptr, nullptr, nullptr);
    dialog.show();
    QWidget *parent = nullptr;
    bool sheet = false;
    // The zero-delay timer runs inside the modal loop of the box that askUnivList opens; it waits
    // for that box, records its parent and window type, and closes it with Ok.
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_TRUE(waitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        parent = box->parentWidget();
        sheet = box->windowType() == Qt::Sheet;
        box->done(QMessageBox::Ok);
    });
    EXPECT_TRUE(m_base->askUnivList(QStringLiteral("12345"), &dialog).isEmpty());
    EXPECT_EQ(parent, &dialog);
    EXPECT_TRUE(sheet);
}

TEST_F(TallyoNimboBaseTest, SignInAndProfileRepliesKeepTheirSecretsOutOfTheLog)
{
    // Captures log messages during sign-in and the profile request; neither the account's secKey
    // nor the password may appear in any line.
    LogCapture log;
    ErrResp err;
    m_base->login(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"), err);
    QJsonObject request;
    m_base->getInstructorProfile(request, err);
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains(m_account.secKey)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Secret99"))) << line.toStdString();
    }
}

TEST_F(TallyoNimboBaseTest, PollRunningWhileTheBaseIsDestroyedEndsCleanly)
{
    open();
    PollSession poll(1);
    startPoll(poll);
    // Waits until a collection runs so that the base is destroyed in the middle of a poll.
    ASSERT_TRUE(waitFor([&] { return m_base->runningCollections() == 1; }, 2000));
    QElapsedTimer timer;
    timer.start();
    // Destroying the base must end its collection within 5 s and leave the poll's uses() at zero.
    m_base.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(poll.uses(), 0);
}
