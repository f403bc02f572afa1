// The Report Settings dialog and its report run over a loaded gradebook.
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/listsessions.h"
#include "gradebook/window/progress.h"
#include "gradebook/window/sessionchecklistform.h"
#include "platform/urlopener.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/render/myreport.h"
#include "reports/render/reports.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/modalscript.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>

#include <memory>

// Lets gtest print a QString in a failed assertion as quoted text, converted with toStdString,
// rather than as raw bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A session written by hand whose name makes a base name longer than any
// file system allows.
QByteArray longNamedSession()
{
    // The %1 becomes 300 'x' characters. The rest is one multiple-choice question with one vote,
    // just enough for the file to load as an extra session. Written after the standard course, it
    // is session index 3 in the test that uses it.
    return QStringLiteral("<ssn ssnn=\"%1\" part=\"1\" minrep=\"1\">"
                          "<p idx=\"1\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"0\" strt=\"14:05:09\" stp=\"14:06:10\">"
                          "<v id=\"#1A2B3C4D\" ans=\"B\"/></p></ssn>\n")
        .arg(QString(300, QLatin1Char('x')))
        .toUtf8();
}

// Each test gets its own temporary folder, settings and standard course. load() builds the window
// and the Reports dialog over them. The helpers answer the dialog's modals through `script`, or
// through a local ModalScript, and record every URL the dialog asks to open.
class ReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An English default locale keeps the dialog texts, file filters and date parts in the
        // expected names independent of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Returns MyReport::App to its default values so that a maker entry inserted by an earlier
        // test, such as a missing.zip path, does not reach this one.
        MyReport::App = MyReport::ApplicationValues();
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        settings.setLMS(1);
        course.writeStandardCourse();
    }

    void TearDown() override
    {
        // Drops the URL handler, whose lambda captures `this`, before the fixture goes away.
        UrlOpener::setHandler({});
        // The dialog was built over the window, so it is destroyed first.
        reports.reset();
        window.reset();
        MyReport::App = MyReport::ApplicationValues();
    }

    void load()
    {
        // Only the settings are given; every other collaborator is null and the services are
        // default-constructed.
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        // A 1 ms poll interval lets loadTableData finish the course load quickly.
        window->setLoadPollIntervalMs(1);
        ASSERT_TRUE(window->loadTableData(true));
        reports.reset(new Reports(&settings, nullptr, nullptr, window.get()));
        // An hour's show delay keeps the progress window from ever appearing during a test.
        reports->progress()->setShowDelayMs(3600 * 1000);
        // Every timestamped name checked below comes from this fixed moment. It gives
        // "_03_14_2015_09_26_53" on archived data files and "_3.14.15" in base names.
        reports->setCurrentDateTime(QDateTime(QDate(2015, 3, 14), QTime(9, 26, 53)));
        // Records each URL instead of opening it. The handler returns openResult, which
        // OpenFailureIsShown sets to false to make the open fail.
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url.toString();
            return openResult;
        });
    }

    // The base name of a session's files in a run on 14 March 2015.
    QString baseName(int session) const
    {
        // Uses the same date as setCurrentDateTime in load(), so the name matches what the run
        // writes for that session.
        return DLSessionSummary::baseNameFor(window->lectures->sessions.at(session)->getSessionName(),
                                             QDate(2015, 3, 14));
    }
    QString destination() const { return folder.filePath(QStringLiteral("Classes/Biology/Reports")); }
    QString archive() const { return destination() + QStringLiteral("/xmlDataArchive"); }
    QStringList filesIn(const QString &path) const
    {
        // Folders are listed too and the result is sorted by name, so a subfolder such as
        // xmlDataArchive counts as an entry.
        return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Opens the dialog; inside it ticks what `setup` ticks and clicks Next.
    void run(const std::function<void(Ui_Reports *)> &setup)
    {
        // Acts from the dialog's own event loop, before any other modal.
        QTimer::singleShot(0, reports.get(), [this, setup] {
            // The callback must fire while the dialog is shown; otherwise the clicks would act on
            // a hidden form.
            EXPECT_TRUE(reports->isVisible());
            setup(reports->form());
            // This is the button whose text is "Next"; it starts the run.
            reports->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
            // A run that ends early leaves the dialog open.
            if (reports->isVisible()) {
                // Records that the run ended early and closes the dialog, so that
                // displayReportsWindow returns.
                stayedOpen = true;
                reports->reject();
            }
        });
        // Returns once the dialog has closed, after the queued callback has run.
        reports->displayReportsWindow();
    }

    void tick(Ui_Reports *ui, std::initializer_list<QCheckBox *> boxes, bool html)
    {
        // Clears every box first, so only the listed ones end up checked. Then exactly one format
        // radio button is set.
        ui->unselectAll->click();
        for (QCheckBox *box : boxes)
            box->setChecked(true);
        (html ? ui->htmlRadioButton : ui->excelRadioButton)->setChecked(true);
    }

    // Answers the session list with the given rows ticked (none: Cancel).
    void chooseSessions(const QList<int> &rows)
    {
        // Registers an answer for the next ListSessions modal. An empty list presses Cancel, which
        // ends the run before any folder is asked for.
        script.onModal("ListSessions", [this, rows](QWidget *widget) {
            auto *list = static_cast<ListSessions *>(widget);
            if (rows.isEmpty()) {
                list->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            QTableWidget *table = list->form()->table;
            // Each row is found by the session's name in column 0, not by assuming the table row
            // equals the session index. An index with no matching row ticks nothing.
            for (int index : rows) {
                const QString name = window->lectures->sessions.at(index)->getSessionName();
                for (int r = 0; r < table->rowCount(); ++r)
                    if (table->item(r, 0) && table->item(r, 0)->text() == name)
                        table->item(r, 0)->setCheckState(Qt::Checked);
            }
            list->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        });
    }

    // Uses EXPECT rather than ASSERT, so a missing or unparsable file is reported and an empty
    // document comes back; the test then fails on its element counts.
    static QDomDocument parse(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(file.readAll()));
        return dom;
    }

    // Members are built in declaration order. `course` needs the folder and the settings, so both
    // are declared before it.
    TempWorkingFolder folder;
    TallyoSettings settings;
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Reports> reports;
    ModalScript script;
    QStringList opened;
    // Returned by the URL handler; false makes the dialog report an open failure.
    bool openResult = true;
    // Set by run() when the dialog was still visible after Next; each test that reuses it resets
    // it itself.
    bool stayedOpen = false;
};

