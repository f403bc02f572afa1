// The Desire2Learn roster downloads, roster lines and the registration search.
#include "d2lfixture.h"
#include "support/lmssyncdriver.h"
#include "support/waitfor.h"

#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// A padded identifier, a "Last, First" display name, and a name holding a newline and a comma to
// check that roster lines stay one line each.
QJsonArray threeStudents()
{
    return {D2LFixture::user(" 1234 ", "Ann Lee", "alee"), D2LFixture::user("5678", "Lee, Bo", "blee"),
            D2LFixture::user("9012", "Cy\nFake,Line", "cy")};
}
} // namespace

TEST(D2LRosterLines, DisplayNameSplits)
{
    struct Case
    {
        QString displayName;
        QString firstIndex;
        QString lastIndex;
        QString first;
        QString last;
    };
    // Expected first and last parts for each display name and pair of word indexes, including
    // doubled spaces, out-of-range, negative, blank and non-numeric indexes, and a leading comma.
    const QList<Case> cases{
        {"Ann Lee", "", "", "Ann", "Lee"},
        {"Mary Ann Lee", "0", "1", "Mary", "Ann"},
        {"Lee, Ann", "1", "0", " Ann", "Lee"},
        {"Ann  Lee", "", "", "Ann", ""},
        {"Ann Lee", "5", " ", "Ann", "Lee"},
        {"Ann Lee", "0", "x", "Ann", "Ann"},
        {"Single", "", "", "Single", ""},
        {"Ann Lee", "-1", "1", "", "Lee"},
        {",Ann Lee", "", "", ",Ann", "Lee"},
    };
    for (const Case &each : cases) {
        QString first;
        QString last;
        D2LIntegrator::splitDisplayName(each.displayName, each.firstIndex, each.lastIndex, first, last);
        EXPECT_EQ(first, each.first) << each.displayName.toStdString();
        EXPECT_EQ(last, each.last) << each.displayName.toStdString();
    }
}

TEST(D2LRosterLines, LinesWithAndWithoutUserNames)
{
    // The first column is the login name when user names are saved and the trimmed identifier
    // otherwise; the remaining columns are last name, first name, identifier and '#'.
    for (const bool saveUserName : {false, true}) {
        D2LFixture fixture;
        fixture.config.d2lSaveStudentUsername = saveUserName;
        auto d2l = fixture.connector();
        QMap<QString, QStringList> unused;
        const QJsonArray page{D2LFixture::user(" 1234 ", "Ann Lee", "alee"), D2LFixture::user("77", "Bo Ray", " "),
                              D2LFixture::user("88", "Cy\r\nFake", "cy")};
        const QMap<QString, QString> lines = d2l->formatCourseRoster(
            "{\"Roster\":" + QString::fromUtf8(QJsonDocument(page).toJson(QJsonDocument::Compact)) + "}", unused);
        EXPECT_EQ(lines.value("1234"), saveUserName ? "alee,Lee,Ann,1234,#" : "1234,Lee,Ann,1234,#");
        EXPECT_EQ(lines.value("77"), "77,Ray,Bo,77,#");
        // The CR-LF inside the display name must not split the line.
        EXPECT_FALSE(lines.value("88").contains('\n'));
        EXPECT_FALSE(lines.value("88").contains('\r'));
        // Exactly one registration search is made for the page, listing each user name with the
        // blank one sent as "", whether or not user names are saved.
        const auto searches = fixture.server.requestsTo("/v1/registration/info/clicker/search");
        ASSERT_EQ(searches.size(), 1);
        EXPECT_TRUE(searches.at(0).body.contains("\"studentIdList\":[\"alee\",\"\",\"cy\"]"))
            << searches.at(0).body.constData();
    }
}

TEST(D2LRosterLines, EmptyAndBrokenPages)
{
    D2LFixture fixture;
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    QMap<QString, QStringList> unused;
    EXPECT_TRUE(d2l->formatCourseRoster("{\"Roster\":[]}", unused).isEmpty());
    // An empty roster reports "received 0"; a null roster and text that is not JSON give empty
    // results without adding an event, and no registration search is made.
    EXPECT_EQ(driver.events, QStringList{"received 0"});
    EXPECT_TRUE(d2l->formatCourseRoster("{\"Roster\":null}", unused).isEmpty());
    EXPECT_TRUE(d2l->formatCourseRoster("not json", unused).isEmpty());
    EXPECT_EQ(driver.events, QStringList{"received 0"});
    EXPECT_TRUE(fixture.server.requestsTo("/v1/registration").isEmpty());
}

