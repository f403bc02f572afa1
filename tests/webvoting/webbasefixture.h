/*
 * Builds test scaffolding for the web-voting chain: a vote session that records every vote it
 * receives, and a gtest fixture that starts a local test service with one account listing two
 * courses. The fixture writes a client configuration for that account into a temporary folder,
 * then creates settings, manager, back end, API, web base, vote session stack and controller in
 * that order, with later objects holding pointers to earlier ones. Tests use enableWebVoting or
 * disableWebVoting to control whether the manager sees the current course as listed, and
 * openWebSession to get a session id. Each toggle clears the server's recorded requests, so a test
 * sees only its own traffic.
 */
#pragma once

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "station/usb/sleeperboost.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/tempworkingfolder.h"
#include "support/webvotingtestserver.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesessionmutators.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/protocolwebclickervutest.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"
#include "webvoting/webclickerapi.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A vote session that keeps every vote it is given and counts its users.
class CountingVoteSession final : public IVoteSessionMutators
{
public:
    // The question number doubles as the VoteSessionID. It is also the starting base question
    // number. The base class receives zeros and a null pointer for its other arguments.
    CountingVoteSession(int questionNumber, IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice)
        : IVoteSessionMutators(VoteSessionID(questionNumber), mode, 0, 0, nullptr)
        , m_questionNumber(questionNumber)
    {
    }

    void addVote(IVoteElement *vote) override
    {
        // The session takes ownership of the element. The unique_ptr deletes it when the call
        // returns, after its id and answer have been copied as QStrings, and also if emplace_back
        // throws.
        std::unique_ptr<IVoteElement> owned(vote);
        // The lock keeps appends from racing with votes(), which copies the list under the same
        // mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_votes.emplace_back(QString::fromStdString(vote->getClickerID()), QString::fromStdString(vote->getVoteAnswer()));
    }
    // Status, mode and session id are the values held by the base class; only the status can
    // change after construction.
    void setVoteStatus(VoteStatus status) override { m_voteStatus = status; }
    VoteStatus getVoteStatus() const override { return m_voteStatus; }
    bool isVoteFinished() const override { return m_voteStatus == Finished; }
    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    int getNumOfQuestions() const override { return 0; }
    int getQuizID() const override { return 0; }
    VoteSessionID getVoteSessionID() const override { return m_voteSessionID; }
    // Base session ids are not stored, so the getter always returns a default-constructed
    // BaseSessionID whatever was set.
    void setBaseSessionID(const BaseSessionID &, const BaseIdx &) override {}
    BaseSessionID getBaseSessionID(const BaseIdx &) const override { return BaseSessionID(); }
    // The BaseIdx is ignored: every base shares the one question number.
    void setBaseQuestionNumber(const BaseQuestionNumber &number, const BaseIdx &) override { m_questionNumber = number; }
    BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &) const override { return m_questionNumber; }
    void setQuestionUuid(const QUuid &) override {}
    QUuid getQuestionUuid() const override { return QUuid(); }
    // The counter is atomic, so register and unregister calls made from different threads do not
    // lose counts.
    void registerUsage() override { ++m_usage; }
    void unregisterUsage() override { --m_usage; }

    // Returns a copy taken under the lock, so the caller can iterate while more votes arrive.
    std::vector<std::pair<QString, QString>> votes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_votes;
    }
    int usage() const { return m_usage; }

private:
    int m_questionNumber;
    std::atomic<int> m_usage{0};
    mutable std::mutex m_mutex;
    std::vector<std::pair<QString, QString>> m_votes;
};

// The web chain as start-up builds it, over a configuration file whose
// wsHost names the local service, with a real Controller and the course
// "Physics 101" listed by the service.
class WebBaseFixture : public ::testing::Test
{
protected:
    // The name must match the course the server lists and the Classes folder created in SetUp.
    static constexpr const char *Course = "Physics 101";