TEST_F(ReportsTest, DefaultsAtEachOpeningAndTheTwoButtons)
{
    load();
    reports->show();
    // The show lets the layout settle before the size is read. Equal minimum and maximum sizes
    // mean the dialog cannot be resized.
    EXPECT_GE(reports->width(), 431);
    EXPECT_GE(reports->height(), 364);
    EXPECT_EQ(reports->minimumSize(), reports->maximumSize());
    reports->hide();
    EXPECT_EQ(QStringLiteral("Next"), reports->form()->buttonBox->button(QDialogButtonBox::Ok)->text());
    // Two openings show that the defaults are restored at each display, not only the first one.
    for (int opening = 0; opening < 2; ++opening) {
        QList<bool> seen;
        script.onModal("Reports", [this, &seen](QWidget *) {
            Ui_Reports *ui = reports->form();
            // Read before any click, so it captures the state the dialog opened with.
            seen = {ui->overallSummary->isChecked(), ui->sessionSummary->isChecked(), ui->studentSummary->isChecked(),
                    ui->studentName->isChecked(),    ui->studentID->isChecked(),      ui->clickerID->isChecked(),
                    ui->excelRadioButton->isChecked()};
            // Select All, the HTML choice and Unselect All are exercised, and then Cancel throws
            // the changes away.
            ui->selectAll->click();
            for (QCheckBox *box : {ui->overallSummary, ui->sessionSummary, ui->studentSummary, ui->studentName,
                                   ui->studentID, ui->clickerID})
                EXPECT_TRUE(box->isChecked());
            ui->htmlRadioButton->click();
            ui->unselectAll->click();
            EXPECT_FALSE(ui->overallSummary->isChecked() || ui->studentName->isChecked());
            EXPECT_TRUE(ui->htmlRadioButton->isChecked());
            ui->buttonBox->button(QDialogButtonBox::Cancel)->click();
        });
        reports->displayReportsWindow();
        // Order: overall, session, student summary, name, ID, clicker ID, Excel. The defaults are
        // overall summary, student name and Excel.
        EXPECT_EQ((QList<bool>{true, false, false, true, false, false, true}), seen) << "opening " << opening;
        // Cancel puts the boxes back to the saved choices (the defaults).
        EXPECT_TRUE(reports->form()->overallSummary->isChecked());
        EXPECT_TRUE(reports->form()->studentName->isChecked());
    }
}

