// The export's and the reports' session pickers over a test export source.
#include "gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/listsessions.h"
#include "gradebook/window/sessionchecklistform.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>

namespace {

using Fixture = GradebookWindowFixture;

// One object stands in for all three export interfaces, so tests pass &source three times to
// setExportServices. It records what the dialog hands the writer (chosen, lastChoices, written),
// counts showOptions calls, and writable decides writeExport's result.
class TestExportSource final : public IExportTableBuilder, public IExportOptions, public IExportCsvWriter
{
public:
    // The lectures object is built over the given course folder; its sessions are read only when
    // loadLectures is first called.
    explicit TestExportSource(const QString &course) : lectures(course) {}
    void loadLectures() override
    {
        // Reads the sessions only while the list is empty, so a second call keeps the sessions
        // already loaded instead of adding them again.
        if (lectures.sessions.isEmpty())
            lectures.loadSessions(nullptr);
    }
    int getNumOfSessions() override { return lectures.sessions.size(); }
    // QList::value gives a null pointer for an index out of range rather than failing.
    clsSession *getSession(int index) override { return lectures.sessions.value(index); }
    void showOptions() override { ++optionsShown; }
    // Sets every flag to true, grouping to 1 and points to 3, so tests can check that these exact
    // values reach dialog.choices and the writer's choices.
    void getUserInputs(bool &a, bool &b, bool &c, bool &d, int &grouping, int &points) override
    {
        a = b = c = d = true;
        grouping = 1;
        points = 3;
    }
    bool writeExport(const QString &path, unsigned int lmsType, const SelectedSessions &selected,
                     const ExportChoices &choices) override
    {
        chosen = selected;
        lastChoices = choices;
        // Each write is logged as "<lmsType>:<path>". For example, type 1 and path /x.csv give
        // "1:/x.csv", so one string checks both the writer type and the file name.
        written << QString::number(lmsType) + QLatin1Char(':') + path;
        // Returning writable lets a test make the write fail on demand.
        return writable;
    }

    clsLectures lectures;
    SelectedSessions chosen;
    ExportChoices lastChoices;
    QStringList written;
    int optionsShown = 0;
    bool writable = true;
};

// Finds a row by the title in column 0, scanning rows in their current order, so it still works
// after sorting. It returns -1 when no row matches and expects every row to have an item in column
// 0.
int rowOf(QTableWidget *table, const QString &title)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == title)
            return row;
    return -1;
}

