/*
 * Tests for ProtocolNimboClicker, each run against the local cloud test service that
 * CloudClientFixture provides. Every test drives one protocol call and then checks what the
 * service received, stored or answered. SetUp adds an account and logs in with it. openSession
 * creates a course and opens a session, and the polling and fetching tests call it before anything
 * else. requestsTo counts the logged requests whose path contains a fragment, which is how the
 * tests prove that an upload or a session call never happened.
 */
#include "../client/cloudclientfixture.h"

#include "cloud/base/protocolnimboclicker.h"
#include "cloud/client/nimboquestion.h"
#include "core/pollingflags.h"
#include "core/sessionsparameters.h"
#include "votemodel/iscreenshot.h"

#include <QImage>
#include <QTest>

#include "support/waitfor.h"

namespace {
// A screenshot object holding a picture, or none.
class PictureScreenshot final : public IScreenshot
{
public:
    // The picture goes straight into the inherited last-screenshot field, which is where the
    // upload tests expect the protocol to find it; a null QImage stands for a screenshot object
    // with no picture.
    explicit PictureScreenshot(const QImage &picture)
        : IScreenshot(nullptr, nullptr)
    {
        m_lastScreenshot = picture;
    }
    // The capture hooks do nothing, and starting a capture always reports success.
    bool takeScreenshotOnStart(QWidget *, bool) override { return true; }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    void takeScreenshotChartWindow(QWidget *) override {}
    void takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(const QMap<int, QWidget *> &) override {}
};

// A small, non-null, single-colour image, so the protocol has a real picture to encode.
QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}
} // namespace

class ProtocolNimboClickerTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        m_account = m_service.addAccount(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"));
        ErrResp err;
        // Logs in with the account just added to the service, and a login error stops the test in
        // SetUp.
        m_protocol.login("prof@school.edu", "Secret99", err);
        ASSERT_FALSE(err.bErr);
    }

    // A cloud course and an open cloud session.
    void openSession()
    {
        WebServerCourse course;
        course.m_courseName = QStringLiteral("Physics");
        ErrResp err;
        m_protocol.createCourse(course, err);
        // createCourse must have filled in the course ID from the service's reply before a session
        // can be started on that course.
        ASSERT_FALSE(course.m_id.isNull());
        std::string user, password;
        // A successful start returns a non-empty reply.
        ASSERT_FALSE(m_protocol.startSession(course, user, password, QUuid::createUuid(), err).empty());
    }

    // The count covers the service's whole log, so tests clear the log first whenever earlier
    // requests could also match the fragment.
    int requestsTo(const QString &pathPart) const
    {
        int count = 0;
        for (const auto &received : m_service.received())
            if (received.request.path.contains(pathPart))
                ++count;
        return count;
    }

    ProtocolNimboClicker m_protocol;
    CloudTestService::Account m_account;
};

TEST_F(ProtocolNimboClickerTest, StartPollingMapsEachVoteModeToItsQuestionType)
{
    openSession();
    struct Case { int mode; int numeric; int text; int type; int significant; };
    // Each row gives a vote mode, the numeric and text precisions, the expected questionType, and
    // the expected answerSignificant, where -1 means the field must be absent; for example, mode
    // 103 with numeric precision 3 must be stored as type 2 with answerSignificant 3.
    const Case cases[] = {{102, 0, 0, 1, -1}, {103, 3, 0, 2, 3}, {104, 0, 10, 3, 10}, {107, 0, 0, 1, -1}};
    for (const Case &c : cases) {
        SessionsParameters params;
        params.m_voteMode = c.mode;
        params.m_numericPrecision = c.numeric;
        params.m_alphaPrecision = c.text;
        // The log is cleared for each case, so the attachment count below covers only this case's
        // poll.
        m_service.clearLog();
        // startPolling writes the new question's UUID into params, and the test uses it to look up
        // the question on the service.
        const std::string reply = m_protocol.startPolling(nullptr, 0, &params);
        EXPECT_FALSE(reply.empty()) << c.mode;
        const QString id = params.m_nimboQuestionId.toString(QUuid::WithoutBraces);
        ASSERT_TRUE(m_service.questions().contains(id)) << c.mode;
        const QJsonObject question = m_service.questions().value(id);
        EXPECT_EQ(question.value("questionType").toInt(), c.type) << c.mode;
        if (c.significant >= 0)
            EXPECT_EQ(question.value("answerSignificant").toInt(), c.significant) << c.mode;
        else
            EXPECT_FALSE(question.contains("answerSignificant")) << c.mode;
        EXPECT_EQ(requestsTo("/attachment"), 0) << "no picture, no upload";
    }
}

