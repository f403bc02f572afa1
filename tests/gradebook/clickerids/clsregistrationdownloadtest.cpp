#include "gradebook/clickerids/clsregistrationdownload.h"
#include "registrationfixture.h"
#include "support/waitfor.h"

#include <QSignalSpy>
#include <QTcpServer>

namespace {

LocalHttpResponse json(const QByteArray &body)
{
    LocalHttpResponse response;
    response.body = body;
    return response;
}

LocalHttpResponse text(const QByteArray &body, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    LocalHttpResponse response;
    response.contentType = "text/plain";
    response.body = body;
    response.headers = headers;
    return response;
}

} // namespace

class RegistrationClientTest : public RegistrationFixture
{
protected:
    ClsRegistrationDownload &client()
    {
        if (!m_client) {
            m_client = std::make_unique<ClsRegistrationDownload>(nullptr, nullptr, &settings, &variables, true);
            m_spy = std::make_unique<QSignalSpy>(m_client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
        }
        return *m_client;
    }

    // Looks one ID up and waits for its end; returns the result.
    int lookUp(const QString &id, int timeoutMs = 10000)
    {
        client();
        const int before = m_spy->count();
        client().downloadRegistration(id);
        if (!waitFor([&] { return m_spy->count() > before; }, timeoutMs))
            return 99;
        return m_spy->last().at(0).toInt();
    }

    int signalCount() const { return m_spy ? m_spy->count() : 0; }

    std::unique_ptr<ClsRegistrationDownload> m_client;
    std::unique_ptr<QSignalSpy> m_spy;
};

TEST_F(RegistrationClientTest, JsonServiceGetsThePaddedIdAndTheUserAgent)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) {
        return json(R"([{"firstName":"Ann","lastName":"Lee","studentId":"S1","clickerId":"000012AB",
                        "disableFlag":false,"dateAdded":0},
                       {"firstName":"Bo","lastName":"Ray","studentId":7,"clickerId":"12AB","disableFlag":true}])");
    });
    ASSERT_TRUE(server.listen());
    useService(server);

    ASSERT_EQ(lookUp(QStringLiteral("#12AB")), 0);
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpRequest request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.path, QStringLiteral("/v1/registration/info/clicker"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("clickerId")), QStringLiteral("000012AB"));
    EXPECT_EQ(request.headers.value("user-agent"), QByteArray("tallyo 7.13.0"));
    EXPECT_EQ(client().queryID(), QStringLiteral("000012AB"));
    EXPECT_EQ(client().getClickerIDList(), (QStringList{"000012AB", "12AB"}));
    EXPECT_EQ(client().getStudentIDList(), (QStringList{"S1", ""}));
    EXPECT_EQ(client().getStudentFirstNameList(), (QStringList{"Ann", "Bo"}));
    EXPECT_EQ(client().getStudentLastNameList(), (QStringList{"Lee", "Ray"}));
    EXPECT_EQ(client().getStudentMiddleNameList(), (QStringList{"", ""}));
}

TEST_F(RegistrationClientTest, JsonRepliesWithoutRegistrationsEndWithZero)
{
    for (const QByteArray &body : {QByteArray("[]"), QByteArray(R"({"clickerId":"00000001"})"),
                                   QByteArray("not json")}) {
        LocalHttpsServer server;
        server.setHandler([body](const LocalHttpRequest &) { return json(body); });
        ASSERT_TRUE(server.listen());
        useService(server);
        EXPECT_EQ(lookUp(QStringLiteral("00000001")), 0) << body.constData();
        EXPECT_TRUE(client().getClickerIDList().isEmpty()) << body.constData();
        EXPECT_TRUE(client().getStudentIDList().isEmpty());
    }
}

TEST_F(RegistrationClientTest, ProcessJsonResponseFillsTheRecordAndTheSevenCharacterRule)
{
    StudentDetails::StudentRegistrationInfo record;
    client().processJsonResponse(QStringLiteral(R"([{"clickerId":"1234567","email":"a@b.c","countryCode":"US",
        "addURL":"u","dateAdded":86400000,"dateUpdated":5,"dateDisabled":6,"disableFlag":true}])"),
                                 record);
    EXPECT_EQ(client().getClickerIDList(), QStringList{"01234567"});
    EXPECT_EQ(record.email, QStringLiteral("a@b.c"));
    EXPECT_EQ(record.countryCode, QStringLiteral("US"));
    EXPECT_EQ(record.addURL, QStringLiteral("u"));
    EXPECT_TRUE(record.disableFlag);
    EXPECT_EQ(record.dateUpdated, 5);
    EXPECT_EQ(record.dateDisabled, 6);
    EXPECT_EQ(record.dateAddedText, QStringLiteral("January 2, 1970"));
}

