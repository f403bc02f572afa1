/*
 * Checks sending the record to the service: the foreground sendAndSave with its change check and
 * rollback, background sends and their stamps, change detection and course updates. It also covers
 * a single create among overlapping workers, destruction waiting for a worker, and how
 * parseResponse reads replies. Most tests start from registered(), a record with an id and a
 * stored server time, so sends are updates without a time call.
 */
#include "registrationfixture.h"

#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>

namespace {

// Waits for the queued sends, then for every QThread child of the registration to go away.
bool waitForWorkers(TestRegistration &reg)
{
    reg.waitForSends();
    return waitFor([&reg] { return reg.findChildren<QThread *>().isEmpty(); }, 5000);
}

QJsonObject apiOfFile(const RegistrationFixture &f)
{
    return QJsonDocument::fromJson(f.recordBytes()).object().value("api").toObject();
}

// A registered record on file, no service call made yet.
std::unique_ptr<TestRegistration> registered(RegistrationFixture &f, const QString &id = "r-1",
                                             const QStringList &courses = {"Physics"})
{
    // The courses given to make can differ from the stored Physics; the start-up send then reports
    // the new list.
    const QString file = QStringLiteral(
                             R"({"api":{"id":"%1","email":"ana@uni.br","firstName":"Ana","lastName":"Lima",
        "institutionId":"0a1b2c3d-0000-4000-8000-000000000002","institutionName":"UFX",
        "instructorRemote":[],"lms":[],"course":["Physics"],"version":"%2","platform":"LINUX",
        "platformVersion":"6.1.0"},"local":{"sendSuccess":true,"serverTime":"S","localTime":"2026-12-01"}})")
                             .arg(id, f.version());
    f.writeRecord(file.toUtf8());
    auto reg = f.make(courses);
    reg->startUp();
    EXPECT_TRUE(waitForWorkers(*reg));
    return reg;
}

} // namespace

// The stored values are passed again with a fresh UUID, which does not replace the stored
// institution id. Nothing counts as changed, so the call returns true, is not attempted and makes
// no call.
TEST(InstructorRegistrationSending, SixArgumentSendWithNothingChangedSendsNothing)
{
    RegistrationFixture f;
    auto reg = registered(f);
    const int before = reg->calls().size();
    bool attempted = false;
    EXPECT_TRUE(reg->sendAndSave(QUuid::createUuid(), "UFX", "ana@uni.br", "Ana", "Lima", attempted));
    EXPECT_FALSE(attempted);
    EXPECT_EQ(reg->calls().size(), before);
}

// The first send after a start without a file is a create, with no id or institutionName but with
// the authentication code. It carries the institution UUID without braces, since mid(1, 36) cuts
// the 38-character braced form. The reply's id rec-1 is kept, and institutionName goes to the file
// although it is not sent.
TEST(InstructorRegistrationSending, RequestKeysOfCreateAndUpdate)
{
    RegistrationFixture f;
    auto reg = f.make({"Physics"});
    reg->startUp(); // no file: nothing sent, no id
    bool attempted = false;
    const QUuid institution = QUuid::createUuid();
    ASSERT_TRUE(reg->sendAndSave(institution, "UFX", "ana@uni.br", "Ana", "Lima", attempted));
    EXPECT_TRUE(attempted);
    ASSERT_EQ(reg->calls().size(), 1);
    const QJsonObject create = reg->calls()[0].record;
    EXPECT_EQ(reg->calls()[0].kind, "create");
    EXPECT_FALSE(reg->calls()[0].ownRequest);
    EXPECT_FALSE(create.contains("id"));
    EXPECT_FALSE(create.contains("institutionName"));
    EXPECT_TRUE(create.contains("authentication"));
    EXPECT_EQ(create.value("institutionId").toString(), institution.toString().mid(1, 36));
    EXPECT_EQ(reg->id(), "rec-1");
    const QJsonObject api = apiOfFile(f);
    EXPECT_EQ(api.value("id").toString(), "rec-1");
    EXPECT_EQ(api.value("institutionName").toString(), "UFX");
    EXPECT_TRUE(QJsonDocument::fromJson(f.recordBytes()).object().value("local").toObject().value("sendSuccess").toBool());

    // Only the e-mail address changes: the institution id stays whatever UUID is passed.
    ASSERT_TRUE(reg->sendAndSave(QUuid::createUuid(), "UFX", "new@uni.br", "Ana", "Lima", attempted));
    ASSERT_EQ(reg->calls().size(), 2);
    const QJsonObject update = reg->calls()[1].record;
    // An update carries the id but no authentication, and keeps the first institution id.
    EXPECT_EQ(reg->calls()[1].kind, "update");
    EXPECT_EQ(update.value("id").toString(), "rec-1");
    EXPECT_FALSE(update.contains("authentication"));
    EXPECT_FALSE(update.contains("institutionName"));
    EXPECT_EQ(update.value("institutionId").toString(), institution.toString().mid(1, 36));
    EXPECT_EQ(reg->id(), "rec-1"); // an update's "id" is not taken
}

