// The gradebook's LMS synchronisation in the running application: Sync
// Roster against the local plug-in server with the registration lookups on a
// local registration server, then Sync Scores through the picker and options.
#include "applicationfixture.h"
#include "core/actionlist.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/synclms.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadcustomization.h"
#include "lms/setup/uploadsessiondata.h"
#include "roster/lmsconfig.h"
#include "support/canvastestserver.h"
#include "support/d2lbrowserstandin.h"
#include "support/d2ltestserver.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"
#include "support/lmspluginserver.h"
#include "support/localhttpsserver.h"
#include "support/modalscript.h"
#include "uploaddialogsdriver.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Builds one LMS roster entry; the clicker ID is empty unless given.
LmsRosterMember member(const QString &last, const QString &first, const QString &email, const QString &id,
                       const QString &clicker = QString())
{
    LmsRosterMember m;
    m.lastname = last;
    m.firstname = first;
    m.emailid = email;
    m.id = id;
    m.clickerid = clicker;
    return m;
}

QJsonObject canvasStudent(qint64 id, const QString &name)
{
    // The id is passed as a double because JSON numbers are doubles in QJsonValue; the SIS user ID
    // repeats it as text and the SIS login ID is empty.
    return QJsonObject{{"role", "StudentEnrollment"},
                       {"user", QJsonObject{{"id", double(id)}, {"sortable_name", name},
                                            {"sis_user_id", QString::number(id)}, {"sis_login_id", ""}}}};
}

QJsonObject d2lUser(const QString &identifier, const QString &displayName, const QString &userName)
{
    // Every user is given the same RoleId.
    return QJsonObject{{"Identifier", identifier}, {"DisplayName", displayName}, {"Username", userName}, {"RoleId", 110}};
}