TEST_F(RegistrationClientTest, LookupAddressFollowsTheSettings)
{
    struct Case
    {
        QString lmsAddress;
        bool secure;
        QString expected;
        bool json;
    };
    const QList<Case> cases = {
        {QString(), true, "https://registration.nimbo.halvorn.com/v1/registration/info/clicker?clickerId=", true},
        {QString(), false, "http://registration.nimbo.halvorn.com/v1/registration/info/clicker?clickerId=", true},
        {"   ", true, "https://registration.nimbo.halvorn.com/v1/registration/info/clicker?clickerId=", true},
        {"SQLhttp://lms.example/reg?id=", true, "http://lms.example/reg?id=", false},
        {"sqlhttp://lms.example/reg?id=", true, "http://lms.example/reg?id=", false},
        {"SqLhttp://lms.example/reg?id=", true, "http://lms.example/reg?id=", false},
        {"http://lms.example/reg?id=", true, "http://lms.example/reg?id=", false},
    };
    setGlobal(QStringLiteral("registrationHost"), QString());
    for (const Case &c : cases) {
        settings.setLMSWebAddress(c.lmsAddress);
        setGlobal(QStringLiteral("registrationSecure"), c.secure ? "true" : "false");
        ClsRegistrationDownload fresh(nullptr, nullptr, &settings, &variables, true);
        EXPECT_EQ(fresh.connectToURL(), c.expected) << c.lmsAddress.toStdString();
        EXPECT_EQ(fresh.jsonReply(), c.json) << c.lmsAddress.toStdString();
    }
}

TEST_F(RegistrationClientTest, IdsThatNoServiceCanAnswerEndAtOnceWithNothing)
{
    for (const QString &id : {QString(), QStringLiteral("###"), QStringLiteral("1234567890"),
                              QString(20, QLatin1Char('A')), QString(37, QLatin1Char('A'))}) {
        client();
        const int before = signalCount();
        client().downloadRegistration(id);
        ASSERT_EQ(signalCount(), before + 1) << id.toStdString();
        EXPECT_EQ(m_spy->last().at(0).toInt(), 0);
        EXPECT_TRUE(client().getClickerIDList().isEmpty());
    }
}

TEST_F(RegistrationClientTest, TextRowsFromAnLmsAddress)
{
    struct Case
    {
        QByteArray body;
        QStringList clickers;
        QStringList studentIds;
    };
    const QList<Case> cases = {
        {"x\t0000ABCD\tAnn\tLee\tS1\tJan 1\r\n", {"0000ABCD"}, {"S1"}},
        {"x\t0000ABCD\tAnn\tLee\tS1\r\n\nx\t000ABCD\tBo\tRay\r\n\n", {"0000ABCD", "0000ABCD"}, {"S1", ""}},
        {"x\t123456\tAnn\tLee\r\n", {"123456"}, {""}},
        {"x\t0000ABCD\tAnn\tLee\tS1\r\n<!DOCTYPE html><a href=x>", {"0000ABCD"}, {"S1"}},
        {"<!DOCTYPE html><html>no rows</html>", {}, {}},
    };
    LocalHttpsServer server(LocalHttpsServer::Mode::PlainHttp);
    QByteArray current;
    server.setHandler([&current](const LocalHttpRequest &) { return text(current); });
    ASSERT_TRUE(server.listen());
    settings.setLMSWebAddress(server.baseUrl().toString() + QStringLiteral("/reg?id="));
    for (const Case &c : cases) {
        current = c.body;
        EXPECT_EQ(lookUp(QStringLiteral("ABCD")), 0) << c.body.constData();
        EXPECT_EQ(client().getClickerIDList(), c.clickers) << c.body.constData();
        EXPECT_EQ(client().getStudentIDList(), c.studentIds) << c.body.constData();
    }
    EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("id")), QStringLiteral("0000ABCD"));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Clicker ID registration error, m_queryID=0000ABCD, clickerID=123456")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("ClsRegistrationDownload::downloadFinised(): response=")));
}

TEST_F(RegistrationClientTest, ForwardingPagesAreFollowedUpToTheLimit)
{
    for (const int pages : {6, 7}) {
        LocalHttpsServer server(LocalHttpsServer::Mode::PlainHttp);
        server.setHandler([&server, pages](const LocalHttpRequest &request) {
            const int hop = request.query.queryItemValue(QStringLiteral("hop")).toInt();
            if (hop < pages) {
                const QByteArray next = "/fwd?hop=" + QByteArray::number(hop + 1);
                return text("<a href=\"x\">moved</a>", {{"Address", " " + server.baseUrl().toEncoded() + " "},
                                                         {"Location", next}});
            }
            return text("x\t0000ABCD\tAnn\tLee\tS1\r\n");
        });
        ASSERT_TRUE(server.listen());
        settings.setLMSWebAddress(server.baseUrl().toString() + QStringLiteral("/reg?id="));
        const int result = lookUp(QStringLiteral("ABCD"));
        if (pages == 6) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(client().getClickerIDList(), QStringList{"0000ABCD"});
            EXPECT_EQ(server.requests().size(), 7);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(server.requests().size(), 7);
            EXPECT_TRUE(errorLog().contains(QStringLiteral("downloadFinised() href: response=")));
        }
    }
}

