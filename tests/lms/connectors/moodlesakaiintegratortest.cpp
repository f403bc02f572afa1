/*
 * Drives MoodleIntegrator and SakaiIntegrator, through their shared MoodleSakaiIntegrator base,
 * against an LmsPluginServer on a local port. Server seeds that plug-in with a password account,
 * an SSO account, a shared SSO key, three courses with differing published flags and the roster()
 * members for C1. makeConnector gives a connector the plug-in's address and the teacher's login.
 * The tests cover error-text tables, the login form and time-stamped key, course lists, and roster
 * download and grade upload through LmsSyncDriver. They also cover failures ending in a box that
 * DialogAnswerer answers, connectors deleted while their event loop runs, the debug log and a
 * translated box.
 */
#include "lmscoursefixture.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "support/dialoganswerer.h"
#include "support/lmspluginserver.h"
#include "support/lmssyncdriver.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

namespace {
// Expected texts of failed calls, compared whole; all three recur across the tests below.
const QString kNotRecognized =
    QStringLiteral("The login credentials you entered were not recognized. Please check your entries and try again.");
const QString kNoReply =
    QStringLiteral("The server is not responding and has timed out. Please check your entries and try again.");
const QString kKeyMismatch =
    QStringLiteral("The key entered does not match the shared key on the LMS. Please check your entry and try again.");

// withWindow false passes a null window, which is enough for calls that only talk to the server.
// The password holds &, = and +, which must survive form encoding for the plug-in's password check
// to pass.
template <typename Connector>
std::unique_ptr<Connector> makeConnector(LmsCourseFixture &course, const QString &address, bool withWindow = true)
{
    auto connector = std::make_unique<Connector>(withWindow ? course.window.get() : nullptr, AdminWizardConfig(), 0);
    connector->m_lmsUrl = address;
    connector->m_userName = QStringLiteral("teacher");
    connector->m_password = QStringLiteral("p&ss=w+rd");
    return connector;
}

// Ann's clicker field has spaces, lowercase letters and empty entries, and yields the single
// registration 1A2B3C8D. Bob's lists three IDs. The teacher has user type " i " and is absent from
// the roster files written later. Elise has a null user type and a newline in her surname, which
// comes out as a space in both roster files.
QList<LmsRosterMember> roster()
{
    LmsRosterMember ann;
    ann.lastname = "Doe";
    ann.firstname = "Ann";
    ann.emailid = "Ann.Doe@x.edu";
    ann.id = "101";
    ann.clickerid = " 1a2b3c8d , ,";
    LmsRosterMember bob;
    bob.lastname = "Zed";
    bob.firstname = "Bob";
    bob.emailid = "bob@x.edu";
    bob.id = "102";
    bob.clickerid = "22222200,BAD,ID";
    LmsRosterMember teacher;
    teacher.userType = " i ";
    teacher.lastname = "Teach";
    teacher.emailid = "t@x.edu";
    teacher.id = "900";
    LmsRosterMember elise;
    elise.userType = QString();
    elise.lastname = QStringLiteral("Ñúñez\nInjected");
    elise.firstname = QStringLiteral("Élise");
    elise.emailid = "elise@x.edu";
    elise.id = "103";
    return {ann, bob, teacher, elise};
}

// Field 0 is the total points and field 1 the name; session 1 has 5 performance points and 0
// participation points.
const QMap<int, QStringList> kSessions{
    {0, {"10.00", "Quiz 1", "6.00", "4.00", "01/15/2026"}},
    {1, {"5.00", "Lab", "5.00", "0.00", "01/20/2026"}},
};

// Row 1 holds the same remote ID in every cell with a score of 3.00, and no grade for it reaches
// the plug-in. Students follow from key 2, each inserted at the current table size, so keys stay
// consecutive.
QMap<int, QStringList> scoreTable(const QList<QStringList> &students)
{
    QMap<int, QStringList> table{{0, {"Last Name", "First Name", "Student ID", "Remote ID", "0_Total", "1_Total"}}};
    table.insert(1, {"#33333300", "#33333300", "#33333300", "#33333300", "3.00", "NV"});
    for (const QStringList &student : students)
        table.insert(table.size(), student);
    return table;
}

struct Server
{
    Server()
    {
        EXPECT_TRUE(plugin.listen());
        plugin.addPasswordAccount("teacher", "p&ss=w+rd");
        plugin.addSsoAccount("ssoteacher", "inst key");
        plugin.setSharedSsoKey("shared key");
        // Published flags are "false", " TRUE " with spaces, and a null string. With the
        // published-only option on, C2 is dropped while C1 and C3 are listed.
        plugin.addCourse("C2", "Chemistry", "false");
        plugin.addCourse("C1", "Biology 101", " TRUE ");
        plugin.addCourse("C3", "History", QString());
        plugin.setRoster("C1", roster());
    }
    LmsPluginServer plugin;
};
} // namespace