TEST_F(Fixture, ExportPickerKeepsTicksAcrossSortingAndHandsKeysOn)
{
    course.writeStandardCourse();
    makeWindow();
    TestExportSource source(course.coursePath());
    ExportSessionData dialog(nullptr, &settings, nullptr, nullptr, window.get());
    dialog.setExportServices({&source, &source, &source});
    ASSERT_TRUE(dialog.loadTableData());
    QTableWidget *table = dialog.form()->table;
    // The standard course has three sessions, so there are three rows.
    ASSERT_EQ(table->rowCount(), 3);
    // Newest first: index 0 is "Session 3".
    table->item(rowOf(table, "Session 3"), 0)->setCheckState(Qt::Checked);
    // The ascending sort by title moves "Session 1" to row 0, so the second tick lands on an item
    // that changed rows after the first tick was set.
    table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Session 1"));
    table->item(0, 0)->setCheckState(Qt::Checked);
    dialog.nextButtonClicked();
    // Keys are session indices, not row positions. "Session 3" is index 0 and "Session 1" index 2,
    // so {0, 2} shows both ticks followed their items through the sort, with keys coming back
    // ascending.
    EXPECT_EQ(dialog.selectedSessions.keys(), QList<int>({0, 2}));
    EXPECT_EQ(dialog.selectedSessions.value(2), QStringList{"Session 1"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Monday, September 23, 2013, 11:2 AM"));

    // Next with nothing ticked tells and stays.
    dialog.deSelectAllButtonClicked();
    // The answerer is armed before Next is pressed so the message box that Next raises gets an OK
    // and its text is kept for the check below.
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    dialog.nextButtonClicked();
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("No session selected to export")));

    // The export writes through the course type's writer; a failed write is told.
    dialog.selectAllButtonClicked();
    // The ticked sessions are copied straight into selectedSessions, bypassing Next, so the export
    // below sees all three.
    dialog.selectedSessions = dialog.form()->checkedSessions();
    // The chooser returns the proposed name unchanged. The written path is therefore the dialog's
    // own proposal: the course folder plus "/UploadFile.csv".
    dialog.setFileChooser([](QWidget *, const QString &proposed) { return proposed; });
    dialog.exportButtonClicked();
    // The "1:" prefix is the writer type; with no LMS set in settings the course is written as
    // type 1.
    EXPECT_EQ(source.written.value(0), QStringLiteral("1:") + course.coursePath() + "/UploadFile.csv");
    EXPECT_EQ(dialog.choices.sessionGrouping, 1);
    EXPECT_EQ(dialog.choices.pointsChoice, 3);
    EXPECT_EQ(source.lastChoices.sessionGrouping, 1);
    EXPECT_EQ(source.lastChoices.pointsChoice, 3);
    EXPECT_EQ(source.chosen.size(), 3);
    // From here writeExport returns false, so the dialog has to report the failure.
    source.writable = false;
    DialogAnswerer failure;
    failure.answer(QDialogButtonBox::Ok);
    dialog.exportButtonClicked();
    EXPECT_TRUE(failure.seenTexts().value(0).contains(QStringLiteral("could not be written")));
    // A cancelled file dialog stays silent.
    dialog.setFileChooser([](QWidget *, const QString &) { return QString(); });
    DialogAnswerer silent;
    silent.answer(QDialogButtonBox::Ok);
    dialog.exportButtonClicked();
    // No box was answered, and written still holds only the two earlier writes, so a cancelled
    // export never reaches the writer.
    EXPECT_EQ(silent.answeredCount(), 0);
    EXPECT_EQ(source.written.size(), 2);
}

TEST_F(Fixture, ExportWritersPerLmsType)
{
    course.writeStandardCourse();
    folder.writeFile(QStringLiteral("Classes/Biology/MoodleRoster.txt"), "x");
    folder.writeFile(QStringLiteral("Classes/Biology/gb_export.csv"), "x");
    makeWindow();
    TestExportSource source(course.coursePath());
    ExportSessionData dialog(nullptr, &settings, nullptr, nullptr, window.get());
    dialog.setExportServices({&source, &source, &source});
    dialog.setFileChooser([](QWidget *, const QString &) { return QStringLiteral("/x.csv"); });
    // The writes are compared position by position with the list below. Settings types 3, 6 and 4
    // reach the writer as they are, while type 0 is written as type 1.
    for (unsigned type : {0u, 3u, 6u, 4u}) {
        settings.setLMS(type);
        dialog.exportButtonClicked();
    }
    // A course without a type exports as General.
    EXPECT_EQ(source.written, QStringList({"1:/x.csv", "3:/x.csv", "6:/x.csv", "4:/x.csv"}));
    // Next refuses a missing LMS roster file, naming it.
    settings.setLMS(5);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // With LMS type 5, Next names gradesexport.csv, a file the test never creates in the course
    // folder.
    dialog.nextButtonClicked();
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("File gradesexport.csv not found")));
}

TEST_F(Fixture, ExportWithoutSessionsSaysSo)
{
    // No course is written, so the source finds no sessions and the dialog reports that instead of
    // showing an empty table.
    makeWindow();
    TestExportSource source(course.coursePath());
    ExportSessionData dialog(nullptr, &settings, nullptr, nullptr, window.get());
    dialog.setExportServices({&source, &source, &source});
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    dialog.displayExportSessionDataWindow();
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("No session data to export")));
}

