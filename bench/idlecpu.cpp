// Idle cost of a connected USB base: the whole base chain runs against the
// simulated 2.4 GHz base on a pseudo-terminal with no poll, and the process's
// CPU time is set against the wall time. An instructor's laptop runs this for
// a whole lecture, so it should cost almost nothing.
//
// The simulated base's engine is compiled in, as the basesim tool does.
#include "../tests/support/basesimulator.cpp"

#include "basewatcher.h"

#include "platform/workingfolder.h"
#include "settings/tallyosettings.h"
#include "station/ibasemanagementevents.h"
#include "station/stationlib/tallyostation.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

using namespace basebench;

namespace {

using Clock = std::chrono::steady_clock;

// The base chain with its default timings (the application's own), connected
// to the simulator, left alone for range(0) milliseconds.
void BM_IdleConnectedBase(benchmark::State &state)
{
    QLoggingCategory::setFilterRules("*.debug=false");
    QTemporaryDir folder;
    WorkingFolder::setPath(folder.path());
    QDir::setCurrent(folder.path());
    QDir().mkpath(folder.path() + "/locks");
    const std::string lockFolder = (folder.path() + "/locks").toStdString();
    tallyo_lock_folder_set(lockFolder.c_str());

    BaseSimulator sim;
    if (!sim.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    setenv("TALLYO_SERIAL_DEVICE", sim.slavePath().c_str(), 1);
    TallyoSettings store;
    SettingsAPI snapshot;
    OpenWatcher watcher;
    {
        TallyoAPI api(&watcher, &snapshot, &store);
        api.run();
        for (int i = 0; i < 1500 && !watcher.open; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!watcher.open) {
            state.SkipWithError("the base did not open");
        } else {
            // Let opening finish its greetings before measuring.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto idle = std::chrono::milliseconds(state.range(0));
            for (auto _ : state) {
                const double cpuBefore = processCpuSeconds();
                const auto start = Clock::now();
                std::this_thread::sleep_for(idle);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                const double cpu = processCpuSeconds() - cpuBefore;
                state.counters["still_open"] = watcher.open ? 1 : 0;
                state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
            }
        }
        api.stop();
    }
    unsetenv("TALLYO_SERIAL_DEVICE");
    tallyo_lock_folder_set(nullptr);
}
BENCHMARK(BM_IdleConnectedBase)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
