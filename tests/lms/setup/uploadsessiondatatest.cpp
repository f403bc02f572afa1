/*
 * Drives the upload-session picker and its options dialog through a SyncLmsHarness, which supplies
 * a gradebook on disk, a course window, settings and actions. displayUploadSessionDataWindow runs
 * modally, so runPicker polls with a timer until the picker is the active modal widget and then
 * acts on it once. DialogAnswerer answers message boxes in the same way. The tests follow the
 * flow: updateTableData reads the sessions, the picker shows them and lets rows be checked, and
 * Next checks the roster file and the selection. Acceptance opens UploadCustomization over a
 * disabled course window, and its Upload, Back, Cancel and Escape paths are each checked.
 */
#include "lms/setup/synclmsharness.h"
#include "lms/setup/uploadcustomization.h"

#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// Returns the texts of the first column, where the session titles stand. It assumes every row has
// an item there.
QStringList titles(QTableWidget *table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, 0)->text();
    return texts;
}

// Runs one pass of the picker with `inPicker` acting on it while it is open.
void runPicker(SyncLmsHarness &h, const std::function<void(UploadSessionData *)> &inPicker)
{
    // acted makes the callback run only once, even though the timer keeps firing for as long as
    // the picker stays open.
    bool acted = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Waits until the picker itself is the active modal widget. This way inPicker never acts
        // before the dialog shows, or while a message box is open over it.
        if (!acted && QApplication::activeModalWidget() == h.picker) {
            acted = true;
            inPicker(h.picker);
        }
    });
    // The timer ticks every 2 ms. It lives on this stack frame, so it stops when runPicker returns
    // after the modal call ends.
    driver.start(2);
    // This call blocks in its own event loop until inPicker, or something it triggers, closes the
    // picker.
    h.picker->displayUploadSessionDataWindow();
}

// Finds a standard button in the options dialog's box named "buttonBox". The tests use Ok, which
// reads Upload, and Cancel.
QPushButton *optionButton(UploadSessionData *picker, QDialogButtonBox::StandardButton which)
{
    return picker->customization()->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

} // namespace

TEST(UploadSessionData, ACourseWithoutSessionsShowsNoPicker)
{
    SyncLmsHarness h;
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // With no sessions, the picker only shows a message box, answered here, and never opens. That
    // is why this call returns without runPicker.
    h.picker->displayUploadSessionDataWindow();
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join('\n').contains(QStringLiteral("No session data to upload")));
    EXPECT_FALSE(h.picker->isVisible());
}

