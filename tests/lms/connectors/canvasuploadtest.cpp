// The Canvas grade upload: assignments, submissions and scores, to a course and to a section.
#include "canvasfixture.h"
#include "support/lmssyncdriver.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Tests the Canvas score upload. For each session the connector finds or creates an assignment
// called "<session name>_PF", publishes it, reads the existing submissions, and then sends one
// score per student and assignment, either to the course or to one section. sessions() and
// scores() build the two tables that are passed in. Row 0 of scores is the header, and the
// expectations show that the "#Hidden" row and the row without a Remote ID are never sent. upload
// starts an upload through LmsSyncDriver and waits up to 10000 ms for its outcome. Checks run
// before anything changes: a higher score already in Canvas, or more points possible there, ends
// the upload as a Report, and the server's change count stays the same. TransferTimeout shortens
// the transport's time-out only for as long as it exists.
const QString kCourse = QStringLiteral("6606");

QMap<int, QStringList> sessions()
{
    // Each session row holds an id, a name and points possible: "10" for Quiz 1 and "20" for Quiz
    // 2, as the points-possible report shows. A score column "N_Perf" refers to session N.
    return {{1, {"1", "Quiz 1", "10", "5", "2026/01/15"}}, {2, {"2", "Quiz 2", "20", "5", "2026/01/16"}}};
}

QMap<int, QStringList> scores()
{
    // Ann has no value ("NV") for Quiz 2. Bo's id 3000000001 is larger than 32 bits. Rows 3 and 4
    // are the ones that are never sent.
    return {{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf", "2_Perf"}},
            {1, {"Lee", "Ann", "123", "1A2B3C8D", "7.5", "NV"}},
            {2, {"Ray", "Bo", "3000000001", "33333300", "12.3456789", "20"}},
            {3, {"#Hidden", "X", "999", "11111111", "5", "5"}},
            {4, {"Nobody", "Y", "4321", "", "5", "5"}}};
}

QString assignmentId(const CanvasTestServer &server, const QString &name)
{
    // The name must match exactly. The id is turned into integer text through qint64 so that
    // 3000000005 keeps every digit.
    for (const QJsonObject &object : server.assignments(kCourse))
        if (object.value("name").toString() == name)
            return QString::number(qint64(object.value("id").toDouble()));
    return QString();
}

// The transport's default time-out for the life of the object; the earlier one comes back after it.
class TransferTimeout final
{
public:
    // The previous time-out is read before the new one is set, so the destructor can put it back.
    explicit TransferTimeout(int milliseconds)
        : m_previous(HttpCommunication::defaultTransferTimeout())
    {
        HttpCommunication::setDefaultTransferTimeout(milliseconds);
    }
    ~TransferTimeout() { HttpCommunication::setDefaultTransferTimeout(m_previous); }
    // Copying is deleted so that the old time-out is restored only once.
    TransferTimeout(const TransferTimeout &) = delete;
    TransferTimeout &operator=(const TransferTimeout &) = delete;

private:
    int m_previous;
};

LmsSyncDriver::Outcome upload(LmsSyncDriver &driver, const QMap<int, QStringList> &table)
{
    driver.startUpload(table, sessions(), kCourse);
    // The driver's outcome leaves Running when the upload reports back. If that does not happen
    // within 10000 ms, the test checks Running against the expected outcome and fails there.
    waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 10000);
    return driver.outcome;
}
} // namespace