TEST_F(ReportsTest, IncompleteChoiceKeepsTheDialogOpen)
{
    load();
    // Each case is a selection that Next must refuse.
    struct Case {
        const char *name;
        std::function<void(Ui_Reports *)> setup;
    };
    const QList<Case> cases{
        {"nothing", [](Ui_Reports *ui) { ui->unselectAll->click(); }},
        {"student summary without information",
         [this](Ui_Reports *ui) { tick(ui, {ui->studentSummary, ui->overallSummary, ui->sessionSummary}, false); }},
    };
    for (const Case &c : cases) {
        stayedOpen = false;
        // Answers the warning box that each refused Next shows.
        script.pressButton(QDialogButtonBox::Ok);
        run(c.setup);
        EXPECT_TRUE(stayedOpen) << c.name;
        // The seen text is the box title, a newline, then its message.
        EXPECT_EQ(QStringLiteral("Report Settings\nPlease select student information, report type, and try again."),
                  script.seenTexts().value(script.seenTexts().size() - 1))
            << c.name;
    }
    // Every scripted answer was used, and no folder was created for the reports.
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(filesIn(destination()).isEmpty());
}

TEST_F(ReportsTest, CancelledSessionListOrFolderWritesNothing)
{
    load();
    // First part: the session list is cancelled, so the run stops and the dialog stays open.
    chooseSessions({});
    run([this](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->studentName}, false); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(script.finished());

    stayedOpen = false;
    chooseSessions({0});
    // Second part: a session is chosen but the folder dialog is cancelled with an empty path.
    // Nothing is written and nothing is opened.
    script.chooseFile(QString());
    run([this](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->overallSummary}, true); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(filesIn(destination()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportsTest, OverallOnlyRunListsEverySessionWithoutNames)
{
    load();
    // The first file dialog picks the folder. The second is the offer to open the finished report,
    // and choosing the file opens it.
    script.chooseFile(destination());
    script.chooseFile(destination() + QStringLiteral("/Overall_Summary_Report.htm"));
    run([this](Ui_Reports *ui) { tick(ui, {ui->overallSummary}, true); });
    EXPECT_FALSE(stayedOpen);
    ASSERT_TRUE(script.finished());
    // An overall-only run has no progress steps (see ProgressMaximum).
    EXPECT_EQ(0, reports->lastProgressMaximum());
    // Even with no session reports, one record is kept per session (three here), with both names
    // empty.
    EXPECT_EQ(3, reports->sessionReportFileLogs().size());
    for (const Reports::ExportedReportFileNames &record : reports->sessionReportFileLogs())
        EXPECT_TRUE(record.reportFileName.isEmpty() && record.xmlFileName.isEmpty());

    EXPECT_EQ((QStringList{QStringLiteral("Overall_Summary_Report.htm"), QStringLiteral("Overall_Summary_Report_files"),
                           QStringLiteral("xmlDataArchive")}),
              filesIn(destination()));
    // The overall data file is archived under the run's timestamp and lists all three sessions.
    const QDomDocument data = parse(archive() + QStringLiteral("/Overall_Summary_Report_03_14_2015_09_26_53.xml"));
    EXPECT_EQ(3, data.elementsByTagName(QStringLiteral("Session")).size());
    EXPECT_EQ(QStringList{QUrl::fromLocalFile(destination() + QStringLiteral("/Overall_Summary_Report.htm")).toString()},
              opened);
    // The offer dialog filters on the chosen format's extension.
    EXPECT_TRUE(script.seenTexts().last().contains(QStringLiteral("Report Files (*.htm)"))) << script.seenTexts().last().toStdString();
    // The run does not create an Html folder under Resources.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Resources/Html"))));
}

TEST_F(ReportsTest, SessionAndOverallSummariesInOneRun)
{
    // Each pass calls load() again for a new window and dialog. It empties the destination, so
    // files from the Excel pass cannot satisfy the HTML checks.
    for (const bool html : {false, true}) {
        load();
        QDir(destination()).removeRecursively();
        const QString ext = html ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
        chooseSessions({0, 2});
        script.chooseFile(destination());
        // Declines the offer to open a report, so nothing is opened.
        script.chooseFile(QString());
        run([this, html](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->overallSummary, ui->clickerID}, html); });
        ASSERT_TRUE(script.finished());
        EXPECT_TRUE(opened.isEmpty());
        const QStringList names{baseName(0), baseName(2)};
        const QList<Reports::ExportedReportFileNames> records = reports->sessionReportFileLogs();
        // Records cover only the chosen sessions, in index order.
        ASSERT_EQ(2, records.size());
        EXPECT_EQ(0, records.at(0).sessionIndex);
        EXPECT_EQ(2, records.at(1).sessionIndex);
        const QStringList present = filesIn(destination());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(names.at(i) + ext, records.at(i).reportFileName);
            EXPECT_EQ(names.at(i) + QStringLiteral(".xml"), records.at(i).xmlFileName);
            EXPECT_TRUE(present.contains(names.at(i) + ext)) << present.join(',').toStdString();
            // Each session's data file is moved into the archive with the timestamp appended to
            // its base name.
            EXPECT_TRUE(QFileInfo::exists(archive() + QLatin1Char('/') + names.at(i) + "_03_14_2015_09_26_53.xml"));
        }
        EXPECT_TRUE(present.contains(QStringLiteral("Overall_Summary_Report") + ext));
        // No .xml data file is left in the destination after the run.
        EXPECT_TRUE(present.filter(QStringLiteral(".xml")).isEmpty()) << present.join(',').toStdString();

        // The overall data names this run's reports, and only these sessions.
        const QDomDocument data = parse(archive() + QStringLiteral("/Overall_Summary_Report_03_14_2015_09_26_53.xml"));
        // The fExcel element of each Session holds that session's report file name in either
        // format, despite its name.
        const QDomNodeList sessions = data.elementsByTagName(QStringLiteral("Session"));
        ASSERT_EQ(2, sessions.size());
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(names.at(i) + ext,
                      sessions.at(i).toElement().firstChildElement(QStringLiteral("fExcel")).text());
        // Reports goes before the window, as in TearDown, before the next pass calls load().
        reports.reset();
        window.reset();
        opened.clear();
    }
}

