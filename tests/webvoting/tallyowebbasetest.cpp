/*
 * Tests the web base's life cycle against the fixture's test server: identity on creation, the
 * connection check, the frequency scan answer, opening and closing web sessions, and polls. A poll
 * starts a worker that fetches votes while the poll runs and a few times more after it stops.
 * Fetched votes go to the collector for their question number. The fixture's helpers move each
 * CountingVoteSession from Starting through Stopping to Finished, and joinWorkers waits for the
 * workers before a test checks counts. The login test reads the process's thread list and the
 * event loop's timers before and after, to show that logging in starts neither.
 */
#include "webbasefixture.h"

#include "support/logcapture.h"
#include "support/waitfor.h"
#include "webvoting/webbasemanagement.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

using Votes = std::vector<std::pair<QString, QString>>;

// The threads of this process: id to name.
QMap<QString, QString> threadsOfThisProcess()
{
    // Reads the Linux /proc/self/task directory: one subdirectory per thread, named by its ID,
    // whose comm file holds the thread name. An unreadable name is recorded as empty.
    QMap<QString, QString> threads;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString &id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + id + QStringLiteral("/comm"));
        threads.insert(id, name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll().trimmed()) : QString());
    }
    return threads;
}

// The names of the threads that were not there before, comma-separated.
std::string threadsStartedSince(const QMap<QString, QString> &before)
{
    // Only the IDs missing from the earlier snapshot count. When no thread was started the result
    // is "", which the login test compares against.
    QStringList started;
    const QMap<QString, QString> now = threadsOfThisProcess();
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (!before.contains(it.key()))
            started << it.value();
    return started.join(QStringLiteral(", ")).toStdString();
}

// The timers running on the test thread's event loop for these objects and
// everything under them, single-shot timers included (the loop owns those).
QSet<int> timersUnder(const QList<QObject *> &roots)
{
    // The dispatcher of the calling thread, which is the test thread.
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    QSet<int> timers;
    // The loop and the application are searched as roots as well.
    const QList<QObject *> all = roots + QList<QObject *>{loop, QCoreApplication::instance()};
    for (QObject *root : all) {
        // findChildren searches the whole tree under the root, and the root itself is added, so
        // timers on any object are caught.
        QList<QObject *> objects = root->findChildren<QObject *>();
        objects << root;
        for (QObject *object : qAsConst(objects)) {
            // Timer IDs are collected into a set so a later snapshot minus this one gives the
            // timers started in between.
            for (const QAbstractEventDispatcher::TimerInfo &timer : loop->registeredTimers(object))
                timers.insert(timer.timerId);
        }
    }
    return timers;
}

class TallyoWebBaseTest : public WebBaseFixture
{
protected:
    // Starts a poll of one question on the base, as the Controller does.
    bool startPoll(CountingVoteSession &session)
    {
        // Set to Starting before the call, as a poll being started: when startVotes refuses, the
        // status stays Starting, and on success it becomes Running.
        session.setVoteStatus(IVoteSessionMutators::Starting);
        return base->startVotes(&session, base->getBaseIdx(), &parameters);
    }

    void stopPoll(CountingVoteSession &session)
    {
        // stopVotes is made while the status is Stopping; after it returns the poll counts as
        // Finished.
        session.setVoteStatus(IVoteSessionMutators::Stopping);
        base->stopVotes(&session, base->getBaseIdx(), &parameters);
        session.setVoteStatus(IVoteSessionMutators::Finished);
    }

    // Shared by every start and stop in a test; startVotes writes the session ID into it.
    SessionsParameters parameters;
};

