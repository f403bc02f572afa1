// The whole application with web voting: a configuration file names the
// local web-voting service, cloud polling is off, and students answer from
// their devices beside the simulated 2.4 GHz base's remotes.
#include "webvotingapplicationfixture.h"
#include "station/usb/sleeperboost.h"
#include "support/dialoganswerer.h"
#include "toolbar/pollingvotestatewidget.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextStream>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The web base's pause between two vote fetches: when it is first taken,
// the answers of the fetch before it have all been handed to their
// questions (and the toolbar told of each).
class FetchReportingSleeper final : public SleeperBoost
{
public:
    void longSleep() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_fetches;
        }
        m_fetched.notify_all();
        SleeperBoost::longSleep();
    }

    bool waitForFirstFetch(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_fetched.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_fetches > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_fetched;
    int m_fetches = 0;
};

struct DevicePoll {
    int voteMode;
    QString typeText;
    QMap<int, char> keys;             // remote number -> key
    QMap<QString, QString> devices;   // device ID -> answer
};

class WebVotingApplicationTest : public WebVotingApplicationFixture
{
protected:
    void poll(const DevicePoll &plan, const std::function<void()> &whileRunning = {})
    {
        selectQuestionType(plan.voteMode);
        if (HasFatalFailure())
            return;
        startPoll();
        if (HasFatalFailure())
            return;
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_NE(current, nullptr);
        if (!plan.keys.isEmpty())
            ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
        for (auto it = plan.keys.cbegin(); it != plan.keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            simulator.pressKey(id, it.value());
        }
        const int expected = plan.keys.size() + plan.devices.size();
        ASSERT_TRUE(waitFor([&] { return toolbarCount(current) >= expected; }, BaseTimeoutMs))
            << "votes counted: " << toolbarCount(current);
        if (whileRunning)
            whileRunning();
        stopPoll();
    }

    static std::string text(const QDomElement &element)
    {
        QString out;
        QTextStream stream(&out);
        element.save(stream, 0);
        return out.toStdString();
    }

    // Device IDs as the session writer stores them.
    static QString deviceId(const QString &id) { return QLatin1Char('#') + id.toUpper(); }

    // The base plugged in, one device that answers "C", and the course
    // "Physics 101" created and idle.
    void startPhysicsWithABaseAndOneDevice()
    {
        plugSimulatedBase();
        server.addSimulatedStudent(QStringLiteral("dev-1"), {"C"});
        startApplication();
        passLanguageChoice();
        createCourse(QStringLiteral("Physics 101"));
        ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    }

    // Answers of the running question's votes, in the order they came.
    static QStringList answersSoFar(IVoteSession *question)
    {
        QStringList answers;
        for (const auto &vote : question->allVotesSnapshot())
            answers << QString::fromStdString(vote->getVoteAnswer());
        return answers;
    }

    // Closes the toolbar and returns the questions of the session file.
    QList<QDomElement> closeAndReadQuestions(QDomDocument &document)
    {
        QString path;
        closeToolbarAndReadSessionFile(document, path);
        if (HasFatalFailure())
            return {};
        return children(document.documentElement(), QStringLiteral("p"));
    }
};

} // namespace

