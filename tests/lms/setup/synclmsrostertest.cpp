// The roster pass: paths by LMS type and log-in, the second pass, the
// cancel handling and a second start while a run is in progress.
#include "lms/setup/synclmsharness.h"

#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

namespace {

// Closes the controller's dialog from the event loop, noting whether it was
// running modally then.
void closeLater(SyncLMS *sync, bool *modal)
{
    // A zero-delay timer with `sync` as its context runs the lambda on the next turn of the event
    // loop, which may be inside the dialog's own modal loop. The lambda is dropped if `sync` is
    // destroyed before the timer fires.
    QTimer::singleShot(0, sync, [sync, modal] {
        *modal = QApplication::activeModalWidget() == sync;
        // Rejecting the dialog also ends its modal loop when it is running modally, so a blocking
        // start call can return to the test.
        sync->reject();
    });
}

// One expected roster run. `calls` is the harness journal in order, `modal` is whether the dialog
// was the active modal widget when it closed, `recorded` is whether the controller named this
// connector as current during the roster call, and `result` is the return value expected from the
// start call.
struct RosterPath {
    const char *name;
    const char *type;
    bool autoLogin;
    const char *sectionMap;
    QStringList calls;
    bool modal;
    bool recorded;
    bool result;
};

} // namespace

TEST(SyncLmsRoster, SixPathsByLogInAndType)
{
    // The Canvas case spells its type "canvas" and its section " S7 ", yet the journal expects
    // "create CANVAS" and "section S7", so the type is upper-cased and the section trimmed. The
    // BB, Moodle and Sakai runs ignore a section and run modally. An unknown type creates nothing
    // and returns false.
    const QList<RosterPath> paths = {
        {"auto BB", "BB", true, "", {"create BB", "course C1 false", "deleted"}, true, false, false},
        {"auto Moodle ignores section", "MOODLE", true, "S7", {"create MOODLE", "course C1 false", "deleted"}, true,
         false, false},
        {"auto Sakai", "SAKAI", true, "", {"create SAKAI", "course C1 false", "deleted"}, true, false, false},
        {"auto Canvas section", "canvas", true, " S7 ", {"create CANVAS", "section S7 0 true", "deleted"}, false, true,
         true},
        {"auto Canvas course", "CANVAS", true, "", {"create CANVAS", "course C1 true", "deleted"}, false, true, true},
        {"auto D2L section", "D2L", true, "S7",
         {"create D2L", "enrollment C1 S7 true", "section C1 2 true", "deleted"}, false, true, true},
        {"auto D2L course", "D2L", true, "", {"create D2L", "course C1 true", "deleted"}, false, true, true},
        {"log-in Moodle", "MOODLE", false, "S7",
         {"create MOODLE", "login MOODLE connector", "course C9 false", "deleted"}, true, false, true},
        {"log-in BB", "BB", false, "", {"create BB", "login BB connector", "course C9 false", "deleted"}, true, false,
         true},
        {"log-in Canvas section", "CANVAS", false, "S7",
         {"create CANVAS", "login CANVAS connector", "section S7 0 false", "deleted"}, false, true, true},
        {"log-in Canvas course", "CANVAS", false, "",
         {"create CANVAS", "login CANVAS connector", "course C9 false", "deleted"}, false, true, true},
        {"log-in D2L ignores section", "D2L", false, "S7",
         {"create D2L", "login D2L connector", "course C9 false", "deleted"}, false, true, true},
        {"unknown type", "ANGEL", true, "", {}, false, false, false},
    };
    for (const RosterPath &path : paths) {
        // Tags every failure in this iteration with the case name.
        SCOPED_TRACE(path.name);
        // A fresh harness per case keeps wizard files, course maps and connectors from leaking
        // into the next case.
        SyncLmsHarness h;
        h.writeWizard(QLatin1String(path.type), path.autoLogin);
        h.mapCourse(QStringLiteral("C1|Biology"), QLatin1String(path.sectionMap));
        bool modal = false;
        bool recorded = false;
        // The harness calls `setUp` for each connector it makes, so every connector in the run
        // gets this roster handler.
        h.setUp = [&](FakeConnector *c) {
            // `c` is captured by value because the `setUp` parameter is gone once the roster call
            // arrives. Everything else is captured by reference and lives until the end of the
            // iteration.
            c->onRoster = [&, c](FakeConnector *) {
                // True only when the controller reports this very connector as current during the
                // roster call. This is expected for Canvas and D2L only.
                recorded = h.sync->currentConnector() == c;
                closeLater(h.sync, &modal);
                // An empty return means no error. The validation test shows that a non-empty text
                // opens a "Validation Error" box.
                return QString();
            };
        };
        // The log-in stub is called with a null connector in some paths. Only when a dialog
        // connector is given does it set course C9, which is why every log-in path journals
        // "course C9" rather than the mapped C1.
        h.login = [](LMSIntegrator *forDialog) {
            if (forDialog)
                forDialog->m_courseId = QStringLiteral("C9");
            // A default-constructed outcome: the stub sets neither `cancelled` nor `loggedOut`.
            return SyncLMS::LoginOutcome{};
        };
        const bool result = h.sync->doLmsSyncAndCheckForDownloadRoster();
        // Lets the queued `closeLater` timer and other pending events run before the journal and
        // visibility are checked.
        QTest::qWait(1);
        QStringList calls;
        for (const QString &call : path.calls)
            calls << call;
        EXPECT_EQ(h.journal, calls);
        EXPECT_EQ(result, path.result);
        EXPECT_EQ(modal, path.modal);
        EXPECT_EQ(recorded, path.recorded);
        // After each run, whatever its path, the controller no longer names a current connector.
        EXPECT_EQ(h.sync->currentConnector(), nullptr);
        EXPECT_FALSE(h.sync->isVisible());
        // The unknown type makes no connector, so the check is skipped there. Otherwise the first
        // connector must already be destroyed.
        if (!h.connectors.isEmpty())
            EXPECT_EQ(h.connectors.first().isNull(), true);
    }
}

