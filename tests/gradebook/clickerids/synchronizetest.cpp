#include "gradebook/clickerids/clsregistrationdownload.h"
#include "gradebook/clickerids/synchronize.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "registrationfixture.h"
#include "support/gradebookcourse.h"
#include "support/registrationlookup.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>

#include <atomic>

namespace {

const QString kWebId = QStringLiteral("WEBVOTER0001");
const QString kCloudId = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

} // namespace

// Answers the sync's own modal dialogs: Accept on the matching dialog
// (taking the suggested student), Close on the sync dialog once it has
// completed or stopped.
class SyncAnswerer : public QObject
{
public:
    SyncAnswerer(Synchronize *sync, QString rosterChoice = QString())
        : m_sync(sync)
        , m_rosterChoice(std::move(rosterChoice))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList matchedRemotes;
    QStringList suggestions;
    QStringList warnings;
    QStringList informative;
    QString finalText;
    bool closeWhenStopped = false;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        WebRegistration *matching = m_sync->matchingDialog();
        if (modal == matching) {
            matchedRemotes << matching->remoteID;
            QTableWidgetItem *current = matching->rosterTable()->currentItem();
            suggestions << (current ? current->text() : QString());
            matching->findChild<QPushButton *>(QStringLiteral("acceptButton"))->click();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warnings << box->text();
            informative << box->informativeText();
            box->accept();
            return;
        }
        const bool completed =
            m_sync->buttonBox()->button(QDialogButtonBox::Cancel)->text() == QStringLiteral("Close");
        if (modal == m_sync && (completed || (closeWhenStopped && !warnings.isEmpty()))) {
            finalText = m_sync->progressText()->text();
            m_sync->buttonBox()->button(QDialogButtonBox::Cancel)->click();
        }
    }

    Synchronize *m_sync;
    QString m_rosterChoice;
    QTimer m_timer;
};

class SynchronizeTest : public RegistrationFixture
{
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.setLMS(1);
        course = std::make_unique<GradebookCourse>(&settings, folder.filePath(QStringLiteral("Classes/Biology")));
        course->writeSynchronizeCourse(kWebId, kCloudId);
        registrations = {
            {"11111111", "Someone", "Else", "s2"},   // pass 1: the student ID is in the roster
            {"22222222", "Ann", "Lee", "X9"},        // pass 2: two roster students of that name
            {"33333333", "Zed", "Baker", "Z1"},      // pass 3: the surname only
            {"44444444", "Cid", "Cole", ""},         // pass 2: one student of that name
            {"aaaa1111", "Amy", "Adams", "S1"},      // pass 1, received in lower case
        };
        loadWindow();
    }

    // A gradebook window over the course as it now stands.
    void loadWindow()
    {
        window.reset();
        window = std::make_unique<GradebookWindow>(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, &variables, nullptr, GradebookWindowServices{});
        window->setLoadPollIntervalMs(1);
        ASSERT_TRUE(window->loadTableData(true));
        waitFor([this] { return !window->isLoadRunning(); }, 20000);
    }

    void TearDown() override
    {
        sync.reset();
        window.reset();
        RegistrationFixture::TearDown();
    }

    void serveRegistrations(LocalHttpsServer &server)
    {
        const QList<Registration> known = registrations;
        server.setHandler(registrationLookup(known));
    }

    void makeSync()
    {
        sync = std::make_unique<Synchronize>(nullptr, &settings, &variables, window.get());
    }

    // Every remote that voted is registered: a run has no ID to look up.
    void makeSyncWithNothingToWalk()
    {
        window.reset();
        course->writeRemoteIds({});
        course->writeSession(QStringLiteral("1309231102"), {});
        loadWindow();
        makeSync();
    }

    QStringList remoteIdLines() const
    {
        const QString text = QString::fromUtf8(
            folder.readFile(QStringLiteral("Classes/Biology/SessionData/RemoteID.csv")));
        QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        lines.sort();
        return lines;
    }

    std::unique_ptr<GradebookCourse> course;
    QList<Registration> registrations;
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Synchronize> sync;
};

