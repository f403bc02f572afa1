/*
 * Tests the Blackboard connector against a local LMS plugin double: building its request form,
 * mapping error codes to messages, verifying credentials, listing courses, downloading rosters and
 * uploading grades. Each test builds an LmsCourseFixture for the course files and window, a Server
 * holding a plugin double with password and SSO accounts, three courses and one roster, and a
 * connector from makeConnector. The asynchronous paths run through LmsSyncDriver and are polled
 * with waitFor. Refusal paths swap in canned replies per endpoint with setOverride and
 * clearOverrides. DialogAnswerer answers message boxes, and LogCapture watches the debug log.
 */
#include "lmscoursefixture.h"
#include "lms/connectors/bbintegrator.h"
#include "roster/lmsconfig.h"
#include "support/dialoganswerer.h"
#include "support/lmspluginserver.h"
#include "support/lmssyncdriver.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace {
// The messages the connector must return, compared verbatim.
const QString kCredentials = QStringLiteral(
    "The Blackboard credentials you entered were not recognized. Please check your credentials and try again");
const QString kCourse = QStringLiteral(
    "The Blackboard course id was not recognized. Please check your course exists in blackboard and try again");
const QString kSsoInUse =
    QStringLiteral("Blackboard is configured to use SSO. Contact your Blackboard administrator for assistance.");
const QString kNoReply =
    QStringLiteral("The server is not responding and has timed out. Please check your entries and try again.");
// Its Base64 holds a "+", and it holds "&" and "=" itself.
const QString kPassword = QStringLiteral(">>>&=pw");

// Keys 0 and 1 match the 0_Total and 1_Total columns of scoreTable; the first field serves as the
// out-of value in the uploaded gradebook, e.g. 7.5 of 10 for Quiz 1.
const QMap<int, QStringList> kSessions{
    {0, {"10.00", "Quiz 1", "6.00", "4.00", "01/15/2026"}},
    {1, {"5.00", "Lab", "5.00", "0.00", "01/20/2026"}},
};

// Each member covers a case: a lower-case clicker id, one padded with spaces and a trailing comma,
// an instructor (userType I) left out of the export, and non-ASCII names with a null userType and
// no clicker id.
QList<LmsRosterMember> roster()
{
    LmsRosterMember ann;
    ann.lastname = "Doe";
    ann.firstname = "Ann";
    ann.id = "adoe";
    ann.clickerid = "1a2b3c8d";
    LmsRosterMember bob;
    bob.lastname = "Zed";
    bob.firstname = "Bob";
    bob.id = "bzed";
    bob.clickerid = " 22222200 ,";
    LmsRosterMember teacher;
    teacher.userType = "I";
    teacher.lastname = "Teach";
    teacher.id = "teach";
    LmsRosterMember elise;
    elise.userType = QString();
    elise.lastname = QStringLiteral("Núñez");
    elise.firstname = QStringLiteral("Élise");
    elise.id = "enunez";
    elise.clickerid = QString();
    return {ann, bob, teacher, elise};
}

struct Server
{
    Server()
    {
        // EXPECT rather than ASSERT, so a failed listen marks the test failed while construction
        // goes on.
        EXPECT_TRUE(plugin.listen());
        plugin.addPasswordAccount("teacher", kPassword);
        plugin.addSsoAccount("ssoteacher", "inst key");
        plugin.setSharedSsoKey("shared key");
        plugin.addCourse("_12_1", "Biology 101");
        // _13_1 carries a padded False flag and _14_1 a null one; the course-list test shows _13_1
        // dropped until the course config is rewritten.
        plugin.addCourse("_13_1", "Chemistry", " False ");
        plugin.addCourse("_14_1", "History", QString());
        plugin.setRoster("_12_1", roster());
    }
    LmsPluginServer plugin;
};

