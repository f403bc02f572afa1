// The session summary workbook as the gradebook's Reports menu makes it for
// one session of the semester course (400 remotes, 20 questions): the report
// data written by the data builder from the loaded gradebook, then the whole
// Excel report made and delivered, with tiny pictures and with the pictures
// the toolbar stores for every question, screenshots of a real screen's size
// (1920 by 1080 JPEGs of a slide with text, a chart and a photograph). A
// second case runs only the report's XSLT steps, to show their share.
#include "loadedgradebook.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myxslt.h"
#include "reports/render/xsltruncache.h"

// The tests' picture maker paints the slides the toolbar would capture.
#include "../tests/reports/render/reportfixtures.cpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace semesterbench;

namespace {

const QString kColumns = QStringLiteral("@name, @StudentId, @RemoteId, ");

struct Course : LoadedGradebook
{
    Course()
    {
        progress->setShowDelayMs(3600 * 1000);
        progress->displayProgressWindow(1000000);
        reports = semester().course + QStringLiteral("/Reports");
        QDir().mkpath(reports);
        // Pictures reach a report only from the course's own "Images" folder.
        MyReport::App.insert(QStringLiteral("ImagesPath"), images());
    }
    QString images() const { return semester().course + QStringLiteral("/Images"); }
    // The toolbar's two pictures of every question of the first session:
    // the screen at the question's start and the chart window at its end.
    qint64 writePictures(int width, int height) const
    {
        // The session the report is made of: the first of the gradebook's list.
        const QString session = QFileInfo(window->lectures->sessions.at(0)->getSessionFileName()).completeBaseName();
        qint64 bytes = 0;
        for (int q = 1; q <= kQuestions; ++q) {
            for (const char *letter : {"Q", "C"}) {
                const QString path = images() + QStringLiteral("/%1_%2%3.jpg").arg(session, QLatin1String(letter)).arg(q);
                ReportFixtures::writePicture(path, width, height);
                bytes += QFileInfo(path).size();
            }
        }
        return bytes;
    }

    QString reports;
};

Course &course()
{
    return fixture<Course>();
}

// As the Reports menu runs it: the data file of the chosen session, then its
// workbook. The workbook's name is returned, empty when it was not made.
QString makeReport(Course &c, MyExcelReport &maker)
{
    DLSessionSummary builder(c.window.get());
    QStringList entries;
    builder.generateSessionSummaryXMLsForCourse(&entries, c.reports + QLatin1Char('/'), QStringLiteral("Semester"),
                                                {0}, kColumns, c.progress.get(), 40);
    const QString base = entries.value(0).section(QLatin1Char('|'), 0, 0);
    const QString workbook = base + QStringLiteral(".xlsx");
    const int result = maker.createReport(QStringLiteral("sessionSummary.xlsx"), c.reports,
                                          c.reports + QLatin1Char('/') + base + QStringLiteral(".xml"), workbook,
                                          base, c.progress.get());
    return result == 0 && !base.isEmpty() ? workbook : QString();
}

void BM_SessionSummaryWorkbook(benchmark::State &state)
{
    const bool screenSized = state.range(0) != 0;
    Course &c = course();
    // The pictures are encoded once, outside the timing.
    const qint64 pictureBytes = screenSized ? c.writePictures(1920, 1080) : c.writePictures(8, 6);
    MyExcelReport maker;
    QString workbook;
    for (auto _ : state) {
        workbook = makeReport(c, maker);
        if (workbook.isEmpty())
            state.SkipWithError("the report failed");
    }
    const qint64 workbookBytes = QFileInfo(c.reports + QLatin1Char('/') + workbook).size();
    // Pictures are stored as they are: a workbook smaller than they are lost some.
    if (workbookBytes < pictureBytes)
        state.SkipWithError("the pictures did not reach the workbook");
    state.counters["picture_KiB"] = double(pictureBytes) / 1024.0;
    state.counters["workbook_KiB"] = double(workbookBytes) / 1024.0;
}
BENCHMARK(BM_SessionSummaryWorkbook)->ArgName("screenSizedPictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

void BM_SessionSummaryXsltRunsOnly(benchmark::State &state)
{
    Course &c = course();
    c.writePictures(8, 6);
    MyExcelReport maker;
    makeReport(c, maker);
    const QString data = MyReport::App.value(QStringLiteral("DataXmlPath"));
    const QString working = MyExcelReport::workingFolder();
    const QList<QString> lines = maker.readReportDef(working + QStringLiteral("/report__.def.txt"));
    for (auto _ : state) {
        my_xslt_main(working + QStringLiteral("/Report.xsl"), QString(), data,
                     working + QStringLiteral("/report__.def.txt"), c.progress.get(), true);
        // As the maker runs the lines: one parse of each file for all of them.
        XsltRunCache cache;
        for (const QString &line : lines) {
            if (line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
                continue;
            if (line.contains(QLatin1String("NumberOfQuestions("), Qt::CaseInsensitive))
                maker.processNumberOfQuestions(line, QString(), c.progress.get());
            else
                maker.processDefault(line, QString(), c.progress.get());
        }
    }
}
BENCHMARK(BM_SessionSummaryXsltRunsOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings objects and the report maker write Resources/ into the
    // working folder: keep it temporary.
    QTemporaryDir sandbox;
    WorkingFolder::setPath(sandbox.path());
    QDir(sandbox.path()).mkpath(QStringLiteral("Resources"));
    disableAllLogging();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    heldFixture<Course>().reset();
    return 0;
}
