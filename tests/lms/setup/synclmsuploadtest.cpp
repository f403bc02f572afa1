// The score upload: the notice, the log-in endings of the preparation, the
// requests one student at a time and how the upload ends.
#include "lms/setup/synclmsharness.h"

#include "lms/setup/transmissionreport.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// Row 0 is the header, and rows 1 to `students` hold one student each. For example, with 3
// students, row 2 is Last2, First2, s2, #10000002, 2. The remote id is "#1000000" with the row
// number appended.
QMap<int, QStringList> scoreTable(int students)
{
    QMap<int, QStringList> table;
    table.insert(0, {"Last Name", "First Name", "Student ID", "Remote ID", "Quiz"});
    for (int i = 1; i <= students; ++i)
        table.insert(i, {QStringLiteral("Last%1").arg(i), QStringLiteral("First%1").arg(i), QStringLiteral("s%1").arg(i),
                         QStringLiteral("#1000000%1").arg(i), QString::number(i)});
    return table;
}

// Prepares an upload under automatic log-in, so the connector is in place.
void prepare(SyncLmsHarness &h, const QString &type = QStringLiteral("MOODLE"), const QString &extra = QString())
{
    h.writeWizard(type, true, extra);
    // The course id and section carry spaces. Later checks expect "C1" in the upload request and
    // "S7" in the section id, so both are trimmed.
    h.mapCourse(QStringLiteral(" C1 |Bio"), QStringLiteral(" S7 "));
    // With the notice setting off, no notice box interrupts the preparation.
    h.writeNoticeSetting(false);
    // A successful preparation ends by triggering the upload-scores action, which opens the
    // picker.
    h.sync->doLmsSyncAndCheck(SyncLMS::UploadScores);
}

// Answers every upload request from the event loop, with issue rows for the
// rows listed in `issues`; closes the dialog once it shows "Close".
struct UploadScript {
    // Must be built after the preparation, because it installs the upload handler on the latest
    // connector. The closer timer polls every 2 ms.
    explicit UploadScript(SyncLmsHarness &h)
        : h(h)
    {
        QObject::connect(&closer, &QTimer::timeout, [this, &h] {
            // Closes the dialog only once its button reads `closeText`, recording the detail text
            // shown at that moment as the final one.
            if (h.sync->isVisible() && h.sync->buttonText() == closeText) {
                finalDetail = h.sync->detailText();
                h.sync->reject();
            }
            // When the issue report is shown, its row count is recorded and the report is
            // accepted.
            if (h.sync->report()->isVisible()) {
                reportRows = h.sync->report()->table()->rowCount();
                h.sync->report()->accept();
            }
        });
        closer.start(2);
        h.last()->onUpload = [this, &h](FakeConnector *c, int row) {
            // The progress text is recorded at the moment each request is sent.
            details << h.sync->detailText();
            // The answer is sent on the next event-loop turn, by which time the connector may
            // already be gone.
            QPointer<FakeConnector> guard = c;
            QTimer::singleShot(0, [this, guard, row] {
                if (!guard)
                    return;
                // Fails the request for this row with a host-not-found error carrying `failText`.
                if (failAt == row) {
                    emit guard->on_errReturnedGradesUpload(QNetworkReply::HostNotFoundError, failText);
                    return;
                }
                QList<QStringList> rows;
                if (issues.contains(row))
                    rows << QStringList{"1", "Student not enrolled", "", "", QStringLiteral("s%1").arg(row)};
                emit guard->on_completedGradesUpload(rows);
            });
            return QString();
        };
    }
    void start(int students)
    {
        h.picker->uploadTable = scoreTable(students);
        // The checks right after `start` in every test show that the whole upload has ended by the
        // time this emit returns.
        emit h.picker->onStartUploadingScores();
    }
    SyncLmsHarness &h;
    // Can be replaced by the translated text, so the closer still recognises the finished dialog.
    QString closeText = QStringLiteral("Close");
    QTimer closer;
    QStringList details;
    QList<int> issues;
    // Stays -1 for no failure, since rows start at 1.
    int failAt = -1;
    QString failText;
    QString finalDetail;
    // Stays -1 when no report was ever shown.
    int reportRows = -1;
};

} // namespace

