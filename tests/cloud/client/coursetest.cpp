/*
 * Tests Course's request methods against the local service, where each test starts with one
 * account signed in. The tests cover a new record's defaults, the creation body, how the creation
 * reply sets the course id, the versioned URL and verb of each request, refusal of ids that are
 * not UUIDs before anything is sent, and the account and profile calls. The remaining tests check
 * the unsigned registration calls and the fresh exchange they keep, including calls made from
 * other threads and many short-lived senders in turn.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/course.h"
#include "cloudclientfixture.h"
#include "support/waitfor.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CourseTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        signIn(m_credentials);
    }

    // Starts from a null id, so the service treats the course as new; the id from the reply is
    // returned without braces.
    QString createCourse(const QString &name)
    {
        Course course;
        course.setCourseId(QUuid());
        course.setCourseName(name);
        ErrResp err;
        course.requestCourseCreation(&course, &m_credentials, nullptr, nullptr, err);
        return course.getCourseId().toString(QUuid::WithoutBraces);
    }

    Credentials m_credentials;
};

TEST_F(CourseTest, NewRecordHoldsItsDefaults)
{
    Course course;
    EXPECT_FALSE(course.getCourseId().isNull());
    EXPECT_TRUE(course.getInstitutionId().isNull());
    EXPECT_TRUE(course.getDoScreenCapture());
    EXPECT_TRUE(course.getSendScreenCapture());
    EXPECT_EQ(course.getBaseDisplayMode(), Course::baseDisplay_Default);
    EXPECT_EQ(course.getBaseFrequencyCode1(), QStringLiteral("A"));
    EXPECT_EQ(course.getBaseFrequencyCode2(), QStringLiteral("A"));
    // A new record has no meeting days.
    for (double time : course.meetingTimes)
        EXPECT_EQ(time, 0);
    course.setBaseFrequency(QStringLiteral("C"), QStringLiteral("E"));
    EXPECT_EQ(course.getBaseFrequencyCode1(), QStringLiteral("C"));
    EXPECT_EQ(course.getBaseFrequencyCode2(), QStringLiteral("E"));
}

TEST_F(CourseTest, CreationBodyForANewCourseHasTenMembersAndKeepsTheRepliedId)
{
    Course course;
    course.setCourseId(QUuid());
    course.setInstitutionName(QStringLiteral("State U"));
    course.setCourseIdString(QStringLiteral("BIO-101"));
    course.setCourseName(QStringLiteral("Biology"));
    course.setTerm(QStringLiteral("Fall"));
    course.setDiscipline(QStringLiteral("Biology"));
    course.setScreenshotVisibility(Course::nimboPollingSettingShowOnQuestionEnd);
    course.setSendScreenCapture(false);
    // Dates are sent as plain numbers and must come back unchanged in the body.
    course.startDate = 1797238800000.0;
    course.endDate = 1809000000000.0;
    ErrResp err;
    const QString reply = course.requestCourseCreation(&course, &m_credentials, nullptr, nullptr, err);
    EXPECT_FALSE(err.bErr);
    const auto got = m_service.last();
    EXPECT_EQ(got.request.method, QByteArray("PUT"));
    EXPECT_EQ(got.request.path, QStringLiteral("/palvex/v10/account/course/create"));
    EXPECT_EQ(got.request.headers.value("content-type"), QByteArray("application/json;charset=UTF-8"));
    EXPECT_TRUE(got.signatureValid);
    const QJsonObject body = object(got.request.body);
    // institutionId is the null UUID's text because none was set. meetingTimes is absent because
    // every day is zero, "id" is absent because the course is new, and sendScreenCapture is not
    // sent.
    const QJsonObject expected{
        {"institutionId", "00000000-0000-0000-0000-000000000000"},
        {"name", "Biology"},
        {"courseId", "BIO-101"},
        {"term", "Fall"},
        {"discipline", "Biology"},
        {"startDate", 1797238800000.0},
        {"endDate", 1809000000000.0},
        {"institutionName", "State U"},
        {"settings", QJsonObject{{"doScreenCapture", true},
                                 {"screenshotVisibility", "SHOW_ON_QUESTION_END"},
                                 {"resultsViewable", "SHOW_NEVER"},
                                 {"baseDisplayMode", 1},
                                 {"baseFrequencyCode1", "A"},
                                 {"baseFrequencyCode2", "A"},
                                 {"pollingTimerType", "UP"},
                                 {"pollingTimerSecs", 0}}},
        {"courseModules", QJsonArray{"POLLING"}}};
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.size(), 10);
    // The course takes its id from the reply's "id".
    EXPECT_EQ(course.getCourseId(), QUuid(object(reply).value("id").toString()));
    EXPECT_FALSE(course.getCourseId().isNull());
}

TEST_F(CourseTest, CreationReplyDecidesTheUuidOnlyForANewCourse)
{
    const QUuid existing = QUuid::createUuid();
    struct Row
    {
        const char *name;
        QUuid start;
        QByteArray reply;
        bool expectNull;
        QUuid expected;
    };
    const QUuid replied = QUuid::createUuid();
    const QByteArray repliedJson = "{\"id\":\"" + replied.toString(QUuid::WithoutBraces).toLatin1() + "\"}";
    // A new course takes the replied id, with or without braces. A missing, null, numeric or
    // non-UUID id, or a reply that is not JSON, leaves it null. An existing course keeps its UUID
    // whatever the reply says.
    const QList<Row> rows{
        {"new, reply with id", QUuid(), repliedJson, false, replied},
        {"new, reply with braces", QUuid(), "{\"id\":\"" + replied.toString().toLatin1() + "\"}", false, replied},
        {"new, reply without id", QUuid(), "{}", true, {}},
        {"new, id null", QUuid(), "{\"id\":null}", true, {}},
        {"new, id a number", QUuid(), "{\"id\":7}", true, {}},
        {"new, id not a UUID", QUuid(), "{\"id\":\"course-7\"}", true, {}},
        {"new, not JSON", QUuid(), "oops", true, {}},
        {"existing keeps its UUID", existing, repliedJson, false, existing},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CloudTestService::Fault fault;
        fault.body = row.reply;
        // The fault body replaces the service's answer to the create path for this row.
        m_service.setFault(QStringLiteral("/palvex/v10/account/course/create"), fault);
        Course course;
        course.setCourseId(row.start);
        ErrResp err;
        course.requestCourseCreation(&course, &m_credentials, nullptr, nullptr, err);
        EXPECT_EQ(course.getCourseId().isNull(), row.expectNull);
        if (!row.expectNull)
            EXPECT_EQ(course.getCourseId(), row.expected);
        const QJsonObject body = object(m_service.last().request.body);
        // The body carries "id" only for an existing course, written without braces.
        EXPECT_EQ(body.contains("id"), !row.start.isNull());
        if (!row.start.isNull())
            EXPECT_EQ(body.value("id").toString(), row.start.toString(QUuid::WithoutBraces));
    }
}

TEST_F(CourseTest, MeetingTimesKeepOnlyTheDaysThatMeetInWeekdayOrder)
{
    Course course;
    course.meetingTimes[1] = 1000.0; // Tuesday
    course.meetingTimes[4] = 2000.0; // Friday
    // Indices 1 and 4 hold 1000 and 2000, so the array is [1000, 2000]: the zero days are dropped
    // and index order is kept.
    EXPECT_EQ(Course::creationBody(course).value("meetingTimes").toArray(), (QJsonArray{1000.0, 2000.0}));
    course.meetingTimes[1] = 0;
    course.meetingTimes[4] = 0;
    EXPECT_FALSE(Course::creationBody(course).contains("meetingTimes"));
    course.setSendScreenCapture(true);
    // Even when set to true, sendScreenCapture does not appear in the settings sent.
    EXPECT_FALSE(Course::creationBody(course).value("settings").toObject().contains("sendScreenCapture"));
}

TEST_F(CourseTest, EqualUiStateComparesTheFourShownTexts)
{
    Course a;
    Course b;
    a.setCourseName(QString());
    b.setCourseName(QStringLiteral(""));
    a.setDiscipline(QStringLiteral("Biology"));
    b.setDiscipline(QStringLiteral("Physics"));
    a.startDate = 5;
    b.setScreenshotVisibility(Course::nimboPollingSettingShowNever);
    // A null name matches an empty one, and the discipline, startDate and screenshot setting
    // differ here without making the states unequal.
    EXPECT_TRUE(a.isEqualUIState(b));
    b.setTerm(QStringLiteral("Spring"));
    // A differing term does make them unequal.
    EXPECT_FALSE(a.isEqualUIState(b));
}

TEST_F(CourseTest, CourseRequestsGoToTheirVersionedUrls)
{
    const QString id = createCourse(QStringLiteral("Physics"));
    const QString userId = m_credentials.getUserId().toString(QUuid::WithoutBraces);
    struct Row
    {
        const char *name;
        std::function<QString(Course &, ErrResp &)> call;
        QByteArray method;
        QString path;
        QString query;
        bool failed;
    };
    // The rows share one Course and run in order; the last one reads the course after the deletion
    // row has removed it.
    const QList<Row> rows{
        {"course list",
         [&](Course &c, ErrResp &e) { return c.requestAllCourses(&m_credentials, nullptr, nullptr, e); }, "GET",
         "/palvex/v1/account/course/", "userId=" + userId, false},
        {"one course",
         [&](Course &c, ErrResp &e) { return c.requestOneCourse(&m_credentials, id, nullptr, nullptr, e); }, "GET",
         "/palvex/v6/course/info", "id=" + id, false},
        {"roster",
         [&](Course &c, ErrResp &e) {
             return c.requestOneCourseRoster(&m_credentials, id, nullptr, nullptr, false, e);
         },
         "GET", "/palvex/v1/roster/course/" + id, "", false},
        {"deletion",
         [&](Course &c, ErrResp &e) { return c.requestDeleteCourse(id, &m_credentials, nullptr, nullptr, e); },
         "DELETE", "/palvex/v1/account/course/delete/" + id, "", false},
        {"one course after deletion",
         [&](Course &c, ErrResp &e) { return c.requestOneCourse(&m_credentials, id, nullptr, nullptr, e); }, "GET",
         "/palvex/v6/course/info", "id=" + id, true},
    };
    Course course;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ErrResp err;
        const QString reply = row.call(course, err);
        const auto got = m_service.last();
        EXPECT_EQ(got.request.method, row.method);
        EXPECT_EQ(got.request.path, row.path);
        EXPECT_EQ(got.request.query.toString(), row.query);
        EXPECT_TRUE(got.signatureValid);
        EXPECT_TRUE(got.request.body.isEmpty());
        // Only the read after deletion reports an error, yet it still returns a non-empty reply.
        EXPECT_EQ(err.bErr, row.failed);
        EXPECT_FALSE(reply.isEmpty());
    }
    ErrResp err;
    const QJsonObject list = object(course.requestAllCourses(&m_credentials, nullptr, nullptr, err));
    // The deleted course is gone from the account's list.
    EXPECT_TRUE(list.value("courses").toArray().isEmpty());
}

TEST_F(CourseTest, CourseIdThatIsNotAUuidSendsNothing)
{
    // Each id would change the URL path or query, has braces or a wrong length, is null, or is not
    // a UUID at all.
    const QStringList bad{QStringLiteral("../../session/delete/3f2504e0-4f89-41d3-9a0c-0305e82c3301"),
                          QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301?x=1"),
                          QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"),
                          QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c330"), QString(),
                          QStringLiteral("BIO 101")};
    Course course;
    for (const QString &id : bad) {
        SCOPED_TRACE(id.toStdString());
        m_service.clearLog();
        ErrResp e1, e2, e3;
        EXPECT_TRUE(course.requestDeleteCourse(id, &m_credentials, nullptr, nullptr, e1).isEmpty());
        EXPECT_TRUE(course.requestOneCourse(&m_credentials, id, nullptr, nullptr, e2).isEmpty());
        EXPECT_TRUE(course.requestOneCourseRoster(&m_credentials, id, nullptr, nullptr, true, e3).isEmpty());
        for (const ErrResp &e : {e1, e2, e3}) {
            EXPECT_TRUE(e.bErr);
            EXPECT_EQ(e.errStr, Course::InvalidIdText);
        }
        // Clearing the log per id, then finding it empty, proves that the checks run before any
        // request is made.
        EXPECT_TRUE(m_service.received().isEmpty());
    }
}

TEST_F(CourseTest, AccountInstitutionAndProfileRequests)
{
    m_service.addInstitution(QJsonObject{{"id", "i1"}, {"name", "Abc College"}});
    m_service.addInstitution(QJsonObject{{"id", "i2"}, {"name", "Xyz University"}});
    Course course;
    ErrResp err;
    Credentials signedOut;

    // Credentials with no keys send the search unsigned; only the first of the two added
    // institutions matches "abc".
    QString reply = course.requestAutoComplete(QStringLiteral("abc"), &signedOut, nullptr, nullptr, err);
    auto got = m_service.last();
    EXPECT_EQ(got.request.method, QByteArray("POST"));
    EXPECT_EQ(got.request.path, QStringLiteral("/palvex/v1/search"));
    EXPECT_EQ(object(got.request.body), (QJsonObject{{"type", "institute"}, {"value", "abc"}}));
    EXPECT_FALSE(got.signedRequest);
    EXPECT_EQ(object(reply).value("institutions").toArray().size(), 1);

    // A null query is sent as an empty string, and the request is signed with the signed-in
    // account.
    course.requestAutoComplete(QString(), &m_credentials, nullptr, nullptr, err);
    got = m_service.last();
    EXPECT_EQ(object(got.request.body), (QJsonObject{{"type", "institute"}, {"value", ""}}));
    EXPECT_TRUE(got.signatureValid);

    struct Row
    {
        const char *name;
        std::function<QString(ErrResp &)> call;
        QByteArray method;
        QString path;
        QJsonObject body;
    };
    // The address and old password are those of the account created by SetUp's signIn.
    const QJsonObject reset{{"email", "teacher1@school.edu"}};
    const QJsonObject password{{"old", "pa55word"}, {"new", "n3w"}, {"confirm", "n3w"}};
    const QJsonObject profile{{"institutionId", "0b1c2d3e-4f50-4617-8899-aabbccddeeff"},
                              {"discipline", ""}, {"firstName", "Ada"}, {"lastName", "L"},
                              {"email", "teacher1@school.edu"}};
    const QList<Row> rows{
        {"password reset",
         [&](ErrResp &e) { return course.requestPasswordReset(reset, &m_credentials, nullptr, nullptr, e); }, "PUT",
         "/palvex/v1/account/password/reset", reset},
        {"password change",
         [&](ErrResp &e) { return course.requestUpdatePassword(password, &m_credentials, nullptr, nullptr, e); },
         "PUT", "/palvex/v1/password", password},
        {"profile update",
         [&](ErrResp &e) { return course.requestUpdateInstructorProfile(profile, &m_credentials, nullptr, nullptr, e); },
         "PUT", "/palvex/v3/profile", profile},
        {"profile read",
         [&](ErrResp &e) { return course.requestGetInstructorProfile({}, &m_credentials, nullptr, nullptr, e); },
         "GET", "/palvex/v4/profile", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ErrResp e;
        const QString text = row.call(e);
        got = m_service.last();
        EXPECT_FALSE(e.bErr) << text.toStdString();
        EXPECT_EQ(got.request.method, row.method);
        EXPECT_EQ(got.request.path, row.path);
        EXPECT_EQ(object(got.request.body), row.body);
        EXPECT_TRUE(got.signatureValid);
    }
    // Reading the profile after the update returns the updated first name.
    EXPECT_EQ(object(course.requestGetInstructorProfile({}, &m_credentials, nullptr, nullptr, err))
                  .value("firstName")
                  .toString(),
              QStringLiteral("Ada"));
}

TEST_F(CourseTest, RegistrationRequestsAreUnsignedAndCanUseAFreshExchange)
{
    Course course;
    const QJsonObject record{{"installationId", "abc"}, {"email", "teacher@school.edu"}};
    ErrResp err;
    // The call waits for its reply and keeps no exchange, so registrationExchange() stays null.
    EXPECT_FALSE(
        course.requestInstructorRegistrationCreation(record, &m_credentials, nullptr, nullptr, false, err, false)
            .isEmpty());
    auto got = m_service.last();
    EXPECT_EQ(got.request.method, QByteArray("PUT"));
    EXPECT_EQ(got.request.path, QStringLiteral("/v1/instructor/registration/application/insert"));
    EXPECT_FALSE(got.signedRequest);
    EXPECT_FALSE(got.request.headers.contains("date"));
    EXPECT_EQ(got.request.headers.value("content-type"), QByteArray("text/json;charset=UTF-8"));
    EXPECT_EQ(object(got.request.body), record);
    EXPECT_EQ(course.registrationExchange(), nullptr);

    // With both flags true the call returns empty at once, sets no error, and leaves its exchange
    // in registrationExchange().
    EXPECT_TRUE(
        course.requestInstructorRegistrationUpdate(record, &m_credentials, nullptr, nullptr, true, err, true)
            .isEmpty());
    EXPECT_FALSE(err.bErr);
    QPointer<AsynchHttpRequest> first = course.registrationExchange();
    ASSERT_FALSE(first.isNull());
    // The asynchronous send is finished only when the service holds its record, the second after
    // the creation.
    ASSERT_TRUE(waitFor([&] { return m_service.registrationRecords().size() == 2; }));
    got = m_service.last();
    EXPECT_EQ(got.request.method, QByteArray("POST"));
    EXPECT_EQ(got.request.path, QStringLiteral("/v1/instructor/registration/application/update"));

    m_service.setServerTime("{\"time\":42}");
    QJsonObject untouched{{"keep", 1}};
    // The reply text is returned unchanged, and the object passed in is not modified.
    EXPECT_EQ(course.requestGetInstructorRegistrationServerTime(untouched, &m_credentials, nullptr, nullptr, true,
                                                                err, true),
              QStringLiteral("{\"time\":42}"));
    EXPECT_EQ(untouched, (QJsonObject{{"keep", 1}}));
    EXPECT_NE(course.registrationExchange(), nullptr);
    // The next fresh exchange replaces the first one, and the QPointer turns null once that first
    // one is deleted.
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }));
    EXPECT_EQ(m_service.last().request.path, QStringLiteral("/v1/instructor/registration/server/time"));
}

// A background send (a thread of its own, as the registration workers are)
// asks for a fresh exchange while the previous worker's thread may still be
// ending; its exchange must not be left for that later caller to delete.
TEST_F(CourseTest, AWaitedRegistrationCallOnAnotherThreadTakesItsExchangeWithIt)
{
    Course course;
    m_service.setServerTime("{\"time\":7}");
    const QJsonObject record{{"installationId", "abc"}};
    ErrResp err;
    bool leftBehind = true;
    QString time;
    // Both calls run on the worker thread and wait for their replies; the final check records
    // whether an exchange was left on the course.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        course.requestInstructorRegistrationUpdate(record, &m_credentials, nullptr, nullptr, false, err, true);
        QJsonObject unused;
        time = course.requestGetInstructorRegistrationServerTime(unused, &m_credentials, nullptr, nullptr, false,
                                                                 err, true);
        leftBehind = course.registrationExchange() != nullptr;
    }));
    worker->start();
    // Bounds the whole worker to 10 seconds, so a hung call fails the test instead of blocking it.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_FALSE(err.bErr) << err.errStr.toStdString();
    EXPECT_EQ(time, QStringLiteral("{\"time\":7}"));
    EXPECT_FALSE(leftBehind);
    EXPECT_EQ(m_service.registrationRecords().size(), 1);
}

// Many short-lived senders, one at a time as the record's send queue has it,
// each starting while the one before may still be ending.
TEST_F(CourseTest, ManyBackgroundRegistrationSendersEachEndCleanly)
{
    Course course;
    m_service.setServerTime("{\"time\":7}");
    std::mutex oneAtATime;
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> workers;
    constexpr int kSenders = 40;
    for (int i = 0; i < kSenders; ++i) {
        workers.emplace_back(QThread::create([&, i] {
            // The mutex lets only one sender use the course at a time, while the threads
            // themselves still overlap in starting and ending.
            const std::lock_guard<std::mutex> lock(oneAtATime);
            ErrResp err;
            const QJsonObject record{{"installationId", QString::number(i)}};
            course.requestInstructorRegistrationUpdate(record, &m_credentials, nullptr, nullptr, false, err, true);
            QJsonObject unused;
            // A sender fails if the update reported an error or the server-time reply differs.
            if (err.bErr
                || course.requestGetInstructorRegistrationServerTime(unused, &m_credentials, nullptr, nullptr, false,
                                                                     err, true)
                       != QStringLiteral("{\"time\":7}"))
                ++failures;
        }));
        workers.back()->start();
        // From the fourth sender on, each start waits for the thread started three before it; for
        // example, starting sender 3 waits on sender 0, so at most four threads are unfinished at
        // once.
        if (workers.size() >= 4)
            ASSERT_TRUE(workers[workers.size() - 4]->wait(10000));
    }
    for (auto &worker : workers)
        ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(failures.load(), 0);
    // One registration record per sender shows that each update reached the service exactly once.
    EXPECT_EQ(m_service.registrationRecords().size(), kSenders);
    // The course's own thread still gets a working fresh exchange afterwards.
    ErrResp err;
    QJsonObject unused;
    EXPECT_EQ(course.requestGetInstructorRegistrationServerTime(unused, &m_credentials, nullptr, nullptr, false, err,
                                                                true),
              QStringLiteral("{\"time\":7}"));
}