// An error document with a transport error, a time-out's empty body, a non-JSON body, the body
// "Exception thrown" and a JSON array must each fail the send and set bErr. They must also put
// every field back and leave the file alone. parseResponse alone accepts a non-JSON body, so that
// case fails for a reason beyond parseResponse.
TEST(InstructorRegistrationSending, FailedSynchronousSendsPutTheFieldsBack)
{
    struct Case
    {
        const char *name;
        bool transportError;
        const char *reply;
    };
    const Case cases[] = {
        {"error document", true, R"({"error":{"code":400,"desc":"bad"}})"},
        {"time-out", true, ""},
        {"not json", false, "<html>502</html>"},
        {"exception thrown", false, "Exception thrown"},
        {"json array", false, "[1]"},
    };
    for (const Case &c : cases) {
        RegistrationFixture f;
        auto reg = registered(f);
        const QByteArray before = f.recordBytes();
        reg->answer = [&c](const QString &, ErrResp &err) {
            if (c.transportError) {
                err.bErr = true;
                err.errCode = 701;
                err.errStr = "Network connection timed out";
            }
            return QString::fromUtf8(c.reply);
        };
        bool attempted = false;
        EXPECT_FALSE(reg->sendAndSave(QUuid::createUuid(), "Other U", "x@y.zz", "X", "Y", attempted)) << c.name;
        EXPECT_TRUE(attempted) << c.name;
        EXPECT_TRUE(reg->errResp().bErr) << c.name;
        EXPECT_EQ(reg->email(), "ana@uni.br") << c.name;
        EXPECT_EQ(reg->firstName(), "Ana") << c.name;
        EXPECT_EQ(reg->institutionName(), "UFX") << c.name;
        EXPECT_EQ(reg->institutionId(), "0a1b2c3d-0000-4000-8000-000000000002") << c.name;
        EXPECT_EQ(f.recordBytes(), before) << c.name;
        // The two-argument overload fails the same way and keeps the old institution name.
        EXPECT_FALSE(reg->sendAndSave(QUuid::createUuid(), "Other U")) << c.name;
        EXPECT_EQ(reg->institutionName(), "UFX") << c.name;
    }
}