QJsonObject d2lEnrollment(int id, const QString &code, const QString &name)
{
    const QString type = QStringLiteral("Course Offering");
    // The enrollment is a course offering that can be accessed and is active.
    return QJsonObject{{"OrgUnit", QJsonObject{{"Id", id}, {"Code", code}, {"Name", name},
                                               {"Type", QJsonObject{{"Id", 3}, {"Code", type}, {"Name", type}}}}},
                       {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", true}}}};
}

quint16 freePort()
{
    // Port 0 lets the system pick a free port; the probe releases it on return, so the caller can
    // hand the number on.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class GradebookLmsSyncTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(lms.listen());
        // The password has leading and trailing blanks so that the tests can check it is sent
        // exactly as stored.
        lms.addPasswordAccount(QStringLiteral("teacher"), QStringLiteral(" pass word "));
        lms.addCourse(QStringLiteral("C1"), QStringLiteral("Biology"));
        lms.setRoster(QStringLiteral("C1"), roster);
        // The lookups ask by upper-case clickerId; the first three answer with one registration
        // each and every other remote gets an empty list.
        registrations.setHandler([](const LocalHttpRequest &request) {
            const QString id = request.query.queryItemValue(QStringLiteral("clickerId"));
            LocalHttpResponse response;
            if (id == QLatin1String("1A2B3C4D"))
                response.body = R"([{"firstName":"Ann","lastName":"Adams","studentId":"ann@x.edu","clickerId":"1a2b3c4d"}])";
            else if (id == QLatin1String("22222222"))
                response.body = R"([{"firstName":"Cid","lastName":"Clark","studentId":"","clickerId":"22222222"}])";
            else if (id == QLatin1String("33333333"))
                response.body = R"([{"firstName":"Bob","lastName":"Baker","studentId":"","clickerId":"33333333"}])";
            else
                response.body = "[]";
            return response;
        });
        ASSERT_TRUE(registrations.listen());
        prepareFolder();
        QString config = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        // Registration lookups go to the local server on its port.
        config.replace(QRegularExpression(QStringLiteral("<registrationHost>[^<]*</registrationHost>")),
                       QStringLiteral("<registrationHost>127.0.0.1:%1</registrationHost>").arg(registrations.port()));
        // The notice before every score upload is switched on.
        config.replace(QRegularExpression(QStringLiteral("<showLMSSyncWarningAlert>[^<]*</showLMSSyncWarningAlert>")),
                       QStringLiteral("<showLMSSyncWarningAlert>true</showLMSSyncWarningAlert>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), config.toUtf8());
        // No saved credentials at first, so the first roster sync goes through the log-in dialog.
        writeWizard(false);
        folder.writeFile(QStringLiteral("Resources/Config.xml"),
                         "<ConfigSettings ShowCourseID=\"False|:\" ShowPublishedCoursesOnly=\"False\" "
                         "ShowSavePasswordOption=\"True\"/>");
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
    }

    // The Moodle connection; with automatic log-in it holds the saved credentials.
    void writeWizard(bool autoLogin)
    {
        // With automatic log-in the user name and password are written encoded with
        // LMSConfig::base64_Encode.
        const QString credentials = autoLogin
            ? QStringLiteral("UserName=\"%1\" Pwd=\"%2\"")
                  .arg(LMSConfig::base64_Encode(QStringLiteral("teacher")),
                       LMSConfig::base64_Encode(QStringLiteral(" pass word ")))
            : QString();
        folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                         QStringLiteral("<Wizard><CmsInfo AutoLogin=\"%1\"/><CMS Type=\"MOODLE\" URL=\"%2\" %3/>"
                                        "</Wizard>")
                             .arg(autoLogin ? QStringLiteral("True") : QStringLiteral("False"), lms.lmsAddress(),
                                  credentials)
                             .toUtf8());
    }

    void openGradebook(int lms = 6)
    {
        passLanguageChoice();
        createCourse(QStringLiteral("Biology"));
        TallyoSettings *settings = application->settings();
        GradebookCourse course(settings, settings->getCurrentCoursePath());
        coursePath = course.coursePath();
        // The general roster has only Ann Adams before any sync.
        course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
        // Ann votes with her LMS remote and a second one in the first session.
        course.writeSession(QStringLiteral("1309231102"),
                            {{"5E6F7A8B", "B"}, {"1A2B3C4D", "B"}, {"22222222", "A"}, {"33333333", "B"}, {"44444444", "B"}});
        // Remote 0A0B0C0D is Bob Baker's clicker in the LMS roster; 44444444 and the others not
        // looked up get empty answers.
        course.writeSession(QStringLiteral("1309301102"), {{"22222222", "B"}, {"33333333", "A"}, {"0A0B0C0D", "B"}});
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        MultipleClickersWarning *warning = application->multipleClickersWarning();
        GradebookWindow *gradebook = application->gradebookWindow();
        // The duplicate-remote warning may or may not appear, so the wait accepts either window
        // first.
        ASSERT_TRUE(waitFor([warning, gradebook] { return warning->isVisible() || gradebook->isVisible(); },
                            BaseTimeoutMs));
        if (warning->isVisible())
            warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs)) << configuration();
        // The LMS setting is changed only after the gradebook is showing.
        settings->setLMS(lms);
    }

    // Answers the lookups of the registration pass: the LMS student of the
    // first remote by ID, the second one by full name, nobody for the others.
    void answerRegistrations(const QString &firstStudentId, const QString &secondFirst, const QString &secondLast)
    {
        // The first remote's registration carries only a student ID, the second's only a name, so
        // each roster match takes a different route.
        const QByteArray first = QStringLiteral(R"([{"firstName":"","lastName":"","studentId":"%1","clickerId":"1a2b3c4d"}])")
                                     .arg(firstStudentId)
                                     .toUtf8();
        const QByteArray second =
            QStringLiteral(R"([{"firstName":"%1","lastName":"%2","studentId":"","clickerId":"22222222"}])")
                .arg(secondFirst, secondLast)
                .toUtf8();
        // Replaces the handler set in SetUp for the rest of the test.
        registrations.setHandler([first, second](const LocalHttpRequest &request) {
            const QString id = request.query.queryItemValue(QStringLiteral("clickerId"));
            LocalHttpResponse response;
            response.body = id == QLatin1String("1A2B3C4D") ? first : id == QLatin1String("22222222") ? second : "[]";
            return response;
        });
    }

    // Sync Roster from the gradebook until the dialog offers Close; the
    // gradebook's rows as they stood then are kept, and Close is clicked.
    void syncRosterUntilClose()
    {
        SyncLMS *sync = application->syncLms();
        bool closed = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // The closed flag makes the detail and the rows be captured only once, when the dialog
            // first offers Close.
            if (closed || !sync->isVisible() || sync->buttonText() != QStringLiteral("Close"))
                return;
            closed = true;
            closingDetail = sync->detailText();
            // The rows are read before Close is clicked, so the test can tell whether the
            // gradebook took the new roster only on closing.
            namesBeforeClose = gradebookNames();
            // The Close label is on the box's Cancel button, so clicking Cancel is what closes the
            // dialog.
            sync->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        });
        driver.start(2);
        actions->action(ActionList::ActionGradebookSyncRoster)->trigger();
        ASSERT_TRUE(waitFor([&] { return closed; }, BaseTimeoutMs))
            << sync->headerText().toStdString() << " / " << sync->detailText().toStdString();
        driver.stop();
        EXPECT_FALSE(sync->isVisible());
    }

    QStringList registryLines() const
    {
        QFile file(coursePath + QStringLiteral("/SessionData/RemoteID.csv"));
        // A missing registry file gives an empty list; SkipEmptyParts drops the empty part after
        // the final newline.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString courseFile(const QString &name) const
    {
        QFile file(coursePath + QLatin1Char('/') + name);
        // A missing file gives an empty string.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        return QString::fromUtf8(data.constData(), data.size());
    }

    // The first six cells of every gradebook row, row after row.
    QStringList gradebookNames() const
    {
        QStringList names;
        QStandardItemModel *model = application->gradebookWindow()->tableModel;
        // Cells are flattened row by row, at most six per row; a missing model gives an empty
        // list.
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < qMin(model->columnCount(), 6); ++column)
                names << model->index(row, column).data().toString();
        }
        return names;
    }

    // Answers the windows of an upload run: the duplicate-remote warning, the
    // picker (all sessions, Next), the options (Upload) and the end display
    // (Close), noting what each showed.
    void upload(bool expectWarning)
    {
        UploadDialogsDriver dialogs(application.get());
        DialogAnswerer notice;
        notice.answer(QStringLiteral("Continue Sync"));
        // Cleared first so that a failed run cannot leave the previous run's values behind.
        finalDetail.clear();
        reportRows.clear();
        actions->action(ActionList::ActionGradebookSyncScores)->trigger();
        ASSERT_TRUE(waitFor([&] { return dialogs.finished(); }, BaseTimeoutMs));
        finalDetail = dialogs.detail;
        reportRows = dialogs.reportRows;
        // The next upload may start only once Sync Scores is enabled again.
        ASSERT_TRUE(waitFor([&] { return actions->action(ActionList::ActionGradebookSyncScores)->isEnabled(); },
                            BaseTimeoutMs));
        EXPECT_EQ(dialogs.warned, expectWarning);
        // With the notice switched on in SetUp, each upload must show it exactly once.
        EXPECT_EQ(notice.answeredCount(), 1);
        EXPECT_TRUE(notice.seenTexts().join('\n').contains(QStringLiteral("Please Note:")))
            << notice.seenTexts().join('|').toStdString();
    }

    LmsPluginServer lms;
    LocalHttpsServer registrations;
    // Two Bob Bakers share a name, and only one of them has a clicker, so a name lookup cannot
    // tell them apart.
    QList<LmsRosterMember> roster = {member("Adams", "Ann", "ann@x.edu", "101", "5E6F7A8B"),
                                     member("Baker", "Bob", "bob@x.edu", "102", "0A0B0C0D"),
                                     member("Baker", "Bob", "bob2@x.edu", "103"),
                                     member("Clark", "Cid", "cid@x.edu", "104")};
    QString coursePath;
    QString closingDetail;
    QStringList namesBeforeClose;
    QString finalDetail;
    QList<QStringList> reportRows;
};

} // namespace

