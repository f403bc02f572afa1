// The gradebook window over a semester: the table load and the duplicate-
// clicker check, each beside the model's own load of the same semester.
#include "semestercourse.h"
#include "platform/workingfolder.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "platform/loghandlers.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>

#include <malloc.h>
#include <time.h>

#include <memory>

using namespace semesterbench;

namespace {

// The process's peak resident set so far (VmHWM), in MiB.
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

double peakRssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

// Starts the peak over from the present resident set, so that the peak
// counts the gradebook and not the writing of the semester before it.
void resetPeakRss()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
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
}
BENCHMARK(BM_ModelLoadSemester)->Unit(benchmark::kMillisecond);

void BM_TableLoad(benchmark::State &state)
{
    Course &c = course();
    resetPeakRss();
    const double startMiB = statusMiB("VmRSS:");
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
    // With the gradebook open on the semester.
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["start_rss_MiB"] = startMiB;
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond);

void BM_DuplicateCheck(benchmark::State &state)
{
    Course &c = course();
    MultipleClickersWarning warning(&c.settings, nullptr, nullptr);
    warning.setShowInitiator(2);
    int findings = 0;
    // The first check of the process reads every file (nothing scored yet)
    // when this benchmark runs alone; after TableLoad it finds them scored.
    static double firstCheckMs = -1.0;
    static double firstCheckCpuMs = -1.0;
    if (firstCheckMs < 0) {
        const double cpuBefore = processCpuMs();
        QElapsedTimer first;
        first.start();
        warning.isMultipleClickersInSession();
        firstCheckMs = double(first.elapsed());
        // All threads' time: beside the wall time it tells waiting for a core from work.
        firstCheckCpuMs = processCpuMs() - cpuBefore;
        warning.releaseMemoryResource();
    }
    for (auto _ : state) {
        warning.isMultipleClickersInSession();
        findings = warning.findingStudents().size();
        state.PauseTiming();
        warning.releaseMemoryResource();
        state.ResumeTiming();
    }
    state.counters["findings"] = findings;
    state.counters["first_check_ms"] = firstCheckMs;
    state.counters["first_check_cpu_ms"] = firstCheckCpuMs;
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings objects write Resources/ into the working folder: keep it temporary.
    QTemporaryDir sandbox;
    WorkingFolder::setPath(sandbox.path());
    disableAllLogging();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