TEST(MoodleSakai, ErrorTables)
{
    LmsCourseFixture course(6);
    MoodleIntegrator moodle(nullptr, AdminWizardConfig(), 0);
    SakaiIntegrator sakai(nullptr, AdminWizardConfig(), 0);
    const QString notDeployed = QStringLiteral("The Tallyo integrate plug-in is not deployed on this LMS server.");
    const QString sso = QStringLiteral(
        "This LMS server is configured to use single sign-on. Please check your SSO settings and try again.");
    const QString invalid =
        QStringLiteral("The login credentials entered are not valid. Please check your entries and try again.");
    const QString ssl = QStringLiteral("The server you have specified requires SSL encryption. Please update the URL "
                                       "to use https or specify a different server.");
    // Moodle alone maps the 404 title page to the not-deployed text, and Sakai alone maps "401 :
    // encoded shared key" to kNotRecognized. "403 : ...:820" is kNotRecognized for Moodle but
    // kKeyMismatch for Sakai.
    const struct { const char *text; QString moodle; QString sakai; } cases[] = {
        {"x<TITLE>404 - File or directory not found.</TITLE>", notDeployed, "x<TITLE>404 - File or directory not found.</TITLE>"},
        {"<h1>Object Not Found!</h1>", notDeployed, notDeployed},
        {"object not found!", "object not found!", "object not found!"},
        {"err TALLYO_SERVICE.PHP:791", sso, sso},
        {"err tallyo_service.php:789", sso, sso},
        {"  title=\"Site Unavailable\" ", kNoReply, kNoReply},
        {"<p title=\"Site Unavailable\">", "<p title=\"Site Unavailable\">", "<p title=\"Site Unavailable\">"},
        {"403 : tallyo_service.php:820", kNotRecognized, kKeyMismatch},
        {"x tallyo_service.php:822", kKeyMismatch, kKeyMismatch},
        {"x tallyo_service.php:289", invalid, invalid},
        {"x TALLYO_SERVICE.PHP:289", "x TALLYO_SERVICE.PHP:289", "x TALLYO_SERVICE.PHP:289"},
        {"x SSL_REQUIRED", ssl, ssl},
        {"SSL_REQUIRED", "SSL_REQUIRED", "SSL_REQUIRED"},
        {"403 tallyo_service.php:289", invalid, invalid},
        {" 401 : encoded shared key", " 401 : encoded shared key", kNotRecognized},
        {"Forbidden", "Forbidden", "Forbidden"},
        {"Not Found", "Not Found", "Not Found"},
    };
    // The 791 and 789 markers match regardless of case, while 289 is only known in lower case. A
    // bare "SSL_REQUIRED", and a "Site Unavailable" title inside a tag, come back unchanged.
    for (const auto &c : cases) {
        EXPECT_EQ(moodle.processResponse(QString::fromUtf8(c.text)), c.moodle) << "Moodle " << c.text;
        EXPECT_EQ(sakai.processResponse(QString::fromUtf8(c.text)), c.sakai) << "Sakai " << c.text;
    }
}

TEST(MoodleSakai, RequestFormAndKey)
{
    const quint32 t = 1700000000;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash("my key:1700000000", QCryptographicHash::Sha1).toHex());
    // The key is trimmed, joined to the time with ':' and hashed with SHA-1. The hex digest, a '|'
    // and the time in seconds form the value.
    EXPECT_EQ(MoodleIntegrator::timeStampedKey(QStringLiteral("  my key "), t), digest + "|1700000000");

    MoodleIntegrator moodle(nullptr, AdminWizardConfig(), 0);
    moodle.m_userName = " user ";
    moodle.m_password = " pw ";
    moodle.m_instructorSsoKey = " inst ";
    // A key of only spaces counts as no key: the plain login and password go out untrimmed, with
    // _method.
    moodle.m_ssoKey = "   ";
    EXPECT_EQ(moodle.requestForm("get"),
              (QMap<QString, QString>{{"_login", " user "}, {"_method", "get"}, {"_password", " pw "}}));
    moodle.m_ssoKey = " shared ";
    // With a shared key set, _password carries the instructor SSO key and _key the stamped shared
    // key; a null method adds no _method field.
    const QMap<QString, QString> form = moodle.requestForm(QString());
    EXPECT_EQ(form.keys(), (QStringList{"_key", "_login", "_password"}));
    EXPECT_EQ(form.value("_password"), QStringLiteral(" inst "));
    const QStringList key = form.value("_key").split('|');
    ASSERT_EQ(key.size(), 2);
    // The stamp is the current time, so it may differ from the check's clock by a second or two.
    EXPECT_LE(qAbs(key[1].toLongLong() - QDateTime::currentSecsSinceEpoch()), 2);
    // ssoKeyDigest rebuilds the digest of the trimmed key " shared " with that same stamp.
    EXPECT_EQ(key[0], LmsPluginServer::ssoKeyDigest("shared", key[1]));
}