TEST_F(ProtocolNimboClickerTest, EveryPollGetsItsOwnQuestionUuid)
{
    openSession();
    SessionsParameters first, second;
    // Two polls in a row must not reuse a UUID, so answers for one question can never land on
    // another.
    m_protocol.startPolling(nullptr, 0, &first);
    m_protocol.startPolling(nullptr, 0, &second);
    EXPECT_FALSE(first.m_nimboQuestionId.isNull());
    EXPECT_NE(first.m_nimboQuestionId, second.m_nimboQuestionId);
}

TEST_F(ProtocolNimboClickerTest, PictureIsUploadedAsJpegAfterTheQuestionExists)
{
    openSession();
    PictureScreenshot screenshot(picture());
    SessionsParameters params;
    params.m_screenshot = &screenshot;
    // With a picture attached, the call returns an empty string and the upload happens afterwards,
    // so the test polls for up to five seconds before reading the attachment.
    EXPECT_EQ(m_protocol.startPolling(nullptr, 0, &params), std::string());
    ASSERT_TRUE(waitFor([this] { return !m_service.attachments().isEmpty(); }, 5000));
    const QString attachmentId = m_service.attachments().firstKey();
    const QJsonObject attachment = m_service.attachments().first();
    // The attachment must name the question that was just created, which is why the upload can
    // only follow a successful creation.
    EXPECT_EQ(attachment.value("questionId").toString(), params.m_nimboQuestionId.toString(QUuid::WithoutBraces));
    EXPECT_EQ(attachment.value("contentType").toString(), QStringLiteral("image/jpeg"));
    const QByteArray bytes = m_service.attachmentBytes(attachmentId);
    ASSERT_GE(bytes.size(), 3);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF")) << "JPEG, as declared";
    // The first three bytes alone are not enough, so the whole payload must also decode as a JPEG.
    EXPECT_FALSE(QImage::fromData(bytes, "JPEG").isNull());
}

TEST_F(ProtocolNimboClickerTest, ScreenshotObjectWithoutPictureUploadsNothing)
{
    openSession();
    PictureScreenshot empty{QImage()};
    SessionsParameters params;
    params.m_screenshot = &empty;
    // Without a picture, startPolling returns the creation reply itself, unlike the picture case
    // above.
    EXPECT_FALSE(m_protocol.startPolling(nullptr, 0, &params).empty()) << "the creation's reply";
    EXPECT_EQ(m_protocol.sendScreenshot(nullptr, 0, &params), std::string());
    // Waits briefly so that a stray asynchronous upload would have time to show up in the log.
    QTest::qWait(200);
    EXPECT_EQ(requestsTo("/attachment"), 0);
}

TEST_F(ProtocolNimboClickerTest, FailedCreationSendsNoUpload)
{
    openSession();
    CloudTestService::Fault refused;
    refused.status = 500;
    refused.body = R"({"error":{"code":500,"desc":"down"}})";
    // The wildcard makes every question request fail with status 500 and the given body.
    m_service.setFault(QStringLiteral("/palvex/v1/question/*"), refused);
    PictureScreenshot screenshot(picture());
    SessionsParameters params;
    params.m_screenshot = &screenshot;
    const std::string reply = m_protocol.startPolling(nullptr, 0, &params);
    // The failed creation's reply carries the service's error text back to the caller.
    EXPECT_NE(reply.find("down"), std::string::npos);
    QTest::qWait(200);
    EXPECT_EQ(requestsTo("/attachment"), 0);
}

