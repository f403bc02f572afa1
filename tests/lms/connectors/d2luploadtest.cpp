// The Desire2Learn grade upload: grade objects, grade values and scores.
#include "d2lfixture.h"
#include "support/lmssyncdriver.h"
#include "support/waitfor.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// The course every test uploads into; the server override paths below embed the same value, so
// changing one means changing them too.
const QString kCourse = QStringLiteral("6606");

// Each session row gives the number, grade object name and possible points, among other cells. The
// tests expect objects named "Quiz 1_PF" and "Quiz 2_PF", with Quiz 1 created at 10 points and
// Quiz 2 raised to 20.
QMap<int, QStringList> sessions()
{
    return {{1, {"1", "Quiz 1", "10", "5", "2026/01/15"}}, {2, {"2", "Quiz 2", "20", "5", "2026/01/16"}}};
}

// Row 0 is the header, and "1_Perf" and "2_Perf" pair with sessions 1 and 2. The end-to-end test
// expects no value for the row whose last name starts with '#' or for the row with an empty remote
// ID.
QMap<int, QStringList> scores()
{
    return {{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf", "2_Perf"}},
            {1, {"Lee", "Ann", "1234", "1A2B3C8D", "7.5", "NV"}},
            {2, {"Ray", "Bo", "5678", "33333300", "12.3456789", "20"}},
            {3, {"#Hidden", "X", "999", "11111111", "5", "5"}},
            {4, {"Nobody", "Y", "4321", "", "5", "5"}}};
}

// Returns -1 when no grade object has exactly this name, so callers assert a positive ID before
// using it.
int gradeObjectId(const D2LTestServer &server, const QString &name)
{
    for (const QJsonObject &object : server.gradeObjects(kCourse))
        if (object.value("Name").toString() == name)
            return object.value("Id").toInt();
    return -1;
}

// Runs a whole upload with the fixed session table and course.
LmsSyncDriver::Outcome upload(D2LIntegrator &d2l, LmsSyncDriver &driver, const QMap<int, QStringList> &table)
{
    driver.startUpload(table, sessions(), kCourse);
    // The driver sets its outcome from asynchronous replies, so it is read only after it leaves
    // Running. If the wait gives up, Running is returned and the caller's outcome assertion fails.
    waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; });
    return driver.outcome;
}
} // namespace