TEST(CanvasUpload, EndToEndCreatesRaisesPublishesAndSends)
{
    CanvasFixture fixture;
    ASSERT_TRUE(fixture.listening);
    // Differs from the column's name only in case and blanks, too few points and unpublished.
    fixture.server.addAssignment(kCourse, 3000000005LL, " quiz 2_pf ", 15, false);
    fixture.server.addAssignment(kCourse, 413, "Other", 100, true);
    LogCapture log;
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    ASSERT_EQ(upload(driver, scores()), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();

    const QString quiz1 = assignmentId(fixture.server, "Quiz 1_PF");
    ASSERT_FALSE(quiz1.isEmpty());
    const QList<QJsonObject> all = fixture.server.assignments(kCourse);
    // The three assignments are the two sessions' assignments and "Other". Quiz 1_PF had to be
    // created.
    ASSERT_EQ(all.size(), 3);
    for (const QJsonObject &object : all) {
        if (object.value("name") == "Other")
            continue;
        EXPECT_TRUE(object.value("published").toBool());
        EXPECT_EQ(object.value("description"), "tallyo polling scores");
    }
    EXPECT_EQ(all.at(0).value("name"), "Quiz 2_PF");
    EXPECT_EQ(all.at(0).value("points_possible").toDouble(), 20);
    // Bo's 12.3456789 arrives as 12.3457. Ann's "NV" for Quiz 2 sends nothing. Rows 3 and 4 are
    // not in either score map.
    EXPECT_EQ(fixture.server.scores(quiz1), (QMap<QString, double>{{"123", 7.5}, {"3000000001", 12.3457}}));
    EXPECT_EQ(fixture.server.scores("3000000005"), (QMap<QString, double>{{"3000000001", 20}}));

    // The token goes only in the bearer header: never in a URL, never in the log.
    for (const LocalHttpRequest &request : fixture.server.requests()) {
        // Registration requests go to a different service and are not expected to carry the Canvas
        // bearer header.
        if (request.path.startsWith("/v1/registration"))
            continue;
        EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer canvas-token")) << request.path.toStdString();
        EXPECT_FALSE(request.query.hasQueryItem("access_token"));
    }
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains("canvas-token")) << line.toStdString();

    // A second upload against a higher Canvas score is refused and changes nothing.
    fixture.server.setScore("3000000005", "3000000001", 25);
    const int changes = fixture.server.changeCount();
    auto again = fixture.connector();
    LmsSyncDriver second(again.get());
    ASSERT_EQ(upload(second, scores()), LmsSyncDriver::Outcome::Report);
    ASSERT_EQ(second.report.size(), 1);
    EXPECT_EQ(second.report.at(0), (QStringList{"1", LMSIntegrator::ErrorReporting_ScoreLessThanExistingScore,
                                                "LMS Score: 25", "Quiz 2_PF", "3000000001", "Tallyo score: 20"}));
    // Calls after a refusal only report the upload as done.
    int position = 7;
    // Once the upload has been refused, the call returns an empty message, and position comes back
    // as 5 regardless of the 7 passed in.
    EXPECT_EQ(again->uploadGrades(scores(), sessions(), kCourse, position, 1, false), "");
    EXPECT_EQ(position, 5);

    // Larger points possible in Canvas are refused too.
    fixture.server.setScore("3000000005", "3000000001", 20);
    fixture.server.addAssignment(kCourse, 414, "Quiz 1_pf", 50, true);
    auto third = fixture.connector();
    LmsSyncDriver thirdDriver(third.get());
    ASSERT_EQ(upload(thirdDriver, scores()), LmsSyncDriver::Outcome::Report);
    ASSERT_EQ(thirdDriver.report.size(), 1);
    EXPECT_EQ(thirdDriver.report.at(0),
              (QStringList{"1", LMSIntegrator::ErrorReporting_PointsPossible,
                           "Possible Points in LMS:50.00, Possible points uploaded: 10.00", "Quiz 1_PF", "", ""}));
    // Neither refused upload changed anything on the server.
    EXPECT_EQ(fixture.server.changeCount(), changes);
}

