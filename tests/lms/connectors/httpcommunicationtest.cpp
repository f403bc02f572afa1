#include "lmscoursefixture.h"
#include "lms/connectors/httpcommunication.h"
#include "lms/connectors/moodlesakaiintegrator.h"
#include "support/localhttpsserver.h"
#include "support/lmspluginserver.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
// A connector that only writes down what its transport delivers.
class RecordingConnector final : public MoodleSakaiIntegrator
{
public:
    RecordingConnector()
        : MoodleSakaiIntegrator(nullptr, AdminWizardConfig(), 0, nullptr, Flavour())
    {
    }
    const QString processResponse(QString text) override { return text; }
    void requestFinished(QString reply) override { finished << reply; }
    void requestFinishedWithErr(QNetworkReply::NetworkError code, QString text) override
    {
        failed << qMakePair(code, text);
    }
    QStringList finished;
    QList<QPair<QNetworkReply::NetworkError, QString>> failed;
};

LocalHttpResponse answer(int status, QByteArray reason, QByteArray body)
{
    LocalHttpResponse response;
    response.status = status;
    response.reasonPhrase = reason;
    response.body = body;
    return response;
}

const QMap<QString, QString> noFields;

QString url(const LocalHttpsServer &server, const QString &path)
{
    return server.baseUrl().toString() + path;
}
} // namespace

TEST(HttpCommunication, WaitingFormPostKeepsStatusReasonAndBody)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &request) {
        if (request.path == QLatin1String("/refuse"))
            return answer(403, "Forbidden", "no");
        return answer(200, "Fine", "Ol\xc3\xa1 \xc3\xa9l\xc3\xa8ve");
    });
    ASSERT_TRUE(server.listen());

    HttpCommunication http;
    EXPECT_EQ(http.post(url(server, "/refuse"), noFields, QString(), nullptr), QStringLiteral("Forbidden"));
    EXPECT_EQ(http.m_statusCode, 403);
    EXPECT_TRUE(http.m_replyText.isEmpty());

    EXPECT_EQ(http.post(url(server, "/ok"), noFields, QString(), nullptr), QStringLiteral("Fine"));
    EXPECT_EQ(http.m_statusCode, 200);
    EXPECT_EQ(http.m_replyText, QStringLiteral("Olá élève"));
}

TEST(HttpCommunication, FormIsPercentEncodedInKeyOrderAndRawBodyWins)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) { return answer(200, QByteArray(), QByteArray()); });
    ASSERT_TRUE(server.listen());

    HttpCommunication http;
    http.post(url(server, "/form"),
              {{"b", "plain-Value_1.~"}, {"a", "p&ss=w+rd /é"}, {"_key", "abc|123"}}, QString(), nullptr);
    http.post(url(server, "/raw"), {{"a", "1"}}, QStringLiteral("text/plain"), nullptr, QStringLiteral("raw body"));
    http.post(url(server, "/blank"), {{"a", "1"}}, QString(), nullptr, QStringLiteral("   "));

    const QList<LocalHttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].body, QByteArray("_key=abc%7C123&a=p%26ss%3Dw%2Brd%20%2F%C3%A9&b=plain-Value_1.~"));
    EXPECT_EQ(LmsPluginServer::decodeForm(requests[0].body).value("a"), QStringLiteral("p&ss=w+rd /é"));
    EXPECT_EQ(requests[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[1].body, QByteArray("raw body"));
    EXPECT_EQ(requests[1].headers.value("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(requests[2].body, QByteArray("a=1"));
}

TEST(HttpCommunication, ReceiverModeReturnsAtOnceAndDeliversToTheConnector)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &request) {
        return request.path == QLatin1String("/fail") ? answer(500, "Broken", "x") : answer(200, "OK", "body");
    });
    ASSERT_TRUE(server.listen());

    RecordingConnector connector;
    HttpCommunication http;
    EXPECT_EQ(http.post(url(server, "/ok"), noFields, QString(), &connector), QStringLiteral("504"));
    ASSERT_TRUE(waitFor([&] { return connector.finished.size() == 1; }));
    EXPECT_EQ(connector.finished.value(0), QStringLiteral("body"));

    http.post(url(server, "/fail"), noFields, QString(), &connector);
    ASSERT_TRUE(waitFor([&] { return connector.failed.size() == 1; }));
    EXPECT_EQ(connector.failed[0].second, HttpCommunication::HTTP_Upload_ErrorMessage_Default);
    EXPECT_EQ(http.m_statusCode, 500);
    EXPECT_EQ(http.m_returnData, QStringLiteral("Broken"));
    EXPECT_EQ(connector.finished.size(), 1);
}