TEST_F(ProtocolNimboClickerTest, SessionOpensOnlyWhenTheServiceNamesIt)
{
    WebServerCourse unknown;
    // Starting a session on this course fails, the call returns an empty string, and the error
    // flag is set.
    unknown.m_id = QUuid::createUuid(); // not on the service: refused with 404
    std::string user, password;
    ErrResp refused;
    EXPECT_EQ(m_protocol.startSession(unknown, user, password, QUuid::createUuid(), refused), std::string());
    EXPECT_TRUE(refused.bErr);

    WebServerCourse course;
    course.m_courseName = QStringLiteral("Chemistry");
    ErrResp err;
    m_protocol.createCourse(course, err);
    ErrResp opened;
    const std::string reply = m_protocol.startSession(course, user, password, QUuid::createUuid(), opened);
    // The reply is the service's session record, and its id must be a session the service actually
    // holds.
    const QJsonObject session = object(QString::fromStdString(reply));
    EXPECT_TRUE(m_service.sessions().contains(session.value("id").toString()));
}

TEST_F(ProtocolNimboClickerTest, CloseBeforeAnyOpeningSendsNothing)
{
    m_service.clearLog();
    std::string user, password;
    ErrResp err;
    // With no session opened, closing returns an empty string and no request to a session path is
    // made.
    EXPECT_EQ(m_protocol.closeSession(WebServerCourse(), user, password, err), std::string());
    EXPECT_EQ(requestsTo("/session"), 0);
}

TEST_F(ProtocolNimboClickerTest, FetchRecordsWhetherTheAnswersRequestSucceeded)
{
    openSession();
    SessionsParameters params;
    m_protocol.startPolling(nullptr, 0, &params);
    const std::string questionId = params.m_nimboQuestionId.toString(QUuid::WithoutBraces).toStdString();
    m_service.addAnswer(QString::fromStdString(questionId), QStringLiteral("student-1"), QStringLiteral("b"));
    // The vote request is set up for this question before any fetch.
    m_protocol.createVoteHttpRequest(questionId);
    std::string user, password;
    CloudTestService::Fault down;
    down.status = 503;
    // With the answers path returning 503, the fetch must clear the global success flag; once the
    // fault is removed, the next fetch must set the flag again and return the stored answer.
    m_service.setFault(QStringLiteral("/palvex/v1/question/answer"), down);
    m_protocol.fetchVotes(questionId, user, password);
    EXPECT_FALSE(bGlobalCollectNimboVoteSuccess.load());
    m_service.clearFaults();
    const std::string reply = m_protocol.fetchVotes(questionId, user, password);
    EXPECT_TRUE(bGlobalCollectNimboVoteSuccess.load());
    EXPECT_NE(reply.find("student-1"), std::string::npos);
}

TEST_F(ProtocolNimboClickerTest, FetchAddressesTheQuestionItIsGivenNotTheCurrentOne)
{
    openSession();
    SessionsParameters first, second;
    m_protocol.startPolling(nullptr, 0, &first);
    const QString firstId = first.m_nimboQuestionId.toString(QUuid::WithoutBraces);
    m_protocol.createVoteHttpRequest(firstId.toStdString());
    // The second poll starts after the first question's request is set up, so a fetch that
    // followed the newest question would return "late" instead of "early".
    m_protocol.startPolling(nullptr, 0, &second);
    m_service.addAnswer(firstId, QStringLiteral("early"), QStringLiteral("A"));
    m_service.addAnswer(second.m_nimboQuestionId.toString(QUuid::WithoutBraces), QStringLiteral("late"),
                        QStringLiteral("C"));
    std::string user, password;
    const std::string reply = m_protocol.fetchVotes(firstId.toStdString(), user, password);
    EXPECT_NE(reply.find("early"), std::string::npos);
    EXPECT_EQ(reply.find("late"), std::string::npos);
}

