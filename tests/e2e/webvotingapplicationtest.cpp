// The whole application with web voting: a configuration file names the
// local web-voting service, cloud polling is off, and students answer from
// their devices beside the simulated 2.4 GHz base's remotes.
#include "webvotingapplicationfixture.h"
#include "app/states/statepollingvotes.h"
#include "core/basemanagementeventsqt.h"
#include "support/dialoganswerer.h"
#include "toolbar/leftbar.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextStream>

#include <thread>

namespace {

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

    // Starts a course without a base station and a poll that one device
    // answers; `current` is the running question once the answer is in.
    void startDevicePollWithoutABase(IVoteSession *&current)
    {
        server.addSimulatedStudent(QStringLiteral("dev-1"), {"C"});
        startPhysicsWithoutABase();
        if (HasFatalFailure())
            return;
        startClassSession();
        if (HasFatalFailure())
            return;
        selectQuestionType(IVoteConstants::MultipleChoice);
        startPoll();
        if (HasFatalFailure())
            return;
        current = application->voteSessionStack()->currentVoteSession();
        ASSERT_TRUE(waitFor([&] { return toolbarCount(current) >= 1; }, BaseTimeoutMs));
    }

    // Runs a class with one device answer, loses the service as the ping
    // script says while the poll runs, and checks what the instructor sees
    // and what the session file holds.
    void stopPollOnLostService(const QList<bool> &pings)
    {
        IVoteSession *current = nullptr;
        startDevicePollWithoutABase(current);
        if (HasFatalFailure())
            return;
        DialogAnswerer answerer;
        for (int i = 0; i < 5; ++i)
            answerer.answer(QStringLiteral("OK"));
        server.setPingScript(pings);
        ASSERT_TRUE(waitFor([this] { return !active("StatePollingVotes"); }, BaseTimeoutMs)) << configuration();
        ASSERT_TRUE(waitFor([&] { return current->getVoteStatus() == IVoteSessionMutators::Finished; },
                            BaseTimeoutMs));
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() >= 1; }, BaseTimeoutMs));
        const QString seen = answerer.seenTexts().join('|');
        EXPECT_TRUE(seen.contains(QStringLiteral("Tallyo Vu Connection Lost"))) << seen.toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("may be missing"))) << seen.toStdString();
        // Once the service answers again the toolbar finds it: it must not
        // go on searching for a service that is there.
        ASSERT_TRUE(waitFor([this] { return server.remainingPingScript() == 0; }, BaseTimeoutMs));
        EXPECT_TRUE(waitFor([this] { return active("Connected") && application->toolbar()->currentLayout() != 2; },
                            BaseTimeoutMs))
            << configuration() << " layout " << application->toolbar()->currentLayout();

        const QString sessionName = application->settings()->getSessionName();
        const QString sessionFolder = sessionDataFolder();
        actions->action(ActionList::ActionCloseToolbar)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
        application->screenshot()->waitForSaves();
        QDomDocument document;
        readSessionFile(sessionFolder, sessionName, document);
        if (HasFatalFailure())
            return;
        const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(answersOf(questions.first()), (QMap<QString, QString>{{deviceId("dev-1"), "C"}}));
        // Stopped by the loss, the poll still has its stop time.
        const QString started = questions.first().attribute(QStringLiteral("strt"));
        const QString stopped = questions.first().attribute(QStringLiteral("stp"));
        EXPECT_FALSE(started.isEmpty()) << text(questions.first());
        EXPECT_FALSE(stopped.isEmpty()) << text(questions.first());
        EXPECT_GE(stopped.toStdString(), started.toStdString());
    }

    // Ends the service for good while a poll runs and waits until the
    // instructor has been told that the poll stopped.
    void loseServiceForGood(IVoteSession *current, DialogAnswerer &answerer)
    {
        server.shutDown();
        ASSERT_TRUE(waitFor([this] { return !active("StatePollingVotes"); }, BaseTimeoutMs)) << configuration();
        ASSERT_TRUE(waitFor([&] { return current->getVoteStatus() == IVoteSessionMutators::Finished; },
                            BaseTimeoutMs));
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() >= 1; }, BaseTimeoutMs));
        const QString seen = answerer.seenTexts().join('|');
        EXPECT_TRUE(seen.contains(QStringLiteral("Tallyo Vu Connection Lost"))) << seen.toStdString();
    }

    // The toolbar's own close button, as the instructor presses it.
    void pressToolbarCloseButton()
    {
        QToolButton *close = application->toolbar()->getLeftBar()->closeButton();
        ASSERT_TRUE(close->isEnabled());
        close->click();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
        EXPECT_FALSE(application->toolbar()->isVisible());
        EXPECT_TRUE(application->mainWindow()->isVisible());
        application->screenshot()->waitForSaves();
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

// The service fails while a poll runs: after the stop the instructor is
// warned that web votes may have been lost.
TEST_F(WebVotingApplicationTest, WarnsAfterAPollDuringWhichTheServiceFailed)
{
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("no-base.tty")).toUtf8());
    server.addSimulatedStudent(QStringLiteral("dev-1"), {"A"});
    startApplication();
    application->settings()->setScanFrequenciesTimeOut(0);
    passLanguageChoice();
    createCourse(QStringLiteral("Physics 101"));
    application->settings()->setNetworkCheckDuringPolling(true);
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    startClassSession();
    if (HasFatalFailure())
        return;
    // A progress dialog may be up while the poll stops; only the warning
    // box offers OK.
    DialogAnswerer answerer;
    answerer.answerWhenOffered(QStringLiteral("OK"));
    server.failOperation(QStringLiteral("FetchVotesMAC"), 2);
    poll({IVoteConstants::MultipleChoice, QStringLiteral("MC"), {}, {{"dev-1", "A"}}});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, BaseTimeoutMs));
    bool warned = false;
    for (const QString &seen : answerer.seenTexts())
        warned = warned || seen.contains(QStringLiteral("Tallyo Vu votes may have been lost"));
    EXPECT_TRUE(warned) << answerer.seenTexts().join('|').toStdString();
    closeToolbar();
}