TEST(MoodleSakai, LogInWithPasswordAndSsoKey)
{
    LmsCourseFixture course(6);
    Server server;
    // Four logins per connector, Moodle first, so the plug-in records eight authenticate requests
    // in that order.
    for (bool sakai : {false, true}) {
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        // Sakai gets the address with a trailing '/', which must not double up in its request
        // path.
        if (sakai)
            connector = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress() + "/", false);
        else
            connector = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress(), false);
        EXPECT_EQ(connector->verifyCredentials(), QString()) << sakai;

        connector->m_password = "wrong";
        EXPECT_EQ(connector->verifyCredentials(), kNotRecognized) << sakai;

        connector->m_userName = "ssoteacher";
        connector->m_password = "p&ss=w+rd";
        // The spaces around the shared key are trimmed before hashing, so this login succeeds.
        connector->m_ssoKey = " shared key ";
        connector->m_instructorSsoKey = "inst key";
        EXPECT_EQ(connector->verifyCredentials(), QString()) << sakai;

        // With the plug-in's clock an hour off, the time-stamped key is refused and reads as
        // unrecognised credentials.
        server.plugin.setClockOffsetSeconds(3600);
        EXPECT_EQ(connector->verifyCredentials(), kNotRecognized) << sakai;
        server.plugin.setClockOffsetSeconds(0);
    }
    const auto requests = server.plugin.requestsTo("authenticate");
    ASSERT_EQ(requests.size(), 8);
    EXPECT_TRUE(requests[0].path.endsWith("/lms/blocks/tallyo/rest.php/authenticate"));
    EXPECT_TRUE(requests[4].path.endsWith("/lms/tallyo/rest/authenticate"));
    EXPECT_FALSE(requests[4].path.contains("//"));
    // requests[0] is Moodle's password login, which sends no _method field; requests[2] is its SSO
    // login.
    EXPECT_EQ(requests[0].form, (QMap<QString, QString>{{"_login", "teacher"}, {"_password", "p&ss=w+rd"}}));
    EXPECT_EQ(requests[2].form.keys(), (QStringList{"_key", "_login", "_password"}));
}

TEST(MoodleSakai, LogInWithoutAnyHttpReplyIsNoSuccess)
{
    LmsCourseFixture course(6);
    // The server's certificate is not trusted, so the TLS handshake fails. The connector gets no
    // HTTP reply at all and the server records no request.
    LocalHttpsServer untrusted(LocalHttpsServer::Mode::HttpsUntrusted);
    ASSERT_TRUE(untrusted.listen());
    auto moodle = makeConnector<MoodleIntegrator>(course, untrusted.baseUrl().toString() + "/lms", false);
    EXPECT_EQ(moodle->verifyCredentials(), kNoReply);
    EXPECT_TRUE(moodle->downloadCourseList().isEmpty());
    EXPECT_TRUE(untrusted.requests().isEmpty());

    Server server;
    LmsCannedReply silent;
    silent.noAnswer = true;
    // noAnswer keeps the connection open without replying, so only the shortened transfer timeout
    // ends the wait.
    server.plugin.setOverride("authenticate", silent);
    HttpCommunication::setDefaultTransferTimeout(200);
    auto sakai = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress(), false);
    EXPECT_EQ(sakai->verifyCredentials(), kNoReply);
    // The default timeout applies to the whole process, so it is set back for the tests that
    // follow.
    HttpCommunication::setDefaultTransferTimeout(60000);
}

TEST(MoodleSakai, RefusalsThroughTheTables)
{
    LmsCourseFixture course(7);
    Server server;
    // The reason phrase goes through the same text table: only the 822 marker is mapped, and the
    // other phrases come back as they are.
    const struct { int status; const char *reason; bool sakai; QString expected; } cases[] = {
        {403, "Forbidden", true, "Forbidden"},
        {404, "Not Found", false, "Not Found"},
        {500, "x tallyo_service.php:822", false, kKeyMismatch},
        {401, "Unauthorized", false, "Unauthorized"},
    };
    for (const auto &c : cases) {
        // Overrides stay on the shared server, so each case clears the previous one first.
        server.plugin.clearOverrides();
        LmsCannedReply refusal;
        refusal.status = c.status;
        refusal.reasonPhrase = c.reason;
        server.plugin.setOverride("authenticate", refusal);
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        if (c.sakai)
            connector = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress(), false);
        else
            connector = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress(), false);
        EXPECT_EQ(connector->verifyCredentials(), c.expected) << c.reason;
    }
}