TEST(D2LUpload, EndToEndCreatesRaisesAndSends)
{
    D2LFixture fixture;
    // The leading blank and lower case still match Quiz 2, so this object gets Quiz 2's scores.
    // Its 15 points are below the uploaded 20, so the upload raises them, as checked below.
    fixture.server.addGradeObject(kCourse, 412, " quiz 2_pf", 15);
    // This object matches no session and must come through untouched.
    fixture.server.addGradeObject(kCourse, 413, "Other", 100);
    auto d2l = fixture.connector();
    d2l->m_ssoKey = "shared-sso-key";
    LmsSyncDriver driver(d2l.get());
    ASSERT_EQ(upload(*d2l, driver, scores()), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();

    // No object matched Quiz 1, so the upload created one with the session's 10 points and the
    // fixed description.
    const int quiz1 = gradeObjectId(fixture.server, "Quiz 1_PF");
    ASSERT_GT(quiz1, 0);
    EXPECT_EQ(fixture.server.gradeObject(kCourse, quiz1).value("MaxPoints").toDouble(), 10);
    EXPECT_EQ(fixture.server.gradeObject(kCourse, quiz1).value("Description").toObject().value("Content"),
              "tallyo polling scores");
    EXPECT_EQ(fixture.server.gradeObject(kCourse, 412).value("MaxPoints").toDouble(), 20);
    // Lee's Quiz 2 cell is NV, so only Quiz 1 has a value.
    EXPECT_EQ(fixture.server.gradeValues(kCourse, "1234"), (QMap<int, double>{{quiz1, 7.5}}));
    // 12.3456789 reads back as 12.3457 because the score body keeps six significant digits (see
    // scoreBody(1234567) below).
    EXPECT_EQ(fixture.server.gradeValues(kCourse, "5678"), (QMap<int, double>{{quiz1, 12.3457}, {412, 20}}));
    EXPECT_TRUE(fixture.server.gradeValues(kCourse, "999").isEmpty());
    EXPECT_TRUE(fixture.server.gradeValues(kCourse, "4321").isEmpty());
    EXPECT_TRUE(driver.events.contains("message Syncing assignments with Desire2Learn 4 Of 2")) << driver.events.join('|').toStdString();

    // The signed URL authorises each request; no bearer token goes along.
    for (const D2LTestServer::Request &request : fixture.server.requests())
        EXPECT_FALSE(request.headers.contains("authorization")) << request.path.toStdString();
    // The last value request for Ray carries Quiz 2's 20, written without a decimal point.
    const auto puts = fixture.server.requestsTo("/values/5678");
    ASSERT_FALSE(puts.isEmpty());
    EXPECT_EQ(puts.last().body, QByteArray("{\"GradeObjectType\": 1,\"PointsNumerator\": 20}"));

    // A second upload against a higher LMS score changes nothing.
    fixture.server.setGradeValue(kCourse, "5678", 412, 25);
    // This snapshot lets the later refusals be shown to write nothing at all.
    const int changes = fixture.server.changeCount();
    auto again = fixture.connector();
    LmsSyncDriver second(again.get());
    ASSERT_EQ(upload(*again, second, scores()), LmsSyncDriver::Outcome::Report);
    ASSERT_EQ(second.report.size(), 1);
    // The report row holds the session number, the reason, the LMS score, the object name, the
    // student ID and the table score.
    EXPECT_EQ(second.report.at(0), (QStringList{"1", LMSIntegrator::ErrorReporting_ScoreLessThanExistingScore,
                                                "LMS Score: 25", "Quiz 2_PF", "5678", "Tallyo score: 20"}));
    EXPECT_EQ(fixture.server.changeCount(), changes);

    // So does one against larger maximum points.
    fixture.server.addGradeObject(kCourse, quiz1, "Quiz 1_PF", 1500);
    auto third = fixture.connector();
    LmsSyncDriver thirdDriver(third.get());
    ASSERT_EQ(upload(*third, thirdDriver, scores()), LmsSyncDriver::Outcome::Report);
    // Both point totals are shown with two decimals.
    EXPECT_EQ(thirdDriver.report.value(0).value(2), "Possible Points in LMS:1500.00, Possible points uploaded: 10.00");
    EXPECT_EQ(fixture.server.changeCount(), changes);
    // Calls after a refusal do nothing.
    int position = 0;
    // After a refusal, a direct call returns an empty string and sends nothing. It moves the
    // position to 5, the table's size with its header.
    EXPECT_EQ(third->uploadGrades(scores(), sessions(), kCourse, position, 1, false), "");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(fixture.server.changeCount(), changes);
}

TEST(D2LUpload, PortugueseDefaultLocale)
{
    D2LFixture fixture;
    fixture.server.addGradeObject(kCourse, 412, "Quiz 2_PF", 1000);
    const QLocale previous;
    // Brazilian Portuguese uses a decimal comma; the values below must still come out as 12.3457
    // and 20.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    QMap<int, QStringList> table = scores();
    QMap<int, QStringList> session = sessions();
    // Quiz 2's possible points now equal the existing object's 1000, so its points need no edit.
    session[2][2] = "1000";
    driver.startUpload(table, session, kCourse);
    waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; });
    // The locale is restored before any assertion, so a failing ASSERT cannot leave it changed for
    // later tests.
    QLocale::setDefault(previous);
    ASSERT_EQ(driver.outcome, LmsSyncDriver::Outcome::Success);
    const int quiz1 = gradeObjectId(fixture.server, "Quiz 1_PF");
    EXPECT_EQ(fixture.server.gradeValues(kCourse, "5678"), (QMap<int, double>{{quiz1, 12.3457}, {412, 20}}));
    // The points were equal: no needless edit.
    for (const D2LTestServer::Request &request : fixture.server.requestsTo("/grades/412"))
        EXPECT_TRUE(request.path.contains("/values/")) << request.path.toStdString();
}

