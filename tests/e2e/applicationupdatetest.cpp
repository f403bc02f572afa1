// The update from the instructor's side, on a copy of an installed working
// folder: "Check for Update" asks the local update server, the dialog shows
// the new version, "Update" downloads and installs it, and the next start
// cleans up. Broken packages roll back and "Try Again" then installs.
#include "applicationfixture.h"
#include "../updater/updatertestkit.h"
#include "app/states/stateupdater.h"
#include "support/localhttpsserver.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updaterguiform.h"
#include "updater/updatermac.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMutex>
#include <QTemporaryDir>

using namespace UpdaterTestKit;

namespace {

// Request paths the local server answers: the update descriptor and the package it points to.
// answer() compares paths exactly, so any other path gets 404.
const QString PackagePath = QStringLiteral("/tyo7files/packages/tallyo-7.14.0.tar.gz");
const QString DescriptorPath = QStringLiteral("/tyo7files/tallyo/QA/tallyo-QA-117.xml");

// What a folder holds: each entry with its kind and content.
QMap<QString, QByteArray> snapshot(const QString &root, const QStringList &skip = {})
{
    // Keys are paths relative to root, so snapshots of two different roots compare equal when
    // their trees match. Values hold the kind: "dir", "link " plus the target, or the SHA-1 hex of
    // the content with " x" added for executables, so a lost executable bit also shows as a
    // difference.
    QMap<QString, QByteArray> entries;
    // Hidden and system entries are included so that dot-files left by an install are seen;
    // NoDotAndDotDot keeps "." and ".." out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        // skip is matched only against the first path component, so skipping "updateFlag" drops
        // that entry and everything under it, while "Archive/newVersion" could only be dropped by
        // skipping all of "Archive".
        if (skip.contains(relative.section(QLatin1Char('/'), 0, 0)))
            continue;
        // Links are tested before isDir, which follows a link to a folder; recording the target
        // instead of the content makes a link that leads out of the tree show as its own entry.
        if (info.isSymLink())
            entries.insert(relative, "link " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            entries.insert(relative, "dir");
        else
            entries.insert(relative, QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha1).toHex()
                                         + (info.isExecutable() ? " x" : ""));
    }
    return entries;
}

QMap<QString, QByteArray> under(const QMap<QString, QByteArray> &all, const QString &prefix)
{
    // Keeps only entries strictly below prefix and cuts off the prefix and its slash, e.g.
    // "tallyo.app/Contents/MacOS/tallyo" under "tallyo.app" becomes "Contents/MacOS/tallyo", so
    // bundles at two places can be compared directly.
    QMap<QString, QByteArray> part;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key().startsWith(prefix + QLatin1Char('/')))
            part.insert(it.key().mid(prefix.size() + 1), it.value());
    return part;
}

// The ways brokenPackage() spoils the served package; each one must make the install fail and roll
// back.
enum class Broken { Truncated, NoQuickStart, CannotStart, ParentEntry, LinkOut };

class ApplicationUpdateTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        // root must be set before installBundle() and the writes below, because path() builds
        // every location on it.
        root = QDir(folder.path()).absolutePath();
        installBundle();
        // These 7.13.0 contents are what expectInstalled() later looks for in the archive folder;
        // MyCourses.tar.gz must come through the update unchanged.
        writeFile(path("UserGuide.pdf"), "%PDF user guide 7.13.0");
        writeFile(path("QuickStartGuide.pdf"), "%PDF quick start 7.13.0");
        writeFile(path("MyCourses.tar.gz"), "the instructor's own archive");
        writeFile(path("logdump.txt"), QByteArray());
        // The staged 7.14.0 tree is used twice: packed as good.tar.gz it is what the server
        // serves, and unpacked it is the reference the installed bundle is compared against.
        makeBundle(stage.path(), QStringLiteral("7.14.0"));
        ASSERT_TRUE(makePackage(stage.path(), stage.path() + "/good.tar.gz", bundleEntries()));
        setPackage(readFile(stage.path() + "/good.tar.gz"));
        // answer() reads package, descriptorStatus and noUpdate under mutex, the same lock
        // setPackage() and the tests take when they change them.
        server.setHandler([this](const LocalHttpRequest &request) { return answer(request); });
        ASSERT_TRUE(server.listen());
        postInstallDelayMs = 300;
    }

    void TearDown() override
    {
        // The quit is cleared only after the application and the updater parts are gone, so
        // nothing posts another one afterwards.
        application.reset();
        updaterParts.reset();
        clearQuit();
    }

    // The quit that ends an install is meant for the application's event
    // loop; without one running it would stay pending and end every later
    // modal dialog at once. A short run of the loop takes it.
    static void clearQuit()
    {
        // The queued quit makes exec() return even when no earlier quit is pending.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }

    // The bundle as the installation lays it out.
    void installBundle()
    {
        // The built executable and library are copied into a bundle layout; a failed copy ends
        // SetUp, since the update would then compare against a partial bundle.
        const QString binary = QStringLiteral(TALLYO_BINARY_DIR);
        QDir().mkpath(path("tallyo.app/Contents/MacOS"));
        QDir().mkpath(path("tallyo.app/Contents/Frameworks"));
        ASSERT_TRUE(QFile::copy(binary + "/tallyo.app/Contents/MacOS/tallyo", path("tallyo.app/Contents/MacOS/tallyo")));
        ASSERT_TRUE(QFile::copy(binary + "/src/libtallyocore.so", path("tallyo.app/Contents/Frameworks/libtallyocore.so")));
    }

    void setPackage(const QByteArray &bytes)
    {
        // The package can be swapped while the server answers, e.g. from the error dialog's
        // callback in the broken-package test.
        QMutexLocker lock(&mutex);
        package = bytes;
    }

    LocalHttpResponse answer(const LocalHttpRequest &request)
    {
        LocalHttpResponse response;
        if (request.path == DescriptorPath) {
            QMutexLocker lock(&mutex);
            // Any status other than 200 is sent with an HTML body, so the updater receives both a
            // failing status and content that is not the XML descriptor.
            if (descriptorStatus != 200) {
                response.status = descriptorStatus;
                response.contentType = "text/html";
                response.body = "<html><body>Server error</body></html>";
                return response;
            }
            Descriptor d;
            d.noUpdate = noUpdate;
            // The package URL is built from the server's own base URL, so the download returns to
            // this server whatever port it was given.
            d.url = server.baseUrl().toString() + PackagePath;
            response.contentType = "text/xml";
            response.body = descriptorXml(d);
        } else if (request.path == PackagePath) {
            QMutexLocker lock(&mutex);
            response.contentType = "application/gzip";
            response.body = package;
        } else {
            response.status = 404;
        }
        return response;
    }

    int descriptorRequests() const
    {
        // Only descriptor fetches are counted, not package downloads, so the number equals the
        // update checks that reached the server.
        int count = 0;
        for (const LocalHttpRequest &request : server.requests())
            count += request.path == DescriptorPath;
        return count;
    }

    void start()
    {
        startApplication();
        // The updater is pointed at the local server before the language choice is passed, so
        // every check that follows goes there.
        application->stateMachine()->updater()->setServer(server.baseUrl());
        passLanguageChoice();
    }

    UpdaterGUI *dialog() const { return updaterParts->gui(); }

    void checkForUpdate()
    {
        application->mainWindow()->getAction(MainWindow::CheckForUpdates)->trigger();
        // The check counts as done only when the dialog is visible and Update is enabled, so the
        // tests can click Update right away.
        ASSERT_TRUE(waitFor([this] { return dialog()->isVisible() && dialog()->form()->updateButton->isEnabled(); },
                            BaseTimeoutMs))
            << configuration();
        EXPECT_TRUE(active("StateUpdater"));
    }

    // An install is taken as finished once the application's state machine has stopped running.
    bool quitting() const { return !application->stateMachine()->machine()->isRunning(); }

    QStringList runLines() const
    {
        QStringList lines;
        // Only the updater's run() lines are kept from the dump log, in the order they were
        // logged.
        for (const QString &line : dumpLines(root))
            if (line.startsWith(QLatin1String("IUpdater::run()")))
                lines << line;
        return lines;
    }

    void expectInstalled(const QMap<QString, QByteArray> &before)
    {
        // before is the snapshot taken just before Update was clicked, so the archive folder can
        // be compared with the bundle as it was.
        const QMap<QString, QByteArray> after = snapshot(root);
        // The outgoing bundle and guides, byte for byte, in the version folder.
        EXPECT_EQ(under(after, "Archive/Version_7.13.0_b117/tallyo.app"), under(before, "tallyo.app"));
        EXPECT_EQ(readFile(path("Archive/Version_7.13.0_b117/UserGuide.pdf")), "%PDF user guide 7.13.0");
        EXPECT_EQ(readFile(path("Archive/Version_7.13.0_b117/QuickStartGuide.pdf")), "%PDF quick start 7.13.0");
        // The incoming ones in place.
        EXPECT_EQ(under(after, "tallyo.app"), under(snapshot(stage.path()), "tallyo.app"));
        EXPECT_EQ(readFile(path("UserGuide.pdf")), "%PDF user guide 7.14.0");
        EXPECT_EQ(readFile(path("QuickStartGuide.pdf")), "%PDF quick start 7.14.0");
        // The instructor's data untouched.
        EXPECT_EQ(under(after, "Classes"), under(before, "Classes"));
        EXPECT_EQ(under(after, "Resources"), under(before, "Resources"));
        EXPECT_EQ(after.value("MyCourses.tar.gz"), before.value("MyCourses.tar.gz"));
        // The flags.
        EXPECT_EQ(readFile(path("updateFlag")), "flag update file\n");
        EXPECT_EQ(readFile(path("Archive/newVersion/deleteAfter")), "flag delete folder\n");
        // The 14 lines expected are steps 0 to 12, each returning 1, then needRollback=0; mid()
        // takes only the last 14, so a failed earlier run in the same log is not compared.
        QStringList expected;
        for (int i = 0; i < 13; ++i)
            expected << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=1").arg(i);
        expected << QStringLiteral("IUpdater::run()--needRollback=0");
        EXPECT_EQ(runLines().mid(runLines().size() - 14), expected);
        EXPECT_TRUE(dumpLines(root).contains(QStringLiteral("IUpdater::prepareFolders()--ok1=1, ok2=1, ok3=1")));
        // The stand-in executable started in the working folder, without arguments.
        ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(path("launched.txt")); }, 10000));
        const QStringList launched = QString::fromUtf8(readFile(path("launched.txt"))).split('\n');
        EXPECT_EQ(launched.value(0), root);
        EXPECT_EQ(launched.value(1), path("tallyo.app/Contents/MacOS/tallyo"));
        EXPECT_EQ(launched.value(2), QStringLiteral("0"));
        EXPECT_TRUE(waitFor([this] { return quitting(); }, BaseTimeoutMs));
    }

    void createCourseWithSession()
    {
        createCourse(QStringLiteral("Biology"));
        // The session file must survive the update; expectInstalled() compares the Classes folder
        // as a whole.
        writeFile(path("Classes/Biology/SessionData/L1706201200.xml"), "<ssn/>");
    }

    QString root;
    QTemporaryDir stage;
    LocalHttpsServer server;
    QMutex mutex;
    QByteArray package;
    // Status sent for the descriptor; any value other than 200 makes answer() send the error page.
    int descriptorStatus = 200;
    bool noUpdate = false;
};

