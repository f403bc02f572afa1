/*
 * Drives the generated SOAP proxy against a local WebVotingTestServer and checks what reaches the
 * wire. The checks cover names, namespace, headers, field order, escaping and reply handling.
 * ProxyContext owns the soap context and a proxy bound to it, and each test calls authenticate()
 * again before every call. The fixture's SetUp must get the server listening before any call, and
 * requests are read back through lastRequest() or requests(). serviceOperationCases() supplies one
 * entry per operation, with a call hook that runs either the plain or the twin method form.
 */
#include "serviceoperationcases.h"

#include "support/waitfor.h"
#include "support/webvotingtestserver.h"
#include "webvotingserviceconstants.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace WebVotingServiceVuTest;

namespace {

const QString ServiceNamespace = QString::fromLatin1(WebVotingServiceConstants::Namespace);

// A context set up as the back end sets up its own: verified TLS, the
// service account, short time-outs.
class ProxyContext
{
public:
    // The proxy is bound to the context member, which is declared first and so is built first. The
    // time-outs are in seconds.
    ProxyContext()
        : proxy(&context)
    {
        soap_ssl_client_context(&context, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr);
        context.connect_timeout = context.recv_timeout = context.send_timeout = 5;
    }
    // Releases what the proxy's calls allocated while the shared context still exists, since
    // members are destroyed in reverse order.
    ~ProxyContext() { proxy.destroy(); }

    // Sets the account that the TheRequestOnTheWire test sees as a Basic Authorization header.
    void authenticate()
    {
        context.userid = "webclicker";
        context.passwd = "#e0b71fd9c2e8@";
    }

    soap context;
    WebVotingServiceVuTest::ServiceSoapProxy proxy;
};

// Gives each field a distinct value so a swapped field would show. An int field gets the running
// number plus the field count: with three fields, the first int field gets 1001 + 3 = 1004 and the
// next 1005. Any other field gets "Operation.field".
QStringList valuesFor(const ServiceOperationCase &operation)
{
    QStringList values;
    int number = 1000;
    for (const QString &field : operation.fields) {
        if (field.startsWith(QLatin1String("int:")))
            values << QString::number(++number + operation.fields.size());
        else
            values << QStringLiteral("%1.%2").arg(QLatin1String(operation.operation), field);
    }
    return values;
}

// The call count is polled through waitFor, because a send-only call returns before the server has
// necessarily recorded the request.
bool waitForCalls(const WebVotingTestServer &server, const QString &operation, int count)
{
    return waitFor([&] { return server.callCount(operation) >= count; });
}

// Strips the type prefix, so "int:pVarQuestionNumber" becomes "pVarQuestionNumber".
QString fieldName(const QString &field)
{
    return field.startsWith(QLatin1String("int:")) ? field.mid(4) : field;
}

class WebVotingServiceDescription : public ::testing::Test
{
protected:
    // A failed listen aborts the test before any call is made.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    WebVotingTestServer server;
    ProxyContext client;
};

} // namespace

TEST_F(WebVotingServiceDescription, EveryOperationSendsItsFieldsInOrderInTheServiceNamespace)
{
    const QList<ServiceOperationCase> cases = serviceOperationCases();
    // Guards that the case list still covers all 54 operations.
    ASSERT_EQ(cases.size(), 54);
    const std::string endpoint = server.endpoint().toStdString();
    for (const ServiceOperationCase &operation : cases) {
        const QStringList values = valuesFor(operation);
        // Both the plain method and its twin, traced with a trailing underscore, must produce the
        // same request.
        for (const bool twin : {false, true}) {
            SCOPED_TRACE(std::string(operation.operation) + (twin ? "_" : ""));
            // Clearing first makes lastRequest the one this call sent.
            server.clearRequests();
            client.authenticate();
            EXPECT_EQ(operation.call(client.proxy, endpoint.c_str(), values, twin), 0);
            const WebVotingTestServer::Request request = server.lastRequest();
            EXPECT_EQ(request.operation, QLatin1String(operation.operation));
            EXPECT_EQ(request.operationNamespace, ServiceNamespace);
            EXPECT_EQ(request.operationQualifiedName,
                      QStringLiteral("WebVotingServiceVuTest1:") + QLatin1String(operation.operation));
            // The action is the namespace joined to the operation name, quoted in SOAPAction and
            // repeated in the Content-Type action parameter.
            EXPECT_EQ(request.header("SOAPAction"), "\"" + ServiceNamespace.toUtf8() + operation.operation + "\"");
            EXPECT_EQ(request.header("Content-Type"), "application/soap+xml; charset=utf-8; action=\""
                                                          + ServiceNamespace.toUtf8() + operation.operation + "\"");
            // An ASSERT here stops the loop below from indexing past the recorded fields.
            ASSERT_EQ(request.fields.size(), operation.fields.size());
            for (int i = 0; i < request.fields.size(); ++i) {
                EXPECT_EQ(request.fields[i].name, fieldName(operation.fields[i]));
                EXPECT_EQ(request.fields[i].namespaceUri, ServiceNamespace);
                EXPECT_EQ(request.fields[i].text, values[i]);
            }
        }
    }
}