TEST(D2LUpload, NothingToUpload)
{
    D2LFixture fixture;
    // Even with this option, the remaining cells (NV, 0, empty, "abc") plus the hidden and
    // remote-less rows give nothing to upload.
    fixture.config.uploadUnAvailableScoresAsZero = true;
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    QMap<int, QStringList> table = scores();
    table[1] = QStringList{"Lee", "Ann", "1234", "1A2B3C8D", "NV", "0"};
    table[2] = QStringList{"Ray", "Bo", "5678", "33333300", "", "abc"};
    EXPECT_EQ(upload(*d2l, driver, table), LmsSyncDriver::Outcome::NoScores);
    // The upload stops before even listing grade objects.
    EXPECT_TRUE(fixture.server.requests().isEmpty());
}

TEST(D2LUpload, FailedListingsRefuseBeforeAnyChange)
{
    D2LFixture fixture;
    D2LTestServer::Canned failure;
    failure.status = 500;
    // Only the next GET of the course's grade listing answers 500.
    fixture.server.setOverride("/6606/grades/", failure, 1, "GET");
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    ASSERT_EQ(upload(*d2l, driver, scores()), LmsSyncDriver::Outcome::Report);
    ASSERT_EQ(driver.report.size(), 1);
    EXPECT_TRUE(driver.report.at(0).at(1).startsWith("The server returned the following error: 500"));
    // The listing failure ends the upload before any create or score write.
    EXPECT_EQ(fixture.server.changeCount(), 0);

    // Only the silent listing gives up soon. The students are listed in row
    // order, each through a transport made once the listing before is
    // answered: the wait is shortened while that answer goes out.
    D2LTestServer::Canned silent;
    // The first listing of Ray's values gets no reply at all.
    silent.noAnswer = true;
    fixture.server.setOverride("/values/5678/", silent, 1);
    fixture.server.setObserver([](const D2LTestServer::Request &request) {
        if (request.path.endsWith("/values/1234/"))
            HttpCommunication::setDefaultTransferTimeout(400);
    });
    auto second = fixture.connector();
    LmsSyncDriver secondDriver(second.get());
    const auto outcome = upload(*second, secondDriver, scores());
    fixture.server.setObserver({});
    // The default timeout is restored so later tests do not inherit the 400 ms wait.
    HttpCommunication::setDefaultTransferTimeout(60000);
    ASSERT_EQ(outcome, LmsSyncDriver::Outcome::Report);
    // A timeout is reported through the same text as an HTTP error, with noReplyMessage in place
    // of the status.
    EXPECT_EQ(secondDriver.report.value(0).value(1),
              "The server returned the following error: " + LMSIntegrator::noReplyMessage());
    EXPECT_EQ(fixture.server.changeCount(), 0);

    // An HTTP error on one student's listing leaves that student's LMS scores
    // unknown: the upload is refused before anything changes, and the report says why.
    fixture.server.setOverride("/values/5678/", failure, 1);
    auto third = fixture.connector();
    LmsSyncDriver thirdDriver(third.get());
    ASSERT_EQ(upload(*third, thirdDriver, scores()), LmsSyncDriver::Outcome::Report);
    ASSERT_EQ(thirdDriver.report.size(), 1);
    EXPECT_TRUE(thirdDriver.report.at(0).at(1).startsWith("The server returned the following error: 500"))
        << thirdDriver.report.at(0).at(1).toStdString();
    EXPECT_EQ(fixture.server.changeCount(), 0);
}