// Logs in as the password account; with window false the connector gets no parent window.
std::unique_ptr<BBIntegrator> makeConnector(LmsCourseFixture &course, const QString &address, bool window = true)
{
    auto bb = std::make_unique<BBIntegrator>(window ? course.window.get() : nullptr, AdminWizardConfig(), 0);
    bb->m_lmsUrl = address;
    bb->m_userName = "teacher";
    bb->m_password = kPassword;
    return bb;
}

// Puts the header row at key 0 and each student at the next free key, e.g. two students give keys
// 0, 1 and 2 in the order given.
QMap<int, QStringList> scoreTable(const QList<QStringList> &students)
{
    QMap<int, QStringList> table{{0, {"Last Name", "First Name", "Username", "Remote ID", "0_Total", "1_Total"}}};
    for (const QStringList &student : students)
        table.insert(table.size(), student);
    return table;
}
} // namespace

TEST(BBIntegrator, RequestFormAndCompaction)
{
    BBIntegrator bb(nullptr, AdminWizardConfig(), 0);
    bb.m_userName = " t ";
    bb.m_password = kPassword;
    bb.m_ssoKey = "  ";
    // With a blank SSO key, the form holds only the Base64 username and password, and the username
    // keeps its spaces.
    EXPECT_EQ(bb.requestForm(), (QMap<QString, QString>{{"username", LMSConfig::base64_Encode(" t ")},
                                                         {"password", LMSConfig::base64_Encode(kPassword)}}));
    EXPECT_TRUE(LMSConfig::base64_Encode(kPassword).contains('+'));
    // With a shared key, the form gains key, the hex SHA-1 of the trimmed shared key, and password
    // carries the instructor key, untrimmed, in place of the password.
    bb.m_ssoKey = " shared key ";
    bb.m_instructorSsoKey = " inst ";
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("shared key", QCryptographicHash::Sha1).toHex());
    EXPECT_EQ(bb.requestForm(), (QMap<QString, QString>{{"username", LMSConfig::base64_Encode(" t ")},
                                                         {"key", digest},
                                                         {"password", LMSConfig::base64_Encode(" inst ")}}));
    // Two calls give the same form, so building it leaves no state behind.
    EXPECT_EQ(bb.requestForm(), bb.requestForm());

    // The expected string pins exactly which whitespace compaction removes and which it keeps,
    // both inside an attribute value and before <d/>.
    EXPECT_EQ(BBIntegrator::compactDocument("<a>\n <b x=\"> <\">\n  <c/>\n   <d/>\n </b>\n</a>\n"),
              QStringLiteral("<a><b x=\"><\"><c/>   <d/></b></a>"));
}