TEST_F(ProtocolNimboClickerTest, CreateCourseTakesTheNewIdAndKeepsAnExistingOne)
{
    WebServerCourse course;
    course.m_courseName = QStringLiteral("Biology");
    course.m_baseDisplayMode = 4;
    ErrResp err;
    m_service.clearLog();
    m_protocol.createCourse(course, err);
    EXPECT_FALSE(err.bErr);
    ASSERT_FALSE(course.m_id.isNull());
    const QJsonObject sent = object(m_service.last().request.body);
    // A course without an ID is sent without an id field, and the ID comes back from the service.
    EXPECT_FALSE(sent.contains("id"));
    // A course display mode of 4 goes out as settings.baseDisplayMode 1.
    EXPECT_EQ(sent.value("settings").toObject().value("baseDisplayMode").toInt(), 1);

    const QUuid id = course.m_id;
    course.m_courseName = QStringLiteral("Biology II");
    // A second call on the same course sends its existing ID, keeps it, and renames the stored
    // course.
    m_protocol.createCourse(course, err);
    EXPECT_EQ(course.m_id, id);
    EXPECT_EQ(object(m_service.last().request.body).value("id").toString(), id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(m_service.courses().value(id.toString(QUuid::WithoutBraces)).value("name").toString(),
              QStringLiteral("Biology II"));
}

TEST_F(ProtocolNimboClickerTest, SearchAndRegistrationRepliesFillTheirOwnErrorFields)
{
    CloudTestService::Fault coded;
    coded.body = R"({"code":42,"error":"No institution"})";
    m_service.setFault(QStringLiteral("/palvex/v1/search"), coded);
    QJsonObject result;
    ErrResp search;
    m_protocol.searchInstitutions(result, QStringLiteral("Uni"), search);
    EXPECT_EQ(search.errCode, 42);
    EXPECT_EQ(search.errStr, QStringLiteral("No institution"));
    // A search reply with a code and an error text fills errCode and errStr but leaves bErr false.
    EXPECT_FALSE(search.bErr);
    EXPECT_EQ(result.value("code").toInt(), 42);

    m_service.clearFaults();
    ErrResp registration;
    m_protocol.createInstructorRegistrationRecord(QJsonObject{{"name", "x"}}, QString(), true, registration, false);
    EXPECT_FALSE(registration.bErr);

    struct Case { QByteArray body; bool failed; int code; QString desc; };
    // In an update reply, an error field sets bErr and fills the description; a reply with only a
    // code, such as 9, fills appErrCode but leaves bErr false and the description empty.
    const Case cases[] = {{R"({"code":7,"error":"Duplicate"})", true, 7, QStringLiteral("Duplicate")},
                          {R"({"code":9})", false, 9, QString()}};
    for (const Case &c : cases) {
        CloudTestService::Fault reply;
        reply.body = c.body;
        m_service.setFault(QStringLiteral("/v1/instructor/registration/application/update"), reply);
        ErrResp update;
        m_protocol.updateInstructorRegistrationRecord(QJsonObject{{"name", "x"}}, QString(), true, update, true);
        EXPECT_EQ(update.bErr, c.failed) << c.body.constData();
        EXPECT_EQ(update.appErrCode, c.code) << c.body.constData();
        EXPECT_EQ(update.appErrDesc, c.desc) << c.body.constData();
    }
}

TEST_F(ProtocolNimboClickerTest, SlotsWithoutServiceCounterpartSendNothing)
{
    m_service.clearLog();
    std::string a = "a", b = "b", c, d;
    bool deleted = true;
    // deleteCourse returns an empty string and leaves the caller's flag as it was (true).
    EXPECT_EQ(m_protocol.deleteCourse(a, c, d, deleted), std::string());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_protocol.renameCourse(a, b, c, d), std::string());
    EXPECT_EQ(m_protocol.GetUnivMAC("12345"), std::string());
    EXPECT_EQ(m_protocol.registerInstructorMAC(nullptr, c, d), std::string());
    EXPECT_EQ(m_protocol.getRegisteredForWebClickerId("X1"), std::string());
    ErrResp err;
    EXPECT_EQ(m_protocol.keepConnectionAlive("prof@school.edu", "Secret99", err), std::string());
    // None of these calls reach the service, so its log stays empty.
    EXPECT_TRUE(m_service.received().isEmpty());
}

TEST_F(ProtocolNimboClickerTest, PingAsksTheServiceAndFailsWhenItIsGone)
{
    EXPECT_TRUE(m_protocol.pingWS());
    EXPECT_TRUE(m_protocol.pingDB());
    // Port 1 on the loopback address has nothing listening, so the web-service ping must fail.
    ServerPath::SetCustomHostname(QStringLiteral("127.0.0.1:1"), true);
    EXPECT_FALSE(m_protocol.pingWS());
}