TEST(CanvasUpload, ToASection)
{
    CanvasFixture fixture;
    auto canvas = fixture.connector();
    canvas->m_uploadToSection = true;
    // The section id is trimmed: the assignment records "77", and the requests use /sections/77.
    canvas->m_sectionId = " 77 ";
    LmsSyncDriver driver(canvas.get());
    ASSERT_EQ(upload(driver, scores()), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
    const QString quiz1 = assignmentId(fixture.server, "Quiz 1_PF");
    EXPECT_EQ(fixture.server.assignments(kCourse).at(0).value("section"), "77");
    EXPECT_EQ(fixture.server.scores(quiz1), (QMap<QString, double>{{"123", 7.5}, {"3000000001", 12.3457}}));
    EXPECT_FALSE(fixture.server.requestsTo("/api/v1/sections/77/assignments/" + quiz1 + "/submissions/123").isEmpty());
    // Scores go through the section's submissions route for each student, never through the
    // course's submissions route.
    EXPECT_TRUE(fixture.server.requestsTo("/api/v1/courses/6606/assignments/" + quiz1 + "/submissions").isEmpty());

    // The section's submissions are checked before anything changes.
    fixture.server.setScore(quiz1, "123", 9);
    const int changes = fixture.server.changeCount();
    auto again = fixture.connector();
    again->m_uploadToSection = true;
    again->m_sectionId = "77";
    LmsSyncDriver second(again.get());
    ASSERT_EQ(upload(second, scores()), LmsSyncDriver::Outcome::Report);
    EXPECT_FALSE(fixture.server.requestsTo("/api/v1/sections/77/students/submissions").isEmpty());
    EXPECT_EQ(fixture.server.changeCount(), changes);
}

TEST(CanvasUpload, FailedPreparationChangesNothing)
{
    struct Case
    {
        const char *what;
        QString path;
        CanvasTestServer::Canned reply;
        QString expectedText;
    };
    CanvasTestServer::Canned silent;
    silent.noAnswer = true;
    const QList<Case> cases{
        {"search times out", "/assignments", silent, LMSIntegrator::noReplyMessage()},
        {"search refused", "/assignments", {500, "Internal Server Error", "{}"}, "Internal Server Error"},
        {"submissions 500", "/students/submissions", {500, "Internal Server Error", "{}"}, "Internal Server Error"},
    };
    for (const Case &each : cases) {
        // Only a server that never answers needs a short time-out: the search is
        // the upload's first request, so nothing that does answer runs against it.
        const TransferTimeout timeout(each.reply.noAnswer ? 300 : HttpCommunication::defaultTransferTimeout());
        CanvasFixture fixture;
        fixture.server.addAssignment(kCourse, 412, "Quiz 2_PF", 20, true);
        // A stored score that would also refuse the upload. The Report's text shows that the
        // failed request, not the score check, stopped it.
        fixture.server.setScore("412", "3000000001", 25);
        fixture.server.setOverride(each.path, each.reply);
        auto canvas = fixture.connector();
        LmsSyncDriver driver(canvas.get());
        ASSERT_EQ(upload(driver, scores()), LmsSyncDriver::Outcome::Report) << each.what;
        ASSERT_EQ(driver.report.size(), 1);
        // Every failure becomes one Report row, with the server's status text, or noReplyMessage
        // when there was no answer, after the fixed prefix.
        EXPECT_EQ(driver.report.at(0).value(1), "The server returned the following error: " + each.expectedText)
            << each.what;
        EXPECT_EQ(fixture.server.changeCount(), 0) << each.what;
        // The upload stays in stage 0, so no assignment was created and no score was sent.
        EXPECT_EQ(canvas->m_uploadStage, 0) << each.what;
    }
}

TEST(CanvasUpload, ChecksAsTheWalkMatches)
{
    struct Case
    {
        const char *what;
        QString assignmentName;
        double stored;
        QString cell;
        bool refused;
    };
    // Case and blanks do not matter when names are matched, so 25 against 20 is still refused. A
    // cell with "NV" or nothing is not sent, so a higher stored score does not matter. Equal
    // scores pass. 12.3456789 rounds to the stored 12.3457, so it also counts as equal.
    const QList<Case> cases{
        {"case-only name match", " QUIZ 2_pf", 25, "20", true},
        {"absent student is not sent", "Quiz 2_PF", 25, "NV", false},
        {"blank cell is not sent", "Quiz 2_PF", 25, "", false},
        {"equal score", "Quiz 2_PF", 20, "20", false},
        {"sent rounded", "Quiz 2_PF", 12.3457, "12.3456789", false},
    };
    for (const Case &each : cases) {
        CanvasFixture fixture;
        fixture.server.addAssignment(kCourse, 412, each.assignmentName, 20, true);
        fixture.server.setScore("412", "3000000001", each.stored);
        QMap<int, QStringList> table = scores();
        // Cell [2][5] is Bo's Quiz 2 cell.
        table[2][5] = each.cell;
        auto canvas = fixture.connector();
        LmsSyncDriver driver(canvas.get());
        const auto outcome = upload(driver, table);
        EXPECT_EQ(outcome == LmsSyncDriver::Outcome::Report, each.refused) << each.what;
    }
}

TEST(CanvasUpload, TwoColumnsOfOneNameShareOneAssignment)
{
    CanvasFixture fixture;
    QMap<int, QStringList> table{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf", "3_Perf"}},
                                 {1, {"Lee", "Ann", "123", "1A2B3C8D", "4", "6"}}};
    QMap<int, QStringList> twins = sessions();
    twins[3] = QStringList{"3", "Quiz 1", "10", "5", "2026/01/17"};
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    driver.startUpload(table, twins, kCourse);
    waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 10000);
    ASSERT_EQ(driver.outcome, LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
    ASSERT_EQ(fixture.server.assignments(kCourse).size(), 1);
    EXPECT_EQ(fixture.server.scores(assignmentId(fixture.server, "Quiz 1_PF")).value("123"), 6);
}

TEST(CanvasUpload, PortugueseLocaleAndOddReplies)
{
    const QLocale previous;
    // This locale writes decimals with a comma. The point is that the cells and request bodies
    // still use ".". The previous locale is restored after the block.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    {
        CanvasFixture fixture;
        QMap<int, QStringList> table = scores();
        table[1][4] = "1000.5";
        auto canvas = fixture.connector();
        LmsSyncDriver driver(canvas.get());
        ASSERT_EQ(upload(driver, table), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
        EXPECT_EQ(fixture.server.scores(assignmentId(fixture.server, "Quiz 1_PF")).value("123"), 1000.5);
        QList<QByteArray> bodies;
        for (const LocalHttpRequest &request : fixture.server.requestsTo("/api/v1/courses/6606/assignments"))
            if (request.method == "POST")
                bodies.append(request.body);
        // The two POSTs create Quiz 1 and Quiz 2. The second one's points go in form encoding as
        // plain "20".
        ASSERT_EQ(bodies.size(), 2);
        EXPECT_TRUE(bodies.at(1).contains("assignment%5Bpoints_possible%5D=20&")) << bodies.at(1).toStdString();
    }
    QLocale::setDefault(previous);

    // "Created" as a body is the server-error row.
    CanvasFixture fixture;
    // The 201 status does not save the reply: a body of "Created" is still reported as a server
    // error, with its four trailing cells empty.
    CanvasTestServer::Canned created{201, "Created", "Created"};
    fixture.server.setOverride("/submissions/123", created);
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    ASSERT_EQ(upload(driver, scores()), LmsSyncDriver::Outcome::Report);
    EXPECT_EQ(driver.report.at(0), (QStringList{"1", "The server returned the following error: Created", "", "", "", ""}));

    // Nothing beyond the identity cells.
    auto empty = fixture.connector();
    LmsSyncDriver nothing(empty.get());
    // With no score columns at all, the outcome is NoScores rather than Success.
    EXPECT_EQ(upload(nothing, {{0, {"Last Name", "First Name", "Student ID", "Remote ID"}},
                               {1, {"Lee", "Ann", "123", "1A2B3C8D"}}}),
              LmsSyncDriver::Outcome::NoScores);
}

TEST(CanvasUpload, QueueFieldsAndProgress)
{
    CanvasFixture fixture;
    fixture.config.uploadUnAvailableScoresAsZero = true;
    auto canvas = fixture.connector();
    // The tables and assignments are set directly so that formatDataForUpload can be tested
    // without any request. The key " 41 " and the name " quiz 1_pf" are trimmed and matched
    // without regard to case.
    canvas->m_scoreTable = scores();
    canvas->m_sessionTable = sessions();
    canvas->m_uploadAssignments = {{" 41 ", " quiz 1_pf"}, {"42", "Quiz 2_PF"}};
    canvas->formatDataForUpload();
    // Student by student, column by column; a cell that does not count goes as "0"
    // when unavailable scores are sent as zero.
    EXPECT_EQ(canvas->m_scoreUploads,
              (QList<QStringList>{{"41", "123", "7.5"}, {"42", "123", "0"}, {"41", "3000000001", "12.3456789"},
                                  {"42", "3000000001", "20"}}));
    // Four queued uploads give a step of 5/4.
    EXPECT_DOUBLE_EQ(canvas->m_progressStep, 5.0 / 4.0);

    // The score stage: counter steps and the used-up queue.
    canvas->m_uploadStage = 1;
    canvas->m_currentUpload = 0;
    canvas->m_uploadCourseId = kCourse;
    int position = 0;
    QList<int> positions;
    // The positions match the step added up and cut to whole numbers: 1.25, 2.5, 3.75, 5 and 6.25
    // give 1, 2, 3, 5 and 6. The fifth call, after the queue is used up, still moves the position
    // on.
    for (int call = 0; call < 5; ++call) {
        canvas->uploadGrades(scores(), sessions(), kCourse, position, 1, false);
        positions.append(position);
    }
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 5, 6}));

    // Create fields carry the section override only when uploading to a section.
    QMap<QString, QString> fields = canvas->assignmentFields(" A&B+C ", "12.50", true);
    EXPECT_EQ(fields.value("assignment[name]"), "A&B+C");
    EXPECT_EQ(fields.value("assignment[points_possible]"), "12.5");
    EXPECT_FALSE(fields.contains("assignment[assignment_overrides][course_section_id]"));
    canvas->m_uploadToSection = true;
    canvas->m_sectionId = " 77 ";
    EXPECT_EQ(canvas->assignmentFields("A", "1000000", true).value("assignment[assignment_overrides][course_section_id]"),
              "77");
    EXPECT_EQ(canvas->assignmentFields("A", "1000000", true).value("assignment[points_possible]"), "1e+06");
    EXPECT_FALSE(canvas->assignmentFields("A", "1", false).contains("assignment[assignment_overrides][course_section_id]"));
    // formText percent-encodes "&" as %26 and "+" as %2B, so they cannot split or change the form
    // fields.
    EXPECT_EQ(HttpCommunication::formText(fields).contains("A%26B%2BC"), true);

    struct ScoreCase
    {
        QString cell;
        QString sent;
    };
    // "NV" and text that is not a number both go as "0", and trailing zeros are dropped.
    for (const ScoreCase &each : QList<ScoreCase>{{"NV", "0"}, {"7.50", "7.5"}, {"10.00", "10"}, {"abc", "0"}})
        EXPECT_EQ(CanvasIntegrator::scoreText(each.cell), each.sent) << each.cell.toStdString();
}