TEST(MoodleSakai, CourseListUnderEachConfigOption)
{
    LmsCourseFixture course(6);
    Server server;
    // ShowCourseID is a flag, then optionally '|' and a separator placed between ID and name.
    // Padding is ignored and the flag is read regardless of case. A false flag lists names alone,
    // and ShowPublishedCoursesOnly false also lists C2, whose published flag is "false".
    const struct { const char *show; const char *published; QMap<QString, QString> expected; } cases[] = {
        {"True|:", "True", {{"C1", "C1:Biology 101"}, {"C3", "C3:History"}}},
        {" true | - ", "false", {{"C1", "C1-Biology 101"}, {"C2", "C2-Chemistry"}, {"C3", "C3-History"}}},
        {"True", "TRUE", {{"C1", "C1Biology 101"}, {"C3", "C3History"}}},
        {"False|:", "True", {{"C1", "Biology 101"}, {"C3", "History"}}},
    };
    for (const auto &c : cases) {
        // Each case rewrites Config.xml and then builds new connectors before listing.
        course.writeConfig(QString::fromUtf8(c.show), QString::fromUtf8(c.published));
        auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress(), false);
        EXPECT_EQ(moodle->downloadCourseList(), c.expected) << c.show;
        auto sakai = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress(), false);
        EXPECT_EQ(sakai->downloadCourseList(), c.expected) << c.show;
    }
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress(), false);
    // Element names do not matter, only id and name; a repeated id keeps the later entry.
    EXPECT_EQ(moodle->processCourseList("<c><a id=\"1\" name=\"x\" published=\"\"/><b id=\"1\" name=\"y\"/></c>"),
              (QMap<QString, QString>{{"1", "y"}}));
    EXPECT_TRUE(moodle->processCourseList("not xml").isEmpty());
    moodle->m_password = "wrong";
    // A refused login gives an empty list rather than an error text.
    EXPECT_TRUE(moodle->downloadCourseList().isEmpty());
}

TEST(MoodleSakai, RosterDownloadEndToEnd)
{
    // Moodle's file is a tab-separated header with padded names, then first name, surname, email
    // and internal ID per student, with a space after each tab. Elise's newline has become a
    // space, and the teacher is left out.
    const QByteArray moodleFile = "First name \t Surname \t Email address \t Internal ID\n"
                                  "Ann\t Doe\t Ann.Doe@x.edu\t101\n"
                                  "Bob\t Zed\t bob@x.edu\t102\n"
                                  "\xc3\x89lise\t \xc3\x91\xc3\xba\xc3\xb1""ez Injected\t elise@x.edu\t103\n";
    // Sakai's file is CSV with the email first, "Last,First" quoted and the internal ID quoted.
    const QByteArray sakaiFile = "Student ID,Student Name,Internal ID\n"
                                 "Ann.Doe@x.edu,\"Doe,Ann\",\"101\"\n"
                                 "bob@x.edu,\"Zed,Bob\",\"102\"\n"
                                 "elise@x.edu,\"\xc3\x91\xc3\xba\xc3\xb1""ez Injected,\xc3\x89lise\",\"103\"\n";
    for (bool sakai : {false, true}) {
        // A new fixture and server per connector, so files and recorded requests from the Moodle
        // pass do not reach the Sakai pass.
        LmsCourseFixture course(sakai ? 7 : 6);
        // Already registered; the download must append after this line, not replace it.
        course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
        course.window->unregisteredRemoteIDList = QStringList{"#1A2B3C8D", "#33333300"};
        course.window->unregisteredCloudIDList = QStringList{"#0F0F0F0F-0000-4000-8000-000000000000"};
        Server server;
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        if (sakai)
            connector = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress());
        else
            connector = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
        LmsSyncDriver driver(connector.get());
        // startRoster returns "504" at once with only the start reported. The rest arrives through
        // the event loop, so the test waits for completion.
        EXPECT_EQ(driver.startRoster(course.coursePath, "C1"), QStringLiteral("504"));
        EXPECT_EQ(driver.events, QStringList{"started"});
        ASSERT_TRUE(waitFor([&] { return driver.rosterCompleted; }, 5000));
        // There is one processed event per received member, counting 1 to 4. Completion lists the
        // IDs still unregistered; #1A2B3C8D went to Ann and has left the list.
        EXPECT_EQ(driver.events,
                  (QStringList{"started", "received 4", "processed 1 1 1 4", "processed 1 1 2 4", "processed 1 1 3 4",
                               "processed 1 1 4 4", "completed #33333300,#0F0F0F0F-0000-4000-8000-000000000000"}));
        EXPECT_EQ(course.courseFile(sakai ? "sakaigradebook.csv" : "MoodleRoster.txt"), sakai ? sakaiFile : moodleFile);
        // Emails are lowercased in RemoteID.csv. Of Bob's three IDs only #22222200 is written,
        // though getRemoteRegistration below still holds all three.
        EXPECT_EQ(course.courseFile("SessionData/RemoteID.csv"),
                  QByteArray("\"#99999900\",\"old@x.edu\"\n\"#1A2B3C8D\",\"ann.doe@x.edu\"\n"
                             "\"#22222200\",\"bob@x.edu\"\n"));
        EXPECT_EQ(connector->getRemoteRegistration(),
                  (QMap<QString, QString>{{"1A2B3C8D", "Ann.Doe@x.edu"}, {"22222200", "bob@x.edu"},
                                          {"BAD", "bob@x.edu"}, {"ID", "bob@x.edu"}}));
        // Keys are lowercased emails, and the teacher's ID 900 is not mapped.
        EXPECT_EQ(GradebookWindow::studentOfficialIDToInternalIDMap,
                  (QMap<QString, QString>{{"ann.doe@x.edu", "101"}, {"bob@x.edu", "102"}, {"elise@x.edu", "103"}}));

        // Cleared so that the table load below must refill the map from the roster file alone.
        GradebookWindow::studentOfficialIDToInternalIDMap.clear();
        course.window->loadTableDataWork();
        QStringList listed;
        // The reloaded roster holds the three students in surname order, with the email as
        // nickname.
        for (const LMSEntry &student : course.window->sortedRoster)
            listed << student.surname + "," + student.name + "," + student.nickname;
        EXPECT_EQ(listed, (QStringList{"Doe,Ann,Ann.Doe@x.edu", "Zed,Bob,bob@x.edu",
                                       QStringLiteral("Ñúñez Injected,Élise,elise@x.edu")}))
            << sakai;
        // Quotes are stripped before comparing, so the check holds whether or not the quoted Sakai
        // ID keeps them.
        EXPECT_EQ(QString(GradebookWindow::studentOfficialIDToInternalIDMap.value("bob@x.edu")).remove('"'),
                  QStringLiteral("102"));
        const auto sent = server.plugin.requestsTo("students/C1");
        ASSERT_EQ(sent.size(), 1);
        // The roster request sends _method get alongside the plain login.
        EXPECT_EQ(sent[0].form, (QMap<QString, QString>{{"_login", "teacher"}, {"_method", "get"},
                                                       {"_password", "p&ss=w+rd"}}));
    }
}

