// The Canvas connector's frame: the token check, link-header paging and the course list.
#include "canvasfixture.h"
#include "support/logcapture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// Tests the Canvas connector's basic pieces against the local test server in CanvasFixture:
// credential checks, counting pages from Link headers and building page URLs, turning ids into
// text, filling routes, looking up instructor keys, and downloading the course list. The helpers
// course and section build the JSON records the server returns for courses and sections. Each test
// makes a fresh fixture, loads the server with data or canned replies, and gets a connector. It
// then checks both the connector's return values and the requests the server recorded. The token
// check lowers the transport's default time-out and puts it back afterwards, because later
// transfers share that setting.
QJsonObject course(qint64 id, const QString &code, const QString &name, const QString &role,
                   const QJsonArray &sections = {})
{
    // QJsonValue keeps numbers as double, and an id such as 3000000000 stays exact because it is
    // below 2^53. The single enrollment's role is what decides whether the course counts as
    // taught.
    return QJsonObject{{"id", double(id)},
                       {"course_code", code},
                       {"name", name},
                       {"enrollments", QJsonArray{QJsonObject{{"role", role}}}},
                       {"sections", sections}};
}

// A section has its own enrollment_role. TaughtCoursesAndSections shows that this role, not the
// course's role, decides whether the section is listed.
QJsonObject section(qint64 id, const QString &name, const QString &role)
{
    return QJsonObject{{"id", double(id)}, {"name", name}, {"enrollment_role", role}};
}
} // namespace

TEST(CanvasFrame, TokenCheck)
{
    CanvasFixture fixture;
    // If the server did not bind, every request would fail. The rejections below would then pass
    // without testing the replies.
    ASSERT_TRUE(fixture.listening);
    fixture.server.setCourses({});
    auto canvas = fixture.connector(false);
    // A user without courses passes.
    EXPECT_EQ(canvas->verifyCredentials(), "");

    // Each case is a reply that must count as a rejected token: a 401; a 200 whose body is HTML
    // rather than JSON; and a 200 with an empty body.
    struct Case
    {
        const char *what;
        CanvasTestServer::Canned reply;
    };
    const QList<Case> failures{
        {"refused", {401, "Unauthorized", "{\"errors\":[]}"}},
        {"html with 200", {200, QByteArray(), "<html><body>Log in</body></html>"}},
        {"empty", {200, QByteArray(), ""}},
    };
    for (const Case &each : failures) {
        // The canned reply is put on the course route just before each call, so verifyCredentials
        // gets it for its request there.
        fixture.server.setOverride("/api/v1/courses", each.reply, 1);
        EXPECT_EQ(canvas->verifyCredentials(), CanvasIntegrator::tokenRejectedMessage()) << each.what;
    }
    // No override is set here, so the server itself refuses the unknown token.
    canvas->m_accessToken = "wrong";
    EXPECT_EQ(canvas->verifyCredentials(), CanvasIntegrator::tokenRejectedMessage());

    // No answer at all fails too.
    HttpCommunication::setDefaultTransferTimeout(300);
    // The good token is set back so that the silence is the only thing that can cause the
    // rejection.
    canvas->m_accessToken = "canvas-token";
    CanvasTestServer::Canned silent;
    silent.noAnswer = true;
    fixture.server.setOverride("/api/v1/courses", silent, 1);
    EXPECT_EQ(canvas->verifyCredentials(), CanvasIntegrator::tokenRejectedMessage());
    HttpCommunication::setDefaultTransferTimeout(60000);
}

TEST(CanvasFrame, NoTokenInAnyUrlOrLogLine)
{
    CanvasFixture fixture;
    fixture.server.setCourses({course(1, "B1", "Biology", "TeacherEnrollment")});
    LogCapture log;
    auto canvas = fixture.connector(false);
    // An address without "/" still reaches the routes.
    canvas->m_lmsUrl.chop(1);
    EXPECT_EQ(canvas->verifyCredentials(), "");
    EXPECT_EQ(canvas->downloadCourseList().size(), 1);
    // One request comes from verifyCredentials and one from downloadCourseList. Both reach
    // /api/v1/courses even though the trailing "/" of the base address was removed.
    const auto requests = fixture.server.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const LocalHttpRequest &request : requests) {
        EXPECT_EQ(request.path, "/api/v1/courses");
        EXPECT_FALSE(request.query.toString().contains("canvas-token"));
        EXPECT_FALSE(request.query.hasQueryItem("access_token"));
        // The token goes only in the Authorization header, as a bearer value, and never in the
        // query.
        EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer canvas-token"));
    }
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains("canvas-token")) << line.toStdString();
}

