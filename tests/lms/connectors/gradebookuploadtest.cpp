// Grade uploads of what the gradebook holds: session files from the real
// session writer, the roster from the LMS through the connector, the score
// tables from the real export builder, sent through the real connectors to
// the local LMS doubles, which must then hold the gradebook's cells.
#include "canvasfixture.h"
#include "d2lfixture.h"
#include "lmscoursefixture.h"
#include "export/dlexportdata.h"
#include "export/gradebookexportservices.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "support/gradebookcourse.h"
#include "support/lmspluginserver.h"
#include "support/lmssyncdriver.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QTranslator>

#include <iterator>

namespace {

using Table = QMap<int, QStringList>;
using Vote = GradebookCourse::Vote;

const QString kAnn = QStringLiteral("1A2B3C8D");
const QString kBob = QStringLiteral("22222200");
const QString kStranger = QStringLiteral("33333300");
// The older session (index 1): Ann right, Bob wrong, a remote of nobody right.
const QString kFirstStamp = QStringLiteral("2601151000");
// The newer session (index 0): Ann wrong, Bob right; Elise never votes.
const QString kSecondStamp = QStringLiteral("2601201000");

// Writes both sessions with the real session writer. Scoring: 2 points for
// the right answer (B), 1 for taking part.
void writeSessions(LmsCourseFixture &course, const QString &annFirst = QStringLiteral("B"))
{
    // Making the course current again reads its settings back: keep its LMS.
    const unsigned int lms = course.settings.getLMSType();
    GradebookCourse writer(&course.settings, course.coursePath);
    course.settings.setLMS(lms);
    writer.writeSession(kFirstStamp, {{kAnn, annFirst}, {kBob, "A"}, {kStranger, "B"}});
    writer.writeSession(kSecondStamp, {{kAnn, "C"}, {kBob, "B"}});
}

struct Tables
{
    Table scores;
    Table sessions;
};

// Reloads the gradebook and builds the upload tables of both sessions, one
// score column each, as the synchronisation screen has the builder do.
Tables buildTables(LmsCourseFixture &course)
{
    EXPECT_TRUE(course.window->loadTableDataWork());
    GradebookExportServices services(&course.settings, nullptr, nullptr, course.window.get(), nullptr);
    services.builder()->loadLectures();
    Tables tables;
    EXPECT_TRUE(services.builder()->feedUploadScores(tables.scores, tables.sessions, {{0, {}}, {1, {}}}, true, true,
                                                     true, true, 0, 0));
    return tables;
}

LmsSyncDriver::Outcome upload(LmsSyncDriver &driver, const Tables &tables, const QString &courseId)
{
    driver.startUpload(tables.scores, tables.sessions, courseId);
    waitFor([&] { return driver.outcome != LmsSyncDriver::Outcome::Running; }, 10000);
    return driver.outcome;
}

// The score rows of the roster students (unregistered remotes come first,
// with their "#"): identity cells, then the newer and the older session.
QStringList studentRows(const Tables &tables)
{
    QStringList rows;
    for (auto it = std::next(tables.scores.cbegin()); it != tables.scores.cend(); ++it)
        if (!it.value().value(0).startsWith(QLatin1Char('#')))
            rows << it.value().join(QLatin1Char('|'));
    return rows;
}

// Ann: wrong (1 of 3) in the newer session, right (3 of 3) in the older;
// Bob the other way round; Elise never voted.
const QString kSession1 = QStringLiteral("Session 1");
const QString kSession2 = QStringLiteral("Session 2");

// The interface in Portuguese while it lives, as the language choice sets it.
class PortugueseInterface
{
public:
    PortugueseInterface()
    {
        m_loaded = m_translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm"));
        QCoreApplication::installTranslator(&m_translator);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    ~PortugueseInterface()
    {
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// Session files as they reach the gradebook unnamed: the session writer
// stores a blank name; older files store none at all.
enum class StoredName { Blank, Missing };

void writeUnnamedSessions(LmsCourseFixture &course, StoredName stored)
{
    writeSessions(course);
    if (stored == StoredName::Blank)
        return;
    for (const QString &stamp : {kFirstStamp, kSecondStamp}) {
        const QString name = QStringLiteral("SessionData/L") + stamp + QStringLiteral(".xml");
        QByteArray bytes = course.courseFile(name);
        ASSERT_TRUE(bytes.contains("ssnn=\"\""));
        bytes.replace("ssnn=\"\"", "");
        course.folder.writeFile(QStringLiteral("Classes/Biology/") + name, bytes);
    }
}

LmsRosterMember member(const QString &id, const QString &last, const QString &first, const QString &email,
                       const QString &clicker)
{
    LmsRosterMember made;
    made.id = id;
    made.lastname = last;
    made.firstname = first;
    made.emailid = email;
    made.clickerid = clicker;
    return made;
}

} // namespace

TEST(GradebookUpload, MoodleAndSakaiReceiveTheGradebookCells)
{
    for (bool sakai : {false, true}) {
        SCOPED_TRACE(sakai ? "Sakai" : "Moodle");
        LmsCourseFixture course(sakai ? 7 : 6);
        LmsPluginServer plugin;
        ASSERT_TRUE(plugin.listen());
        plugin.addPasswordAccount("teacher", "pw");
        plugin.addCourse("C1", "Biology 101");
        plugin.setRoster("C1", {member("101", "Doe", "Ann", "ann.doe@x.edu", kAnn),
                                member("102", "Zed", "Bob", "bob@x.edu", kBob),
                                member("103", "Nunez", "Elise", "elise@x.edu", QString())});
        writeSessions(course);
        std::unique_ptr<MoodleSakaiIntegrator> connector;
        if (sakai)
            connector = std::make_unique<SakaiIntegrator>(course.window.get(), AdminWizardConfig(), 0);
        else
            connector = std::make_unique<MoodleIntegrator>(course.window.get(), AdminWizardConfig(), 0);
        connector->m_lmsUrl = plugin.lmsAddress();
        connector->m_userName = "teacher";
        connector->m_password = "pw";
        LmsSyncDriver driver(connector.get());
        ASSERT_EQ(driver.startRoster(course.coursePath, "C1", true), QString());

        const Tables tables = buildTables(course);
        EXPECT_EQ(studentRows(tables), (QStringList{"Doe|Ann|ann.doe@x.edu|1A2B3C8D|1.00|3.00",
                                                    "Nunez|Elise|elise@x.edu||NV|NV",
                                                    "Zed|Bob|bob@x.edu|22222200|3.00|1.00"}));
        ASSERT_EQ(upload(driver, tables, "C1"), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
        const LmsPluginServer::Gradebook expected{
            {"101", {{kSession1, {3, 3}}, {kSession2, {1, 3}}}},
            {"102", {{kSession1, {1, 3}}, {kSession2, {3, 3}}}},
        };
        EXPECT_EQ(plugin.gradebook("C1"), expected);

        // Ann's older answer turns wrong: her new score lies below the kept one.
        writeSessions(course, QStringLiteral("A"));
        LmsSyncDriver second(connector.get());
        ASSERT_EQ(upload(second, buildTables(course), "C1"), LmsSyncDriver::Outcome::Report);
        EXPECT_EQ(second.report, (QList<QStringList>{{"1", "Uploaded score less than existing score in LMS", "",
                                                      kSession1, "ann.doe@x.edu", "1.00"}}));
        EXPECT_EQ(plugin.gradebook("C1"), expected);
    }
}

TEST(GradebookUpload, BlackboardReceivesTheGradebookCells)
{
    LmsCourseFixture course(3);
    LmsPluginServer plugin;
    ASSERT_TRUE(plugin.listen());
    plugin.addPasswordAccount("teacher", "pw");
    plugin.addCourse("_12_1", "Biology 101");
    plugin.setRoster("_12_1", {member("adoe", "Doe", "Ann", QString(), kAnn), member("bzed", "Zed", "Bob", QString(), kBob),
                               member("enunez", "Nunez", "Elise", QString(), QString())});
    writeSessions(course);
    BBIntegrator bb(course.window.get(), AdminWizardConfig(), 0);
    bb.m_lmsUrl = plugin.lmsAddress();
    bb.m_userName = "teacher";
    bb.m_password = "pw";
    LmsSyncDriver driver(&bb);
    ASSERT_EQ(driver.startRoster(course.coursePath, "_12_1", true), QString());

    const Tables tables = buildTables(course);
    EXPECT_EQ(studentRows(tables), (QStringList{"Doe|Ann|adoe|1A2B3C8D|1.00|3.00", "Nunez|Elise|enunez||NV|NV",
                                                "Zed|Bob|bzed|22222200|3.00|1.00"}));
    ASSERT_EQ(upload(driver, tables, "_12_1"), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
    const LmsPluginServer::Gradebook expected{
        {"adoe", {{kSession1, {3, 3}}, {kSession2, {1, 3}}}},
        {"bzed", {{kSession1, {1, 3}}, {kSession2, {3, 3}}}},
    };
    EXPECT_EQ(plugin.gradebook("_12_1"), expected);

    writeSessions(course, QStringLiteral("A"));
    LmsSyncDriver second(&bb);
    ASSERT_EQ(upload(second, buildTables(course), "_12_1"), LmsSyncDriver::Outcome::Report);
    EXPECT_EQ(second.report, (QList<QStringList>{{"1", "Uploaded score less than existing score in LMS", "",
                                                  kSession1, "adoe", "1.00"}}));
    EXPECT_EQ(plugin.gradebook("_12_1"), expected);
}

int gradeObjectId(const D2LTestServer &server, const QString &name)
{
    for (const QJsonObject &object : server.gradeObjects(QStringLiteral("6606")))
        if (object.value("Name").toString() == name)
            return object.value("Id").toInt();
    return -1;
}

TEST(GradebookUpload, Desire2LearnReceivesTheGradebookCells)
{
    D2LFixture fixture;
    ASSERT_TRUE(fixture.listening);
    LmsCourseFixture &course = fixture.course;
    fixture.server.setClassList("6606", {D2LFixture::user("1234", "Ann Doe", "adoe"),
                                         D2LFixture::user("5678", "Bob Zed", "bzed"),
                                         D2LFixture::user("9012", "Elise Nunez", "enunez")});
    fixture.server.setRegistrationRecords(
        QStringLiteral("[{\"studentId\":\"adoe\",\"clickerId\":\"%1\"},{\"studentId\":\"bzed\",\"clickerId\":\"%2\"}]")
            .arg(kAnn, kBob)
            .toUtf8());
    // An older grade object of the first session, with too few points.
    fixture.server.addGradeObject("6606", 412, kSession1, 2);
    writeSessions(course);
    auto d2l = fixture.connector();
    LmsSyncDriver driver(d2l.get());
    ASSERT_EQ(driver.startRoster(course.coursePath, "6606", true), QString());

    // Desire2Learn is sent the LMS's own user identifier.
    const Tables tables = buildTables(course);
    EXPECT_EQ(studentRows(tables), (QStringList{"Doe|Ann|1234|1A2B3C8D|1.00|3.00", "Nunez|Elise|9012||NV|NV",
                                                "Zed|Bob|5678|22222200|3.00|1.00"}));
    ASSERT_EQ(upload(driver, tables, "6606"), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
    const int session2 = gradeObjectId(fixture.server, kSession2);
    ASSERT_GT(session2, 0);
    EXPECT_EQ(fixture.server.gradeObjects("6606").size(), 2);
    EXPECT_EQ(fixture.server.gradeObject("6606", 412).value("MaxPoints").toDouble(), 3) << "raised";
    EXPECT_EQ(fixture.server.gradeObject("6606", session2).value("MaxPoints").toDouble(), 3) << "created";
    EXPECT_EQ(fixture.server.gradeValues("6606", "1234"), (QMap<int, double>{{412, 3}, {session2, 1}}));
    EXPECT_EQ(fixture.server.gradeValues("6606", "5678"), (QMap<int, double>{{412, 1}, {session2, 3}}));
    EXPECT_TRUE(fixture.server.gradeValues("6606", "9012").isEmpty());

    writeSessions(course, QStringLiteral("A"));
    const int changes = fixture.server.changeCount();
    auto again = fixture.connector();
    LmsSyncDriver second(again.get());
    ASSERT_EQ(upload(second, buildTables(course), "6606"), LmsSyncDriver::Outcome::Report);
    EXPECT_EQ(second.report, (QList<QStringList>{{"1", LMSIntegrator::ErrorReporting_ScoreLessThanExistingScore,
                                                  "LMS Score: 3", kSession1, "1234", "Tallyo score: 1.00"}}));
    EXPECT_EQ(fixture.server.changeCount(), changes);
    EXPECT_EQ(fixture.server.gradeValues("6606", "1234").value(412), 3);
}

QString assignmentId(const CanvasTestServer &server, const QString &name)
{
    for (const QJsonObject &object : server.assignments(QStringLiteral("6606")))
        if (object.value("name").toString() == name)
            return QString::number(qint64(object.value("id").toDouble()));
    return QString();
}

TEST(GradebookUpload, CanvasReceivesTheGradebookCellsInTheCourseAndInASection)
{
    for (bool section : {false, true}) {
        SCOPED_TRACE(section ? "section" : "course");
        CanvasFixture fixture;
        ASSERT_TRUE(fixture.listening);
        LmsCourseFixture &course = fixture.course;
        fixture.server.setCourseEnrollments("6606", {CanvasFixture::student(123, "Doe, Ann", "S1", "adoe"),
                                                     CanvasFixture::student(3000000001LL, "Zed, Bob", "S2", "bzed"),
                                                     CanvasFixture::student(9, "Nunez, Elise", "S3", "enunez")});
        fixture.server.setRegistrationRecords(QStringLiteral("[{\"studentId\":\"123\",\"clickerId\":\"%1\"},"
                                                             "{\"studentId\":\"3000000001\",\"clickerId\":\"%2\"}]")
                                                  .arg(kAnn, kBob)
                                                  .toUtf8());
        // An older assignment of the first session: unpublished, too few points.
        fixture.server.addAssignment("6606", 4100, kSession1, 2, false);
        writeSessions(course);
        auto canvas = fixture.connector();
        canvas->m_uploadToSection = section;
        canvas->m_sectionId = section ? QStringLiteral("77") : QString();
        LmsSyncDriver driver(canvas.get());
        ASSERT_EQ(driver.startRoster(course.coursePath, "6606", true), QString());

        // Canvas is sent its own user id.
        const Tables tables = buildTables(course);
        EXPECT_EQ(studentRows(tables), (QStringList{"Doe|Ann|123|1A2B3C8D|1.00|3.00", "Nunez|Elise|9||NV|NV",
                                                    "Zed|Bob|3000000001|22222200|3.00|1.00"}));
        ASSERT_EQ(upload(driver, tables, "6606"), LmsSyncDriver::Outcome::Success) << driver.errorText.toStdString();
        const QString session2 = assignmentId(fixture.server, kSession2);
        ASSERT_FALSE(session2.isEmpty());
        ASSERT_EQ(fixture.server.assignments("6606").size(), 2);
        for (const QJsonObject &assignment : fixture.server.assignments("6606")) {
            EXPECT_TRUE(assignment.value("published").toBool());
            EXPECT_EQ(assignment.value("points_possible").toDouble(), 3);
        }
        EXPECT_EQ(fixture.server.scores("4100"), (QMap<QString, double>{{"123", 3}, {"3000000001", 1}}));
        EXPECT_EQ(fixture.server.scores(session2), (QMap<QString, double>{{"123", 1}, {"3000000001", 3}}));
        if (section)
            EXPECT_FALSE(fixture.server.requestsTo("/api/v1/sections/77/assignments/4100/submissions/123").isEmpty());

        writeSessions(course, QStringLiteral("A"));
        const int changes = fixture.server.changeCount();
        auto again = fixture.connector();
        again->m_uploadToSection = section;
        again->m_sectionId = canvas->m_sectionId;
        LmsSyncDriver second(again.get());
        ASSERT_EQ(upload(second, buildTables(course), "6606"), LmsSyncDriver::Outcome::Report);
        EXPECT_EQ(second.report, (QList<QStringList>{{"1", LMSIntegrator::ErrorReporting_ScoreLessThanExistingScore,
                                                      "LMS Score: 3", kSession1, "123", "Tallyo score: 1.00"}}));
        EXPECT_EQ(fixture.server.changeCount(), changes);
        EXPECT_EQ(fixture.server.scores("4100").value("123"), 3);
    }
}

// Uploads the course's sessions twice, with the interface in Portuguese and
// then in English; both uploads must succeed.
void uploadInBothLanguages(LMSIntegrator *connector, LmsCourseFixture &course)
{
    for (bool portuguese : {true, false}) {
        SCOPED_TRACE(portuguese ? "Portuguese" : "English");
        std::unique_ptr<PortugueseInterface> language;
        if (portuguese) {
            language = std::make_unique<PortugueseInterface>();
            ASSERT_TRUE(language->loaded());
        }
        LmsSyncDriver driver(connector);
        ASSERT_EQ(upload(driver, buildTables(course), "6606"), LmsSyncDriver::Outcome::Success)
            << driver.errorText.toStdString();
    }
}

const char *traceOf(StoredName stored)
{
    return stored == StoredName::Blank ? "blank stored name" : "no stored name";
}

bool storesSharedName(const LmsCourseFixture &course)
{
    return course.courseFile(QStringLiteral("SessionData/L") + kFirstStamp + QStringLiteral(".xml"))
        .contains("ssnn=\"Session 1\"");
}

// The same unnamed sessions uploaded once with the interface in Portuguese
// and once in English land in one assignment each, with the scores in it.
TEST(GradebookUpload, UnnamedSessionsKeepOneCanvasAssignmentEachWhateverTheLanguage)
{
    for (StoredName stored : {StoredName::Blank, StoredName::Missing}) {
        SCOPED_TRACE(traceOf(stored));
        CanvasFixture fixture;
        ASSERT_TRUE(fixture.listening);
        fixture.server.setCourseEnrollments("6606", {CanvasFixture::student(123, "Doe, Ann", "S1", "adoe"),
                                                     CanvasFixture::student(77, "Zed, Bob", "S2", "bzed")});
        fixture.server.setRegistrationRecords(QStringLiteral("[{\"studentId\":\"123\",\"clickerId\":\"%1\"},"
                                                             "{\"studentId\":\"77\",\"clickerId\":\"%2\"}]")
                                                  .arg(kAnn, kBob)
                                                  .toUtf8());
        writeUnnamedSessions(fixture.course, stored);
        auto canvas = fixture.connector();
        LmsSyncDriver roster(canvas.get());
        ASSERT_EQ(roster.startRoster(fixture.course.coursePath, "6606", true), QString());
        uploadInBothLanguages(canvas.get(), fixture.course);

        QStringList names;
        for (const QJsonObject &assignment : fixture.server.assignments("6606"))
            names << assignment.value("name").toString();
        names.sort();
        EXPECT_EQ(names, (QStringList{kSession1, kSession2}));
        EXPECT_EQ(fixture.server.scores(assignmentId(fixture.server, kSession1)),
                  (QMap<QString, double>{{"123", 3}, {"77", 1}}));
        EXPECT_EQ(fixture.server.scores(assignmentId(fixture.server, kSession2)),
                  (QMap<QString, double>{{"123", 1}, {"77", 3}}));
        EXPECT_EQ(storesSharedName(fixture.course), stored == StoredName::Blank);
    }
}

TEST(GradebookUpload, UnnamedSessionsKeepOneDesire2LearnGradeObjectEachWhateverTheLanguage)
{
    for (StoredName stored : {StoredName::Blank, StoredName::Missing}) {
        SCOPED_TRACE(traceOf(stored));
        D2LFixture fixture;
        ASSERT_TRUE(fixture.listening);
        fixture.server.setClassList("6606", {D2LFixture::user("1234", "Ann Doe", "adoe"),
                                             D2LFixture::user("5678", "Bob Zed", "bzed")});
        fixture.server.setRegistrationRecords(QStringLiteral("[{\"studentId\":\"adoe\",\"clickerId\":\"%1\"},"
                                                             "{\"studentId\":\"bzed\",\"clickerId\":\"%2\"}]")
                                                  .arg(kAnn, kBob)
                                                  .toUtf8());
        writeUnnamedSessions(fixture.course, stored);
        auto d2l = fixture.connector();
        LmsSyncDriver roster(d2l.get());
        ASSERT_EQ(roster.startRoster(fixture.course.coursePath, "6606", true), QString());
        uploadInBothLanguages(d2l.get(), fixture.course);

        QStringList names;
        for (const QJsonObject &object : fixture.server.gradeObjects("6606"))
            names << object.value("Name").toString();
        names.sort();
        EXPECT_EQ(names, (QStringList{kSession1, kSession2}));
        const int first = gradeObjectId(fixture.server, kSession1);
        const int second = gradeObjectId(fixture.server, kSession2);
        EXPECT_EQ(fixture.server.gradeValues("6606", "1234"), (QMap<int, double>{{first, 3}, {second, 1}}));
        EXPECT_EQ(fixture.server.gradeValues("6606", "5678"), (QMap<int, double>{{first, 1}, {second, 3}}));
        EXPECT_EQ(storesSharedName(fixture.course), stored == StoredName::Blank);
    }
}
