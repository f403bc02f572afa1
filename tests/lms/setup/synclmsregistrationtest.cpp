// The roster progress display and the registration pass with its matching.
#include "lms/setup/synclmsharness.h"

#include "gradebook/clickerids/webregistration.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using Record = FakeRegistrationClient::Record;

// A 36-character dashed ID, unlike the 8-hex-digit IDs elsewhere. The pacing test shows such an ID
// is sent only after the lookup timer.
const QString kCloudId = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

// A roster with a shared name (two Bob Bakers) and one registration.
void writeMatchingCourse(SyncLmsHarness &h)
{
    // Roster lines are "last, first, student ID"; Bob Baker appears twice, as S2 and S5. The
    // registry starts with one pairing, remote 5E6F7A8B to s1 (Adams). It is stored as
    // "#5E6F7A8B","s1".
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2"),
                                    QStringLiteral("Baker, Bob, S5"), QStringLiteral("Clark, Cid, S3")});
    h.gradebook.writeRemoteIds({{QStringLiteral("5E6F7A8B"), QStringLiteral("s1")}});
    // The gradebook is open, its table loaded, when a roster is synchronised.
    h.course.window->updateTableData();
}

QStringList registryLines(const SyncLmsHarness &h)
{
    // Empty lines are skipped, so a trailing newline adds no entry.
    return QString::fromUtf8(h.course.courseFile(QStringLiteral("SessionData/RemoteID.csv")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(SyncLmsProgress, EachSlotSetsTheDisplay)
{
    SyncLmsHarness h;
    EXPECT_EQ(h.sync->windowTitle(), QStringLiteral("Synchronize"));
    // The dialog has a fixed size of 720 by 215 and no maximise button.
    EXPECT_EQ(h.sync->minimumSize(), QSize(720, 215));
    EXPECT_EQ(h.sync->maximumSize(), QSize(720, 215));
    EXPECT_FALSE(h.sync->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(h.sync->headerText(), QString());
    EXPECT_EQ(h.sync->detailText(), QString());
    EXPECT_EQ(h.sync->buttonText(), QStringLiteral("Cancel"));
    h.sync->startedRosterDownload();
    EXPECT_EQ(h.sync->headerText(), QStringLiteral("Downloading roster from LMS server"));
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("This might take several minutes depending on the size of the "
                                                   "roster and your connection speed."));
    EXPECT_EQ(h.sync->buttonText(), QStringLiteral("Cancel"));
    EXPECT_TRUE(h.sync->progressShown());
    EXPECT_FALSE(h.sync->isRosterProcessed());

    // The roster count text sets the progress maximum. Text that is not a number, like "many",
    // gives 0.
    h.sync->receivedRosterData(QStringLiteral("40"));
    EXPECT_EQ(h.sync->headerText(), QStringLiteral("Received roster information, processing..."));
    EXPECT_EQ(h.sync->detailText(), QString());
    EXPECT_EQ(h.sync->progressMaximum(), 40);
    h.sync->receivedRosterData(QStringLiteral("many"));
    EXPECT_EQ(h.sync->progressMaximum(), 0);
    h.sync->receivedRosterData(QStringLiteral("40"));

    // The header shows "page 2 of 3", the detail "Student 17 Of 40", and the bar moves to 17.
    h.sync->processedStudentRoster(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("17"), QStringLiteral("40"));
    EXPECT_EQ(h.sync->headerText(), QStringLiteral("Received roster information, processing... - page 2 of 3"));
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student 17 Of 40"));
    EXPECT_EQ(h.sync->progressValue(), 17);

    h.sync->CustomMessage(QStringLiteral("<h1>Header</h1>"), QStringLiteral("<i>detail</i>"));
    EXPECT_EQ(h.sync->headerText(), QStringLiteral("<h1>Header</h1>"));
    // Every label is plain text, so the HTML from CustomMessage is shown literally and the
    // progress value is kept.
    for (QLabel *label : h.sync->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(h.sync->progressValue(), 17);

    // An empty ID list sends no lookup and ends the pass at once.
    h.sync->processRosterCompleted({});
    EXPECT_EQ(h.sync->headerText(), QString());
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
    EXPECT_FALSE(h.sync->progressShown());
    EXPECT_EQ(h.sync->buttonText(), QStringLiteral("Close"));
    EXPECT_TRUE(h.sync->isRosterProcessed());
    EXPECT_TRUE(h.sync->isRegistrationSyncDone());
    EXPECT_TRUE(h.registry->asked.isEmpty());
}

TEST(SyncLmsRegistration, CountsHashesAndPacing)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    // The fake holds each answer until release is called, so each step can be checked before the
    // next.
    h.registry->holdAnswers = true;
    h.sync->processRosterCompleted({QStringLiteral("#11111111"), kCloudId, QStringLiteral("22222222")});
    // The first lookup goes out at once, whatever its length, without its "#".
    EXPECT_EQ(h.registry->asked, QStringList{QStringLiteral("11111111")});
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student 1 Of 3"));
    EXPECT_EQ(h.sync->headerText(), QStringLiteral("Received roster information, processing... - page 1 of 1"));
    EXPECT_EQ(h.sync->progressMaximum(), 3);
    EXPECT_FALSE(h.sync->isRosterProcessed());
    EXPECT_FALSE(h.sync->isRegistrationSyncDone());

    // The first answer moves the detail to 2 of 3. The next lookup is not sent from inside that
    // answer but after a 10 ms single timer.
    h.registry->release();
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student 2 Of 3"));
    // A cloud ID waits 10 ms on the timer; nothing was asked inside the answer.
    EXPECT_EQ(h.registry->asked.size(), 1);
    EXPECT_TRUE(h.sync->lookupTimer()->isActive());
    EXPECT_EQ(h.sync->lookupTimer()->interval(), 10);
    ASSERT_TRUE(waitFor([&] { return h.registry->asked.size() == 2; }));
    EXPECT_EQ(h.registry->asked.last(), kCloudId);
    EXPECT_FALSE(h.sync->lookupTimer()->isActive());
    h.registry->release();
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student 3 Of 3"));
    ASSERT_TRUE(waitFor([&] { return h.registry->asked.size() == 3; }));
    // Waiting 20 ms after the third request proves the timer fired once, not repeatedly.
    QTest::qWait(20);
    EXPECT_EQ(h.registry->asked.size(), 3); // one lookup per timer start
    h.registry->release();
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
    EXPECT_TRUE(h.sync->isRosterProcessed());
    EXPECT_TRUE(h.sync->isRegistrationSyncDone());
    EXPECT_FALSE(h.sync->lookupsActive());
}

TEST(SyncLmsRegistration, MatchingStages)
{
    struct Case {
        const char *name;
        QList<Record> records;
        QStringList expectedLines; // RemoteID.csv after the pass, in order
        bool dialogExpected;
    };
    const QStringList start = {QStringLiteral("\"#5E6F7A8B\",\"s1\"")};
    // Remote IDs are stored upper-case with "#" and student IDs lower-case, so 1111aaaa with S3
    // gives "#1111AAAA","s3". A record whose ID "zz" matches no student gives way to the next
    // record's s1. A remote already registered stays as it is. A registered remote with an unknown
    // ID moves to the one student with the record's name. A shared or partial name opens the
    // matching dialog, and blank or unknown names change nothing.
    const QList<Case> cases = {
        {"student ID, remote in lower case",
         {{"1111aaaa", "S3", "Clark", "Cid"}},
         {start.first(), "\"#1111AAAA\",\"s3\""},
         false},
        {"second record's student ID", {{"1111AAAA", "zz", "", ""}, {"1111AAAA", "s1", "", ""}},
         {start.first(), "\"#1111AAAA\",\"s1\""},
         false},
        {"known student, remote already registered", {{"5e6f7a8b", "s3", "Clark", "Cid"}}, start, false},
        {"registered remote moved to the one student of that name",
         {{"5E6F7A8B", "nobody", "Clark", "Cid"}},
         {"\"#5E6F7A8B\",\"s3\""},
         false},
        {"shared name opens the matching dialog", {{"1111AAAA", "", "Baker", "Bob"}}, start, true},
        {"part of a name opens the matching dialog", {{"1111AAAA", "", "Zed", "Ann"}}, start, true},
        {"blank names match nothing", {{"1111AAAA", "", "", ""}}, start, false},
        {"unknown names match nothing", {{"1111AAAA", "", "Zed", "Zoe"}}, start, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh harness, so registries from earlier cases never mix.
        SyncLmsHarness h;
        writeMatchingCourse(h);
        h.registry->records.insert(QStringLiteral("1111AAAA"), c.records);
        bool dialogShown = false;
        QTimer watcher;
        // Every 2 ms the watcher checks for a modal matching dialog. It notes any it finds and
        // cancels it, and cancelling writes nothing.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<WebRegistration *>(QApplication::activeModalWidget())) {
                dialogShown = true;
                dialog->cancelButtonClicked();
            }
        });
        watcher.start(2);
        // The roster ID carries "#", while the fake's records are keyed without it.
        h.sync->processRosterCompleted({QStringLiteral("#1111AAAA")});
        ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }));
        EXPECT_EQ(dialogShown, c.dialogExpected);
        QStringList expected;
        for (const QString &line : c.expectedLines)
            expected << line;
        EXPECT_EQ(registryLines(h), expected);
    }
}