TEST(HttpCommunication, PutGetAndHeaders)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &request) {
        LocalHttpResponse response = answer(200, "OK", request.method + " " + request.query.toString(QUrl::FullyEncoded).toUtf8());
        response.headers << qMakePair(QByteArray("Link"), QByteArray("<a>; rel=next, <b>; rel=last"));
        return response;
    });
    ASSERT_TRUE(server.listen());

    RecordingConnector connector;
    HttpCommunication http;
    http.put(url(server, "/put"), QStringLiteral("tok en"), {{"x", "1"}}, QString(), &connector);
    ASSERT_TRUE(waitFor([&] { return connector.finished.size() == 1; }));
    http.put(url(server, "/put"), QStringLiteral("  "), {{"x", "1"}}, QStringLiteral("application/json"), &connector);
    ASSERT_TRUE(waitFor([&] { return connector.finished.size() == 2; }));
    const QList<LocalHttpRequest> puts = server.requests();
    EXPECT_EQ(puts[0].headers.value("authorization"), QByteArray("Bearer tok en"));
    EXPECT_EQ(puts[0].headers.value("host"), HttpCommunication::getHostName(url(server, "/put")).toUtf8());
    EXPECT_FALSE(puts[1].headers.contains("authorization"));
    EXPECT_EQ(puts[1].headers.value("content-type"), QByteArray("application/json"));

    http.get(url(server, "/get?old=1"), QString(), {{"b", "2"}, {"a", "x y"}}, QStringLiteral("Link"));
    EXPECT_EQ(http.m_replyText, QStringLiteral("GET a=x%20y&b=2"));
    EXPECT_EQ(http.m_headerValues, (QList<QString>{"<a>; rel=next", " <b>; rel=last"}));
    http.get(url(server, "/get"), QString(), QStringLiteral("Missing"));
    EXPECT_EQ(http.m_headerValues, QList<QString>{QString()});
}

