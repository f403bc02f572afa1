#include "rawtlsserver.h"
#include "settings/tallyovariables.h"
#include "support/localhttpsserver.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "updater/iupdater.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updaterguiform.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace UpdaterTestKit;

namespace {

// Appended to a server's base URL; expectFailure checks that no file named like its last segment
// is left in the working folder.
const QString PackagePath = QStringLiteral("/tyo7files/packages/tallyo-7.14.0.tar.gz");

// Counts the installs the downloader starts instead of running them.
class CountingUpdater final : public IUpdater
{
public:
    explicit CountingUpdater(TallyoVariables *variables)
        : IUpdater(nullptr, variables)
    {
    }
    bool isScorvelRunning() override { return false; }
    void run() override
    {
        ++runs;
        // The package name resolves against the current directory, which the updater's constructor
        // set to the working folder.
        packageAtRun = readFile(QDir::current().absoluteFilePath(getPackageName()));
    }
    void postInstallation() override
    {
        ++cleanUps;
        // The base clean-up still runs; only the count is added.
        IUpdater::postInstallation();
    }
    int runs = 0;
    int cleanUps = 0;
    QByteArray packageAtRun;
};

QByteArray packageBytes()
{
    QByteArray bytes;
    // 300000 deterministic bytes, large enough to arrive over several reads and shown as 0.3 MB by
    // the progress label.
    for (int i = 0; i < 300000; ++i)
        bytes.append(char((i * 31) % 256));
    return bytes;
}

class UpdateDownloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ample space, so the disk check never holds back an offer.
        variables.freeDiskSpace = 100000000;
        updater = std::make_unique<CountingUpdater>(&variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        gui = std::make_unique<UpdaterGUI>(updater.get(), downloader.get(), &variables);
        gui->show();
    }

    void TearDown() override
    {
        downloader->abortDownload();
        gui.reset();
        downloader.reset();
        updater.reset();
    }

    void offer(const QUrl &server, const QString &url)
    {
        downloader->setServer(server);
        Descriptor d;
        d.url = url;
        gui->setReadyForInfo(descriptorXml(d));
    }

    void serve(LocalHttpsServer &server, int status = 200, const QByteArray &body = packageBytes(),
               const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        // Every request gets the same reply.
        server.setHandler([status, body, headers](const LocalHttpRequest &) {
            LocalHttpResponse response;
            response.status = status;
            response.contentType = "application/gzip";
            response.body = body;
            response.headers = headers;
            return response;
        });
        ASSERT_TRUE(server.listen());
    }

    // Starts the download and expects the update-failure dialog, answered
    // with Cancel; the attempt then ends.
    void expectFailure(const char *what)
    {
        TitledAnswerer answerer;
        answerer.answer(QStringLiteral("Update error"), QStringLiteral("Cancel"));
        QSignalSpy ended(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
        gui->form()->updateButton->click();
        // Cancel on the update-failure dialog ends the attempt by triggering CancelEntry; up to 20
        // seconds are allowed.
        EXPECT_TRUE(waitFor([&] { return ended.count() > 0; }, 20000)) << what;
        EXPECT_EQ(answerer.seenTitles(), QStringList{QStringLiteral("Update error")}) << what;
        // Whatever the failure, no install starts and no package is left behind.
        EXPECT_EQ(updater->runs, 0) << what;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("tallyo-7.14.0.tar.gz")))) << what;
        EXPECT_FALSE(downloader->isDownloading());
        EXPECT_EQ(gui->form()->title->text(), QStringLiteral("Checking for available updates ...")) << what;
    }

    TempWorkingFolder folder;
    TallyoVariables variables;
    std::unique_ptr<CountingUpdater> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
    std::unique_ptr<UpdaterGUI> gui;
};

