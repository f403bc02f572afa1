// The gradebook window over a semester: opening the gradebook as the
// application does it, beside a bare streaming pass over the same files; the
// table load and the duplicate-clicker check, each beside the model's own
// load of the same semester.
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
const char kFirstOpenArg[] = "--first-open";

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

// What the application does when the instructor opens the gradebook from
// the main window: the duplicate-clicker check (its warning, when it finds
// students, is read and closed first), then the gradebook window loads its
// table and shows.
void openGradebook(MultipleClickersWarning &warning, GradebookWindow &window)
{
    warning.setShowInitiator(1);
    warning.setDisplayWin(true);
    if (warning.isVisible())
        warning.closeButtonClicked();
    window.setDisplayWin(true);
    QCoreApplication::processEvents();
}

void closeGradebook(GradebookWindow &window)
{
    window.setDisplayWin(false);
    window.clearLoadTableDataWork();
    QCoreApplication::processEvents();
}

// Child mode: the first opening of the gradebook in a process that has not
// read the course yet. Prints "<wall ms> <cpu ms> <rows>".
int firstOpenAlone(const QString &course)
{
    TallyoSettings settings;
    useCourse(settings, course);
    MultipleClickersWarning warning(&settings, nullptr, nullptr);
    GradebookWindow window(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, {});
    window.setLoadPollIntervalMs(5);
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    openGradebook(warning, window);
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = processCpuMs() - cpuBefore;
    std::printf("%.3f %.3f %d\n", wallMs, cpuMs, window.tableModel->rowCount());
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

// The baseline's figures per pass, once BM_BareStreamPass has run.
double bareCpuMs = -1.0;
double bareWallMs = -1.0;

void BM_BareStreamPass(benchmark::State &state)
{
    Semester &s = semester();
    double cpuMs = 0.0;
    qint64 wallNs = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        benchmark::DoNotOptimize(bareStreamPass(s.files));
        wallNs += wall.nsecsElapsed();
        cpuMs += processCpuMs() - cpuBefore;
    }
    bareCpuMs = cpuMs / double(state.iterations());
    bareWallMs = double(wallNs) / 1e6 / double(state.iterations());
    state.SetLabel("baseline: bare QXmlStreamReader pass, 1 thread");
    state.counters["MiB"] = double(s.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareStreamPass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Opening the gradebook on the semester as the instructor does, again and
// again in one process: CPU of every thread against the bare pass's one
// thread, and wall time against the bare pass's. The first opening of a
// process, which finds nothing read yet, runs in a process of its own.
void BM_OpenGradebook(benchmark::State &state)
{
    Course &c = course();
    MultipleClickersWarning warning(&c.settings, nullptr, nullptr);
    GradebookWindow window(nullptr, nullptr, &c.settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, {});
    window.setLoadPollIntervalMs(5);
    double cpuMs = 0.0;
    qint64 wallNs = 0;
    int rows = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        openGradebook(warning, window);
        wallNs += wall.nsecsElapsed();
        cpuMs += processCpuMs() - cpuBefore;
        state.PauseTiming();
        rows = window.tableModel->rowCount();
        closeGradebook(window);
        state.ResumeTiming();
    }
    const QList<double> first = figuresOfChild(kFirstOpenArg, semester().course);
    if (first.size() < 3 || int(first.at(2)) != rows) {
        state.SkipWithError("the first-open process failed");
        return;
    }
    cpuMs /= double(state.iterations());
    const double wallMs = double(wallNs) / 1e6 / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["open_cpu_ms"] = cpuMs;
    state.counters["open_wall_ms"] = wallMs;
    state.counters["first_open_cpu_ms"] = first.at(1);
    state.counters["first_open_wall_ms"] = first.at(0);
    if (bareCpuMs > 0) {
        state.counters["cpu_ratio_to_bare_1thread"] = cpuMs / bareCpuMs;
        state.counters["wall_ratio_to_bare_1thread"] = wallMs / bareWallMs;
        state.counters["first_cpu_ratio_to_bare_1thread"] = first.at(1) / bareCpuMs;
        state.counters["first_wall_ratio_to_bare_1thread"] = first.at(0) / bareWallMs;
    }
    state.SetLabel("against BM_BareStreamPass (1 thread); CPU of every thread of the process");
}
BENCHMARK(BM_OpenGradebook)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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
    if (argc == 3 && qstrcmp(argv[1], kFirstOpenArg) == 0)
        return firstOpenAlone(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