TEST(SyncLmsRoster, SecondPassFollowsALogInThatPickedTheCourse)
{
    // `courseMap` is the map stored before the run, and `calls` is the journal expected across one
    // or two passes.
    struct Case {
        const char *name;
        const char *courseMap;
        bool cancelled;
        bool loggedOut;
        QStringList calls;
    };
    // "picked in the log-in" starts without a map. The first log-in, with no connector ("none"),
    // stores C5, so a second pass creates a new connector and downloads course C5. Already mapped,
    // cancelled or logged-out runs make a single pass.
    const QList<Case> cases = {
        {"picked in the log-in", "",
         false,
         false,
         {"create MOODLE", "login MOODLE none", "deleted", "create MOODLE", "login MOODLE connector", "course C5 false",
          "deleted"}},
        {"already mapped", "C5|Bio", false, false,
         {"create MOODLE", "login MOODLE connector", "course C5 false", "deleted"}},
        {"cancelled", "", true, false, {"create MOODLE", "login MOODLE none", "deleted"}},
        {"logged out", "", true, true, {"create MOODLE", "login MOODLE none", "deleted"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncLmsHarness h;
        h.writeWizard(QStringLiteral("MOODLE"), false);
        h.mapCourse(QLatin1String(c.courseMap));
        bool modal = false;
        h.setUp = [&](FakeConnector *made) {
            made->onRoster = [&](FakeConnector *) {
                closeLater(h.sync, &modal);
                return QString();
            };
        };
        h.login = [&](LMSIntegrator *forDialog) {
            SyncLMS::LoginOutcome outcome;
            outcome.cancelled = c.cancelled;
            outcome.loggedOut = c.loggedOut;
            // A successful log-in without a dialog connector stands in for one that picked the
            // course itself, by storing the course map. This is what triggers the second pass.
            if (!c.cancelled && !forDialog)
                h.course.settings.setSelectedCourseMapForLms(QStringLiteral("C5|Bio"));
            // With a dialog connector, the stub confirms the course by setting its id.
            if (!c.cancelled && forDialog)
                forDialog->m_courseId = QStringLiteral("C5");
            return outcome;
        };
        // Every one of these endings, cancellation included, returns true.
        EXPECT_TRUE(h.sync->doLmsSyncAndCheck(SyncLMS::DownloadRoster));
        QStringList calls;
        for (const QString &call : c.calls)
            calls << call;
        EXPECT_EQ(h.journal, calls);
    }
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("MOODLE"), true);
    // With the mode value 7, the call returns false, creates no connector and shows no dialog,
    // even with a valid wizard file.
    EXPECT_FALSE(h.sync->doLmsSyncAndCheck(7));
    EXPECT_TRUE(h.journal.isEmpty());
    EXPECT_FALSE(h.sync->isVisible());
}

TEST(SyncLmsRoster, NoConnectionFileOrNoConnectionEndsSilently)
{
    SyncLmsHarness h;
    h.mapCourse(QStringLiteral("C1|Bio"));
    // With no wizard file at all, the start returns false.
    EXPECT_FALSE(h.sync->doLmsSyncAndCheckForDownloadRoster());
    // This wizard file has CmsInfo with automatic log-in but no LMS type. Both the roster and the
    // upload start still end with false and no journal entries.
    h.course.folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), "<Wizard><CmsInfo AutoLogin=\"True\"/></Wizard>");
    EXPECT_FALSE(h.sync->doLmsSyncAndCheckForDownloadRoster());
    EXPECT_FALSE(h.sync->doLmsSyncAndCheckForUploadScores());
    EXPECT_TRUE(h.journal.isEmpty());
    EXPECT_FALSE(h.sync->isVisible());
}

