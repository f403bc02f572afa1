// Vote throughput through a question's whole path (filters, totals, events)
// and the cost of storing a finished question of a large class session.
#include "settings/tallyosettings.h"
#include "platform/workingfolder.h"
#include "votemodel/ivotesessionstackexporter.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteelement.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <benchmark/benchmark.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QTemporaryDir>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kRemotes = 500;
constexpr int kQuestions = 40;

// Each benchmark thread gets its own 500 IDs of the form T<thread>R<r>, such as T2R17, so threads
// never share a remote.
std::vector<std::string> remoteIds(int thread)
{
    std::vector<std::string> ids;
    for (int r = 0; r < kRemotes; ++r)
        ids.push_back("T" + std::to_string(thread) + "R" + std::to_string(r));
    return ids;
}

// One vote session, made by the stack and set Running. The stack is declared after settings and
// events, so both exist when its initialiser takes their addresses.
struct LivePoll {
    explicit LivePoll(IVoteConstants::VoteMode mode)
        : stack(&events, &settings, nullptr, nullptr)
    {
        stack.newVoteSession(mode, false);
        stack.currentVoteSession()->setVoteStatus(IVoteSessionMutators::Running);
    }
    TallyoSettings settings;
    VoteEventsQt events;
    VoteSessionStack stack;
};

// Shared by every thread of a run: thread 0 makes it before the timed loop and drops it after, and
// the library's barriers at the start and end of the loop keep the other threads from using it
// outside that span.
std::unique_ptr<LivePoll> g_poll;

void addVotes(benchmark::State &state, IVoteConstants::VoteMode mode)
{
    if (state.thread_index() == 0)
        g_poll = std::make_unique<LivePoll>(mode);
    // Each thread builds its own list, outside the timing.
    const std::vector<std::string> ids = remoteIds(state.thread_index());
    const auto now = boost::posix_time::microsec_clock::local_time();
    int i = 0;
    for (auto _ : state) {
        IVoteSession *session = g_poll->stack.currentVoteSession();
        // With 500 remotes per thread, vote 500 comes back to remote 0, so later votes are repeat
        // votes from remotes already seen.
        const int r = i % kRemotes;
        // Five letters for multiple choice; otherwise a number, such as i = 100 giving 100 % 97 =
        // 3, so "3.25".
        const std::string answer = mode == IVoteConstants::MultipleChoice ? std::string(1, char('A' + i % 5))
                                                                           : std::to_string(i % 97) + ".25";
        session->addVote(new VoteElement(now, ids[size_t(r)], answer, mode, 1, false, false, -1, 0));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        g_poll.reset();
}

void BM_AddVoteMultipleChoice(benchmark::State &state)
{
    addVotes(state, IVoteConstants::MultipleChoice);
}
// Run once with one thread and once with four, on wall-clock time.
BENCHMARK(BM_AddVoteMultipleChoice)->Threads(1)->Threads(4)->UseRealTime()->MeasureProcessCPUTime();

void BM_AddVoteNumeric(benchmark::State &state)
{
    addVotes(state, IVoteConstants::Numeric);
}
BENCHMARK(BM_AddVoteNumeric)->Threads(1)->Threads(4)->UseRealTime()->MeasureProcessCPUTime();

// Answers every export with an empty string.
class NullExporter final : public IVoteSessionStackExporter
{
public:
    QString exportData(extensions, const QString &) override { return QString(); }
};

// A class session of 40 questions answered by 500 remotes, each remote
// voting twice per question, with the first 39 questions stored.
struct FinishedSession {
    // Each question gets a new Running session and two votes per remote a millisecond apart;
    // answers come from (r + attempt + q) % 5, so a remote's second vote differs from its first: q
    // = 1, r = 0 votes B, then C.
    explicit FinishedSession(const std::vector<std::string> &ids)
        : stack(&events, &settings, nullptr, nullptr)
        , process(&stack)
    {
        process.insertCallback(&exporter);
        for (int q = 1; q <= kQuestions; ++q) {
            stack.newVoteSession(IVoteConstants::MultipleChoice, false);
            IVoteSession *session = stack.currentVoteSession();
            session->setVoteStatus(IVoteSessionMutators::Running);
            // Vote times are offsets from the session's own start time.
            const auto start = session->getStartTime();
            for (int r = 0; r < kRemotes; ++r) {
                for (int attempt = 0; attempt < 2; ++attempt) {
                    session->addVote(new VoteElement(start + boost::posix_time::milliseconds(r + attempt),
                                                     ids[size_t(r)], std::string(1, char('A' + (r + attempt + q) % 5)),
                                                     IVoteConstants::MultipleChoice, 1, false, false, -1, 0));
                }
            }
            session->setVoteStatus(IVoteSessionMutators::Finished);
            // The 40th question is finished but left unstored, for the benchmark to store.
            if (q < kQuestions)
                process.storeData(QString());
        }
    }
    TallyoSettings settings;
    VoteEventsQt events;
    VoteSessionStack stack;
    VoteSessionStackProcess process;
    NullExporter exporter;
};

// Storing covers the 40th question only: every iteration stores it into a
// session of its own, made (and dropped) outside the timing.
void BM_FinalizeAndStoreData(benchmark::State &state)
{
    const std::vector<std::string> ids = remoteIds(0);
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Building the session, with its 39 stores, stays outside the timing.
        auto session = std::make_unique<FinishedSession>(ids);
        state.ResumeTiming();
        // DoNotOptimize keeps the result of storeData from being discarded.
        benchmark::DoNotOptimize(session->process.storeData(QString()));
        state.PauseTiming();
        // Read and dropped while paused; the counter reported is the one from the last iteration.
        stored = session->process.questionCounter();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["questions"] = stored;
}
// Twenty fixed iterations, since each one builds a whole session outside the timing.
BENCHMARK(BM_FinalizeAndStoreData)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Settings objects write Resources/ into the working folder: keep it temporary.
    QTemporaryDir sandbox;
    WorkingFolder::setPath(sandbox.path());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
