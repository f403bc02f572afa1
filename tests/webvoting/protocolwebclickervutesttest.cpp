/*
 * Tests ProtocolWebClickerVuTest against a WebVotingTestServer that SetUp starts with one
 * instructor account, one course, one university and one registered student. A table-driven test
 * checks each operation's fields in order, its headers, its decoded reply and the server's records
 * afterwards. Other tests make the server misbehave or vanish and compare every operation's
 * failure value. They also cover pings, empty, garbled and gzipped results, time-outs, TLS
 * verification, the loopback rule for plain HTTP, a mismatched service account, the fall back to
 * SOAP 1.1 and calls from two threads. The fixture keeps the credentials in Base64, the form the
 * back end takes and sends.
 */
#include "livevotesession.h"

#include "core/errresp.h"
#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "support/webvotingtestserver.h"
#include "webvoting/protocolwebclickervutest.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/webclickerexception.h"
#include "webvotingserviceconstants.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <thread>

namespace {

using Misbehaviour = WebVotingTestServer::Misbehaviour;

// Encodes the UTF-8 bytes as Base64 text, the form in which every sent field is compared.
std::string b64(const QString &text)
{
    return text.toUtf8().toBase64().toStdString();
}

const QString Email = QStringLiteral("ada@example.edu");
// The password holds XML-special characters; the field sent must still equal exactly its Base64
// form.
const QString Password = QStringLiteral("s3cret&\"<pw>");

// A course matching the fixture account's course fields, apart from its name.
WebServerCourse course(const QString &name)
{
    return WebServerCourse(name, QStringLiteral("000000"), QStringLiteral("000000"), QStringLiteral("State U"),
                           QStringLiteral("12345"), true, true, 1, QStringLiteral("A"), QStringLiteral("A"));
}

class ProtocolWebClickerVuTestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any back end is made if the server cannot
        // listen.
        ASSERT_TRUE(server.listen());
        WebVotingTestServer::Account account;
        account.email = Email;
        account.password = Password;
        account.firstName = QStringLiteral("Ada");
        account.middleName = QStringLiteral("K");
        account.lastName = QStringLiteral("Lovelace");
        account.courses.append({QStringLiteral("Physics 101"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        server.addAccount(account);
        server.addUniversity(QStringLiteral("12345"), QStringLiteral("State U"));
        server.addRegisteredStudent(QStringLiteral("WEB-1"), QStringLiteral("S7"), QStringLiteral("Grace"),
                                    QStringLiteral("Hopper"), QStringLiteral("B"));
        // The endpoint is read only after listen has succeeded.
        backEnd = makeBackEnd(server.endpoint());
    }

    // Tests get a time-out of 5 unless they pass one; the connection's own default, checked below,
    // is 2.
    static std::unique_ptr<ProtocolWebClickerVuTest> makeBackEnd(const QString &endpoint, int timeout = 5)
    {
        WebVotingConnection connection;
        connection.m_endpoint = endpoint.toStdString();
        connection.m_timeout = timeout;
        return std::make_unique<ProtocolWebClickerVuTest>(connection);
    }

    // The StartPollingMAC row expects these values in its Poll element: timer value 90 is sent as
    // "01:30", m_anonymous as "TRUE", m_voteMode 103 as PollType "2" and m_capPoints as "-1".
    SessionsParameters pollParameters(const QString &sessionId, unsigned int question)
    {
        SessionsParameters parameters;
        parameters.m_baseSessionID = sessionId;
        parameters.m_voteSessionID = question;
        parameters.m_questionName = QStringLiteral("Question %1").arg(question);
        parameters.m_sessionPoints = parameters.m_partReq = parameters.m_perfPoints = 1;
        parameters.m_correctPoints = parameters.m_partPoints = 1;
        parameters.m_capPoints = -1;
        parameters.m_timerMode = QStringLiteral("Down");
        parameters.m_timerValue = 90;
        parameters.m_voteMode = 103;
        parameters.m_anonymous = true;
        return parameters;
    }

    std::string email = b64(Email);
    std::string password = b64(Password);
    WebVotingTestServer server;
    std::unique_ptr<ProtocolWebClickerVuTest> backEnd;
};

} // namespace

TEST_F(ProtocolWebClickerVuTestTest, EveryOperationSendsItsFieldsAndReturnsTheDecodedReply)
{
    LiveVoteSession voteSession(IVoteConstants::Numeric);
    voteSession->setBaseQuestionNumber(2, 1);
    SessionsParameters parameters = pollParameters(QStringLiteral("WS-1"), 2);
    RegisterInstrParameters registration;
    registration.m_firstName = QStringLiteral("Ada");
    registration.m_middleName = QStringLiteral("K");
    // These strings show the escaping in the sent XML: & becomes "&amp;", a quote "&quot;" and <
    // "&lt;", while > is left as it is.
    registration.m_lastName = QStringLiteral("Love & \"lace\"");
    registration.m_courseName = QStringLiteral("Chem <2>");
    registration.m_startTime = registration.m_endTime = QStringLiteral("000000");
    registration.m_univName = QStringLiteral("State U");
    registration.m_zip = QStringLiteral("12345");
    registration.m_enabled = QStringLiteral("True");
    registration.m_remote = QStringLiteral("False");
    std::string courseName = "Physics 101";
    std::string newName = "Physics & \"Co\"";
    std::string otherName = "Chem <2>";
    // Set by the rename and delete calls; it is reset before each row, so the check after the loop
    // sees the delete's value.
    bool ok = false;

    const struct {
        const char *operation;
        std::function<std::string()> call;
        // Rows run in order against one server, so later rows use state left by earlier ones:
        // StartSessionMAC opens "WS-1" for the polling and vote rows, and RenCourseSrvMAC renames
        // the account's course.
        QList<QPair<QString, std::string>> fields;   // as sent, in order
        std::string reply;
    } cases[] = {
        {"GetRegisteredForClickerMAC", [&] { return backEnd->getRegisteredForWebClickerId("WEB-1"); },
         {{"pVarClickerID", b64("WEB-1")}},
         "<Students><S StudentId=\"S7\" FirstName=\"Grace\" LastName=\"Hopper\" MiddleName=\"B\" "
         "WebClickerId=\"WEB-1\"/></Students>"},
        {"GetUnivMAC", [&] { return backEnd->GetUnivMAC("12345"); }, {{"pVarZipCode", b64("12345")}},
         "<Univs><U UnivName=\"State U\"/></Univs>"},
        {"FetchCourseDetailsMAC", [&] { return backEnd->fetchCourseList(email, password); },
         {{"pVarInstEmail", email}, {"pVarInstPwd", password}},
         "<InstHdr FirstName=\"Ada\" MiddleName=\"K\" LastName=\"Lovelace\"><Cd CourseName=\"Physics 101\" "
         "StartTime=\"000000\" EndTime=\"000000\" UnivName=\"State U\" Zip=\"12345\" A=\"True\"/></InstHdr>"},
        {"StartSessionMAC", [&] { return backEnd->startSession(course("Physics 101"), email, password); },
         {{"pVarInstEmail", email}, {"pVarInstPwd", password},
          {"pVarCourseDtl", b64("<Session><Cd CourseName=\"Physics 101\" StartTime=\"000000\" EndTime=\"000000\" "
                                "UnivName=\"State U\" Zip=\"12345\" Enabled=\"True\"/></Session>")}},
         "<Session ID=\"WS-1\"/>"},
        {"StartPollingMAC", [&] { return backEnd->startPolling(voteSession.get(), 1, &parameters); },
         {{"pVarCourseDtl",
           b64("<Session ID=\"WS-1\"><Poll IdX=\"2\" QuestionName=\"Question 2\" SessionPoints=\"1\" PartReq=\"1\" "
               "PerfPoints=\"1\" CorrectPoints=\"1\" PartPoints=\"1\" CapPoints=\"-1\" TimerMode=\"Down\" "
               "TimerVal=\"01:30\" AnonPoll=\"TRUE\" QuestionText=\" \" CorrectChoice=\" \" PollType=\"2\"/>"
               "</Session>")}},
         "<Ok/>"},
        {"FetchVotesMAC", [&] {
             // The vote is added inside the call, so the table can be built before any request and
             // the vote still exists when it is fetched.
             server.addVote(QStringLiteral("WS-1"), 2, QStringLiteral("dev-1"), QStringLiteral("42"));
             return backEnd->fetchVotes("WS-1", email, password);
         },
         {{"pVarInstEmail", email}, {"pVarInstPwd", password}, {"pVarSessionId", b64("WS-1")}},
         "<Votes><Poll IdX=\"2\" Vote=\"42\" StudentID=\"dev-1\"/></Votes>"},
        {"EndPollingMAC", [&] { return backEnd->stopPolling(&parameters); },
         {{"pVarCourseDtl", b64("<Session ID=\"WS-1\"><Poll IdX=\"2\"/></Session>")}}, "<Ok/>"},
        {"EndSessionMAC", [&] { return backEnd->closeSession(course("Physics 101"), email, password); },
         {{"pVarInstEmail", email}, {"pVarInstPwd", password},
          {"pVarCourseDtl", b64("<Session><Cd CourseName=\"Physics 101\" StartTime=\"000000\" EndTime=\"000000\" "
                                "UnivName=\"State U\" Zip=\"12345\" Enabled=\"True\"/></Session>")}},
         "<Closed/>"},
        {"RegisterInstructorMAC", [&] { return backEnd->registerInstructorMAC(&registration, email, password); },
         {{"pVarCourseDtl",
           b64("<InstCourseDetails><InstHdr FirstName=\"Ada\" LastName=\"Love &amp; &quot;lace&quot;\" "
               "MiddleName=\"K\"><Cd CourseName=\"Chem &lt;2>\" StartTime=\"000000\" EndTime=\"000000\" "
               "UnivName=\"State U\" Zip=\"12345\" Enabled=\"True\" Remote=\"False\"/></InstHdr>"
               "</InstCourseDetails>")},
          {"pVarInstEmail", email}, {"pVarInstPwd", password}},
         "<Success/>"},
        {"RenCourseSrvMAC", [&] { return backEnd->renameCourse(courseName, newName, email, password, ok); },
         {{"pVarInstEmail", email}, {"pVarPassword", password}, {"pVarCourseName", b64("Physics 101")},
          {"pVarCourseNewName", b64(QString::fromUtf8("Physics & \"Co\""))}},
         ""},
        {"DelCourseSrvMAC", [&] { return backEnd->deleteCourse(otherName, email, password, ok); },
         {{"pVarInstEmail", email}, {"pVarPassword", password}, {"pVarCourseName", b64("Chem <2>")}}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        ok = false;
        // Clearing first lets the size check prove that each operation sends exactly one request.
        server.clearRequests();
        EXPECT_EQ(c.call(), c.reply);
        const WebVotingTestServer::Request request = server.lastRequest();
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_EQ(request.operation, QLatin1String(c.operation));
        EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("webclicker:#e0b71fd9c2e8@").toBase64());
        EXPECT_EQ(request.header("SOAPAction"),
                  QByteArray("\"") + WebVotingServiceConstants::Namespace + c.operation + "\"");
        // An ASSERT, so that a size mismatch stops the row before the loop indexes past either
        // list.
        ASSERT_EQ(request.fields.size(), c.fields.size());
        for (int i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(request.fields[i].name, c.fields[i].first);
            EXPECT_EQ(request.fields[i].text.toStdString(), c.fields[i].second) << c.fields[i].first.toStdString();
        }
    }
    EXPECT_TRUE(ok);
    // The service's own records: the session and the rename, the registration, the deletion.
    const QList<WebVotingTestServer::Account> accounts = server.accounts();
    ASSERT_EQ(accounts.size(), 1);
    ASSERT_EQ(accounts[0].courses.size(), 1);
    EXPECT_EQ(accounts[0].courses[0].name, QString::fromUtf8("Physics & \"Co\""));
    EXPECT_EQ(server.openSessions(), QStringList{"WS-1"});
    EXPECT_TRUE(server.openPolls(QStringLiteral("WS-1")).isEmpty());
}

TEST_F(ProtocolWebClickerVuTestTest, PingsOnlyNeedAResult)
{
    EXPECT_TRUE(backEnd->pingWS());
    EXPECT_TRUE(backEnd->pingDB());
    server.setMisbehaviour(Misbehaviour::EmptyResult, 1);
    EXPECT_TRUE(backEnd->pingWS());
    EXPECT_EQ(server.lastRequest().fields.size(), 0);
}

TEST_F(ProtocolWebClickerVuTestTest, TheThreeCloudOperationsSendNothing)
{
    ErrResp resp;
    resp.errCode = 77;
    EXPECT_EQ(backEnd->sendCorrectAnswer(QStringLiteral("A"), 1, nullptr, true), "");
    EXPECT_EQ(backEnd->sendDeleteQuestion(nullptr, resp), "");
    EXPECT_EQ(backEnd->sendDeleteSession(QUuid::createUuid(), resp), "");
    EXPECT_EQ(resp.errCode, 77);
    EXPECT_TRUE(server.requests().isEmpty());
}

namespace {

// Every operation's result after a failed call, as one line of text.
QStringList failureValues(ProtocolWebClickerVuTest &backEnd, std::string &email, std::string &password)
{
    LiveVoteSession voteSession;
    SessionsParameters parameters;
    RegisterInstrParameters registration;
    std::string name = "Physics 101";
    std::string newName = "New";
    // Both flags start true, so "ok=0" in the result shows the call cleared them.
    bool deleted = true;
    bool renamed = true;
    QStringList values;
    // Each line is "name=value"; a bool argument prints as 0 or 1.
    values << QStringLiteral("pingWS=%1").arg(backEnd.pingWS());
    values << QStringLiteral("pingDB=%1").arg(backEnd.pingDB());
    values << QStringLiteral("registered=") + QString::fromStdString(backEnd.getRegisteredForWebClickerId("W"));
    // GetUnivMAC may throw, so its message is recorded instead of a value.
    try {
        values << QStringLiteral("univ=") + QString::fromStdString(backEnd.GetUnivMAC("1"));
    } catch (const WebClickerException &exception) {
        values << QStringLiteral("univ threw ") + QString::fromUtf8(exception.what());
    }
    values << QStringLiteral("courses=") + QString::fromStdString(backEnd.fetchCourseList(email, password));
    values << QStringLiteral("start=") + QString::fromStdString(backEnd.startSession(course("C"), email, password));
    values << QStringLiteral("close=") + QString::fromStdString(backEnd.closeSession(course("C"), email, password));
    values << QStringLiteral("poll=") + QString::fromStdString(backEnd.startPolling(voteSession.get(), 1, &parameters));
    values << QStringLiteral("stop=") + QString::fromStdString(backEnd.stopPolling(&parameters));
    values << QStringLiteral("votes=") + QString::fromStdString(backEnd.fetchVotes("S", email, password));
    values << QStringLiteral("register=")
                  + QString::fromStdString(backEnd.registerInstructorMAC(&registration, email, password));
    const std::string deleteReply = backEnd.deleteCourse(name, email, password, deleted);
    values << QStringLiteral("delete=%1 ok=%2").arg(QString::fromStdString(deleteReply)).arg(deleted);
    const std::string renameReply = backEnd.renameCourse(name, newName, email, password, renamed);
    values << QStringLiteral("rename=%1 ok=%2").arg(QString::fromStdString(renameReply)).arg(renamed);
    return values;
}

QStringList expectedFailures(const QString &univ)
{
    // The list is the same for every failure; only the univ line, at index 3, differs.
    return {"pingWS=0", "pingDB=0", "registered=Network error", univ, "courses=Network error", "start=", "close=",
            "poll=", "stop=", "votes=", "register=", "delete= ok=0", "rename= ok=0"};
}

} // namespace

TEST_F(ProtocolWebClickerVuTestTest, EveryOperationsFailureValueForEachMisbehaviour)
{
    const struct {
        Misbehaviour misbehaviour;
        const char *univ;
    } cases[] = {
        {Misbehaviour::Soap12Fault, "univ threw Server fault & 1.2"},
        {Misbehaviour::Soap11Fault, "univ threw Server fault & 1.1"},
        {Misbehaviour::NoResult, "univ threw "},
        {Misbehaviour::HttpError, nullptr},
        {Misbehaviour::NoReply, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.misbehaviour));
        // A fresh back end per case keeps any state from an earlier case, such as the switch to
        // SOAP 1.1 that a SOAP 1.1 reply causes, out of the next.
        auto fresh = makeBackEnd(server.endpoint());
        server.setMisbehaviour(c.misbehaviour);
        const QStringList values = failureValues(*fresh, email, password);
        // Reset right after the calls, so the server behaves normally between cases.
        server.setMisbehaviour(Misbehaviour::None);
        QStringList expected = expectedFailures(QString::fromLatin1(c.univ ? c.univ : ""));
        if (!c.univ) {   // the runtime's own text for an HTTP error or a closed connection
            ASSERT_TRUE(values.at(3).startsWith(QLatin1String("univ threw "))) << values.at(3).toStdString();
            // That text is not fixed, so after its prefix is checked it is copied into the
            // expected list.
            expected[3] = values.at(3);
        }
        EXPECT_EQ(values.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

TEST_F(ProtocolWebClickerVuTestTest, AClosedPortFailsEveryOperation)
{
    QString endpoint;
    {
        // Nothing listens on the port once its server has gone.
        WebVotingTestServer gone;
        ASSERT_TRUE(gone.listen());
        // The endpoint string outlives its server, which is destroyed at the end of this block.
        endpoint = gone.endpoint();
    }
    auto closed = makeBackEnd(endpoint);
    const QStringList values = failureValues(*closed, email, password);
    // The connection error comes from the runtime, so only the prefix is fixed and the expected
    // list is built around the actual line.
    ASSERT_TRUE(values.at(3).startsWith(QLatin1String("univ threw "))) << values.at(3).toStdString();
    const QStringList expected = expectedFailures(values.at(3));
    EXPECT_EQ(values.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(ProtocolWebClickerVuTestTest, EmptyNotBase64AndGzippedResults)
{
    std::string name = "Physics 101";
    bool ok = false;
    // The next 2 replies carry an empty result: the course list comes back empty, and deleteCourse
    // still reports success.
    server.setMisbehaviour(Misbehaviour::EmptyResult, 2);
    EXPECT_EQ(backEnd->fetchCourseList(email, password), "");
    EXPECT_EQ(backEnd->deleteCourse(name, email, password, ok), "");
    EXPECT_TRUE(ok);

    // A result that is not Base64 must not come back as raw text; at most 3 bytes are returned.
    server.setMisbehaviour(Misbehaviour::NotBase64, 1);
    const std::string garbled = backEnd->fetchVotes("WS-1", email, password);
    EXPECT_NE(garbled, "Not Base64 at all!");
    EXPECT_LE(garbled.size(), 3u);

    // A gzipped reply is decoded, and the request must have offered gzip and deflate.
    server.setMisbehaviour(Misbehaviour::Gzip, 1);
    EXPECT_EQ(backEnd->GetUnivMAC("12345"), "<Univs><U UnivName=\"State U\"/></Univs>");
    EXPECT_EQ(server.lastRequest().header("Accept-Encoding"), "gzip,deflate");
}

TEST_F(ProtocolWebClickerVuTestTest, ALateReplyEndsAtTheTimeOut)
{
    auto quick = makeBackEnd(server.endpoint(), -300000);   // 300 ms
    // The reply comes far later than any slow machine needs for the TLS
    // set-up and the time-out together, so the bound below tells a call cut
    // short from one that waited for the reply.
    server.setLateReplyMs(30000);
    server.setMisbehaviour(Misbehaviour::LateReply, 1);
    QElapsedTimer timer;
    timer.start();
    // The slow reply makes the call give up and return "Network error".
    EXPECT_EQ(quick->fetchCourseList(email, password), "Network error");
    // Taking at least 250 ms shows the call waited for about the 300 ms time-out, and taking under
    // 20 s shows it did not wait for the 30 s reply.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_GE(timer.elapsed(), 250);
}

TEST_F(ProtocolWebClickerVuTestTest, TheDefaultTimeOutIsTwoSeconds)
{
    WebVotingConnection connection;
    // The connection's own time-out default is 2, and it has a default service user.
    EXPECT_EQ(connection.m_timeout, 2);
    EXPECT_EQ(connection.m_serviceUser, "webclicker");
}

TEST_F(ProtocolWebClickerVuTestTest, TlsIsVerified)
{
    WebVotingTestServer untrusted(WebVotingTestServer::Mode::HttpsUntrusted);
    ASSERT_TRUE(untrusted.listen());
    // A certificate that is not trusted fails the ping, and the server never records a PingWS
    // call, so no request is sent.
    EXPECT_FALSE(makeBackEnd(untrusted.endpoint())->pingWS());
    EXPECT_EQ(untrusted.callCount(QStringLiteral("PingWS")), 0);

    // The certificate names 127.0.0.1 and localhost, not ::1.
    WebVotingTestServer otherName(WebVotingTestServer::Mode::Https, QHostAddress::LocalHostIPv6);
    ASSERT_TRUE(otherName.listen());
    EXPECT_FALSE(makeBackEnd(otherName.endpoint())->pingWS());
    EXPECT_EQ(otherName.callCount(QStringLiteral("PingWS")), 0);

    // The fixture server passes by IP address and by localhost, the two names on its certificate.
    EXPECT_TRUE(backEnd->pingWS());
    const QString byName = server.endpoint().replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
    EXPECT_TRUE(makeBackEnd(byName)->pingWS());
}

TEST_F(ProtocolWebClickerVuTestTest, PlainHttpOnlyToALoopbackAddress)
{
    WebVotingTestServer plain(WebVotingTestServer::Mode::PlainHttp);
    ASSERT_TRUE(plain.listen());
    EXPECT_TRUE(makeBackEnd(plain.endpoint())->pingWS());

    const struct { const char *endpoint; bool allowed; } cases[] = {
        {"https://www.halvorn.com/webservice/webvoting.asmx", true},
        {"http://127.0.0.1:8080/webservice/webvoting.asmx", true},
        {"http://localhost/webservice/webvoting.asmx", true},
        {"http://[::1]:81/x", true},
        {"http://192.0.2.7/webservice/webvoting.asmx", false},
        {"http://www.halvorn.com/webservice/webvoting.asmx", false},
        {"ftp://127.0.0.1/x", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebVotingConnection::isAllowedEndpoint(c.endpoint), c.allowed) << c.endpoint;

    // Refused before any connection is tried: the client says so itself.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(makeBackEnd(QStringLiteral("http://192.0.2.7/webservice/webvoting.asmx"))->fetchCourseList(email, password),
              "Network error");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("refused endpoint (HTTPS or a loopback address required)"), std::string::npos) << said;
}

TEST_F(ProtocolWebClickerVuTestTest, AnotherServiceAccountIsRefused)
{
    // The server now expects another service account, so the default credentials are refused.
    server.setServiceAccount(QStringLiteral("someone"), QStringLiteral("else"));
    EXPECT_FALSE(backEnd->pingWS());
    // A connection carrying the matching user and password succeeds against the same server.
    WebVotingConnection connection;
    connection.m_endpoint = server.endpoint().toStdString();
    connection.m_serviceUser = "someone";
    connection.m_servicePassword = "else";
    ProtocolWebClickerVuTest configured(connection);
    EXPECT_TRUE(configured.pingWS());
}

TEST_F(ProtocolWebClickerVuTestTest, ASoap11ReplySwitchesLaterRequestsToSoap11)
{
    // Only the first reply uses a SOAP 1.1 envelope; the second request must then be sent as SOAP
    // 1.1, with its content type and its SOAPAction header.
    server.setMisbehaviour(Misbehaviour::Soap11Envelope, 1);
    EXPECT_TRUE(backEnd->pingWS());
    EXPECT_TRUE(backEnd->pingWS());
    const QList<WebVotingTestServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].envelopeNamespace, QStringLiteral("http://www.w3.org/2003/05/soap-envelope"));
    EXPECT_EQ(requests[1].envelopeNamespace, QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    EXPECT_EQ(requests[1].header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[1].header("SOAPAction"), QByteArray("\"") + WebVotingServiceConstants::Namespace + "PingWS\"");
}

TEST_F(ProtocolWebClickerVuTestTest, CallsFromTwoThreadsNeverOverlap)
{
    std::atomic<int> failures{0};
    std::thread collector([&] {
        // Local copies, so the thread passes its own strings to fetchVotes.
        std::string e = email;
        std::string p = password;
        for (int i = 0; i < 15; ++i)
            failures += backEnd->fetchVotes("WS-1", e, p).empty() ? 1 : 0;
    });
    // The main thread pings while the collector fetches; there must be no failures, and the server
    // must record all 15 + 15 = 30 requests.
    for (int i = 0; i < 15; ++i)
        failures += backEnd->pingWS() ? 0 : 1;
    collector.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(server.requests().size(), 30);
}