TEST(D2LRegistrationSearch, RecordsAndFailures)
{
    D2LFixture fixture;
    auto d2l = fixture.connector();
    // alee has two clickers, one padded; blee's disabled record is skipped; stranger is not in the
    // map; 44444444 is named first for blee and then for cy.
    fixture.server.setRegistrationRecords(
        "[{\"studentId\":\"alee\",\"clickerId\":\"11111111\",\"disableFlag\":false},"
        "{\"studentId\":\"alee\",\"clickerId\":\" 22222222 \"},"
        "{\"studentId\":\"blee\",\"clickerId\":\"11111111\",\"disableFlag\":true},"
        "{\"studentId\":\"stranger\",\"clickerId\":\"33333333\"},"
        "{\"studentId\":\"blee\",\"clickerId\":\"44444444\",\"disableFlag\":false},"
        "{\"studentId\":\"cy\",\"clickerId\":\"44444444\"}]");
    QMap<QString, QString> found;
    // The last record wins: 44444444 ends with cy, and unmapped student IDs are kept as they were
    // sent.
    d2l->registrationSearch("\"alee\",\"blee\"", {{"alee", "1234"}, {"blee", "5678"}}, false, true, found);
    EXPECT_EQ(found, (QMap<QString, QString>{
                         {"11111111", "1234"}, {"22222222", "1234"}, {"33333333", "stranger"}, {"44444444", "cy"}}));
    QMap<QString, QString> asSent;
    // With the third argument true, the value is the student ID as sent rather than the mapped
    // identifier.
    d2l->registrationSearch("\"alee\"", {{"alee", "1234"}}, true, true, asSent);
    EXPECT_EQ(asSent.value("11111111"), "alee");

    const int before = fixture.server.requests().size();
    QMap<QString, QString> none;
    // A blank list of IDs sends no request at all.
    d2l->registrationSearch("  ", {}, false, true, none);
    EXPECT_EQ(fixture.server.requests().size(), before);
    // An empty array, an object and text that is not JSON are each tolerated.
    for (const QByteArray &body : {QByteArray("[]"), QByteArray("{\"a\":1}"), QByteArray("no json")}) {
        fixture.server.setRegistrationRecords(body);
        d2l->registrationSearch("\"alee\"", {}, false, true, none);
    }
    D2LTestServer::Canned error;
    error.status = 500;
    // The record in the error reply must not be used, so the map stays empty.
    error.body = "[{\"studentId\":\"alee\",\"clickerId\":\"55555555\"}]";
    fixture.server.setOverride("/v1/registration/info/clicker/search", error);
    d2l->registrationSearch("\"alee\"", {}, false, true, none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(D2LRoster, CourseRosterEndToEnd)
{
    D2LFixture fixture;
    fixture.course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
    fixture.server.setClassList("6606", threeStudents());
    fixture.server.setRegistrationRecords("[{\"studentId\":\"alee\",\"clickerId\":\"1A2B3C8D\"},"
                                          "{\"studentId\":\"blee\",\"clickerId\":\"33333300\",\"disableFlag\":true}]");
    // Only 1A2B3C8D gets an active record, so #33333300 is the one named when the roster
    // completes.
    fixture.course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
    // The stored user context signs the roster requests.
    auto d2l = fixture.connector();
    d2l->m_d2lUserId.clear();
    d2l->m_d2lUserKey.clear();
    LmsSyncDriver driver(d2l.get());
    EXPECT_EQ(driver.startRoster(fixture.course.coursePath, "6606", true), "");
    // A start, a first progress step, the count received, one progress step per student, and
    // completion naming the clicker still unregistered.
    EXPECT_EQ(driver.events,
              (QStringList{"started", "processed 0 1 0 0", "received 3", "processed 1 1 1 3", "processed 1 1 2 3",
                           "processed 1 1 3 3", "completed #33333300"}));
    // "Lee, Bo" splits at the comma, leaving " Bo" as the last name, and the newline in
    // "Cy\nFake,Line" becomes a space; the file has no trailing newline.
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"),
              QByteArray("Username,Last Name,First Name,Identifier,End-of-Line Indicator\n"
                         "1234,Lee,Ann,1234,#\n5678, Bo,Lee,5678,#\n9012,Line,Cy Fake,9012,#"));
    EXPECT_TRUE(fixture.course.courseFile("SessionData/RemoteID.csv").contains("1A2B3C8D"));
    // Only the active record's clicker, mapped to its identifier, is kept.
    EXPECT_EQ(d2l->getRemoteRegistration(), (QMap<QString, QString>{{"1A2B3C8D", "1234"}}));
    fixture.course.window->loadTableDataWork();
    ASSERT_EQ(fixture.course.window->sortedRoster.size(), 3);
    EXPECT_EQ(fixture.course.window->statusLabel->text(), "API v1.4");
}

TEST(D2LRoster, EmptyRosterAndFailures)
{
    D2LFixture fixture;
    // A file already present shows that failures leave it unchanged.
    fixture.course.folder.writeFile("Classes/Biology/gradesexport.csv", "old");
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    fixture.server.setClassList("6606", {});
    // An empty class list gives the no-students message and still reports the roster completed.
    EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, "6606", true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    EXPECT_TRUE(driver.rosterCompleted);
    D2LTestServer::Canned refused;
    refused.status = 401;
    // A refused request gives the same message and leaves the old file in place.
    fixture.server.setOverride("/classlist/", refused, 1);
    EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, "6606", true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"), QByteArray("old"));

    // A roster file that cannot be written is reported; the registrations still go on.
    fixture.server.setClassList("6606", threeStudents());
    fixture.server.setRegistrationRecords("[{\"studentId\":\"alee\",\"clickerId\":\"1A2B3C8D\"}]");
    QDir(fixture.course.coursePath).remove("gradesexport.csv");
    // A directory at the file's path makes the write fail; the message must name the file while
    // the clicker registrations are still written.
    QDir(fixture.course.coursePath).mkdir("gradesexport.csv");
    const QString message = d2l->downloadCourseRoster(fixture.course.coursePath, "6606", true);
    EXPECT_TRUE(message.contains("gradesexport.csv")) << message.toStdString();
    EXPECT_TRUE(fixture.course.courseFile("SessionData/RemoteID.csv").contains("1A2B3C8D"));
}

TEST(D2LRoster, CancelWhileAPageIsAwaited)
{
    D2LFixture fixture;
    fixture.course.folder.writeFile("Classes/Biology/gradesexport.csv", "old");
    fixture.server.setClassList("6606", threeStudents());
    // The cancel comes while the class list is awaited: the list, held back
    // far longer than the cancel takes, is answered only after it.
    D2LTestServer::Canned slow;
    slow.body = "[]";
    slow.delayMs = 2000;
    fixture.server.setOverride("/classlist/", slow);
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    driver.abortWhen([&] { return !fixture.server.requestsTo("/classlist/").isEmpty(); });
    // A cancelled download returns an empty message, never reports completion and keeps the old
    // file.
    EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, "6606", true), "");
    EXPECT_FALSE(driver.rosterCompleted);
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"), QByteArray("old"));
}