TEST_F(GradebookLmsSyncTest, SyncRosterThenSyncScores)
{
    openGradebook();
    SyncLMS *sync = application->syncLms();
    bool matchingShown = false;
    bool closed = false;
    QStringList headers;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!sync->headerText().isEmpty() && !headers.contains(sync->headerText()))
            headers << sync->headerText();
        // The matching dialog shows for remote 33333333, whose registration names Bob Baker, who
        // appears twice in the roster; the script picks bob2 and the first registration row.
        if (auto *matching = qobject_cast<WebRegistration *>(QApplication::activeModalWidget())) {
            matchingShown = true;
            QTableWidget *table = matching->rosterTable();
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 0) && table->item(row, 0)->text().contains(QStringLiteral("bob2@x.edu")))
                    table->setCurrentCell(row, 0);
            }
            matching->registrationTable()->setCurrentCell(0, 0);
            matching->acceptButtonClicked();
        } else if (sync->isVisible() && sync->buttonText() == QStringLiteral("Close")) {
            EXPECT_EQ(sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
            sync->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
            closed = true;
        }
    });
    driver.start(2);
    // No course is mapped yet: the first pass is the log-in with the course
    // picker, the second confirms the picked course and downloads its roster.
    ModalScript logins;
    // Registered twice because the first pass logs in and picks the course, and the second logs in
    // again to download its roster.
    const auto logIn = [&logins] {
        logins.onModal("LMSLogin", [](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtUsername"))->setText(QStringLiteral("teacher"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral(" pass word "));
            // Clicked from its own event: the log-in runs the course picker
            // modally inside the click, and the script must see it.
            QPushButton *login = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            // The click comes from a separate event so that the modal picker it opens is seen by
            // the script.
            QTimer::singleShot(0, login, [login] { login->click(); });
        });
    };
    logIn();
    // The first row is C1, the only course on the server, which gives the map "C1|Biology".
    logins.onModal("LMSSelectCourse", [](QWidget *picker) {
        picker->findChild<QListWidget *>(QStringLiteral("lstCourse"))->setCurrentRow(0);
        picker->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    logIn();
    actions->action(ActionList::ActionGradebookSyncRoster)->trigger();
    ASSERT_TRUE(waitFor([&] { return closed; }, BaseTimeoutMs));
    driver.stop();
    EXPECT_TRUE(logins.finished());
    EXPECT_EQ(application->settings()->getSelectedCourseMapForLms(), QStringLiteral("C1|Biology"));
    EXPECT_TRUE(matchingShown);
    EXPECT_TRUE(QFile::exists(coursePath + QStringLiteral("/MoodleRoster.txt")));
    EXPECT_TRUE(headers.contains(QStringLiteral("Received roster information, processing... - page 1 of 1")))
        << headers.join('|').toStdString();
    QStringList lines = registryLines();
    std::sort(lines.begin(), lines.end());
    // Five entries: 5E6F7A8B and 0A0B0C0D from the LMS clicker fields, 1A2B3C4D by student ID,
    // 22222222 by the unique name Cid Clark, and 33333333 by the matching dialog; 44444444 gets
    // none.
    EXPECT_EQ(lines, (QStringList{"\"#0A0B0C0D\",\"bob@x.edu\"", "\"#1A2B3C4D\",\"ann@x.edu\"", "\"#22222222\",\"cid@x.edu\"",
                                  "\"#33333333\",\"bob2@x.edu\"", "\"#5E6F7A8B\",\"ann@x.edu\""}))
        << lines.join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return gradebookNames().join(',').contains(QStringLiteral("Clark")); }, BaseTimeoutMs))
        << gradebookNames().join(',').toStdString();
    // The roster students with their points: name, course average, total points.
    const QStringList cells = gradebookNames();
    const auto totalOf = [&cells](const QString &name) {
        const int at = cells.indexOf(name);
        // Offset two from the name is the total points in this flattened row, as the comment above
        // lays out.
        return at < 0 ? QString() : cells.value(at + 2);
    };
    EXPECT_EQ(totalOf(QStringLiteral("Clark, Cid")), QStringLiteral("4.00")) << cells.join('|').toStdString();
    EXPECT_EQ(totalOf(QStringLiteral("Adams, Ann")), QStringLiteral("3.00"));
    // Both Bob Bakers get a row.
    EXPECT_EQ(cells.count(QStringLiteral("Baker, Bob")), 2);

    // Sync Scores, logged in with the saved credentials (the password as
    // stored, blanks and all): one request per student with the table's scores.
    writeWizard(true);
    const int before = lms.requestsTo(QStringLiteral("gradebook/C1")).size();
    upload(true);
    EXPECT_EQ(finalDetail, QStringLiteral("Scores uploaded successfully."));
    const QMap<int, QStringList> table = application->uploadSessionData()->uploadTable;
    const QMap<int, QStringList> sessions = application->uploadSessionData()->uploadSessionDetails;
    const QMap<QString, QString> internalIds = {
        {"ann@x.edu", "101"}, {"bob@x.edu", "102"}, {"bob2@x.edu", "103"}, {"cid@x.edu", "104"}};
    const LmsPluginServer::Gradebook book = lms.gradebook(QStringLiteral("C1"));
    int students = 0;
    // Row 0 holds the column headers, so students start at row 1.
    for (int row = 1; row < table.size(); ++row) {
        const QStringList cells = table.value(row);
        if (cells.value(2).startsWith(QLatin1Char('#')))
            continue; // a remote of nobody is not sent
        ++students;
        const QString id = internalIds.value(cells.value(2));
        // Session scores start at column 4; "NV" cells are not checked because they are not
        // expected as grades on the server.
        for (int column = 4; column < cells.size(); ++column) {
            if (cells.at(column) == QLatin1String("NV"))
                continue;
            // The part of the header before '_' is read as the session number and looked up in the
            // session details, whose second field is the key the server stores the score under.
            const QString session = sessions.value(table.value(0).at(column).section(QLatin1Char('_'), 0, 0).toInt()).value(1);
            EXPECT_DOUBLE_EQ(book.value(id).value(session).score, cells.at(column).toDouble())
                << id.toStdString() << " " << session.toStdString();
        }
    }
    EXPECT_EQ(students, 4);
    EXPECT_EQ(book.size(), 4) << book.keys().join(',').toStdString();
    // One gradebook request for each student sent, counted from the total before this upload.
    EXPECT_EQ(lms.requestsTo(QStringLiteral("gradebook/C1")).size() - before, students);

    // The LMS no longer knows the second student: the report lists that row.
    lms.setRoster(QStringLiteral("C1"), {roster.at(0), roster.at(1), roster.at(3)});
    const int beforeRefusal = lms.requestsTo(QStringLiteral("gradebook/C1")).size();
    upload(true);
    ASSERT_EQ(reportRows.size(), 1);
    // The upload stops at the refused student: Adams, then the second Bob Baker.
    EXPECT_EQ(lms.requestsTo(QStringLiteral("gradebook/C1")).size() - beforeRefusal, 2);
    EXPECT_TRUE(reportRows.first().join(',').contains(QStringLiteral("103")) ||
                reportRows.first().join(',').contains(QStringLiteral("bob2@x.edu")))
        << reportRows.first().join(',').toStdString();

    // A transport failure shows the connector's text.
    LmsCannedReply drop;
    // The server drops the connection instead of answering the gradebook requests.
    drop.dropConnection = true;
    lms.setOverride(QStringLiteral("gradebook/C1"), drop);
    upload(true);
    EXPECT_TRUE(finalDetail.startsWith(QStringLiteral("Your Tallyo grades could not be uploaded to your LMS.")))
        << finalDetail.toStdString();
}

