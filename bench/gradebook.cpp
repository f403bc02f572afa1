// Loading a semester into the gradebook: 45 session files of 400 remotes and
// 20 questions, written by the real session writer, read by the course
// collection beside a bare streaming pass over the same files.
#include "semestercourse.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "rollcall/iloanregister.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <malloc.h>

#include <memory>

namespace {

using namespace semesterbench;

// Bytes the heap has handed out and not yet taken back.
double heapInUse()
{
    return double(mallinfo2().uordblks);
}

// Wall milliseconds of one bare pass, once that benchmark has run.
double bareStreamPassMs = -1.0;

void BM_BareStreamPass(benchmark::State &state)
{
    Semester &s = semester();
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareStreamPass(s.files));
    bareStreamPassMs = double(wall.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.SetLabel("baseline: bare QXmlStreamReader pass, 1 thread");
    state.counters["files"] = s.files.size();
    state.counters["MiB"] = double(s.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareStreamPass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LoadSemester(benchmark::State &state)
{
    Semester &s = semester();
    double heldMiB = 0.0;
    qint64 loadNs = 0;
    QElapsedTimer wall;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        state.ResumeTiming();
        wall.start();
        auto lectures = std::make_unique<clsLectures>(s.course);
        lectures->loadSessions(nullptr);
        double figures = 0.0;
        for (clsSession *session : qAsConst(lectures->sessions)) {
            benchmark::DoNotOptimize(session->getSessionName());
            benchmark::DoNotOptimize(session->getSessionDate());
            figures += session->getPointsPossible() + session->getLoanClicker().size();
        }
        benchmark::DoNotOptimize(figures);
        loadNs += wall.nsecsElapsed();
        // Measuring and releasing the semester are not part of the load.
        state.PauseTiming();
        heldMiB = (heapInUse() - before) / (1024.0 * 1024.0);
        if (lectures->sessions.size() != kDays)
            state.SkipWithError("not every session loaded");
        lectures.reset();
        state.ResumeTiming();
    }
    state.counters["held_MiB"] = heldMiB;
    // Against the bare pass run just before in this process (wall time).
    if (bareStreamPassMs > 0)
        state.counters["ratio_to_bare_1thread"] = double(loadNs) / 1e6 / double(state.iterations()) / bareStreamPassMs;
}
BENCHMARK(BM_LoadSemester)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings objects write Resources/ into the working folder: keep it temporary.
    QTemporaryDir sandbox;
    WorkingFolder::setPath(sandbox.path());
    disableAllLogging(); // as in production without a debug log
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