TEST(D2LRoster, SectionRosterAndItsFilter)
{
    D2LFixture fixture;
    fixture.server.setClassList("6606", threeStudents());
    fixture.server.setSections("6606", {QJsonObject{{"SectionId", 1}, {"Name", "A"}},
                                        QJsonObject{{"SectionId", 2}, {"Name", "Empty"}},
                                        QJsonObject{{"SectionId", 3}, {"Name", "Other"}}});
    // Section 1 holds 1234, section 2 holds nobody, and section 3 holds 4444, who is not in the
    // class list.
    fixture.server.setSectionEnrollments("6606", "1", {1234});
    fixture.server.setSectionEnrollments("6606", "3", {4444});
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    QVariantList ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "1", true);
    // The IDs come back as doubles, as JSON numbers do.
    EXPECT_EQ(ids, QVariantList{1234.0});
    EXPECT_EQ(d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true), "");
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"),
              QByteArray("Username,Last Name,First Name,Identifier,End-of-Line Indicator\n1234,Lee,Ann,1234,#"));

    // A section that truly has no students gives the header alone.
    ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "2", true);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true), "");
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"),
              QByteArray("Username,Last Name,First Name,Identifier,End-of-Line Indicator"));

    // IDs that match nobody leave the file as it was.
    fixture.course.folder.writeFile("Classes/Biology/gradesexport.csv", "old");
    ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "3", true);
    // Unlike the truly empty section, IDs matching nobody leave the file untouched rather than
    // writing the header alone.
    EXPECT_EQ(d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true), "");
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"), QByteArray("old"));
}

