// The Canvas roster downloads, roster lines and the registration search.
#include "canvasfixture.h"
#include "support/lmssyncdriver.h"

#include <QDir>
#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Tests the Canvas roster path. formatCourseRoster turns a Roster JSON page into CSV lines keyed
// by Canvas user id. The course and section roster downloads write roster_canvas.csv and add
// registrations found by the registration search to SessionData/RemoteID.csv. LmsSyncDriver
// collects the connector's events as strings, so each expected list fixes the order of started,
// received, processed, message and completed. kHeader is the header written before the roster
// lines, and page wraps an enrollment array as formatCourseRoster expects it. Downloads that fail
// or are cancelled must leave an existing roster file exactly as it was.
const QByteArray kHeader =
    "Student,ID,SIS User ID,SIS Login ID,Section \n \tPoints Possible,\"\",\"\",\"\",\"\",\"\" \n";

QString page(const QJsonArray &entries)
{
    // The array is written as compact JSON inside a {"Roster": ...} object, which is the same
    // input shape as the broken and empty cases in EmptyBrokenAndLargeIds.
    return "{\"Roster\":" + QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)) + "}";
}

QJsonArray threeStudents()
{
    // Four entries give three students. The entry with TeacherEnrollment never becomes a roster
    // line, and Bo's login is blank. Dee's name has CR, LF and outer blanks, and becomes "Fake
    // Line, Dee": each line break character turns into one space and the ends are trimmed.
    return {CanvasFixture::student(123, "Lee, Ann", "S1", "ALee"),
            CanvasFixture::student(9, "Bo, Cy", "S2", ""),
            CanvasFixture::student(77, "Teach, Er", "T1", "teach", "TeacherEnrollment"),
            CanvasFixture::student(10, " Fake\r\nLine, Dee ", "S3", "dee")};
}
} // namespace

TEST(CanvasRosterLines, FillSisIdAndUserNameRules)
{
    // The line columns are name, Canvas id, SIS user id, SIS login id and section. The two flags
    // decide what goes into the SIS columns.
    struct Case
    {
        bool fillSisId;
        bool saveUserName;
        QMap<QString, QString> lines;
        QString searchedFor;   // the student the remote of 123 is recorded for
    };
    // With both flags off, the Canvas id fills all three id columns. Saving the user name puts the
    // login in lower case, or the Canvas id when the login is blank, into the last id column, and
    // the registration is recorded under that value. Filling the SIS id copies the SIS values as
    // they are, so ALee keeps its case and a blank login stays blank.
    const QList<Case> cases{
        {false, false,
         {{"123", "\"Lee, Ann\",123,123,123,My Course"}, {"9", "\"Bo, Cy\",9,9,9,My Course"},
          {"10", "\"Fake  Line, Dee\",10,10,10,My Course"}},
         "123"},
        {false, true,
         {{"123", "\"Lee, Ann\",123,123,alee,My Course"}, {"9", "\"Bo, Cy\",9,9,9,My Course"},
          {"10", "\"Fake  Line, Dee\",10,10,dee,My Course"}},
         "alee"},
        {true, false,
         {{"123", "\"Lee, Ann\",123,S1,ALee,My Course"}, {"9", "\"Bo, Cy\",9,S2,,My Course"},
          {"10", "\"Fake  Line, Dee\",10,S3,dee,My Course"}},
         "123"},
    };
    for (const Case &each : cases) {
        CanvasFixture fixture;
        fixture.writeGlobalConfig(each.fillSisId);
        fixture.config.canvasSaveStudentUsername = each.saveUserName;
        // The search answers with remote ids for students 123 and 9. Dee, whose id is 10, gets
        // none.
        fixture.server.setRegistrationRecords(
            "[{\"studentId\":\"123\",\"clickerId\":\"1A2B3C8D\"},{\"studentId\":\"9\",\"clickerId\":\"33333300\"}]");
        auto canvas = fixture.connector();
        LmsSyncDriver driver(canvas.get());
        QMap<QString, QStringList> unused;
        EXPECT_EQ(canvas->formatCourseRoster(page(threeStudents()), unused), each.lines);
        EXPECT_EQ(canvas->getRemoteRegistration().value("1A2B3C8D"), each.searchedFor);
        // The blank login keeps the student named by the Canvas user ID.
        EXPECT_EQ(canvas->getRemoteRegistration().value("33333300"), "9");
        // received 4 counts every entry, the teacher included, and the processed events step
        // through all four.
        EXPECT_EQ(driver.events, (QStringList{"received 4", "processed 0 0 1 0", "processed 0 0 2 0",
                                              "processed 0 0 3 0", "processed 0 0 4 0", "message  "}));
        const auto searches = fixture.server.requestsTo("/v1/registration/info/clicker/search");
        ASSERT_EQ(searches.size(), 1);
        // Exactly one search is sent. It lists only the three students' Canvas ids, in roster
        // order, so the teacher's 77 is not searched.
        EXPECT_TRUE(searches.at(0).body.contains("\"123\",\"9\",\"10\""));
    }
}

