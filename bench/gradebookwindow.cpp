// The gradebook window over a semester: the table load and the duplicate-
// clicker check, each beside the model's own load of the same semester.
#include "semestercourse.h"
#include "platform/workingfolder.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "platform/loghandlers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

#include <memory>

using namespace semesterbench;

namespace {

const char kFirstCheckArg[] = "--first-duplicate-check";
const char kOpenGradebookArg[] = "--open-gradebook";

// CPU time of every thread of this process.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Runs this binary again in one of its single-figure modes on the course and
// returns the numbers it prints, or an empty list when it failed.
QList<double> figuresOfChild(const char *mode, const QString &course)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), course});
    if (!child.waitForFinished(600 * 1000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    QList<double> figures;
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    for (const QByteArray &word : lines.last().split(' '))
        figures << word.toDouble();
    return figures;
}

// The course settings as the instructor's would be, in this process.
void useCourse(TallyoSettings &settings, const QString &course)
{
    settings.setCurrentCoursePath(course);
    settings.setLMS(1);
}

// Child mode: the first duplicate check of a process that has not yet read
// the course. Prints "<wall ms> <cpu ms> <findings>".
int firstCheckAlone(const QString &course)
{
    TallyoSettings settings;
    useCourse(settings, course);
    MultipleClickersWarning warning(&settings, nullptr, nullptr);
    warning.setShowInitiator(2);
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    warning.isMultipleClickersInSession();
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = processCpuMs() - cpuBefore;
    std::printf("%.3f %.3f %d\n", wallMs, cpuMs, int(warning.findingStudents().size()));
    return 0;
}

// Child mode: a process that opens the gradebook window on the course and
// loads its table. Prints "<peak rss MiB> <rows>".
int openGradebookAlone(const QString &course)
{
    TallyoSettings settings;
    useCourse(settings, course);
    GradebookWindow window(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, {});
    window.setLoadPollIntervalMs(5);
    window.show();
    if (!window.loadTableData(true))
        return 1;
    QCoreApplication::processEvents();
    std::printf("%.3f %d\n", peakRssMiB(), window.tableModel->rowCount());
    return 0;
}

// A 400-student roster; most remotes registered, some students with two,
// a few remotes registered to nobody on the roster.
struct Course
{
    Course()
    {
        Semester &s = semester();
        settings.setCurrentCoursePath(s.course);
        settings.setLMS(1);
        writeRoster(s.course, true);
    }
    TallyoSettings settings;
};

Course &course()
{
    static Course c;
    return c;
}

void BM_ModelLoadSemester(benchmark::State &state)
{
    Semester &s = semester();
    for (auto _ : state) {
        auto lectures = std::make_unique<clsLectures>(s.course);
        lectures->loadSessions(nullptr);
        benchmark::DoNotOptimize(lectures->sessions.size());
        state.PauseTiming();
        lectures.reset();
        state.ResumeTiming();
    }
    state.SetLabel("baseline: model load of the semester, 1 calling thread (the load may use more)");
}
BENCHMARK(BM_ModelLoadSemester)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TableLoad(benchmark::State &state)
{
    Course &c = course();
    GradebookWindow window(nullptr, nullptr, &c.settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, {});
    window.setLoadPollIntervalMs(5);
    double rowPhaseMs = 0;
    int rows = 0;
    for (auto _ : state) {
        window.clearLoadTableDataWork();
        if (!window.loadTableDataWork())
            state.SkipWithError("load stopped");
        rowPhaseMs = double(window.lastRowPhaseMs());
        rows = window.tableModel->rowCount();
    }
    state.counters["row_phase_ms"] = rowPhaseMs;
    state.counters["rows"] = rows;
    // This process also wrote the semester; the instructor's peak is that of
    // a process that did nothing but open the gradebook on it.
    const QList<double> opened = figuresOfChild(kOpenGradebookArg, semester().course);
    if (opened.size() < 2 || int(opened.at(1)) != rows)
        state.SkipWithError("the gradebook process failed");
    else
        state.counters["app_peak_rss_MiB"] = opened.at(0);
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DuplicateCheck(benchmark::State &state)
{
    Course &c = course();
    // The first check of a process finds nothing read yet; here the course
    // was loaded before, so that check runs in a process of its own.
    const QList<double> first = figuresOfChild(kFirstCheckArg, semester().course);
    MultipleClickersWarning warning(&c.settings, nullptr, nullptr);
    warning.setShowInitiator(2);
    int findings = 0;
    for (auto _ : state) {
        warning.isMultipleClickersInSession();
        findings = warning.findingStudents().size();
        state.PauseTiming();
        warning.releaseMemoryResource();
        state.ResumeTiming();
    }
    if (first.size() < 3 || int(first.at(2)) != findings) {
        state.SkipWithError("the first-check process failed");
        return;
    }
    state.counters["findings"] = findings;
    state.counters["first_check_ms"] = first.at(0);
    // Every thread's time: beside the wall time it tells waiting for a core from work.
    state.counters["first_check_cpu_ms"] = first.at(1);
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings objects write Resources/ into the working folder: keep it temporary.
    QTemporaryDir sandbox;
    WorkingFolder::setPath(sandbox.path());
    disableAllLogging();
    if (argc == 3 && qstrcmp(argv[1], kFirstCheckArg) == 0)
        return firstCheckAlone(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], kOpenGradebookArg) == 0)
        return openGradebookAlone(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
