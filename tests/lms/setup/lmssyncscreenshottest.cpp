// The LMS synchronisation windows, in each phase, show their texts whole and
// inside their windows; they are drawn into TALLYO_SCREENSHOT_DIR when it is
// set (scripts/screenshot-lmssync.sh), so they can be looked at.
#include "lms/setup/synclmsharness.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadcustomization.h"

#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// "" while the test runs in English, "-pt" in Portuguese.
QString g_suffix;

// The folder is empty when the variable is unset. g_suffix keeps the English and Portuguese
// pictures apart.
void save(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("TALLYO_SCREENSHOT_DIR");
    EXPECT_TRUE(WindowCheck::shownRight(widget, {}, folder, name + g_suffix));
}

// Saves the next modal window and closes it.
void saveNextModal(const QString &name)
{
    // A zero-delay timer runs once the caller's blocking call has started its event loop. It then
    // polls until a modal window appears, saves it, and rejects it so the call returns.
    QTimer::singleShot(0, [name] {
        ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget *modal = QApplication::activeModalWidget();
        save(modal, name);
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->reject();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

// Runs once in English ("") and once in Portuguese ("pt").
class LmsSyncScreenshots : public ::testing::TestWithParam<const char *>
{
protected:
    // An empty parameter means English with no translator. Otherwise the Portuguese file is loaded
    // and installed, and the suffix becomes "-pt".
    void SetUp() override
    {
        g_suffix.clear();
        if (!*GetParam())
            return;
        ASSERT_TRUE(m_portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
        QCoreApplication::installTranslator(&m_portuguese);
        g_suffix = QStringLiteral("-") + QLatin1String(GetParam());
    }
    // Runs after each language. In the English run the translator was never installed and the
    // removal does nothing.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_portuguese);
        g_suffix.clear();
    }

    QTranslator m_portuguese;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, LmsSyncScreenshots, ::testing::Values("", "pt"));

TEST_P(LmsSyncScreenshots, ControllerDialogPhases)
{
    // Each phase is reached by calling the controller's slots directly, with counts passed as
    // strings.
    SyncLmsHarness h;
    h.sync->setWindowTitle(QStringLiteral("Sync Roster"));
    h.sync->show();
    h.sync->startedRosterDownload();
    h.sync->receivedRosterData(QStringLiteral("120"));
    h.sync->processedStudentRoster(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("57"), QStringLiteral("120"));
    save(h.sync, QStringLiteral("lmssync-downloading"));
    // Registry answers are held while the roster completes and released before the matching
    // picture is taken.
    h.registry->holdAnswers = true;
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
    h.sync->processRosterCompleted({QStringLiteral("11111111"), QStringLiteral("22222222"), QStringLiteral("33333333")});
    h.registry->release();
    save(h.sync, QStringLiteral("lmssync-matching"));
    // The dialog is rejected and shown again so the finished phase starts from a fresh showing.
    h.sync->reject();
    h.sync->show();
    h.sync->syncNationalRegistrationCompleted();
    save(h.sync, QStringLiteral("lmssync-finished"));
    h.sync->hide();
}

TEST_P(LmsSyncScreenshots, UploadPhasesNoticeAndValidationError)
{
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("MOODLE"), true);
    h.mapCourse(QStringLiteral("C1|Bio"));
    h.writeNoticeSetting(true);
    // Queued first because displaySyncScoresWindow blocks while the notice is open.
    saveNextModal(QStringLiteral("lmssync-notice"));
    h.sync->displaySyncScoresWindow();
    // With the notice off, the upload below opens no notice window.
    h.writeNoticeSetting(false);
    h.sync->setWindowTitle(QStringLiteral("Sync Scores"));
    h.sync->doLmsSyncAndCheck(SyncLMS::UploadScores);
    ASSERT_NE(h.last(), nullptr);
    int answered = 0;
    // Each upload answers on a later turn of the event loop. Row 1 completes. Row 2 takes the
    // in-progress picture, then emits a network error and takes the failure picture on the next
    // turn. That is why answered ends at 1 and rows 3 and 4 are never sent.
    h.last()->onUpload = [&](FakeConnector *c, int row) {
        QTimer::singleShot(0, c, [&, c, row] {
            if (row == 2) {
                save(h.sync, QStringLiteral("lmssync-uploading"));
                emit c->on_errReturnedGradesUpload(
                    QNetworkReply::HostNotFoundError,
                    QStringLiteral("Your Tallyo grades could not be uploaded to your LMS. Please check to make sure you "
                                   "have an internet connection and your LMS credentials have been entered correctly. "
                                   "If you continue to have problems, please contact your administrator or Tallyo "
                                   "support."));
                QTimer::singleShot(0, [&] {
                    save(h.sync, QStringLiteral("lmssync-network-failure"));
                    h.sync->reject();
                });
                return;
            }
            ++answered;
            emit c->on_completedGradesUpload({});
        });
        return QString();
    };
    // Row 0 is the header and rows 1 to 4 are the students sent one by one.
    QMap<int, QStringList> table;
    table.insert(0, {"Last Name"});
    for (int i = 1; i <= 4; ++i)
        table.insert(i, {QStringLiteral("Student %1").arg(i)});
    h.picker->uploadTable = table;
    emit h.picker->onStartUploadingScores();
    EXPECT_EQ(answered, 1);

    SyncLmsHarness ok;
    ok.writeWizard(QStringLiteral("MOODLE"), true);
    ok.mapCourse(QStringLiteral("C1|Bio"));
    ok.writeNoticeSetting(false);
    ok.sync->setWindowTitle(QStringLiteral("Sync Scores"));
    ok.sync->doLmsSyncAndCheck(SyncLMS::UploadScores);
    // Every row completes. Only when the button reads the translated "Close", after the last row,
    // is the success picture taken.
    ok.last()->onUpload = [&](FakeConnector *c, int) {
        QTimer::singleShot(0, c, [&, c] {
            emit c->on_completedGradesUpload({});
            if (ok.sync->buttonText() == QCoreApplication::translate("SyncLMS", "Close")) {
                QTimer::singleShot(0, [&] {
                    save(ok.sync, QStringLiteral("lmssync-success"));
                    ok.sync->reject();
                });
            }
        });
        return QString();
    };
    ok.picker->uploadTable = table;
    emit ok.picker->onStartUploadingScores();

    SyncLmsHarness canvas;
    canvas.writeWizard(QStringLiteral("CANVAS"), true);
    canvas.mapCourse(QStringLiteral("C1|Bio"));
    // The roster call returns the validation error string, which the controller shows in a modal
    // window that saveNextModal captures.
    canvas.setUp = [](FakeConnector *c) {
        c->onRoster = [](FakeConnector *) {
            return QStringLiteral("There was an error validating the Authentication token, Please verify that the "
                                  "token is still valid and you are enrolled as a Teacher in at least one course in "
                                  "Canvas.");
        };
    };
    saveNextModal(QStringLiteral("lmssync-validation-error"));
    canvas.sync->doLmsSyncAndCheckForDownloadRoster();
    canvas.sync->reject();
}

TEST_P(LmsSyncScreenshots, PickerOptionsAndReport)
{
    SyncLmsHarness h;
    h.gradebook.writeStandardCourse();
    h.course.window->updateTableData();
    // Queued before displayUploadSessionDataWindow blocks. Once the picker is modal it selects all
    // rows, saves the picture, and moves on to the options window.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == h.picker; }));
        h.picker->selectAllButtonClicked();
        save(h.picker, QStringLiteral("lmssync-picker"));
        h.picker->nextButtonClicked();
    });
    h.picker->displayUploadSessionDataWindow();
    ASSERT_TRUE(h.picker->customization()->isVisible());
    save(h.picker->customization(), QStringLiteral("lmssync-options"));
    h.picker->customization()->cancelButtonClicked();

    TransmissionReport *report = h.sync->report();
    // Each row gives a student number and reason, then course, item, student id and score, with
    // empty fields where the reason has none.
    report->uploadErrorList = {
        {"1", "Student not enrolled in the LMS course", "", "", "s7", ""},
        {"2", "Score lower than the existing score", "BIO-101", "L1309231102", "s2", "3.00"},
        {"3", "Points possible lower than the existing points possible", "BIO-101", "L1309301102", "s4", "2.00"}};
    // Queued first because displayTransmissionReportWindow blocks until the report closes.
    saveNextModal(QStringLiteral("lmssync-report"));
    report->displayTransmissionReportWindow();
}