TEST(D2LUpload, ChecksMatchNamesAsTheWalkAndTrimStudentIds)
{
    // Each case sets the existing object's name, Ray's ID and score cells, and whether a refusal
    // is expected.
    struct Case
    {
        QString gradeObjectName;
        QString studentCell;
        QString scoreCell;
        bool refused;
    };
    const QList<Case> cases{
        {"QUIZ 1_pf ", "5678", "12", true},  // matched without regard to case and blanks
        {"Quiz 1_PF", " 5678 ", "12", true}, // a blank-padded ID finds its grades
        {"Quiz 1_PF", "5678", "15", false},  // equal passes
        {"Quiz 1_PF", "5678", "NV", false},  // an absent student's cell is not sent, so not checked
    };
    for (const Case &each : cases) {
        D2LFixture fixture;
        fixture.server.addGradeObject(kCourse, 500, each.gradeObjectName, 10);
        // Every case starts from an LMS score of 15 on an object of 10 points.
        fixture.server.setGradeValue(kCourse, "5678", 500, 15);
        auto d2l = fixture.connector();
        LmsSyncDriver driver(d2l.get());
        QMap<int, QStringList> table = scores();
        table[2] = QStringList{"Ray", "Bo", each.studentCell, "33333300", each.scoreCell, "20"};
        const auto outcome = upload(*d2l, driver, table);
        EXPECT_EQ(outcome, each.refused ? LmsSyncDriver::Outcome::Report : LmsSyncDriver::Outcome::Success)
            << each.gradeObjectName.toStdString() << each.scoreCell.toStdString();
        // Whether refused or not, the LMS score stays 15. The 12 is refused, the equal 15 leaves
        // it unchanged, and NV is never sent.
        EXPECT_EQ(fixture.server.gradeValues(kCourse, "5678").value(500), 15);
    }
}

TEST(D2LUpload, CreatedAndNullReplies)
{
    D2LFixture fixture;
    D2LTestServer::Canned created;
    // The create's reply is not JSON.
    created.body = " created ";
    fixture.server.setOverride("/6606/grades/", created, 1, "POST");
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    ASSERT_EQ(upload(*d2l, driver, scores()), LmsSyncDriver::Outcome::Report);
    // The reply text is reported as it came, with the remaining report fields empty.
    EXPECT_EQ(driver.report.value(0),
              (QStringList{"1", "The server returned the following error:  created ", "", "", "", ""}));

    D2LTestServer::Canned null;
    null.body = "null";
    // A literal null reply to the create does not fail the upload.
    fixture.server.setOverride("/6606/grades/", null, 1, "POST");
    auto second = fixture.connector();
    LmsSyncDriver secondDriver(second.get());
    ASSERT_EQ(upload(*second, secondDriver, scores()), LmsSyncDriver::Outcome::Success);
    // Quiz 1's scores found no grade object; Quiz 2's went out.
    const int quiz2 = gradeObjectId(fixture.server, "Quiz 2_PF");
    EXPECT_EQ(fixture.server.gradeValues(kCourse, "5678"), (QMap<int, double>{{quiz2, 20}}));
}

TEST(D2LUpload, FailedScoreRequestEndsTheUpload)
{
    D2LFixture fixture;
    D2LTestServer::Canned failure;
    failure.status = 500;
    // Only Lee's first score write answers 500.
    fixture.server.setOverride("/values/1234", failure, 1, "PUT");
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    // Unlike a failed listing, a failed write ends in Error rather than a report.
    ASSERT_EQ(upload(*d2l, driver, scores()), LmsSyncDriver::Outcome::Error);
    EXPECT_EQ(driver.errorText, HttpCommunication::HTTP_Upload_ErrorMessage_Default);
}