// sendSuccess follows the send, and stamps happen only with remindLater set; a failed send is
// still stamped. A failed time call leaves serverTime empty but sets localTime, and the body
// "Exception thrown" counts as failure. Each call is made on a worker thread and flagged
// ownRequest.
TEST(InstructorRegistrationSending, BackgroundSendOutcomeAndStamps)
{
    struct Case
    {
        const char *name;
        const char *sendReply;
        bool sendFails;
        bool timeFails;
        bool remindLater;
        bool success;
        const char *serverTime;
        const char *localTime;
    };
    const Case cases[] = {
        {"ok, no stamp", R"({"id":"x"})", false, false, false, true, "S", "2026-12-01"},
        {"ok, stamped", R"({"id":"x"})", false, false, true, true, "2026-12-14T10:00:00Z", "2026-12-14"},
        {"send fails, stamped", "", true, false, true, false, "2026-12-14T10:00:00Z", "2026-12-14"},
        {"time fails", R"({"id":"x"})", false, true, true, true, "", "2026-12-14"},
        {"exception thrown", "Exception thrown", false, false, false, false, "S", "2026-12-01"},
    };
    for (const Case &c : cases) {
        RegistrationFixture f;
        auto reg = registered(f);
        // The time call is told apart by its kind; every other call gets the send's reply.
        reg->answer = [&c](const QString &kind, ErrResp &err) {
            if (kind == "time") {
                if (c.timeFails) {
                    err.bErr = true;
                    return QString();
                }
                return QStringLiteral(R"({"serverTime":"2026-12-14T10:00:00Z"})");
            }
            err.bErr = c.sendFails;
            return QString::fromUtf8(c.sendReply);
        };
        reg->sendAndSaveInSeparateThread(c.remindLater, false);
        ASSERT_TRUE(waitForWorkers(*reg)) << c.name;
        const QJsonObject local = QJsonDocument::fromJson(f.recordBytes()).object().value("local").toObject();
        EXPECT_EQ(local.value("sendSuccess").toBool(), c.success) << c.name;
        EXPECT_EQ(local.value("serverTime").toString(), c.serverTime) << c.name;
        EXPECT_EQ(local.value("localTime").toString(), c.localTime) << c.name;
        EXPECT_TRUE(reg->calls().last().ownRequest) << c.name;
        EXPECT_NE(reg->calls().last().thread, QThread::currentThread()) << c.name;
    }
}

// Lists compare regardless of order, and a duplicate counts as a change. No change leaves api
// alone, while a change fills it with 16 keys and a sorted remote list. A true result keeps the
// new lists, so the same values in another order then report no change.
TEST(InstructorRegistrationSending, ChangeDetection)
{
    RegistrationFixture f;
    auto reg = registered(f, "r-1", {"B", "A"});
    // Start-up sent the new course list; from here on the record matches.
    QJsonObject api{{"marker", 1}};
    EXPECT_FALSE(reg->isInstructorRegistrationInfoChanged({"A", "B"}, {}, {}, api));
    EXPECT_EQ(api, QJsonObject({{"marker", 1}}));
    EXPECT_FALSE(reg->isInstructorRegistrationInfoChanged({"B", "A"}, {}, {}, api));
    EXPECT_TRUE(reg->isInstructorRegistrationInfoChanged({"B", "A", "A"}, {}, {}, api));
    EXPECT_EQ(api.size(), 16);
    EXPECT_TRUE(api.contains("institutionName"));
    EXPECT_TRUE(reg->isInstructorRegistrationInfoChanged({"B", "A", "A"}, {"Canvas"}, {}, api));
    EXPECT_TRUE(reg->isInstructorRegistrationInfoChanged({"B", "A", "A"}, {"Canvas"}, {"R2", "R1"}, api));
    EXPECT_EQ(api.value("instructorRemote").toArray(), QJsonArray({"R1", "R2"}));
    EXPECT_FALSE(reg->isInstructorRegistrationInfoChanged({"A", "A", "B"}, {"Canvas"}, {"R1", "R2"}, api));
}

// With nothing changed, the comparing worker neither calls the service nor rewrites the file.
TEST(InstructorRegistrationSending, ComparingWorkerWithoutChangeSendsNothing)
{
    RegistrationFixture f;
    auto reg = registered(f);
    const int before = reg->calls().size();
    const QByteArray file = f.recordBytes();
    reg->instructorRegistrationInfoChangedThenSendAndSaveInInSeparateThread();
    ASSERT_TRUE(waitForWorkers(*reg));
    EXPECT_EQ(reg->calls().size(), before);
    EXPECT_EQ(f.recordBytes(), file);
}