TEST(SyncLmsRoster, ValidationErrorShowsTheConnectorTextAsPlainText)
{
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("CANVAS"), true);
    h.mapCourse(QStringLiteral("C1|Bio"));
    // The connector answers with markup so the test can check that it reaches the box verbatim and
    // is not rendered.
    h.setUp = [](FakeConnector *c) { c->onRoster = [](FakeConnector *) { return QStringLiteral("<b>Token</b> refused"); }; };
    QString informative;
    // A timer without a context fires inside the message box's modal loop. `waitFor` polls until
    // the box is the active modal widget. The `ASSERT_TRUE` there only returns from this lambda.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Validation Error"));
        EXPECT_EQ(box->text(), QStringLiteral("Validation Error"));
        informative = box->informativeText();
        // Every label in the box must use plain text, so the tags stay literal.
        for (QLabel *label : box->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        box->accept();
    });
    // After the validation error is accepted, the start still returns true and the dialog stays
    // open. That is why the test rejects it at the end.
    EXPECT_TRUE(h.sync->doLmsSyncAndCheckForDownloadRoster());
    EXPECT_EQ(informative, QStringLiteral("<b>Token</b> refused"));
    EXPECT_TRUE(h.sync->isVisible());
    h.sync->reject();
}

TEST(SyncLmsRoster, CancelledCanvasAndD2LLogInsCloseTheDialogAndEndTheRun)
{
    // Both types show the dialog non-modally in the path table, and both must still close it on a
    // cancelled log-in.
    for (const char *type : {"CANVAS", "D2L"}) {
        SCOPED_TRACE(type);
        SyncLmsHarness h;
        h.writeWizard(QLatin1String(type), false);
        // Every log-in is cancelled, with no course set.
        h.login = [&](LMSIntegrator *) {
            SyncLMS::LoginOutcome outcome;
            outcome.cancelled = true;
            return outcome;
        };
        EXPECT_TRUE(h.sync->doLmsSyncAndCheck(SyncLMS::DownloadRoster));
        EXPECT_EQ(h.journal.size(), 3) << h.journal.join('|').toStdString(); // one pass: create, login, deleted
        EXPECT_FALSE(h.sync->isVisible());
        EXPECT_EQ(h.sync->currentConnector(), nullptr);
    }
}

