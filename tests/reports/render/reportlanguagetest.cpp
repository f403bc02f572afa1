// The reports are written in their own English whatever the interface
// language: headings, legends, sheet names and titles of both formats and
// all three reports.
#include "reporttestbase.h"

#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"
#include "support/pythonrows.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QLocale>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// One report as both makers deliver it: how to write its data, and what the Portuguese run must
// still show.
struct ReportCase
{
    const char *report; // the report name the makers know
    const char *base;   // the delivered file's base name
    // Takes the path where the data file should go and returns the path written, as the
    // ReportFixtures writers do.
    std::function<QString(const QString &)> writeData;
    QStringList sheets;  // the workbook's tabs
    QString excelTitle;
    QString htmlTitle;
    // Matched by shows, so each entry may be a whole cell or the start of one that goes on after a
    // space.
    QStringList english; // texts of the templates' own that must show
};

// Every table row of the delivered pages or sheets, file after file, and the
// workbook's tab names as the first row.
QList<QStringList> rowsOf(const QString &folder, const QString &base, bool html)
{
    // For HTML the main page comes first and then every page in the base name's _files folder; a
    // workbook is one file.
    QStringList files;
    if (html) {
        files << folder + QLatin1Char('/') + base + QStringLiteral(".htm");
        QStringList pages;
        QDirIterator it(folder + QLatin1Char('/') + base + QStringLiteral("_files"), {"*.htm"}, QDir::Files);
        while (it.hasNext())
            pages << it.next();
        // Sorting fixes the page order, so the English and Portuguese row lists can be compared as
        // a whole.
        pages.sort();
        files << pages;
    } else {
        files << folder + QLatin1Char('/') + base + QStringLiteral(".xlsx");
    }
    QList<QStringList> rows;
    if (!html) {
        const QString sheetNames = QStringLiteral(
            "import json, sys, openpyxl; print(json.dumps([openpyxl.load_workbook(sys.argv[1]).sheetnames]))");
        // The one-line script prints the tab names as a single JSON row; value(0) gives an empty
        // row if it printed nothing.
        rows << pythonRows({QStringLiteral("-c"), sheetNames, files.first()}).value(0);
    }
    for (const QString &file : files)
        rows << pythonRows({QStringLiteral(TALLYO_SOURCE_DIR "/tests/e2e/reporttables.py"), file});
    return rows;
}

bool shows(const QList<QStringList> &rows, const QString &text)
{
    for (const QStringList &row : rows) {
        for (const QString &cell : row) {
            // A cell followed by more text after a space also counts, so "Question 1" matches
            // "Question 1 A" but not "Question 10".
            if (cell == text || cell.startsWith(text + QLatin1Char(' ')))
                return true;
        }
    }
    return false;
}

class ReportTemplatesLanguageTest : public ReportTestBase
{
protected:
    // Restores English and the US locale even when a test stops midway, so the Portuguese settings
    // do not carry over to later tests.
    void TearDown() override
    {
        toEnglish();
        ReportTestBase::TearDown();
    }