TEST_F(WebVotingApplicationTest, RemotesAndDevicesAnswerTheSamePolls)
{
    plugSimulatedBase();
    server.addSimulatedStudent(QStringLiteral("dev-1"), {"C", "12", "hello"});
    server.addSimulatedStudent(QStringLiteral("dev-2"), {"A", "7"});
    server.addSimulatedStudent(QStringLiteral("dev-3"), {"", "", "world"});
    startApplication();
    passLanguageChoice();
    createCourse(QStringLiteral("Physics 101"));
    ASSERT_TRUE(application->vuManager()->getClickerVuEnabled());
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    const int probesBefore = server.callCount(QStringLiteral("StartSessionMAC"));

    startClassSession();
    if (HasFatalFailure())
        return;
    EXPECT_GE(server.callCount(QStringLiteral("PingWS")), 1);
    const QStringList sessions = server.openSessions();
    ASSERT_EQ(sessions.size(), probesBefore + 2) << sessions.join(',').toStdString();
    const QString webSession = sessions.last();
    EXPECT_EQ(application->webBase()->sessionId(), webSession);

    const QList<DevicePoll> plans = {
        {IVoteConstants::MultipleChoice, QStringLiteral("MC"), {{1, 'A'}, {2, 'B'}}, {{"dev-1", "C"}, {"dev-2", "A"}}},
        {IVoteConstants::Numeric, QStringLiteral("NU"), {}, {{"dev-1", "12"}, {"dev-2", "7"}}},
        {IVoteConstants::ShortAnswer, QStringLiteral("AN"), {}, {{"dev-1", "hello"}, {"dev-3", "world"}}},
    };
    IVoteSession *firstQuestion = nullptr;
    for (int p = 0; p < plans.size(); ++p) {
        std::function<void()> whileRunning;
        if (p == 0)
            whileRunning = [&] { firstQuestion = application->voteSessionStack()->currentVoteSession(); };
        if (p == 2)
            whileRunning = [&] {
                // dev-2 changes its first answer while the third poll runs.
                ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-2"), 1, QStringLiteral("D")));
                ASSERT_TRUE(waitFor([&] { return firstQuestion->allVotesSnapshot().size() >= 5; }, BaseTimeoutMs));
            };
        poll(plans.at(p), whileRunning);
        if (HasFatalFailure())
            return;
    }

    // The changed answer reached the first question, not the running one;
    // that question's record stays as it was stored.
    QStringList firstAnswers;
    for (const auto &vote : firstQuestion->allVotesSnapshot())
        if (QString::fromStdString(vote->getClickerID()) == QLatin1String("dev-2"))
            firstAnswers << QString::fromStdString(vote->getVoteAnswer());
    EXPECT_EQ(firstAnswers, (QStringList{"A", "D"}));
    for (const auto &vote : application->voteSessionStack()->currentVoteSession()->allVotesSnapshot())
        EXPECT_NE(vote->getClickerID(), "dev-2");

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    closeToolbar();
    if (HasFatalFailure())
        return;

    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q) {
        const DevicePoll &plan = plans.at(q);
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("qType")), plan.typeText) << "question " << q + 1;
        QMap<QString, QString> expected;
        for (auto it = plan.keys.cbegin(); it != plan.keys.cend(); ++it)
            expected.insert(QLatin1Char('#') + remoteId(it.key()), QString(QLatin1Char(it.value())));
        for (auto it = plan.devices.cbegin(); it != plan.devices.cend(); ++it)
            expected.insert(deviceId(it.key()), it.value());
        EXPECT_EQ(answersOf(questions.at(q)), expected) << "question " << q + 1 << ": " << text(questions.at(q));
    }

    // What the service saw: the probe's session pair, one web session with
    // three polls of their types, fetches of that session, all authenticated.
    EXPECT_EQ(server.callCount(QStringLiteral("EndSessionMAC")), 2);
    EXPECT_EQ(server.startedPolls(webSession), (QList<int>{1, 2, 3}));
    QStringList pollTypes;
    for (const QString &poll : server.decodedDocuments(QStringLiteral("StartPollingMAC")))
        pollTypes << QRegularExpression(QStringLiteral("PollType=\"(\\d+)\"")).match(poll).captured(1);
    EXPECT_EQ(pollTypes, (QStringList{"0", "2", "1"}));
    const QByteArray authorization = "Basic " + QByteArray("webclicker:#e0b71fd9c2e8@").toBase64();
    int fetches = 0;
    for (const WebVotingTestServer::Request &request : server.requests()) {
        EXPECT_EQ(request.header("Authorization"), authorization) << request.operation.toStdString();
        if (request.operation != QLatin1String("FetchVotesMAC"))
            continue;
        ++fetches;
        EXPECT_EQ(request.decodedField(QStringLiteral("pVarSessionId")), webSession);
    }
    EXPECT_GE(fetches, 3);
}