TEST_F(ReportsTest, FailingOverallReportShowsTheMakerErrorBox)
{
    load();
    // Points the HTML overall maker at a resource that does not exist, so that maker fails.
    MyReport::App.insert(QStringLiteral("overallSummary.htm"), QStringLiteral(":/Reports/Html/missing.zip"));
    chooseSessions({1});
    script.chooseFile(destination());
    // Answers the error box.
    script.pressButton(QDialogButtonBox::Ok);
    run([this](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->overallSummary, ui->studentName}, true); });
    ASSERT_TRUE(script.finished());
    // The box has an empty title, so the seen text starts with the newline.
    EXPECT_EQ(QStringLiteral("\nHtml Report Error"), script.seenTexts().last());
    EXPECT_TRUE(opened.isEmpty());
    // The session report was made all the same; no report is offered.
    EXPECT_TRUE(QFileInfo::exists(destination() + QLatin1Char('/') + baseName(1) + QStringLiteral(".htm")));
    EXPECT_FALSE(QFileInfo::exists(destination() + QStringLiteral("/Overall_Summary_Report.htm")));
}

TEST_F(ReportsTest, MakerErrorDetail)
{
    load();
    MyReport::App.insert(QStringLiteral("overallSummary.xlsx"), QStringLiteral(":/Reports/Excel/missing.zip"));
    // Calls the overall Excel maker directly, without going through the dialog.
    // createAndSetReportPath uses the scripted folder choice.
    QDir().mkpath(destination());
    script.chooseFile(destination());
    ASSERT_FALSE(reports->createAndSetReportPath().isEmpty());
    QString detail;
    script.onModal("QMessageBox", [&detail](QWidget *widget) {
        auto *box = static_cast<QMessageBox *>(widget);
        // The maker's box has no icon and no parent, and its text is the fixed heading.
        EXPECT_EQ(QMessageBox::NoIcon, box->icon());
        EXPECT_EQ(nullptr, box->parentWidget());
        EXPECT_EQ(QStringLiteral("Excel Report Error"), box->text());
        detail = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    // The maker's failure code, -21 here, comes back from the call unchanged.
    EXPECT_EQ(-21, reports->createOverallSummaryExcelReport(destination(), destination() + "/x.xml"));
    // The detail lists the error code at each level the failure passed through, each on its own
    // line, ending with a blank line.
    EXPECT_EQ(QStringLiteral("Error: createExcelReport(-21)\nerror(-21)\nError: setupWorkingArea = -21\n\n"), detail);

    // After a stop no box appears.
    reports->progress()->stop = true;
    EXPECT_EQ(-21, reports->createOverallSummaryExcelReport(destination(), destination() + "/x.xml"));
    EXPECT_TRUE(script.finished());
}

TEST_F(ReportsTest, ProgressMaximum)
{
    load();
    int sessions = 0;
    int questions = 0;
    // Counts the loaded course's sessions and their questions; the expectations below are written
    // in terms of both.
    DLSessionSummary(window.get()).getNumOfSessionsAndNumOfQuestions(sessions, questions);
    ASSERT_EQ(3, sessions);
    struct Case {
        bool session, student, overall, info;
        int expected;
    };
    // The course has fewer than ten student rows: no full group.
    const int groups = 0;
    // Fields: session, student, overall, info, expected. With 3 sessions and no groups, session
    // plus info needs 6×questions + 3×8. Adding overall also adds 3 (one per session), but only
    // when a session or student summary is chosen: overall alone needs 0.
    const QList<Case> cases{
        {false, false, true, true, 0},
        {true, false, false, true, 6 * questions + sessions * (groups + 8)},
        {true, false, true, false, 6 * questions + sessions * 8 + sessions},
        {false, true, false, true, 6},
        {false, true, true, true, 6 + sessions},
        {true, true, true, true, 6 * questions + sessions * (groups + 8) + 6 + sessions},
    };
    for (const Case &c : cases) {
        Ui_Reports *ui = reports->form();
        ui->sessionSummary->setChecked(c.session);
        ui->studentSummary->setChecked(c.student);
        ui->overallSummary->setChecked(c.overall);
        ui->studentName->setChecked(c.info);
        // Only studentName stands for the info field, so the other two information boxes are kept
        // off.
        ui->studentID->setChecked(false);
        ui->clickerID->setChecked(false);
        // The choices are saved by the run; a cancelled folder dialog ends it.
        if (c.session)
            chooseSessions({});
        else
            script.chooseFile(QString());
        // Clicked directly rather than through run(). The choices are saved before the scripted
        // cancel ends the run, and progressMaximum reads those saved choices.
        reports->okButtonClicked();
        // The student groups are passed back in. Per the comment above, the small course has no
        // full group of ten.
        EXPECT_EQ(c.expected, reports->progressMaximum(reports->studentGroups()));
    }
}

TEST_F(ReportsTest, StopInTheSessionStepEndsTheRun)
{
    load();
    // The progress value reaches 2 during the second session's step; stop is set there.
    QObject::connect(reports->progress()->progressBar(), &QProgressBar::valueChanged, [this](int value) {
        // The second session's step.
        if (value >= 2)
            reports->progress()->stop = true;
    });
    chooseSessions({0, 1, 2});
    script.chooseFile(destination());
    // Excel format, all three sessions, with the overall summary too; the stop must also skip the
    // overall report.
    run([this](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->overallSummary, ui->studentName}, false); });
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(reports->progress()->stop);
    // Nothing archived, nothing offered; the first session's data stays.
    EXPECT_FALSE(QFileInfo::exists(archive()));
    EXPECT_EQ(QStringList{baseName(0) + QStringLiteral(".xml")}, filesIn(destination()));
    EXPECT_TRUE(opened.isEmpty());
}