TEST(D2LRoster, FailedOrCancelledEnrolmentKeepsTheRoster)
{
    D2LFixture fixture;
    fixture.server.setClassList("6606", threeStudents());
    fixture.server.setSections("6606", {QJsonObject{{"SectionId", 1}, {"Name", "A"}}});
    fixture.server.setSectionEnrollments("6606", "1", {1234});
    fixture.course.folder.writeFile("Classes/Biology/gradesexport.csv", "kept");
    auto d2l = fixture.connector();
    D2LTestServer::Canned failure;
    failure.status = 500;
    fixture.server.setOverride("/sections/1", failure, 1);
    QVariantList ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "1", true);
    const int classListsBefore = fixture.server.requestsTo("/classlist/").size();
    // A failed enrolment request makes the section roster return a message without fetching the
    // class list or touching the file.
    QString message = d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"), QByteArray("kept"));
    EXPECT_EQ(fixture.server.requestsTo("/classlist/").size(), classListsBefore);

    D2LTestServer::Canned slow;
    slow.body = "{\"SectionId\":1,\"Enrollments\":[]}";
    slow.delayMs = 2000;
    fixture.server.setOverride("/sections/1", slow, 1);
    const int sectionRequestsBefore = fixture.server.requestsTo("/sections/1").size();
    LmsSyncDriver driver(d2l.get());
    // The cancel fires once the delayed enrolment request reaches the server.
    driver.abortWhen([&] { return fixture.server.requestsTo("/sections/1").size() > sectionRequestsBefore; });
    ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "1", true);
    message = d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"), QByteArray("kept"));

    // A good request afterwards works again.
    ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "1", true);
    EXPECT_EQ(d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true), "");
    EXPECT_NE(fixture.course.courseFile("gradesexport.csv"), QByteArray("kept"));
}

TEST(D2LRoster, IdsGoIntoRoutesAsOneSegment)
{
    D2LFixture fixture;
    auto d2l = fixture.connector();
    // A space, '?', '#' and '&' in the course ID must reach the server inside one path segment;
    // the double reports the path decoded.
    fixture.server.setClassList("66 0?6#&x", threeStudents());
    EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, "66 0?6#&x", true), "");
    const auto seen = fixture.server.requestsTo("classlist");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0).status, 200);
    EXPECT_EQ(seen.at(0).path, "/d2l/api/le/1.4/66 0?6#&x/classlist/");
}

TEST(D2LRoster, SectionRosterEndToEnd)
{
    D2LFixture fixture;
    fixture.course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
    fixture.server.setClassList("6606", threeStudents());
    fixture.server.setSections("6606", {QJsonObject{{"SectionId", 1}, {"Name", "A"}}});
    fixture.server.setSectionEnrollments("6606", "1", {1234, 9012});
    fixture.server.setRegistrationRecords("[{\"studentId\":\"alee\",\"clickerId\":\"1A2B3C8D\"},"
                                          "{\"studentId\":\"cy\",\"clickerId\":\"44444400\"}]");
    fixture.course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    const QVariantList ids = d2l->downloadSectionEnrollment(fixture.course.coursePath, "6606", "1", true);
    EXPECT_EQ(d2l->downloadSectionRoster(fixture.course.coursePath, "6606", ids, true), "");
    // The class list is read whole and filtered down to the section.
    EXPECT_EQ(driver.events, (QStringList{"started", "received 3", "processed 1 1 1 3", "processed 1 1 2 3",
                                          "processed 1 1 3 3", "completed #33333300"}));
    EXPECT_EQ(fixture.course.courseFile("gradesexport.csv"),
              QByteArray("Username,Last Name,First Name,Identifier,End-of-Line Indicator\n"
                         "1234,Lee,Ann,1234,#\n9012,Line,Cy Fake,9012,#"));
    // The old line is kept and each new clicker is appended as "#clicker","identifier" in record
    // order.
    EXPECT_EQ(fixture.course.courseFile("SessionData/RemoteID.csv"),
              QByteArray("\"#99999900\",\"old@x.edu\"\n\"#1A2B3C8D\",\"1234\"\n\"#44444400\",\"9012\"\n"));
    fixture.course.window->loadTableDataWork();
    QStringList listed;
    for (const LMSEntry &student : fixture.course.window->sortedRoster)
        listed << student.surname + "," + student.name;
    // The loaded table holds only the two section students, in roster order.
    EXPECT_EQ(listed, (QStringList{"Lee,Ann", "Line,Cy Fake"}));
}
