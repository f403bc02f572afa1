// Writing the session file and its copy after a question, for a class of
// 500 remotes and 40 questions.
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

constexpr int kRemotes = 500;
constexpr int kQuestions = 40;

class NoWrites final : public IVoteSessionStackExporter
{
public:
    QString exportData(extensions, const QString &) override { return QString(); }
};

void pollQuestion(VoteSessionStack &stack, VoteSessionStackProcess &process, int question)
{
    const VoteSessionID id = stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    for (int r = 0; r < kRemotes; ++r) {
        const std::string remote = QStringLiteral("%1").arg(0x10000000 + r, 8, 16).toUpper().toStdString();
        const std::string answer(1, char('A' + (r + question) % 5));
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remote, answer,
                                         IVoteConstants::MultipleChoice, 1, false, false, -1, 0));
    }
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    session->setCorrectAnswer(QStringLiteral("B"));
    process.storeData(QString());
}

// A course folder and a class session with every question stored.
struct PolledSession
{
    PolledSession()
    {
        const QString course = folder.filePath(QStringLiteral("Classes/Bench"));
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(course);
        process.insertCallback(&noWrites);
        for (int q = 1; q <= kQuestions; ++q)
            pollQuestion(stack, process, q);
    }
    ~PolledSession() { stack.reInit(); }

    QTemporaryDir folder;
    TallyoSettings settings;
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    NoWrites noWrites;
};

void BM_WriteSessionFile(benchmark::State &state)
{
    PolledSession session;
    VoteSessionStackExporter writer(&session.stack, &session.process, &session.settings, nullptr);
    writer.exportData(IVoteSessionStackExporter::xml);
    int flip = 0;
    for (auto _ : state) {
        // As after a newly stored question: the last question's answers are
        // new to the writer, the other 39 are as at the last write.
        state.PauseTiming();
        session.process.answers()[kQuestions].first().attempts += (flip++ % 2) ? -1 : 1;
        state.ResumeTiming();
        writer.exportData(IVoteSessionStackExporter::xml);
    }
    state.counters["questions"] = kQuestions;
    state.counters["remotes"] = kRemotes;
}
BENCHMARK(BM_WriteSessionFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first write of a writer (after a resume, say): nothing kept yet.
void BM_WriteSessionFileFirstWrite(benchmark::State &state)
{
    PolledSession session;
    for (auto _ : state) {
        state.PauseTiming();
        auto writer = std::make_unique<VoteSessionStackExporter>(&session.stack, &session.process,
                                                                 &session.settings, nullptr);
        state.ResumeTiming();
        writer->exportData(IVoteSessionStackExporter::xml);
        state.PauseTiming();
        writer.reset();
        state.ResumeTiming();
    }
    state.counters["questions"] = kQuestions;
    state.counters["remotes"] = kRemotes;
}
BENCHMARK(BM_WriteSessionFileFirstWrite)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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