TEST(SyncLmsUpload, ThreeStudentsOneRequestEach)
{
    SyncLmsHarness h;
    // Counts the triggers of the upload action, which is how the picker is opened.
    QSignalSpy pickerOpened(h.actions.action(ActionList::ActionGradebookUploadScores), &QAction::triggered);
    prepare(h);
    ASSERT_EQ(pickerOpened.count(), 1);
    UploadScript script(h);
    // Disabled here so that the check below proves the finished upload enables it again.
    h.actions.action(ActionList::ActionGradebookSyncScores)->setEnabled(false);
    script.start(3);
    EXPECT_EQ(h.last()->uploadRows, (QList<int>{1, 2, 3}));
    // The first request shows "Student 0 of 3". Each later one shows its own row number.
    EXPECT_EQ(script.details, (QStringList{"Student 0 of 3", "Student 2 of 3", "Student 3 of 3"}));
    EXPECT_EQ(script.finalDetail, QStringLiteral("Scores uploaded successfully."));
    EXPECT_TRUE(h.journal.contains(QStringLiteral("upload C1 row 1 Last1,First1,s1,#10000001,1")));
    EXPECT_TRUE(h.actions.action(ActionList::ActionGradebookSyncScores)->isEnabled());
    // Even with section S7 mapped, Moodle does not upload to the section.
    EXPECT_FALSE(h.last()->m_uploadToSection);
}

// In Portuguese the progress line "Student %1 of %2" is looked up only once
// formatted, so it reads as written; the fixed texts around it are translated.
TEST(SyncLmsUpload, TheStudentCountIsFormattedBeforeItIsTranslated)
{
    SyncLmsHarness h;
    prepare(h);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    UploadScript script(h);
    // Looks up the translated button text while the Portuguese translator is installed.
    script.closeText = QCoreApplication::translate("SyncLMS", "Close");
    script.start(2);
    QCoreApplication::removeTranslator(&portuguese);
    // The progress lines stay in English, while the final message is translated.
    EXPECT_EQ(script.details, (QStringList{"Student 0 of 2", "Student 2 of 2"}));
    EXPECT_EQ(script.finalDetail, QStringLiteral("Notas enviadas com sucesso."));
}

TEST(SyncLmsUpload, AnIssueEndsTheUploadWithTheReport)
{
    SyncLmsHarness h;
    prepare(h);
    UploadScript script(h);
    script.issues << 2;
    script.start(5);
    // The issue at row 2 stops the upload, so rows 3 to 5 are never requested.
    EXPECT_EQ(h.last()->uploadRows, (QList<int>{1, 2}));
    EXPECT_EQ(script.reportRows, 1);
    // The report keeps the issue's student id, s2.
    EXPECT_EQ(h.sync->report()->uploadErrorList.first().value(4), QStringLiteral("s2"));
    EXPECT_FALSE(h.sync->isVisible());
}

