// The session summary workbook of one session with 400 students and 20
// questions, pictures included: the data file written, then the whole Excel
// report made and delivered, with tiny pictures and with screenshots of a
// real screen's size (1920 by 1080). A second case runs only the report's
// XSLT steps, to show their share of the whole.
#include "gradebook/window/progress.h"
#include "platform/workingfolder.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myxslt.h"
#include "reports/render/xsltruncache.h"

// The hand-written data files of the tests stand in for the data builder.
#include "../tests/reports/render/reportfixtures.cpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kStudents = 400;
constexpr int kQuestions = 20;

struct Area
{
    QTemporaryDir dir;
    std::unique_ptr<Progress> progress;

    Area()
    {
        WorkingFolder::setPath(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("Resources"));
        QDir(dir.path()).mkpath(QStringLiteral("Classes/Physics/Reports"));
        MyReport::App.insert(QStringLiteral("ImagesPath"), images());
        progress.reset(new Progress(nullptr, nullptr, nullptr));
        progress->setShowDelayMs(3600 * 1000);
        progress->displayProgressWindow(1000000);
    }
    QString images() const { return dir.path() + QStringLiteral("/Classes/Physics/Images"); }
    QString destination() const { return dir.path() + QStringLiteral("/Classes/Physics/Reports"); }
    QString writeData(bool screenSized = false) const
    {
        SessionFixture fixture;
        fixture.students = kStudents;
        fixture.questions = kQuestions;
        fixture.imagesFolder = images();
        if (screenSized) {
            fixture.pictureWidth = 1920;
            fixture.pictureHeight = 1080;
        }
        return ReportFixtures::writeSessionSummary(destination() + QStringLiteral("/Session_Report_Lecture_1.xml"), fixture);
    }
};

void BM_SessionSummaryWorkbook(benchmark::State &state)
{
    const bool screenSized = state.range(0) != 0;
    Area area;
    MyExcelReport maker;
    // The pictures are encoded once, outside the timing; later writes copy them.
    area.writeData(screenSized);
    qint64 pictureBytes = 0;
    for (const QFileInfo &picture : QDir(area.images()).entryInfoList(QDir::Files))
        pictureBytes += picture.size();
    for (auto _ : state) {
        const QString data = area.writeData(screenSized);
        const int result = maker.createReport(QStringLiteral("sessionSummary.xlsx"), area.destination(), data,
                                              QStringLiteral("Session_Report_Lecture_1.xlsx"), QString(),
                                              area.progress.get());
        if (result != 0)
            state.SkipWithError("the report failed");
    }
    state.counters["picture_KiB"] = double(pictureBytes) / 1024.0;
    state.counters["workbook_KiB"] =
        double(QFileInfo(area.destination() + QStringLiteral("/Session_Report_Lecture_1.xlsx")).size()) / 1024.0;
}
BENCHMARK(BM_SessionSummaryWorkbook)->ArgName("screenSizedPictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

void BM_SessionSummaryXsltRunsOnly(benchmark::State &state)
{
    Area area;
    MyExcelReport maker;
    const QString data = area.writeData();
    maker.createReport(QStringLiteral("sessionSummary.xlsx"), area.destination(), data,
                       QStringLiteral("Session_Report_Lecture_1.xlsx"), QString(), area.progress.get());
    const QString working = MyExcelReport::workingFolder();
    const QList<QString> lines = maker.readReportDef(working + QStringLiteral("/report__.def.txt"));
    for (auto _ : state) {
        my_xslt_main(working + QStringLiteral("/Report.xsl"), QString(), data,
                     working + QStringLiteral("/report__.def.txt"), area.progress.get(), true);
        // As the maker runs the lines: one parse of each file for all of them.
        XsltRunCache cache;
        for (const QString &line : lines) {
            if (line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
                continue;
            if (line.contains(QLatin1String("NumberOfQuestions("), Qt::CaseInsensitive))
                maker.processNumberOfQuestions(line, QString(), area.progress.get());
            else
                maker.processDefault(line, QString(), area.progress.get());
        }
    }
}
BENCHMARK(BM_SessionSummaryXsltRunsOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
