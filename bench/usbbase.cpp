// Throughput and latency of the USB base: a stream of 2.4 GHz key-press
// frames goes through a pseudo-terminal into a running base and a live poll;
// a second case measures the in-process path from the parser to the totals.
//
// The simulated base's engine is compiled in, as the basesim tool does.
#include "../tests/support/basesimulator.cpp"

#include "basewatcher.h"

#include "core/ibasemanagementevents.h"
#include "platform/workingfolder.h"
#include "settings/tallyosettings.h"
#include "station/stationlib/tallyostation.h"
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/irawdata.h"
#include "station/usb/rawdataelement.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesession.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace basebench;

namespace {

using Clock = std::chrono::steady_clock;

// 115200 baud, 10 bits a byte, 9 bytes a key frame: about 1,280 frames a second.
constexpr int kLineFramesPerSecond = 1280;

// Returns only the CPU time the calling thread has used, as whole seconds plus nanoseconds over
// 1e9, so the sending thread's share can be taken out of the process total.
double callingThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Set-up for both benchmarks: a temporary working and current folder with a locks subfolder, debug
// logging off and short timeouts. The destructor body runs before the members are destroyed, so
// both settings are reset while the folder still exists.
struct Environment
{
    Environment()
    {
        QLoggingCategory::setFilterRules("*.debug=false");
        WorkingFolder::setPath(folder.path());
        QDir::setCurrent(folder.path());
        QDir().mkpath(folder.path() + "/locks");
        // Kept as a member so the pointer from c_str() stays valid for as long as the Environment
        // lives.
        lockFolder = (folder.path() + "/locks").toStdString();
        tallyo_lock_folder_set(lockFolder.c_str());
        // Short timeouts for the run; the destructor passes nullptr in their place.
        TallyoTimeouts quick = {400, 200, 10, 1, 1, 1};
        tallyo_timeouts_set(&quick);
    }
    ~Environment()
    {
        tallyo_timeouts_set(nullptr);
        tallyo_lock_folder_set(nullptr);
    }
    QTemporaryDir folder;
    std::string lockFolder;
};

void BM_LivePollOverPseudoTerminal(benchmark::State &state)
{
    const int frames = static_cast<int>(state.range(0));
    Environment env;
    BaseSimulator sim;
    if (!sim.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // The simulator's slave side is named through this variable, which is removed again after
    // api.stop().
    setenv("TALLYO_SERIAL_DEVICE", sim.slavePath().c_str(), 1);
    TallyoSettings store;
    SettingsAPI snapshot;
    OpenWatcher watcher;
    TallyoAPI api(&watcher, &snapshot, &store);
    api.run();
    // Waits at most 500 × 10 ms, five seconds, for the watcher to report the base open.
    for (int i = 0; i < 500 && !watcher.open; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!watcher.open) {
        state.SkipWithError("the base did not open");
        return;
    }

    // Indexed by remote number 1..frames, so slot 0 stays unused; each slot holds the moment that
    // frame was written.
    std::vector<Clock::time_point> sent(frames + 1);
    std::vector<double> delaysUs;
    delaysUs.reserve(frames);
    std::mutex delaysMutex;
    std::atomic<int> received{0};
    VoteEventsQt voteEvents;
    // DirectConnection runs the lambda on the emitting thread, not this one, which is why the
    // delays sit behind a mutex and the count is atomic.
    QObject::connect(&voteEvents, &VoteEventsQtSignals::voteAnswerReceivedSignal, &voteEvents,
                     [&](const QString &clickerID, bool, int) {
                         const auto now = Clock::now();
                         // The first six characters of the clicker ID are read as hex, the three
                         // ID bytes: remote 300 is 00 01 2C, which gives 0x00012C = 300. IDs
                         // outside 1..frames still count as received but add no delay.
                         const int n = static_cast<int>((clickerID.left(6).toUInt(nullptr, 16)) & 0xFFFFFF);
                         std::lock_guard<std::mutex> lock(delaysMutex);
                         if (n >= 1 && n <= frames)
                             delaysUs.push_back(std::chrono::duration<double, std::micro>(now - sent[n]).count());
                         ++received;
                     },
                     Qt::DirectConnection);

    for (auto _ : state) {
        // A fresh poll per iteration, set Running before the base is told to start voting into it.
        VoteSession poll(1, IVoteConstants::MultipleChoice, false, &voteEvents, &store, nullptr, 0, 0, nullptr);
        poll.setVoteStatus(IVoteSessionMutators::Running);
        if (!api.startVotes(&poll, 0)) {
            state.SkipWithError("the base did not enter voting");
            break;
        }
        const double cpuBefore = processCpuSeconds();
        const double senderBefore = callingThreadCpuSeconds();
        const auto start = Clock::now();
        // 1e9 / 1280 = 781,250 ns between frames, so 2,560 frames take two seconds.
        const auto gap = std::chrono::nanoseconds(1000000000LL / kLineFramesPerSecond);
        for (int n = 1; n <= frames; ++n) {
            // Each frame has an absolute slot, start + (n - 1) × gap, so one late wake-up does not
            // push every later frame back.
            std::this_thread::sleep_until(start + gap * (n - 1));
            // Remote n has the ID bytes 00 00 n (n below 2^16 here), so the
            // receiver can find the moment its frame left.
            const uint8_t id[3] = {0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n & 0xFF)};
            sent[n] = Clock::now();
            sim.pressKey(id, static_cast<char>('A' + n % 5));
        }
        // Then at most 500 × 2 ms, one second, for late frames; the elapsed time below includes
        // this wait.
        for (int i = 0; i < 500 && received < frames; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = processCpuSeconds() - cpuBefore;
        // This thread plays the remotes: pacing and writing the frames is not the application's work.
        const double sender = callingThreadCpuSeconds() - senderBefore;
        api.stopVotes(&poll, 0);
        api.reInit();
        // Copied under the lock so sorting cannot race with a callback that arrives late.
        std::vector<double> d;
        {
            std::lock_guard<std::mutex> lock(delaysMutex);
            d = delaysUs;
        }
        std::sort(d.begin(), d.end());
        // Index floor(p × size), capped at the last element: with 2,560 delays, p = 0.99 picks
        // index 2,534 and p = 0.5 index 1,280; an empty list gives 0.
        const auto pct = [&d](double p) { return d.empty() ? 0.0 : d[std::min(d.size() - 1, size_t(p * d.size()))]; };
        state.counters["frames"] = frames;
        // Counted comes from the poll's totals and lost from the signals, so the two figures can
        // disagree.
        state.counters["counted"] = poll.ptrTotalAnswers()->getTotalNumberOfVotes();
        state.counters["lost"] = frames - received.load();
        state.counters["votes_per_s"] = received / seconds;
        state.counters["delay_median_us"] = pct(0.5);
        state.counters["delay_p99_us"] = pct(0.99);
        state.counters["delay_max_us"] = d.empty() ? 0.0 : d.back();
        state.counters["cpu_share_process"] = cpu / seconds;
        state.counters["cpu_share_without_sender"] = (cpu - sender) / seconds;
    }
    api.stop();
    unsetenv("TALLYO_SERIAL_DEVICE");
}
// 2,560 frames is two seconds at the line rate, run once, on wall-clock time.
BENCHMARK(BM_LivePollOverPseudoTerminal)->Arg(2560)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The parser thread's work for one record: from the raw queue to the totals.
void BM_ParserToTotals(benchmark::State &state)
{
    Environment env;
    TallyoSettings store;
    SettingsAPI snapshot;
    OpenWatcher watcher;
    BaseManagement management(&watcher);
    IRawData raw;
    BaseDataEvents queueEvents;
    // The parser reads the same raw object whose queue the loop below fills.
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, &snapshot);
    VoteEventsQt voteEvents;
    VoteSession poll(1, IVoteConstants::MultipleChoice, false, &voteEvents, &store, nullptr, 0, 0, nullptr);
    poll.setVoteStatus(IVoteSessionMutators::Running);
    parser.updateIVoteSessionMutatorsReference(&poll);
    const int batch = static_cast<int>(state.range(0));
    // One zeroed 64-byte report is reused for every record; the key data travels in the event.
    unsigned char report[64] = {};
    // Keeps growing across iterations, so each vote comes from a new remote until the 24-bit ID
    // wraps: remote 70,000 is 0x011170, bytes 01 11 70, with key code 1 + 0 = 1.
    int remote = 0;
    for (auto _ : state) {
        // Building the batch is paused out of the timing; only listenLoop is measured.
        state.PauseTiming();
        for (int i = 0; i < batch; ++i) {
            TallyoEventData e{};
            e.type = TALLYO_EVENT_VOTE_KEY;
            ++remote;
            e.data.key.remote_id[0] = static_cast<uint8_t>(remote >> 16);
            e.data.key.remote_id[1] = static_cast<uint8_t>(remote >> 8);
            e.data.key.remote_id[2] = static_cast<uint8_t>(remote);
            e.data.key.code = 1 + remote % 5;
            raw.queue().push_back(std::make_unique<RawDataElement>(report, 64, &e));
        }
        state.ResumeTiming();
        parser.listenLoop();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["counted"] = poll.ptrTotalAnswers()->getTotalNumberOfVotes();
    // kIsRate divides by the elapsed time, so this is the parse rate as a multiple of 1,280 frames
    // a second: 1.28 million records a second shows 1,000.
    state.counters["line_rate_multiple"] =
        benchmark::Counter(static_cast<double>(state.iterations() * batch) / kLineFramesPerSecond,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParserToTotals)->Arg(1000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
