// The gradebook's Sync action in the running application: unregistered
// remotes are looked up at the registration service, a web-voting ID at the
// web-voting service, and the matches land in "RemoteID.csv"; then the same
// through an LMS web address that forwards, and a service whose certificate
// nobody trusts.
#include "applicationfixture.h"
#include "gradebook/clickerids/synchronize.h"
#include "gradebook/window/gradebookwindow.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"
#include "support/localhttpsserver.h"
#include "support/registrationlookup.h"
#include "support/webvotingtestserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

const QString kWebId = QStringLiteral("0ABCDEF12345");
const QString kCloudId = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

class SynchronizeApplicationTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(webVoting.listen());
        WebVotingTestServer::Account account;
        account.email = QStringLiteral("ada@example.edu");
        account.password = QStringLiteral("secret");
        account.courses.append({QStringLiteral("Biology"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        webVoting.addAccount(account);
        webVoting.addRegisteredStudent(kWebId, QStringLiteral("S4"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                       QString());
        serveRegistrations();
        ASSERT_TRUE(registry.listen());

        prepareFolder();
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"),
                         webVoting.clientConfig(account.email, account.password));
        // Cloud polling off, so web-voting IDs go to the web-voting service.
        setGlobal(QStringLiteral("enabled"), QStringLiteral("false"));
        useRegistrationService(registry.port());
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
    }

    void TearDown() override { application.reset(); }

    // Replaces one NIMBO element's text in the global settings file (adds it when missing).
    void setGlobal(const QString &element, const QString &value)
    {
        QString text = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        const int group = text.indexOf(QStringLiteral("<NIMBO>"));
        ASSERT_GE(group, 0);
        const QRegularExpression pattern(QStringLiteral("<%1>[^<]*</%1>").arg(element));
        const QString replacement = QStringLiteral("<%1>%2</%1>").arg(element, value);
        const QRegularExpressionMatch found = pattern.match(text, group);
        if (found.hasMatch())
            text.replace(found.capturedStart(), found.capturedLength(), replacement);
        else
            text.insert(group + 7, replacement);
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), text.toUtf8());
    }

    void useRegistrationService(quint16 port)
    {
        setGlobal(QStringLiteral("registrationHost"), QStringLiteral("127.0.0.1:%1").arg(port));
        setGlobal(QStringLiteral("registrationSecure"), QStringLiteral("true"));
    }

    void serveRegistrations()
    {
        const QList<Registration> known = {
            {"11111111", "Someone", "Else", "s2"}, // the student ID is in the roster
            {"22222222", "Ann", "Lee", "X9"},      // two roster students of that name
            {"33333333", "Zed", "Baker", "Z1"},    // the surname only
            {"44444444", "Cid", "Cole", ""},       // one student of that name
            {"aaaa1111", "Amy", "Adams", "S1"},    // received in lower case
        };
        registry.setHandler(registrationLookup(known));
    }

    void openGradebook()
    {
        passLanguageChoice();
        createCourse(QStringLiteral("Biology"));
        TallyoSettings *settings = application->settings();
        settings->setMobileTab(false); // cloud IDs are answered at once
        course = std::make_unique<GradebookCourse>(settings, settings->getCurrentCoursePath());
        course->writeSynchronizeCourse(kWebId, kCloudId);
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        GradebookWindow *gradebook = application->gradebookWindow();
        ASSERT_TRUE(waitFor([this] { return active("StateGradebookWinShown"); }, BaseTimeoutMs)) << configuration();
        ASSERT_TRUE(waitForLoad());
        ASSERT_EQ(gradebook->getUniqueUnRegisteredList().size(), 7);
    }

    bool waitForLoad()
    {
        GradebookWindow *gradebook = application->gradebookWindow();
        return waitFor([gradebook] { return gradebook->isVisible() && !gradebook->isLoadRunning(); },
                       BaseTimeoutMs);
    }

    // Adds a session whose voters are the given remotes, and reloads the gradebook.
    void addVoters(const QString &stamp, const QStringList &remotes)
    {
        QList<GradebookCourse::Vote> votes;
        for (const QString &remote : remotes)
            votes.append({remote, QStringLiteral("A")});
        course->writeSession(stamp, votes);
        application->gradebookWindow()->updateTableData();
        ASSERT_TRUE(waitForLoad());
    }

    // Clicks Sync in the gradebook's toolbar and waits until its dialog is
    // gone again; returns its last progress text.
    QString runSync()
    {
        Synchronize *sync = application->synchronize();
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown, sync] { shown = shown || sync->isVisible(); });
        watch.start(1);
        actions->action(ActionList::ActionGradebookSync)->trigger();
        const bool ended = waitFor([&shown, sync] { return shown && !sync->isVisible(); }, BaseTimeoutMs);
        EXPECT_TRUE(ended) << "the sync dialog did not come and go";
        return sync->progressText()->text();
    }

    // The registry's lines, sorted, one text for readable failures.
    std::string remoteIdLines() const
    {
        QFile file(course->sessionData() + QStringLiteral("/RemoteID.csv"));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes.constData(), bytes.size());
        QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        return sorted(lines);
    }

    static std::string sorted(QStringList lines)
    {
        lines.sort();
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    WebVotingTestServer webVoting;
    LocalHttpsServer registry;
    std::unique_ptr<GradebookCourse> course;
};

} // namespace