TEST_F(Fixture, ReportPickerHandsOnAscendingIndices)
{
    course.writeStandardCourse();
    makeWindow();
    TestExportSource source(course.coursePath());
    // The report picker takes the test source directly as its session source, with no separate
    // service setup.
    ListSessions picker(&settings, nullptr, window.get(), &source);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Report Session Data"));
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // Both timers fire only while displayListSessionsWindow runs the event loop. The checks after
    // it rely on that call staying in the loop until the second Next accepts. The first timer
    // presses Next with nothing ticked, raising the warning the answerer handles.
    QTimer::singleShot(0, &picker, [&picker] {
        picker.nextButtonClicked(); // nothing ticked yet
    });
    QTimer::singleShot(50, &picker, [&picker] {
        QTableWidget *table = picker.form()->table;
        // The table is sorted by the date column, descending, and ticks are set by title, so the
        // chosen set does not depend on the row order the sort produces.
        table->sortItems(1, Qt::DescendingOrder);
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() != QStringLiteral("Session 2"))
                table->item(row, 0)->setCheckState(Qt::Checked);
        picker.nextButtonClicked();
    });
    picker.displayListSessionsWindow();
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("No session selected to report")));
    EXPECT_EQ(picker.lastAction, QStringLiteral("nextButtonClicked"));
    // "Session 3" and "Session 1" are indices 0 and 2; the keys come back ascending even though
    // the table was sorted descending.
    EXPECT_EQ(picker.selectedSessions.keys(), QList<int>({0, 2}));
}