TEST(MoodleSakai, RosterFailuresEndWithAMessage)
{
    // Each case replaces the students/C1 reply. For a 302 with a Forbidden body, Moodle shows "302
    // : tallyo_service.php:820" unchanged while Sakai maps it to kKeyMismatch. Empty, broken or
    // HTML replies all become "No roster found".
    const struct
    {
        const char *name;
        bool sakai;
        LmsCannedReply reply;
        QString message;
    } cases[] = {
        {"moodle 403", false, {403, "Forbidden", "Forbidden"}, kNotRecognized},
        {"sakai 403", true, {403, "Forbidden", ""}, kKeyMismatch},
        {"moodle 302 Forbidden body", false, {302, "Found", "Forbidden"}, "302 : tallyo_service.php:820"},
        {"sakai 302 Forbidden body", true, {302, "Found", "Forbidden"}, kKeyMismatch},
        {"moodle 500", false, {500, "Internal Server Error", "oops"}, "Internal Server Error"},
        {"empty roster", false, {200, "OK", "<students/>"}, "No roster found"},
        {"broken xml", true, {200, "OK", "<students><member id=\"1\" emailid=\"a\"/><member"}, "No roster found"},
        {"html", false, {200, "OK", "<html><body>hello"}, "No roster found"},
    };
    for (const auto &c : cases) {
        LmsCourseFixture course(c.sakai ? 7 : 6);
        // An old roster file that every failure must leave untouched.
        course.folder.writeFile(c.sakai ? "Classes/Biology/sakaigradebook.csv" : "Classes/Biology/MoodleRoster.txt",
                                "old roster\n");
        Server server;
        server.plugin.setOverride("students/C1", c.reply);
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        if (c.sakai)
            connector = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress());
        else
            connector = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
        LmsSyncDriver driver(connector.get());
        DialogAnswerer answerer;
        // The table load's "Loading" dialog may be up first: the answer is for the box.
        answerer.answerWhenOffered(QStringLiteral("OK"));
        driver.startRoster(course.coursePath, "C1");
        // Each case expects exactly one box, answered with OK.
        ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, 5000)) << c.name;
        EXPECT_TRUE(driver.rosterCompleted) << c.name;
        EXPECT_EQ(answerer.seenTexts().value(0),
                  QStringLiteral("Roster Download Error\nRoster Download Error\n") + c.message)
            << c.name;
        EXPECT_EQ(course.courseFile(c.sakai ? "sakaigradebook.csv" : "MoodleRoster.txt"), QByteArray("old roster\n"))
            << c.name;
    }
}