TEST_F(TallyoWebBaseTest, IsTheWebBaseAndContactsNothingWhenMade)
{
    // Type 1, index 0, no session, no question (-1), no current course, and no request sent just
    // by creating the base.
    EXPECT_EQ(base->getBaseType(), 1);
    EXPECT_EQ(base->getBaseIdx(), 0);
    EXPECT_EQ(base->getBaseManagementEvents(), &events);
    EXPECT_TRUE(base->sessionId().isEmpty());
    EXPECT_EQ(base->questionNumber(), -1);
    EXPECT_TRUE(base->currentCourse().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TallyoWebBaseTest, ConnectionCheckPingsOnlyWhenAskedOrEnabled)
{
    // pure asks for a ping even with web voting off. Off and not pure answers true without
    // pinging. A script of {false} makes the first ping fail, and the check then returns false.
    struct Case { const char *name; bool enabled; bool pure; QList<bool> script; bool expected; int pings; };
    const Case cases[] = {
        {"disabled, not pure", false, false, {}, true, 0},
        {"disabled, pure", false, true, {}, true, 1},
        {"enabled", true, false, {}, true, 1},
        {"enabled, ping fails", true, false, {false}, false, 1},
        {"pure, ping fails", false, true, {false}, false, 1},
    };
    for (const Case &c : cases) {
        if (c.enabled)
            enableWebVoting();
        else
            disableWebVoting();
        server.setPingScript(c.script);
        EXPECT_EQ(base->checkNetworkConnectionWithServer(QString(), c.pure), c.expected) << c.name;
        EXPECT_EQ(server.callCount(QStringLiteral("PingWS")), c.pings) << c.name;
    }
}

TEST_F(TallyoWebBaseTest, FrequencyScanAnswerReportsFreeAfterTheScanTime)
{
    QSignalSpy free(&events, &BaseManagementEventsQt::frequenciesAreFreeSignal);
    // The first call, with the fourth argument false, emits nothing. The two calls with it true
    // and a zero scan time emit one signal each.
    base->soundFrequencies(3, 'A', 'B', false, false);
    base->soundFrequencies(0, 'A', 'B', true, false);
    base->soundFrequencies(0, 'A', 'B', true, false);
    ASSERT_TRUE(waitFor([&] { return free.count() == 2; }));
    // The short wait shows no extra signal follows the two.
    QTest::qWait(50);
    EXPECT_EQ(free.count(), 2);

    QElapsedTimer clock;
    clock.start();
    // Scan time 1 gives 1 s plus the extra second, so at least 2000 ms; the wait allows up to 5000
    // ms.
    base->soundFrequencies(1, 'A', 'B', true, false);
    ASSERT_TRUE(waitFor([&] { return free.count() == 3; }, 5000));
    // Never before the scan time plus one second.
    EXPECT_GE(clock.elapsed(), 2000);
}

TEST_F(TallyoWebBaseTest, OpensAndClosesAWebSessionForAListedCourse)
{
    // The fixture helper lists the course once and starts one session, whose ID the server hands
    // out as "WS-1".
    const QString id = openWebSession();
    EXPECT_EQ(id, QStringLiteral("WS-1"));
    EXPECT_EQ(base->sessionId(), id);
    EXPECT_EQ(base->currentCourse().m_name, QLatin1String(Course));
    EXPECT_EQ(base->currentCourse().m_univName, QStringLiteral("State U"));
    EXPECT_EQ(server.callCount(QStringLiteral("FetchCourseDetailsMAC")), 1);
    EXPECT_EQ(server.callCount(QStringLiteral("StartSessionMAC")), 1);
    // The start-session document names the course.
    const QString document = server.decodedDocuments(QStringLiteral("StartSessionMAC")).value(0);
    EXPECT_TRUE(document.contains(QStringLiteral("Physics 101"))) << document.toStdString();

    ErrResp resp;
    base->closeSession(resp);
    EXPECT_EQ(server.callCount(QStringLiteral("EndSessionMAC")), 1);
    EXPECT_TRUE(base->sessionId().isEmpty());
    // With the session ID already cleared, a second close sends nothing.
    base->closeSession(resp);
    EXPECT_EQ(server.callCount(QStringLiteral("EndSessionMAC")), 1);
}

TEST_F(TallyoWebBaseTest, SessionEdgeCases)
{
    struct Case { const char *name; bool enabled; QByteArray startReply; QString expectedId; };
    // Rows: off sends nothing; with two Session elements the last ID wins; a Session without an
    // ID, or none at all, leaves the ID empty.
    const Case cases[] = {
        {"disabled", false, QByteArray(), QString()},
        {"two Session elements", true, "<R><Session ID=\"first\"/><Session ID=\"second\"/></R>", "second"},
        {"Session without ID", true, "<Session/>", QString()},
        {"no Session element", true, "<Other ID=\"x\"/>", QString()},
    };
    for (const Case &c : cases) {
        ErrResp resp;
        // Closes any session left by the previous row.
        base->closeSession(resp);
        if (c.enabled)
            enableWebVoting();
        else
            disableWebVoting();
        if (!c.startReply.isEmpty())
            server.setReplyDocument(QStringLiteral("StartSessionMAC"), c.startReply);
        const BaseSessionID id = base->openSession(QLatin1String(Course), QString(), QUuid(), resp);
        EXPECT_EQ(QString::fromStdString(id), c.expectedId) << c.name;
        EXPECT_EQ(base->questionNumber(), -1) << c.name;
        EXPECT_EQ(base->collectorCount(), 0) << c.name;
        if (!c.enabled)
            EXPECT_TRUE(server.requests().isEmpty()) << c.name;
        CountingVoteSession session(1);
        // A poll starts only when a session ID exists. A refused start adds no collector and
        // leaves the status at Starting.
        EXPECT_EQ(startPoll(session), !c.expectedId.isEmpty()) << c.name;
        if (c.expectedId.isEmpty()) {
            EXPECT_EQ(base->collectorCount(), 0) << c.name;
            EXPECT_EQ(session.getVoteStatus(), IVoteSessionMutators::Starting) << c.name;
        } else {
            stopPoll(session);
        }
        // Waits for this row's worker before the next row changes the server.
        base->joinWorkers();
    }
}

// A poll answered from devices: the worker fetches while it runs and
// exactly three times after it sees the poll stopping.
TEST_F(TallyoWebBaseTest, CollectsDeviceVotesAndFetchesThreeTimesAfterTheStop)
{
    // Each simulated student answers question 1 with its first listed answer.
    server.addSimulatedStudent(QStringLiteral("dev-1"), {QStringLiteral("A")});
    server.addSimulatedStudent(QStringLiteral("dev-2"), {QStringLiteral("C")});
    const QString id = openWebSession();
    CountingVoteSession session(1);
    ASSERT_TRUE(startPoll(session));
    EXPECT_EQ(session.getVoteStatus(), IVoteSessionMutators::Running);
    EXPECT_EQ(parameters.m_baseSessionID, id);
    ASSERT_TRUE(waitFor([&] { return session.votes().size() == 2; }));
    // The server saw poll 1 started for this session.
    EXPECT_EQ(server.startedPolls(id), QList<int>{1});

    // Captures the log from the stop onward, to read the countdown of closing fetches.
    LogCapture log;
    const int before = server.callCount(QStringLiteral("FetchVotesMAC"));
    stopPoll(session);
    // The poll is closed on the server as soon as stopVotes returns, before the closing fetches
    // finish.
    EXPECT_EQ(server.openPolls(id), QList<int>{});
    base->joinWorkers();
    const int after = server.callCount(QStringLiteral("FetchVotesMAC")) - before;
    EXPECT_GE(after, 3);
    EXPECT_LE(after, 4);   // one cycle may have begun before the stop
    QStringList remaining;
    for (const QString &line : log.messages())
        if (line.contains(QStringLiteral("Number of remaining webclicker fetch votes attempts:")))
            remaining << line.section(QLatin1Char(':'), -1).trimmed();
    // The countdown logs 3, 2 and 1, one line per closing fetch.
    EXPECT_EQ(remaining, (QStringList{"3", "2", "1"}));
    EXPECT_TRUE(log.contains(QStringLiteral("finished to fetch server votes")));
    // A usage of 0 shows the worker released the session when it finished.
    EXPECT_EQ(session.usage(), 0);
    const Votes expected{{"dev-1", "A"}, {"dev-2", "C"}};
    EXPECT_EQ(session.votes(), expected);
    // Every vote fetch carries the current session ID.
    for (const auto &request : server.requests())
        if (request.operation == QLatin1String("FetchVotesMAC"))
            EXPECT_EQ(request.decodedField(QStringLiteral("pVarSessionId")), id);
}

TEST_F(TallyoWebBaseTest, StopRefusesWithoutARunningPoll)
{
    CountingVoteSession session(1);
    // Refused with no session and again with a session but no poll.
    EXPECT_FALSE(base->stopVotes(&session, 0, &parameters));
    openWebSession();
    EXPECT_FALSE(base->stopVotes(&session, 0, &parameters));
    ASSERT_TRUE(startPoll(session));
    session.setVoteStatus(IVoteSessionMutators::Stopping);
    EXPECT_TRUE(base->stopVotes(&session, 0, &parameters));
    // Accepted once while Stopping, refused a second time, and only one EndPollingMAC is sent.
    EXPECT_FALSE(base->stopVotes(&session, 0, &parameters));
    EXPECT_EQ(server.callCount(QStringLiteral("EndPollingMAC")), 1);
    base->joinWorkers();
}

// Fetched votes reach the collector of their question; a voter's repeated
// answer counts once, a changed one again.
TEST_F(TallyoWebBaseTest, RoutesVotesByQuestionNumber)
{
    openWebSession();
    CountingVoteSession first(1);
    CountingVoteSession second(2);
    // Starts questions 1 and 2 directly and marks them Finished. After the workers are joined,
    // their collectors still take votes fed through analyseVotesResponse.
    ASSERT_TRUE(base->startVotes(&first, 0, &parameters));
    first.setVoteStatus(IVoteSessionMutators::Finished);
    ASSERT_TRUE(base->startVotes(&second, 0, &parameters));
    second.setVoteStatus(IVoteSessionMutators::Finished);
    base->joinWorkers();

    struct Case { const char *name; std::string reply; Votes first; Votes second; };
    // Rows fed straight to analyseVotesResponse. Poll elements count at any depth and are routed
    // by IdX. A repeated answer adds nothing, and a changed one counts again, even back to an
    // earlier answer. Matching is case-sensitive. An unknown, non-numeric or missing IdX is
    // dropped. Spaces are kept. A cut-off reply keeps its complete records, and an empty or
    // plain-text reply adds nothing.
    const Case cases[] = {
        {"both questions", "<V><Poll IdX=\"1\" Vote=\"A\" StudentID=\"s1\"/><x><Poll IdX=\"2\" Vote=\"7\" StudentID=\"s1\"/></x></V>",
         {{"s1", "A"}}, {{"s1", "7"}}},
        {"repeat adds nothing", "<V><Poll IdX=\"1\" Vote=\"A\" StudentID=\"s1\"/></V>", {}, {}},
        {"changed answer", "<V><Poll IdX=\"1\" Vote=\"B\" StudentID=\"s1\"/></V>", {{"s1", "B"}}, {}},
        {"back to A", "<V><Poll IdX=\"1\" Vote=\"A\" StudentID=\"s1\"/></V>", {{"s1", "A"}}, {}},
        {"lower case is new", "<V><Poll IdX=\"1\" Vote=\"a\" StudentID=\"s1\"/></V>", {{"s1", "a"}}, {}},
        {"unknown and bad IdX", "<V><Poll IdX=\"9\" Vote=\"A\" StudentID=\"s2\"/><Poll IdX=\"x\" Vote=\"A\" StudentID=\"s2\"/>"
                                "<Poll Vote=\"A\" StudentID=\"s2\"/></V>", {}, {}},
        {"kept as sent", "<V><Poll IdX=\"2\" Vote=\" b \" StudentID=\"S 3\"/></V>", {}, {{"S 3", " b "}}},
        {"cut off", "<V><Poll IdX=\"1\" Vote=\"C\" StudentID=\"s4\"/><Poll IdX=\"1\" Vo", {{"s4", "C"}}, {}},
        {"empty", "", {}, {}},
        {"failure text", "Exception thrown", {}, {}},
    };
    for (const Case &c : cases) {
        // Votes build up across rows, so only those added by this row are compared.
        const size_t firstBefore = first.votes().size();
        const size_t secondBefore = second.votes().size();
        base->analyseVotesResponse(c.reply);
        const Votes allFirst = first.votes();
        const Votes allSecond = second.votes();
        const Votes gotFirst(allFirst.begin() + long(firstBefore), allFirst.end());
        const Votes gotSecond(allSecond.begin() + long(secondBefore), allSecond.end());
        EXPECT_EQ(gotFirst, c.first) << c.name;
        EXPECT_EQ(gotSecond, c.second) << c.name;
    }
}

// An earlier poll's answer changed while a later poll runs reaches the
// earlier question.
TEST_F(TallyoWebBaseTest, ChangedAnswerOfAnEarlierPollReachesItsQuestion)
{
    // dev-1 answers question 1 with "A" and question 2 with "12".
    server.addSimulatedStudent(QStringLiteral("dev-1"), {QStringLiteral("A"), QStringLiteral("12")});
    openWebSession();
    CountingVoteSession first(1);
    ASSERT_TRUE(startPoll(first));
    ASSERT_TRUE(waitFor([&] { return first.votes().size() == 1; }));
    stopPoll(first);
    CountingVoteSession second(2, IVoteConstants::Numeric);
    ASSERT_TRUE(startPoll(second));
    ASSERT_TRUE(waitFor([&] { return second.votes().size() == 1; }));
    // Changes dev-1's answer to question 1 while question 2 polls. The second poll's worker still
    // routes it to the first collector.
    ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-1"), 1, QStringLiteral("D")));
    ASSERT_TRUE(waitFor([&] { return first.votes().size() == 2; }));
    stopPoll(second);
    base->joinWorkers();
    EXPECT_EQ(first.votes(), (Votes{{"dev-1", "A"}, {"dev-1", "D"}}));
    EXPECT_EQ(second.votes(), (Votes{{"dev-1", "12"}}));
    EXPECT_EQ(first.usage(), 0);
    EXPECT_EQ(second.usage(), 0);
}

// A new poll's collector goes in at once, while the previous worker still
// runs its closing fetches; the new worker follows it.
TEST_F(TallyoWebBaseTest, NextPollStartsWithoutWaitingForTheClosingFetches)
{
    openWebSession();
    // Server replies are delayed by 150 ms, so the first poll's closing fetches are still running
    // when the second poll starts.
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::LateReply, -1);
    server.setLateReplyMs(150);
    CountingVoteSession first(1);
    ASSERT_TRUE(startPoll(first));
    stopPoll(first);
    CountingVoteSession second(2);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(startPoll(second));
    // Starting the second poll waits for none of those fetches.
    EXPECT_LT(clock.elapsed(), 1000);
    // Both collectors are registered at once while the first worker finishes.
    EXPECT_EQ(base->collectorCount(), 2);
    stopPoll(second);
    base->joinWorkers();
    EXPECT_EQ(first.usage(), 0);
    EXPECT_EQ(second.usage(), 0);
}