// No table was loaded here, so matching must read the roster files. Adams, Ann is the only student
// of that name and gets s1.
TEST(SyncLmsRegistration, MatchingReadsTheRosterThoughNoTableWasLoaded)
{
    SyncLmsHarness h;
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Clark, Cid, S3")});
    h.gradebook.writeRemoteIds({});
    h.registry->records.insert(QStringLiteral("1111AAAA"), {{"1111AAAA", "s3", "Clark", "Cid"}});
    h.registry->records.insert(QStringLiteral("2222BBBB"), {{"2222BBBB", "", "Adams", "Ann"}});
    h.sync->processRosterCompleted({QStringLiteral("#1111AAAA"), QStringLiteral("#2222BBBB")});
    ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }));
    EXPECT_EQ(registryLines(h), (QStringList{"\"#1111AAAA\",\"s3\"", "\"#2222BBBB\",\"s1\""}));
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
}

// The watcher selects the roster row containing S5 and the first registration row, then accepts.
// The lower-case 1111aaaa, passed without "#", is written as "#1111AAAA","s5".
TEST(SyncLmsRegistration, AcceptedPairingFromTheMatchingDialogIsWrittenInUpperCase)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    h.registry->records.insert(QStringLiteral("1111AAAA"), {{"1111aaaa", "", "Baker", "Bob"}});
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<WebRegistration *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTableWidget *roster = dialog->rosterTable();
        for (int row = 0; row < roster->rowCount(); ++row) {
            if (roster->item(row, 0) && roster->item(row, 0)->text().contains(QStringLiteral("S5"), Qt::CaseInsensitive))
                roster->setCurrentCell(row, 0);
        }
        dialog->registrationTable()->setCurrentCell(0, 0);
        dialog->acceptButtonClicked();
    });
    watcher.start(2);
    h.sync->processRosterCompleted({QStringLiteral("1111AAAA")});
    ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }));
    EXPECT_EQ(registryLines(h), (QStringList{"\"#5E6F7A8B\",\"s1\"", "\"#1111AAAA\",\"s5\""}));
}