// Expected results match the largest page number found in any value, with 1 as the minimum. For
// example, page=1, page=2 and page=5 give 5; "page=first" counts as 0 and gives 1; " 4 " is read
// as 4; a value with no angle brackets or rel still counts.
TEST(CanvasFrame, LinkHeaderPageNumbers)
{
    struct Case
    {
        QList<QString> values;
        int last;
    };
    const QString base = "https://x.edu/api/v1/courses?include[]=sections";
    const QList<Case> cases{
        {{}, 1},
        {{"<" + base + "&page=1&per_page=10>; rel=\"current\""}, 1},
        {{"<" + base + "&page=1&per_page=10>; rel=\"current\"", "<" + base + "&page=2&per_page=10>; rel=\"next\"",
          "<" + base + "&page=5&per_page=10>; rel=\"last\""},
         5},
        // "per_page" never counts, and a page that is not a number counts as 0.
        {{"<https://x.edu/a?per_page=50&page=3>; rel=\"last\""}, 3},
        {{"<https://x.edu/a?page=first&per_page=50>; rel=\"first\""}, 1},
        {{"<https://x.edu/a?page= 4 >; rel=\"last\""}, 4},
        {{"https://x.edu/a?page=2"}, 2},
        {{"<https://x.edu/a?page>; rel=\"last\""}, 1},
    };
    for (const Case &each : cases)
        EXPECT_EQ(CanvasIntegrator::lastPageNumber(each.values), each.last) << each.values.join('|').toStdString();
    // pageUrl adds "?page=N" when the address has no query and "&page=N" when it already has one.
    EXPECT_EQ(CanvasIntegrator::pageUrl("https://x.edu/api/v1/courses", 2), "https://x.edu/api/v1/courses?page=2");
    EXPECT_EQ(CanvasIntegrator::pageUrl("https://x.edu/a?include[]=sections", 3),
              "https://x.edu/a?include[]=sections&page=3");
}

TEST(CanvasFrame, IdsAndOverridesThatDoNothing)
{
    struct Case
    {
        QJsonValue value;
        QString id;
    };
    // Only whole numbers give digits, up to 2^53 and written without an exponent: 3000000000.0
    // gives "3000000000". A fraction, a string, null, or a value as large as 1e300 gives "0".
    const QList<Case> cases{
        {QJsonValue(123), "123"},
        {QJsonValue(3000000000.0), "3000000000"},
        {QJsonValue(9007199254740992.0), "9007199254740992"},
        {QJsonValue(1.5), "0"},
        {QJsonValue("123"), "0"},
        {QJsonValue(), "0"},
        {QJsonValue(1e300), "0"},
    };
    for (const Case &each : cases)
        EXPECT_EQ(CanvasIntegrator::canvasId(each.value), each.id);
    // The placeholder's value is percent-encoded, "/" as %2F and "?" as %3F, so "1/2?x" stays one
    // path segment. The route has no leading slash.
    EXPECT_EQ(CanvasIntegrator::fillRoute(CanvasIntegrator::EndPoint_getEnrollment, {{":courseid:", "1/2?x"}}),
              "api/v1/courses/1%2F2%3Fx/enrollments");

    CanvasFixture fixture;
    auto canvas = fixture.connector(false);
    EXPECT_TRUE(canvas->getRemoteRegistration().isEmpty());
    EXPECT_EQ(canvas->processResponse("x"), "");
    EXPECT_TRUE(canvas->processResponseForUploadScores("x").isEmpty());
    EXPECT_TRUE(canvas->downloadSectionEnrollment("", "1", "2", true).isEmpty());
    EXPECT_TRUE(fixture.server.requests().isEmpty());
    EXPECT_STREQ(canvas->metaObject()->className(), "CanvasIntegrator");
}