// The course argument is not used: each call reads the courses member and sends one update with
// the whole list sorted, and the file follows.
TEST(InstructorRegistrationSending, NewCourseSendsOneUpdateWithTheCourseListAndInstitutionName)
{
    RegistrationFixture f;
    auto reg = registered(f);
    const int before = reg->calls().size();
    reg->courses = QStringList{"Physics", "Chemistry"};
    reg->addCourseToInstructorRegistration("ignored");
    ASSERT_TRUE(waitForWorkers(*reg));
    ASSERT_EQ(reg->calls().size(), before + 1);
    const QJsonObject sent = reg->calls().last().record;
    EXPECT_EQ(reg->calls().last().kind, "update");
    EXPECT_EQ(sent.value("course").toArray(), QJsonArray({"Chemistry", "Physics"}));
    reg->courses = QStringList{"Chemistry"};
    reg->deleteCourseFromInstructorRegistration(QString());
    ASSERT_TRUE(waitForWorkers(*reg));
    ASSERT_EQ(reg->calls().size(), before + 2);
    EXPECT_EQ(reg->calls().last().record.value("course").toArray(), QJsonArray({"Chemistry"}));
    EXPECT_EQ(apiOfFile(f).value("course").toArray(), QJsonArray({"Chemistry"}));
}

// Two workers, a course change and a foreground send all start while no id exists. With each reply
// delayed 30 ms they overlap, yet exactly one create is made among four calls and the file ends
// with rec-1.
TEST(InstructorRegistrationSending, TwoWorkersWithoutAnIdMakeOneCreate)
{
    RegistrationFixture f;
    auto reg = f.make({"Physics"});
    reg->startUp();
    reg->replyDelayMs = 30;
    reg->sendAndSaveInSeparateThread(false, false);
    reg->sendAndSaveInSeparateThread(false, false);
    bool attempted = false;
    reg->courses = QStringList{"Physics", "Art"};
    reg->changeInstructorRegistrationCourseInfo(true);
    EXPECT_TRUE(reg->sendAndSave(QUuid::createUuid(), "UFX", "a@b.cc", "A", "B", attempted));
    ASSERT_TRUE(waitForWorkers(*reg));
    int creates = 0;
    for (const ServiceCall &call : reg->calls())
        creates += call.kind == "create" ? 1 : 0;
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(reg->calls().size(), 4);
    EXPECT_EQ(apiOfFile(f).value("id").toString(), "rec-1");
}

// With a 300 ms reply pending, reset must wait for the worker to write the file, yet return within
// 5000 ms.
TEST(InstructorRegistrationSending, DestroyingTheRecordWaitsForItsWorker)
{
    RegistrationFixture f;
    auto reg = f.make();
    reg->startUp();
    reg->replyDelayMs = 300;
    reg->sendAndSaveInSeparateThread(true, false);
    QElapsedTimer timer;
    timer.start();
    reg.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(QFile::exists(InstructorRegistration::InstructorRegistrationFilePath));
}

// parseResponse returns false on a transport failure or any non-null "error", while non-JSON text
// passes. An object error's integer code and desc are copied, a non-integer code reads as 0, and a
// string error leaves both empty. Both are reset per call, so "only desc" after 403 reads 0.
TEST(InstructorRegistrationSending, ParseResponse)
{
    struct Case
    {
        const char *reply;
        bool transportFailed;
        bool ok;
        int code;
        const char *desc;
    };
    const Case cases[] = {
        {R"({"error":{"code":403,"desc":"Forbidden"}})", false, false, 403, "Forbidden"},
        {R"({"error":{"desc":"only desc"}})", false, false, 0, "only desc"},
        {R"({"error":"text"})", false, false, 0, ""},
        {R"({"error":null})", false, true, 0, ""},
        {R"({"id":"x"})", false, true, 0, ""},
        {R"({"id":"x"})", true, false, 0, ""},
        {"not json", false, true, 0, ""},
        {R"({"error":{"code":"x","desc":"d"}})", false, false, 0, "d"},
    };
    RegistrationFixture f;
    auto reg = f.make();
    reg->startUp();
    for (const Case &c : cases) {
        ErrResp err;
        err.bErr = c.transportFailed;
        EXPECT_EQ(reg->parseResponse(QString::fromUtf8(c.reply), err), c.ok) << c.reply;
        EXPECT_EQ(reg->errorCode(), c.code) << c.reply;
        EXPECT_EQ(reg->errorDescription(), QString::fromUtf8(c.desc)) << c.reply;
    }
}
