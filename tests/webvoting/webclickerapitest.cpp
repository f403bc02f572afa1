/*
 * Tests the WebClickerAPI facade against a local test service. A real manager reads a
 * configuration naming the service, and the service holds one account, one university and one
 * registered student. Table-driven cases check that each operation sends exactly one request with
 * the expected operation name, HTTP Basic header and account fields, and returns the service's
 * reply text. Other tests cover the failure paths: a missing stored account, a SOAP 1.2 fault, an
 * HTTP error, a back end that throws from every call, and operations the service does not offer,
 * which answer with their own qualified name.
 */
#include "livevotesession.h"

#include "core/basemanagementeventsqt.h"
#include "core/errresp.h"
#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "support/logcapture.h"
#include "support/tempworkingfolder.h"
#include "support/webvotingtestserver.h"
#include "webvoting/protocolwebclickervutest.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/webbasemanagement.h"
#include "webvoting/webclickerapi.h"
#include "webvoting/webclickerexception.h"
#include "webvoting/webconfigmanager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

namespace {

const QString Email = QStringLiteral("ada@example.edu");
// The password contains a non-ASCII letter, an ampersand and a double quote, so it passes through
// XML and base64 handling with characters that need escaping.
const QString Password = QStringLiteral("pä&ss\"word");

// Encodes the UTF-8 bytes in base64, the form the service expects in account fields.
std::string b64(const QString &text)
{
    return text.toUtf8().toBase64().toStdString();
}

WebServerCourse physics()
{
    // Uses the same name, start and end times, university and zip as the course the server lists.
    return WebServerCourse(QStringLiteral("Physics 101"), QStringLiteral("000000"), QStringLiteral("000000"),
                           QStringLiteral("State U"), QStringLiteral("12345"), true, true, 1, QStringLiteral("A"),
                           QStringLiteral("A"));
}

// The facade as start-up builds it: a real manager over a real
// configuration file whose wsHost names the local service.
class WebClickerApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        WebVotingTestServer::Account account;
        account.email = Email;
        account.password = Password;
        account.firstName = QStringLiteral("Ada");
        account.courses.append({QStringLiteral("Physics 101"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        server.addAccount(account);
        // The university and the registered student give GetUnivMAC and
        // getRegisteredForWebClickerId something to find.
        server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
        server.addRegisteredStudent(QStringLiteral("WEB-1"), QStringLiteral("S7"), QStringLiteral("Grace"),
                                    QStringLiteral("Hopper"), QStringLiteral("B"));
        QDir(folder.path()).mkpath(QStringLiteral("Resources"));
        writeConfig(Email, Password);
        // The manager is given no settings, so it works only from the configuration file.
        manager = std::make_unique<TallyoVuManager>(nullptr);
        // The back end uses the manager's service connection, which comes from the configuration
        // file.
        backEnd = std::make_unique<ProtocolWebClickerVuTest>(manager->serviceConnection());
        api = std::make_unique<WebClickerAPI>(&events, manager.get(), backEnd.get());
    }

    void writeConfig(const QString &email, const QString &password)
    {
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"), server.clientConfig(email, password));
    }

    TempWorkingFolder folder;
    WebVotingTestServer server;
    BaseManagementEventsQt events;
    std::unique_ptr<TallyoVuManager> manager;
    std::unique_ptr<ProtocolWebClickerVuTest> backEnd;
    std::unique_ptr<WebClickerAPI> api;
};

// A back end that throws from every operation.
class ThrowingBackEnd final : public IProtocolWebClicker
{
public:
    [[noreturn]] static std::string fail() { throw WebClickerException("service gone"); }
    bool pingWS() override { fail(); }
    bool pingDB() override { fail(); }
    std::string getRegisteredForWebClickerId(const std::string &) override { return fail(); }
    std::string GetUnivMAC(const std::string &) override { return fail(); }
    std::string fetchCourseList(std::string &, std::string &) override { return fail(); }
    std::string startSession(const WebServerCourse &, std::string &, std::string &) override { return fail(); }
    std::string closeSession(const WebServerCourse &, std::string &, std::string &) override { return fail(); }
    std::string startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return fail(); }
    std::string stopPolling(SessionsParameters *) override { return fail(); }
    std::string fetchVotes(const std::string &, std::string &, std::string &) override { return fail(); }
    std::string registerInstructorMAC(RegisterInstrParameters *, std::string &, std::string &) override { return fail(); }
    std::string deleteCourse(std::string &, std::string &, std::string &, bool &) override { return fail(); }
    std::string renameCourse(std::string &, std::string &, std::string &, std::string &, bool &) override { return fail(); }
    std::string sendCorrectAnswer(const QString &, const unsigned int &, NimboQuestion *, bool) override { return fail(); }
    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override { return fail(); }
    std::string sendDeleteSession(QUuid, ErrResp &) override { return fail(); }
};

} // namespace

