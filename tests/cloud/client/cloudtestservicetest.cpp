// A short self-test of the local cloud service the cloud tests stand on.
#include "support/cloudtestservice.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
// Status stays 0 when no HTTP answer arrived.
struct Reply
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Sends one request with any verb and blocks in a local event loop until the reply finishes, so
// the calls in each test run strictly one after another.
Reply fetch(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &method,
            const QByteArray &body = QByteArray())
{
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->error()};
    // Deleted later rather than at once, because the reply's finished signal is still being
    // delivered.
    reply->deleteLater();
    return result;
}
} // namespace

// First checks the service's own MD5, UUID-byte, string-to-sign and HMAC helpers against the same
// values as the client test's first signing row, then sends good, altered, missing and unknown
// requests and checks each status.
TEST(CloudTestService, ChecksSignaturesIndependentlyAndRefusesBadOnes)
{
    CloudTestService service;
    ASSERT_TRUE(service.start());
    const auto account = service.addAccount(QStringLiteral("a@b.c"), QStringLiteral("pw"),
                                            QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"),
                                            QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    EXPECT_EQ(CloudTestService::md5Base64(""), QByteArray("1B2M2Y8AsgTpgAmY7PhCfg=="));
    EXPECT_EQ(CloudTestService::uuidBytes(account.userId).toBase64(), QByteArray("PyUE4E+JQdOaDAMF6CwzAQ=="));
    // An empty MD5 and a zero length, matching a GET with no body.
    const QByteArray toSign =
        CloudTestService::stringToSign("GET", "", "text/json;charset=UTF-8", 0, "Mon Dec 14 09:00:00 2026 GMT");
    EXPECT_EQ(CloudTestService::hmacSha1Base64(toSign, CloudTestService::uuidBytes(account.secKey)),
              QByteArray("6pkrdhox6RCjZ4cZG/z9aFwpKwk="));

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(service.apiBase() + "/course/disciplines"));
    request.setRawHeader("Content-Type", "text/json;charset=UTF-8");
    request.setRawHeader("Date", "Mon Dec 14 09:00:00 2026 GMT");
    request.setRawHeader("Authorization", "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:6pkrdhox6RCjZ4cZG/z9aFwpKwk=");
    EXPECT_EQ(fetch(manager, request, "GET").status, 200);
    EXPECT_TRUE(service.last().signatureValid);

    // Only the start of the signature differs from the accepted one.
    request.setRawHeader("Authorization", "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:AAAAdhox6RCjZ4cZG/z9aFwpKwk=");
    const Reply wrong = fetch(manager, request, "GET");
    EXPECT_EQ(wrong.status, 401);
    const QJsonObject error = QJsonDocument::fromJson(wrong.body).object().value("error").toObject();
    EXPECT_EQ(error.value("code").toInt(), 401);
    // A refused request gets a JSON error with the code and a non-empty description.
    EXPECT_FALSE(error.value("desc").toString().isEmpty());

    QNetworkRequest unsignedRequest(QUrl(service.apiBase() + "/course/disciplines"));
    EXPECT_EQ(fetch(manager, unsignedRequest, "GET").status, 401);
    // A HEAD request to the bare API base finds no route.
    EXPECT_EQ(fetch(manager, QNetworkRequest(QUrl(service.apiBase())), "HEAD").status, 404);
    // Refused and unrouted requests are logged too: four requests, four records.
    EXPECT_EQ(service.received().size(), 4);

    CloudTestService::Fault html;
    html.status = 503;
    html.body = "<html>down</html>";
    html.contentType = "text/html";
    // The fault replaces the answer even for the unsigned request, which got 401 just before.
    service.setFault(QStringLiteral("/palvex/v1/course/disciplines"), html);
    const Reply down = fetch(manager, unsignedRequest, "GET");
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.body, QByteArray("<html>down</html>"));
}

TEST(CloudTestService, WritesAGlobalConfigNamingItself)
{
    CloudTestService service;
    ASSERT_TRUE(service.start());
    const QByteArray xml = service.globalConfigXml();
    EXPECT_EQ(xml.count("<wsHost>" + service.hostAndPort().toUtf8() + "</wsHost>"), 1);
    EXPECT_EQ(xml.count("<searchHost>" + service.hostAndPort().toUtf8() + "</searchHost>"), 1);
    // Only the opening tag and host are checked for this element.
    EXPECT_EQ(xml.count("<instructorRegistrationHost>" + service.hostAndPort().toUtf8()), 1);
    EXPECT_EQ(xml.count(">true<"), 4);
}