TEST_F(ApplicationUpdateTest, UpToDateAndServerErrorsReturnToTheMainWindow)
{
    {
        // Set under the lock because answer() reads it when a request comes in.
        QMutexLocker lock(&mutex);
        noUpdate = true;
    }
    start();
    application->mainWindow()->getAction(MainWindow::CheckForUpdates)->trigger();
    // The Cancel button relabelled "Close" marks the up-to-date result.
    ASSERT_TRUE(waitFor([this] { return dialog()->form()->cancelButton->text() == QStringLiteral("Close"); },
                        BaseTimeoutMs));
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->form()->title->text(), QStringLiteral("Your Tallyo Classic software is up to date."));
    dialog()->form()->cancelButton->click();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && !dialog()->isVisible(); })) << configuration();

    {
        QMutexLocker lock(&mutex);
        // From here the descriptor fetch fails with 500, which must raise the error message box
        // and return to the main window.
        descriptorStatus = 500;
    }
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Software update error"), QStringLiteral("OK"));
    application->mainWindow()->getAction(MainWindow::CheckForUpdates)->trigger();
    ASSERT_TRUE(waitFor([&] { return answerer.pendingCount() == 0; }, BaseTimeoutMs));
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && !dialog()->isVisible(); })) << configuration();
    // One request per check, the up-to-date one and the failing one; nothing was installed, so no
    // update flag exists.
    EXPECT_EQ(descriptorRequests(), 2);
    EXPECT_FALSE(QFileInfo::exists(path("updateFlag")));
}