TEST_F(WebClickerApiTest, EveryOperationReachesTheServiceWithTheStoredAccount)
{
    const std::string email = b64(Email);
    const std::string password = b64(Password);
    LiveVoteSession voteSession;
    // Question 1 is set at base index 3, which is the index startPolling passes below; the poll
    // request then carries IdX 1.
    voteSession->setBaseQuestionNumber(1, 3);
    SessionsParameters parameters;
    parameters.m_baseSessionID = QStringLiteral("WS-1");
    parameters.m_voteSessionID = 1;
    parameters.m_questionName = QStringLiteral("Question 1");
    parameters.m_timerMode = QStringLiteral("Up");
    RegisterInstrParameters registration;
    registration.m_courseName = QStringLiteral("Chem");
    std::string name = "Physics 101";
    std::string newName = "Physics 102";
    bool done = false;

    // Each row names the service operation, the facade call, the fields that must carry the stored
    // account, and the exact reply the call must return.
    const struct {
        const char *operation;
        std::function<std::string()> call;
        QStringList accountFields;   // fields that must carry the stored account unchanged
        std::string reply;
    } cases[] = {
        {"FetchCourseDetailsMAC", [&] { return api->fetchCourseList(); }, {"pVarInstEmail", "pVarInstPwd"},
         "<InstHdr FirstName=\"Ada\" MiddleName=\"\" LastName=\"\"><Cd CourseName=\"Physics 101\" StartTime=\"000000\" "
         "EndTime=\"000000\" UnivName=\"State U\" Zip=\"12345\" A=\"True\"/></InstHdr>"},
        {"GetRegisteredForClickerMAC", [&] { return api->getRegisteredForWebClickerId(QStringLiteral("WEB-1")); }, {},
         "<Students><S StudentId=\"S7\" FirstName=\"Grace\" LastName=\"Hopper\" MiddleName=\"B\" "
         "WebClickerId=\"WEB-1\"/></Students>"},
        {"GetUnivMAC", [&] { return api->GetUnivMAC("12345"); }, {}, "<Univs><U UnivName=\"State U\"/></Univs>"},
        {"StartSessionMAC", [&] { return api->startSession(physics()); }, {"pVarInstEmail", "pVarInstPwd"},
         "<Session ID=\"WS-1\"/>"},
        {"StartPollingMAC", [&] { return api->startPolling(voteSession.get(), 3, &parameters); }, {}, "<Ok/>"},
        {"FetchVotesMAC", [&] {
             // The vote is added inside the call, so it exists on the server just before
             // FetchVotes and not earlier.
             server.addVote(QStringLiteral("WS-1"), 1, QStringLiteral("dev"), QStringLiteral("B"));
             return api->FetchVotes("WS-1");
         },
         {"pVarInstEmail", "pVarInstPwd"}, "<Votes><Poll IdX=\"1\" Vote=\"B\" StudentID=\"dev\"/></Votes>"},
        {"EndPollingMAC", [&] { return api->stopPolling(&parameters); }, {}, "<Ok/>"},
        {"EndSessionMAC", [&] { return api->closeSession(physics()); }, {"pVarInstEmail", "pVarInstPwd"}, "<Closed/>"},
        {"RegisterInstructorMAC", [&] { return api->registerInstructorMAC(&registration); },
         {"pVarInstEmail", "pVarInstPwd"}, "<Success/>"},
        {"RenCourseSrvMAC", [&] { return api->renameCourse(name, newName, done); }, {"pVarInstEmail", "pVarPassword"},
         ""},
        {"DelCourseSrvMAC", [&] { return api->deleteCourse(newName, done); }, {"pVarInstEmail", "pVarPassword"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        // done is reset for every row, so the check after the loop reflects only the last row,
        // deleteCourse.
        done = false;
        server.clearRequests();
        EXPECT_EQ(c.call(), c.reply);
        // Exactly one request per call, so the last request is the one this row made.
        ASSERT_EQ(server.requests().size(), 1);
        const WebVotingTestServer::Request request = server.lastRequest();
        EXPECT_EQ(request.operation, QLatin1String(c.operation));
        // Every request must carry the service account as HTTP Basic credentials, the base64 of
        // user and password joined by a colon.
        EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("webclicker:#e0b71fd9c2e8@").toBase64());
        for (const QString &field : c.accountFields) {
            // Any field other than the email field is a password field, so this covers both
            // pVarInstPwd and pVarPassword.
            const std::string expected = field == QLatin1String("pVarInstEmail") ? email : password;
            EXPECT_EQ(request.field(field).toStdString(), expected) << field.toStdString();
        }
        if (request.operation == QLatin1String("StartPollingMAC")) {
            // Decoded, the course detail field must begin with the session id from the parameters
            // and the poll built from the question number and name.
            EXPECT_TRUE(request.decodedField(QStringLiteral("pVarCourseDtl"))
                            .startsWith(QStringLiteral("<Session ID=\"WS-1\"><Poll IdX=\"1\" QuestionName=\"Question 1\"")));
        }
    }
    EXPECT_TRUE(done);
    // The last request is the delete, and it names the course by the renamed value.
    EXPECT_EQ(server.lastRequest().decodedField(QStringLiteral("pVarCourseName")), QStringLiteral("Physics 102"));
    // Both pings reach the running service and succeed.
    EXPECT_TRUE(api->pingWS());
    EXPECT_TRUE(api->pingDB());
}

TEST_F(WebClickerApiTest, ACourseListNeedsAStoredAccount)
{
    // Email is checked before password, so an empty email is reported even when a password is
    // present.
    const struct { const char *email; const char *password; const char *logged; } cases[] = {
        {"", "", "<WebClickerException>Empty email</WebClickerException>"},
        {"", "pw", "<WebClickerException>Empty email</WebClickerException>"},
        {"ada@example.edu", "", "<WebClickerException>Empty password</WebClickerException>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        writeConfig(QString::fromUtf8(c.email), QString::fromUtf8(c.password));
        manager->loadData();   // no controller: re-reads nothing
        // Re-reading the file puts the newly written account into effect.
        manager->webConfigManager()->getUserInfo();
        // The capture starts only now, so only messages from the course-list call are matched.
        LogCapture log;
        server.clearRequests();
        EXPECT_EQ(api->fetchCourseList(), "");
        EXPECT_TRUE(log.contains(QLatin1String(c.logged)));
        // A missing email or password stops the call before any request is sent.
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

TEST_F(WebClickerApiTest, AFailedInstitutionLookUpIsExceptionThrownWithOneDisconnection)
{
    QSignalSpy disconnected(&events, &BaseManagementEventsQt::baseDisconnectedSignal);
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::Soap12Fault, 1);
    LogCapture log;
    // A SOAP fault becomes the string "Exception thrown", emits one disconnection signal, logs the
    // fault and leaves the base closed.
    EXPECT_EQ(api->GetUnivMAC("12345"), "Exception thrown");
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Web Clicker Protocol Exception catch")));
    EXPECT_TRUE(log.contains(QStringLiteral("Server fault & 1.2")));
    EXPECT_FALSE(api->baseManagement()->isOpen());
}

TEST_F(WebClickerApiTest, FailedCallsKeepTheBackEndsFailureValues)
{
    QSignalSpy disconnected(&events, &BaseManagementEventsQt::baseDisconnectedSignal);
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::HttpError);
    std::string name = "Physics 101";
    std::string newName = "New";
    bool done = true;
    // After an HTTP error, each call returns the failure value its back end produced. Unlike a
    // thrown exception, no disconnection is signalled.
    EXPECT_EQ(api->fetchCourseList(), "Network error");
    EXPECT_EQ(api->getRegisteredForWebClickerId(QStringLiteral("W")), "Network error");
    EXPECT_EQ(api->startSession(physics()), "");
    EXPECT_EQ(api->FetchVotes("WS-1"), "");
    EXPECT_EQ(api->deleteCourse(name, done), "");
    // deleteCourse and renameCourse clear the done flag when the call fails.
    EXPECT_FALSE(done);
    done = true;
    EXPECT_EQ(api->renameCourse(name, newName, done), "");
    EXPECT_FALSE(done);
    EXPECT_FALSE(api->pingWS());
    EXPECT_EQ(disconnected.count(), 0);
}

TEST(WebClickerApi, TheExceptionBoundaryOfEveryOperation)
{
    BaseManagementEventsQt events;
    QSignalSpy disconnected(&events, &BaseManagementEventsQt::baseDisconnectedSignal);
    ThrowingBackEnd backEnd;
    // There is no manager, so there is no stored account for the course list.
    WebClickerAPI api(&events, nullptr, &backEnd);
    LiveVoteSession voteSession;
    SessionsParameters parameters;
    RegisterInstrParameters registration;
    ErrResp resp;
    resp.errCode = 5;
    std::string name = "n";
    std::string newName = "m";
    bool done = true;
    const struct {
        const char *name;
        std::function<std::string()> call;
        const char *result;
        bool reported;
    } cases[] = {
        {"getRegisteredForWebClickerId", [&] { return api.getRegisteredForWebClickerId(QStringLiteral("W")); },
         "Network error", true},
        {"GetUnivMAC", [&] { return api.GetUnivMAC("1"); }, "Exception thrown", true},
        {"startSession", [&] { return api.startSession(physics()); }, "Exception thrown", true},
        {"closeSession", [&] { return api.closeSession(physics()); }, "Exception thrown", true},
        {"startPolling", [&] { return api.startPolling(voteSession.get(), 1, &parameters); }, "Exception thrown", true},
        {"stopPolling", [&] { return api.stopPolling(&parameters); }, "Exception thrown", true},
        {"FetchVotes", [&] { return api.FetchVotes("S"); }, "Exception thrown", true},
        {"registerInstructorMAC", [&] { return api.registerInstructorMAC(&registration); }, "Exception thrown", true},
        {"deleteCourse", [&] { return api.deleteCourse(name, done); }, "Exception thrown", true},
        {"renameCourse", [&] { return api.renameCourse(name, newName, done); }, "Exception thrown", true},
        {"sendCorrectAnswer", [&] { return api.sendCorrectAnswer(QStringLiteral("A"), 1, nullptr, false); },
         "Exception thrown", false},
        {"sendDeleteQuestion", [&] { return api.sendDeleteQuestion(nullptr, resp); }, "Exception thrown", false},
        {"sendDeleteSession", [&] { return api.sendDeleteSession(QUuid(), resp); }, "Exception thrown", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        disconnected.clear();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(disconnected.count(), c.reported ? 1 : 0);
    }
    // The error response given to the send operations keeps its earlier error code.
    EXPECT_EQ(resp.errCode, 5);
    EXPECT_FALSE(done);   // renameCourse clears it before the call
    // Without an account the course list sends nothing at all.
    EXPECT_EQ(api.fetchCourseList(), "");
    // pingWS is the one call whose exception reaches the caller.
    EXPECT_THROW(api.pingWS(), WebClickerException);
}

TEST(WebClickerApi, OperationsTheServiceLacksAnswerWithTheirOwnName)
{
    ThrowingBackEnd backEnd;
    // There is neither an event sink nor a manager; the checks below show these operations leave
    // their arguments unchanged.
    WebClickerAPI api(nullptr, nullptr, &backEnd);
    QJsonObject object{{"k", 1}};
    ErrResp resp;
    resp.errStr = QStringLiteral("untouched");
    const WebServerCourse course = physics();
    EXPECT_EQ(api.createCourse(course), "WebClickerAPI::createCourse");
    EXPECT_EQ(api.searchInstitutions(object, QStringLiteral("x"), resp), "WebClickerAPI::searchInstitutions");
    EXPECT_EQ(api.getInstructorProfile(object, resp), "WebClickerAPI::getInstructorProfile");
    EXPECT_EQ(api.setInstructorProfile(object, resp), "WebClickerAPI::setInstructorProfile");
    EXPECT_EQ(api.passwordReset(object, resp), "WebClickerAPI::passwordReset");
    EXPECT_EQ(api.updatePassword(object, resp), "WebClickerAPI::updatePassword");
    // The JSON object, the error response and the course all keep their earlier values after every
    // call.
    EXPECT_EQ(object, (QJsonObject{{"k", 1}}));
    EXPECT_EQ(resp.errStr, QStringLiteral("untouched"));
    EXPECT_EQ(course.m_name, QStringLiteral("Physics 101"));
}

