// The texts the report templates write themselves follow the interface
// language, in both formats and all three reports.
#include "reporttestbase.h"

#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"
#include "reports/render/reporttexts.h"
#include "support/pythonrows.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// One row of the language table: the template name passed to the maker (without extension), the
// base name its delivered files share, a writer for the data the template reads, and headings that
// must appear word for word once the interface is Portuguese.
struct ReportCase
{
    const char *report;   // the report name the makers know
    const char *base;     // the delivered file's base name
    // Receives the path where the data file should go and returns the path the maker is then given
    // as its data.
    std::function<QString(const QString &)> writeData;
    QStringList portuguese; // headings that must appear translated
};

class ReportTextsTest : public ReportTestBase
{
protected:
    void TearDown() override
    {
        // The translator is removed even in tests that never installed it, so a Portuguese run
        // cannot leak into a later test.
        QCoreApplication::removeTranslator(&m_translator);
        ReportTestBase::TearDown();
    }

    void toPortuguese()
    {
        // An ASSERT here ends only this helper, not the test, so callers check HasFatalFailure()
        // right after calling it.
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }

    // Every cell of every page or sheet the report delivered.
    QSet<QString> cells(const QString &base, bool html) const
    {
        // An HTML report is the main page plus every .htm page in its "_files" folder, which is
        // searched without going into subfolders. An Excel report is the single workbook.
        QStringList files;
        if (html) {
            files << destination() + QLatin1Char('/') + base + QStringLiteral(".htm");
            QDirIterator pages(destination() + QLatin1Char('/') + base + QStringLiteral("_files"), {"*.htm"}, QDir::Files);
            while (pages.hasNext())
                files << pages.next();
        } else {
            files << destination() + QLatin1Char('/') + base + QStringLiteral(".xlsx");
        }
        QSet<QString> found;
        for (const QString &file : files) {
            // The reporttables.py script turns each file into rows of cell texts. All cells go
            // into one set, so their order, their position and any repeats are lost.
            for (const QStringList &row : pythonRows({QStringLiteral(TALLYO_SOURCE_DIR "/tests/e2e/reporttables.py"), file}))
                for (const QString &cell : row)
                    found.insert(cell);
        }
        // A workbook's tabs are read as much as its cells.
        if (!html) {
            // The one-line script prints the sheet names as a single JSON row, so tab titles are
            // checked like cells. files.first() is the workbook because the Excel branch adds only
            // that one file.
            const QString sheetNames = QStringLiteral(
                "import json, sys, openpyxl; print(json.dumps([openpyxl.load_workbook(sys.argv[1]).sheetnames]))");
            for (const QStringList &row : pythonRows({QStringLiteral("-c"), sheetNames, files.first()}))
                for (const QString &name : row)
                    found.insert(name);
        }
        return found;
    }

    QTranslator m_translator;
};

