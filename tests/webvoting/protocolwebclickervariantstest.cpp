/*
 * Runs the production and development web-clicker protocol variants against a local
 * WebVotingTestServer. Complete fills in the two operations the variants leave abstract by
 * forwarding to helpers on the base. Each test then starts a session, fetches a vote and makes
 * other calls, and checks the headers and namespaces the server recorded and the values returned
 * after the server answers with a SOAP 1.2 fault. The production variant sends Basic authorization
 * and returns decoded replies. The development variant uses plain HTTP with no service account and
 * returns votes still Base64.
 */
#include "core/webservercourse.h"
#include "support/webvotingtestserver.h"
#include "webvoting/protocolwebclickerdev.h"
#include "webvoting/protocolwebclickerprod.h"
#include "webvoting/webclickerexception.h"
#include "webvotingserviceconstants.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

// The two variants leave two operations to a subclass; these supply them as
// the live back end does.
template <class Variant>
class Complete final : public Variant
{
public:
    using Variant::Variant;
    std::string getRegisteredForWebClickerId(const std::string &id) override { return this->registeredLookup(id); }
    std::string deleteCourse(std::string &name, std::string &email, std::string &password, bool &ok) override
    {
        return this->deleteCourseCall(name, email, password, ok);
    }
    using Variant::deleteCourse;
};

// Only the endpoint is set; every other connection field keeps its default.
WebVotingConnection connectionTo(const WebVotingTestServer &server)
{
    WebVotingConnection connection;
    connection.m_endpoint = server.endpoint().toStdString();
    return connection;
}

// One account with a single course whose fields match those of physics().
WebVotingTestServer::Account account()
{
    WebVotingTestServer::Account account;
    account.email = QStringLiteral("ada@example.edu");
    account.password = QStringLiteral("pw");
    account.courses.append({QStringLiteral("Physics 101"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                            QString()});
    return account;
}

WebServerCourse physics()
{
    return WebServerCourse(QStringLiteral("Physics 101"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
                           true, true, 1, QStringLiteral("A"), QStringLiteral("A"));
}

} // namespace

TEST(ProtocolWebClickerProd, RunsAgainstTheServiceOverTheSoap12Binding)
{
    WebVotingTestServer server;
    ASSERT_TRUE(server.listen());
    server.addAccount(account());
    Complete<ProtocolWebClickerProd> backEnd(connectionTo(server));
    // Credentials are passed in Base64 form, as the back end sends them.
    std::string email = "YWRhQGV4YW1wbGUuZWR1";
    std::string password = "cHc=";

    EXPECT_TRUE(backEnd.pingWS());
    EXPECT_EQ(backEnd.startSession(physics(), email, password), "<Session ID=\"WS-1\"/>");
    server.addVote(QStringLiteral("WS-1"), 1, QStringLiteral("dev"), QStringLiteral("A"));
    EXPECT_EQ(backEnd.fetchVotes("WS-1", email, password),
              "<Votes><Poll IdX=\"1\" Vote=\"A\" StudentID=\"dev\"/></Votes>");
    std::string name = "Physics 101";
    // The three-argument deleteCourse returns an empty reply, and the server's own record shows
    // the course gone.
    EXPECT_EQ(backEnd.deleteCourse(name, email, password), "");
    EXPECT_TRUE(server.accounts().first().courses.isEmpty());
    // A clicker ID with no registered students yields an empty Students element.
    EXPECT_EQ(backEnd.getRegisteredForWebClickerId("W"), "<Students/>");

    for (const WebVotingTestServer::Request &request : server.requests()) {
        EXPECT_EQ(request.envelopeNamespace, QStringLiteral("http://www.w3.org/2003/05/soap-envelope"));
        EXPECT_EQ(request.operationNamespace, QLatin1String(WebVotingServiceConstants::Namespace));
        // SOAPAction is the service namespace followed by the operation name, in quotes.
        EXPECT_EQ(request.header("SOAPAction"),
                  QByteArray("\"") + WebVotingServiceConstants::Namespace + request.operation.toUtf8() + "\"");
        EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("webclicker:#e0b71fd9c2e8@").toBase64());
    }
    // The last request was the registered lookup, and its clicker ID field is sent Base64-encoded.
    EXPECT_EQ(server.lastRequest().field(QStringLiteral("pVarClickerID")), QStringLiteral("Vw=="));

    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::Soap12Fault);
    // The same fault gives a different value per operation: an empty string, an exception,
    // "Network error", or an empty reply with ok cleared.
    EXPECT_EQ(backEnd.fetchCourseList(email, password), "");
    EXPECT_THROW(backEnd.GetUnivMAC("1"), WebClickerException);
    EXPECT_EQ(backEnd.getRegisteredForWebClickerId("W"), "Network error");
    bool ok = true;
    EXPECT_EQ(backEnd.deleteCourse(name, email, password, ok), "");
    EXPECT_FALSE(ok);
    // The built-in production endpoint points at the service path.
    EXPECT_NE(std::string(WebVotingServiceConstants::ProdEndpoint).find("/tallyo_web_voting/webvoting.asmx"),
              std::string::npos);
}

TEST(ProtocolWebClickerDev, RunsAgainstAPlainLoopbackServiceWithoutAccount)
{
    WebVotingTestServer server(WebVotingTestServer::Mode::PlainHttp);
    ASSERT_TRUE(server.listen());
    // An empty service account makes the server accept requests that carry no Authorization
    // header.
    server.setServiceAccount(QString(), QString());
    server.addAccount(account());
    Complete<ProtocolWebClickerDev> backEnd(connectionTo(server));
    std::string email = "YWRhQGV4YW1wbGUuZWR1";
    std::string password = "cHc=";

    EXPECT_TRUE(backEnd.pingWS());
    EXPECT_EQ(backEnd.startSession(physics(), email, password), "<Session ID=\"WS-1\"/>");
    server.addVote(QStringLiteral("WS-1"), 1, QStringLiteral("dev"), QStringLiteral("A"));
    // Votes come back as the service sent them, still Base64.
    EXPECT_EQ(backEnd.fetchVotes("WS-1", email, password),
              QByteArray("<Votes><Poll IdX=\"1\" Vote=\"A\" StudentID=\"dev\"/></Votes>").toBase64().toStdString());
    for (const WebVotingTestServer::Request &request : server.requests()) {
        EXPECT_TRUE(request.header("Authorization").isEmpty());
        EXPECT_EQ(request.operationNamespace, QLatin1String(WebVotingServiceConstants::Namespace));
    }

    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::Soap12Fault);
    // Against the same fault, this variant returns "Network error" from fetchCourseList and an
    // empty string from GetUnivMAC, where the production variant returns an empty string and
    // throws.
    EXPECT_EQ(backEnd.fetchCourseList(email, password), "Network error");
    EXPECT_EQ(backEnd.GetUnivMAC("1"), "");

    // The built-in development endpoint must itself be plain HTTP on a loopback address, and so
    // must pass isAllowedEndpoint.
    const QUrl builtIn(QString::fromLatin1(WebVotingServiceConstants::DevEndpoint));
    EXPECT_EQ(builtIn.scheme(), QStringLiteral("http"));
    EXPECT_TRUE(QHostAddress(builtIn.host()).isLoopback());
    EXPECT_TRUE(WebVotingConnection::isAllowedEndpoint(WebVotingServiceConstants::DevEndpoint));
}