// Without a base station the web base answers the frequency scan; a course
// the service does not list turns web voting off, and switching back on.
TEST_F(WebVotingApplicationTest, ClassWithoutABaseStationAndACourseSwitch)
{
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("no-base.tty")).toUtf8());
    server.addSimulatedStudent(QStringLiteral("dev-1"), {"B"});
    server.addSimulatedStudent(QStringLiteral("dev-2"), {"D"});
    startApplication();
    application->settings()->setScanFrequenciesTimeOut(0);
    passLanguageChoice();
    createCourse(QStringLiteral("Biology"));
    EXPECT_FALSE(application->vuManager()->getClickerVuEnabled());
    EXPECT_FALSE(application->controller()->webCourseEnabled);
    createCourse(QStringLiteral("Physics 101"));
    EXPECT_TRUE(application->vuManager()->getClickerVuEnabled());
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();

    application->mainWindow()->courseChanged(QStringLiteral("Biology"));
    ASSERT_TRUE(waitFor([this] { return application->settings()->getCourseName() == QStringLiteral("Biology"); }));
    EXPECT_FALSE(application->vuManager()->getClickerVuEnabled());
    EXPECT_FALSE(application->controller()->webCourseEnabled);
    application->mainWindow()->courseChanged(QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return application->settings()->getCourseName() == QStringLiteral("Physics 101"); }));
    EXPECT_TRUE(application->vuManager()->getClickerVuEnabled());
    EXPECT_TRUE(application->controller()->webCourseEnabled);
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();

    startClassSession();
    if (HasFatalFailure())
        return;
    poll({IVoteConstants::MultipleChoice, QStringLiteral("MC"), {}, {{"dev-1", "B"}, {"dev-2", "D"}}});
    if (HasFatalFailure())
        return;
    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    closeToolbar();
    if (HasFatalFailure())
        return;
    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(answersOf(questions.first()),
              (QMap<QString, QString>{{deviceId("dev-1"), "B"}, {deviceId("dev-2"), "D"}}));
}

// The service fails for a while during a poll: nothing stops the poll, the
// web-voting base stays the course's connected base, and once the service
// answers again the devices' answers arrive (here a changed one). Nothing is
// said after the poll: the course's network check during polling is off.
TEST_F(WebVotingApplicationTest, AnOutageDuringAPollLeavesItRunningUntilTheInstructorStopsIt)
{
    struct Outage {
        const char *name;
        std::function<void(WebVotingTestServer &)> begin;
        QString first;     // dev-1's answer to this poll
        QString changed;   // and the answer it changes to during the outage
    };
    const QList<Outage> outages = {
        {"failed vote fetches", [](WebVotingTestServer &s) { s.failOperation(QStringLiteral("FetchVotesMAC"), 5); },
         QStringLiteral("C"), QStringLiteral("D")},
        {"HTTP errors",
         [](WebVotingTestServer &s) { s.setMisbehaviour(WebVotingTestServer::Misbehaviour::HttpError, 5); },
         QStringLiteral("A"), QStringLiteral("B")},
    };
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("no-base.tty")).toUtf8());
    server.addSimulatedStudent(QStringLiteral("dev-1"), {outages.at(0).first, outages.at(1).first});
    startApplication();
    application->settings()->setScanFrequenciesTimeOut(0);
    passLanguageChoice();
    createCourse(QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    startClassSession();
    if (HasFatalFailure())
        return;
    DialogAnswerer answerer;
    answerer.answerWhenOffered(QStringLiteral("OK"));
    for (int n = 0; n < outages.size(); ++n) {
        const Outage &outage = outages.at(n);
        SCOPED_TRACE(outage.name);
        selectQuestionType(IVoteConstants::MultipleChoice);
        startPoll();
        if (HasFatalFailure())
            return;
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_TRUE(waitFor([&] { return answersSoFar(current) == QStringList{outage.first}; }, BaseTimeoutMs));
        const int fetchesBefore = server.callCount(QStringLiteral("FetchVotesMAC"));
        outage.begin(server);
        ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-1"), n + 1, outage.changed));
        ASSERT_TRUE(waitFor([&] { return answersSoFar(current) == QStringList{outage.first, outage.changed}; },
                            BaseTimeoutMs))
            << answersSoFar(current).join(',').toStdString();
        EXPECT_GE(server.callCount(QStringLiteral("FetchVotesMAC")) - fetchesBefore, 6) << "the outage was passed";
        EXPECT_TRUE(active("StatePollingVotes")) << configuration();
        EXPECT_EQ(current->getVoteStatus(), IVoteSessionMutators::Running);
        EXPECT_EQ(application->controller()->getWebBaseState(), Controller::Connected);
        stopPoll();
        if (HasFatalFailure())
            return;
    }
    QDomDocument document;
    const QList<QDomElement> questions = closeAndReadQuestions(document);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(questions.size(), outages.size());
    for (int n = 0; n < outages.size(); ++n) {
        EXPECT_EQ(answersOf(questions.at(n)), (QMap<QString, QString>{{deviceId("dev-1"), outages.at(n).changed}}))
            << outages.at(n).name;
        expectStartAndStopTimes(questions.at(n));
    }
    EXPECT_EQ(answerer.answeredCount(), 0) << answerer.seenTexts().join('|').toStdString();
}

