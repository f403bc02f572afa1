// A whole semester through the running application: a course of 30 students
// whose names hold commas, double quotes, apostrophes and accents, on the
// local LMS plug-in server (Moodle, Sakai, then Blackboard) and on the Canvas
// and Desire2Learn doubles; class sessions, one named with a comma and the
// latest polled live from the simulated base and from students' devices
// through the web-voting service; the gradebook, a cancelled reload, Sync
// Roster with the registration searches, the exports of every LMS layout, the
// reports in Excel and HTML and the score uploads. Every score is checked per
// student against values worked out here from the votes.
#include "applicationfixture.h"
#include "gradebooksteps.h"
#include "core/actionlist.h"
#include "export/exportcustomization.h"
#include "export/gradebookexportservices.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/myqprogressdialog.h"
#include "gradebook/window/sessionchecklistform.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/canvasintegrator.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/synclms.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadcustomization.h"
#include "lms/setup/uploadsessiondata.h"
#include "platform/urlopener.h"
#include "reports/render/reports.h"
#include "roster/lmsconfig.h"
#include "roster/lmsentry.h"
#include "roster/lmsmanagement.h"
#include "roster/rosterfields.h"
#include "support/basesimulator.h"
#include "support/canvastestserver.h"
#include "support/d2ltestserver.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"
#include "support/lmspluginserver.h"
#include "support/localhttpsserver.h"
#include "support/modalscript.h"
#include "support/pythonrows.h"
#include "support/webvotingtestserver.h"
#include "uploaddialogsdriver.h"
#include "toolbar/tallyolite.h"
#include "votemodel/ivotesession.h"
#include "votemodel/screenshot.h"
#include "votemodel/votesessionstack.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrlQuery>

namespace {

struct Student
{
    QString last;
    QString first;
    QString email;    // the student's ID in the course
    QString internal; // the LMS's own user ID, to which scores are sent
    QString remote;   // eight hexadecimal digits
    QString device;   // the web-voting ID of the device the student answers the live session from; empty: none
    bool knownToLms;  // the LMS roster names the remote; otherwise the registration search does
};

struct SessionPlan
{
    QString stamp; // empty: polled live, so stamped with today's date
    QString name;
};

const QList<SessionPlan> &sessionPlans()
{
    static const QList<SessionPlan> plans = {{QStringLiteral("1409011000"), QStringLiteral("Week 1")},
                                             {QStringLiteral("1409081000"), QStringLiteral("Quiz 1, part A")},
                                             {QString(), QStringLiteral("Week 3")}};
    return plans;
}

// The session polled live, the one without a stamp.
int liveSession()
{
    for (int s = 0; s < sessionPlans().size(); ++s) {
        if (sessionPlans().at(s).stamp.isEmpty())
            return s;
    }
    return -1;
}

QString remoteOf(int number)
{
    uint8_t id[3];
    BaseSimulator::remoteIdBytes(number, id);
    return QString::fromStdString(BaseSimulator::remoteIdText(id));
}

// Who answers what: most students vote in most sessions, some wrongly.
bool votes(int student, int session) { return (student + session) % 5 != 0; }
QString answerOf(int student, int session) { return (student * 7 + session) % 3 != 0 ? "B" : "A"; }

QList<Student> semesterStudents()
{
    const QList<QPair<QString, QString>> special = {
        {QStringLiteral("Lee, Jr"), QStringLiteral("Ann")},
        {QStringLiteral("O'Brien"), QStringLiteral("Zoë \"Z\"")},
        {QStringLiteral("Smith"), QStringLiteral("x, alee")},
        {QStringLiteral("Gonçalves"), QStringLiteral("João")},
        {QStringLiteral("Müller"), QStringLiteral("Jürgen")},
        {QStringLiteral("D'Angelo"), QStringLiteral("Renée")},
        {QStringLiteral("Núñez"), QStringLiteral("Inés")},
    };
    const QList<QPair<QString, QString>> unregisteredSpecial = {
        {QStringLiteral("Quinn, III"), QStringLiteral("Mary-Kate")},
        {QStringLiteral("O\"Neil"), QStringLiteral("Sam")},
        {QStringLiteral("Çelik"), QStringLiteral("Ümit")},
        {QStringLiteral("L'Écuyer"), QStringLiteral("Zoé")},
    };
    QList<Student> students;
    for (int i = 0; i < 30; ++i) {
        Student s;
        s.last = QStringLiteral("Walker%1").arg(i, 2, 10, QLatin1Char('0'));
        s.first = QStringLiteral("Pat");
        if (i < special.size()) {
            s.last = special.at(i).first;
            s.first = special.at(i).second;
        } else if (i >= 15 && i - 15 < unregisteredSpecial.size()) {
            s.last = unregisteredSpecial.at(i - 15).first;
            s.first = unregisteredSpecial.at(i - 15).second;
        }
        s.email = QStringLiteral("s%1@x.edu").arg(i, 2, 10, QLatin1Char('0'));
        s.internal = QString::number(1000 + i);
        s.remote = remoteOf(i + 1);
        s.knownToLms = i < 15;
        // Some students answer the live session from a device instead of
        // their remote; a device's ID is twelve hexadecimal digits.
        if (i % 6 == 1 && votes(i, liveSession()))
            s.device = QStringLiteral("D3E1C0%1").arg(i, 6, 10, QLatin1Char('0'));
        students << s;
    }
    return students;
}

// 2 points for the correct answer B and 1 for taking part; no vote, no score.
double expectedScore(int student, int session)
{
    if (!votes(student, session))
        return -1;
    return answerOf(student, session) == QLatin1String("B") ? 3.0 : 1.0;
}

QString points(double value) { return QString::number(value, 'f', 2); }

// A file as Python's csv module reads it.
QList<QStringList> readByPython(const QString &path, const QString &delimiter)
{
    return pythonRows({QStringLiteral("-c"),
                       QStringLiteral("import csv, json, sys\n"
                                      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                      "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n"),
                       path, delimiter});
}

// The table rows of a delivered report, workbook (stored results) or page.
QList<QStringList> tablesOf(const QString &path)
{
    return pythonRows({QStringLiteral(TALLYO_SOURCE_DIR "/tests/e2e/reporttables.py"), path});
}

// The first row that starts with these cells.
QStringList rowStartingWith(const QList<QStringList> &rows, const QStringList &start)
{
    for (const QStringList &row : rows) {
        if (row.mid(0, start.size()) == start)
            return row;
    }
    return {};
}

class SemesterTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        students = semesterStudents();
        ASSERT_TRUE(lms.listen());
        lms.addPasswordAccount(QStringLiteral("teacher"), QStringLiteral("pass"));
        lms.addCourse(QStringLiteral("C1"), QStringLiteral("Biology"));
        QList<LmsRosterMember> roster;
        for (const Student &s : students) {
            LmsRosterMember m;
            m.lastname = s.last;
            m.firstname = s.first;
            m.emailid = s.email;
            m.id = s.internal;
            if (s.knownToLms)
                m.clickerid = s.remote;
            roster << m;
        }
        lms.setRoster(QStringLiteral("C1"), roster);
        answerRegistrationSearch();
        ASSERT_TRUE(registrations.listen());
        serveDevices();
        if (HasFatalFailure())
            return;
        serveCanvasAndDesire2Learn();
        if (HasFatalFailure())
            return;
        prepareFolder();
        QString config = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        config.replace(QRegularExpression(QStringLiteral("<registrationHost>[^<]*</registrationHost>")),
                       QStringLiteral("<registrationHost>127.0.0.1:%1</registrationHost>").arg(registrations.port()));
        // Cloud polling off: devices answer through the web-voting service,
        // whose registrations name their students.
        const int cloud = config.indexOf(QStringLiteral("<enabled>true</enabled>"), config.indexOf(QStringLiteral("<NIMBO>")));
        ASSERT_GE(cloud, 0);
        config.replace(cloud, 23, QStringLiteral("<enabled>false</enabled>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), config.toUtf8());
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"),
                         webVoting.clientConfig(InstructorEmail, InstructorPassword));
        writeWizard(QStringLiteral("MOODLE"));
        folder.writeFile(QStringLiteral("Resources/Config.xml"),
                         "<ConfigSettings ShowCourseID=\"False|:\" ShowPublishedCoursesOnly=\"False\" "
                         "ShowSavePasswordOption=\"True\"/>");
        ASSERT_NO_FATAL_FAILURE(plugSimulatedBase());
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        UrlOpener::setHandler({});
        stopApplicationAndBase();
    }