// A session with a long title, started in the afternoon, with the interface
// in English and in Portuguese: each picker writes the date in the
// language's long form and the start time in the one 12-hour form, and its
// columns are 220 pixels wide with the last one stretched to the table's
// edge, whatever the texts' lengths.
TEST_F(Fixture, PickersShowTheTwelveHourTimeInFixedColumnsInEveryLanguage)
{
    // One session is written, so each picker's table must show exactly one row; its long title
    // checks that column widths do not follow text length.
    ASSERT_TRUE(course.writeNamedSession(QStringLiteral("1309251630"),
                                         QStringLiteral("Chapter 12: Thermodynamics and the Second Law")));
    makeWindow();
    QTranslator portuguese;
    // The translation is loaded from the application's resources; the test stops if it cannot be
    // loaded.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    struct Case {
        QLocale locale;
        bool translated;
        QString date;
        QString dateHeading;
    };
    // The Portuguese case still expects "4:30 PM", so only the date part follows the language
    // while the time keeps one form.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QStringLiteral("Wednesday, September 25, 2013, 4:30 PM"),
         QStringLiteral("Date")},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), true,
         QStringLiteral("quarta-feira, 25 de setembro de 2013, 4:30 PM"), QStringLiteral("Data")},
    };
    for (const Case &c : cases) {
        // The default locale is set before the pickers are built, so their tables are filled under
        // it; the translator is installed only for the translated case and gives the heading
        // "Data".
        QLocale::setDefault(c.locale);
        if (c.translated)
            QCoreApplication::installTranslator(&portuguese);
        TestExportSource source(course.coursePath());
        ExportSessionData exportPicker(nullptr, &settings, nullptr, nullptr, window.get());
        exportPicker.setExportServices({&source, &source, &source});
        ListSessions reportPicker(&settings, nullptr, window.get(), &source);
        ASSERT_TRUE(exportPicker.loadTableData());
        ASSERT_TRUE(reportPicker.loadTableData());
        // Both pickers go through the same checks as plain QDialogs; what names the class and the
        // locale in any failure message.
        for (QDialog *picker : {static_cast<QDialog *>(&exportPicker), static_cast<QDialog *>(&reportPicker)}) {
            const std::string what = std::string(picker->metaObject()->className()) + " " + c.locale.name().toStdString();
            // Shown and with events processed, so the layout gives the viewport its real width
            // before column widths are compared.
            picker->show();
            QCoreApplication::processEvents();
            QTableWidget *table = picker->findChild<QTableWidget *>();
            ASSERT_EQ(table->rowCount(), 1) << what;
            EXPECT_EQ(table->item(0, 1)->text(), c.date) << what;
            EXPECT_EQ(table->horizontalHeaderItem(1)->text(), c.dateHeading) << what;
            EXPECT_EQ(table->columnWidth(0), 220) << what;
            EXPECT_TRUE(table->horizontalHeader()->stretchLastSection()) << what;
            // With column 0 at 220 and the last section stretched, the two widths add up exactly
            // to the viewport's width.
            EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width()) << what;
            picker->hide();
        }
        if (c.translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
    // The locale is put back to English so later tests do not depend on this one's order; the
    // translator was already removed inside the loop.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

// A name typed without the extension the dialog's filter shows is saved with it.
TEST_F(Fixture, ExportFileNameGetsTheCsvExtension)
{
    course.writeStandardCourse();
    makeWindow();
    TestExportSource source(course.coursePath());
    ExportSessionData dialog(nullptr, &settings, nullptr, nullptr, window.get());
    dialog.setExportServices({&source, &source, &source});
    // LMS type 1 here, so each logged write starts with "1:".
    settings.setLMS(1);
    // "/d/grades.CSV" keeps its name, so the extension check ignores letter case. "/d/Calc. 2" has
    // a dot but no csv extension, so it still gets ".csv".
    const QStringList typed = {"/d/moodle_export", "/d/grades.CSV", "/d/Calc. 2"};
    for (const QString &name : typed) {
        // The lambda copies the name, so each export gets its own typed name.
        dialog.setFileChooser([name](QWidget *, const QString &) { return name; });
        dialog.exportButtonClicked();
    }
    EXPECT_EQ(source.written, QStringList({"1:/d/moodle_export.csv", "1:/d/grades.CSV", "1:/d/Calc. 2.csv"}));
}

// Shown again, each picker comes back where it was first shown, not to the
// screen's corner.
TEST_F(Fixture, PickersComeBackWhereTheyWereFirstShown)
{
    course.writeStandardCourse();
    makeWindow();
    TestExportSource source(course.coursePath());
    ExportSessionData exportPicker(nullptr, &settings, nullptr, nullptr, window.get());
    ListSessions reportPicker(&settings, nullptr, window.get(), &source);
    // Each picker is shown once to record its first position, then shown and hidden twice more.
    // QPoint() is the origin, the corner the picker must not go back to.
    for (QDialog *picker : {static_cast<QDialog *>(&exportPicker), static_cast<QDialog *>(&reportPicker)}) {
        picker->show();
        const QPoint first = picker->pos();
        picker->hide();
        EXPECT_NE(first, QPoint()) << picker->metaObject()->className();
        for (int again = 0; again < 2; ++again) {
            picker->show();
            EXPECT_EQ(picker->pos(), first) << picker->metaObject()->className();
            picker->hide();
        }
    }
}

// The session list's OK button keeps its own name, "Next", across a language switch.
TEST_F(Fixture, ExportPickerNextFollowsTheLanguage)
{
    makeWindow();
    ExportSessionData dialog(nullptr, &settings, nullptr, nullptr, window.get());
    // Next is the form's button-box OK button, found by its standard role rather than its text.
    QPushButton *next = dialog.form()->buttonBox->button(QDialogButtonBox::Ok);
    EXPECT_EQ(next->text(), QStringLiteral("Next"));
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // waitFor polls because installing a translator posts a LanguageChange event, so the button's
    // text changes only once that event is handled; removing the translator does the same in
    // reverse.
    EXPECT_TRUE(waitFor([next] { return next->text() == QStringLiteral("Avançar"); })) << next->text().toStdString();
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_TRUE(waitFor([next] { return next->text() == QStringLiteral("Next"); })) << next->text().toStdString();
}