TEST(D2LUpload, BodiesAndProgress)
{
    // The name is trimmed and its quote and backslash are JSON-escaped.
    EXPECT_EQ(D2LIntegrator::assignmentBody(" Quiz \"A\\ ", 12.5),
              "{\"MaxPoints\": 12.5,\"CanExceedMaxPoints\": true,\"IsBonus\": false,"
              "\"ExcludeFromFinalGradeCalculation\": false,\"GradeSchemeId\": null,\"Name\": \"Quiz \\\"A\\\\\","
              "\"ShortName\": \"\",\"GradeType\": \"Numeric\",\"CategoryId\": 0,"
              "\"Description\": {\"Content\": \"tallyo polling scores\",\"Type\": \"text\"}}");
    EXPECT_EQ(D2LIntegrator::scoreBody(7.5), "{\"GradeObjectType\": 1,\"PointsNumerator\": 7.5}");
    // Large values switch to exponent form at six significant digits.
    EXPECT_EQ(D2LIntegrator::scoreBody(1234567), "{\"GradeObjectType\": 1,\"PointsNumerator\": 1.23457e+06}");

    D2LFixture fixture;
    auto d2l = fixture.connector();
    QMap<int, QStringList> table{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf", "2_Perf"}}};
    for (int i = 1; i <= 30; ++i)
        table.insert(i, {"L", "F", QString::number(100 + i), "R", "1", "2"});
    // The fields are filled directly, so formatDataForUpload runs without any network traffic.
    d2l->m_scoreTable = table;
    d2l->m_sessionTable = sessions();
    // Each key is a grade object ID and each value its name. The lower-case "quiz 2_pf" still
    // pairs with column "2_Perf".
    d2l->m_uploadAssignments = {{"1", "Quiz 1_PF"}, {"2", "quiz 2_pf"}};
    d2l->formatDataForUpload();
    // 30 students times 2 columns gives 60 uploads, each holding an object ID, a student ID and a
    // score, listed row by row and column by column.
    ASSERT_EQ(d2l->m_scoreUploads.size(), 60);
    // The 31 table rows, header included, are spread over the 60 uploads.
    EXPECT_DOUBLE_EQ(d2l->m_progressStep, 31.0 / 60.0);
    EXPECT_EQ(d2l->m_scoreUploads.at(1), (QStringList{"2", "101", "2"}));
}

// The walk's end: with nothing queued after settling every column at once the
// upload stays in the grade-object stage; after the last create's reply it is
// in the score stage. An upload's first call forgets what earlier uploads on
// the same connector settled, before it looks at the scores.
TEST(D2LUpload, StagesAfterAnEmptyQueueAndTheNextUploadOnTheSameConnector)
{
    // Quiz 1's cell does not count; the one that does lies beyond the score columns.
    const QMap<int, QStringList> beyond{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf"}},
                                        {1, {"Lee", "Ann", "1234", "1A2B3C8D", "NV", "5"}}};
    {
        D2LFixture fixture;
        fixture.server.addGradeObject(kCourse, 41, "Quiz 1_PF", 10);
        auto d2l = fixture.connector();
        LmsSyncDriver driver(d2l.get());
        // Quiz 1's only cell is NV, and the "5" has no header, so nothing is sent. Quiz 1 still
        // matched the existing object 41.
        ASSERT_EQ(upload(*d2l, driver, beyond), LmsSyncDriver::Outcome::NoScores);
        EXPECT_EQ(d2l->m_uploadStage, 2);
        EXPECT_EQ(d2l->m_uploadAssignments, (QHash<QString, QString>{{"41", "Quiz 1_PF"}}));
        EXPECT_EQ(fixture.server.changeCount(), 0);

        // The next call starts an upload again, and one with nothing to send forgets the first.
        QMap<int, QStringList> absent = beyond;
        // The extra cell becomes NV too.
        absent[1][5] = "NV";
        const int requests = fixture.server.requests().size();
        // This upload sends no request, yet it clears what the first upload matched.
        ASSERT_EQ(upload(*d2l, driver, absent), LmsSyncDriver::Outcome::NoScores);
        EXPECT_EQ(fixture.server.requests().size(), requests);
        EXPECT_TRUE(d2l->m_uploadAssignments.isEmpty());
        EXPECT_TRUE(d2l->m_lmsAssignments.isEmpty());

        const QMap<int, QStringList> quiz2{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "2_Perf"}},
                                           {1, {"Lee", "Ann", "1234", "1A2B3C8D", "8"}}};
        // The same connector now creates Quiz 2 afresh, unaffected by the earlier Quiz 1 match.
        ASSERT_EQ(upload(*d2l, driver, quiz2), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
        const int quiz2Id = gradeObjectId(fixture.server, "Quiz 2_PF");
        EXPECT_EQ(fixture.server.gradeValues(kCourse, "1234"), (QMap<int, double>{{quiz2Id, 8}}));
        EXPECT_EQ(d2l->m_uploadStage, 1);
    }

    D2LFixture fixture;
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    // With no existing object, Quiz 1 is created even though no score goes out.
    ASSERT_EQ(upload(*d2l, driver, beyond), LmsSyncDriver::Outcome::NoScores);
    EXPECT_GT(gradeObjectId(fixture.server, "Quiz 1_PF"), 0);
    EXPECT_EQ(d2l->m_uploadStage, 1);
}