// Each file is written with its own name as its content.
TEST_F(ReportsTest, ArchiveStepMovesDataFilesUnderTimeStampedNames)
{
    load();
    QDir().mkpath(destination());
    script.chooseFile(destination());
    ASSERT_FALSE(reports->createAndSetReportPath().isEmpty());
    for (const char *name : {"Overall_Summary_Report.xml", "session_report_A.XML", "Student_Summary_Report_b.xml.xml",
                             "Session_Report_clash.xml", "notes.xml", "Session_Report_1.htm"})
        folder.writeFile(QStringLiteral("Classes/Biology/Reports/") + QLatin1String(name), name);
    // A folder whose name ends in .xml, which must not be moved.
    QDir().mkpath(destination() + QStringLiteral("/Session_Report_folder.xml"));
    // An archived file already has the name that Session_Report_clash.xml would get.
    folder.writeFile(QStringLiteral("Classes/Biology/Reports/xmlDataArchive/Session_Report_clash_03_14_2015_09_26_53.xml"),
                     "earlier");
    // Report data files are moved into the archive with the run's timestamp before the extension.
    // The prefix and extension match in any case. "session_report_A.XML" keeps ".XML" before the
    // suffix, while both ".xml" endings of "_b.xml.xml" are removed. A name already in the archive
    // is left in the destination, and the archived file keeps "earlier". notes.xml, the .htm file
    // and the folder stay.
    reports->removeOldXmlFiles();
    EXPECT_EQ((QStringList{QStringLiteral("Overall_Summary_Report_03_14_2015_09_26_53.xml"),
                           QStringLiteral("Session_Report_clash_03_14_2015_09_26_53.xml"),
                           QStringLiteral("Student_Summary_Report_b_03_14_2015_09_26_53.xml"),
                           QStringLiteral("session_report_A.XML_03_14_2015_09_26_53.xml")}),
              filesIn(archive()));
    EXPECT_EQ((QStringList{QStringLiteral("Session_Report_1.htm"), QStringLiteral("Session_Report_clash.xml"),
                           QStringLiteral("Session_Report_folder.xml"), QStringLiteral("notes.xml"),
                           QStringLiteral("xmlDataArchive")}),
              filesIn(destination()));
    EXPECT_EQ(QByteArray("earlier"),
              folder.readFile("Classes/Biology/Reports/xmlDataArchive/Session_Report_clash_03_14_2015_09_26_53.xml"));
}