TEST_F(SynchronizeTest, TheSyncActionRegistersEveryPassThroughTheService)
{
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true")); // web-voting IDs answered at once
    settings.setMobileTab(false);                                 // cloud IDs answered at once
    LocalHttpsServer server;
    serveRegistrations(server);
    ASSERT_TRUE(server.listen());
    useService(server);
    makeSync();
    ASSERT_EQ(window->getUniqueUnRegisteredList().size(), 7);

    SyncAnswerer answerer(sync.get());
    sync->displaySynchronizeWindow();

    EXPECT_EQ(answerer.finalText, QStringLiteral("Synchronization complete. 5 records were updated."));
    EXPECT_EQ(answerer.matchedRemotes, (QStringList{"22222222", "33333333"}));
    EXPECT_EQ(answerer.suggestions, (QStringList{"Ann Lee (S3)", "Bob Baker (S2)"}));
    EXPECT_EQ(remoteIdLines(), (QStringList{"\"#11111111\",\"s2\"", "\"#1A2B3C4D\",\"s1\"", "\"#22222222\",\"s3\"",
                                            "\"#33333333\",\"s2\"", "\"#44444444\",\"s5\"",
                                            "\"#AAAA1111\",\"s1\""}));
    // Closing after the end reloads the gradebook: only the web-voting and
    // cloud IDs are still unregistered.
    ASSERT_TRUE(waitFor([this] { return !window->isLoadRunning(); }, 20000));
    EXPECT_EQ(window->getUniqueUnRegisteredList(), (QStringList{kWebId, kCloudId}));
}

TEST_F(SynchronizeTest, AnLmsAddressUsesTheTextRoute)
{
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true"));
    LocalHttpsServer lms(LocalHttpsServer::Mode::PlainHttp);
    lms.setHandler([](const LocalHttpRequest &request) {
        LocalHttpResponse response;
        response.contentType = "text/plain";
        if (request.query.queryItemValue(QStringLiteral("id")) == QStringLiteral("11111111"))
            response.body = "x\t11111111\tBob\tBaker\tS2\r\n";
        return response;
    });
    ASSERT_TRUE(lms.listen());
    settings.setLMSWebAddress(QStringLiteral("SQL") + lms.baseUrl().toString() + QStringLiteral("/reg?id="));
    makeSync();
    SyncAnswerer answerer(sync.get());
    sync->displaySynchronizeWindow();
    EXPECT_EQ(answerer.finalText, QStringLiteral("Synchronization complete. 1 records were updated."));
    EXPECT_TRUE(remoteIdLines().contains(QStringLiteral("\"#11111111\",\"s2\"")));
    EXPECT_EQ(lms.requests().size(), 5);
}

