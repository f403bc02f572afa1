// The gradebook window over a semester: the table load and the duplicate-
// clicker check, each beside the model's own load of the same semester.
#include "semestercourse.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "platform/loghandlers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>

#include <memory>

using namespace semesterbench;

namespace {

// A 400-student roster; most remotes registered, some students with two,
// a few remotes registered to nobody on the roster.
struct Course
{
    Course()
    {
        Semester &s = semester();
        settings.setCurrentCoursePath(s.course);
        settings.setLMS(1);
        QByteArray roster;
        QByteArray registrations;
        for (int i = 0; i < kRemotes; ++i) {
            roster += QStringLiteral("Surname%1, Name%1, S%1\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            const QByteArray student = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            if (i % 10 == 7)
                continue; // unregistered remote
            registrations += "\"#" + QByteArray::fromStdString(remoteOf(i)) + "\",\"" + student + "\"\n";
            if (i % 40 == 1 && i + 1 < kRemotes)
                registrations += "\"#" + QByteArray::fromStdString(remoteOf(i + 1)) + "\",\"" + student + "\"\n";
        }
        write(s.course + QStringLiteral("/roster.txt"), roster);
        write(s.course + QStringLiteral("/SessionData/RemoteID.csv"), registrations);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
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
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond);

void BM_DuplicateCheck(benchmark::State &state)
{
    Course &c = course();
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
    state.counters["findings"] = findings;
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    disableAllLogging();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