TEST(BBIntegrator, CodesAndBase64)
{
    BBIntegrator bb(nullptr, AdminWizardConfig(), 0);
    // The code is matched ignoring case and surrounding spaces, under any root element; unknown,
    // empty or missing codes and non-XML replies all give an empty message.
    const struct { const char *reply; QString expected; } cases[] = {
        {"<error><code>SSOINUSE</code></error>", kSsoInUse},
        {"<error><code> unrecognizedpassword </code></error>", kCredentials},
        {"<error><code>UnrecognizedKey</code></error>", kCredentials},
        {"<error><code>UnrecognizedUsername</code></error>", kCredentials},
        {"<e><x/><code>UnrecognizedCourseId</code></e>", kCourse},
        {"<error><code>Other</code></error>", ""},
        {"<error><code/></error>", ""},
        {"<error/>", ""},
        {"not xml", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bb.processResponse(QString::fromUtf8(c.reply)), c.expected) << c.reply;
    // Decoding skips surrounding spaces and an embedded newline, and reads the bytes as UTF-8.
    EXPECT_EQ(LMSConfig::base64_Decode(" PGE+\nw6k8L2E+ "), QStringLiteral("<a>é</a>"));
    // Decoding stops at a NUL byte: "ab\0cd" comes back as "ab".
    EXPECT_EQ(LMSConfig::base64_Decode(QString::fromLatin1(QByteArray("ab\0cd", 5).toBase64())), QStringLiteral("ab"));
    EXPECT_TRUE(LMSConfig::base64_Encode(QString()).isEmpty());
}

TEST(BBIntegrator, LogInCourseListAndRefusals)
{
    LmsCourseFixture course(3);
    Server server;
    auto bb = makeConnector(course, server.plugin.lmsAddress(), false);
    EXPECT_EQ(bb->verifyCredentials(), QString());
    // The list leaves out _13_1, whose flag is " False ".
    EXPECT_EQ(bb->downloadCourseList(),
              (QMap<QString, QString>{{"_12_1", "Biology 101"}, {"_14_1", "History"}}));
    // Once the course config is rewritten, all three courses are listed.
    course.writeConfig("True|:", "False");
    EXPECT_EQ(bb->downloadCourseList().size(), 3);

    // A single getVerifyUser.jsp call, so the two list downloads did not verify again; the "+" in
    // the Base64 password goes over the wire as %2B.
    const auto sent = server.plugin.requestsTo("getVerifyUser.jsp");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].form.value("password"), LMSConfig::base64_Encode(kPassword));
    EXPECT_TRUE(sent[0].rawBody.contains("%2B"));

    // A wrong password gives the credentials message and an empty list; once the double accepts
    // SSO only, the password login reports SSO in use.
    bb->m_password = "wrong";
    EXPECT_EQ(bb->verifyCredentials(), kCredentials);
    EXPECT_TRUE(bb->downloadCourseList().isEmpty());
    server.plugin.setBlackboardSsoOnly(true);
    EXPECT_EQ(bb->verifyCredentials(), kSsoInUse);

    // An SSO login goes to getUser.jsp; the shared key's leading space is trimmed so it matches
    // the double, and a different shared key is refused.
    bb->m_userName = "ssoteacher";
    bb->m_ssoKey = " shared key";
    bb->m_instructorSsoKey = "inst key";
    EXPECT_EQ(bb->verifyCredentials(), QString());
    EXPECT_EQ(server.plugin.requestsTo("getUser.jsp").size(), 1);
    bb->m_ssoKey = "other key";
    EXPECT_EQ(bb->verifyCredentials(), kCredentials);

    // HTTP errors return their reason phrase; a 200 whose phrase is not exactly OK still decodes
    // the Base64 body as an error document, and an empty phrase and body give no message.
    const struct { const char *name; LmsCannedReply reply; QString expected; } failures[] = {
        {"server error", {500, "Internal Server Error", "x"}, "Internal Server Error"},
        {"not found", {404, "Not Found", ""}, "Not Found"},
        {"lower-case ok takes the body", {200, "ok", QByteArray("<error><code>SSOINUSE</code></error>").toBase64()}, kSsoInUse},
        {"no reason phrase takes the body", {200, "", ""}, ""},
    };
    for (const auto &f : failures) {
        server.plugin.clearOverrides();
        server.plugin.setOverride("getUser.jsp", f.reply);
        EXPECT_EQ(bb->verifyCredentials(), f.expected) << f.name;
    }
    // A dropped connection yields the no-reply message.
    LmsCannedReply drop;
    drop.dropConnection = true;
    server.plugin.clearOverrides();
    server.plugin.setOverride("getUser.jsp", drop);
    EXPECT_EQ(bb->verifyCredentials(), kNoReply);

    server.plugin.clearOverrides();
    // A course list in an unexpected shape parses to nothing, not to an error.
    server.plugin.setOverride("getCourses.jsp", {200, "OK", QByteArray("<courses><c id=\"1\" name=\"x\"/></courses>").toBase64()});
    EXPECT_TRUE(bb->downloadCourseList().isEmpty());
}