    // The LMS connection, logging in with saved credentials.
    void writeWizard(const QString &type)
    {
        QString connection = QStringLiteral("URL=\"%1\" UserName=\"%2\" Pwd=\"%3\"")
                                 .arg(lms.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("teacher")),
                                      LMSConfig::base64_Encode(QStringLiteral("pass")));
        if (type == QLatin1String("CANVAS"))
            connection = QStringLiteral("URL=\"%1\" ssoKey=\"%2\"").arg(canvas.lmsAddress(), LMSConfig::base64_Encode(CanvasToken));
        if (type == QLatin1String("D2L"))
            connection = QStringLiteral("URL=\"%1\" D2LUseCustomKeys=\"True\" D2LApplicationID=\"%2\" "
                                        "D2LApplicationKey=\"%3\" D2LForceAPIVersion=\"1.2\" D2L_Userid=\"%4\" "
                                        "D2L_Userkey=\"%5\"")
                             .arg(d2l.lmsAddress(), LMSConfig::base64_Encode(D2LApplication.first),
                                  LMSConfig::base64_Encode(D2LApplication.second), LMSConfig::base64_Encode(D2LUser.first),
                                  LMSConfig::base64_Encode(D2LUser.second));
        folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                         QStringLiteral("<Wizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"%1\" %2/></Wizard>")
                             .arg(type, connection)
                             .toUtf8());
    }

    // The web-voting service: the instructor's account with the course, each
    // device answering the live session's poll, and who registered it.
    void serveDevices()
    {
        ASSERT_TRUE(webVoting.listen());
        WebVotingTestServer::Account account;
        account.email = InstructorEmail;
        account.password = InstructorPassword;
        account.courses.append({QStringLiteral("Biology"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        webVoting.addAccount(account);
        for (int i = 0; i < students.size(); ++i) {
            if (!students.at(i).device.isEmpty())
                webVoting.addSimulatedStudent(students.at(i).device, {answerOf(i, liveSession())});
        }
        registerDevices(false);
    }

    // The devices' registrations at the web-voting service, under the
    // students' e-mail IDs or under their IDs in the LMS.
    void registerDevices(bool byUserId)
    {
        for (const Student &s : students) {
            if (!s.device.isEmpty())
                webVoting.addRegisteredStudent(s.device, byUserId ? s.internal : s.email, s.first, s.last, QString());
        }
    }

    // The same course on Canvas (course 6606) and on Desire2Learn (org unit
    // 6606): Canvas gives each name whole and in its parts, Desire2Learn a
    // display name "First Last"; both know each student by its own user ID.
    void serveCanvasAndDesire2Learn()
    {
        ASSERT_TRUE(canvas.listen());
        canvas.setToken(CanvasToken);
        d2l.addApplication(D2LApplication.first, D2LApplication.second);
        d2l.addUser(D2LUser.first, D2LUser.second);
        d2l.setEnrollments({QJsonObject{
            {"OrgUnit", QJsonObject{{"Id", 6606}, {"Code", "BIO-101"}, {"Name", "Biology"},
                                    {"Type", QJsonObject{{"Id", 3}, {"Code", "Course Offering"}, {"Name", "Course Offering"}}}}},
            {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", true}}}}});
        ASSERT_TRUE(d2l.listen());
        QJsonArray enrollments;
        QJsonArray classList;
        for (const Student &s : students) {
            enrollments.append(QJsonObject{
                {"role", "StudentEnrollment"},
                {"user", QJsonObject{{"id", s.internal.toDouble()}, {"sortable_name", s.last + QStringLiteral(", ") + s.first},
                                     {"last_name", s.last}, {"first_name", s.first}, {"sis_user_id", s.internal},
                                     {"sis_login_id", s.email}}}});
            classList.append(QJsonObject{{"Identifier", s.internal}, {"DisplayName", d2lDisplayName(s)},
                                         {"Username", s.email}, {"RoleId", 110}});
        }
        canvas.setCourseEnrollments(QStringLiteral("6606"), enrollments);
        d2l.setClassList(QStringLiteral("6606"), classList);
    }

    static QString d2lDisplayName(const Student &s) { return s.first + QLatin1Char(' ') + s.last; }

    // The registration search knows the remotes that the LMS roster does
    // not, under the students' IDs in the course's LMS (the LMS's own user
    // IDs on Blackboard, Canvas and Desire2Learn, elsewhere the e-mail IDs),
    // and answers them in lower case. Its search for an LMS roster's
    // students (Canvas and Desire2Learn ask it) knows the other remotes.
    void answerRegistrationSearch()
    {
        QMap<QString, QPair<QString, QString>> ids;
        for (const Student &s : students) {
            if (!s.knownToLms)
                ids.insert(s.remote, {s.email, s.internal});
        }
        registrations.setHandler([this, ids](const LocalHttpRequest &request) {
            LocalHttpResponse response;
            response.body = "[]";
            if (request.path.endsWith(QLatin1String("/registration/info/clicker/search"))) {
                QMutexLocker lock(&lmsRegistrationsMutex);
                response.body = lmsRegistrations;
                return response;
            }
            const QString remote = request.query.queryItemValue(QStringLiteral("clickerId")).toUpper();
            if (!ids.contains(remote))
                return response;
            const QString id = searchByUserId ? ids.value(remote).second : ids.value(remote).first;
            response.body = QStringLiteral(R"([{"firstName":"","lastName":"","studentId":"%1","clickerId":"%2"}])")
                                .arg(id, remote.toLower())
                                .toUtf8();
            return response;
        });
    }

    // The class sessions: the earlier ones written by the application's
    // session writer, the latest polled live from the simulated base.
    void holdClassSessions()
    {
        TallyoSettings *settings = application->settings();
        GradebookCourse course(settings, settings->getCurrentCoursePath());
        coursePath = course.coursePath();
        for (int s = 0; s < sessionPlans().size(); ++s) {
            if (sessionPlans().at(s).stamp.isEmpty()) {
                pollLive(s, course.sessionData());
                if (HasFatalFailure())
                    return;
                continue;
            }
            QList<GradebookCourse::Vote> cast;
            for (int i = 0; i < students.size(); ++i) {
                if (votes(i, s))
                    cast.append({students.at(i).remote, answerOf(i, s)});
            }
            course.writeSession(sessionPlans().at(s).stamp, cast);
            nameSession(course.sessionData() + QStringLiteral("/L") + sessionPlans().at(s).stamp
                            + QStringLiteral(".xml"),
                        sessionPlans().at(s).name);
        }
    }

    // A class session polled through the running application: each voter
    // presses a key on a remote, the instructor marks B as correct, closes
    // the toolbar and names the session.
    void pollLive(int session, const QString &sessionData)
    {
        // The session writer left its own session's name in the settings:
        // the class session starts under a fresh one, as at start-up.
        application->settings()->reInit();
        // The new course turned web voting on, which searches for the bases
        // again: a class session starts once they are back.
        auto *sessionButton = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("sessionButton"));
        ASSERT_NE(sessionButton, nullptr);
        ASSERT_TRUE(waitFor([&] { return sessionButton->isEnabled() && active("Idle"); }, BaseTimeoutMs)) << configuration();
        startClassSession();
        if (HasFatalFailure())
            return;
        // Remote number -> key; the devices' answers come from the web-voting service.
        QMap<int, char> keys;
        int devices = 0;
        for (int i = 0; i < students.size(); ++i) {
            if (!votes(i, session))
                continue;
            if (students.at(i).device.isEmpty())
                keys.insert(i + 1, answerOf(i, session).at(0).toLatin1());
            else
                ++devices;
        }
        ASSERT_GT(devices, 0);
        pollRemotes(keys, devices);
        if (HasFatalFailure())
            return;
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        stopPoll();
        if (HasFatalFailure())
            return;
        current->setCorrectAnswer(QStringLiteral("B"));
        const QString sessionName = application->settings()->getSessionName();
        actions->action(ActionList::ActionCloseToolbar)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
        application->screenshot()->waitForSaves();
        nameSession(sessionData + QLatin1Char('/') + sessionName + QStringLiteral(".xml"), sessionPlans().at(session).name);
    }

    // The instructor's name for a session, as the session file keeps it.
    static void nameSession(const QString &path, const QString &name)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QDomDocument document;
        ASSERT_TRUE(document.setContent(file.readAll()));
        file.close();
        document.documentElement().setAttribute(QStringLiteral("ssnn"), name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.toByteArray());
    }

    void openGradebook() { GradebookSteps::openGradebook(application.get(), BaseTimeoutMs); }

    // A reload that the instructor cancels at once. The cancel is seen only
    // while the sessions are still being read, which a small course may
    // outrun; the roster sync that follows must hold either way.
    void cancelReload()
    {
        GradebookWindow *gradebook = application->gradebookWindow();
        QTimer::singleShot(0, gradebook, [gradebook] { gradebook->progressDialog->cancel(); });
        gradebook->updateTableData();
        ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning(); }, BaseTimeoutMs));
    }

    // Sync Roster: the matching window, if it shows, is accepted as offered.
    void syncRoster()
    {
        SyncLMS *sync = application->syncLms();
        bool closed = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto *matching = qobject_cast<WebRegistration *>(QApplication::activeModalWidget())) {
                matchingShown = true;
                matching->acceptButtonClicked();
            } else if (sync->isVisible() && sync->buttonText() == QStringLiteral("Close") && !closed
                       && !sync->detailText().isEmpty()) {
                // Canvas and Desire2Learn show the dialog, with Close, while
                // the roster comes down: it is done once it says how it went.
                rosterDetail = sync->detailText();
                sync->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
                closed = true;
            }
        });
        driver.start(2);
        actions->action(ActionList::ActionGradebookSyncRoster)->trigger();
        ASSERT_TRUE(waitFor([&] { return closed; }, BaseTimeoutMs))
            << sync->headerText().toStdString() << " / " << sync->detailText().toStdString();
        driver.stop();
        GradebookWindow *gradebook = application->gradebookWindow();
        ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning() && gradebook->tableModel->rowCount() > 0; },
                            BaseTimeoutMs));
    }

    // The course's roster file for an LMS type that the plug-in server does
    // not serve, line by line as that LMS's connector (or the LMS's own
    // roster download) writes it.
    void writeRosterFile(unsigned type)
    {
        using RosterFields::csvCell;
        using RosterFields::fillLine;
        QStringList lines;
        QString header;
        for (const Student &s : students) {
            switch (type) {
            case 1: lines << QStringList{csvCell(s.last), csvCell(s.first), csvCell(s.email)}.join(','); break;
            case 2:
                lines << QStringLiteral("\"%1, %2\",%3,%4")
                             .arg(RosterFields::insideQuotes(s.last), RosterFields::firstNameInNameCell(s.first),
                                  csvCell(s.email), csvCell(s.internal));
                break;
            case 3:
                lines << fillLine(BBIntegrator::RosterFile_LineItem, {{QStringLiteral(":last:"), csvCell(s.last)},
                                                                      {QStringLiteral(":first:"), csvCell(s.first)},
                                                                      {QStringLiteral(":studentid:"), csvCell(s.email)}});
                break;
            case 4:
                lines << fillLine(CanvasIntegrator::RosterFile_LineItem,
                                  {{QStringLiteral(":name:"), RosterFields::insideQuotes(s.last) + QStringLiteral(", ")
                                                                  + RosterFields::firstNameInNameCell(s.first)},
                                   {QStringLiteral(":id:"), csvCell(s.internal)},
                                   {QStringLiteral(":userid:"), csvCell(s.internal)},
                                   {QStringLiteral(":loginid:"), csvCell(s.email)}});
                break;
            case 5:
                lines << fillLine(D2LIntegrator::RosterFile_LineItem, {{QStringLiteral(":identifier:"), csvCell(s.internal)},
                                                                       {QStringLiteral(":last:"), csvCell(s.last)},
                                                                       {QStringLiteral(":first:"), csvCell(s.first)},
                                                                       {QStringLiteral(":studentid:"), csvCell(s.email)}});
                break;
            default: break;
            }
        }
        switch (type) {
        case 1: header = QStringLiteral("! Last name, first name, student ID\n"); break;
        case 2: header = QStringLiteral("Name,Login Name,User ID\n"); break;
        case 3: header = BBIntegrator::RosterFile_Header + QLatin1Char('\n'); break;
        case 4: header = CanvasIntegrator::RosterFile_Header; break;
        case 5: header = D2LIntegrator::RosterFile_Header + QLatin1Char('\n'); break;
        default: break;
        }
        QFile file(coursePath + QLatin1Char('/') + LMSManagement::getFileName(type));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write((header + lines.join('\n') + QLatin1Char('\n')).toUtf8());
    }

    // The gradebook read again, after the course's LMS type changed.
    void reloadGradebook()
    {
        GradebookWindow *gradebook = application->gradebookWindow();
        gradebook->updateTableData();
        ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning() && gradebook->tableModel->rowCount() > 0; },
                            BaseTimeoutMs));
    }

    // The course's roster file reads back, through the application's roster
    // reader, into these "surname|first name|student ID" lines.
    void expectRosterReadsBack(unsigned type, QStringList given, const std::string &which) const
    {
        LMSManagement::updateLoanClickerStudentList(coursePath, type);
        QStringList read;
        for (const LMSEntry &entry : LMSManagement::getLoanClickerStudentsList())
            read << QStringList{entry.surname, entry.name, entry.nickname.toLower()}.join('|');
        read.sort();
        given.sort();
        EXPECT_EQ(read.join('\n').toStdString(), given.join('\n').toStdString()) << which;
    }

    // Each session's column in an export's title row, -1 where it is missing.
    static QList<int> sessionColumns(const QStringList &titles)
    {
        QList<int> columns;
        for (const SessionPlan &plan : sessionPlans()) {
            const auto at = std::find_if(titles.begin(), titles.end(),
                                         [&](const QString &t) { return t.startsWith(plan.name + QStringLiteral(" ")); });
            columns << (at == titles.end() ? -1 : int(at - titles.begin()));
        }
        return columns;
    }

    QStringList registryLines() const
    {
        QFile file(coursePath + QStringLiteral("/SessionData/RemoteID.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QList<QStringList> gradebookRows() const { return GradebookSteps::gradebookRows(application.get()); }

    // Export with every session ticked and the options as offered.
    QString exportScores(const QString &name)
    {
        const QString path = folder.filePath(name);
        application->exportSessionData()->setFileChooser([path](QWidget *, const QString &) { return path; });
        EXPECT_TRUE(GradebookSteps::openExportOptions(application.get(), actions.get(), BaseTimeoutMs));
        application->exportServices()->customization()->findChild<QDialogButtonBox *>("buttonBox")
            ->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(waitFor([path] { return QFile::exists(path); }, BaseTimeoutMs));
        return path;
    }

    // Sync Scores: every session, the options as offered, Upload. Before a
    // Desire2Learn upload the instructor is reminded that only students'
    // scores go up, and continues.
    void uploadScores(bool desire2Learn = false)
    {
        UploadDialogsDriver dialogs(application.get());
        DialogAnswerer notice;
        if (desire2Learn)
            notice.answerWhenOffered(QStringLiteral("Continue"));
        actions->action(ActionList::ActionGradebookSyncScores)->trigger();
        ASSERT_TRUE(waitFor([&] { return dialogs.finished(); }, BaseTimeoutMs));
        uploadDetail = dialogs.detail;
        reportRows = dialogs.reportRows;
        ASSERT_TRUE(waitFor([&] { return actions->action(ActionList::ActionGradebookSyncScores)->isEnabled(); },
                            BaseTimeoutMs));
    }

    // Every score an LMS holds: user ID -> session (column, assignment or
    // grade object) name -> points.
    QMap<QString, QMap<QString, double>> heldScores(unsigned type) const
    {
        QMap<QString, QMap<QString, double>> held;
        if (type == 4) {
            for (const QJsonObject &assignment : canvas.assignments(QStringLiteral("6606"))) {
                const QString id = QString::number(qint64(assignment.value(QStringLiteral("id")).toDouble()));
                const QMap<QString, double> scores = canvas.scores(id);
                for (auto it = scores.cbegin(); it != scores.cend(); ++it)
                    held[it.key()].insert(assignment.value(QStringLiteral("name")).toString(), it.value());
            }
            return held;
        }
        if (type == 5) {
            for (const Student &s : students) {
                const QMap<int, double> values = d2l.gradeValues(QStringLiteral("6606"), s.internal);
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    held[s.internal].insert(
                        d2l.gradeObject(QStringLiteral("6606"), it.key()).value(QStringLiteral("Name")).toString(),
                        it.value());
            }
            return held;
        }
        const LmsPluginServer::Gradebook book = lms.gradebook(QStringLiteral("C1"));
        for (auto user = book.cbegin(); user != book.cend(); ++user) {
            for (auto cell = user.value().cbegin(); cell != user.value().cend(); ++cell)
                held[user.key()].insert(cell.key(), cell.value().score);
        }
        return held;
    }

    // Every remote and device registered to its own student, under the
    // e-mail ID or the LMS's own user ID.
    void expectRegistry(bool byUserId, const std::string &which) const
    {
        QStringList lines = registryLines();
        lines.sort();
        QStringList expected;
        for (const Student &s : students) {
            const QString id = byUserId ? s.internal : s.email;
            expected << QStringLiteral("\"#%1\",\"%2\"").arg(s.remote, id);
            if (!s.device.isEmpty())
                expected << QStringLiteral("\"#%1\",\"%2\"").arg(s.device, id);
        }
        expected.sort();
        EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString()) << which;
    }

    // Every report of every session in one format, into destination.
    void runAllReports(const QString &destination, bool html)
    {
        QDir().mkpath(destination);
        opened.clear();
        const QString picked = destination + (html ? QStringLiteral("/Overall_Summary_Report.htm")
                                                   : QStringLiteral("/Overall_Summary_Report.xlsx"));
        const GradebookSteps::ReportsRun run = GradebookSteps::runAllReports(
            actions.get(), destination, html, picked, false, [this] { return !opened.isEmpty(); }, 4 * BaseTimeoutMs);
        EXPECT_TRUE(run.opened);
        EXPECT_TRUE(run.filesChosen);
    }

    void buildSemester()
    {
        passLanguageChoice();
        ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
        createCourse(QStringLiteral("Biology"));
        holdClassSessions();
        application->settings()->setSelectedCourseMapForLms(QStringLiteral("C1|Biology"));
        application->settings()->setLMS(6);
        openGradebook();
        cancelReload();
        syncRoster();
    }

    // What the registration search answers for an LMS roster's students:
    // the remotes the LMS knows, under the IDs the connector sent.
    void answerLmsRegistrationSearch(bool byUserName)
    {
        QJsonArray records;
        for (const Student &s : students) {
            if (s.knownToLms)
                records.append(QJsonObject{{"studentId", byUserName ? s.email : s.internal}, {"clickerId", s.remote}});
        }
        QMutexLocker lock(&lmsRegistrationsMutex);
        lmsRegistrations = QJsonDocument(records).toJson(QJsonDocument::Compact);
    }

    static inline const QString InstructorEmail = QStringLiteral("teacher@x.edu");
    static inline const QString InstructorPassword = QStringLiteral("secret");
    static inline const QString CanvasToken = QStringLiteral("canvas-token");
    static inline const QPair<QString, QString> D2LApplication{QStringLiteral("APPID"), QStringLiteral("appKey123")};
    static inline const QPair<QString, QString> D2LUser{QStringLiteral("U7"), QStringLiteral("key7+/=")};

    QList<Student> students;
    LmsPluginServer lms;
    CanvasTestServer canvas;
    D2LTestServer d2l;
    WebVotingTestServer webVoting;
    LocalHttpsServer registrations;
    QMutex lmsRegistrationsMutex;
    QByteArray lmsRegistrations = "[]";
    QString coursePath;
    bool matchingShown = false;
    std::atomic<bool> searchByUserId{false};
    QString rosterDetail;
    QString uploadDetail;
    QList<QStringList> reportRows;
    QStringList opened;
};

} // namespace