// The parameter is whether the dialog's archive box is ticked.
class ApplicationUpdateArchiveTest : public ApplicationUpdateTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ApplicationUpdateArchiveTest, ChecksDownloadsInstallsAndCleansUpAtTheNextStart)
{
    const bool archive = GetParam();
    start();
    createCourseWithSession();
    checkForUpdate();
    // Exactly one descriptor request so far, so the first request in the log is this check's.
    ASSERT_EQ(descriptorRequests(), 1);
    const LocalHttpRequest request = server.requests().first();
    EXPECT_EQ(request.query.queryItemValue("OS"), QStringLiteral("mac"));
    EXPECT_EQ(request.headers.value("user-agent"), QByteArray("tallyo 117"));
    EXPECT_TRUE(dialog()->form()->title->text().startsWith(QStringLiteral("A new version of Tallyo Classic")));
    EXPECT_TRUE(dialog()->form()->rssText->toPlainText().contains(QStringLiteral("Major fix")));
    EXPECT_EQ(dialog()->form()->tableVersion->item(0, 0)->text(), QStringLiteral("Tallyo Classic v7.14.0"));

    dialog()->form()->archive->setChecked(archive);
    // Taken after the course and session exist, so Classes in the snapshot holds the session file
    // that must survive.
    const QMap<QString, QByteArray> before = snapshot(root);
    dialog()->form()->updateButton->click();
    ASSERT_TRUE(waitFor([this] { return quitting(); }, BaseTimeoutMs)) << configuration();
    EXPECT_EQ(dialog()->form()->progressBar->value(), 100);
    expectInstalled(before);
    // Without archiving, the old version folder carries a deleteAfter flag; the next start then
    // removes it.
    EXPECT_EQ(QFileInfo::exists(path("Archive/Version_7.13.0_b117/deleteAfter")), !archive);

    // The next start on that folder.
    application.reset();
    // The same order as TearDown, so a second application can start on the same folder.
    updaterParts.reset();
    clearQuit();
    startApplication();
    application->stateMachine()->updater()->setServer(server.baseUrl());
    EXPECT_TRUE(updaterParts->wasUpdating());
    // The language dialog is accepted whenever it shows; the new application's own descriptor
    // request, the second in the log, marks the end of its start-up.
    ASSERT_TRUE(waitFor([this] {
        if (application->selectLanguage()->isVisible())
            application->selectLanguage()->clickOkButton();
        return descriptorRequests() == 2;
    }, BaseTimeoutMs)) << configuration();
    EXPECT_FALSE(QFileInfo::exists(path("updateFlag")));
    EXPECT_FALSE(QFileInfo::exists(path("Archive/newVersion")));
    EXPECT_EQ(QFileInfo::exists(path("Archive/Version_7.13.0_b117")), archive);
    EXPECT_FALSE(QFileInfo::exists(path("tallyo-7.14.0.tar.gz")));
    EXPECT_EQ(readFile(path("MyCourses.tar.gz")), "the instructor's own archive");
    EXPECT_EQ(readFile(path("Classes/Biology/SessionData/L1706201200.xml")), "<ssn/>");
    EXPECT_TRUE(dumpLines(root).contains(QStringLiteral("IUpdater::postInstallation() started")));
}

// Runs the test twice, with archiving off and on.
INSTANTIATE_TEST_SUITE_P(Archive, ApplicationUpdateArchiveTest, ::testing::Bool());