TEST(BBIntegrator, RosterDownloadEndToEnd)
{
    LmsCourseFixture course(3);
    course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "");
    // #1A2B3C8D is Ann's clicker and #33333300 belongs to nobody, so the completion event reports
    // only the latter.
    course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
    Server server;
    auto bb = makeConnector(course, server.plugin.lmsAddress() + "/");
    LmsSyncDriver driver(bb.get());
    // The course id is padded; the form still carries the Base64 of the trimmed "_12_1".
    driver.startRoster(course.coursePath, "  _12_1 ");
    ASSERT_TRUE(waitFor([&] { return driver.rosterCompleted; }, 5000));
    // "received 4" counts every roster member including the instructor, and the processed events
    // step 1 to 4 of 4.
    EXPECT_EQ(driver.events, (QStringList{"started", "received 4", "processed 1 1 1 4", "processed 1 1 2 4",
                                          "processed 1 1 3 4", "processed 1 1 4 4", "completed #33333300"}));
    // The export leaves out the instructor and writes the accented names as UTF-8.
    EXPECT_EQ(course.courseFile("gb_export.csv"),
              QByteArray("Last Name, First Name, Username\nDoe, Ann, adoe\nZed, Bob, bzed\n"
                         "N\xc3\xba\xc3\xb1""ez, \xc3\x89lise, enunez\n"));
    // Only members with a clicker id are written, upper-cased with a "#" prefix; Bob's id loses
    // its spaces and comma.
    EXPECT_EQ(course.courseFile("SessionData/RemoteID.csv"),
              QByteArray("\"#1A2B3C8D\",\"adoe\"\n\"#22222200\",\"bzed\"\n"));
    const auto sent = server.plugin.requestsTo("getRoster.jsp");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].path.endsWith("/lms/webapps/halvorn-tallyo-bb_bb60/rest/getRoster.jsp"));
    EXPECT_EQ(sent[0].form.value("courseId"), LMSConfig::base64_Encode("_12_1"));
    // Only courseId and the two login fields, in QMap key order.
    EXPECT_EQ(sent[0].form.keys(), (QStringList{"courseId", "password", "username"}));

    // Reloading the table sorts the roster by surname, putting Núñez between Doe and Zed.
    course.window->loadTableDataWork();
    QStringList listed;
    for (const LMSEntry &student : course.window->sortedRoster)
        listed << student.surname + "," + student.name + "," + student.nickname;
    EXPECT_EQ(listed, (QStringList{"Doe,Ann,adoe", QStringLiteral("Núñez,Élise,enunez"), "Zed,Bob,bzed"}));

    // A direct download with the last argument true returns no error, and getRemoteRegistration
    // then maps clicker ids without "#" to usernames.
    EXPECT_EQ(bb->downloadCourseRoster(course.coursePath, "_12_1", true), QString());
    EXPECT_EQ(bb->getRemoteRegistration(),
              (QMap<QString, QString>{{"1A2B3C8D", "adoe"}, {"22222200", "bzed"}}));
}