TEST_F(SemesterTest, GradesReachTheRightStudentEverywhere)
{
    buildSemester();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(rosterDetail, QStringLiteral("Student roster downloaded successfully."));

    // Every remote and device is registered to its own student, the searched ones too.
    expectRegistry(false, "MOODLE");

    // The gradebook's rows: name, average, total, performance, participation,
    // then the sessions, the latest first.
    const QList<QStringList> rows = gradebookRows();
    const int sessions = sessionPlans().size();
    for (int i = 0; i < students.size(); ++i) {
        const Student &s = students.at(i);
        const QString name = s.last + QStringLiteral(", ") + s.first;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList &cells) { return cells.value(0) == name; });
        ASSERT_NE(row, rows.end()) << name.toStdString();
        double total = 0;
        for (int session = 0; session < sessions; ++session) {
            const double want = expectedScore(i, session);
            total += qMax(0.0, want);
            EXPECT_EQ(row->value(5 + sessions - 1 - session), want < 0 ? QStringLiteral("Ab") : points(want))
                << name.toStdString() << " session " << session;
        }
        EXPECT_EQ(row->value(2), points(total)) << name.toStdString() << " " << row->join('|').toStdString();
    }

    // Moodle, Sakai and Blackboard on the plug-in server, then Canvas and
    // Desire2Learn: each one's roster, its export layout, its upload.
    const auto oneNameCell = [](const Student &s) {
        return s.last + QStringLiteral(", ") + QString(s.first).replace(',', ';');
    };
    const struct
    {
        unsigned type;
        const char *wizardName;
        QString courseMap;
        QString delimiter;
        // Surname, first name and student ID as the roster reader gives them back.
        std::function<QStringList(const Student &)> roster;
        std::function<QStringList(const Student &)> names; // the export's cells before the scores
        int titlesOnly; // cells that close the export's title row but no student's
    } connections[] = {
        {6, "MOODLE", QStringLiteral("C1|Biology"), QStringLiteral("\t"),
         [](const Student &s) { return QStringList{s.last, s.first, s.email}; },
         [](const Student &s) { return QStringList{s.last, s.first, s.email}; }, 0},
        // One "Last, First" cell cannot carry a comma in the first name: it is shown as ";".
        {7, "SAKAI", QStringLiteral("C1|Biology"), QStringLiteral(","),
         [](const Student &s) { return QStringList{s.last, QString(s.first).replace(',', ';'), s.email}; },
         [&](const Student &s) { return QStringList{s.email, oneNameCell(s)}; }, 0},
        // Blackboard, Canvas and Desire2Learn name each student by its own user ID.
        {3, "BB", QStringLiteral("C1|Biology"), QStringLiteral(","),
         [](const Student &s) { return QStringList{s.last, s.first, s.internal}; },
         [](const Student &s) { return QStringList{s.last, s.first, s.internal}; }, 0},
        {4, "CANVAS", QStringLiteral("6606|Biology"), QStringLiteral(","),
         [](const Student &s) { return QStringList{s.last, QString(s.first).replace(',', ';'), s.internal}; },
         [&](const Student &s) {
             return QStringList{oneNameCell(s), s.internal, QString(), s.internal, QStringLiteral("My Course")};
         },
         2},
        // Desire2Learn gives one display name, "First Last", which its roster
        // splits at the commas it holds, or else at its blanks: the first part
        // is the first name, the second the surname, and the rest is lost.
        {5, "D2L", QStringLiteral("6606|Biology"), QStringLiteral(","),
         [](const Student &s) {
             const QString name = d2lDisplayName(s);
             const QStringList parts = name.indexOf(QLatin1Char(',')) > 0 ? name.split(QLatin1Char(','))
                                                                          : name.split(QLatin1Char(' '));
             return QStringList{parts.value(1).trimmed(), parts.value(0).trimmed(), s.internal};
         },
         [](const Student &s) { return QStringList{s.internal}; }, 0},
    };
    for (const auto &lmsCase : connections) {
        const std::string which = lmsCase.wizardName;
        if (lmsCase.type != 6) {
            const bool byUserId = lmsCase.type == 3 || lmsCase.type == 4 || lmsCase.type == 5;
            searchByUserId = byUserId;
            registerDevices(byUserId);
            answerLmsRegistrationSearch(lmsCase.type == 5);
            // Registrations made under e-mail IDs match no user ID: the course
            // starts such an LMS with none, and Sync Roster makes them from
            // the LMS roster and the registration searches.
            if (byUserId) {
                ASSERT_TRUE(QFile::remove(coursePath + QStringLiteral("/SessionData/RemoteID.csv"))) << which;
                application->gradebookWindow()->updateTableData();
                GradebookWindow *gradebook = application->gradebookWindow();
                ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning(); }, BaseTimeoutMs));
            }
            writeWizard(QString::fromLatin1(lmsCase.wizardName));
            application->settings()->setLMS(lmsCase.type);
            application->settings()->setSelectedCourseMapForLms(lmsCase.courseMap);
            rosterDetail.clear();
            syncRoster();
            if (HasFatalFailure())
                return;
            EXPECT_EQ(rosterDetail, QStringLiteral("Student roster downloaded successfully.")) << which;
            if (byUserId)
                expectRegistry(true, which);
        }

        // The roster file reads back, through the application's roster
        // reader, into the names and IDs the LMS gave.
        QStringList given;
        for (const Student &s : students)
            given << lmsCase.roster(s).join('|');
        expectRosterReadsBack(lmsCase.type, given, which);

        // The export: one row per student, each session's score in its column.
        const QString exportName = QStringLiteral("export-%1.csv").arg(lmsCase.type);
        const QList<QStringList> exported = readByPython(exportScores(exportName), lmsCase.delimiter);
        ASSERT_FALSE(exported.isEmpty()) << which;
        const QStringList titles = exported.first();
        const QList<int> columns = sessionColumns(titles);
        ASSERT_FALSE(columns.contains(-1)) << which << " " << titles.join('|').toStdString();
        for (int i = 0; i < students.size(); ++i) {
            const Student &s = students.at(i);
            const QStringList names = lmsCase.names(s);
            const auto row = std::find_if(exported.begin(), exported.end(), [&](const QStringList &cells) {
                return cells.mid(0, names.size()) == names;
            });
            ASSERT_NE(row, exported.end()) << which << " " << names.join('|').toStdString();
            EXPECT_EQ(row->size(), titles.size() - lmsCase.titlesOnly) << which << " " << row->join('|').toStdString();
            for (int session = 0; session < columns.size(); ++session) {
                const double want = expectedScore(i, session);
                EXPECT_EQ(row->value(columns.at(session)), want < 0 ? QString() : points(want))
                    << which << " " << s.email.toStdString() << " session " << session;
            }
        }

        // The score upload: the LMS holds each student's own scores, nobody else's.
        uploadDetail.clear();
        reportRows.clear();
        // Each plug-in LMS's upload is judged on its own: the scores an
        // earlier one left are gone.
        lms.clearGradebook(QStringLiteral("C1"));
        uploadScores(lmsCase.type == 5);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(uploadDetail, QStringLiteral("Scores uploaded successfully.")) << which << " " << reportRows.size();
        const QMap<QString, QMap<QString, double>> held = heldScores(lmsCase.type);
        for (int i = 0; i < students.size(); ++i) {
            const Student &s = students.at(i);
            QMap<QString, double> want;
            for (int session = 0; session < sessionPlans().size(); ++session) {
                if (expectedScore(i, session) >= 0)
                    want.insert(sessionPlans().at(session).name, expectedScore(i, session));
            }
            const QMap<QString, double> mine = held.value(s.internal);
            EXPECT_EQ(mine, want) << which << " " << s.email.toStdString() << " "
                                  << QStringList(mine.keys()).join('|').toStdString();
        }
        EXPECT_EQ(held.size(), students.size()) << which << " " << QStringList(held.keys()).join('|').toStdString();
    }
}