TEST(MoodleSakai, RosterWithoutAnyReplyAndUnwritableFile)
{
    LmsCourseFixture course(6);
    Server server;
    LmsCannedReply drop;
    // dropConnection closes the link without any HTTP reply, which ends as kNoReply in the box.
    drop.dropConnection = true;
    server.plugin.setOverride("students/C1", drop);
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
    LmsSyncDriver driver(moodle.get());
    DialogAnswerer answerer;
    answerer.answerWhenOffered(QStringLiteral("OK"));
    driver.startRoster(course.coursePath, "C1");
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, 5000));
    EXPECT_TRUE(driver.rosterCompleted);
    EXPECT_TRUE(answerer.seenTexts().value(0).endsWith(kNoReply)) << answerer.seenTexts().value(0).toStdString();

    // The roster path is a folder: the box names it; the registrations still go in.
    server.plugin.clearOverrides();
    QDir().mkpath(course.coursePath + "/MoodleRoster.txt");
    // Reset so the check after the second wait reflects the second run.
    driver.rosterCompleted = false;
    answerer.answerWhenOffered(QStringLiteral("OK"));
    driver.startRoster(course.coursePath, "C1");
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 2; }, 5000));
    EXPECT_TRUE(driver.rosterCompleted);
    EXPECT_TRUE(answerer.seenTexts().value(1).contains(course.coursePath + "/MoodleRoster.txt"));
    EXPECT_TRUE(course.courseFile("SessionData/RemoteID.csv").contains("#1A2B3C8D"));

    // Waiting mode returns the same outcomes as texts.
    EXPECT_EQ(moodle->downloadCourseRoster(course.coursePath, "C1", true),
              LMSIntegrator::rosterNotWrittenMessage(course.coursePath + "/MoodleRoster.txt", false));
    QDir(course.coursePath + "/MoodleRoster.txt").removeRecursively();
    EXPECT_EQ(moodle->downloadCourseRoster(course.coursePath, "C1", true), QString());
    EXPECT_TRUE(course.courseFile("MoodleRoster.txt").startsWith("First name"));
    // The override reaches the same connector on its next call.
    server.plugin.setOverride("students/C1", {200, "OK", "<students/>"});
    EXPECT_EQ(moodle->downloadCourseRoster(course.coursePath, "C1", true),
              LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook);
    EXPECT_EQ(answerer.answeredCount(), 2);
}

TEST(MoodleSakai, CourseIdIsOnePathSegment)
{
    LmsCourseFixture course(6);
    Server server;
    // Unencoded, "?" would start a query and "#" a fragment, and the plug-in would look up "a/b c".
    server.plugin.setRoster("a/b c?d#e", roster());
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
    EXPECT_EQ(moodle->downloadCourseRoster(course.coursePath, "a/b c?d#e", true), QString());
    // The plug-in records the path decoded, so the whole ID follows students/.
    EXPECT_TRUE(server.plugin.requests().last().path.endsWith("students/a/b c?d#e"));
}