    // As the language choice does: the catalogue and the default locale.
    void toPortuguese()
    {
        // A failed load is a fatal failure, but it only returns from this helper; the test checks
        // HasFatalFailure afterwards.
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
        QCoreApplication::installTranslator(&m_translator);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void toEnglish()
    {
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Makes the report into its own folder and returns what it shows.
    QList<QStringList> make(const ReportCase &c, bool html, const QString &language)
    {
        // Each language gets its own subfolder, so the Portuguese run does not overwrite the
        // English files it is compared with.
        const QString folder = destination() + QLatin1Char('/') + language;
        QDir().mkpath(folder);
        // The data file is written afresh for each run, to the same dataFile path.
        const QString data = c.writeData(dataFile(QStringLiteral("data.xml")));
        const QString extension = html ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
        std::unique_ptr<MyReport> maker;
        if (html)
            maker = std::make_unique<MyHtmlReport>();
        else
            maker = std::make_unique<MyExcelReport>();
        // The template name and the delivered file name both take the format's extension, and the
        // bare base name is passed as well.
        const int made = maker->createReport(QString::fromLatin1(c.report) + extension, folder, data,
                                             QString::fromLatin1(c.base) + extension, QString::fromLatin1(c.base),
                                             m_progress.get());
        // A nonzero result is reported with the maker's shared error message, and the rows are
        // still read so the comparisons below can run.
        EXPECT_EQ(0, made) << c.report << extension.toStdString() << ": " << MyReport::gErrorMsg.toStdString();
        return rowsOf(folder, QString::fromLatin1(c.base), html);
    }

    QTranslator m_translator;
};

// The data lists no identifier headings, so the templates' own defaults show.
SessionFixture sessionWithoutHeadings()
{
    SessionFixture fixture;
    fixture.headerColumns = 0;
    return fixture;
}

StudentFixture studentsWithoutHeadings()
{
    StudentFixture fixture;
    fixture.headerColumns = 0;
    return fixture;
}

// Built once on first use and shared by every pass of the test loop.
const QList<ReportCase> &cases()
{
    static const QList<ReportCase> list{
        {"sessionSummary", "Session_Report_Lecture_1",
         [](const QString &path) { return ReportFixtures::writeSessionSummary(path, sessionWithoutHeadings()); },
         {"Session - Summary", "Question 1", "Question 2", "Question 3"},
         "Lecture 1 - Summary",
         "Lecture 1- Summary",
         {"Session - Summary", "Legend", "Number of Students in Course", "(NR) = No response",
          "AP = Anonymous Polling", "Average % = Based only on students who responded to this question",
          "Color coding applies if a correct answer is selected", "Bold Red = incorrect", "Black = correct",
          "Session Scores", "Question Results", "Start Time", "Stop Time", "Average Points", "Average %", "Name",
          "Student ID", "Total", "Perform", "Partic", "Correct Answer", "Total Responses", "Missing Responses",
          "Response", "Question 1"}},
        {"studentSummary", "Student_Summary_Report",
         [](const QString &path) { return ReportFixtures::writeStudentSummary(path, studentsWithoutHeadings()); },
         {"Student List"},
         "Student Summary Report",
         "Student Summary Report",
         {"Number of Sessions", "Number of Students in Course", "OVERALL TOTALS", "Performance", "Participation",
          "Possible Points:", "Class Average Points:", "Totals", "Session", "Student %", "Perform.", "Partic.",
          "Possible Points", "Average Points", "Average %"}},
        {"overallSummary", "Overall_Summary_Report",
         [](const QString &path) { return ReportFixtures::writeOverallSummary(path, OverallFixture()); },
         {"Sessions"},
         "Overall Summary Report",
         {}, // the page shows the data's title, which this data leaves out
         {"Number of Sessions", "Number of Students in Class", "Legend",
          "Session Average = Based only on students who responded in that session", "Name", "Date",
          "Number of Students in Session", "Number of Questions Asked", "Possible Points", "Session Average",
          "Course Total", "Course Average"}},
    };
    return list;
}

TEST_F(ReportTemplatesLanguageTest, PortugueseReportsShowWhatEnglishOnesShowInBothFormats)
{
    for (const ReportCase &c : cases()) {
        for (const bool html : {false, true}) {
            const std::string what = std::string(c.report) + (html ? " html" : " excel");
            const QList<QStringList> english = make(c, html, QStringLiteral("en"));
            toPortuguese();
            // Stops here if the Portuguese catalogue failed to load in toPortuguese.
            if (HasFatalFailure())
                return;
            const QList<QStringList> portuguese = make(c, html, QStringLiteral("pt"));
            // English is restored before the assertions, so a failing ASSERT does not leave the
            // next case in Portuguese.
            toEnglish();
            ASSERT_FALSE(english.isEmpty()) << what;
            EXPECT_EQ(english, portuguese) << what;
            // For workbooks the first row is the tab list from rowsOf.
            if (!html)
                EXPECT_EQ(portuguese.value(0), c.sheets) << what;
            const QString title = html ? c.htmlTitle : c.excelTitle;
            // An empty title, as for the overall summary's page, skips the title check.
            if (!title.isEmpty())
                EXPECT_TRUE(shows(portuguese, title)) << what << ": no title \"" << title.toStdString() << '"';
            for (const QString &text : c.english)
                EXPECT_TRUE(shows(portuguese, text)) << what << ": no \"" << text.toStdString() << '"';
        }
    }
}

} // namespace
