/*
 * Tests how AsynchHttpRequest reports each kind of outcome to its caller, as returned text plus
 * ErrResp fields. The cases are error documents, odd bodies, a dropped connection, a timeout
 * followed by a late reply, a request started inside its own wait, an asynchronous roster reply,
 * an upload, an untrusted certificate, exchanges made on worker threads, and a HEAD that does not
 * wait. SetUp signs m_credentials in against the fixture's service. Most tests then put a fault on
 * the disciplines path and call getDisciplines, which sends one signed GET and waits for it.
 * ErrResp codes 701 and 702 are what a timeout and a request made while the exchange is already
 * waiting produce here.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/attachment.h"
#include "cloud/client/course.h"
#include "cloud/client/nimboquestion.h"
#include "cloud/client/session.h"
#include "cloud/client/type.h"
#include "cloudclientfixture.h"
#include "support/waitfor.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace {
// The service path that getDisciplines reaches when apiBase() is used as base.
const QString kDisciplines = QStringLiteral("/palvex/v1/course/disciplines");

// Builds a replacement reply; the content type defaults to JSON unless a row needs another.
CloudTestService::Fault fault(int status, const QByteArray &body, const QByteArray &type = "application/json")
{
    CloudTestService::Fault f;
    f.status = status;
    f.body = body;
    f.contentType = type;
    return f;
}

// Makes a blocking GET of base + "/course/disciplines", signed with credentials, and fills err
// with the outcome.
QString getDisciplines(AsynchHttpRequest &exchange, const QString &base, const Credentials &credentials,
                       ErrResp &err)
{
    const QJsonObject json;
    return exchange.httpGetRequest(QNetworkRequest(QUrl(base + "/course/disciplines")), &credentials, &json,
                                   nullptr, Type(), nullptr, false, err, false, nullptr);
}
} // namespace

class ExchangeOutcomeTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        signIn(m_credentials);
        m_service.setDisciplines(QJsonArray{"Biology", "Physics"});
    }

    Credentials m_credentials;
};

TEST_F(ExchangeOutcomeTest, RepliesAsTheCallerSeesThem)
{
    struct Row
    {
        const char *name;
        bool withFault;
        CloudTestService::Fault fault;
        QString text;
        bool failed;
        int code;
        bool serverReplied;
    };
    const QByteArray errorDocument = R"({"error":{"code":404,"desc":"No such thing"}})";
    // On success errCode stays -1. An error document under 404 or 500 still comes back as text,
    // but bErr is set, errCode is the matching QNetworkReply code, and errStr mentions "server
    // replied".
    const QList<Row> rows{
        {"success", false, {}, R"({"disciplineList":["Biology","Physics"]})", false, -1, false},
        {"404 with an error document", true, fault(404, errorDocument), QString::fromUtf8(errorDocument), true,
         QNetworkReply::ContentNotFoundError, true},
        {"500 with an error document", true, fault(500, errorDocument), QString::fromUtf8(errorDocument), true,
         QNetworkReply::InternalServerError, true},
        {"a NUL byte", true, fault(200, QByteArray("[\"before\"]\0after", 16)), "[\"before\"]", false, -1, false},
        {"an HTML page", true, fault(200, "<html><body>Gateway</body></html>", "text/html"),
         "<html><body>Gateway</body></html>", false, -1, false},
        {"truncated JSON", true, fault(200, "{\"disciplineList\":[\"Bio"), "{\"disciplineList\":[\"Bio", false, -1,
         false},
        {"empty", true, fault(204, ""), "", false, -1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        m_service.clearFaults();
        if (row.withFault)
            m_service.setFault(kDisciplines, row.fault);
        AsynchHttpRequest exchange;
        ErrResp err;
        EXPECT_EQ(getDisciplines(exchange, m_service.apiBase(), m_credentials, err), row.text);
        EXPECT_EQ(err.bErr, row.failed);
        EXPECT_EQ(err.errCode, row.code);
        EXPECT_EQ(err.errStr.contains(QStringLiteral("server replied")), row.serverReplied) << err.errStr.toStdString();
    }
}

TEST_F(ExchangeOutcomeTest, DroppedConnectionFailsWithoutText)
{
    CloudTestService::Fault drop;
    drop.dropConnection = true;
    m_service.setFault(kDisciplines, drop);
    AsynchHttpRequest exchange;
    ErrResp err;
    EXPECT_TRUE(getDisciplines(exchange, m_service.apiBase(), m_credentials, err).isEmpty());
    EXPECT_TRUE(err.bErr);
    // The code is not 701, so a dropped connection is reported differently from a timeout, yet
    // errStr still explains it.
    EXPECT_NE(err.errCode, 701);
    EXPECT_FALSE(err.errStr.isEmpty());
}

TEST_F(ExchangeOutcomeTest, LateReplyOfATimedOutRequestNeverReachesTheNextOne)
{
    // A 250 ms limit against a 600 ms delay forces the 701 timeout.
    CloudTimeouts::set(250, kDeleteMs, kHoldMs, kWebSocketMs);
    CloudTestService::Fault late;
    late.delayOnly = true;
    late.delayMs = 600;
    m_service.setFault(kDisciplines, late);
    AsynchHttpRequest exchange;
    ErrResp err;
    EXPECT_TRUE(getDisciplines(exchange, m_service.apiBase(), m_credentials, err).isEmpty());
    EXPECT_EQ(err.errCode, 701);
    EXPECT_EQ(err.errStr, QStringLiteral("Network connection timed out"));

    // The next request waits past the moment the first reply would have come.
    CloudTimeouts::set(3000, kDeleteMs, kHoldMs, kWebSocketMs);
    CloudTestService::Fault slowProfile;
    slowProfile.delayOnly = true;
    slowProfile.delayMs = 700;
    m_service.setFault(QStringLiteral("/palvex/v4/profile"), slowProfile);
    const QJsonObject json;
    ErrResp second;
    const QString text = exchange.httpGetRequest(QNetworkRequest(QUrl(m_service.apiBase(4) + "/profile")),
                                                 &m_credentials, &json, nullptr, Type(), nullptr, false, second,
                                                 false, nullptr);
    EXPECT_FALSE(second.bErr);
    // The text is the profile's email, not the disciplines body, so the late reply was not taken
    // as this request's answer.
    EXPECT_EQ(object(text).value("email").toString().left(7), QStringLiteral("teacher"));
    EXPECT_FALSE(text.contains(QStringLiteral("disciplineList")));
}

TEST_F(ExchangeOutcomeTest, RequestStartedDuringItsOwnWaitTakesTheBusyPathAndEndsTheOuterWait)
{
    CloudTestService::Fault slow;
    slow.delayOnly = true;
    // The 2500 ms delay is longer than the 2000 ms the outer call is allowed, so the outer call
    // must end through the busy path rather than through a reply.
    slow.delayMs = 2500;
    m_service.setFault(kDisciplines, slow);
    AsynchHttpRequest exchange;
    ErrResp inner;
    QString innerText = QStringLiteral("unset");
    qint64 innerTook = 0;
    // 50 ms into the outer wait, a second request starts on the same exchange from inside that
    // wait.
    QTimer::singleShot(50, &exchange, [&] {
        QElapsedTimer elapsed;
        elapsed.start();
        innerText = getDisciplines(exchange, m_service.apiBase(), m_credentials, inner);
        innerTook = elapsed.elapsed();
    });
    ErrResp outer;
    QElapsedTimer elapsed;
    elapsed.start();
    const QString outerText = getDisciplines(exchange, m_service.apiBase(), m_credentials, outer);
    EXPECT_LT(elapsed.elapsed(), 2000);
    // The inner call waits at least the hold time before giving up, with 5 ms of slack for timer
    // resolution.
    EXPECT_GE(innerTook, kHoldMs - 5);
    EXPECT_EQ(inner.errCode, 702);
    EXPECT_TRUE(inner.bErr);
    EXPECT_EQ(inner.errStr, QStringLiteral("QEventLoop::exec: instance has already called exec()"));
    EXPECT_TRUE(innerText.isEmpty());
    // The outer call also ends with 702 and no text, well before the slow reply could arrive.
    EXPECT_EQ(outer.errCode, 702);
    EXPECT_TRUE(outerText.isEmpty());
}

TEST_F(ExchangeOutcomeTest, AsynchronousRosterReplyIsAnnouncedAndNeverEndsAnotherWait)
{
    Course course;
    ErrResp err;
    course.setCourseId(QUuid());
    course.setCourseName(QStringLiteral("Biology 101"));
    // A created course gives a real id that the roster can be stored under.
    course.requestCourseCreation(&course, &m_credentials, nullptr, nullptr, err);
    const QString courseId = course.getCourseId().toString(QUuid::WithoutBraces);
    ASSERT_FALSE(course.getCourseId().isNull());
    m_service.setRoster(courseId, R"([{"userId":"s1"}])");
    CloudTestService::Fault rosterLater;
    rosterLater.delayOnly = true;
    // The roster reply comes at 150 ms and the profile reply at 600 ms, so the roster lands while
    // the profile request is waiting.
    rosterLater.delayMs = 150;
    m_service.setFault("/palvex/v1/roster/course/" + courseId, rosterLater);
    CloudTestService::Fault profileLater;
    profileLater.delayOnly = true;
    profileLater.delayMs = 600;
    m_service.setFault(QStringLiteral("/palvex/v4/profile"), profileLater);

    QSignalSpy spy(course.exchange(), &AsynchHttpRequest::on_courseRosterReceived);
    ErrResp rosterErr;
    // Returning the empty text (not the roster) shows it did not wait.
    EXPECT_TRUE(course.requestOneCourseRoster(&m_credentials, courseId, nullptr, nullptr, true, rosterErr).isEmpty());
    EXPECT_EQ(spy.count(), 0);
    ErrResp profileErr;
    const QString profile =
        course.requestGetInstructorProfile(QJsonObject(), &m_credentials, nullptr, nullptr, profileErr);
    EXPECT_FALSE(profileErr.bErr);
    EXPECT_TRUE(profile.contains(QStringLiteral("email")));
    // The roster is announced exactly once, with its text and an ErrResp showing no error, code -1
    // and no app error description.
    ASSERT_TRUE(waitFor([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral(R"([{"userId":"s1"}])"));
    const ErrResp announced = spy.at(0).at(1).value<ErrResp>();
    EXPECT_FALSE(announced.bErr);
    EXPECT_EQ(announced.errCode, -1);
    EXPECT_TRUE(announced.appErrDesc.isEmpty());

    ErrResp syncErr;
    // Asked with waiting on, the roster comes back as returned text and no further signal is
    // emitted.
    EXPECT_EQ(course.requestOneCourseRoster(&m_credentials, courseId, nullptr, nullptr, false, syncErr),
              QStringLiteral(R"([{"userId":"s1"}])"));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ExchangeOutcomeTest, UploadAnnouncesNothing)
{
    Session session;
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    Attachment attachment;
    attachment.setContent(QByteArray("\x89PNG picture", 12));
    QSignalSpy spy(session.exchange(), &AsynchHttpRequest::on_courseRosterReceived);
    ErrResp err;
    // The preset error shows that uploadAttachment resets err to no error with code -1, even
    // though it returns empty text.
    err.bErr = true;
    err.errCode = 5;
    EXPECT_TRUE(session.uploadAttachment({}, {}, &m_credentials, &question, &attachment, nullptr, err).isEmpty());
    EXPECT_FALSE(err.bErr);
    EXPECT_EQ(err.errCode, -1);
    ASSERT_TRUE(waitFor([&] { return m_service.attachments().size() == 1; }));
    // After the attachment reaches the service, events are processed and a further 100 ms is
    // waited with a condition that never holds, so a late signal would have time to arrive.
    QCoreApplication::processEvents();
    waitFor([] { return false; }, 100);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ExchangeOutcomeTest, UntrustedCertificateFailsBeforeTheServiceSeesAnything)
{
    CloudTestService untrusted(LocalHttpsServer::Mode::HttpsUntrusted);
    ASSERT_TRUE(untrusted.start());
    AsynchHttpRequest exchange;
    ErrResp err;
    EXPECT_TRUE(getDisciplines(exchange, untrusted.apiBase(), m_credentials, err).isEmpty());
    EXPECT_TRUE(err.bErr);
    // The handshake fails on the client side, so the untrusted service logs no request at all.
    EXPECT_EQ(err.errCode, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(untrusted.received().isEmpty());
}

TEST_F(ExchangeOutcomeTest, ExchangeMadeOnAWorkerThreadIsReleasedAfterThatThreadEnds)
{
    Session session;
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    QPointer<AsynchHttpRequest> first;
    for (int run = 0; run < 2; ++run) {
        // Each run uses a new thread, and the session's vote exchange is created on that thread.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            ErrResp err;
            session.createVoteRequest({}, {}, &m_credentials, &question, nullptr, err);
            if (run == 0)
                first = session.voteExchange();
            session.getQuestionResults({}, {}, &m_credentials, &question, nullptr, err);
            EXPECT_FALSE(err.bErr);
        }));
        thread->start();
        ASSERT_TRUE(thread->wait(10000));
    }
    // The first run's exchange has been deleted by now, while the session still holds one for the
    // second run.
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(session.voteExchange(), nullptr);
}

TEST_F(ExchangeOutcomeTest, HeadThatDoesNotWaitReportsItsStartingFailure)
{
    AsynchHttpRequest exchange;
    ErrResp err;
    const QJsonObject json{{"email", "x"}};
    // The last argument asks for no waiting. The call returns empty text with bErr set but code -1
    // and errStr empty, and the request still reaches the service.
    EXPECT_TRUE(exchange
                    .httpHeadRequest(QNetworkRequest(QUrl(m_service.apiBase())), &m_credentials, &json, nullptr,
                                     Type(), nullptr, false, err, true)
                    .isEmpty());
    EXPECT_TRUE(err.bErr);
    EXPECT_EQ(err.errCode, -1);
    EXPECT_TRUE(err.errStr.isEmpty());
    ASSERT_TRUE(waitFor([&] { return m_service.received().size() == 1; }));
    EXPECT_EQ(m_service.last().request.method, QByteArray("HEAD"));
    // The HEAD is unsigned even though credentials were passed.
    EXPECT_FALSE(m_service.last().signedRequest);
}