TEST_F(SemesterTest, ReportsShowEachStudentsScores)
{
    buildSemester();
    if (HasFatalFailure())
        return;
    const int sessions = sessionPlans().size();
    for (const bool html : {false, true}) {
        const QString destination = folder.filePath(html ? QStringLiteral("html") : QStringLiteral("excel"));
        runAllReports(destination, html);
        const QString ext = html ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
        const QString format = html ? "HTML" : "Excel";

        // Student summary: each student's total, performance, participation
        // and session scores, the latest session first.
        const QList<QStringList> summary = tablesOf(destination + QStringLiteral("/Student_Summary_Report") + ext);
        for (int i = 0; i < students.size(); ++i) {
            const Student &s = students.at(i);
            const QStringList row = rowStartingWith(summary, {s.last + QStringLiteral(", ") + s.first, s.email});
            ASSERT_FALSE(row.isEmpty()) << format.toStdString() << " " << s.email.toStdString();
            double total = 0;
            int correct = 0;
            int voted = 0;
            for (int session = 0; session < sessions; ++session) {
                const double want = expectedScore(i, session);
                total += qMax(0.0, want);
                correct += want == 3.0 ? 1 : 0;
                voted += want >= 0 ? 1 : 0;
                EXPECT_EQ(row.value(7 + sessions - 1 - session), want < 0 ? QStringLiteral("Ab") : points(want))
                    << format.toStdString() << " " << s.email.toStdString() << " session " << session;
            }
            // A student who answered from a device has it listed beside the remote.
            const QString ids = s.device.isEmpty() ? QStringLiteral("#") + s.remote
                                                   : QStringLiteral("#%1, #%2").arg(s.remote, s.device);
            const QStringList figures{ids,
                                      QStringLiteral("%1%").arg(qRound(total / (3.0 * sessions) * 100)),
                                      points(total), points(2.0 * correct), points(voted)};
            EXPECT_EQ(row.mid(2, 5), figures) << format.toStdString() << " " << row.join('|').toStdString();
        }

        // Overall summary: each session's responders, possible points and
        // average of those who answered.
        const QList<QStringList> overall = tablesOf(destination + QStringLiteral("/Overall_Summary_Report") + ext);
        for (int session = 0; session < sessions; ++session) {
            const QStringList row = rowStartingWith(overall, {sessionPlans().at(session).name});
            ASSERT_FALSE(row.isEmpty()) << format.toStdString() << " " << sessionPlans().at(session).name.toStdString();
            int voters = 0;
            double sum = 0;
            for (int i = 0; i < students.size(); ++i) {
                const double want = expectedScore(i, session);
                voters += want >= 0 ? 1 : 0;
                sum += qMax(0.0, want);
            }
            const double average = sum / voters / 3.0;
            const QStringList figures = html
                ? QStringList{QString::number(voters), QStringLiteral("1"), points(3),
                              QStringLiteral("%1%").arg(qRound(average * 100))}
                : QStringList{points(voters), points(1), points(3), points(average)};
            EXPECT_EQ(row.mid(2, 4), figures) << format.toStdString() << " " << row.join('|').toStdString();
        }

        // Session reports: a row for each of a student's remotes and devices,
        // with the points of the one that answered that session, (NR) for
        // no answer.
        const QStringList delivered = QDir(destination)
                                          .entryList({QStringLiteral("Session_Report_*") + ext}, QDir::Files);
        ASSERT_EQ(delivered.size(), sessions) << delivered.join('|').toStdString();
        for (int session = 0; session < sessions; ++session) {
            QString stem = sessionPlans().at(session).name;
            stem.replace(QStringLiteral(", "), QStringLiteral("_")).replace(QLatin1Char(' '), QLatin1Char('_'));
            const QStringList named = delivered.filter(QStringLiteral("Session_Report_") + stem + QLatin1Char('_'));
            ASSERT_EQ(named.size(), 1) << stem.toStdString() << " in " << delivered.join('|').toStdString();
            QString path = destination + QLatin1Char('/') + named.first();
            if (html)
                path = destination + QLatin1Char('/') + QFileInfo(named.first()).completeBaseName()
                    + QStringLiteral("_files/sheet1.htm");
            const QList<QStringList> report = tablesOf(path);
            for (int i = 0; i < students.size(); ++i) {
                const Student &s = students.at(i);
                const bool fromDevice = !s.device.isEmpty() && session == liveSession();
                QStringList ids{s.remote};
                if (!s.device.isEmpty())
                    ids << s.device;
                for (const QString &id : ids) {
                    const QStringList row = rowStartingWith(
                        report, {s.last + QStringLiteral(", ") + s.first, s.email, QStringLiteral("#") + id});
                    ASSERT_FALSE(row.isEmpty()) << format.toStdString() << " " << path.toStdString() << " "
                                                << s.email.toStdString() << " #" << id.toStdString();
                    const double want = (id == s.device) == fromDevice ? expectedScore(i, session) : -1;
                    const QStringList cells = want < 0
                        ? QStringList{points(0), points(0), points(0), QStringLiteral("(NR)")}
                        : QStringList{points(want), points(want - 1), points(1), points(want - 1)};
                    EXPECT_EQ(row.mid(3, 4), cells) << format.toStdString() << " " << stem.toStdString() << " "
                                                    << row.join('|').toStdString();
                }
            }
        }
    }
}