TEST_F(UpdateDownloadManagerTest, SavesACompletePackageAndInstalls)
{
    LocalHttpsServer server;
    serve(server);
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    gui->form()->updateButton->click();
    // The button changes as soon as the download starts, before any data arrives.
    EXPECT_EQ(gui->form()->updateButton->text(), QStringLiteral("Downloading ..."));
    ASSERT_TRUE(waitFor([this] { return updater->runs == 1; }, 20000));
    EXPECT_EQ(updater->packageAtRun, packageBytes());
    EXPECT_EQ(gui->form()->updateButton->text(), QStringLiteral("Installing ..."));
    EXPECT_EQ(gui->form()->progressBar->value(), 100);
    // 300000 of 300000 bytes gives 100, shown as 0.3 of 0.3 MB.
    EXPECT_EQ(gui->form()->progressBarLabel->text(), QStringLiteral("[0.3 MB/ 0.3 MB]"));
    const QList<LocalHttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().path, PackagePath);
    // The request carries the application's name and running version as its user agent.
    EXPECT_EQ(requests.first().headers.value("user-agent"), QByteArray("tallyo 7.13.0"));
    // postInstallation is not called when the download leads to an install.
    EXPECT_EQ(updater->cleanUps, 0);
}

TEST_F(UpdateDownloadManagerTest, ASecondDownloadSavesOnceAndInstallsOnce)
{
    LocalHttpsServer server;
    serve(server);
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    // Each round must save and install exactly once, so a finished download does not block a
    // second one.
    for (int round = 1; round <= 2; ++round) {
        downloader->startDownloadUpdate();
        downloader->startDownloadUpdate();  // ignored while one runs
        ASSERT_TRUE(waitFor([&] { return updater->runs == round; }, 20000));
        // Gives a stray second download time to reach run() before the counts are checked.
        QTest::qWait(50);
        EXPECT_EQ(updater->runs, round);
        EXPECT_EQ(server.requests().size(), round);
    }
}

TEST_F(UpdateDownloadManagerTest, ErrorStatusesAndRedirects)
{
    // Error statuses, redirects to the same server or to another port, and a partial-content reply
    // all count as failures; the body is never the package.
    const struct {
        int status;
        QList<QPair<QByteArray, QByteArray>> headers;
    } cases[] = {
        {404, {}},
        {500, {}},
        {302, {{"Location", "/tyo7files/packages/other/tallyo-7.14.0.tar.gz"}}},
        {301, {{"Location", "https://127.0.0.1:1/tallyo-7.14.0.tar.gz"}}},
        {206, {}},
    };
    for (const auto &c : cases) {
        LocalHttpsServer server;
        serve(server, c.status, "<html>not the package</html>", c.headers);
        offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
        expectFailure(QByteArray::number(c.status).constData());
        // A redirect's Location is never requested.
        EXPECT_EQ(server.requests().size(), 1);  // no redirect followed
    }
}

TEST_F(UpdateDownloadManagerTest, BrokenTransfers)
{
    // Declares 100000 bytes but sends 5000 and closes, so the transfer ends short of its declared
    // length.
    const QByteArray shortBody =
        "HTTP/1.1 200 OK\r\nContent-Type: application/gzip\r\nContent-Length: 100000\r\n\r\n" + packageBytes().left(5000);
    // Drop aborts the connection as soon as the request head arrives, so no reply comes at all.
    const struct {
        const char *name;
        RawTlsServer::Behaviour behaviour;
        QByteArray answer;
    } cases[] = {
        {"cut short", RawTlsServer::Behaviour::SendThenClose, shortBody},
        {"dropped", RawTlsServer::Behaviour::Drop, QByteArray()},
    };
    for (const auto &c : cases) {
        RawTlsServer server(c.behaviour, c.answer);
        ASSERT_TRUE(server.isListening());
        offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
        expectFailure(c.name);
    }
}