    void SetUp() override
    {
        // The server must be listening before writeConfig runs, because clientConfig produces the
        // configuration that names it.
        ASSERT_TRUE(server.listen());
        WebVotingTestServer::Account account;
        account.email = QStringLiteral("ada@example.edu");
        account.password = QStringLiteral("secret");
        account.firstName = QStringLiteral("Ada");
        account.middleName = QStringLiteral("K");
        account.lastName = QStringLiteral("Lovelace");
        // A second course is listed so the service's course list has more than one entry.
        account.courses.append({QLatin1String(Course), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        account.courses.append({QStringLiteral("Chemistry"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        server.addAccount(account);
        // The Resources folder must exist before writeConfig writes the configuration file into
        // it.
        QDir(folder.path()).mkpath(QStringLiteral("Resources"));
        QDir(folder.path()).mkpath(QStringLiteral("Classes/") + QLatin1String(Course));
        writeConfig(account.email, account.password);
        settings = std::make_unique<TallyoSettings>(&variables);
        settings->setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/") + QLatin1String(Course)));
        coreSettings = std::make_unique<TallyoSettingsCoreView>(settings.get());
        manager = std::make_unique<TallyoVuManager>(settings.get());
        backEnd = std::make_unique<ProtocolWebClickerVuTest>(manager->serviceConnection());
        api = std::make_unique<WebClickerAPI>(&events, manager.get(), backEnd.get());
        base = std::make_unique<TallyoWebBase>(&events, api.get(), manager.get(), &variables, nullptr);
        // Short sleeper durations keep the base's waits between retries to a few milliseconds.
        SleeperBoost::Durations fast;
        fast.longMs = 5;
        fast.veryLongS = 0;
        base->setSleeper(std::make_unique<SleeperBoost>(fast));
        stack = std::make_unique<VoteSessionStack>(nullptr, settings.get(), nullptr, nullptr);
        controller = std::make_unique<Controller>(coreSettings.get(), stack.get(), new SessionsParameters,
                                                  manager.get(), nullptr, &actions, &styles);
        // The controller only reaches the web base after it is registered here.
        controller->addBaseInterface(base.get());
    }

    void TearDown() override
    {
        // Stops the base while everything it uses still exists. The members are then destroyed in
        // reverse declaration order, controller first and folder last.
        base->shutdown();
    }

    void writeConfig(const QString &email, const QString &password)
    {
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"), server.clientConfig(email, password));
    }

    // Creates the course folder and points the settings at it, but does not reload the manager;
    // callers call loadData themselves.
    void switchCourse(const QString &name)
    {
        QDir(folder.path()).mkpath(QStringLiteral("Classes/") + name);
        settings->setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/") + name));
    }

    // Web voting off: the current course is one the service does not list.
    void disableWebVoting()
    {
        // Loading data while the course is unlisted leaves the manager disabled. Switching back to
        // the listed course without reloading keeps it disabled while the current course is the
        // one the service lists.
        switchCourse(QStringLiteral("Biology"));
        manager->loadData();
        ASSERT_FALSE(manager->getClickerVuEnabled());
        switchCourse(QLatin1String(Course));
        controller->setWebCourseEnabled(false);
        server.clearRequests();
    }

    // Web voting on: the manager learns that the service lists the course.
    void enableWebVoting()
    {
        // loadData must run before the controller is told web voting is on, so the manager already
        // knows the course is listed.
        switchCourse(QLatin1String(Course));
        manager->loadData();
        controller->setWebCourseEnabled(true);
        ASSERT_TRUE(manager->getClickerVuEnabled());
        server.clearRequests();
    }

    // Turns web voting on first, then opens a session for the listed course with an empty second
    // argument and a null QUuid. The error response is discarded and the id is returned as a
    // QString.
    QString openWebSession()
    {
        enableWebVoting();
        ErrResp resp;
        const BaseSessionID id = base->openSession(QLatin1String(Course), QString(), QUuid(), resp);
        return QString::fromStdString(id);
    }

    // Declared first, so it is destroyed last and the files stay in place while every other member
    // shuts down.
    TempWorkingFolder folder;
    WebVotingTestServer server;
    TallyoVariables variables;
    BaseManagementEventsQt events;
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    std::unique_ptr<TallyoSettings> settings;
    std::unique_ptr<TallyoSettingsCoreView> coreSettings;
    std::unique_ptr<TallyoVuManager> manager;
    std::unique_ptr<ProtocolWebClickerVuTest> backEnd;
    std::unique_ptr<WebClickerAPI> api;
    std::unique_ptr<TallyoWebBase> base;
    std::unique_ptr<VoteSessionStack> stack;
    std::unique_ptr<Controller> controller;
};