TEST_F(TallyoWebBaseTest, ShutdownStopsAndJoinsARunningWorker)
{
    openWebSession();
    CountingVoteSession session(1);
    ASSERT_TRUE(startPoll(session));
    // Waits until the worker has fetched at least once, so shutdown meets a running worker.
    ASSERT_TRUE(waitFor([&] { return server.callCount(QStringLiteral("FetchVotesMAC")) > 0; }));
    QElapsedTimer clock;
    clock.start();
    base->shutdown();
    // shutdown stops and joins the worker within 3 s and releases the session.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(session.usage(), 0);
}

// The probe opens a web session and ends it again; it passes only when the
// service gave a session ID.
TEST_F(TallyoWebBaseTest, SessionProbe)
{
    struct Case { const char *name; bool enabled; QString course; QByteArray startReply; bool expected; int ends; };
    // Rows: off fails with no request; a listed course passes and ends its session; a course name
    // differing only in letter case is not listed; a reply without a Session element fails and
    // logs the missing ID.
    const Case cases[] = {
        {"disabled", false, QLatin1String(Course), QByteArray(), false, 0},
        {"listed", true, QLatin1String(Course), QByteArray(), true, 1},
        {"not listed", true, QStringLiteral("physics 101"), QByteArray(), false, 0},
        {"no Session element", true, QLatin1String(Course), "<Nothing/>", false, 0},
    };
    for (const Case &c : cases) {
        if (c.enabled)
            enableWebVoting();
        else
            disableWebVoting();
        if (!c.startReply.isEmpty())
            server.setReplyDocument(QStringLiteral("StartSessionMAC"), c.startReply);
        LogCapture log;
        EXPECT_EQ(base->checkVuSession(c.course), c.expected) << c.name;
        EXPECT_EQ(server.callCount(QStringLiteral("EndSessionMAC")), c.ends) << c.name;
        // No probe leaves a session ID behind.
        EXPECT_TRUE(base->sessionId().isEmpty()) << c.name;
        if (c.enabled && c.ends == 0 && c.course == QLatin1String(Course))
            EXPECT_TRUE(log.contains(QStringLiteral("ID Session not present"))) << c.name;
    }
}