TEST_F(WebVotingServiceDescription, TwinMethodsSendTheSameBytes)
{
    const std::string endpoint = server.endpoint().toStdString();
    // Requests are not cleared here, so the last two recorded are this operation's plain call and
    // twin call.
    for (const ServiceOperationCase &operation : serviceOperationCases()) {
        const QStringList values = valuesFor(operation);
        client.authenticate();
        operation.call(client.proxy, endpoint.c_str(), values, false);
        client.authenticate();
        operation.call(client.proxy, endpoint.c_str(), values, true);
        const QList<WebVotingTestServer::Request> requests = server.requests();
        ASSERT_GE(requests.size(), 2);
        const auto &first = requests[requests.size() - 2];
        const auto &twin = requests.last();
        EXPECT_EQ(first.requestLine, twin.requestLine) << operation.operation;
        EXPECT_EQ(first.headers, twin.headers) << operation.operation;
        EXPECT_EQ(first.body, twin.body) << operation.operation;
    }
}

TEST_F(WebVotingServiceDescription, TheRequestOnTheWire)
{
    client.authenticate();
    // Only the email and session id pointers are set. The password pointer stays null, which the
    // check below uses.
    _WebVotingServiceVuTest1__FetchVotesMAC request;
    _WebVotingServiceVuTest1__FetchVotesMACResponse response;
    std::string email = "YUBiLmM=";
    std::string session = "a<b&c";
    request.pVarInstEmail = &email;
    request.pVarSessionId = &session;
    const std::string endpoint = server.endpoint().toStdString();
    EXPECT_EQ(client.proxy.FetchVotesMAC(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    const WebVotingTestServer::Request sent = server.lastRequest();
    EXPECT_EQ(sent.requestLine, "POST /webservice/webvoting.asmx HTTP/1.1");
    // The header set and order are exact, and Content-Length must equal the body's byte count.
    EXPECT_EQ(sent.headerNames(), (QStringList{"Host", "User-Agent", "Content-Type", "Content-Length", "Connection",
                                               "Accept-Encoding", "Authorization", "SOAPAction"}));
    EXPECT_EQ(sent.header("User-Agent"), "gSOAP/2.8");
    EXPECT_EQ(sent.header("Connection"), "close");
    EXPECT_EQ(sent.header("Content-Length").toInt(), sent.body.size());
    EXPECT_EQ(sent.header("Authorization"), "Basic " + QByteArray("webclicker:#e0b71fd9c2e8@").toBase64());
    EXPECT_TRUE(sent.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope"));
    EXPECT_FALSE(sent.body.contains("SOAP-ENV:Header"));
    EXPECT_FALSE(sent.body.contains("xsi:type"));
    // An unset string field sends no element; special characters are escaped.
    EXPECT_FALSE(sent.hasField("pVarInstPwd"));
    EXPECT_EQ(sent.field("pVarSessionId"), QStringLiteral("a<b&c"));
    EXPECT_TRUE(sent.body.contains("a&lt;b&amp;c"));
}

TEST_F(WebVotingServiceDescription, AnExplicitEndpointStaysForLaterCalls)
{
    const std::string endpoint = server.endpoint().toStdString();
    _WebVotingServiceVuTest1__PingWS request;
    _WebVotingServiceVuTest1__PingWSResponse response;
    client.authenticate();
    ASSERT_EQ(client.proxy.PingWS(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    client.authenticate();
    // This overload takes no endpoint, so the server being reached shows that the proxy kept the
    // one given by the first call.
    EXPECT_EQ(client.proxy.PingWS(&request, response), SOAP_OK);
    EXPECT_EQ(server.callCount("PingWS"), 2);
}

TEST_F(WebVotingServiceDescription, TheDefaultEndpointIsTheServicesHttpsAddress)
{
    WebVotingServiceVuTest::ServiceSoapProxy fresh;
    // A proxy with no call made yet holds no endpoint; the constant is checked only for its https
    // scheme and path.
    EXPECT_EQ(fresh.soap_endpoint, nullptr);
    const std::string expected = WebVotingServiceConstants::Endpoint;
    EXPECT_EQ(expected.rfind("https://", 0), 0u);
    EXPECT_NE(expected.find("/webservice/webvoting.asmx"), std::string::npos);
}

TEST_F(WebVotingServiceDescription, SendingWithoutAResponseRecordReadsNoReply)
{
    // The generator's form of a call without a response record: send only.
    client.authenticate();
    _WebVotingServiceVuTest1__PingDB request;
    const std::string endpoint = server.endpoint().toStdString();
    // The request is sent without a reply being read, so the socket is closed by hand and the
    // server's record is awaited.
    EXPECT_EQ(client.proxy.send_PingDB(endpoint.c_str(), nullptr, &request), SOAP_OK);
    client.proxy.soap_close_socket();
    EXPECT_TRUE(waitForCalls(server, "PingDB", 1));
}

TEST_F(WebVotingServiceDescription, EditProfileStudentKeepsItsUnderscoreOnTheWire)
{
    client.authenticate();
    // The generated _USCORE names become a plain underscore in the operation name and action.
    _WebVotingServiceVuTest1__EditProfile_USCOREStudent request;
    _WebVotingServiceVuTest1__EditProfile_USCOREStudentResponse response;
    std::string details = "d";
    request.pVarStudentDetails = &details;
    const std::string endpoint = server.endpoint().toStdString();
    server.setReplyDocument("EditProfile_Student", "edited");
    ASSERT_EQ(client.proxy.EditProfile_USCOREStudent(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    ASSERT_NE(response.EditProfile_USCOREStudentResult, nullptr);
    // The result is the Base64 form of the reply document set on the server.
    EXPECT_EQ(*response.EditProfile_USCOREStudentResult, QByteArray("edited").toBase64().toStdString());
    const WebVotingTestServer::Request sent = server.lastRequest();
    EXPECT_EQ(sent.operation, QStringLiteral("EditProfile_Student"));
    EXPECT_EQ(sent.header("SOAPAction"), "\"" + ServiceNamespace.toUtf8() + "EditProfile_Student\"");
}

TEST_F(WebVotingServiceDescription, SetAnswerSrvAlwaysSendsItsQuestionNumber)
{
    client.authenticate();
    _WebVotingServiceVuTest1__SetAnswerSrv request;
    _WebVotingServiceVuTest1__SetAnswerSrvResponse response;
    const std::string endpoint = server.endpoint().toStdString();
    // Even with nothing set, the request holds pVarQuestionNumber as "0", which suggests a plain
    // int field rather than a pointer.
    ASSERT_EQ(client.proxy.SetAnswerSrv(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    const WebVotingTestServer::Request sent = server.lastRequest();
    ASSERT_EQ(sent.fields.size(), 1);
    EXPECT_EQ(sent.fields[0].name, QStringLiteral("pVarQuestionNumber"));
    EXPECT_EQ(sent.fields[0].text, QStringLiteral("0"));
}

TEST_F(WebVotingServiceDescription, ASoap11ReplyIsAccepted)
{
    const std::string endpoint = server.endpoint().toStdString();
    _WebVotingServiceVuTest1__PingWS request;
    _WebVotingServiceVuTest1__PingWSResponse response;
    // The count 1 limits the misbehaviour to one reply. A context version of 1 afterwards shows
    // the proxy took the SOAP 1.1 envelope.
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::Soap11Envelope, 1);
    client.authenticate();
    ASSERT_EQ(client.proxy.PingWS(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    ASSERT_NE(response.PingWSResult, nullptr);
    EXPECT_EQ(client.context.version, 1);
}

TEST_F(WebVotingServiceDescription, AReplyWithoutResultLeavesTheResultNull)
{
    const std::string endpoint = server.endpoint().toStdString();
    _WebVotingServiceVuTest1__PingWS request;
    _WebVotingServiceVuTest1__PingWSResponse response;
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::NoResult, 1);
    client.authenticate();
    // A reply with no result element still returns SOAP_OK, so callers must check the result
    // pointer for null.
    EXPECT_EQ(client.proxy.PingWS(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
    EXPECT_EQ(response.PingWSResult, nullptr);
}