class ApplicationBrokenPackageTest : public ApplicationUpdateTest, public ::testing::WithParamInterface<Broken>
{
protected:
    QByteArray brokenPackage(Broken kind)
    {
        QTemporaryDir staging;
        // Only CannotStart and NoQuickStart change how the bundle is made; the third and fifth
        // arguments go false for them.
        makeBundle(staging.path(), QStringLiteral("7.14.0"), kind != Broken::CannotStart, true,
                   kind != Broken::NoQuickStart);
        const QString file = staging.path() + "/broken.tar.gz";
        switch (kind) {
        case Broken::Truncated: {
            const QByteArray good = readFile(stage.path() + "/good.tar.gz");
            // Half of the good package, so the download succeeds but the archive cannot be
            // unpacked.
            return good.left(good.size() / 2);
        }
        case Broken::ParentEntry:
            writeFile(staging.path() + "/evil.txt", "evil");
            QDir().mkpath(staging.path() + "/sub");
            // -P keeps the "../evil.txt" name as written, so the archive names a file outside the
            // folder it is unpacked into.
            runTool("tar", {"-czPf", file, "-C", staging.path() + "/sub", "--", "../evil.txt"});
            return readFile(file);
        case Broken::LinkOut:
            // A link inside the bundle that points at the outside folder, which holds precious.txt
            // during the test.
            QFile::link(outside.path(), staging.path() + "/tallyo.app/Contents/out");
            break;
        default:
            break;
        }
        // The remaining kinds are packed from the staged tree; NoQuickStart leaves the quick start
        // guide out of the entry list.
        makePackage(staging.path(), file, bundleEntries(true, kind != Broken::NoQuickStart));
        return readFile(file);
    }

    // A folder outside root; the test checks that the broken install leaves it as it was.
    QTemporaryDir outside;
};

TEST_P(ApplicationBrokenPackageTest, RollsBackAndTryAgainInstalls)
{
    writeFile(outside.path() + "/precious.txt", "keep");
    setPackage(brokenPackage(GetParam()));
    start();
    createCourseWithSession();
    checkForUpdate();
    // Entries that the failed run may leave or change are left out of the comparison with the
    // state before the update.
    const QStringList skip{"updateFlag", "logdump.txt", "tallyo-7.14.0.tar.gz"};
    const QMap<QString, QByteArray> before = snapshot(root);
    QMap<QString, QByteArray> atFailure;
    TitledAnswerer answerer;
    // Runs when the error dialog shows: the folder is recorded before Try Again is clicked, and
    // the good package is put in place so that the second attempt installs.
    answerer.onShown([&](QWidget *) {
        atFailure = snapshot(root, skip);
        setPackage(readFile(stage.path() + "/good.tar.gz"));
    });
    answerer.answer(QStringLiteral("Update error"), QStringLiteral("Try Again"));
    dialog()->form()->updateButton->click();
    // A failed installation, its roll-back and a second installation: on a
    // loaded machine (sanitizers) that takes more than one step's limit.
    ASSERT_TRUE(waitFor([this] { return quitting(); }, 3 * BaseTimeoutMs)) << configuration();
    EXPECT_EQ(answerer.seenTitles(), QStringList{QStringLiteral("Update error")});
    // The rolled-back folder must equal the state before the update, without the skipped entries.
    QMap<QString, QByteArray> expected = before;
    for (const QString &name : skip)
        expected.remove(name);
    EXPECT_EQ(atFailure, expected);
    EXPECT_EQ(snapshot(outside.path()), (QMap<QString, QByteArray>{{"precious.txt", QCryptographicHash::hash("keep", QCryptographicHash::Sha1).toHex()}}));
    // The parent-entry package must not have written evil.txt next to the working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(root).absoluteFilePath("../evil.txt")));
    EXPECT_TRUE(runLines().contains(QStringLiteral("IUpdater::run()--needRollback=1")));
    // The second attempt must leave the same installed state as a clean update.
    expectInstalled(before);
}

// One run for each kind of broken package.
INSTANTIATE_TEST_SUITE_P(Broken, ApplicationBrokenPackageTest,
                         ::testing::Values(Broken::Truncated, Broken::NoQuickStart, Broken::CannotStart,
                                           Broken::ParentEntry, Broken::LinkOut));

} // namespace
