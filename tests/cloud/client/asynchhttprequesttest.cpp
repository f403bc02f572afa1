/*
 * Checks how AsynchHttpRequest signs requests, using the local cloud service as the receiving end.
 * SetUp adds an account with a fixed user id and key and pins CloudTimeouts' clock, so every
 * signature can be compared with stored values. runCase sends one table row through send(), checks
 * the headers the service recorded, and then has the service re-check the signature over the body
 * that was signed. Other tests cover the Date text format (including inside a child process under
 * a Russian locale), unsigned sends that stop on their own wait, and a log capture that must hold
 * none of the secrets.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/attachment.h"
#include "cloud/client/course.h"
#include "cloud/client/nimboquestion.h"
#include "cloud/client/requestsigner.h"
#include "cloud/client/session.h"
#include "cloud/client/type.h"
#include "cloudclientfixture.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

namespace {
// The fixed user id and key, which the account in SetUp is given, so that the stored signature
// vectors in signingCases() match.
const QString kUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kSecKey = QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
// The Date header text expected for fixedTime(), which is also the first expected string in the
// date-format test.
const QByteArray kDate = "Mon Dec 14 09:00:00 2026 GMT";
// The raw body for the row whose raw flag is set; runCase treats these bytes as the signed body
// for that row.
const QByteArray kJpegBytes("\x89PNG\r\n\x1a\nscreen", 14);

// The clock handed to CloudTimeouts::setClock, so that each signed request carries the same Date
// and therefore a reproducible signature.
QDateTime fixedTime()
{
    return QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
}

// One row of the signing table: what is sent, and the headers and live-check result the service
// must record for it.
struct SigningCase
{
    const char *name;
    // Selects the verb through send()'s switch: 0 GET, 1 POST, 2 PUT, and any other value DELETE,
    // so the table's 3 means DELETE.
    int method;
    QString path;          // after the version-1 base
    // The object passed to the request; in the raw row runCase signs kJpegBytes instead, so this
    // object does not enter the expected signature.
    QJsonObject json;
    bool raw;              // send kJpegBytes as image/jpeg
    QByteArray authorization;
    QByteArray contentMd5; // empty: no header
    QByteArray contentType;
    // When false, runCase also expects the service to answer 401 and its signatureValid flag to be
    // false.
    bool liveCheckPasses;  // false: the body that was signed is not the one sent
};

// Built once on first call and returned by reference; the Russian-locale child reuses the first
// row.
const QList<SigningCase> &signingCases()
{
    static const QList<SigningCase> cases{
        {"GET of an empty object", 0, "/course/disciplines", {}, false,
         "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:6pkrdhox6RCjZ4cZG/z9aFwpKwk=", "", "text/json;charset=UTF-8", true},
        {"PUT of raw bytes as image/jpeg", 2, "/attachment/9b2f8f0e-8d1c-4a4e-9f1e-3c5d2b7a6e10?questionId="
                                              "1c9d3b2a-1111-4222-8333-444455556666",
         {{"ignored", "object"}}, true, "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:y4/LQWLvhkjJ0S7sFDZMvNkZwqU=",
         "S+bmt+b1Ywlt3EWPLdTlow==", "image/jpeg", true},
        {"GET of a non-empty object", 0, "/course/disciplines", {{"value", "abc"}}, false,
         "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:d7DpIqOP4+DFBUD4pOqcn/1UCdc=", "iOd0K/KXwS81RjVFX1AcCA==",
         "text/json;charset=UTF-8", false},
        {"POST of an object", 1, "/search", {{"type", "institute"}, {"value", "abc"}}, false,
         "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:3TEhen+0PtfWnWtdsa891OmcMSw=", "PL/507RXc3gUeeQwJv/aRA==",
         "text/json;charset=UTF-8", true},
        {"DELETE of an empty object", 3, "/question/delete/1c9d3b2a-1111-4222-8333-444455556666", {}, false,
         "PLVX PyUE4E+JQdOaDAMF6CwzAQ==:kZd3iIqQI9MRZQ+Zc8FZfQR7pF0=", "", "text/json;charset=UTF-8", true},
    };
    return cases;
}

// Sends one synchronous request by default. An image/jpeg Content-Type is set only when raw bytes
// are given, and DELETE is the only verb here that gets an explicit wait,
// CloudTimeouts::requestMs().
QString send(AsynchHttpRequest &exchange, const QString &url, const Credentials *credentials,
             const QJsonObject &json, int method, ErrResp &err, const QByteArray *raw = nullptr,
             bool asynchronous = false)
{
    QNetworkRequest request{QUrl(url)};
    if (raw)
        request.setRawHeader("Content-Type", "image/jpeg");
    const Type type;
    switch (method) {
    case 0:
        return exchange.httpGetRequest(request, credentials, &json, nullptr, type, nullptr, false, err, asynchronous,
                                       raw);
    case 1:
        return exchange.httpPostRequest(request, credentials, &json, nullptr, type, nullptr, false, err,
                                        asynchronous, raw);
    case 2:
        return exchange.httpPutRequest(request, credentials, &json, nullptr, type, nullptr, false, err, asynchronous,
                                       raw);
    default:
        return exchange.httpDeleteRequest(request, credentials, &json, nullptr, type, nullptr, false, err,
                                          asynchronous, raw, static_cast<unsigned int>(CloudTimeouts::requestMs()));
    }
}
} // namespace

class SigningTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        m_service.addAccount(QStringLiteral("fixed@school.edu"), QStringLiteral("pw"), kUserId, kSecKey);
        m_credentials.setUserId(QUuid(kUserId));
        m_credentials.setSecKey(QUuid(kSecKey));
        // Applied after the base SetUp, which has already set the short waits; from here on every
        // Date header reads kDate.
        CloudTimeouts::setClock(fixedTime);
    }

    // Sends one case, then checks the recorded headers against the row and the body that actually
    // went out against the body that was signed.
    void runCase(const SigningCase &c)
    {
        SCOPED_TRACE(c.name);
        AsynchHttpRequest exchange;
        ErrResp err;
        // Clearing the log makes the size check below prove that this case produced exactly one
        // request.
        m_service.clearLog();
        send(exchange, m_service.apiBase() + c.path, &m_credentials, c.json, c.method, err,
             c.raw ? &kJpegBytes : nullptr);
        ASSERT_EQ(m_service.received().size(), 1);
        const CloudTestService::Received got = m_service.last();
        EXPECT_EQ(got.request.headers.value("authorization"), c.authorization);
        EXPECT_EQ(got.request.headers.value("date"), kDate);
        EXPECT_EQ(got.request.headers.value("content-md5"), c.contentMd5);
        // value() gives an empty array both for a missing header and for an empty one, so presence
        // is checked on its own: rows with an empty contentMd5 must send no header at all.
        EXPECT_EQ(got.request.headers.contains("content-md5"), !c.contentMd5.isEmpty());
        EXPECT_EQ(got.request.headers.value("content-type"), c.contentType);
        EXPECT_TRUE(got.signedRequest);
        EXPECT_EQ(got.signatureValid, c.liveCheckPasses);
        // The service must refuse exactly the requests whose live check fails. In "GET of a
        // non-empty object" the signature covers the JSON text, but the GET carries no body, so
        // the service answers 401.
        EXPECT_EQ(got.status == 401, !c.liveCheckPasses);
        // Whatever was sent, the signature checks out over the body that was signed.
        const QByteArray signedBody = c.raw ? kJpegBytes : (c.json.isEmpty() ? QByteArray() : QJsonDocument(c.json).toJson());
        QString userId;
        EXPECT_TRUE(m_service.checkSignature(got.request, signedBody, &userId));
        EXPECT_EQ(userId, kUserId);
        // GET and DELETE go out with no body even when their row has a non-empty object.
        if (c.method == 0 || c.method == 3)
            EXPECT_TRUE(got.request.body.isEmpty());
        else
            EXPECT_EQ(got.request.body, signedBody);
    }

    Credentials m_credentials;
};

TEST_F(SigningTest, MatchesFixedVectorsAndTheServicesOwnCheck)
{
    for (const SigningCase &c : signingCases())
        runCase(c);
}

// Covers a day of month written without a leading zero ("Jan 5"), seconds padded to two digits,
// and a leap day, all in English with a GMT suffix.
TEST_F(SigningTest, DateTextIsQtsTextDateUnderTheCLocale)
{
    const QList<QDateTime> times{fixedTime(), QDateTime(QDate(2027, 1, 5), QTime(23, 59, 7), Qt::UTC),
                                 QDateTime(QDate(2028, 2, 29), QTime(0, 0, 0), Qt::UTC)};
    const QStringList expected{QStringLiteral("Mon Dec 14 09:00:00 2026 GMT"),
                               QStringLiteral("Tue Jan 5 23:59:07 2027 GMT"),
                               QStringLiteral("Tue Feb 29 00:00:00 2028 GMT")};
    for (int i = 0; i < times.size(); ++i)
        EXPECT_EQ(RequestSigner::dateText(times[i]), expected[i]);
}

// Runs itself again under a Russian system locale, where Qt names days and
// months in Russian; the header must still be the English, ASCII form.
TEST_F(SigningTest, DateHeaderStaysEnglishUnderARussianSystemLocale)
{
    // The child run: the environment set by the parent must have made Russian the system language,
    // otherwise the check below would prove nothing.
    if (qEnvironmentVariableIsSet("TALLYO_RUSSIAN_CHILD")) {
        ASSERT_EQ(QLocale::system().language(), QLocale::Russian);
        runCase(signingCases().first());
        const QByteArray date = m_service.last().request.headers.value("date");
        // A negative signed char marks a byte of 0x80 or above, which would mean the date held
        // non-ASCII (for example Cyrillic) text.
        for (char c : date)
            EXPECT_GE(static_cast<signed char>(c), 0);
        return;
    }
    // The parent run starts this same test binary again, filtered to this one test, with a Russian
    // locale and the flag that selects the child branch.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("TALLYO_RUSSIAN_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SigningTest.DateHeaderStaysEnglishUnderARussianSystemLocale")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The summary line is checked as well as the exit code, because gtest also exits with 0 when
    // the filter matches no test.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

TEST_F(SigningTest, AccountWithoutKeysOrNoAccountSendsUnsignedWithItsOwnWait)
{
    // The service leaves requests to this path unanswered, so only the client's wait can end the
    // call.
    m_service.setFault(QStringLiteral("/palvex/v1/course/disciplines"), [] {
        CloudTestService::Fault fault;
        fault.noAnswer = true;
        return fault;
    }());
    // Each row's expected wait is short and the other one long, so which
    // one ran shows even on a loaded machine: the bound lies far from both.
    // The short one still has to outlast the TLS handshake that carries the
    // request to the service, which takes well over a second under load.
    constexpr int kShort = 3000;
    // Half of kLong (30000 ms) is the upper bound on each call, far above kShort and far below
    // kLong.
    constexpr int kLong = 60000;
    struct Row
    {
        const char *name;
        bool account;
        QUuid userId;
        QUuid secKey;
        // The request timeout given to CloudTimeouts for this row.
        int configuredMs;
        // The wait passed directly to httpDeleteRequest.
        int ownWaitMs;
        int minMs;
    };
    // 2700 ms: the wait that ran may finish up to a tenth early and still count.
    constexpr int kShortAtLeast = kShort * 9 / 10;
    // With an account whose keys are incomplete, the passed wait of 3000 ms must apply although
    // the configured one is 60000. With no account, the configured 3000 ms must apply and the
    // passed 60000 ms must not; in both cases the elapsed time lands between 2700 and 30000.
    const QList<Row> rows{{"null security key", true, QUuid(kUserId), QUuid(), kLong, kShort, kShortAtLeast},
                          {"null user id", true, QUuid(), QUuid(kSecKey), kLong, kShort, kShortAtLeast},
                          {"no account", false, QUuid(), QUuid(), kShort, kLong, kShortAtLeast}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Only the request timeout changes per row; the delete, hold and WebSocket waits keep the
        // fixture's values.
        CloudTimeouts::set(row.configuredMs, kDeleteMs, kHoldMs, kWebSocketMs);
        Credentials credentials;
        credentials.setUserId(row.userId);
        credentials.setSecKey(row.secKey);
        AsynchHttpRequest exchange;
        ErrResp err;
        m_service.clearLog();
        const QJsonObject json{{"value", "abc"}};
        QElapsedTimer elapsed;
        elapsed.start();
        const QString text = exchange.httpDeleteRequest(
            QNetworkRequest(QUrl(m_service.apiBase() + "/course/disciplines")), row.account ? &credentials : nullptr,
            &json, nullptr, Type(), nullptr, false, err, false, nullptr, row.ownWaitMs);
        const qint64 took = elapsed.elapsed();
        EXPECT_GE(took, row.minMs);
        EXPECT_LT(took, kLong / 2);
        EXPECT_TRUE(text.isEmpty());
        // A timed-out call reports code 701 with this text and returns an empty reply.
        EXPECT_EQ(err.errCode, 701);
        EXPECT_EQ(err.errStr, QStringLiteral("Network connection timed out"));
        // The service's record is polled, because it may arrive after the client has already given
        // up.
        ASSERT_TRUE(waitFor([&] { return m_service.received().size() == 1; }));
        const LocalHttpRequest got = m_service.last().request;
        EXPECT_FALSE(got.headers.contains("authorization"));
        EXPECT_FALSE(got.headers.contains("date"));
        EXPECT_FALSE(got.headers.contains("content-md5"));
        // The unsigned path must not have added the JSON Content-Type that signed requests carry.
        EXPECT_NE(got.headers.value("content-type"), QByteArray("text/json;charset=UTF-8"));
    }
}

// Makes one signed autocomplete call and one login, then looks for each secret in everything that
// was logged.
TEST_F(SigningTest, SecretsNeverReachTheLog)
{
    LogCapture log;
    Course course;
    ErrResp err;
    course.requestAutoComplete(QStringLiteral("abc"), &m_credentials, nullptr, nullptr, err);
    Credentials fresh;
    m_service.addAccount(QStringLiteral("log@school.edu"), QStringLiteral("SuperSecret1"));
    fresh.requestLogin(QStringLiteral("log@school.edu"), QStringLiteral("SuperSecret1"), nullptr, nullptr, err);
    ASSERT_FALSE(fresh.getSecKey().isNull());
    const QString all = log.messages().join(QLatin1Char('\n'));
    // A non-empty capture shows that logging actually reached LogCapture, so the absence checks
    // below are meaningful.
    EXPECT_FALSE(all.isEmpty());
    // The last value is the signature from the "POST of an object" row; the autocomplete call
    // above sends that same POST to /search with the same body, under the same clock and key.
    for (const QString &secret : {QStringLiteral("PLVX"), QStringLiteral("SuperSecret1"), kSecKey,
                                  fresh.getSecKey().toString(QUuid::WithoutBraces),
                                  QStringLiteral("3TEhen+0PtfWnWtdsa891OmcMSw=")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}