TEST_F(SynchronizeApplicationTest, SyncRegistersTheVotersOfEveryRoute)
{
    openGradebook();
    if (HasFatalFailure())
        return;
    GradebookWindow *gradebook = application->gradebookWindow();

    // The service's answers for the remotes, the web-voting service's for
    // the web-voting ID; two are matched by hand, taking the suggestion.
    DialogAnswerer answerer;
    answerer.answerWhenOffered(QStringLiteral("Accept"));
    answerer.answerWhenOffered(QStringLiteral("Accept"));
    answerer.answerWhenOffered(QStringLiteral("Close"));
    EXPECT_EQ(runSync().toStdString(), "Synchronization complete. 6 records were updated.");
    EXPECT_EQ(answerer.answeredCount(), 3);
    EXPECT_EQ(answerer.seenTexts().mid(0, 2),
              (QStringList{"Synchronize Web Registrations", "Synchronize Web Registrations"}));
    const QStringList firstRun = {"\"#11111111\",\"s2\"", "\"#1A2B3C4D\",\"s1\"", "\"#22222222\",\"s3\"",
                                  "\"#33333333\",\"s2\"", "\"#44444444\",\"s5\"", "\"#AAAA1111\",\"s1\"",
                                  "\"#0ABCDEF12345\",\"s4\""};
    EXPECT_EQ(remoteIdLines(), sorted(firstRun));
    EXPECT_EQ(registry.requests().size(), 5);
    EXPECT_EQ(webVoting.callCount(QStringLiteral("GetRegisteredForClickerMAC")), 1);
    // Closing after the end reloads the gradebook: only the cloud ID is left.
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(sorted(gradebook->getUniqueUnRegisteredList()), kCloudId.toStdString());
    EXPECT_TRUE(gradebook->isVisible());
    EXPECT_TRUE(active("StateGradebookWinShown"));

    // An LMS web address: the text route, whose first page forwards.
    LocalHttpsServer lms(LocalHttpsServer::Mode::PlainHttp);
    ASSERT_TRUE(lms.listen());
    const QString lmsBase = lms.baseUrl().toString();
    lms.setHandler([lmsBase](const LocalHttpRequest &request) {
        LocalHttpResponse response;
        response.contentType = "text/html";
        const QString id = request.query.queryItemValue(QStringLiteral("id"));
        if (request.path == QLatin1String("/reg")) {
            response.headers.append({"Location", (lmsBase + QStringLiteral("/moved?id=") + id).toUtf8()});
            response.body = "<html><a href=\"moved\">moved</a></html>";
        } else if (id == QLatin1String("55555555")) {
            response.contentType = "text/plain";
            response.body = "x\t55555555\tBob\tBaker\tS2\r\n";
        } else {
            response.contentType = "text/plain";
        }
        return response;
    });
    application->settings()->setLMSWebAddress(QStringLiteral("SQL") + lmsBase + QStringLiteral("/reg?id="));
    addVoters(QStringLiteral("1310011102"), {QStringLiteral("55555555"), QStringLiteral("66666666")});
    ASSERT_EQ(gradebook->getUniqueUnRegisteredList().size(), 3);
    answerer.answerWhenOffered(QStringLiteral("Close"));
    EXPECT_EQ(runSync().toStdString(), "Synchronization complete. 1 records were updated.");
    QStringList secondRun = firstRun;
    secondRun << QStringLiteral("\"#55555555\",\"s2\"");
    EXPECT_EQ(remoteIdLines(), sorted(secondRun));
    QStringList paths;
    for (const LocalHttpRequest &request : lms.requests())
        paths << request.path + QLatin1Char('?') + request.query.toString();
    EXPECT_EQ(sorted(paths), "/moved?id=55555555\n/moved?id=66666666\n/reg?id=55555555\n/reg?id=66666666");
    ASSERT_TRUE(waitForLoad());

    // A registration service nobody trusts: the walk stops at its first
    // remote with the failure message, even with certificate errors "ignored".
    application->settings()->setLMSWebAddress(QString());
    application->settings()->setIgnoreRegSslError(true);
    LocalHttpsServer untrusted(LocalHttpsServer::Mode::HttpsUntrusted);
    untrusted.setHandler([](const LocalHttpRequest &) {
        LocalHttpResponse response;
        response.body = R"([{"clickerId":"77777777","firstName":"Bob","lastName":"Baker","studentId":"S2"}])";
        return response;
    });
    ASSERT_TRUE(untrusted.listen());
    useRegistrationService(untrusted.port());
    addVoters(QStringLiteral("1310021102"), {QStringLiteral("77777777")});
    answerer.answerWhenOffered(QStringLiteral("OK"));
    // The dialog stays on its progress, with its Cancel button.
    answerer.answerWhenOffered(QStringLiteral("Cancel"));
    const int seenBefore = answerer.seenTexts().size();
    const QString stopped = runSync();
    ASSERT_EQ(answerer.seenTexts().size(), seenBefore + 2);
    const QString warning = answerer.seenTexts().at(seenBefore);
    EXPECT_TRUE(warning.contains(QStringLiteral("Failed to get student registration for Tallyo ID "))) << warning.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Student \\d+ of \\d+$")).match(stopped).hasMatch())
        << stopped.toStdString();
    EXPECT_FALSE(application->synchronize()->isSyncCompleted());
    EXPECT_EQ(remoteIdLines(), sorted(secondRun));
    EXPECT_TRUE(untrusted.requests().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("errorlog.txt")))
                    .contains(QStringLiteral("ClsRegistrationDownload::ignoreSslErrors(): error=")));
}