// The first ambiguous name opens one dialog. Ignore All then suppresses the second ambiguous one,
// while 3333CCCC, matched by student ID s3, is still written.
TEST(SyncLmsRegistration, IgnoreAllOpensNoFurtherDialogButSurePairingsAreWritten)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    h.registry->records.insert(QStringLiteral("1111AAAA"), {{"1111AAAA", "", "Baker", "Bob"}});
    h.registry->records.insert(QStringLiteral("2222BBBB"), {{"2222BBBB", "", "Zed", "Ann"}});
    h.registry->records.insert(QStringLiteral("3333CCCC"), {{"3333CCCC", "s3", "", ""}});
    int dialogs = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<WebRegistration *>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->ignoreAllButtonClicked();
        }
    });
    watcher.start(2);
    h.sync->processRosterCompleted({"1111AAAA", "2222BBBB", "3333CCCC"});
    ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(registryLines(h), (QStringList{"\"#5E6F7A8B\",\"s1\"", "\"#3333CCCC\",\"s3\""}));
}

TEST(SyncLmsRegistration, TensOfThousandsOfIdsAnsweredAtOnceComplete)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    QList<QString> ids;
    for (int i = 0; i < 30000; ++i)
        ids << QStringLiteral("#%1").arg(i, 8, 16, QLatin1Char('0')).toUpper();
    h.sync->processRosterCompleted(ids);
    ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }, 60000));
    // All 30000 IDs must be asked exactly once within the 60 s wait.
    EXPECT_EQ(h.registry->asked.size(), 30000);
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
}