TEST(SyncLmsUpload, NetworkFailureAndNothingToUpload)
{
    SyncLmsHarness h;
    prepare(h);
    UploadScript script(h);
    script.failAt = 2;
    script.failText = QStringLiteral("<b>No</b> connection");
    script.start(3);
    EXPECT_EQ(h.last()->uploadRows, (QList<int>{1, 2}));
    // On a network error, the error text becomes the final detail verbatim.
    EXPECT_EQ(script.finalDetail, QStringLiteral("<b>No</b> connection"));
    auto *detail = h.sync->findChild<QLabel *>(QStringLiteral("lblDetailMsg"));
    EXPECT_TRUE(detail->wordWrap());
    // The detail label wraps, aligns left and shows plain text, so the markup in `failText` is not
    // rendered.
    EXPECT_EQ(detail->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(detail->textFormat(), Qt::PlainText);

    // Stops the first script's timer so it cannot act on the next run in the same harness.
    script.closer.stop();
    prepare(h);
    UploadScript none(h);
    // Replaces the handler installed by `none` so that every request reports that there is nothing
    // to upload.
    h.last()->onUpload = [](FakeConnector *c, int) {
        QTimer::singleShot(0, c, [c] { emit c->on_noScoresToUpload(); });
        return QString();
    };
    none.start(2);
    EXPECT_EQ(none.finalDetail, QStringLiteral("No scores to upload."));
}

TEST(SyncLmsUpload, CancelAfterTheFirstRequestStopsTheRest)
{
    SyncLmsHarness h;
    prepare(h);
    UploadScript script(h);
    h.last()->onUpload = [&](FakeConnector *c, int) {
        QPointer<FakeConnector> guard = c;
        // The dialog is rejected on the next turn, and a late completion with an issue follows 1
        // ms later.
        QTimer::singleShot(0, [&, guard] {
            h.sync->reject();
            QTimer::singleShot(1, [guard] {
                if (guard)
                    emit guard->on_completedGradesUpload({{"1", "late issue", "", "", "s1"}});
            });
        });
        return QString();
    };
    h.actions.action(ActionList::ActionGradebookSyncScores)->setEnabled(false);
    script.start(3);
    // Waits long enough for the late completion to arrive after the cancel.
    QTest::qWait(20);
    // Only the first request was sent, and the late issue opens no report.
    EXPECT_EQ(h.last()->uploadRows, QList<int>{1});
    EXPECT_FALSE(h.sync->report()->isVisible());
    EXPECT_EQ(script.reportRows, -1);
    // The scores action is enabled again even after a cancelled upload.
    EXPECT_TRUE(h.actions.action(ActionList::ActionGradebookSyncScores)->isEnabled());
}

TEST(SyncLmsUpload, SectionChoice)
{
    struct Case {
        const char *type;
        const char *extra;
        const char *section;
        bool toSection;
    };
    // Only Canvas, with the flag set to True and a non-empty section, uploads to the section,
    // using the trimmed id "S7".
    const QList<Case> cases = {
        {"CANVAS", "Canvas_UploadScoreToSection=\"True\"", " S7 ", true},
        {"CANVAS", "Canvas_UploadScoreToSection=\"True\"", "", false},
        {"CANVAS", "Canvas_UploadScoreToSection=\"False\"", "S7", false},
        {"MOODLE", "Canvas_UploadScoreToSection=\"True\"", "S7", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.extra + " [" + c.section + "]");
        SyncLmsHarness h;
        h.writeWizard(QLatin1String(c.type), true, QLatin1String(c.extra));
        h.mapCourse(QStringLiteral("C1|Bio"), QLatin1String(c.section));
        h.writeNoticeSetting(false);
        h.sync->doLmsSyncAndCheck(SyncLMS::UploadScores);
        UploadScript script(h);
        script.start(1);
        EXPECT_EQ(h.last()->m_uploadToSection, c.toSection);
        EXPECT_EQ(h.last()->m_sectionId, c.toSection ? QStringLiteral("S7") : QString());
    }
}

TEST(SyncLmsUpload, AutomaticLogInSendsThePasswordAsStored)
{
    SyncLmsHarness h;
    prepare(h, QStringLiteral("MOODLE"),
            QStringLiteral("UserName=\"%1\" Pwd=\"%2\"")
                .arg(LMSConfig::base64_Encode(QStringLiteral(" teacher ")),
                     LMSConfig::base64_Encode(QStringLiteral(" pass word "))));
    ASSERT_NE(h.last(), nullptr);
    // The password keeps its spaces, while the user name is trimmed.
    EXPECT_EQ(h.last()->m_password, QStringLiteral(" pass word "));
    EXPECT_EQ(h.last()->m_userName, QStringLiteral("teacher"));
}

TEST(SyncLmsUpload, NoticeAndNonStudentsBox)
{
    struct Case {
        const char *name;
        const char *type;
        bool notice;
        // `DialogAnswerer` is expected to press these buttons in this order.
        QStringList answers; // buttons for the boxes, in order
        bool pickerOpened;
    };
    // D2L asks about "non-students" after any notice. Cancelling either box keeps the picker
    // closed.
    const QList<Case> cases = {
        {"notice, continue", "MOODLE", true, {"Continue Sync"}, true},
        {"notice, cancel", "MOODLE", true, {"Cancel"}, false},
        {"no notice", "MOODLE", false, {}, true},
        {"non-students, continue", "D2L", false, {"Continue"}, true},
        {"non-students, cancel", "D2L", false, {"Cancel"}, false},
        {"notice then non-students", "D2L", true, {"Continue Sync", "Continue"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncLmsHarness h;
        QSignalSpy pickerOpened(h.actions.action(ActionList::ActionGradebookUploadScores), &QAction::triggered);
        h.writeWizard(QLatin1String(c.type), true);
        h.mapCourse(QStringLiteral("C1|Bio"));
        h.writeNoticeSetting(c.notice);
        DialogAnswerer answerer;
        for (const QString &answer : c.answers)
            answerer.answer(answer);
        h.sync->displaySyncScoresWindow();
        // Every queued answer was used, so no expected box was skipped.
        EXPECT_EQ(answerer.answeredCount(), c.answers.size());
        EXPECT_EQ(pickerOpened.count(), c.pickerOpened ? 1 : 0);
        if (c.notice)
            EXPECT_TRUE(answerer.seenTexts().join('\n').contains(SyncLMS::LmsUploadScoreWarningAlertText));
        if (QLatin1String(c.type) == QLatin1String("D2L") && !c.answers.isEmpty())
            EXPECT_TRUE(answerer.seenTexts().join('\n').contains(QStringLiteral("\"non-students\"")));
    }
    // Without automatic log-in, Desire2Learn asks nothing before the log-in dialog.
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("D2L"), false);
    h.writeNoticeSetting(false);
    DialogAnswerer answerer;
    h.sync->displaySyncScoresWindow();
    QTest::qWait(20);
    EXPECT_EQ(answerer.answeredCount(), 0);
    // The run stops at the D2L log-in, with no box asked first.
    EXPECT_EQ(h.journal, (QStringList{"create D2L", "login D2L connector"}));
}

TEST(SyncLmsUpload, LogInEndingsOfThePreparation)
{
    struct Case {
        const char *name;
        const char *courseMap;
        bool cancelled;
        // `fillCourse` means the dialog confirmed the stored course.
        bool fillCourse;   // the dialog confirmed the stored course
        // `storeCourse` means the dialog stored a picked course.
        bool storeCourse;  // the dialog stored a picked course
        int logins;
        bool pickerOpened;
    };
    // A stored course that the log-in does not confirm ends without the picker. A course picked
    // and stored in the first log-in leads to a second log-in, which confirms it.
    const QList<Case> cases = {
        {"cancelled", "C1|Bio", true, false, false, 1, false},
        {"confirmed", "C1|Bio", false, true, false, 1, true},
        {"stored course unknown to the LMS", "C1|Bio", false, false, false, 1, false},
        {"picked and stored, then confirmed", "", false, false, true, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncLmsHarness h;
        QSignalSpy pickerOpened(h.actions.action(ActionList::ActionGradebookUploadScores), &QAction::triggered);
        h.writeWizard(QStringLiteral("BB"), false);
        h.mapCourse(QLatin1String(c.courseMap));
        h.writeNoticeSetting(false);
        int logins = 0;
        h.login = [&](LMSIntegrator *forDialog) {
            ++logins;
            SyncLMS::LoginOutcome outcome;
            outcome.cancelled = c.cancelled;
            // Read on every call, so the second log-in of the "picked" case sees the map stored by
            // the first.
            const bool mapped = !h.course.settings.getSelectedCourseMapForLms().isEmpty();
            if (c.fillCourse || (c.storeCourse && mapped))
                forDialog->m_courseId = QStringLiteral("C1");
            if (c.storeCourse && !mapped)
                h.course.settings.setSelectedCourseMapForLms(QStringLiteral("C2|Chemistry"));
            return outcome;
        };
        EXPECT_TRUE(h.sync->doLmsSyncAndCheck(SyncLMS::UploadScores));
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(pickerOpened.count(), c.pickerOpened ? 1 : 0);
    }
    // A log-in that keeps picking new courses is not followed forever.
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("BB"), false);
    h.writeNoticeSetting(false);
    int logins = 0;
    h.login = [&](LMSIntegrator *) {
        // Each log-in stores a new course (C1|x, then C2|x, and so on), yet the preparation stops
        // after two log-ins.
        h.course.settings.setSelectedCourseMapForLms(QStringLiteral("C%1|x").arg(++logins));
        return SyncLMS::LoginOutcome{};
    };
    h.sync->doLmsSyncAndCheck(SyncLMS::UploadScores);
    EXPECT_EQ(logins, 2);
}
