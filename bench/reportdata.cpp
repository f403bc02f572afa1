// The report data builders over a semester of 400 remotes and 20 questions a
// session: one session-summary file with every student row.
#include "semestercourse.h"
#include "platform/workingfolder.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "platform/loghandlers.h"
#include "reports/data/dlsessionsummary.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QApplication>
#include <QDir>

#include <memory>

using namespace semesterbench;

namespace {

struct Course
{
    Course()
    {
        Semester &s = semester();
        settings.setCurrentCoursePath(s.course);
        settings.setLMS(1);
        writeRoster(s.course, false);
        window = std::make_unique<GradebookWindow>(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, GradebookWindowServices{});
        window->setLoadPollIntervalMs(5);
        window->loadTableData(true);
        progress = std::make_unique<Progress>(&settings, nullptr, window.get());
        QDir().mkpath(out.path());
    }
    TallyoSettings settings;
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
    QTemporaryDir out;
};

Course &course()
{
    static Course c;
    return c;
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
BENCHMARK(BM_SessionSummaryOneSession)->Unit(benchmark::kMillisecond);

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