TEST(CanvasRosterLines, EmptyBrokenAndLargeIds)
{
    CanvasFixture fixture;
    auto canvas = fixture.connector();
    QMap<QString, QStringList> unused;
    EXPECT_TRUE(canvas->formatCourseRoster("{\"Roster\":[]}", unused).isEmpty());
    EXPECT_TRUE(canvas->formatCourseRoster("{\"Roster\":<html>}", unused).isEmpty());
    EXPECT_TRUE(canvas->formatCourseRoster("{\"Roster\":null}", unused).isEmpty());
    EXPECT_TRUE(fixture.server.requestsTo("/v1/registration").isEmpty());
    // IDs beyond 32 bits keep their value; students no longer fall together under "0".
    const QMap<QString, QString> lines = canvas->formatCourseRoster(
        page({CanvasFixture::student(3000000001LL, "A", "", ""), CanvasFixture::student(3000000002LL, "B", "", ""),
              QJsonObject{{"role", "StudentEnrollment"}}}),
        unused);
    // An entry without an id gets the key "0" and an empty quoted name. The keys appear in QMap's
    // string order.
    EXPECT_EQ(lines.keys(), (QStringList{"0", "3000000001", "3000000002"}));
    EXPECT_EQ(lines.value("0"), "\"\",0,0,0,My Course");
}

TEST(CanvasRoster, CourseRosterEndToEnd)
{
    CanvasFixture fixture;
    ASSERT_TRUE(fixture.listening);
    // An existing registration is placed in the file so the test can show that the download
    // appends and keeps it.
    fixture.course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
    fixture.server.setCourseEnrollments("6606", threeStudents());
    fixture.server.setPageSize(2);
    // Student 9's record is disabled. So #33333300 stays in the unregistered list that the
    // completed event reports, while #1A2B3C8D is registered.
    fixture.server.setRegistrationRecords("[{\"studentId\":\"123\",\"clickerId\":\"1A2B3C8D\"},"
                                          "{\"studentId\":\"9\",\"clickerId\":\"33333300\",\"disableFlag\":true}]");
    fixture.course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    EXPECT_EQ(driver.startRoster(fixture.course.coursePath, "6606", true), "");
    // With two entries per page there are two received groups, each followed by a message, and
    // completed comes last.
    EXPECT_EQ(driver.events,
              (QStringList{"started", "processed 2 2 0 20", "received 2", "processed 1 2 1 20", "processed 1 2 2 20",
                           "message  ", "received 2", "processed 2 2 3 20", "processed 2 2 4 20", "message  ",
                           "completed #33333300"}));
    // The lines follow the string order of the Canvas ids, "10" < "123" < "9", not the order of
    // the names. The teacher is left out.
    const QByteArray roster = kHeader + "\"Fake  Line, Dee\",10,10,10,My Course\n"
                                        "\"Lee, Ann\",123,123,123,My Course\n"
                                        "\"Bo, Cy\",9,9,9,My Course\n";
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"), roster);
    EXPECT_TRUE(fixture.course.courseFile("SessionData/RemoteID.csv").contains("1A2B3C8D"));
    EXPECT_TRUE(fixture.course.courseFile("SessionData/RemoteID.csv").contains("99999900"));
    const auto pages = fixture.server.requestsTo("/api/v1/courses/6606/enrollments");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).query.isEmpty());
    // The first page is requested with no query, and the second with only page=2.
    EXPECT_EQ(pages.at(1).query.toString(), "page=2");

    // Reading the written file back gives the three students as table entries.
    fixture.course.window->loadTableDataWork();
    EXPECT_EQ(fixture.course.window->sortedRoster.size(), 3);

    // With fill-SIS-ID on, the SIS columns hold the SIS values.
    fixture.writeGlobalConfig(true);
    // The changed global setting takes effect on this same connector's next download, without a
    // new connector.
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, "6606", false), "");
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"),
              kHeader + "\"Fake  Line, Dee\",10,S3,dee,My Course\n"
                        "\"Lee, Ann\",123,S1,ALee,My Course\n"
                        "\"Bo, Cy\",9,S2,,My Course\n");
}