TEST_F(SemesterTest, EveryExportLayoutHoldsEachStudentsScores)
{
    buildSemester();
    if (HasFatalFailure())
        return;
    const auto oneNameCell = [](const Student &s) {
        return s.last + QStringLiteral(", ") + QString(s.first).replace(',', ';');
    };
    // Each layout: the roster as its reader gives it back, the cells before
    // the scores, the cells that close the title row but no student's, and
    // the cell of a session the student did not answer.
    const struct
    {
        unsigned type;
        const char *label;
        std::function<QStringList(const Student &)> roster; // surname, first name, student ID
        std::function<QStringList(const Student &)> names;
        int titlesOnly;
        QString noVote;
    } layouts[] = {
        {1, "General", [](const Student &s) { return QStringList{s.last, s.first, s.email}; },
         [](const Student &s) { return QStringList{s.last, s.first, s.email}; }, 0, QStringLiteral("NV")},
        {2, "ANGEL", [](const Student &s) { return QStringList{s.last, QString(s.first).replace(',', ';'), s.email}; },
         [&](const Student &s) { return QStringList{oneNameCell(s), s.email}; }, 0, QStringLiteral("0")},
        {3, "Blackboard", [](const Student &s) { return QStringList{s.last, s.first, s.email}; },
         [](const Student &s) { return QStringList{s.last, s.first, s.email}; }, 0, QString()},
        {4, "Canvas", [](const Student &s) { return QStringList{s.last, QString(s.first).replace(',', ';'), s.email}; },
         [&](const Student &s) { return QStringList{oneNameCell(s), s.internal, QString(), s.email, QStringLiteral("My Course")}; },
         2, QString()},
        {5, "Desire2Learn", [](const Student &s) { return QStringList{s.last, s.first, s.email}; },
         [](const Student &s) { return QStringList{s.email}; }, 0, QString()},
    };
    for (const auto &layout : layouts) {
        const std::string which = layout.label;
        writeRosterFile(layout.type);
        if (HasFatalFailure())
            return;
        application->settings()->setLMS(layout.type);

        QStringList given;
        for (const Student &s : students)
            given << layout.roster(s).join('|');
        expectRosterReadsBack(layout.type, given, which);

        reloadGradebook();
        if (HasFatalFailure())
            return;
        const QString exportName = QStringLiteral("export-%1.csv").arg(layout.type);
        const QList<QStringList> exported = readByPython(exportScores(exportName), QStringLiteral(","));
        ASSERT_FALSE(exported.isEmpty()) << which;
        const QStringList titles = exported.first();
        const QList<int> columns = sessionColumns(titles);
        ASSERT_FALSE(columns.contains(-1)) << which << " " << titles.join('|').toStdString();
        int rows = 0;
        for (const QStringList &row : exported)
            rows += row.value(0).trimmed().isEmpty() || row == titles || row.value(0).contains(QStringLiteral("Points Possible")) ? 0 : 1;
        EXPECT_EQ(rows, students.size()) << which;
        for (int i = 0; i < students.size(); ++i) {
            const Student &s = students.at(i);
            const QStringList names = layout.names(s);
            const auto row = std::find_if(exported.begin(), exported.end(), [&](const QStringList &cells) {
                return cells.mid(0, names.size()) == names;
            });
            ASSERT_NE(row, exported.end()) << which << " " << names.join('|').toStdString();
            EXPECT_EQ(row->size(), titles.size() - layout.titlesOnly) << which << " " << row->join('|').toStdString();
            for (int session = 0; session < columns.size(); ++session) {
                const double want = expectedScore(i, session);
                EXPECT_EQ(row->value(columns.at(session)), want < 0 ? layout.noVote : points(want))
                    << which << " " << s.email.toStdString() << " session " << session;
            }
        }
    }
}
