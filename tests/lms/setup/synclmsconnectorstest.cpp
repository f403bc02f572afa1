// Roster runs of the controller with the real connectors against the local
// LMS doubles and the real registration lookup.
#include "lms/setup/synclmsharness.h"

#include "gradebook/clickerids/clsregistrationdownload.h"
#include "lms/connectors/canvasintegrator.h"
#include "lms/connectors/d2lfixture.h"
#include "lms/connectors/d2lintegrator.h"
#include "support/canvastestserver.h"
#include "support/d2lbrowserstandin.h"
#include "support/d2ltestserver.h"
#include "support/modalscript.h"
#include "support/localhttpsserver.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QTest>

namespace {

// Builds one Canvas enrollment entry in the shape the test server returns. It has a student role
// and a user with the given id, the same id as text in sis_user_id, the sortable name, and an
// empty SIS login.
QJsonObject canvasStudent(qint64 id, const QString &name)
{
    return QJsonObject{{"role", "StudentEnrollment"},
                       {"user", QJsonObject{{"id", double(id)}, {"sortable_name", name},
                                            {"sis_user_id", QString::number(id)}, {"sis_login_id", ""}}}};
}

// Listening on port 0 makes the system pick an unused local port, which is read back. The probe
// closes when it leaves scope, so the port is free only at that moment.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One D2L enrollment: an accessible, active org unit of type 3, "Course Offering", with the given
// id, code and name.
QJsonObject d2lEnrollment(int id, const QString &code, const QString &name)
{
    const QString type = QStringLiteral("Course Offering");
    return QJsonObject{{"OrgUnit", QJsonObject{{"Id", id}, {"Code", code}, {"Name", name},
                                               {"Type", QJsonObject{{"Id", 3}, {"Code", type}, {"Name", type}}}}},
                       {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", true}}}};
}

} // namespace

TEST(SyncLmsConnectors, CanvasSectionRosterUnderAutomaticLogInReloadsTheGradebookOnClose)
{
    // Both the harness course and the settings use LMS type 4. The null factory makes the
    // controller build its own connector instead of the harness fake.
    SyncLmsHarness h(4);
    h.sync->setConnectorFactory(nullptr);
    h.course.settings.setLMS(4);
    CanvasTestServer canvas;
    ASSERT_TRUE(canvas.listen());
    canvas.setToken(QStringLiteral("saved-token"));
    // Section 5678 belongs to course 6606, and each has different students. The roster's contents
    // therefore show which endpoint was read.
    canvas.setSectionCourse(QStringLiteral("5678"), QStringLiteral("6606"));
    canvas.setSectionEnrollments(QStringLiteral("5678"),
                                 {canvasStudent(123, QStringLiteral("Lee, Ann")), canvasStudent(9, QStringLiteral("Bo, Cy"))});
    canvas.setCourseEnrollments(QStringLiteral("6606"), {canvasStudent(5, QStringLiteral("Whole, Course"))});
    h.course.writeGlobalConfig(false, canvas.registrationHost());
    // A real registration lookup replaces the harness fake. It reaches the double through the
    // registration host written to the global config.
    h.sync->setRegistrationClient(new ClsRegistrationDownload(nullptr, nullptr, &h.course.settings, nullptr, false));
    // The preset's address is the double's.
    h.course.folder.writeFile(
        QStringLiteral("Resources/LMS_Wizard.xml"),
        QStringLiteral("<Wizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"CANVAS\" URL=\"%1\" ssoKey=\"%2\"/></Wizard>")
            .arg(canvas.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("saved-token")))
            .toUtf8());
    // The course map is "id|name". With section 5678 mapped under automatic log-in, only the
    // section enrollments are requested.
    h.mapCourse(QStringLiteral("6606|My Course"), QStringLiteral("5678"));
    // This roster holds only the header and the points-possible row, so the gradebook starts with
    // no students.
    h.course.folder.writeFile(QStringLiteral("Classes/Biology/roster_canvas.csv"),
                              "Student,ID,SIS User ID,SIS Login ID,Section \n \tPoints Possible,\"\",\"\",\"\",\"\",\"\" \n");
    h.course.window->updateTableData();
    const int rowsBefore = h.tableRows();

    h.sync->displaySyncRosterWindow();
    EXPECT_TRUE(h.sync->isVisible());
    // The run is asynchronous and ends when the button reads Close. The wait allows up to 10 s.
    ASSERT_TRUE(waitFor([&] { return h.sync->buttonText() == QStringLiteral("Close"); }, 10000));
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
    EXPECT_FALSE(canvas.requestsTo(QStringLiteral("/api/v1/sections/5678/enrollments")).isEmpty());
    EXPECT_TRUE(canvas.requestsTo(QStringLiteral("/api/v1/courses/6606/enrollments")).isEmpty());
    const QByteArray roster = h.course.courseFile(QStringLiteral("roster_canvas.csv"));
    EXPECT_TRUE(roster.contains("Lee, Ann")) << roster.toStdString();
    EXPECT_FALSE(roster.contains("Whole, Course"));
    // The pass returned with the dialog open; the gradebook follows when it closes.
    EXPECT_EQ(h.tableRows(), rowsBefore);
    // Escape closes the dialog, and only then does the gradebook reload and pick up the two
    // section students.
    QTest::keyClick(h.sync, Qt::Key_Escape);
    EXPECT_FALSE(h.sync->isVisible());
    EXPECT_NE(h.tableRows(), rowsBefore);
    EXPECT_EQ(h.course.window->sortedRoster.size(), 2) << h.course.courseFile(QStringLiteral("roster_canvas.csv")).toStdString();
}

TEST(SyncLmsConnectors, Desire2LearnCourseRosterThroughItsLogInDialog)
{
    SyncLmsHarness h;
    h.sync->setConnectorFactory(nullptr);
    // With the login runner null, the real D2L log-in dialog appears and is driven by the script
    // below.
    h.sync->setLoginRunner(nullptr);
    h.course.settings.setLMS(5);
    D2LTestServer server;
    server.addApplication(QStringLiteral("APPID"), QStringLiteral("appKey123"));
    server.addUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
    server.setLoginUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
    server.setEnrollments({d2lEnrollment(6606, QStringLiteral("BIO-101"), QStringLiteral("Biology"))});
    server.setClassList(QStringLiteral("6606"), {D2LFixture::user("1234", "Ann Lee", "alee"),
                                                 D2LFixture::user("5678", "Lee, Bo", "blee"),
                                                 D2LFixture::user("9012", "Cy Dee", "cy")});
    ASSERT_TRUE(server.listen());
    D2LIntegrator::setCallbackPort(freePort());
    D2LBrowserStandIn browser;
    h.course.writeGlobalConfig(false, server.registrationHost());
    h.sync->setRegistrationClient(new ClsRegistrationDownload(nullptr, nullptr, &h.course.settings, nullptr, false));
    // AutoLogin False makes the log-in dialog appear. The custom application ID and key are stored
    // base64-encoded, as the preset keeps them.
    h.course.folder.writeFile(
        QStringLiteral("Resources/LMS_Wizard.xml"),
        QStringLiteral("<Wizard><CmsInfo AutoLogin=\"False\"/><CMS Type=\"D2L\" URL=\"%1\" D2LUseCustomKeys=\"True\" "
                       "D2LApplicationID=\"%2\" D2LApplicationKey=\"%3\" D2LForceAPIVersion=\"1.2\"/></Wizard>")
            .arg(server.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("APPID")),
                 LMSConfig::base64_Encode(QStringLiteral("appKey123")))
            .toUtf8());
    // A mapped section is not used on the log-in path: the course roster comes down.
    h.mapCourse(QStringLiteral("6606|Biology"), QStringLiteral("77"));
    h.course.window->updateTableData();
    const int rowsBefore = h.tableRows();