TEST_F(ReportsTest, LongSessionNameGivesOneBaseNameInBothFormats)
{
    // Written before load(), so the long-named session is loaded as index 3.
    folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml"), longNamedSession());
    for (const bool html : {false, true}) {
        load();
        QDir(destination()).removeRecursively();
        chooseSessions({3});
        script.chooseFile(destination());
        script.chooseFile(QString());
        run([this, html](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->overallSummary}, html); });
        ASSERT_TRUE(script.finished());
        ASSERT_EQ(1, reports->sessionReportFileLogs().size());
        const Reports::ExportedReportFileNames record = reports->sessionReportFileLogs().first();
        // Removes the four characters of ".xml" to leave the base name shared by the data file and
        // the report.
        const QString base = record.xmlFileName.chopped(4);
        // However long the session name, the base stays within the byte limit and keeps the date
        // suffix. The same base serves the workbook, the HTML page and the archived data.
        EXPECT_LE(base.toUtf8().size(), DLSessionSummary::MaxBaseNameBytes);
        EXPECT_TRUE(base.endsWith(QStringLiteral("_3.14.15"))) << base.toStdString();
        EXPECT_EQ(base + (html ? QStringLiteral(".htm") : QStringLiteral(".xlsx")), record.reportFileName);
        EXPECT_TRUE(QFileInfo(destination() + QLatin1Char('/') + record.reportFileName).isFile());
        EXPECT_TRUE(QFileInfo::exists(archive() + QLatin1Char('/') + base + "_03_14_2015_09_26_53.xml"));
        const QDomDocument data = parse(archive() + QStringLiteral("/Overall_Summary_Report_03_14_2015_09_26_53.xml"));
        // The overall data names the shortened report file, not one built from the full session
        // name.
        EXPECT_EQ(record.reportFileName,
                  data.elementsByTagName(QStringLiteral("fExcel")).at(0).toElement().text());
        reports.reset();
        window.reset();
    }
}

TEST_F(ReportsTest, EveryFailedReportIsShownWithItsReasonAndOnlyMadeReportsAreOffered)
{
    load();
    // The first session's workbook cannot be delivered: a folder has its name.
    QDir().mkpath(destination() + QLatin1Char('/') + baseName(0) + QStringLiteral(".xlsx"));
    QStringList seen;
    QString shown;
    chooseSessions({0, 2});
    script.chooseFile(destination());
    // Whatever comes next is answered and noted, so that a missing box
    // cannot leave a later dialog waiting.
    for (int i = 0; i < 2; ++i) {
        // Both handlers match any dialog. A QMessageBox has its text and detail noted and is
        // answered with Ok; any other dialog, here the file offer, is rejected.
        script.onModal("QDialog", [&seen, &shown](QWidget *widget) {
            seen << QString::fromLatin1(widget->metaObject()->className());
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                shown = box->text() + QLatin1Char('\n') + box->informativeText();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            static_cast<QDialog *>(widget)->reject();
        });
    }
    run([this](Ui_Reports *ui) { tick(ui, {ui->sessionSummary, ui->studentName}, false); });
    // The box, then the offer of the report that was made.
    EXPECT_EQ((QStringList{QStringLiteral("QMessageBox"), QStringLiteral("QFileDialog")}), seen);
    // The box lists each failed report's file name after a fixed heading. The -31 from zipFolder
    // is the reason given for the blocked workbook.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Excel Report Error\nThese reports could not be made:\n\n")
                                 + baseName(0) + QStringLiteral(".xlsx\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Error: zipFolder = -31"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(baseName(2))) << shown.toStdString();
    // Only the report that was delivered is offered.
    EXPECT_EQ(QStringList{baseName(2) + QStringLiteral(".xlsx")}, reports->madeReports());
    EXPECT_TRUE(QFileInfo(destination() + QLatin1Char('/') + baseName(2) + QStringLiteral(".xlsx")).isFile());
}