// A failed poll start or a failed fetch is reported once per poll as a
// failed ping, which the Controller keeps for the warning after the poll.
TEST_F(TallyoWebBaseTest, ServiceFailingDuringAPollIsReportedOnce)
{
    openWebSession();
    // Turns on web voting for the course in the Controller, which then keeps the failed-ping flag.
    controller->setWebCourseEnabled(true);
    QSignalSpy pingFailed(&events, &BaseManagementEventsQt::basePingFailedSignal);

    // Only the next StartPollingMAC call fails.
    server.failOperation(QStringLiteral("StartPollingMAC"), 1);
    CountingVoteSession first(1);
    EXPECT_FALSE(startPoll(first));
    // The refused start still leaves the poll Running, so the normal stop and join follow.
    EXPECT_EQ(first.getVoteStatus(), IVoteSessionMutators::Running);
    stopPoll(first);
    base->joinWorkers();
    EXPECT_EQ(pingFailed.count(), 1);
    // The flag is set only after the event loop delivers the signal to the Controller.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->getWebBasePingFailed());

    controller->clearWebBasePingFailed();
    // Vote fetches are made to fail for the second poll.
    server.failOperation(QStringLiteral("FetchVotesMAC"));
    CountingVoteSession second(2);
    EXPECT_TRUE(startPoll(second));
    ASSERT_TRUE(waitFor([&] { return server.callCount(QStringLiteral("FetchVotesMAC")) >= 3; }));
    stopPoll(second);
    base->joinWorkers();
    // Three or more failed fetches raise the count by one, so each poll is reported once.
    EXPECT_EQ(pingFailed.count(), 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->getWebBasePingFailed());
}