TEST(BBIntegrator, RosterFailuresShowABoxAndSignalNothing)
{
    // Per case: getRoster.jsp's reply, the message shown in the box, and the value a later direct
    // download returns.
    const struct { const char *name; LmsCannedReply reply; QString message; QString waiting; } cases[] = {
        {"error document", {200, "OK", QByteArray("<ERROR><code>UnrecognizedCourseId</code></ERROR>").toBase64()},
         kCourse, kCourse},
        {"empty roster", {200, "OK", QByteArray("<roster/>").toBase64()}, "No roster found",
         LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook},
        {"not base64 xml", {200, "OK", "<html>hello</html>"}, "No roster found",
         LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook},
        {"http error", {500, "Internal Server Error", ""}, "Internal Server Error", "Internal Server Error"},
    };
    for (const auto &c : cases) {
        LmsCourseFixture course(3);
        // An earlier export is written so the final check shows that a failed download leaves it
        // untouched.
        course.folder.writeFile("Classes/Biology/gb_export.csv", "old\n");
        Server server;
        server.plugin.setOverride("getRoster.jsp", c.reply);
        auto bb = makeConnector(course, server.plugin.lmsAddress());
        LmsSyncDriver driver(bb.get());
        DialogAnswerer answerer;
        // The table load's "Loading" dialog may be up first: the answer is for the box.
        answerer.answerWhenOffered(QStringLiteral("OK"));
        driver.startRoster(course.coursePath, "_12_1");
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, 5000)) << c.name;
        // The captured text repeats the title before the message.
        EXPECT_EQ(answerer.seenTexts().value(0), "Roster Download Error\nRoster Download Error\n" + c.message) << c.name;
        // Neither the failed asynchronous download nor the direct one after it sets
        // rosterCompleted.
        EXPECT_FALSE(driver.rosterCompleted) << c.name;
        EXPECT_EQ(bb->downloadCourseRoster(course.coursePath, "_12_1", true), c.waiting) << c.name;
        EXPECT_FALSE(driver.rosterCompleted) << c.name;
        EXPECT_EQ(course.courseFile("gb_export.csv"), QByteArray("old\n")) << c.name;
    }

    LmsCourseFixture course(3);
    // The connector refuses a server whose certificate is not accepted: the box ends with the
    // no-reply message and no request reaches the handler.
    LocalHttpsServer untrusted(LocalHttpsServer::Mode::HttpsUntrusted);
    ASSERT_TRUE(untrusted.listen());
    auto bb = makeConnector(course, untrusted.baseUrl().toString());
    LmsSyncDriver driver(bb.get());
    DialogAnswerer answerer;
    // The table load's "Loading" dialog may be up first: the answer is for the box.
    answerer.answerWhenOffered(QStringLiteral("OK"));
    driver.startRoster(course.coursePath, "_12_1");
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, 5000));
    EXPECT_TRUE(answerer.seenTexts().value(0).endsWith(kNoReply)) << answerer.seenTexts().value(0).toStdString();
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST(BBIntegrator, UploadEndToEnd)
{
    LmsCourseFixture course(3);
    Server server;
    auto bb = makeConnector(course, server.plugin.lmsAddress());
    LmsSyncDriver driver(bb.get());
    // The gradebook afterwards holds only Ann's Quiz 1 and Bob's Lab; the NV cell and Bob's 0.00
    // are not stored.
    driver.startUpload(scoreTable({{"Doe", "Ann", "adoe", "1A2B3C8D", "7.50", "NV"},
                                   {"Zed", "Bob", "bzed", "22222200", "0.00", "4.00"}}),
                       kSessions, "_12_1");
    ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
    EXPECT_EQ(driver.outcome, LmsSyncDriver::Outcome::Success);
    EXPECT_EQ(server.plugin.gradebook("_12_1"),
              (LmsPluginServer::Gradebook{{"adoe", {{"Quiz 1", {7.5, 10}}}}, {"bzed", {{"Lab", {4, 5}}}}}));
    const auto sent = server.plugin.requestsTo("putGrades.jsp");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].form.keys(), (QStringList{"password", "username", "xml"}));
    const QByteArray raw = sent[0].rawBody;
    // The xml field comes last in the raw body; its "+", "/" and "=" must all be percent-encoded,
    // and the decoded document must be compacted onto one line.
    const QByteArray wireXml = raw.mid(raw.indexOf("xml=") + 4);
    EXPECT_FALSE(wireXml.contains('+'));
    EXPECT_FALSE(wireXml.contains('/'));
    EXPECT_FALSE(wireXml.contains('='));
    const QByteArray document = QByteArray::fromBase64(QByteArray::fromPercentEncoding(wireXml));
    EXPECT_FALSE(document.contains('\n'));
    EXPECT_FALSE(document.contains("> <"));
    EXPECT_TRUE(document.startsWith("<coursegradebook courseid=\"_12_1\"><user ")) << document.constData();
    EXPECT_TRUE(document.contains("name=\"Quiz 1\"")) << document.constData();

    // An unknown student comes back as a not-enrolled row instead of failing the upload.
    driver.startUpload(scoreTable({{"Uma", "Unknown", "uma", "44444400", "2.00", "NV"}}), kSessions, "_12_1");
    ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
    EXPECT_EQ(driver.report, (QList<QStringList>{{"1", "Student(s) not enrolled in LMS", "", "", "uma", ""}}));
    // 3.00 is below the 4.00 Lab score stored above, so it is reported rather than written.
    driver.startUpload(scoreTable({{"Zed", "Bob", "bzed", "22222200", "0.00", "3.00"}}), kSessions, "_12_1");
    ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
    EXPECT_EQ(driver.report,
              (QList<QStringList>{{"1", "Uploaded score less than existing score in LMS", "", "Lab", "bzed", "3.00"}}));

    // An HTML page or a redirect gives one Generic Error row, an HTTP error gives the Error
    // outcome, and an empty 200 without a phrase counts as success.
    const QList<QStringList> generic{{"1", "Generic Error", "", "", "", ""}};
    const struct { const char *name; LmsCannedReply reply; LmsSyncDriver::Outcome outcome; } cases[] = {
        {"html", {200, "OK", "<html><body>Sign in</body></html>"}, LmsSyncDriver::Outcome::Report},
        {"redirect", {302, "Found", ""}, LmsSyncDriver::Outcome::Report},
        {"error", {500, "Error", ""}, LmsSyncDriver::Outcome::Error},
        {"no reason, empty", {200, "", ""}, LmsSyncDriver::Outcome::Success},
    };
    for (const auto &c : cases) {
        server.plugin.clearOverrides();
        server.plugin.setOverride("putGrades.jsp", c.reply);
        driver.startUpload(scoreTable({{"Doe", "Ann", "adoe", "1A2B3C8D", "9.00", "NV"}}), kSessions, "_12_1");
        ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000)) << c.name;
        EXPECT_EQ(driver.outcome, c.outcome) << c.name;
        if (c.outcome == LmsSyncDriver::Outcome::Report)
            EXPECT_EQ(driver.report, generic) << c.name;
    }

    // A direct upload with position 1: its 1.00 is below Ann's stored 7.5 Quiz 1, so parsing the
    // reply reports it, while the signal fires once with an empty list.
    server.plugin.clearOverrides();
    int position = 1;
    QList<QList<QStringList>> reports;
    QObject::connect(bb.get(), &LMSIntegrator::on_completedGradesUpload,
                     [&](QList<QStringList> rows) { reports << rows; });
    const QString answer = bb->uploadGrades(scoreTable({{"Doe", "Ann", "adoe", "1A2B3C8D", "1.00", "NV"}}),
                                            kSessions, "_12_1", position, 1, true);
    EXPECT_EQ(bb->processResponseForUploadScores(answer),
              (QList<QStringList>{{"1", "Uploaded score less than existing score in LMS", "", "Quiz 1", "adoe", "1.00"}}));
    EXPECT_EQ(reports, QList<QList<QStringList>>{QList<QStringList>()});
}

TEST(BBIntegrator, NoSecretInTheDebugLog)
{
    LmsCourseFixture course(3);
    Server server;
    LogCapture log;
    auto bb = makeConnector(course, server.plugin.lmsAddress());
    // After an SSO login and a roster download, neither the Base64 instructor key, the shared
    // key's digest nor the raw instructor key may appear in the captured log.
    bb->m_userName = "ssoteacher";
    bb->m_ssoKey = "shared key";
    bb->m_instructorSsoKey = "inst key";
    EXPECT_EQ(bb->verifyCredentials(), QString());
    bb->downloadCourseRoster(course.coursePath, "_12_1", true);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("shared key", QCryptographicHash::Sha1).toHex());
    for (const QString &secret : {LMSConfig::base64_Encode("inst key"), digest, QStringLiteral("inst key")})
        EXPECT_FALSE(log.contains(secret)) << qPrintable(secret);
}