// A student summary whose data file or detail pages cannot be written: the
// builder's box, and no report made or offered.
TEST_F(ReportsTest, StudentSummaryThatCannotBeWrittenOffersNoReport)
{
    // The detail folder's timestamp is written as "03142015_092653", unlike the archive's
    // "_03_14_2015_09_26_53".
    const QString details = destination() + QStringLiteral("/Student_Summary_Report_detail_03142015_092653");
    const struct Case
    {
        const char *what;
        QString locked;
        // Every box text must start with this prefix, followed by the file name.
        QString named; // how the box begins, before the file's name
    } cases[] = {
        {"a read-only destination", destination(), destination() + QLatin1Char('/')},
        {"a read-only detail folder", details, details + QStringLiteral("/Student_Summary_Report_")},
    };
    for (const Case &c : cases) {
        for (const bool html : {false, true}) {
            load();
            QDir().mkpath(c.locked);
            // The folder is made read-only for the whole iteration; the case is skipped by the
            // ASSERT below if that fails.
            ReadOnlyFolder locked(c.locked);
            ASSERT_TRUE(locked.isReadOnly()) << c.what;
            QStringList boxes;
            QStringList unexpected;
            // A fresh script for each iteration, so answers from one format cannot reach the next.
            ModalScript local;
            local.chooseFile(destination());
            // The student builder's own box.
            local.onModal("QMessageBox", [&boxes](QWidget *widget) {
                auto *box = static_cast<QMessageBox *>(widget);
                boxes << box->text();
                box->button(QMessageBox::Ok)->click();
            });
            // Any other dialog, such as an offer to open a report, counts as unexpected.
            local.onModal("QDialog", [&unexpected](QWidget *widget) {
                unexpected << QString::fromLatin1(widget->metaObject()->className());
                static_cast<QDialog *>(widget)->reject();
            });
            run([this, html](Ui_Reports *ui) { tick(ui, {ui->studentSummary, ui->studentName}, html); });
            // The builder shows exactly one box, naming the data file it could not write and the
            // builder's result.
            ASSERT_EQ(1, boxes.size()) << c.what;
            EXPECT_TRUE(boxes.first().startsWith(c.named)) << c.what << ": " << boxes.first().toStdString();
            EXPECT_TRUE(boxes.first().contains(QStringLiteral(".xml, Generate Student Summary Report = ")))
                << c.what << ": " << boxes.first().toStdString();
            EXPECT_TRUE(unexpected.isEmpty())
                << c.what << ", offered after nothing was made: " << unexpected.join(',').toStdString();
            EXPECT_TRUE(reports->madeReports().isEmpty()) << c.what;
            EXPECT_TRUE(opened.isEmpty()) << c.what;
            // No student summary file appears in the destination in either format.
            EXPECT_FALSE(QFileInfo::exists(destination() + QStringLiteral("/Student_Summary_Report")
                                           + (html ? QStringLiteral(".htm") : QStringLiteral(".xlsx"))))
                << c.what;
            reports.reset();
            window.reset();
        }
    }
}

// The box reads the same in every interface language.
TEST_F(ReportsTest, OpenFailureIsShown)
{
    QTranslator portuguese;
    // The Portuguese translation ships as a resource, so it is loaded by path.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool inPortuguese : {false, true}) {
        // The second pass runs with the translator installed.
        if (inPortuguese)
            QCoreApplication::installTranslator(&portuguese);
        load();
        // Makes the URL handler report failure.
        openResult = false;
        ModalScript local;
        local.chooseFile(destination());
        local.chooseFile(destination() + QStringLiteral("/Overall_Summary_Report.xlsx"));
        // Answers the error box that reports the failed open.
        local.pressButton(QDialogButtonBox::Ok);
        run([this](Ui_Reports *ui) { tick(ui, {ui->overallSummary}, false); });
        ASSERT_TRUE(local.finished()) << inPortuguese;
        // The text, with its empty title and the URL, is the same in both languages.
        EXPECT_EQ(QStringLiteral("\nError openUrl")
                      + QUrl::fromLocalFile(destination() + QStringLiteral("/Overall_Summary_Report.xlsx")).toString(),
                  local.seenTexts().last())
            << inPortuguese;
        reports.reset();
        window.reset();
    }
    // Removed only after both passes, since the second pass needs it.
    QCoreApplication::removeTranslator(&portuguese);
}