TEST(HttpCommunication, HostNamesAndRegistrationBase)
{
    const struct { const char *url; const char *host; } cases[] = {
        {"https://lms.example.edu:8443/moodle/x", "lms.example.edu:8443"},
        {"http://lms.example.edu/", "lms.example.edu"},
        {"lms.example.edu/path", "lms.example.edu"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HttpCommunication::getHostName(QString::fromUtf8(c.url)), QString::fromUtf8(c.host)) << c.url;

    LmsCourseFixture course(6);
    course.writeGlobalConfig(false, QStringLiteral(""), false);
    EXPECT_EQ(HttpCommunication::getCombinedRegistrationServerBase(),
              QStringLiteral("http://") + HttpCommunication::defaultCombinedRegistrationServerHost);
    course.writeGlobalConfig(false, QStringLiteral("reg.example.org"), true);
    EXPECT_EQ(HttpCommunication::getCombinedRegistrationServerBase(), QStringLiteral("https://reg.example.org"));
}

TEST(HttpCommunication, RegistrationSearchEscapesAndTakesTheTokenFromTheSettings)
{
    LmsCourseFixture course(5);
    LmsPluginServer server;
    ASSERT_TRUE(server.listen());
    server.setRegistrationRecords("[{\"clickerId\":\"1A2B3C8D\"}]");

    course.writeGlobalConfig(false, server.registrationHost());
    const QString plain = HttpCommunication::registrationSearchText(QStringLiteral("\"s1\",\"s2\""),
                                                                    QStringLiteral("https://lms.example.edu"));
    EXPECT_EQ(plain, QStringLiteral("{\"authentication\":\"Qw4TpZr8Vn2sYcKj\",\"lastName\":null,\"studentId\":null,"
                                    "\"studentIdList\":[\"s1\",\"s2\"],\"email\":null,"
                                    "\"addURL\":\"https://lms.example.edu\"}"));
    EXPECT_EQ(HttpCommunication::combinedRegistrationPostJSON.size(), 127);

    course.writeGlobalConfig(false, server.registrationHost(), true, QStringLiteral("fresh-token"));
    HttpCommunication http;
    const QString ids = HttpCommunication::registrationIdList({QStringLiteral("a\"b"), QStringLiteral("c")});
    EXPECT_EQ(ids, QStringLiteral("\"a\\\"b\",\"c\""));
    {
        LogCapture log;
        http.post(QStringLiteral("https://lms\"x.edu"), ids, QStringLiteral(" 7.1 "), nullptr);
        EXPECT_FALSE(log.contains(QStringLiteral("fresh-token")));
    }
    EXPECT_EQ(http.m_replyText, QStringLiteral("[{\"clickerId\":\"1A2B3C8D\"}]"));
    const QList<LmsPluginRequest> seen = server.requestsTo(HttpCommunication::combinedRegistrationPostURL);
    ASSERT_EQ(seen.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(seen[0].rawBody).object();
    EXPECT_EQ(body.value("authentication").toString(), QStringLiteral("fresh-token"));
    EXPECT_EQ(body.value("addURL").toString(), QStringLiteral("https://lms\"x.edu"));
    EXPECT_EQ(body.value("studentIdList").toArray().at(0).toString(), QStringLiteral("a\"b"));
    bool agent = false;
    for (const auto &header : seen[0].headers)
        agent = agent || (header.first == "User-Agent" && header.second == "tallyo 7.1");
    EXPECT_TRUE(agent);
}

TEST(HttpCommunication, UntrustedCertificateFailsBeforeTheServerSeesARequest)
{
    LocalHttpsServer server(LocalHttpsServer::Mode::HttpsUntrusted);
    server.setHandler([](const LocalHttpRequest &) { return answer(200, "OK", "secret"); });
    ASSERT_TRUE(server.listen());

    HttpCommunication http;
    EXPECT_EQ(http.post(url(server, "/x"), QMap<QString, QString>{{"_password", "pw"}}, QString(), nullptr), QString());
    EXPECT_EQ(http.m_statusCode, 0);
    EXPECT_TRUE(http.m_replyText.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpCommunication, SilentServerEndsTheWaitAfterTheTransferTimeOut)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse response;
        response.noAnswer = true;
        return response;
    });
    ASSERT_TRUE(server.listen());

    RecordingConnector connector;
    HttpCommunication http;
    http.setTransferTimeout(200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(http.post(url(server, "/silent"), noFields, QString(), nullptr), QString());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(http.m_statusCode, 0);

    http.post(url(server, "/silent"), noFields, QString(), &connector);
    ASSERT_TRUE(waitFor([&] { return connector.failed.size() == 1; }, 5000));
    EXPECT_EQ(connector.failed[0].first, QNetworkReply::TimeoutError);
}

TEST(HttpCommunication, ARequestStartedDuringAnothersWaitKeepsItsOwnReply)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &request) {
        LocalHttpResponse response = request.path == QLatin1String("/slow") ? answer(403, "Forbidden", "")
                                                                            : answer(200, "Quick", "quick body");
        if (request.path == QLatin1String("/slow"))
            response.delayMs = 300;
        return response;
    });
    ASSERT_TRUE(server.listen());

    HttpCommunication outer;
    HttpCommunication inner;
    QString innerPhrase;
    QTimer::singleShot(50, [&] { innerPhrase = inner.post(url(server, "/quick"), noFields, QString(), nullptr); });
    EXPECT_EQ(outer.post(url(server, "/slow"), noFields, QString(), nullptr), QStringLiteral("Forbidden"));
    EXPECT_EQ(outer.m_statusCode, 403);
    EXPECT_EQ(innerPhrase, QStringLiteral("Quick"));
    EXPECT_EQ(inner.m_replyText, QStringLiteral("quick body"));
    EXPECT_EQ(inner.m_statusCode, 200);
}

TEST(HttpCommunication, DroppedConnectionCountsAsNoReply)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse response;
        response.dropConnection = true;
        return response;
    });
    ASSERT_TRUE(server.listen());
    HttpCommunication http;
    EXPECT_EQ(http.post(url(server, "/drop"), noFields, QString(), nullptr), QString());
    EXPECT_EQ(http.m_statusCode, 0);
}

TEST(HttpCommunication, LogLinesMaskSecrets)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) { return answer(401, "Unauthorized", ""); });
    ASSERT_TRUE(server.listen());
    LogCapture log;
    HttpCommunication http;
    http.post(url(server, "/x"), {{"_password", "Secr3t&pw"}, {"_key", "deadbeef|1"}, {"_login", "teacher"}},
              QString(), nullptr);
    RecordingConnector connector;
    http.put(url(server, "/put?access_token=T0KEN"), QStringLiteral("B3arer"), {{"password", "pw2"}}, QString(),
             &connector);
    ASSERT_TRUE(waitFor([&] { return connector.failed.size() == 1; }));
    http.postSoap(url(server, "/soap"), QStringLiteral("<Envelope><InstructorKey>K3y</InstructorKey></Envelope>"));
    EXPECT_TRUE(log.contains(QStringLiteral("teacher")));
    for (const char *secret : {"Secr3t", "deadbeef", "T0KEN", "B3arer", "pw2", "K3y"})
        EXPECT_FALSE(log.contains(QString::fromUtf8(secret))) << secret;
}