// The base station comes and goes while a web-voting course polls: only the
// web-voting base counts, so the poll runs on, the toolbar stays in it, and
// the remotes' and the devices' answers are kept.
TEST_F(WebVotingApplicationTest, TheBaseStationComingAndGoingLeavesAWebVotingPollRunning)
{
    startPhysicsWithABaseAndOneDevice();
    if (HasFatalFailure())
        return;
    startClassSession();
    if (HasFatalFailure())
        return;
    pollRemotes({{1, 'B'}}, 1);
    if (HasFatalFailure())
        return;
    IVoteSession *current = application->voteSessionStack()->currentVoteSession();
    Controller *controller = application->controller();
    const auto stillPolling = [&] {
        EXPECT_TRUE(active("StatePollingVotes")) << configuration();
        EXPECT_FALSE(active("StateSearchingBase"));
        EXPECT_EQ(current->getVoteStatus(), IVoteSessionMutators::Running);
    };
    // Past the double-click guard: a trigger of the start/stop action would stop the poll now.
    ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionStartStop)->isEnabled(); }));
    reportBaseStationLost();
    ASSERT_TRUE(waitFor([&] { return controller->getUsbBaseState() == Controller::Disconnected; }));
    QCoreApplication::processEvents();
    stillPolling();
    reportBaseStationBack();
    ASSERT_TRUE(waitFor([&] { return controller->getUsbBaseState() == Controller::Connected; }));
    QCoreApplication::processEvents();
    stillPolling();
    press(2, QStringLiteral("E"));
    ASSERT_TRUE(waitFor([&] { return toolbarCount(current) >= 3; }, BaseTimeoutMs));
    stopPoll();
    if (HasFatalFailure())
        return;
    QDomDocument document;
    const QList<QDomElement> questions = closeAndReadQuestions(document);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(answersOf(questions.first()),
              (QMap<QString, QString>{{QLatin1Char('#') + remoteId(1), "B"},
                                      {QLatin1Char('#') + remoteId(2), "E"},
                                      {deviceId("dev-1"), "C"}}));
    expectStartAndStopTimes(questions.first());
}

// After each poll of a web-voting course the connection is checked; only
// with the course's network check during polling on is the instructor told
// that web votes may have been lost: after failed vote fetches, or when the
// check itself finds no service.
TEST_F(WebVotingApplicationTest, TheCheckAfterAPollWarnsOnlyWithTheNetworkCheckOn)
{
    struct Case {
        const char *name;
        bool checkOn;
        bool fetchesFail;
        bool checkFails;
        bool warned;
    };
    const QList<Case> cases = {
        {"check on, fetches failed", true, true, false, true},
        {"check off, fetches failed", false, true, false, false},
        {"check on, no service at the check", true, false, true, true},
        {"check off, no service at the check", false, false, true, false},
        {"check on, nothing failed", true, false, false, false},
    };
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("no-base.tty")).toUtf8());
    QStringList answers;
    for (int poll = 0; poll < cases.size(); ++poll)
        answers << QString(QChar('A' + poll));
    server.addSimulatedStudent(QStringLiteral("dev-1"), answers);
    startApplication();
    application->settings()->setScanFrequenciesTimeOut(0);
    passLanguageChoice();
    createCourse(QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    startClassSession();
    if (HasFatalFailure())
        return;
    for (int n = 0; n < cases.size(); ++n) {
        const Case &c = cases.at(n);
        SCOPED_TRACE(c.name);
        application->settings()->setNetworkCheckDuringPolling(c.checkOn);
        DialogAnswerer answerer;
        answerer.answerWhenOffered(QStringLiteral("OK"));
        if (c.fetchesFail)
            server.failOperation(QStringLiteral("FetchVotesMAC"), 2);
        const std::function<void()> silenceTheCheck = [&] {
            if (c.checkFails)
                server.setPingScript({false, false, false});
        };
        poll({IVoteConstants::MultipleChoice, QStringLiteral("MC"), {}, {{"dev-1", QString(QChar('A' + n))}}},
             silenceTheCheck);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(server.remainingPingScript(), 0);
        bool warned = false;
        for (const QString &seen : answerer.seenTexts())
            warned = warned
                || seen.contains(QStringLiteral("Tallyo Vu Network Connection Error\nA network connection error occurred "
                                                "during polling for this question and some Tallyo Vu votes may have "
                                                "been lost."));
        EXPECT_EQ(warned, c.warned) << answerer.seenTexts().join('|').toStdString();
        EXPECT_EQ(answerer.answeredCount(), c.warned ? 1 : 0);
    }
    closeToolbar();
}

