// The registration lookup's web-voting route through the real web-voting
// chain (manager, SOAP client, web base, Controller) against the local
// web-voting service.
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "gradebook/clickerids/clsregistrationdownload.h"
#include "registrationfixture.h"
#include "core/basemanagementeventsqt.h"
#include "station/usb/sleeperboost.h"
#include "support/dialoganswerer.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/webvotingtestserver.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/protocolwebclickervutest.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"
#include "webvoting/webclickerapi.h"

#include <QSignalSpy>

namespace {

// Registered with the local service in SetUp as student S9, Ann M Lee.
const QString kWebId = QStringLiteral("WEBVOTER0001");

} // namespace

class RegistrationWebVotingRouteTest : public RegistrationFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it creates the Resources folder and settings file
        // that the web-voting config written below joins.
        RegistrationFixture::SetUp();
        // A failed listen skips the test body, because the account and the client config are built
        // on this server.
        ASSERT_TRUE(server.listen());
        WebVotingTestServer::Account account;
        account.email = QStringLiteral("ada@example.edu");
        account.password = QStringLiteral("secret");
        account.courses.append({QStringLiteral("Physics 101"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        server.addAccount(account);
        server.addRegisteredStudent(kWebId, QStringLiteral("S9"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                    QStringLiteral("M"));
        // The web-voting config is written from the server's own client config for the registered
        // account.
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"),
                         server.clientConfig(account.email, account.password));
        QDir().mkpath(folder.filePath(QStringLiteral("Classes/Physics 101")));
        settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/Physics 101")));
        // Each layer of the chain is built on the one before it, from the manager through the SOAP
        // client and API to the web base.
        manager = std::make_unique<TallyoVuManager>(&settings);
        backEnd = std::make_unique<ProtocolWebClickerVuTest>(manager->serviceConnection());
        api = std::make_unique<WebClickerAPI>(&events, manager.get(), backEnd.get());
        base = std::make_unique<TallyoWebBase>(&events, api.get(), manager.get(), &variables, nullptr);
        SleeperBoost::Durations fast;
        // Short sleep durations keep the waits between failed calls fast.
        fast.longMs = 5;
        fast.veryLongS = 0;
        base->setSleeper(std::make_unique<SleeperBoost>(fast));
        controller = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters, manager.get(),
                                                  nullptr, &actions, &styles);
        // The web base is added to the controller, so the client's web-voting lookups reach the
        // local service through it.
        controller->addBaseInterface(base.get());
        manager->loadData();
        // Cleared after loadData, so callCount and lastRequest see only the requests the lookup
        // makes.
        server.clearRequests();
        // Unlike the scripted tests, this client gets the real manager and controller, so its
        // lookups go through the whole chain.
        client = std::make_unique<ClsRegistrationDownload>(manager.get(), controller.get(), &settings, &variables,
                                                           true);
        client->m_forSynchronize = true;
    }

    void TearDown() override
    {
        // Teardown reverses construction: the client first, then the base is shut down before the
        // controller that uses it is destroyed, and the manager goes last because the others were
        // built on it.
        client.reset();
        base->shutdown();
        controller.reset();
        base.reset();
        api.reset();
        backEnd.reset();
        manager.reset();
        RegistrationFixture::TearDown();
    }

    WebVotingTestServer server;
    BaseManagementEventsQt events;
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    TallyoSettingsCoreView coreSettings{&settings};
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    std::unique_ptr<TallyoVuManager> manager;
    std::unique_ptr<ProtocolWebClickerVuTest> backEnd;
    std::unique_ptr<WebClickerAPI> api;
    std::unique_ptr<TallyoWebBase> base;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<ClsRegistrationDownload> client;
};

TEST_F(RegistrationWebVotingRouteTest, ARegisteredIdIsAnsweredByTheService)
{
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    // The service receives kWebId without the # prefix, as the checked pVarClickerID field shows.
    client->downloadRegistration(QLatin1Char('#') + kWebId);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_EQ(client->getClickerIDList(), QStringList{kWebId});
    EXPECT_EQ(client->getStudentIDList(), QStringList{"S9"});
    EXPECT_EQ(client->getStudentLastNameList(), QStringList{"Lee"});
    EXPECT_EQ(client->getStudentFirstNameList(), QStringList{"Ann"});
    EXPECT_EQ(client->getStudentMiddleNameList(), QStringList{"M"});
    ASSERT_EQ(server.callCount(QStringLiteral("GetRegisteredForClickerMAC")), 1);
    EXPECT_EQ(server.lastRequest().decodedField(QStringLiteral("pVarClickerID")), kWebId);
}

TEST_F(RegistrationWebVotingRouteTest, ThreeFailedCallsThenTheAnswer)
{
    // The first three calls fail and the fourth answers.
    server.failOperation(QStringLiteral("GetRegisteredForClickerMAC"), 3);
    // An answered count of 0 afterwards shows that no dialog box appeared.
    DialogAnswerer answerer; // in case the failures are reported in a box
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kWebId);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_EQ(client->getStudentIDList(), QStringList{"S9"});
    EXPECT_EQ(server.callCount(QStringLiteral("GetRegisteredForClickerMAC")), 4);
    // Three error lines: one for each failed call and none for the fourth, successful one.
    EXPECT_EQ(errorLog().count(QStringLiteral("error=Vu ID registration error, queryID=WEBVOTER0001")), 3);
    EXPECT_EQ(answerer.answeredCount(), 0);
}

TEST_F(RegistrationWebVotingRouteTest, AnIdTheServiceDoesNotKnowFailsAfterFourCalls)
{
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(QStringLiteral("WEBVOTER9999"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), -1);
    // Four calls is the limit, the same as with the scripted client.
    EXPECT_EQ(server.callCount(QStringLiteral("GetRegisteredForClickerMAC")), 4);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    EXPECT_EQ(errorLog().count(QStringLiteral("error=Vu ID registration error, queryID=WEBVOTER9999")), 4);
}

TEST_F(RegistrationWebVotingRouteTest, WhileCloudPollingIsOnTheServiceIsNotAsked)
{
    // With cloud polling on, the web-voting route ends at once with nothing and never calls the
    // service.
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true"));
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kWebId);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    EXPECT_EQ(server.callCount(QStringLiteral("GetRegisteredForClickerMAC")), 0);
}