TEST(MoodleSakai, UploadEndToEnd)
{
    for (bool sakai : {false, true}) {
        LmsCourseFixture course(sakai ? 7 : 6);
        Server server;
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        if (sakai)
            connector = makeConnector<SakaiIntegrator>(course, server.plugin.lmsAddress());
        else
            connector = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
        // The waited roster download fills the internal-ID map the upload needs to address Ann and
        // Bob as 101 and 102.
        ASSERT_EQ(connector->downloadCourseRoster(course.coursePath, "C1", true), QString());
        course.window->loadTableDataWork();

        LmsSyncDriver driver(connector.get());
        // Ann's 7.50 Quiz 1 goes and her NV does not. Bob's 0.00 is left out but his 4.00 Lab
        // goes. Elise has no remote ID, and row 1 is skipped, so two requests go out.
        driver.startUpload(scoreTable({{"Doe", "Ann", "ann.doe@x.edu", "1A2B3C8D", "7.50", "NV"},
                                       {"Zed", "Bob", "bob@x.edu", "22222200", "0.00", "4.00"},
                                       {"Nunez", "Elise", "elise@x.edu", "", "9.00", "5.00"}}),
                           kSessions, "C1");
        ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
        EXPECT_EQ(driver.outcome, LmsSyncDriver::Outcome::Success) << sakai;
        EXPECT_EQ(driver.uploadRequests, 2);
        EXPECT_EQ(server.plugin.gradebook("C1"),
                  (LmsPluginServer::Gradebook{{"101", {{"Quiz 1", {7.5, 10}}}}, {"102", {{"Lab", {4, 5}}}}}));
        const auto uploads = server.plugin.requestsTo("gradebook/C1");
        ASSERT_EQ(uploads.size(), 2);
        EXPECT_EQ(uploads[0].form.value("_method"), QStringLiteral("post"));
        // The posted _xml has its per-tag line breaks removed while the indentation space stays,
        // as in "> <user".
        EXPECT_FALSE(uploads[0].form.value("_xml").contains('\n'));
        EXPECT_TRUE(uploads[0].form.value("_xml").startsWith("<coursegradebook courseid=\"C1\"> <user"));

        // Uma is not on the LMS roster, so the report names her by email; Ann's row in the same
        // upload adds no row to this report.
        driver.startUpload(scoreTable({{"Unknown", "Uma", "uma@x.edu", "44444400", "2.00", "NV"},
                                       {"Doe", "Ann", "ann.doe@x.edu", "1A2B3C8D", "5.00", "NV"}}),
                           kSessions, "C1");
        ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
        EXPECT_EQ(driver.outcome, LmsSyncDriver::Outcome::Report);
        EXPECT_EQ(driver.report,
                  (QList<QStringList>{{"1", "Student(s) not enrolled in LMS", "", "", "uma@x.edu", ""}}));
        driver.startUpload(scoreTable({{"Doe", "Ann", "ann.doe@x.edu", "1A2B3C8D", "5.00", "NV"}}), kSessions, "C1");
        ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000));
        // 5.00 is below the 7.5 already stored, so the plug-in reports it and keeps 7.5.
        EXPECT_EQ(driver.report, (QList<QStringList>{{"1", "Uploaded score less than existing score in LMS", "",
                                                      "Quiz 1", "ann.doe@x.edu", "5.00"}}));
        EXPECT_EQ(server.plugin.gradebook("C1").value("101").value("Quiz 1").score, 7.5);
    }
}

TEST(MoodleSakai, UploadRepliesThatAreNotThePluginsAnswer)
{
    LmsCourseFixture course(6);
    Server server;
    const QMap<int, QStringList> table = scoreTable({{"Doe", "Ann", "ann@x.edu", "1A2B3C8D", "7.50", "NV"}});
    const QList<QStringList> generic{{"1", "Generic Error", "", "", "", ""}};
    // A 200 HTML page, or a 302 with or without a Forbidden body, ends in a report of one Generic
    // Error row. A 500 ends in the default upload error text, and an empty 204 counts as success.
    const struct { const char *name; LmsCannedReply reply; LmsSyncDriver::Outcome outcome; } cases[] = {
        {"html with 200", {200, "OK", "<html><body>Log in</body>"}, LmsSyncDriver::Outcome::Report},
        {"redirect", {302, "Found", ""}, LmsSyncDriver::Outcome::Report},
        {"forbidden body", {302, "Found", "Forbidden"}, LmsSyncDriver::Outcome::Report},
        {"server error", {500, "Error", "x"}, LmsSyncDriver::Outcome::Error},
        {"empty 204", {204, "No Content", ""}, LmsSyncDriver::Outcome::Success},
    };
    for (const auto &c : cases) {
        server.plugin.clearOverrides();
        server.plugin.setOverride("gradebook/C1", c.reply);
        auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
        LmsSyncDriver driver(moodle.get());
        driver.startUpload(table, kSessions, "C1");
        ASSERT_TRUE(waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 5000)) << c.name;
        EXPECT_EQ(driver.outcome, c.outcome) << c.name;
        if (c.outcome == LmsSyncDriver::Outcome::Report)
            EXPECT_EQ(driver.report, generic) << c.name;
        if (c.outcome == LmsSyncDriver::Outcome::Error)
            EXPECT_EQ(driver.errorText, HttpCommunication::HTTP_Upload_ErrorMessage_Default);
    }
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
    LmsSyncDriver driver(moodle.get());
    const int before = server.plugin.requests().size();
    // Ann's 0.00 and NV leave nothing to send and row 1 is skipped, so the driver reports NoScores
    // at once, with m_requestType 1 and no request sent.
    driver.startUpload(scoreTable({{"Doe", "Ann", "ann@x.edu", "1A2B3C8D", "0.00", "NV"}}), kSessions, "C1");
    EXPECT_EQ(driver.outcome, LmsSyncDriver::Outcome::NoScores);
    EXPECT_EQ(moodle->m_requestType, 1);
    EXPECT_EQ(server.plugin.requests().size(), before);
}