// The data lists no identifier headings (the data builders write those in the
// interface language), so the templates' own defaults show.
SessionFixture sessionWithoutHeadings()
{
    // With no header columns in the data, the identifier headings come from the template's own
    // texts, which is what this test wants to see translated.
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

const QList<ReportCase> &cases()
{
    // Built once on first use. Each portuguese list holds headings the template itself writes, so
    // a missing one means the template's text was not translated.
    static const QList<ReportCase> list{
        {"sessionSummary", "Session_Report_Lecture_1",
         [](const QString &path) { return ReportFixtures::writeSessionSummary(path, sessionWithoutHeadings()); },
         {"Legenda", "Número de alunos no curso", "Notas da sessão", "Hora de início", "Média de pontos", "ID do aluno",
          "Pergunta 1", "Pergunta 3"}},
        {"studentSummary", "Student_Summary_Report",
         [](const QString &path) { return ReportFixtures::writeStudentSummary(path, studentsWithoutHeadings()); },
         {"TOTAIS GERAIS", "Número de sessões", "Pontos possíveis:", "Desempenho", "Totais"}},
        {"overallSummary", "Overall_Summary_Report",
         [](const QString &path) { return ReportFixtures::writeOverallSummary(path, OverallFixture()); },
         {"Legenda", "Número de sessões", "Média do curso", "Total do curso", "Data"}},
    };
    return list;
}

TEST(ReportTexts, EveryTextHasAnEntryInTheLanguageOfTheMoment)
{
    QDomDocument dom;
    // Each <t> entry keeps its English in both the "s" attribute and its text. The "s" values, in
    // document order, must equal ReportTexts::sources() exactly, duplicates and order included.
    ASSERT_TRUE(dom.setContent(ReportTexts::document()));
    QStringList sources;
    for (QDomElement t = dom.documentElement().firstChildElement(QStringLiteral("t")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("t"))) {
        EXPECT_EQ(t.attribute(QStringLiteral("s")), t.text()) << "English reads as it is";
        sources << t.attribute(QStringLiteral("s"));
    }
    EXPECT_EQ(sources, ReportTexts::sources());
    // A known text must be present, so an empty document cannot pass the comparison above by
    // matching an empty source list.
    EXPECT_TRUE(sources.contains(QStringLiteral("OVERALL TOTALS")));
}

TEST_F(ReportTextsTest, PortugueseReportsHaveNoEnglishHeadingsInEitherFormat)
{
    toPortuguese();
    // Stops here if the translation file failed to load inside toPortuguese().
    if (HasFatalFailure())
        return;
    // The English texts whose Portuguese differs.
    QSet<QString> english;
    for (const QString &source : ReportTexts::sources()) {
        // Only texts whose Portuguese differs count as English. A text that reads the same in both
        // languages would otherwise be flagged wherever it appears.
        if (QCoreApplication::translate("ReportTexts", source.toLatin1().constData()) != source)
            english.insert(source.trimmed());
    }
    // Fewer than about forty differing texts would mean the ReportTexts translations did not load,
    // and the checks below would pass with nothing to find.
    ASSERT_GT(english.size(), 40);
    for (const ReportCase &c : cases()) {
        for (const bool html : {false, true}) {
            const std::string what = std::string(c.report) + (html ? " html" : " excel");
            // The data file is rewritten at the same path for each report and format, so no run
            // reads data left over from an earlier one.
            const QString data = c.writeData(dataFile(QStringLiteral("data.xml")));
            const QString extension = html ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
            std::unique_ptr<MyReport> maker;
            if (html)
                maker = std::make_unique<MyHtmlReport>();
            else
                maker = std::make_unique<MyExcelReport>();
            // Returns 0 on success. Otherwise the reason is left in the static
            // MyReport::gErrorMsg, which the failure message prints.
            ASSERT_EQ(0, maker->createReport(QString::fromLatin1(c.report) + extension, destination(), data,
                                             QString::fromLatin1(c.base) + extension, QString::fromLatin1(c.base),
                                             m_progress.get()))
                << what << ": " << MyReport::gErrorMsg.toStdString();
            const QSet<QString> shown = cells(QString::fromLatin1(c.base), html);
            // An empty set would mean the reader found nothing, which would let every check below
            // pass without testing anything.
            ASSERT_FALSE(shown.isEmpty()) << what;
            for (const QString &cell : shown) {
                EXPECT_FALSE(english.contains(cell)) << what << ": still English \"" << cell.toStdString() << '"';
                // Texts of several words also inside a longer cell, as in
                // "Bold Red = incorrect".
                for (const QString &text : english) {
                    // Only texts of two or more words are searched for inside longer cells, so
                    // short single words do not match pieces of Portuguese words. An exact match
                    // is already caught above.
                    if (text.contains(QLatin1Char(' ')) && cell != text)
                        EXPECT_FALSE(cell.contains(text)) << what << ": \"" << text.toStdString() << "\" in \""
                                                          << cell.toStdString() << '"';
                }
                // Catches an untranslated sheet title ending in "- Summary", such as "Session -
                // Summary".
                EXPECT_FALSE(cell.endsWith(QLatin1String("- Summary"))) << what << ": " << cell.toStdString();
                // The names the program gives its questions read in Portuguese too.
                EXPECT_FALSE(cell.contains(QRegularExpression(QStringLiteral("\\bQuestion \\d"))))
                    << what << ": " << cell.toStdString();
            }
            // The positive check: each expected Portuguese heading has to be an exact cell or tab
            // name.
            for (const QString &heading : c.portuguese)
                EXPECT_TRUE(shown.contains(heading)) << what << ": no \"" << heading.toStdString() << '"';
        }
    }
}

} // namespace
