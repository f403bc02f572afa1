// Roster runs of the controller with the real connectors against the local
// LMS doubles and the real registration lookup.
#include "lms/setup/synclmsharness.h"

#include "gradebook/clickerids/clsregistrationdownload.h"
#include "lms/connectors/canvasintegrator.h"
#include "support/canvastestserver.h"
#include "support/localhttpsserver.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject canvasStudent(qint64 id, const QString &name)
{
    return QJsonObject{{"role", "StudentEnrollment"},
                       {"user", QJsonObject{{"id", double(id)}, {"sortable_name", name},
                                            {"sis_user_id", QString::number(id)}, {"sis_login_id", ""}}}};
}

} // namespace

TEST(SyncLmsConnectors, CanvasSectionRosterUnderAutomaticLogInReloadsTheGradebookOnClose)
{
    SyncLmsHarness h(4);
    h.sync->setConnectorFactory(nullptr);
    h.course.settings.setLMS(4);
    CanvasTestServer canvas;
    ASSERT_TRUE(canvas.listen());
    canvas.setToken(QStringLiteral("saved-token"));
    canvas.setSectionCourse(QStringLiteral("5678"), QStringLiteral("6606"));
    canvas.setSectionEnrollments(QStringLiteral("5678"),
                                 {canvasStudent(123, QStringLiteral("Lee, Ann")), canvasStudent(9, QStringLiteral("Bo, Cy"))});
    canvas.setCourseEnrollments(QStringLiteral("6606"), {canvasStudent(5, QStringLiteral("Whole, Course"))});
    h.course.writeGlobalConfig(false, canvas.registrationHost());
    h.sync->setRegistrationClient(new ClsRegistrationDownload(nullptr, nullptr, &h.course.settings, nullptr, false));
    // The preset's address is the double's.
    h.course.folder.writeFile(
        QStringLiteral("Resources/LMS_Wizard.xml"),
        QStringLiteral("<Wizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"CANVAS\" URL=\"%1\" ssoKey=\"%2\"/></Wizard>")
            .arg(canvas.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("saved-token")))
            .toUtf8());
    h.mapCourse(QStringLiteral("6606|My Course"), QStringLiteral("5678"));
    h.course.folder.writeFile(QStringLiteral("Classes/Biology/roster_canvas.csv"),
                              "Student,ID,SIS User ID,SIS Login ID,Section \n \tPoints Possible,\"\",\"\",\"\",\"\",\"\" \n");
    h.course.window->updateTableData();
    const int rowsBefore = h.tableRows();

    h.sync->displaySyncRosterWindow();
    EXPECT_TRUE(h.sync->isVisible());
    ASSERT_TRUE(waitFor([&] { return h.sync->buttonText() == QStringLiteral("Close"); }, 10000));
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
    EXPECT_FALSE(canvas.requestsTo(QStringLiteral("/api/v1/sections/5678/enrollments")).isEmpty());
    EXPECT_TRUE(canvas.requestsTo(QStringLiteral("/api/v1/courses/6606/enrollments")).isEmpty());
    const QByteArray roster = h.course.courseFile(QStringLiteral("roster_canvas.csv"));
    EXPECT_TRUE(roster.contains("Lee, Ann")) << roster.toStdString();
    EXPECT_FALSE(roster.contains("Whole, Course"));
    // The pass returned with the dialog open; the gradebook follows when it closes.
    EXPECT_EQ(h.tableRows(), rowsBefore);
    QTest::keyClick(h.sync, Qt::Key_Escape);
    EXPECT_FALSE(h.sync->isVisible());
    EXPECT_NE(h.tableRows(), rowsBefore);
    EXPECT_EQ(h.course.window->sortedRoster.size(), 2) << h.course.courseFile(QStringLiteral("roster_canvas.csv")).toStdString();
}