TEST(UploadSessionData, FillSortSelectAndNext)
{
    SyncLmsHarness h;
    h.gradebook.writeStandardCourse();
    // updateTableData reads the standard course's sessions into the course window, which the
    // picker lists from.
    h.course.window->updateTableData();
    QStringList shownTitles;
    QStringList headings;
    bool allUnchecked = true;
    runPicker(h, [&](UploadSessionData *picker) {
        QTableWidget *table = picker->table();
        shownTitles = titles(table);
        for (int c = 0; c < 2; ++c)
            headings << table->horizontalHeaderItem(c)->text();
        // Every row starts unchecked. The select-all then deselect-all pair leaves them unchecked
        // again before a single row is checked.
        for (int r = 0; r < table->rowCount(); ++r)
            allUnchecked = allUnchecked && table->item(r, 0)->checkState() == Qt::Unchecked;
        picker->selectAllButtonClicked();
        picker->deSelectAllButtonClicked();
        // Sorted the other way, the oldest session stands first; its index stays.
        table->sortItems(0, Qt::AscendingOrder);
        // After the ascending sort, row 0 is Session 1. The key 2 checked below is its position in
        // the descending list the picker first showed: Session 3, Session 2, Session 1.
        table->item(0, 0)->setCheckState(Qt::Checked);
        picker->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(shownTitles, (QStringList{"Session 3", "Session 2", "Session 1"}));
    EXPECT_EQ(headings, (QStringList{"Session Title", "Date"}));
    EXPECT_TRUE(allUnchecked);
    ASSERT_EQ(h.picker->selectedSessions.size(), 1);
    EXPECT_EQ(h.picker->selectedSessions.firstKey(), 2);
    EXPECT_EQ(h.picker->selectedSessions.first(), QStringList{"Session 1"});
    // Accepted: the options open without modality over a disabled gradebook.
    EXPECT_TRUE(h.picker->customization()->isVisible());
    EXPECT_FALSE(h.course.window->isEnabled());
    EXPECT_TRUE(h.picker->customization()->isEnabled());
    // Cancel on the options dialog re-enables the course window that acceptance had disabled.
    optionButton(h.picker, QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(h.course.window->isEnabled());
}

// A session with a long title, started in the afternoon, with the interface
// in English and in Portuguese: the date follows the language, the start
// time keeps its one 12-hour form, and the columns are 220 pixels wide with
// the last one stretched to the table's edge.
TEST(UploadSessionData, TwelveHourTimeInFixedColumnsInEveryLanguage)
{
    SyncLmsHarness h;
    h.gradebook.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
    ASSERT_TRUE(h.gradebook.writeNamedSession(QStringLiteral("1309251630"),
                                              QStringLiteral("Chapter 12: Thermodynamics and the Second Law")));
    QTranslator portuguese;
    // The translation is loaded from resources once and is installed only for the case that needs
    // it.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    struct Case {
        QLocale locale;
        bool translated;
        QString date;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QStringLiteral("Wednesday, September 25, 2013, 4:30 PM")},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), true,
         QStringLiteral("quarta-feira, 25 de setembro de 2013, 4:30 PM")},
    };
    for (const Case &c : cases) {
        const std::string what = c.locale.name().toStdString();
        // setDefault changes the locale used by the date formatting that follows. It is set back
        // to US English after the loop so that later tests see English dates.
        QLocale::setDefault(c.locale);
        if (c.translated)
            QCoreApplication::installTranslator(&portuguese);
        // The sessions are read again, so their texts are the language's.
        h.course.window->updateTableData();
        ASSERT_TRUE(h.picker->loadTableData()) << what;
        h.picker->show();
        // Column widths are read only after the picker is shown and events are processed, so the
        // header has been laid out.
        QCoreApplication::processEvents();
        QTableWidget *table = h.picker->table();
        ASSERT_EQ(table->rowCount(), 1) << what;
        EXPECT_EQ(table->item(0, 1)->text(), c.date) << what;
        EXPECT_EQ(table->columnWidth(0), 220) << what;
        EXPECT_TRUE(table->horizontalHeader()->stretchLastSection()) << what;
        EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width()) << what;
        h.picker->hide();
        // The translator is removed after its case so that no later test sees Portuguese texts.
        if (c.translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(UploadSessionData, NextChecksRosterFileAndSelection)
{
    struct Case {
        const char *name;
        // type is the value passed to setLMS. Each case's number selects the check that its
        // expected message names.
        unsigned type;
        bool check;
        QString expected;
    };
    const QList<Case> cases = {
        {"nothing checked", 1, false, QStringLiteral("No session selected to upload")},
        {"Canvas roster missing", 4, true, QStringLiteral("File roster_canvas.csv not found")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh harness, so no selection, setting or roster file carries over
        // between cases.
        SyncLmsHarness h;
        h.gradebook.writeStandardCourse();
        h.course.window->updateTableData();
        h.course.settings.setLMS(c.type);
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        bool stillOpen = false;
        runPicker(h, [&](UploadSessionData *picker) {
            if (c.check)
                picker->selectAllButtonClicked();
            // Next fails here, so the picker stays open and inPicker has to reject it to end the
            // modal call.
            picker->nextButtonClicked();
            stillOpen = picker->isVisible();
            picker->reject();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(answerer.seenTexts().join('\n').contains(c.expected)) << answerer.seenTexts().join('|').toStdString();
        // A failed check stores no selection and never opens the options dialog.
        EXPECT_TRUE(h.picker->selectedSessions.isEmpty());
        EXPECT_FALSE(h.picker->customization()->isVisible());
    }
}

TEST(UploadSessionData, OptionsUploadBackAndDismissal)
{
    SyncLmsHarness h;
    h.gradebook.writeStandardCourse();
    h.course.window->updateTableData();
    // Counts how many times the options dialog starts an upload.
    QSignalSpy started(h.picker, &UploadSessionData::onStartUploadingScores);
    // The picker alone: the upload flow would enable Sync Scores again at once.
    QObject::disconnect(h.picker, nullptr, h.sync, nullptr);
    bool syncScoresEnabledAtStart = true;
    // Records the Sync Scores action's state at the moment the signal fires. This shows the action
    // is disabled when the upload starts, even though the test enables it just before Upload.
    QObject::connect(h.picker, &UploadSessionData::onStartUploadingScores, [&] {
        syncScoresEnabledAtStart = h.actions.action(ActionList::ActionGradebookSyncScores)->isEnabled();
    });
    // Opens the picker, selects every session and presses Next; the options dialog must then be
    // showing. A failed ASSERT inside this lambda returns only from the lambda.
    const auto chooseAll = [&] {
        runPicker(h, [](UploadSessionData *picker) {
            picker->selectAllButtonClicked();
            picker->nextButtonClicked();
        });
        ASSERT_TRUE(h.picker->customization()->isVisible());
    };
    chooseAll();
    UploadCustomization *options = h.picker->customization();
    // These are the defaults at the first acceptance: one upload per session, and total points.
    EXPECT_TRUE(options->findChild<QRadioButton *>(QStringLiteral("eachSession"))->isChecked());
    EXPECT_TRUE(options->findChild<QRadioButton *>(QStringLiteral("totalPoints"))->isChecked());
    EXPECT_EQ(optionButton(h.picker, QDialogButtonBox::Ok)->text(), QStringLiteral("Upload"));
    options->findChild<QRadioButton *>(QStringLiteral("aggregateSession"))->click();
    options->findChild<QRadioButton *>(QStringLiteral("both"))->click();
    h.actions.action(ActionList::ActionGradebookSyncScores)->setEnabled(true);
    // Upload emits onStartUploadingScores once and re-enables the course window. It also stores
    // the choices: aggregate 1 for aggregateSession and points 3 for both, the same numbers the
    // radio test below maps.
    optionButton(h.picker, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(h.course.window->isEnabled());
    EXPECT_FALSE(syncScoresEnabledAtStart);
    EXPECT_EQ(h.picker->aggregateSessions, 1);
    EXPECT_EQ(h.picker->pointsChoice, 3);
    // The first row of the upload table is a heading row that starts with the four identity
    // columns.
    EXPECT_EQ(h.picker->uploadTable.value(0).mid(0, 4),
              (QStringList{"Last Name", "First Name", "Student ID", "Remote ID"}));
    EXPECT_FALSE(h.picker->uploadSessionDetails.isEmpty());

    // Back: the action opens the picker again; the choice stays.
    chooseAll();
    QSignalSpy reopened(h.actions.action(ActionList::ActionGradebookUploadScores), &QAction::triggered);
    // Back triggers the Upload Scores action and sets returnedFromOptions. The next opening of the
    // picker clears the flag, as the check after its rejection shows.
    options->findChild<QPushButton *>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_TRUE(h.picker->returnedFromOptions);
    EXPECT_TRUE(h.course.window->isEnabled());
    EXPECT_FALSE(options->isVisible());
    runPicker(h, [](UploadSessionData *picker) { picker->reject(); });
    EXPECT_FALSE(h.picker->returnedFromOptions);
    // The choice made before Upload survives both Back and reopening.
    EXPECT_TRUE(options->findChild<QRadioButton *>(QStringLiteral("aggregateSession"))->isChecked());

    // Escape counts as Cancel: nothing sent, the gradebook usable again.
    chooseAll();
    QTest::keyClick(options, Qt::Key_Escape);
    EXPECT_FALSE(options->isVisible());
    EXPECT_TRUE(h.course.window->isEnabled());
    chooseAll();
    // Closing the window with close() is another way of dismissing it. The start count stays at 1
    // from the single Upload.
    options->close();
    EXPECT_TRUE(h.course.window->isEnabled());
    EXPECT_EQ(started.count(), 1);
}

// Shown again, the picker comes back to where it was placed at its first
// showing, not to the screen's corner.
TEST(UploadSessionData, ComesBackWhereItWasFirstShown)
{
    SyncLmsHarness h;
    h.gradebook.writeStandardCourse();
    h.course.window->updateTableData();
    QPoint first;
    runPicker(h, [&](UploadSessionData *picker) {
        first = picker->pos();
        picker->reject();
    });
    // A first position other than the origin shows that the picker was actually placed.
    EXPECT_NE(first, QPoint());
    // Two further showings catch a position that drifts only after the first reopen.
    for (int again = 0; again < 2; ++again) {
        QPoint shown;
        runPicker(h, [&](UploadSessionData *picker) {
            shown = picker->pos();
            picker->reject();
        });
        EXPECT_EQ(shown, first);
    }
}

TEST(UploadCustomization, RadioButtonsSetTheChoices)
{
    struct Case {
        const char *radio;
        int aggregate;
        int points;
    };
    // The cases are clicked in order on a single dialog, so each group keeps the value of its last
    // click. For example, after eachSession, aggregate stays 0 for all the points cases that
    // follow.
    const QList<Case> cases = {{"aggregateSession", 1, 0}, {"eachSession", 0, 0},      {"performancePoints", 0, 1},
                               {"participationPoints", 0, 2}, {"both", 0, 3},         {"totalPoints", 0, 0}};
    SyncLmsHarness h;
    UploadCustomization *options = h.picker->customization();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radio);
        options->findChild<QRadioButton *>(QLatin1String(c.radio))->click();
        bool last = false, first = false, id = false, remote = false;
        // The starting values differ from every expected result, so an output that is never
        // written fails the check.
        int aggregate = -1, points = -1;
        options->getUserInputs(last, first, id, remote, aggregate, points);
        EXPECT_TRUE(last && first && id && remote);
        EXPECT_EQ(aggregate, c.aggregate);
        EXPECT_EQ(points, c.points);
    }
    // The constructor's arguments choose the first radio buttons.
    UploadCustomization other(h.picker, &h.actions, 1, 2, nullptr);
    EXPECT_TRUE(other.findChild<QRadioButton *>(QStringLiteral("aggregateSession"))->isChecked());
    EXPECT_TRUE(other.findChild<QRadioButton *>(QStringLiteral("participationPoints"))->isChecked());
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Upload Scores to LMS"));
}