TEST(MoodleSakai, ConnectorDeletedWhileItsBoxRuns)
{
    LmsCourseFixture course(6);
    Server server;
    server.plugin.setOverride("students/C1", {403, "Forbidden", "Forbidden"});
    // Released from the unique_ptr because the timer's handler deletes it. The QPointer turns null
    // on deletion, which stops a second delete and tells the test the deletion happened.
    auto *moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress()).release();
    QPointer<MoodleIntegrator> guard(moodle);
    bool boxSeen = false;
    QTimer poll;
    // Only the error box: on a slow machine the roster's progress dialog may
    // be the modal widget first, and deleting the connector under it is not
    // what this test is about.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && guard) {
            boxSeen = true;
            delete moodle;
            box->close();
        }
    });
    poll.start(10);
    // Not waiting, so the 403 ends in a modal error box that the poll finds.
    moodle->downloadCourseRoster(course.coursePath, "C1", false);
    ASSERT_TRUE(waitFor([&] { return guard.isNull(); }, 5000));
    EXPECT_TRUE(boxSeen);
    // Lets pending events from the closed box run before the fixture is destroyed.
    QApplication::processEvents();
}

TEST(MoodleSakai, NoSecretInTheDebugLog)
{
    LmsCourseFixture course(6);
    Server server;
    LogCapture log;
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
    moodle->m_userName = "ssoteacher";
    moodle->m_ssoKey = "shared key";
    moodle->m_instructorSsoKey = "inst key";
    // An SSO login, a course list and a waited roster download, each of which sends the secrets to
    // the plug-in.
    EXPECT_EQ(moodle->verifyCredentials(), QString());
    moodle->downloadCourseList();
    moodle->downloadCourseRoster(course.coursePath, "C1", true);
    // The last request's _key; its first 40 characters are the hex SHA-1 digest.
    const QString key = server.plugin.requests().last().form.value("_key");
    EXPECT_FALSE(key.isEmpty());
    // inst key is also checked in form-encoded form, with '+' for the space.
    for (const QString &secret : {QStringLiteral("inst key"), QStringLiteral("inst+key"), QStringLiteral("shared key"),
                                  key.left(40)})
        EXPECT_FALSE(log.contains(secret)) << qPrintable(secret);
}

TEST(MoodleSakai, RosterBoxInPortuguese)
{
    LmsCourseFixture course(6);
    Server server;
    server.plugin.setOverride("students/C1", {403, "Forbidden", "Forbidden"});
    QTranslator portuguese;
    // Loaded from the application's resources; without the file the test cannot run.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    auto moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress());
    LmsSyncDriver driver(moodle.get());
    DialogAnswerer answerer;
    answerer.answerWhenOffered(QStringLiteral("OK"));
    driver.startRoster(course.coursePath, "C1");
    const bool answered = waitFor([&] { return answerer.answeredCount() == 1; }, 5000);
    // Removed before the ASSERT, so a timeout does not leave Portuguese installed for later tests.
    QCoreApplication::removeTranslator(&portuguese);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answerer.seenTexts().value(0),
              QStringLiteral("Erro ao baixar a lista de alunos\nErro ao baixar a lista de alunos\nAs credenciais de "
                             "login informadas não foram reconhecidas. Verifique os dados informados e tente "
                             "novamente."));
}

// The roster's first step may load the gradebook table, whose progress dialog
// runs the event loop: a connector deleted there must not go on to ask the
// server for anything.
TEST(MoodleSakai, ConnectorDeletedWhileTheTableLoadsForItsRoster)
{
    LmsCourseFixture course(6);
    Server server;
    // With no lectures loaded, the roster download loads the table first, and its progress
    // dialog's event loop runs the zero-delay timer.
    ASSERT_EQ(course.window->lectures, nullptr);
    auto *moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress()).release();
    QPointer<MoodleIntegrator> guard(moodle);
    QTimer::singleShot(0, [moodle] { delete moodle; });
    // Once the connector is deleted inside that loop, the call returns an empty text without
    // sending any request.
    EXPECT_EQ(moodle->downloadCourseRoster(course.coursePath, "C1", true), QString());
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(server.plugin.requests().isEmpty());
}

TEST(MoodleSakai, ConnectorDeletedDuringItsWait)
{
    LmsCourseFixture course(6);
    Server server;
    // Each reply waits 200 ms, so the deletion at 50 ms lands while the connector is waiting.
    LmsCannedReply slow{200, "OK", ""};
    slow.delayMs = 200;
    server.plugin.setOverride("authenticate", slow);
    server.plugin.setOverride("students/C1", slow);
    for (bool roster : {false, true}) {
        auto *moodle = makeConnector<MoodleIntegrator>(course, server.plugin.lmsAddress()).release();
        QPointer<MoodleIntegrator> guard(moodle);
        QTimer::singleShot(50, [moodle] { delete moodle; });
        // verifyCredentials first, then a waited roster download; both must return an empty text
        // once the connector is gone.
        const QString result = roster ? moodle->downloadCourseRoster(course.coursePath, "C1", true)
                                      : moodle->verifyCredentials();
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(result, QString());
    }
}
