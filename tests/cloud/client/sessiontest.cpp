/*
 * Exercises Session against the cloud test service from CloudClientFixture. Each test signs in and
 * gets a course from SetUp, then drives session and question calls. It inspects the requests the
 * service logged: method, path, query, JSON body, and whether the signature verified. A failed
 * opening leaves a null session id that later calls send as is, while calls given null ids send
 * nothing. Uploads finish asynchronously and are awaited with waitFor, and the timeout tests
 * shorten CloudTimeouts so silent endpoints fail quickly.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/attachment.h"
#include "cloud/client/course.h"
#include "cloud/client/nimboquestion.h"
#include "cloud/client/session.h"
#include "cloudclientfixture.h"
#include "support/waitfor.h"

#include <QJsonArray>

#include <cstdlib>

namespace {
// Renders a UUID without braces, the form the service uses in paths, queries and JSON.
QString text(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Sets TZ for one scope and puts the previous value back.
class TimeZoneScope
{
public:
    // Saves the old TZ before overwriting it; tzset makes the C library reread the zone, so local
    // time and its UTC offset change inside the running process.
    explicit TimeZoneScope(const char *zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};
} // namespace

class SessionTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        // The course is created with a null id so the service assigns one. Every opening below
        // needs this id, and its creation is the one request logged before each test body runs.
        signIn(m_credentials);
        Course course;
        course.setCourseId(QUuid());
        ErrResp err;
        course.requestCourseCreation(&course, &m_credentials, nullptr, nullptr, err);
        m_courseId = course.getCourseId();
        ASSERT_FALSE(m_courseId.isNull());
    }

    QString open(Session &session, ErrResp &err)
    {
        // Opens a session on the fixture's course with a null caller session id, returning the
        // reply text and filling err.
        return session.setupNewSession({}, {}, &m_credentials, m_courseId, QUuid(), nullptr, err);
    }

    Credentials m_credentials;
    QUuid m_courseId;
};

TEST_F(SessionTest, OpeningSendsTheEncodedOffsetUnderSeveralZones)
{
    struct Row
    {
        const char *zone;
        QString encoded;
        QString decoded;
    };
    // Each row gives a zone, its offset as sent in the query, and the offset as the service stores
    // it. + becomes %2B and : becomes %3A, so +05:30 is sent as %2B05%3A30. The half- and
    // quarter-hour zones check that minutes are kept.
    const QList<Row> rows{{"UTC", "%2B00%3A00", "+00:00"},
                          {"America/Bogota", "-05%3A00", "-05:00"},
                          {"Asia/Kolkata", "%2B05%3A30", "+05:30"},
                          {"America/Los_Angeles", "-08%3A00", "-08:00"},
                          {"Asia/Kathmandu", "%2B05%3A45", "+05:45"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        // A winter date's offset; Los Angeles would be -07:00 in summer.
        if (QByteArray(row.zone) == "America/Los_Angeles" && QDateTime::currentDateTime().isDaylightTime())
            continue;
        TimeZoneScope zone(row.zone);
        Session session;
        ErrResp err;
        // Empties the log so it holds only this row's opening request.
        m_service.clearLog();
        const QString reply = open(session, err);
        EXPECT_FALSE(err.bErr);
        const auto got = m_service.last();
        EXPECT_EQ(got.request.method, QByteArray("GET"));
        EXPECT_TRUE(got.request.path.startsWith(QStringLiteral("/palvex/v2/session/course/create/")));
        EXPECT_TRUE(got.signatureValid);
        EXPECT_EQ(got.request.query.toString(QUrl::FullyEncoded),
                  "courseId=" + text(m_courseId) + "&utcOffset=" + row.encoded);
        // The request path already ends in the new session id, and the client's id must equal it,
        // so the client picks the id before sending.
        const QString sessionId = got.request.path.section('/', -1);
        EXPECT_EQ(session.getId(), QUuid(sessionId));
        EXPECT_EQ(m_service.sessions().value(sessionId).value("utcOffset").toString(), row.decoded);
        // encodedOffset is checked directly against the row, from the stored plain offset to its
        // encoded form.
        EXPECT_EQ(Session::encodedOffset(row.decoded), row.encoded);
    }
}

TEST_F(SessionTest, EveryOpeningUsesAFreshSessionUuid)
{
    Session session;
    ErrResp err;
    const QUuid callers = QUuid::createUuid();
    // The caller's UUID is passed but never becomes the session id; each opening makes a new id,
    // and both sessions stay on the service.
    session.setupNewSession({}, {}, &m_credentials, m_courseId, callers, nullptr, err);
    const QUuid first = session.getId();
    session.setupNewSession({}, {}, &m_credentials, m_courseId, callers, nullptr, err);
    EXPECT_NE(session.getId(), first);
    EXPECT_NE(session.getId(), callers);
    EXPECT_NE(first, callers);
    EXPECT_EQ(m_service.sessions().size(), 2);
}

TEST_F(SessionTest, OpeningErrorFillsTheApplicationErrorAndClearsTheOldSession)
{
    Session session;
    ErrResp err;
    open(session, err);
    ASSERT_FALSE(session.getId().isNull());
    Session other;
    ErrResp refused;
    // A random course id is unknown to the service, which replies 404. appErrCode and appErrDesc
    // are filled from that reply, and the raw reply text is still returned.
    const QString reply =
        other.setupNewSession({}, {}, &m_credentials, QUuid::createUuid(), QUuid(), nullptr, refused);
    EXPECT_TRUE(refused.bErr);
    EXPECT_EQ(refused.appErrCode, 404);
    EXPECT_EQ(refused.appErrDesc, QStringLiteral("No such course"));
    EXPECT_TRUE(reply.contains(QStringLiteral("error")));

    // A reply without "id" leaves no session to put the next question in.
    ErrResp second;
    const QUuid before = session.getId();
    // A failed opening on a session that already had an id replaces it with null rather than
    // keeping the old one.
    session.setupNewSession({}, {}, &m_credentials, QUuid::createUuid(), QUuid(), nullptr, second);
    EXPECT_NE(session.getId(), before);
    EXPECT_TRUE(session.getId().isNull());
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    ErrResp created;
    session.createQuestion({}, {}, &m_credentials, &question, nullptr, created);
    // The question request still goes out, carrying the null session id in its body.
    EXPECT_EQ(object(m_service.last().request.body).value("sessionId").toString(), text(QUuid()));
}

TEST_F(SessionTest, QuestionBodiesPerType)
{
    Session session;
    ErrResp err;
    open(session, err);
    struct Row
    {
        int type;
        QStringList keys;
        int limit;
    };
    const QStringList common{"sessionId", "questionType", "correctAnswerOther", "correctAnswerData",
                             "answerScoring", "attachments", "dateAdded"};
    // Types 2 and 3 add answerLengthLimit, 8 and 16 respectively, and pass answerSignificant
    // through. Types 1 and 7 send only the common keys.
    const QList<Row> rows{{1, common, 0},
                          {2, common + QStringList{"answerLengthLimit", "answerSignificant"}, 8},
                          {3, common + QStringList{"answerLengthLimit", "answerSignificant"}, 16},
                          {7, common, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        NimboQuestion question;
        question.setQuestionId(QUuid::createUuid());
        question.setQuestionType(row.type);
        question.setAnswerSignificant(3);
        question.setCorrectAnswers({"A"});
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString reply = session.createQuestion({}, {}, &m_credentials, &question, nullptr, err);
        EXPECT_FALSE(err.bErr);
        const auto got = m_service.last();
        EXPECT_EQ(got.request.method, QByteArray("PUT"));
        EXPECT_EQ(got.request.path, "/palvex/v1/question/" + text(question.getQuestionId()));
        EXPECT_TRUE(got.signatureValid);
        const QJsonObject body = object(got.request.body);
        QStringList keys = body.keys();
        QStringList expected = row.keys;
        // Sorting both lists makes the comparison independent of key order.
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(body.value("sessionId").toString(), text(session.getId()));
        EXPECT_EQ(body.value("questionType").toInt(), row.type);
        // Creation does not send the answers set above: correctAnswerOther is false and
        // correctAnswerData is empty even though the question holds A.
        EXPECT_EQ(body.value("correctAnswerOther"), QJsonValue(false));
        EXPECT_TRUE(body.value("correctAnswerData").toArray().isEmpty());
        // dateAdded is in milliseconds since the epoch and is taken during the call, so it is at
        // least the time read just before it.
        EXPECT_GE(static_cast<qint64>(body.value("dateAdded").toDouble()), before);
        if (row.limit) {
            EXPECT_EQ(body.value("answerLengthLimit").toInt(), row.limit);
            EXPECT_EQ(body.value("answerSignificant").toInt(), 3);
        }
        EXPECT_EQ(object(reply).value("id").toString(), text(question.getQuestionId()));
    }
}

TEST_F(SessionTest, UpdateSendsTheLiveSessionUnlessMarkedOther)
{
    Session session;
    ErrResp err;
    open(session, err);
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    question.setSessionId(QUuid::createUuid());
    question.setQuestionNumber(4);
    question.setQuestionType(1);
    question.setCorrectAnswers({"B", "A"});
    question.setCorrectAnswerOther(true);
    session.createQuestion({}, {}, &m_credentials, &question, nullptr, err);
    // A null marker means the live session. Any other marker makes the body use the session id
    // stored in the question instead.
    for (const QUuid &marker : {QUuid(), QUuid::createUuid()}) {
        SCOPED_TRACE(marker.isNull() ? "live session" : "other session");
        session.updateQuestion({}, {}, &m_credentials, marker, &question, nullptr, err);
        EXPECT_FALSE(err.bErr);
        const auto got = m_service.last();
        EXPECT_EQ(got.request.method, QByteArray("POST"));
        EXPECT_EQ(got.request.path, "/palvex/v1/question/update/" + text(question.getQuestionId()));
        EXPECT_TRUE(got.signatureValid);
        // Unlike creation, the update body carries the question number and the correct answers in
        // their given order, and has no dateAdded or attachments.
        const QJsonObject expected{
            {"sessionId", text(marker.isNull() ? session.getId() : question.getSessionId())},
            {"questionNumber", 4},
            {"questionType", 1},
            {"correctAnswerOther", true},
            {"correctAnswerData", QJsonArray{"B", "A"}},
            {"answerScoring", QJsonArray()}};
        EXPECT_EQ(object(got.request.body), expected);
    }
}

TEST_F(SessionTest, EndDeleteAndAnswerRequests)
{
    Session session;
    ErrResp err;
    // With no session opened, ending with a null id returns empty and sends no request.
    EXPECT_TRUE(session.endSession({}, {}, &m_credentials, QUuid(), nullptr, err).isEmpty());
    EXPECT_EQ(m_service.received().size(), 1); // the course set-up only
    open(session, err);
    const QUuid sessionId = session.getId();
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    session.createQuestion({}, {}, &m_credentials, &question, nullptr, err);
    m_service.addAnswer(text(question.getQuestionId()), QStringLiteral("student-1"), QStringLiteral("A"));
    m_service.addAnswer(text(question.getQuestionId()), QStringLiteral("student-2"), QStringLiteral("C"));
    // student-1 answers twice; the results hold two answers, and student-1's is the later one, B.
    m_service.addAnswer(text(question.getQuestionId()), QStringLiteral("student-1"), QStringLiteral("B"));

    session.createVoteRequest({}, {}, &m_credentials, &question, nullptr, err);
    const QString answers = session.getQuestionResults({}, {}, &m_credentials, &question, nullptr, err);
    auto got = m_service.last();
    EXPECT_EQ(got.request.method, QByteArray("GET"));
    EXPECT_EQ(got.request.path, QStringLiteral("/palvex/v1/question/answer"));
    EXPECT_EQ(got.request.query.toString(), "questionId=" + text(question.getQuestionId()));
    EXPECT_TRUE(got.signatureValid);
    const QJsonArray list = QJsonDocument::fromJson(answers.toUtf8()).array();
    ASSERT_EQ(list.size(), 2);
    for (const QJsonValue &answer : list) {
        QStringList keys = answer.toObject().keys();
        keys.sort();
        EXPECT_EQ(keys, (QStringList{"answerData", "answerDate", "answerDeviceType", "dateAdded", "questionId",
                                     "questionType", "rawAnswer", "sessionId", "userId"}));
        if (answer.toObject().value("userId") == QStringLiteral("student-1"))
            EXPECT_EQ(answer.toObject().value("answerData").toString(), QStringLiteral("B"));
    }

    struct Row
    {
        const char *name;
        std::function<QString()> call;
        QByteArray method;
        QString path;
        QJsonObject body;
    };
    // Each row makes one call on the same question and session and names the request it must
    // produce. The rows run in order, ending and deleting the question before ending and deleting
    // its session.
    const QList<Row> rows{
        {"question end", [&] { return session.endQuestion({}, {}, &m_credentials, &question, nullptr, err); },
         "PUT", "/palvex/v1/question/end/" + text(question.getQuestionId()),
         QJsonObject{{"id", text(question.getQuestionId())}}},
        {"question delete", [&] { return session.deleteQuestion({}, {}, &m_credentials, &question, nullptr, err); },
         "DELETE", "/palvex/v1/question/delete/" + text(question.getQuestionId()), {}},
        {"session end", [&] { return session.endSession({}, {}, &m_credentials, QUuid(), nullptr, err); }, "PUT",
         "/palvex/v1/session/end/" + text(sessionId), QJsonObject{{"id", text(sessionId)}}},
        {"session delete",
         [&] {
             // The first id argument is a fresh UUID; the path is built from the session id passed
             // after it.
             return session.deleteSession({}, {}, &m_credentials, QUuid::createUuid(), sessionId, nullptr, err);
         },
         "DELETE", "/palvex/v1/session/delete/" + text(sessionId), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString reply = row.call();
        got = m_service.last();
        EXPECT_FALSE(err.bErr) << reply.toStdString();
        EXPECT_EQ(got.request.method, row.method);
        EXPECT_EQ(got.request.path, row.path);
        EXPECT_EQ(object(got.request.body), row.body);
        EXPECT_TRUE(got.signatureValid);
    }
    // Both deletions must have removed their records from the service.
    EXPECT_TRUE(m_service.questions().isEmpty());
    EXPECT_TRUE(m_service.sessions().isEmpty());
}

TEST_F(SessionTest, NullIdsSendNothingAndLeaveErrRespAlone)
{
    Session session;
    NimboQuestion question;
    Attachment attachment;
    ErrResp err;
    // A marker that must survive: calls refused for null ids do not write to err.
    err.errCode = 55;
    m_service.clearLog();
    // Every question, attachment and session id here is null, and the session was never opened.
    session.createVoteRequest({}, {}, &m_credentials, &question, nullptr, err);
    EXPECT_TRUE(session.createQuestion({}, {}, &m_credentials, &question, nullptr, err).isEmpty());
    EXPECT_TRUE(session.updateQuestion({}, {}, &m_credentials, QUuid(), &question, nullptr, err).isEmpty());
    EXPECT_TRUE(session.endQuestion({}, {}, &m_credentials, &question, nullptr, err).isEmpty());
    EXPECT_TRUE(session.deleteQuestion({}, {}, &m_credentials, &question, nullptr, err).isEmpty());
    EXPECT_TRUE(session.uploadAttachment({}, {}, &m_credentials, &question, &attachment, nullptr, err).isEmpty());
    EXPECT_TRUE(session.getQuestionResults({}, {}, &m_credentials, &question, nullptr, err).isEmpty());
    EXPECT_TRUE(session.deleteSession({}, {}, &m_credentials, QUuid::createUuid(), QUuid(), nullptr, err).isEmpty());
    EXPECT_TRUE(session.endSession({}, {}, &m_credentials, QUuid(), nullptr, err).isEmpty());
    EXPECT_EQ(err.errCode, 55);
    EXPECT_TRUE(m_service.received().isEmpty());
}

TEST_F(SessionTest, UploadSendsTheBytesUnderAFreshUuidEachTime)
{
    Session session;
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    Attachment attachment;
    attachment.setContent(QByteArray("\x89PNG\r\n\x1a\n-picture-", 17));
    attachment.setContentType(QStringLiteral("image/png"));
    attachment.setAttachmentId(QUuid::createUuid());
    ErrResp err;
    for (int i = 0; i < 2; ++i) {
        // The upload returns an empty string and a clear err at once; the transfer finishes later,
        // which is why the service is polled below.
        EXPECT_TRUE(session.uploadAttachment({}, {}, &m_credentials, &question, &attachment, nullptr, err).isEmpty());
        EXPECT_FALSE(err.bErr);
        EXPECT_EQ(err.errCode, -1);
    }
    ASSERT_TRUE(waitFor([&] { return m_service.attachments().size() == 2; }));
    const auto attachments = m_service.attachments();
    for (auto it = attachments.constBegin(); it != attachments.constEnd(); ++it) {
        // Each upload is stored under a new UUID, not the attachment's own id. It is stored as
        // image/jpeg even though image/png was set.
        EXPECT_NE(QUuid(it.key()), attachment.getAttachmentId());
        EXPECT_EQ(it.value().value("questionId").toString(), text(question.getQuestionId()));
        EXPECT_EQ(it.value().value("contentType").toString(), QStringLiteral("image/jpeg"));
        EXPECT_EQ(m_service.attachmentBytes(it.key()), attachment.getContent());
    }
    for (const auto &received : m_service.received()) {
        if (received.request.path.startsWith(QStringLiteral("/palvex/v1/attachment/")))
            EXPECT_TRUE(received.signatureValid);
    }
}

TEST_F(SessionTest, DeletionsWaitTheirShorterTime)
{
    // Sets a 3000 ms request timeout and a 200 ms deletion timeout; the other two values are
    // kHoldMs and kWebSocketMs.
    CloudTimeouts::set(3000, 200, kHoldMs, kWebSocketMs);
    CloudTestService::Fault silent;
    silent.noAnswer = true;
    Session session;
    NimboQuestion question;
    question.setQuestionId(QUuid::createUuid());
    // The service never answers this delete path, so only the deletion timeout can end the call.
    m_service.setFault("/palvex/v1/question/delete/" + text(question.getQuestionId()), silent);
    ErrResp err;
    QElapsedTimer elapsed;
    elapsed.start();
    session.deleteQuestion({}, {}, &m_credentials, &question, nullptr, err);
    // Finishing well under the 3000 ms request timeout shows the deletion used its own 200 ms
    // limit and ended with code 701.
    EXPECT_LT(elapsed.elapsed(), 2000);
    EXPECT_EQ(err.errCode, 701);
}

TEST_F(SessionTest, CreateVoteRequestTwiceKeepsOneExchange)
{
    Session session;
    ErrResp err;
    // Returns true even with null credentials and a null question.
    EXPECT_TRUE(session.createVoteRequest({}, {}, nullptr, nullptr, nullptr, err));
    QPointer<AsynchHttpRequest> first = session.voteExchange();
    // A second call replaces the exchange. The first is deleted later rather than at once, so the
    // QPointer is polled until it goes null.
    EXPECT_TRUE(session.createVoteRequest({}, {}, nullptr, nullptr, nullptr, err));
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }));
    EXPECT_NE(session.voteExchange(), nullptr);
}
