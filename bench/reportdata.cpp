// The report data builders over a semester of 400 remotes and 20 questions a
// session: one session-summary file with every student row, and the student
// summary with a detail file per student row and remote.
#include "loadedgradebook.h"
#include "platform/workingfolder.h"

#include "platform/loghandlers.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/data/dlstudentsummary.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QApplication>
#include <QDir>

#include <memory>

using namespace semesterbench;

namespace {

struct Course : LoadedGradebook
{
    Course() { QDir().mkpath(out.path()); }
    QTemporaryDir out;
};

Course &course()
{
    return fixture<Course>();
}

void BM_SessionSummaryOneSession(benchmark::State &state)
{
    Course &c = course();
    DLSessionSummary summary(c.window.get());
    int sessions = 0;
    int questions = 0;
    summary.getNumOfSessionsAndNumOfQuestions(sessions, questions);
    for (auto _ : state) {
        QStringList entries;
        summary.generateSessionSummaryXMLsForCourse(&entries, c.out.path() + QLatin1Char('/'),
                                                    QStringLiteral("Semester"), {0},
                                                    QStringLiteral("@name, @StudentId, @RemoteId, "),
                                                    c.progress.get(), 40);
    }
    state.counters["sessions"] = sessions;
    state.counters["rows"] = summary.getStudentRows().size();
}
BENCHMARK(BM_SessionSummaryOneSession)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StudentSummaryWithDetailFiles(benchmark::State &state)
{
    Course &c = course();
    int files = 0;
    int sessions = 0;
    for (auto _ : state) {
        // The report run makes a fresh builder for every student summary.
        DLStudentSummary summary(&c.settings, nullptr, c.window.get());
        QStringList names;
        summary.generateStudentSummaryReport(&names, c.out.path() + QLatin1Char('/'), QStringLiteral("Semester"),
                                             QStringLiteral("@name, @StudentId, @RemoteId, "), c.progress.get(), 1);
        state.PauseTiming();
        files = QDir(summary.getDetailFolder()).entryList(QDir::Files).size();
        sessions = summary.getLectures() ? summary.getLectures()->sessions.size() : 0;
        QDir(summary.getDetailFolder()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["sessions"] = sessions;
    state.counters["detailFiles"] = files;
}
BENCHMARK(BM_StudentSummaryWithDetailFiles)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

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
    heldFixture<Course>().reset();
    return 0;
}