TEST(SyncLmsRegistration, AnUnwritableRegistryIsReportedOncePerPass)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    h.registry->records.insert(QStringLiteral("1111AAAA"), {{"1111AAAA", "s3", "", ""}});
    h.registry->records.insert(QStringLiteral("2222BBBB"), {{"2222BBBB", "s2", "", ""}});
    const QString registry = h.course.coursePath + QStringLiteral("/SessionData/RemoteID.csv");
    // Replacing RemoteID.csv with a folder of that name makes every write fail.
    QFile::remove(registry);
    QDir().mkpath(registry);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    h.sync->processRosterCompleted({"1111AAAA", "2222BBBB"});
    ASSERT_TRUE(waitFor([&] { return h.sync->isRegistrationSyncDone(); }, 5000));
    // Two pairings fail to be written but only one message box appears. It names the course path
    // in native separators, and the pass still reports success.
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join('\n').contains(QDir::toNativeSeparators(h.course.coursePath)))
        << answerer.seenTexts().join('\n').toStdString();
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
}

TEST(SyncLmsRegistration, AFailedLookupWarnsAndClosingReloadsTheTable)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    h.writeWizard(QStringLiteral("CANVAS"), true);
    h.course.window->updateTableData();
    const int rowsBefore = h.tableRows();
    h.registry->records.insert(QStringLiteral("1111AAAA"), {{"1111AAAA", "s3", "", ""}});
    h.registry->failing << QStringLiteral("2222BBBB");
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    h.sync->show();
    h.sync->processRosterCompleted({"1111AAAA", "2222BBBB", "3333CCCC"});
    // Lookup 2222BBBB fails and raises a warning. 3333CCCC is never asked, and the button stays
    // Cancel.
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }));
    EXPECT_TRUE(answerer.seenTexts().join('\n').contains(
        QStringLiteral("Failed to get student registration for Tallyo ID 2222BBBB.")));
    EXPECT_EQ(h.registry->asked, (QStringList{"1111AAAA", "2222BBBB"}));
    EXPECT_EQ(h.sync->buttonText(), QStringLiteral("Cancel"));
    // The roster is rewritten before closing so the reload visibly changes the row count. The
    // pairing from before the failure is kept.
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Clark, Cid, S3")});
    h.sync->reject();
    EXPECT_NE(h.tableRows(), rowsBefore);
    EXPECT_EQ(registryLines(h), (QStringList{"\"#5E6F7A8B\",\"s1\"", "\"#1111AAAA\",\"s3\""}));
}

TEST(SyncLmsRegistration, CancelDuringLookupsStopsThemAndBringsTheRosterIn)
{
    SyncLmsHarness h;
    writeMatchingCourse(h);
    h.writeWizard(QStringLiteral("CANVAS"), true);
    h.course.window->updateTableData();
    const int rowsBefore = h.tableRows();
    h.registry->holdAnswers = true;
    h.sync->show();
    h.sync->processRosterCompleted({"1111AAAA", "2222BBBB"});
    ASSERT_EQ(h.registry->asked.size(), 1);
    // A second start while the lookups wait only raises the dialog.
    h.sync->displaySyncRosterWindow();
    EXPECT_TRUE(h.journal.isEmpty());
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
    // Closing aborts the pending lookup once and reloads the table. A later release asks nothing
    // more, and the run is no longer in progress.
    h.sync->reject();
    EXPECT_EQ(h.registry->aborts, 1);
    EXPECT_NE(h.tableRows(), rowsBefore);
    h.registry->release();
    QTest::qWait(20);
    EXPECT_EQ(h.registry->asked.size(), 1);
    EXPECT_FALSE(h.sync->runInProgress());
}