TEST_F(TallyoWebBaseTest, NoWebSessionWhileWebVotingIsOnIsReported)
{
    enableWebVoting();
    QSignalSpy pingFailed(&events, &BaseManagementEventsQt::basePingFailedSignal);
    CountingVoteSession session(1);
    // With web voting on but no session opened, the refused start is reported as one failed ping.
    EXPECT_FALSE(startPoll(session));
    EXPECT_EQ(pingFailed.count(), 1);
}

// Logging the bases in reports the web-voting base found and connected,
// once, without asking the service: nothing watches it. Login starts no
// thread and no timer, and with web voting on the service hears only what
// is asked of it, the API's own keeper reporting nothing. The Controller
// counts the base only while the course uses web voting.
TEST_F(TallyoWebBaseTest, LoginReportsTheBaseConnectedWithoutAskingTheService)
{
    QSignalSpy opening(&events, &BaseManagementEventsQt::baseOpeningSignal);
    QSignalSpy open(&events, &BaseManagementEventsQt::baseIsOpenSignal);
    QSignalSpy pingFailed(&events, &BaseManagementEventsQt::basePingFailedSignal);
    QSignalSpy oneConnected(controller.get(), &Controller::oneBaseConnected);
    // Roots whose timers are compared before and after login.
    const QList<QObject *> parts{base.get(), controller.get(), manager.get(), &events};
    const QMap<QString, QString> threads = threadsOfThisProcess();
    const QSet<int> timers = timersUnder(parts);
    base->login();
    EXPECT_EQ(threadsStartedSince(threads), "");
    EXPECT_TRUE(timersUnder(parts).subtract(timers).isEmpty());
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(controller->getWebBaseState(), Controller::Connected);
    // The Controller counts the base only after web voting is turned on for the course.
    EXPECT_EQ(oneConnected.count(), 0) << "web voting is off for the course";
    enableWebVoting();
    EXPECT_EQ(oneConnected.count(), 1);
    // What login and the change of course left to the event loop runs
    // first; the round trip then follows anything it sent.
    QCoreApplication::processEvents();
    EXPECT_NE(api->fetchCourseList().find(Course), std::string::npos);
    QStringList asked;
    for (const WebVotingTestServer::Request &request : server.requests())
        asked << request.operation;
    // The API's course-list round trip is the only request the server received.
    EXPECT_EQ(asked, QStringList{QStringLiteral("FetchCourseDetailsMAC")});
    EXPECT_FALSE(api->baseManagement()->isOpen());
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(pingFailed.count(), 0);
    base->shutdown();
    // No ping was sent, even through shutdown.
    EXPECT_EQ(server.callCount(QStringLiteral("PingWS")), 0);
}

} // namespace