// The main window's mobile lamp tells whether the course takes answers from
// devices: it reads so from start-up on, through the class sessions.
TEST_F(WebVotingApplicationTest, TheMobileLampShowsTheCourseFromStartUp)
{
    startPhysicsWithABaseAndOneDevice();
    if (HasFatalFailure())
        return;

    // The next start opens the course it closed with.
    application.reset();
    startApplication();
    passLanguageChoice();
    ASSERT_EQ(application->settings()->getCourseName(), QStringLiteral("Physics 101"));
    auto *label = application->mainWindow()->findChild<QLabel *>(QStringLiteral("vuEnabledLabel"));
    auto *lamp = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("vuEnabledToolButton"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(lamp, nullptr);
    const auto lampOn = [&] {
        return label->text() == QStringLiteral("Tallyo Vu (mobile) enabled") && lamp->isEnabled();
    };
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(lampOn()) << label->text().toStdString();
    for (int session = 0; session < 2; ++session) {
        startClassSession();
        if (HasFatalFailure())
            return;
        pollRemotes({}, 1);
        if (HasFatalFailure())
            return;
        stopPoll();
        if (HasFatalFailure())
            return;
        closeToolbar();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(lampOn()) << "after session " << session + 1 << ": " << label->text().toStdString();
    }
}

// Device answers wait at the service as a poll starts, and the poll's
// vote worker hands them over before the toolbar's polling layout runs:
// here made certain by holding the polling state's entry, after the poll
// has started and before the layout is queued, until the first fetch is
// in. The toolbar shows the answers the poll holds and goes on counting.
TEST_F(WebVotingApplicationTest, AnswersWaitingAsAPollStartsAreCountedOnTheToolbar)
{
    for (const QString &device : {QStringLiteral("dev-1"), QStringLiteral("dev-2"), QStringLiteral("dev-3")})
        server.addSimulatedStudent(device, {QStringLiteral("A")});
    startPhysicsWithoutABase();
    if (HasFatalFailure())
        return;
    auto *sleeper = new FetchReportingSleeper;
    application->webBase()->setSleeper(std::unique_ptr<ISleeper>(sleeper));
    startClassSession();
    if (HasFatalFailure())
        return;
    selectQuestionType(IVoteConstants::MultipleChoice);
    if (HasFatalFailure())
        return;

    // The polling state's entry disables the start/stop action (its
    // double-click guard) between starting the bases and queuing the layout.
    QAction *startStop = actions->action(ActionList::ActionStartStop);
    bool held = false;
    bool fetched = false;
    const QMetaObject::Connection hold = QObject::connect(startStop, &QAction::changed, [&] {
        if (held || startStop->isEnabled() || !active("StatePollingVotes"))
            return;
        held = true;
        fetched = sleeper->waitForFirstFetch(BaseTimeoutMs);
    });
    startPoll();
    QObject::disconnect(hold);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(held);
    ASSERT_TRUE(fetched);
    IVoteSession *current = application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(toolbarCount(current), 3);

    TallyoLite *toolbar = application->toolbar();
    QLabel *count = toolbar->pollingPanel()->totalVoteNumberLabel();
    ASSERT_TRUE(waitFor([&] { return toolbar->currentLayout() == 4; }));
    EXPECT_EQ(count->text().toStdString(), "   3");

    ASSERT_TRUE(server.changeAnswer(QStringLiteral("dev-4"), 1, QStringLiteral("B")));
    EXPECT_TRUE(waitFor([&] { return count->text() == QStringLiteral("   4"); }, BaseTimeoutMs))
        << count->text().toStdString();
    stopPoll();
    if (HasFatalFailure())
        return;
    QDomDocument document;
    const QList<QDomElement> questions = closeAndReadQuestions(document);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(answersOf(questions.first()),
              (QMap<QString, QString>{{deviceId("dev-1"), "A"},
                                      {deviceId("dev-2"), "A"},
                                      {deviceId("dev-3"), "A"},
                                      {deviceId("dev-4"), "B"}}));
}