    ModalScript script;
    // When the D2L log-in dialog becomes modal, the script unticks credential saving and queues
    // the OK click on the event loop. Clicking inside the script step would block the script's
    // timer.
    script.onModal("LmsLoginD2L", [](QWidget *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("chkSaveCredentials"))->setChecked(false);
        QPushButton *login = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTimer::singleShot(0, login, [login] { login->click(); });
    });
    EXPECT_TRUE(h.sync->doLmsSyncAndCheck(SyncLMS::DownloadRoster));
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(browser.finished);
    ASSERT_TRUE(waitFor([&] { return h.sync->buttonText() == QStringLiteral("Close"); }, 10000))
        << h.sync->headerText().toStdString() << " / " << h.sync->detailText().toStdString();
    EXPECT_TRUE(h.sync->isVisible());
    const QByteArray roster = h.course.courseFile(QStringLiteral("gradesexport.csv"));
    // "Ann Lee" with ID 1234 is written as ID, last name, first name.
    EXPECT_TRUE(roster.contains("1234,Lee,Ann")) << roster.toStdString();
    EXPECT_TRUE(roster.contains("9012")) << roster.toStdString();
    bool sectionAsked = false;
    // The course roster was used, so no request path may contain /sections despite the mapped
    // section.
    for (const D2LTestServer::Request &request : server.requests())
        sectionAsked = sectionAsked || request.path.contains(QStringLiteral("/sections"));
    EXPECT_FALSE(sectionAsked);
    EXPECT_EQ(h.tableRows(), rowsBefore);
    // Closing the dialog reloads the table with all three class-list students.
    h.sync->close();
    EXPECT_NE(h.tableRows(), rowsBefore);
    EXPECT_EQ(h.course.window->sortedRoster.size(), 3);
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}