TEST(CanvasCourses, TaughtCoursesAndSections)
{
    CanvasFixture fixture;
    // Course 11's role has blanks and lower case but still counts as taught. Section 21 is not
    // listed separately, because its name differs from the course's only in case and blanks.
    // Section 23 is a student section and the empty object has no fields, so neither is listed.
    // Course 12 is left out completely. Course 13 is listed only through its teacher section 25.
    // The empty course code gives " : Big".
    const QJsonArray courses{
        course(11, "BIO1", "Biology", " teacherenrollment ",
               {section(21, " biology ", "TeacherEnrollment"), section(22, " Lab A ", "TeacherEnrollment"),
                section(23, "Lab B", "StudentEnrollment"), QJsonObject{}}),
        course(12, "CHEM", "Chemistry", "StudentEnrollment", {section(24, "Night", "StudentEnrollment")}),
        course(13, "PHY", "Physics", "StudentEnrollment", {section(25, "Evening", "TeacherEnrollment")}),
        course(3000000000LL, "", "Big", "TeacherEnrollment"),
    };
    fixture.server.setCourses(courses);
    // With one course per page, the four courses need four requests.
    fixture.server.setPageSize(1);
    auto canvas = fixture.connector(false);
    const QMap<QString, QString> expected{
        {"11", "BIO1 : Biology"},
        {"11 - 22", "BIO1 : Biology - Lab A"},
        {"13 - 25", "PHY : Physics - Evening"},
        {"3000000000", " : Big"},
    };
    EXPECT_EQ(canvas->downloadCourseList(), expected);
    // One request per page; the further pages carry the first address's query and a page number.
    const auto requests = fixture.server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(0).query.toString(QUrl::FullyDecoded), "include[]=sections");
    // Later pages keep the first address's include[]=sections and add page=N, so the fourth
    // request carries page=4.
    EXPECT_EQ(requests.at(3).query.toString(QUrl::FullyDecoded), "include[]=sections&page=4");

    // A failed later page is left out; the others are still listed.
    CanvasTestServer::Canned failure{500, "Internal Server Error", "{}"};
    // Only requests whose query contains page=3 fail, which removes course 13. The map from the
    // other pages comes back unchanged.
    fixture.server.setOverride("/api/v1/courses", failure, 1, "page=3");
    QMap<QString, QString> withoutThird = expected;
    withoutThird.remove("13 - 25");
    EXPECT_EQ(canvas->downloadCourseList(), withoutThird);

    // Show-course-ID off gives the name alone.
    fixture.course.writeConfig("False|:", "True");
    auto other = fixture.connector(false);
    EXPECT_EQ(other->processCourseList("{\"CourseList\":[{\"id\":5,\"course_code\":\"X\",\"name\":\"Y\","
                                       "\"enrollments\":[{\"role\":\"TeacherEnrollment\"}]}]}"),
              (QMap<QString, QString>{{"5", "Y"}}));
    EXPECT_TRUE(other->processCourseList("{\"CourseList\":[]}").isEmpty());
    // A CourseList that is an object instead of an array, or text that is not JSON, gives an empty
    // map rather than an error.
    EXPECT_TRUE(other->processCourseList("{\"CourseList\":{\"id\":5}}").isEmpty());
    EXPECT_TRUE(other->processCourseList("{\"CourseList\":<html>}").isEmpty());

    // A refused first request gives nothing.
    other->m_accessToken = "expired";
    EXPECT_TRUE(other->downloadCourseList().isEmpty());
}

TEST(CanvasInstructorKey, AskedPerUserName)
{
    CanvasFixture fixture;
    // The config points the key lookup at the test server's auth service, so every lookup below
    // reaches it.
    fixture.course.folder.writeFile("Resources/Config.xml",
                                    QStringLiteral("<Config ShowCourseID=\"True|:\" authWebServiceURL_D2L=\"%1\"/>")
                                        .arg(fixture.server.authServiceUrl())
                                        .toUtf8());
    auto canvas = fixture.connector(false);
    fixture.server.setInstructorKey(canvas->m_lmsUrl, "ann", "other-key");
    fixture.server.setInstructorKey(canvas->m_lmsUrl, "bo", "inst-key");
    fixture.server.setInstructorKey(canvas->m_lmsUrl, "cy", "inst-key");
    // The blanks around the key show that it is trimmed before it is compared with the service's
    // "inst-key".
    canvas->m_instructorSsoKey = " inst-key ";

    // Blank names send nothing.
    EXPECT_FALSE(canvas->verifyInstructorSsoKey({}));
    // Names that are empty or only blanks are skipped, so neither call sends a request.
    EXPECT_FALSE(canvas->verifyInstructorSsoKey({" ", ""}));
    EXPECT_TRUE(fixture.server.requests().isEmpty());

    // The first match ends the walk.
    EXPECT_TRUE(canvas->verifyInstructorSsoKey({"ann", "bo", "cy"}));
    auto requests = fixture.server.requestsTo("/auth/D2L.asmx");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).query.toString(), "op=getInstructorKey");
    // The second request is the one for bo. Its body carries the expected pVarUsername text, and
    // pVarFromMAC begins with DefaultFromMAC.
    EXPECT_TRUE(requests.at(1).body.contains("<pVarUsername>Ym8=</pVarUsername>"));
    EXPECT_TRUE(requests.at(1).body.contains("<pVarFromMAC>" + CanvasIntegrator::DefaultFromMAC.toUtf8()));
    EXPECT_FALSE(canvas->verifyInstructorSsoKey({"ann", "nobody"}));

    // An empty key from a silent or failing service never matches, even an empty instructor key.
    canvas->m_instructorSsoKey.clear();
    // With the local key cleared, "nobody" gets back an empty key. Two empty keys are still not
    // counted as a match.
    EXPECT_FALSE(canvas->verifyInstructorSsoKey({"nobody"}));
    fixture.server.setInstructorKeyFault(true);
    canvas->m_instructorSsoKey = "inst-key";
    EXPECT_FALSE(canvas->verifyInstructorSsoKey({"bo"}));

    EXPECT_EQ(CanvasIntegrator::instructorKeyOfReply("not xml"), "");
    // The key is read from the getInstructorKeyResult element nested inside the reply. A reply
    // that is not XML gives an empty key.
    EXPECT_EQ(CanvasIntegrator::instructorKeyOfReply(
                  "<e><b><r><getInstructorKeyResult> a2V5 </getInstructorKeyResult></r></b></e>"),
              "key");
}
