/*
 * Drives WebSocket against a local CloudWebSocketEndpoint that can answer, stay silent, close,
 * push unasked messages or present an untrusted certificate. Each webSocketGetRequest waits for
 * its answer, bounded by the web socket timeout in CloudTimeouts. SetUp sets that timeout to 3000
 * ms, some tests shorten it, and TearDown restores the defaults. The tests check what the endpoint
 * received, the returned text and the ErrResp fields.
 */
#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/requestsigner.h"
#include "cloud/client/type.h"
#include "cloud/client/websocket.h"
#include "support/cloudwebsocketendpoint.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

class WebSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_endpoint.listen());
        // Only the fourth value, the web socket wait, differs from the defaults.
        CloudTimeouts::set(CloudTimeouts::DefaultRequestMs, CloudTimeouts::DefaultDeleteMs,
                           CloudTimeouts::DefaultRetryHoldMs, 3000);
        // A random user id and secret key give the requests credentials to sign with.
        m_credentials.setUserId(QUuid::createUuid());
        m_credentials.setSecKey(QUuid::createUuid());
    }

    void TearDown() override { CloudTimeouts::restoreDefaults(); }

    QString request(WebSocket &socket, const Credentials *credentials, const QJsonObject &json, ErrResp &err)
    {
        // Passes the JSON by pointer with a default Type and a default QNetworkRequest, leaving
        // the flag false and the other pointers null.
        return socket.webSocketGetRequest(QNetworkRequest(), credentials, &json, nullptr, Type(), nullptr, err, false,
                                          nullptr);
    }

    CloudWebSocketEndpoint m_endpoint;
    Credentials m_credentials;
};

TEST_F(WebSocketTest, SignedRequestIsSentOnceConnectedAndTheAnswerReadUpToANul)
{
    // The answer is 16 bytes: the JSON, a NUL, then tail; only the text before the NUL is
    // returned.
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Answer, QByteArray("{\"ok\":true}\0tail", 16));
    WebSocket socket;
    socket.open(m_endpoint.url());
    ErrResp err;
    const QJsonObject json{{"value", "abc"}};
    EXPECT_EQ(request(socket, &m_credentials, json, err), QStringLiteral("{\"ok\":true}"));
    EXPECT_FALSE(err.bErr);
    EXPECT_EQ(err.errCode, -1);
    ASSERT_EQ(m_endpoint.received().size(), 1);
    // The endpoint receives the indented text that QJsonDocument::toJson produces.
    EXPECT_EQ(m_endpoint.received().first(), QJsonDocument(json).toJson());
}

TEST_F(WebSocketTest, RequestOnAnOpenConnectionIsSentAtOnce)
{
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Answer, "first");
    WebSocket socket;
    socket.open(m_endpoint.url());
    ErrResp err;
    EXPECT_EQ(request(socket, &m_credentials, QJsonObject{{"n", 1}}, err), QStringLiteral("first"));
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Answer, "second");
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(request(socket, &m_credentials, QJsonObject{{"n", 2}}, err), QStringLiteral("second"));
    // The second request finishes in under 2500 ms, inside the 3000 ms timeout, over a single
    // connection, so it reused the open socket.
    EXPECT_LT(elapsed.elapsed(), 2500);
    EXPECT_EQ(m_endpoint.received().size(), 2);
    EXPECT_EQ(m_endpoint.connections(), 1);
}

TEST_F(WebSocketTest, UnsignedRequestSendsItsBodyToo)
{
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Answer, "done");
    WebSocket socket;
    socket.open(m_endpoint.url());
    Credentials signedOut;
    ErrResp err;
    const QJsonObject json{{"hello", "there"}};
    // Default Credentials carry no key, yet the body is still sent.
    EXPECT_EQ(request(socket, &signedOut, json, err), QStringLiteral("done"));
    ASSERT_EQ(m_endpoint.received().size(), 1);
    EXPECT_EQ(m_endpoint.received().first(), QJsonDocument(json).toJson());
}