TEST(CanvasRoster, FailuresLeaveTheRosterAsItWas)
{
    CanvasFixture fixture;
    fixture.course.folder.writeFile("Classes/Biology/roster_canvas.csv", "old");
    fixture.course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "");
    fixture.server.setCourseEnrollments("6606", threeStudents());
    fixture.server.setPageSize(1);
    fixture.server.setRegistrationRecords("[{\"studentId\":\"123\",\"clickerId\":\"1A2B3C8D\"}]");
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());

    // A further page that fails: nothing is written and nothing registered.
    CanvasTestServer::Canned failure{500, "Internal Server Error", "{}"};
    // With one entry per page, only the second page fails. The download reports it as incomplete
    // instead of writing a partial roster or registering anyone.
    fixture.server.setOverride("/enrollments", failure, 1, "page=2");
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, "6606", true),
              CanvasIntegrator::incompleteRosterMessage());
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"), QByteArray("old"));
    EXPECT_EQ(fixture.course.courseFile("SessionData/RemoteID.csv"), QByteArray());
    EXPECT_FALSE(driver.rosterCompleted);

    // A refused first request.
    driver.events.clear();
    CanvasTestServer::Canned refused{401, "Unauthorized", "{}"};
    fixture.server.setOverride("/enrollments", refused, 1);
    // When the first page is refused, the download reports an empty roster, and started is never
    // sent.
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, "6606", true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    EXPECT_FALSE(driver.rosterCompleted);
    EXPECT_FALSE(driver.events.contains("started"));

    // An unknown course.
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, "404", true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"), QByteArray("old"));

    // A roster file that cannot be written is reported; the registrations still go on.
    QDir(fixture.course.coursePath).remove("roster_canvas.csv");
    // A directory with the roster's name means the file cannot be written. The error names the
    // file, but the registrations are still saved.
    QDir(fixture.course.coursePath).mkdir("roster_canvas.csv");
    const QString message = canvas->downloadCourseRoster(fixture.course.coursePath, "6606", true);
    EXPECT_TRUE(message.contains("roster_canvas.csv")) << message.toStdString();
    EXPECT_TRUE(fixture.course.courseFile("SessionData/RemoteID.csv").contains("1A2B3C8D"));
}

TEST(CanvasRoster, CancelWhileAPageIsAwaited)
{
    CanvasFixture fixture;
    fixture.course.folder.writeFile("Classes/Biology/roster_canvas.csv", "old");
    fixture.server.setCourseEnrollments("6606", threeStudents());
    fixture.server.setPageSize(1);
    // The cancel comes while the second page is awaited: the page, held back
    // far longer than the cancel takes, is answered only after it.
    CanvasTestServer::Canned slow;
    slow.body = "[]";
    slow.delayMs = 2000;
    fixture.server.setOverride("/enrollments", slow, 1, "page=2");
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    driver.abortWhen([&] { return fixture.server.requestsTo("/enrollments").size() == 2; });
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, "6606", true), "");
    EXPECT_FALSE(driver.rosterCompleted);
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"), QByteArray("old"));
    EXPECT_EQ(fixture.server.requestsTo("/enrollments").size(), 2);
}

TEST(CanvasRoster, SectionRoster)
{
    CanvasFixture fixture;
    fixture.server.setSectionEnrollments("5678", {CanvasFixture::student(123, "Lee, Ann", "S1", "ALee")});
    fixture.server.setPageSize(1);
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    EXPECT_EQ(canvas->downloadSectionRoster(fixture.course.coursePath, "5678", {}, true), "");
    EXPECT_EQ(driver.events, (QStringList{"started", "received 1", "processed 0 0 1 0", "message  ", "completed "}));
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"), kHeader + "\"Lee, Ann\",123,123,123,My Course\n");
    // A section ID goes into the route as one path segment.
    EXPECT_EQ(canvas->downloadSectionRoster(fixture.course.coursePath, "1/../x?y", {}, true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    const auto requests = fixture.server.requests();
    // The double sees the path decoded: the ".." was never resolved by the client.
    EXPECT_EQ(requests.last().path, QString("/api/v1/sections/1/../x?y/enrollments"));
}

TEST(CanvasRoster, SectionRosterEndToEnd)
{
    CanvasFixture fixture;
    ASSERT_TRUE(fixture.listening);
    // The existing line must survive, and the two new registrations are added after it in roster
    // order.
    fixture.course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
    fixture.server.setSectionEnrollments("5678", {CanvasFixture::student(123, "Lee, Ann", "S1", "ALee"),
                                                  CanvasFixture::student(10, "Dunn, Dee", "S3", "dee")});
    fixture.server.setRegistrationRecords("[{\"studentId\":\"123\",\"clickerId\":\"1A2B3C8D\"},"
                                          "{\"studentId\":\"10\",\"clickerId\":\"44444400\"}]");
    // #33333300 is not registered by this section, so completed still reports it.
    fixture.course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
    auto canvas = fixture.connector();
    LmsSyncDriver driver(canvas.get());
    EXPECT_EQ(canvas->downloadSectionRoster(fixture.course.coursePath, "5678", {}, true), "");
    EXPECT_EQ(driver.events, (QStringList{"started", "received 2", "processed 0 0 1 0", "processed 0 0 2 0",
                                          "message  ", "completed #33333300"}));
    EXPECT_EQ(fixture.course.courseFile("roster_canvas.csv"),
              kHeader + "\"Dunn, Dee\",10,10,10,My Course\n\"Lee, Ann\",123,123,123,My Course\n");
    EXPECT_EQ(fixture.course.courseFile("SessionData/RemoteID.csv"),
              QByteArray("\"#99999900\",\"old@x.edu\"\n\"#1A2B3C8D\",\"123\"\n\"#44444400\",\"10\"\n"));
    fixture.course.window->loadTableDataWork();
    QStringList listed;
    for (const LMSEntry &student : fixture.course.window->sortedRoster)
        listed << student.surname + "," + student.name;
    // The table entries built from the written roster come back with Dunn before Lee.
    EXPECT_EQ(listed, (QStringList{"Dunn,Dee", "Lee,Ann"}));
}
