/*
 * Tests the plain helpers of AsynchHttpRequest (postSoap, put, post, get, getHostName) and the
 * Base64 codec. A LocalHttpsServer answers "/fail" with 500 and "server trouble". Every other path
 * gets a body naming the method and path, plus an "X-Values" header that has an empty middle item.
 * Helpers given a connector return at once and report later through RecordingConnector's two
 * slots, which the tests await with waitFor. Each test inspects the server's recorded requests for
 * the headers and body actually sent.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/base64codec.h"
#include "lms/connectors/moodlesakaiintegrator.h"
#include "support/localhttpsserver.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QMutex>

namespace {
// A connector that only writes down what the exchange delivers to its two slots.
class RecordingConnector final : public MoodleSakaiIntegrator
{
public:
    // The base is built with null and default arguments, since only the overridden slots are used.
    RecordingConnector()
        : MoodleSakaiIntegrator(nullptr, AdminWizardConfig(), 0, nullptr, Flavour())
    {
    }
    // Passes text through unchanged so the recorded reply is exactly the body.
    const QString processResponse(QString text) override { return text; }
    void requestFinished(QString reply) override { finished << reply; }
    void requestFinishedWithErr(QNetworkReply::NetworkError error, QString reply) override
    {
        failed << qMakePair(error, reply);
    }

    QStringList finished;
    QList<QPair<QNetworkReply::NetworkError, QString>> failed;
};

LocalHttpResponse respond(const LocalHttpRequest &request)
{
    LocalHttpResponse response;
    if (request.path == QLatin1String("/fail")) {
        response.status = 500;
        response.body = "server trouble";
        return response;
    }
    // The empty middle item lets GetsKeepTheNamedHeadersValues show that empty values are kept.
    response.headers << qMakePair(QByteArray("X-Values"), QByteArray("one,,two"));
    response.body = "reply to " + request.method + " " + request.path.toUtf8();
    return response;
}
} // namespace

class PlainHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.setHandler(respond);
        // The base URL is read only after listen succeeds, since it depends on the bound port.
        ASSERT_TRUE(m_server.listen());
        m_base = m_server.baseUrl().toString();
    }

    LocalHttpsServer m_server;
    QString m_base;
};

TEST_F(PlainHelpersTest, PostSoapReturnsTheBodyOrTheReasonPhrase)
{
    AsynchHttpRequest exchange;
    EXPECT_EQ(exchange.postSoap(m_base + "/soap", QStringLiteral("<Envelope>é</Envelope>")),
              QStringLiteral("reply to POST /soap"));
    EXPECT_FALSE(exchange.getOutcome().bErr);
    EXPECT_EQ(exchange.getOutcome().appErrCode, 200);
    const LocalHttpRequest got = m_server.requests().last();
    EXPECT_EQ(got.headers.value("content-type"), QByteArray("text/xml;charset=utf-8"));
    // The body goes out as UTF-8, so "é" takes two bytes, and content-length counts bytes, not
    // characters.
    EXPECT_EQ(got.body, QStringLiteral("<Envelope>é</Envelope>").toUtf8());
    EXPECT_EQ(got.headers.value("content-length").toInt(), got.body.size());

    // On a 500 the text "Error" is returned instead of the body, and the outcome records 500.
    EXPECT_EQ(exchange.postSoap(m_base + "/fail", QStringLiteral("<x/>")), QStringLiteral("Error"));
    EXPECT_TRUE(exchange.getOutcome().bErr);
    EXPECT_EQ(exchange.getOutcome().appErrCode, 500);
}

TEST_F(PlainHelpersTest, PutSendsAnEncodedFormAtOnceAndTellsTheConnector)
{
    AsynchHttpRequest exchange;
    RecordingConnector connector;
    const QMap<QString, QString> fields{{"b", "x&y=z"}, {"a", "1 2"}};
    // With a connector, put returns "504" at once and delivers the reply to requestFinished later.
    EXPECT_EQ(exchange.put(m_base + "/form", QStringLiteral(" tok123 "), fields, QString(), &connector, QString()),
              QStringLiteral("504"));
    ASSERT_TRUE(waitFor([&] { return connector.finished.size() == 1; }));
    EXPECT_EQ(connector.finished.first(), QStringLiteral("reply to PUT /form"));
    const LocalHttpRequest got = m_server.requests().last();
    EXPECT_EQ(got.method, QByteArray("PUT"));
    // QMap orders the fields a then b. Spaces become %20, and '&' and '=' are percent-encoded.
    EXPECT_EQ(got.body, QByteArray("a=1%202&b=x%26y%3Dz"));
    // Each field is also sent as a header with its raw value.
    EXPECT_EQ(got.headers.value("a"), QByteArray("1 2"));
    EXPECT_EQ(got.headers.value("b"), QByteArray("x&y=z"));
    // The token is trimmed, so " tok123 " is sent as "Bearer tok123".
    EXPECT_EQ(got.headers.value("authorization"), QByteArray("Bearer tok123"));
    EXPECT_EQ(got.headers.value("host"), AsynchHttpRequest::getHostName(m_base).toUtf8());
    EXPECT_EQ(got.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));

    // An empty token and no fields mean no authorization or field headers, and the raw body is
    // sent as given.
    exchange.put(m_base + "/fail", QString(), {}, QStringLiteral("application/json"), &connector,
                 QStringLiteral("{\"a\":1}"));
    ASSERT_TRUE(waitFor([&] { return connector.failed.size() == 1; }));
    // A failed reply reaches requestFinishedWithErr with the network error and the server's body.
    EXPECT_EQ(connector.failed.first().first, QNetworkReply::InternalServerError);
    EXPECT_EQ(connector.failed.first().second, QStringLiteral("server trouble"));
    const LocalHttpRequest failed = m_server.requests().last();
    EXPECT_EQ(failed.body, QByteArray("{\"a\":1}"));
    EXPECT_FALSE(failed.headers.contains("a"));
    EXPECT_FALSE(failed.headers.contains("authorization"));
}

TEST_F(PlainHelpersTest, PostWaitsOnlyWithoutAConnector)
{
    AsynchHttpRequest exchange;
    const QMap<QString, QString> fields{{"k1", "v1"}, {"k2", "v2"}};
    // Without a connector, post waits and returns the reply body.
    EXPECT_EQ(exchange.post(m_base + "/post", fields, QStringLiteral("application/x-www-form-urlencoded"), nullptr,
                            QString()),
              QStringLiteral("reply to POST /post"));
    EXPECT_EQ(m_server.requests().last().body, QByteArray("k1=v1&k2=v2"));
    RecordingConnector connector;
    // With a connector it returns "504" at once, and the non-empty raw text is sent in place of
    // the fields.
    EXPECT_EQ(exchange.post(m_base + "/post", fields, QString(), &connector, QStringLiteral("raw text")),
              QStringLiteral("504"));
    ASSERT_TRUE(waitFor([&] { return connector.finished.size() == 1; }));
    EXPECT_EQ(m_server.requests().last().body, QByteArray("raw text"));
}

TEST_F(PlainHelpersTest, HeaderTextsWithLineBreaksAreRefusedAndNothingIsSent)
{
    AsynchHttpRequest exchange;
    RecordingConnector connector;
    // A CR/LF in a value, a newline in a name and a NUL value are each tried with put, post and
    // get.
    const QList<QMap<QString, QString>> badFields{{{"a", "1\r\nX-Injected: yes"}},
                                                  {{"a\nb", "1"}},
                                                  {{"a", QString(QChar(0))}}};
    for (const auto &fields : badFields) {
        exchange.put(m_base + "/form", QString(), fields, QString(), &connector, QString());
        exchange.post(m_base + "/form", fields, QString(), nullptr, QString());
        EXPECT_TRUE(exchange.get(m_base + "/get", fields).isEmpty());
        EXPECT_TRUE(exchange.getOutcome().bErr);
    }
    exchange.put(m_base + "/form", QStringLiteral("tok\r\nX: y"), {}, QString(), &connector, QStringLiteral("b"));
    EXPECT_TRUE(exchange.get(m_base + "/get", QStringLiteral("text/plain\r\nX: y"), QString()).isEmpty());
    // Waiting 100 ms gives any request that did go out time to reach the server before the log is
    // checked.
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(PlainHelpersTest, GetsKeepTheNamedHeadersValues)
{
    AsynchHttpRequest exchange;
    // The content type is trimmed before sending. The lower-case name "x-values" still matches the
    // reply's "X-Values", and the value is split on commas with the empty item kept.
    EXPECT_EQ(exchange.get(m_base + "/get", QStringLiteral(" text/plain "), QStringLiteral("x-values")),
              QStringLiteral("reply to GET /get"));
    EXPECT_EQ(exchange.getHeaderValues(), (QList<QString>{"one", "", "two"}));
    EXPECT_EQ(m_server.requests().last().headers.value("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(exchange.get(m_base + "/get2", QMap<QString, QString>{{"X-Token", "abc"}}),
              QStringLiteral("reply to GET /get2"));
    EXPECT_EQ(m_server.requests().last().headers.value("x-token"), QByteArray("abc"));
}

TEST(PlainHelpers, HostNames)
{
    // The rows cover a scheme with a port, a scheme with a path, a bare host, a host with a port,
    // and an upper-case scheme.
    const QList<QPair<QString, QString>> rows{{"https://host.edu:8443/path/x", "host.edu:8443"},
                                              {"http://host.edu/a", "host.edu"},
                                              {"host.edu", "host.edu"},
                                              {"host.edu:99", "host.edu:99"},
                                              {"HTTPS://Host.edu/a", "HTTPS:"}};
    for (const auto &row : rows)
        EXPECT_EQ(AsynchHttpRequest::getHostName(row.first), row.second) << row.first.toStdString();
}

TEST(Base64Codec, AgreesWithStandardBase64)
{
    // Lengths 0 to 6 cover every padding case, followed by bytes outside ASCII and a 1000-byte
    // input.
    const QList<QByteArray> inputs{"", "f", "fo", "foo", "foob", "fooba", "foobar", QByteArray("\x00\xff\x10", 3),
                                   QByteArray(1000, '\xab')};
    for (const QByteArray &input : inputs) {
        const std::string encoded = base64CodecSEncode(input.toStdString());
        // Both encoders must match Qt's standard Base64 exactly, and decoding must restore the
        // input.
        EXPECT_EQ(QByteArray::fromStdString(encoded), input.toBase64());
        EXPECT_EQ(base64CodecEncode(reinterpret_cast<const unsigned char *>(input.constData()),
                                    static_cast<unsigned int>(input.size())),
                  encoded);
        EXPECT_EQ(QByteArray::fromStdString(base64CodecDecode(encoded)), input);
    }
    // Decoding stops at the first '=' or character outside the alphabet, so what follows is
    // dropped.
    EXPECT_EQ(base64CodecDecode("Zm9v=YmFy"), "foo");
    EXPECT_EQ(base64CodecDecode("Zm9v\nYmFy"), "foo");
    EXPECT_EQ(base64CodecChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}