TEST_F(WebSocketTest, OutcomesOfSilenceClosingAndABadCertificate)
{
    CloudTimeouts::set(CloudTimeouts::DefaultRequestMs, CloudTimeouts::DefaultDeleteMs,
                       CloudTimeouts::DefaultRetryHoldMs, 300);
    {
        SCOPED_TRACE("silent");
        m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Silent);
        WebSocket socket;
        socket.open(m_endpoint.url());
        ErrResp err;
        EXPECT_TRUE(request(socket, &m_credentials, QJsonObject{{"a", 1}}, err).isEmpty());
        // Code 701 with this text is the timeout outcome; the request itself did reach the
        // endpoint.
        EXPECT_EQ(err.errCode, 701);
        EXPECT_EQ(err.errStr, QStringLiteral("Network connection timed out"));
        EXPECT_EQ(m_endpoint.received().size(), 1);
    }
    {
        SCOPED_TRACE("closes");
        m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Close);
        CloudTimeouts::set(CloudTimeouts::DefaultRequestMs, CloudTimeouts::DefaultDeleteMs,
                           CloudTimeouts::DefaultRetryHoldMs, 5000);
        WebSocket socket;
        socket.open(m_endpoint.url());
        ErrResp err;
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_TRUE(request(socket, &m_credentials, QJsonObject{{"a", 1}}, err).isEmpty());
        // A closed connection ends the wait well before the 5000 ms timeout, and the request
        // returns empty.
        EXPECT_LT(elapsed.elapsed(), 4000);
    }
    {
        SCOPED_TRACE("untrusted certificate");
        CloudWebSocketEndpoint untrusted(false);
        ASSERT_TRUE(untrusted.listen());
        WebSocket socket;
        socket.open(untrusted.url());
        ErrResp err;
        EXPECT_TRUE(request(socket, &m_credentials, QJsonObject{{"a", 1}}, err).isEmpty());
        EXPECT_TRUE(err.bErr);
        // The QAbstractSocket code of the failed TLS handshake becomes errCode, and nothing
        // reaches the endpoint.
        EXPECT_EQ(err.errCode, static_cast<int>(QAbstractSocket::SslHandshakeFailedError));
        EXPECT_TRUE(untrusted.received().isEmpty());
    }
}

TEST_F(WebSocketTest, UnaskedMessageIsClearedByTheNextRequest)
{
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Answer, "answer");
    WebSocket socket;
    socket.open(m_endpoint.url());
    ErrResp err;
    EXPECT_EQ(request(socket, &m_credentials, QJsonObject{{"a", 1}}, err), QStringLiteral("answer"));
    m_endpoint.push("unasked");
    // A predicate that never holds makes waitFor run the event loop for 100 ms, so the pushed
    // message arrives.
    waitFor([] { return false; }, 100);
    m_endpoint.setBehaviour(CloudWebSocketEndpoint::Behaviour::Silent);
    CloudTimeouts::set(CloudTimeouts::DefaultRequestMs, CloudTimeouts::DefaultDeleteMs,
                       CloudTimeouts::DefaultRetryHoldMs, 200);
    // With a silent endpoint the request times out with 701 rather than returning the stale
    // unasked message.
    EXPECT_TRUE(request(socket, &m_credentials, QJsonObject{{"a", 2}}, err).isEmpty());
    EXPECT_EQ(err.errCode, 701);
}

TEST_F(WebSocketTest, ChannelSignsWithoutABodyDigest)
{
    // The channel's string: method, an empty digest, content type, length, date.
    const QByteArray body = "{\n    \"value\": \"abc\"\n}\n";
    // The fields are joined by commas; the body is 23 bytes, and its digest slot stays empty.
    const QByteArray toSign = RequestSigner::stringToSign(QStringLiteral("GET"), QString(),
                                                          QStringLiteral("text/json;charset=UTF-8"), body.size(),
                                                          QStringLiteral("Mon Dec 14 09:00:00 2026 GMT"));
    EXPECT_EQ(toSign, QByteArray("GET,,text/json;charset=UTF-8,23,Mon Dec 14 09:00:00 2026 GMT"));
    // The key is the 16 RFC 4122 bytes of the secret UUID, and the expected value pins the
    // signature format.
    EXPECT_EQ(RequestSigner::signature(toSign, QUuid(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8")).toRfc4122()),
              QStringLiteral("hqgLAbTf07kGiIg+MuIMV2KNFSg="));
}

TEST_F(WebSocketTest, Accessors)
{
    WebSocket socket;
    socket.setStatus(3);
    socket.setMethod(QStringLiteral("GET"));
    const QUuid id = QUuid::createUuid();
    socket.setRequestId(id);
    socket.setContentType(QStringLiteral("image/jpeg"));
    socket.setResource(QJsonArray{"x"});
    EXPECT_EQ(socket.getStatus(), 3);
    EXPECT_EQ(socket.getMethod(), QStringLiteral("GET"));
    EXPECT_EQ(socket.getRequestId(), id);
    EXPECT_EQ(socket.getContentType(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(socket.getResource(), QJsonArray{"x"});
}