TEST_F(GradebookLmsSyncTest, CanvasSectionRosterWithSavedTokenAndAutomaticLogIn)
{
    CanvasTestServer canvas;
    ASSERT_TRUE(canvas.listen());
    // The server accepts only this token, and section 5678 belongs to course 6606.
    canvas.setToken(QStringLiteral("saved-token"));
    canvas.setSectionCourse(QStringLiteral("5678"), QStringLiteral("6606"));
    canvas.setSectionEnrollments(QStringLiteral("5678"), {canvasStudent(123, QStringLiteral("Lee, Ann")),
                                                          canvasStudent(9, QStringLiteral("Bo, Cy"))});
    // The whole course's enrollments are served only to show they are not fetched.
    canvas.setCourseEnrollments(QStringLiteral("6606"), {canvasStudent(5, QStringLiteral("Whole, Course"))});
    // 1A2B3C4D resolves by student ID 123 and 22222222 by the name Cy Bo, Canvas user 9.
    answerRegistrations(QStringLiteral("123"), QStringLiteral("Cy"), QStringLiteral("Bo"));
    openGradebook(4);
    // Written once the course exists, so that creating it stays the plain
    // course dialog the fixture fills.
    folder.writeFile(
        QStringLiteral("Resources/LMS_Wizard.xml"),
        QStringLiteral("<Wizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"CANVAS\" URL=\"%1\" ssoKey=\"%2\"/></Wizard>")
            .arg(canvas.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("saved-token")))
            .toUtf8());
    // The course and section maps are set before the sync, so no course picker is needed.
    application->settings()->setSelectedCourseMapForLms(QStringLiteral("6606|My Course"));
    application->settings()->setSelectedSectionMapForLms(QStringLiteral("5678"));

    // No log-in window: the saved token is used at once.
    syncRosterUntilClose();
    EXPECT_EQ(closingDetail, QStringLiteral("Student roster downloaded successfully."));
    // The mapped section's students, not the whole course's.
    EXPECT_FALSE(canvas.requestsTo(QStringLiteral("/api/v1/sections/5678/enrollments")).isEmpty());
    EXPECT_TRUE(canvas.requestsTo(QStringLiteral("/api/v1/courses/6606/enrollments")).isEmpty());
    // Every API request must carry the saved token as a bearer token.
    for (const LocalHttpRequest &request : canvas.requestsTo(QStringLiteral("/api/v1/")))
        EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer saved-token"));
    const QString roster = courseFile(QStringLiteral("roster_canvas.csv"));
    EXPECT_TRUE(roster.contains(QStringLiteral("Lee, Ann"))) << roster.toStdString();
    EXPECT_TRUE(roster.contains(QStringLiteral("Bo, Cy"))) << roster.toStdString();
    EXPECT_FALSE(roster.contains(QStringLiteral("Whole, Course")));
    QStringList lines = registryLines();
    std::sort(lines.begin(), lines.end());
    // Canvas user IDs are stored as the students' IDs: 123 by ID, 9 by name.
    EXPECT_EQ(lines, (QStringList{"\"#1A2B3C4D\",\"123\"", "\"#22222222\",\"9\""})) << lines.join('\n').toStdString();
    // The gradebook took the new roster only when the dialog closed.
    EXPECT_FALSE(namesBeforeClose.join(',').contains(QStringLiteral("Lee, Ann"))) << namesBeforeClose.join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return gradebookNames().contains(QStringLiteral("Bo, Cy")); }, BaseTimeoutMs))
        << gradebookNames().join('|').toStdString();
    EXPECT_TRUE(gradebookNames().contains(QStringLiteral("Lee, Ann"))) << gradebookNames().join('|').toStdString();
    EXPECT_FALSE(gradebookNames().contains(QStringLiteral("Whole, Course")));
}