TEST_F(UpdateDownloadManagerTest, RefusedAddressesAndNamesAreNeverRequested)
{
    LocalHttpsServer server;
    serve(server);
    const QString base = server.baseUrl().toString();
    // Port 1, or 2 if the server happens to have port 1, so it never matches the server.
    const QString otherPort = QStringLiteral("https://127.0.0.1:%1").arg(server.port() == 1 ? 2 : 1);
    // Each URL differs from an acceptable one in one way: scheme, host name, port, a path with no
    // file, an encoded ../ in the file name, file names or an extension the downloader refuses, or
    // no URL at all.
    const QStringList urls = {
        QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + PackagePath,
        QStringLiteral("https://localhost:%1").arg(server.port()) + PackagePath,
        otherPort + PackagePath,
        base + QStringLiteral("/tyo7files/packages/"),
        base + QStringLiteral("/tyo7files/packages/..%2Fx.tar.gz"),
        base + QStringLiteral("/tyo7files/packages/MyCourses.tar.gz"),
        base + QStringLiteral("/tyo7files/packages/-tallyo.tar.gz"),
        base + QStringLiteral("/tyo7files/packages/tallyo-7.14.0.zip"),
        QStringLiteral("ftp://127.0.0.1") + PackagePath,
        QString(),
    };
    for (const QString &url : urls) {
        offer(server.baseUrl(), url);
        expectFailure(url.toUtf8().constData());
    }
    // Every URL was refused before any request was sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateDownloadManagerTest, UntrustedCertificateFails)
{
    // The client does not trust this server's certificate, so the handshake fails before the
    // server records a request.
    LocalHttpsServer server(LocalHttpsServer::Mode::HttpsUntrusted);
    serve(server);
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    expectFailure("untrusted");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateDownloadManagerTest, FullDiskFails)
{
    LocalHttpsServer server;
    serve(server);
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    // A file-size limit stands in for a full disk: writes past it fail.
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ is ignored so that a write past the limit fails instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    // 65536 bytes, well under the 300000-byte package; the limit and the handler are restored
    // afterwards.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    expectFailure("full disk");
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    // No partial package, hidden or not, is left behind.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*tallyo*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UpdateDownloadManagerTest, CancelIsSilent)
{
    // The silent server never replies, so the download stays in progress until cancelled.
    RawTlsServer server(RawTlsServer::Behaviour::Silent);
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Update error"), QStringLiteral("Cancel"));
    gui->form()->updateButton->click();
    // Cancels only once the request has reached the server.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }, 20000));
    gui->form()->cancelButton->click();
    EXPECT_FALSE(downloader->isDownloading());
    // Gives any late error signal time to bring up a dialog.
    QTest::qWait(200);
    EXPECT_TRUE(answerer.seenTitles().isEmpty());
    EXPECT_EQ(updater->runs, 0);
    // Cancelling cleans up exactly once through postInstallation.
    EXPECT_EQ(updater->cleanUps, 1);
    EXPECT_EQ(gui->form()->updateButton->text(), QStringLiteral("Update"));
    downloader->abortDownload();  // nothing in progress: nothing happens
    EXPECT_EQ(updater->cleanUps, 1);
}

TEST_F(UpdateDownloadManagerTest, TryAgainDownloadsAgain)
{
    LocalHttpsServer server;
    int calls = 0;
    server.setHandler([&calls](const LocalHttpRequest &) {
        LocalHttpResponse response;
        // The first request gets 503, every later one 200.
        response.status = ++calls == 1 ? 503 : 200;
        response.body = packageBytes();
        return response;
    });
    ASSERT_TRUE(server.listen());
    offer(server.baseUrl(), server.baseUrl().toString() + PackagePath);
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Update error"), QStringLiteral("Try Again"));
    gui->form()->updateButton->click();
    ASSERT_TRUE(waitFor([this] { return updater->runs == 1; }, 20000));
    // Try Again sends a second request, and its package is the one installed.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(updater->packageAtRun, packageBytes());
}

} // namespace