// The walk's end: with nothing queued after settling every column at once the
// upload stays in the assignment stage; after the last create's reply it is in
// the score stage. An upload's first call keeps the assignments that earlier
// uploads on the same connector gave scores to.
TEST(CanvasUpload, StagesAfterAnEmptyQueueAndTheNextUploadOnTheSameConnector)
{
    // Quiz 1's cell does not count; the one that does lies beyond the score columns.
    const QMap<int, QStringList> beyond{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "1_Perf"}},
                                        {1, {"Lee", "Ann", "123", "1A2B3C8D", "NV", "5"}}};
    {
        CanvasFixture fixture;
        // Quiz 1_PF already exists, so the first upload settles it without creating anything.
        fixture.server.addAssignment(kCourse, 41, "Quiz 1_PF", 10, true);
        auto canvas = fixture.connector();
        LmsSyncDriver driver(canvas.get());
        ASSERT_EQ(upload(driver, beyond), LmsSyncDriver::Outcome::NoScores);
        // Nothing was queued, so the upload ends in stage 2, and assignment 41 is still recorded.
        EXPECT_EQ(canvas->m_uploadStage, 2);
        EXPECT_EQ(canvas->m_uploadAssignments, (QHash<QString, QString>{{"41", "Quiz 1_PF"}}));

        // The next call starts an upload again; one with nothing to send keeps what the first settled.
        QMap<int, QStringList> absent = beyond;
        absent[1][5] = "NV";
        // An upload that has nothing to send keeps the assignment that the first one settled.
        ASSERT_EQ(upload(driver, absent), LmsSyncDriver::Outcome::NoScores);
        EXPECT_EQ(canvas->m_uploadAssignments, (QHash<QString, QString>{{"41", "Quiz 1_PF"}}));
        EXPECT_EQ(canvas->m_lmsAssignments.keys(), QStringList{"Quiz 1_PF"});

        const QMap<int, QStringList> quiz2{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "2_Perf"}},
                                           {1, {"Lee", "Ann", "123", "1A2B3C8D", "8"}}};
        // Quiz 2 is created and scored. The earlier 41 is kept next to it but still has no scores.
        ASSERT_EQ(upload(driver, quiz2), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
        const QString quiz2Id = assignmentId(fixture.server, "Quiz 2_PF");
        EXPECT_EQ(canvas->m_uploadAssignments,
                  (QHash<QString, QString>{{"41", "Quiz 1_PF"}, {quiz2Id, "Quiz 2_PF"}}));
        EXPECT_EQ(fixture.server.scores(quiz2Id), (QMap<QString, double>{{"123", 8}}));
        EXPECT_TRUE(fixture.server.scores("41").isEmpty());
        EXPECT_EQ(canvas->m_uploadStage, 1);
    }

    // With no existing assignment, Quiz 1_PF is created even though no score is sent, and the
    // upload ends in stage 1 after the create's reply.
    CanvasFixture fixture;
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    ASSERT_EQ(upload(driver, beyond), LmsSyncDriver::Outcome::NoScores);
    EXPECT_FALSE(assignmentId(fixture.server, "Quiz 1_PF").isEmpty());
    EXPECT_EQ(canvas->m_uploadStage, 1);
}