TEST(SyncLmsRoster, CancelHandlingByTypeAndPhase)
{
    struct Case {
        const char *name;
        const char *type;
        bool finishFirst;  // the connector reports the roster processed before the dismissal
        bool escape;       // dismissed by Escape instead of the button
        // `abortFlag` is whether the connector reports an aborted sync right after the dismissal.
        bool abortFlag;
        // `reloaded` is whether the gradebook table's row count changed afterwards.
        bool reloaded;
    };
    const QList<Case> cases = {
        {"Canvas while downloading", "CANVAS", false, false, true, false},
        {"Canvas finished, button", "CANVAS", true, false, true, true},
        {"Canvas finished, Escape", "CANVAS", true, true, true, true},
        {"D2L finished, close box", "D2L", true, true, true, true},
        {"Moodle while downloading", "MOODLE", false, false, false, false},
        {"Moodle finished", "MOODLE", true, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncLmsHarness h;
        // Starts from a one-student roster loaded into the table, so that a reload of the
        // two-student roster written later changes the row count.
        h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
        h.course.window->updateTableData();
        const int rowsBefore = h.tableRows();
        h.writeWizard(QLatin1String(c.type), true);
        h.mapCourse(QStringLiteral("C1|Bio"));
        bool abortSeen = false;
        // Moodle runs its dialog modally (see the path table), so its dismissal is queued to run
        // inside that modal loop. Canvas and D2L dismiss at once, inside the roster call.
        const bool plugin = QLatin1String(c.type) == QLatin1String("MOODLE");
        h.setUp = [&](FakeConnector *made) {
            made->onRoster = [&, made](FakeConnector *) {
                // The roster file now holds two students. Only a table reload will make the row
                // count differ from `rowsBefore`.
                h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2")});
                // For the "finished" cases, completion is signalled before the dismissal so the
                // test can check what a late cancel does.
                if (c.finishFirst)
                    emit made->on_processRosterCompleted({});
                // The dismissal may destroy the connector, so the abort flag is read through a
                // guard that turns null in that case.
                QPointer<FakeConnector> guard = made;
                auto dismiss = [&, guard] {
                    // `close()` goes through the dialog's close handling, as Escape or the
                    // window's close box would, instead of the Cancel button.
                    if (c.escape)
                        h.sync->close();
                    else
                        h.sync->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                            ->button(QDialogButtonBox::Cancel)
                            ->click();
                    abortSeen = guard && guard->isAbortSync();
                };
                if (plugin)
                    QTimer::singleShot(0, h.sync, dismiss);
                else
                    dismiss();
                return QString();
            };
        };
        h.sync->doLmsSyncAndCheckForDownloadRoster();
        // Gives the queued Moodle dismissal and any reload time to run.
        QTest::qWait(5);
        // Canvas and D2L set the abort flag in every phase, and Moodle never does. The table
        // reloads only when completion came before the dismissal.
        EXPECT_EQ(abortSeen, c.abortFlag);
        EXPECT_EQ(h.tableRows() != rowsBefore, c.reloaded) << h.tableRows() << " " << rowsBefore;
        EXPECT_FALSE(h.sync->isVisible());
    }
}

TEST(SyncLmsRoster, ASecondStartDuringACanvasDownloadOnlyRaisesTheDialog)
{
    SyncLmsHarness h;
    h.writeWizard(QStringLiteral("CANVAS"), true);
    h.mapCourse(QStringLiteral("C1|Bio"));
    int downloads = 0;
    bool aliveAfterSecondStart = false;
    h.setUp = [&](FakeConnector *made) {
        made->onRoster = [&, made](FakeConnector *) {
            ++downloads;
            QPointer<FakeConnector> guard = made;
            // Triggers the gradebook's roster action while the download is still in the
            // connector's hands.
            h.actions.action(ActionList::ActionGradebookSyncRoster); // the gradebook is usable meanwhile
            // Both a second roster start and a scores start happen mid-download. The checks below
            // expect them to leave the running connector alive and current.
            h.sync->displaySyncRosterWindow();
            h.sync->displaySyncScoresWindow();
            aliveAfterSecondStart = !guard.isNull() && h.sync->currentConnector() == made;
            // Completion is signalled only after the second starts, so the dialog ends on its
            // success text.
            emit made->on_processRosterCompleted({});
            return QString();
        };
    };
    h.sync->displaySyncRosterWindow();
    EXPECT_EQ(downloads, 1);
    EXPECT_TRUE(aliveAfterSecondStart);
    // Only one connector was created and deleted, so neither nested start began a run of its own.
    EXPECT_EQ(h.journal, (QStringList{"create CANVAS", "course C1 true", "deleted"}));
    EXPECT_TRUE(h.sync->isVisible());
    EXPECT_EQ(h.sync->detailText(), QStringLiteral("Student roster downloaded successfully."));
    // Once the run has ended, a new start closes the finished dialog and runs.
    h.sync->displaySyncRosterWindow();
    EXPECT_EQ(downloads, 2);
    h.sync->reject();
}

TEST(SyncLmsRoster, Desire2LearnKeysNeverReachTheLog)
{
    SyncLmsHarness h;
    // The D2L user id and key are stored base64-encoded in wizard attributes.
    h.writeWizard(QStringLiteral("D2L"), true,
                  QStringLiteral("D2L_Userid=\"%1\" D2L_Userkey=\"%2\"")
                      .arg(LMSConfig::base64_Encode(QStringLiteral("user-4711")),
                           LMSConfig::base64_Encode(QStringLiteral("secret-key-0815"))));
    h.mapCourse(QStringLiteral("C1|Bio"));
    QString userKey;
    h.setUp = [&](FakeConnector *made) {
        made->onRoster = [&, made](FakeConnector *) {
            // Records the key the connector received, which must be the decoded plain value.
            userKey = made->m_d2lUserKey;
            return QString();
        };
    };
    // Collects log messages from this point, covering the whole run.
    LogCapture log;
    h.sync->doLmsSyncAndCheckForDownloadRoster();
    h.sync->reject();
    EXPECT_EQ(userKey, QStringLiteral("secret-key-0815"));
    // Neither decoded value appears in any message. Only a yes/no line about the key is logged.
    EXPECT_FALSE(log.messages().join('\n').contains(QStringLiteral("secret-key-0815")));
    EXPECT_FALSE(log.messages().join('\n').contains(QStringLiteral("user-4711")));
    EXPECT_TRUE(log.contains(QStringLiteral("Desire2Learn user key set: true")));
}