// The service is lost during a poll: the poll stops, the instructor is told
// why and that device answers may be missing, nothing hangs, and the session
// file is written. Here a check fails, the service answers again, and so on:
// the third failed check reports the loss.
TEST_F(WebVotingApplicationTest, LostServiceStopsTheRunningPoll)
{
    stopPollOnLostService({false, true, false, true, false});
}

// The same with an outage that lasts: every check fails until the service
// is back.
TEST_F(WebVotingApplicationTest, LastingOutageStopsTheRunningPoll)
{
    stopPollOnLostService({false, false, false, false, false, false});
}

// The service ends for good during a poll while the base station is
// connected: the class goes on with the remotes, and the toolbar still
// closes the class session.
TEST_F(WebVotingApplicationTest, AServiceGoneForGoodLeavesTheClassToTheBaseStation)
{
    plugSimulatedBase();
    server.addSimulatedStudent(QStringLiteral("dev-1"), {"C", "A"});
    startApplication();
    passLanguageChoice();
    createCourse(QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    startClassSession();
    if (HasFatalFailure())
        return;
    pollRemotes({{1, 'B'}}, 1);
    if (HasFatalFailure())
        return;
    DialogAnswerer answerer;
    for (int i = 0; i < 5; ++i)
        answerer.answer(QStringLiteral("OK"));
    loseServiceForGood(application->voteSessionStack()->currentVoteSession(), answerer);
    if (HasFatalFailure())
        return;

    // The toolbar is ready for the next question, which the remotes answer.
    ASSERT_TRUE(waitFor([this] { return active("Default") && application->toolbar()->currentLayout() == 0; },
                        BaseTimeoutMs))
        << configuration() << " layout " << application->toolbar()->currentLayout();
    pollRemotes({{1, 'D'}, {2, 'E'}});
    if (HasFatalFailure())
        return;
    stopPoll();
    if (HasFatalFailure())
        return;

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    pressToolbarCloseButton();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(answersOf(questions.at(0)),
              (QMap<QString, QString>{{QLatin1Char('#') + remoteId(1), "B"}, {deviceId("dev-1"), "C"}}));
    EXPECT_EQ(answersOf(questions.at(1)),
              (QMap<QString, QString>{{QLatin1Char('#') + remoteId(1), "D"}, {QLatin1Char('#') + remoteId(2), "E"}}));
}

// The same without a base station: no base is left, so the toolbar looks
// for one, and its close button still ends the class session.
TEST_F(WebVotingApplicationTest, AServiceGoneForGoodWithoutABaseStationStillClosesTheToolbar)
{
    IVoteSession *current = nullptr;
    startDevicePollWithoutABase(current);
    if (HasFatalFailure())
        return;
    DialogAnswerer answerer;
    for (int i = 0; i < 5; ++i)
        answerer.answer(QStringLiteral("OK"));
    loseServiceForGood(current, answerer);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return active("StateSearchingBase"); }, BaseTimeoutMs)) << configuration();

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    pressToolbarCloseButton();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(application->stateMachine()->machine()->isRunning());
    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(answersOf(questions.first()), (QMap<QString, QString>{{deviceId("dev-1"), "C"}}));
}

// The service's loss is reported the moment a poll has started, within the
// double-click time in which the start/stop action ignores every trigger:
// the poll must still stop once that time is over, keeping the answer a
// device sent, and the instructor be told why.
TEST_F(WebVotingApplicationTest, AServiceLostAsThePollStartsStillStopsIt)
{
    startPhysicsWithABaseAndOneDevice();
    if (HasFatalFailure())
        return;
    startClassSession();
    if (HasFatalFailure())
        return;
    DialogAnswerer answerer;
    for (int i = 0; i < 5; ++i)
        answerer.answer(QStringLiteral("OK"));
    selectQuestionType(IVoteConstants::MultipleChoice);
    QAction *startStop = actions->action(ActionList::ActionStartStop);
    BaseManagementEventsQt *events = application->webBase()->getBaseManagementEvents();
    bool lostWithinGuard = false;
    // Reported as the service watch reports it: from a thread of its own.
    const QMetaObject::Connection lose =
        QObject::connect(application->stateMachine()->pollingVotes(), &QState::entered, [&] {
            lostWithinGuard = !startStop->isEnabled();
            std::thread([events] { events->baseDisconnected(); }).join();
        });
    startPoll();
    QObject::disconnect(lose);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(lostWithinGuard);
    IVoteSession *current = application->voteSessionStack()->currentVoteSession();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(waitFor([&] { return current->getVoteStatus() == IVoteSessionMutators::Finished; }, BaseTimeoutMs))
        << configuration();
    EXPECT_EQ(toolbarCount(current), 1) << "the device's answer is kept";
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() >= 1; }, BaseTimeoutMs));
    EXPECT_TRUE(answerer.seenTexts().join('|').contains(QStringLiteral("Tallyo Vu Connection Lost")))
        << answerer.seenTexts().join('|').toStdString();
    EXPECT_TRUE(waitFor([this] { return active("Default") && application->toolbar()->currentLayout() == 0; },
                        BaseTimeoutMs))
        << configuration() << " layout " << application->toolbar()->currentLayout();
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