TEST_F(ReportsTest, TextsFollowTheLanguage)
{
    load();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&translator);
    // Delivers the language-change events so that the dialog retranslates its texts.
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Configurações do relatório"), reports->windowTitle());
    EXPECT_EQ(QStringLiteral("Resumo geral"), reports->form()->overallSummary->text());
    EXPECT_EQ(QStringLiteral("Desmarcar"), reports->form()->unselectAll->text());
    // The button box renames its standard buttons on a language change; the
    // dialog's own name for the first one stays.
    QPushButton *next = reports->form()->buttonBox->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(waitFor([next] { return next->text() == QStringLiteral("Avançar"); })) << next->text().toStdString();
    // Removing the translator brings back the English texts.
    QCoreApplication::removeTranslator(&translator);
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Report Settings"), reports->windowTitle());
    EXPECT_TRUE(waitFor([next] { return next->text() == QStringLiteral("Next"); })) << next->text().toStdString();
}

} // namespace

TEST(SessionBaseName, IsCutOnceToFitEveryNameMadeFromIt)
{
    // The same date as the runs, so "_3.14.15" is the expected suffix.
    const QDate day(2015, 3, 14);
    struct Case {
        QString session;
        QString expected; // empty: only the length and the date are checked
    };
    // Example: "Week 3: Quiz #2" has its spaces turned into '_' and its ':' and '#' dropped. It
    // then takes the "Session_Report_" prefix and the date suffix.
    const QList<Case> cases{
        {QStringLiteral("Week 3: Quiz #2"), QStringLiteral("Session_Report_Week_3_Quiz_2_3.14.15")},
        {QString(300, QLatin1Char('a')), QString()},
        {QString(150, QLatin1Char('a')) + QStringLiteral("[x]^") + QString(150, QLatin1Char('9')), QString()},
        // Digits of other scripts are dropped, so the cut never meets one.
        {QString(300, QChar(0x0663)), QStringLiteral("Session_Report__3.14.15")},
        {QString(150, QChar(0xD835)).replace(QChar(0xD835), QStringLiteral("\U0001D7CE")),
         QStringLiteral("Session_Report__3.14.15")},
    };
    for (const Case &c : cases) {
        const QString base = DLSessionSummary::baseNameFor(c.session, day);
        if (!c.expected.isEmpty())
            EXPECT_EQ(c.expected, base);
        EXPECT_LE(base.toUtf8().size(), DLSessionSummary::MaxBaseNameBytes);
        EXPECT_TRUE(base.startsWith(QStringLiteral("Session_Report_")));
        EXPECT_TRUE(base.endsWith(QStringLiteral("_3.14.15"))) << base.toStdString();
        // The UTF-8 bytes of U+FFFD would mean the cut split a character.
        EXPECT_FALSE(base.toUtf8().contains("\xEF\xBF\xBD")) << "no broken character";
        // The longest name made from it: the archived data file.
        EXPECT_LE((base + QStringLiteral("_99_03_14_2015_09_26_53.xml")).toUtf8().size(), 255);
    }
}

// The maker error box is not translated: its text and detail read the same in
// Portuguese.
TEST_F(ReportsTest, MakerErrorBoxReadsTheSameInPortuguese)
{
    load();
    MyReport::App.insert(QStringLiteral("overallSummary.xlsx"), QStringLiteral(":/Reports/Excel/missing.zip"));
    QDir().mkpath(destination());
    script.chooseFile(destination());
    ASSERT_FALSE(reports->createAndSetReportPath().isEmpty());
    QTranslator portuguese;
    // Loaded before installing; the maker's box must ignore it.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QString text, detail;
    script.onModal("QMessageBox", [&](QWidget *widget) {
        auto *box = static_cast<QMessageBox *>(widget);
        text = box->text();
        detail = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    // The translator is removed straight after the call, before the checks, so later tests run
    // untranslated.
    const int result = reports->createOverallSummaryExcelReport(destination(), destination() + "/x.xml");
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_EQ(-21, result);
    // The heading stays in English, and the detail still starts with the createExcelReport error
    // line.
    EXPECT_EQ(QStringLiteral("Excel Report Error"), text);
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Error: createExcelReport(-21)\n"))) << detail.toStdString();
}