TEST_F(RegistrationClientTest, RedirectsAreFollowedSixTimesOnlyWithinHttp)
{
    for (const int redirects : {6, 7}) {
        LocalHttpsServer server;
        server.setHandler([redirects](const LocalHttpRequest &request) {
            const int hop = request.query.queryItemValue(QStringLiteral("hop")).toInt();
            if (hop < redirects) {
                LocalHttpResponse moved;
                moved.status = 302;
                moved.headers = {{"Location", "/v1/registration/info/clicker?clickerId=0000ABCD&hop="
                                                  + QByteArray::number(hop + 1)}};
                return moved;
            }
            return json(R"([{"clickerId":"0000ABCD","studentId":"S1"}])");
        });
        ASSERT_TRUE(server.listen());
        useService(server);
        const int result = lookUp(QStringLiteral("ABCD"));
        EXPECT_EQ(result, redirects == 6 ? 0 : -1);
        EXPECT_EQ(server.requests().size(), 7);
    }
    LocalHttpsServer downgrade;
    downgrade.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse moved;
        moved.status = 301;
        moved.headers = {{"Location", "http://127.0.0.1:1/plain"}};
        return moved;
    });
    ASSERT_TRUE(downgrade.listen());
    useService(downgrade);
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), -1);
    EXPECT_EQ(downgrade.requests().size(), 1);
}

TEST_F(RegistrationClientTest, ThreeFailuresThenAReply)
{
    LocalHttpsServer server;
    int calls = 0;
    server.setHandler([&calls](const LocalHttpRequest &) {
        LocalHttpResponse response = json(R"([{"clickerId":"0000ABCD","studentId":"S1"}])");
        if (++calls <= 3)
            response.status = 503;
        return response;
    });
    ASSERT_TRUE(server.listen());
    useService(server);
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), 0);
    EXPECT_EQ(client().getStudentIDList(), QStringList{"S1"});
    EXPECT_EQ(errorLog().count(QStringLiteral("ClsRegistrationDownload::downloadFinised(): error=")), 3);
    EXPECT_EQ(errorLog().count(QStringLiteral("ClsRegistrationDownload::error(): error=")), 3);
}

TEST_F(RegistrationClientTest, AnUnreachableServiceFailsTheLookup)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    setGlobal(QStringLiteral("registrationHost"), QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), -1);
    EXPECT_TRUE(client().getClickerIDList().isEmpty());
    EXPECT_EQ(errorLog().count(QStringLiteral("downloadFinised(): error=")), 4);
}

TEST_F(RegistrationClientTest, HttpErrorStatusesKeepReadingTheBody)
{
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse response = json("[]");
        response.status = 404;
        return response;
    });
    ASSERT_TRUE(server.listen());
    useService(server);
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), 0);
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(RegistrationClientTest, AnUntrustedCertificateFailsEvenWithIgnoreRegSslErrorOn)
{
    LocalHttpsServer server(LocalHttpsServer::Mode::HttpsUntrusted);
    server.setHandler([](const LocalHttpRequest &) { return json(R"([{"clickerId":"0000ABCD"}])"); });
    ASSERT_TRUE(server.listen());
    useService(server);
    settings.setIgnoreRegSslError(true);
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), -1);
    EXPECT_TRUE(client().getClickerIDList().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("ClsRegistrationDownload::ignoreSslErrors(): error=")));
}

TEST_F(RegistrationClientTest, AbortEndsTheLookupWithoutASignal)
{
    client().abortDownload(); // nothing in flight: nothing happens
    LocalHttpsServer server;
    server.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse response;
        response.noAnswer = true;
        return response;
    });
    ASSERT_TRUE(server.listen());
    useService(server);
    client().downloadRegistration(QStringLiteral("ABCD"));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }, 10000));
    client().abortDownload();
    waitFor([] { return false; }, 200);
    EXPECT_EQ(signalCount(), 0);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(RegistrationClientTest, PasswordsStayOutOfTheErrorLog)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    settings.setLMSWebAddress(QStringLiteral("http://teacher:s3cret@127.0.0.1:%1/reg?id=").arg(port));
    EXPECT_EQ(lookUp(QStringLiteral("ABCD")), -1);
    EXPECT_FALSE(errorLog().isEmpty());
    EXPECT_FALSE(errorLog().contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("teacher@127.0.0.1")));
}

TEST_F(RegistrationClientTest, IdsArePercentEncoded)
{
    LocalHttpsServer server(LocalHttpsServer::Mode::PlainHttp);
    server.setHandler([](const LocalHttpRequest &) { return text(""); });
    ASSERT_TRUE(server.listen());
    settings.setLMSWebAddress(server.baseUrl().toString() + QStringLiteral("/reg?id="));
    EXPECT_EQ(lookUp(QStringLiteral("1&x=2")), 0);
    const LocalHttpRequest request = server.requests().last();
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), QStringLiteral("0001&x=2"));
    EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("x")));
}
