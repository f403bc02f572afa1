/*
 * Exercises LocalHttpsServer in each mode by posting a large body with a path and a query, then
 * checking the result. The echo handler answers with the method, path, q query value and body
 * joined by spaces, so one response shows that the server read each part of the request. post uses
 * a fresh QNetworkAccessManager and waits up to ten seconds for the reply to finish.
 */
#include "support/localhttpsserver.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP response arrived, since toInt on an absent attribute gives 0.
    int status = 0;
    QByteArray body;
};

Answer post(const QUrl &url, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    // The reply is owned here and, being declared after the manager, is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    EXPECT_TRUE(waitFor([&] { return reply->isFinished(); }, 10000));
    return {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->readAll()};
}

LocalHttpResponse echo(const LocalHttpRequest &request)
{
    LocalHttpResponse response;
    response.contentType = "text/plain";
    response.body = request.method + " " + request.path.toUtf8() + " "
                    + request.query.queryItemValue(QStringLiteral("q")).toUtf8() + " " + request.body;
    return response;
}

} // namespace

// The test services of the network subsystems stand on this server: a client
// with full verification reaches it over HTTPS and plain HTTP, and refuses the
// certificate of an authority nobody trusts.
TEST(LocalHttpsServerTest, AnswersTrustedAndRefusesUntrusted)
{
    const struct {
        LocalHttpsServer::Mode mode;
        bool reachable;
    } cases[] = {
        {LocalHttpsServer::Mode::Https, true},
        {LocalHttpsServer::Mode::PlainHttp, true},
        {LocalHttpsServer::Mode::HttpsUntrusted, false},
    };
    for (const auto &c : cases) {
        LocalHttpsServer server(c.mode);
        server.setHandler(echo);
        ASSERT_TRUE(server.listen());
        QUrl url = server.baseUrl();
        url.setPath(QStringLiteral("/api/v1/x"));
        url.setQuery(QStringLiteral("q=7"));
        // A 40000-byte body checks that the whole body is collected before the handler sees it.
        const Answer answer = post(url, QByteArray(40000, 'b'));
        if (!c.reachable) {
            // The client verifies certificates, so an unknown authority fails at the handshake
            // before any HTTP status exists.
            EXPECT_EQ(answer.error, QNetworkReply::SslHandshakeFailedError);
            continue;
        }
        EXPECT_EQ(answer.error, QNetworkReply::NoError);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, "POST /api/v1/x 7 " + QByteArray(40000, 'b'));
        // Each case uses a new server, so exactly one recorded request is expected.
        ASSERT_EQ(server.requests().size(), 1);
        // The header is looked up by its lower-case name.
        EXPECT_EQ(server.requests().first().headers.value("content-type"), "text/plain");
    }
}