// The third lookup fails: the warning, then the dialog stays as it was, on
// its progress and its Cancel button, with nothing more to say.
TEST_F(SynchronizeTest, AFailedLookupStopsTheWalk)
{
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true"));
    LocalHttpsServer lms(LocalHttpsServer::Mode::PlainHttp);
    std::atomic<int> requests{0};
    lms.setHandler([&requests](const LocalHttpRequest &request) {
        LocalHttpResponse response;
        response.contentType = "text/plain";
        if (++requests == 3) {
            // A redirect out of http ends the lookup as a failure.
            response.status = 302;
            response.headers.append(qMakePair(QByteArray("Location"), QByteArray("ftp://127.0.0.1/reg")));
        } else if (request.query.queryItemValue(QStringLiteral("id")) == QStringLiteral("11111111")) {
            response.body = "x\t11111111\tBob\tBaker\tS2\r\n";
        }
        return response;
    });
    ASSERT_TRUE(lms.listen());
    settings.setLMSWebAddress(QStringLiteral("SQL") + lms.baseUrl().toString() + QStringLiteral("/reg?id="));
    makeSync();
    SyncAnswerer answerer(sync.get());
    answerer.closeWhenStopped = true;
    sync->displaySynchronizeWindow();

    ASSERT_EQ(answerer.warnings.size(), 1);
    EXPECT_TRUE(answerer.warnings.first().startsWith(QStringLiteral("Failed to get student registration for Tallyo ID ")));
    EXPECT_TRUE(answerer.informative.first().isEmpty());
    // Two registration lookups went through before it, and perhaps IDs of
    // the routes that answer without the service.
    const int done = sync->progressBar()->value();
    EXPECT_GE(done, 2);
    EXPECT_EQ(answerer.finalText, QStringLiteral("Student %1 of 7").arg(done));
    EXPECT_FALSE(sync->walkingLabel()->isHidden());
    EXPECT_FALSE(sync->progressBar()->isHidden());
    EXPECT_EQ(sync->buttonBox()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(sync->isSyncCompleted());
    EXPECT_EQ(requests, 3) << "no lookup after the failed one";
}

TEST_F(SynchronizeTest, NothingToWalkCompletesAtOnce)
{
    makeSyncWithNothingToWalk();
    SyncAnswerer answerer(sync.get());
    sync->displaySynchronizeWindow();
    EXPECT_EQ(answerer.finalText, QStringLiteral("Synchronization complete. 0 records were updated."));
    EXPECT_EQ(sync->buttonBox()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Close"));
}

// The title and the walking text are set once, when the dialog is built, on
// one line each in a dialog of fixed size: a run after a switch to Portuguese
// shows them as they were, while the texts the run itself sets are
// Portuguese.
TEST_F(SynchronizeTest, TitleAndWalkingTextAreSetOnceWhenTheDialogIsBuilt)
{
    makeSyncWithNothingToWalk();
    const QString title = QStringLiteral("Synchronize");
    const QString walking = QStringLiteral("Synchronizing student Tallyo remote and Tallyo NIMBO registrations...");
    EXPECT_EQ(sync->windowTitle(), title);
    EXPECT_EQ(sync->walkingLabel()->text(), walking);
    EXPECT_FALSE(sync->walkingLabel()->wordWrap());
    EXPECT_FALSE(sync->progressText()->wordWrap());
    EXPECT_EQ(sync->minimumSize(), sync->maximumSize());
    const QSize built = sync->size();

    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // The switch's language-change events, as they come before a later run.
    QCoreApplication::processEvents();
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != sync.get())
            return;
        closer.stop();
        shown << sync->windowTitle() << sync->walkingLabel()->text() << sync->progressText()->text()
              << sync->buttonBox()->button(QDialogButtonBox::Cancel)->text();
        sync->reject();
    });
    closer.start(5);
    sync->displaySynchronizeWindow();
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_EQ(shown, (QStringList{title, walking, QStringLiteral("Sincronização concluída. 0 registros foram atualizados."),
                                  QStringLiteral("Fechar")}));
    EXPECT_EQ(sync->size(), built);
}

// Hundreds of IDs answered at once never nest one lookup inside another.
TEST_F(SynchronizeTest, LookupsAnsweredAtOnceStartFromTheEventLoop)
{
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true"));
    QList<GradebookCourse::Vote> votes;
    for (int i = 0; i < 400; ++i)
        votes.append({QStringLiteral("WEB%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("B")});
    window.reset();
    course->writeSession(QStringLiteral("1309231102"), votes);
    loadWindow();
    makeSync();

    // Nested lookups would put each handler further down the stack.
    quintptr lowest = ~quintptr(0);
    quintptr highest = 0;
    int answers = 0;
    QObject probe;
    QObject::connect(sync->registrationClient(), &ClsRegistrationDownload::downloadRegistrationDone, &probe, [&] {
        // The frame's own address: a local may live off the stack (sanitizer
        // builds keep locals in a heap-backed fake stack).
        const quintptr at = quintptr(__builtin_frame_address(0));
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        ++answers;
    });
    SyncAnswerer answerer(sync.get());
    sync->displaySynchronizeWindow();
    EXPECT_EQ(answerer.finalText, QStringLiteral("Synchronization complete. 0 records were updated."));
    EXPECT_EQ(answers, 400);
    EXPECT_LT(highest - lowest, quintptr(16 * 1024));
}