TEST_F(GradebookLmsSyncTest, Desire2LearnCourseRosterThroughItsLogInDialog)
{
    D2LTestServer d2l;
    d2l.addApplication(QStringLiteral("APPID"), QStringLiteral("appKey123"));
    d2l.addUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
    d2l.setLoginUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
    d2l.setEnrollments({d2lEnrollment(6606, QStringLiteral("BIO-101"), QStringLiteral("Biology"))});
    d2l.setClassList(QStringLiteral("6606"), {d2lUser("1234", "Ann Lee", "alee"), d2lUser("5678", "Lee, Bo", "blee"),
                                              d2lUser("9012", "Cy Dee", "cy")});
    ASSERT_TRUE(d2l.listen());
    // The callback listens on a port free at the time of the probe, and is set back to
    // D2LIntegrator::iPort after the sync.
    D2LIntegrator::setCallbackPort(freePort());
    // Stands in for the browser step of the log-in; finished is checked after the sync.
    D2LBrowserStandIn browser;
    // 1A2B3C4D resolves by ID 1234 and 22222222 by the name Cy Dee, user 9012.
    answerRegistrations(QStringLiteral("1234"), QStringLiteral("Cy"), QStringLiteral("Dee"));
    openGradebook(5);
    // Written once the course exists, so that creating it stays the plain
    // course dialog the fixture fills.
    folder.writeFile(
        QStringLiteral("Resources/LMS_Wizard.xml"),
        QStringLiteral("<Wizard><CmsInfo AutoLogin=\"False\"/><CMS Type=\"D2L\" URL=\"%1\" D2LUseCustomKeys=\"True\" "
                       "D2LApplicationID=\"%2\" D2LApplicationKey=\"%3\" D2LForceAPIVersion=\"1.2\"/></Wizard>")
            .arg(d2l.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("APPID")),
                 LMSConfig::base64_Encode(QStringLiteral("appKey123")))
            .toUtf8());
    // A mapped section is not used on the log-in path: the course roster comes down.
    application->settings()->setSelectedCourseMapForLms(QStringLiteral("6606|Biology"));
    application->settings()->setSelectedSectionMapForLms(QStringLiteral("77"));

    ModalScript script;
    script.onModal("LmsLoginD2L", [](QWidget *dialog) {
        // Saving credentials is switched off before logging in.
        dialog->findChild<QCheckBox *>(QStringLiteral("chkSaveCredentials"))->setChecked(false);
        QPushButton *login = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Clicked from its own event, as in the Moodle log-in, so the steps it runs inside the
        // click can proceed.
        QTimer::singleShot(0, login, [login] { login->click(); });
    });
    syncRosterUntilClose();
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(browser.finished);
    EXPECT_EQ(closingDetail, QStringLiteral("Student roster downloaded successfully."));
    bool sectionAsked = false;
    // Any request path containing "/sections" would mean the mapped section 77 was used.
    for (const D2LTestServer::Request &request : d2l.requests())
        sectionAsked = sectionAsked || request.path.contains(QStringLiteral("/sections"));
    EXPECT_FALSE(sectionAsked);
    const QString roster = courseFile(QStringLiteral("gradesexport.csv"));
    EXPECT_TRUE(roster.contains(QStringLiteral("1234,Lee,Ann"))) << roster.toStdString();
    EXPECT_TRUE(roster.contains(QStringLiteral("5678"))) << roster.toStdString();
    EXPECT_TRUE(roster.contains(QStringLiteral("9012"))) << roster.toStdString();
    QStringList lines = registryLines();
    std::sort(lines.begin(), lines.end());
    // Registry entries use the D2L identifiers: 1234 by ID and 9012 by name.
    EXPECT_EQ(lines, (QStringList{"\"#1A2B3C4D\",\"1234\"", "\"#22222222\",\"9012\""})) << lines.join('\n').toStdString();
    // The gradebook took the new roster only when the dialog closed.
    EXPECT_FALSE(namesBeforeClose.join(',').contains(QStringLiteral("Lee, Ann"))) << namesBeforeClose.join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return gradebookNames().contains(QStringLiteral("Dee, Cy")); }, BaseTimeoutMs))
        << gradebookNames().join('|').toStdString();
    EXPECT_TRUE(gradebookNames().contains(QStringLiteral("Lee, Ann"))) << gradebookNames().join('|').toStdString();
}
