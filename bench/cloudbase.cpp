// A lecture hall's answers reply (2,000 answer objects) through the cloud
// base's answer conversion into a live poll's collector and vote session:
// first all new, then the same reply again (all unchanged). The bare JSON
// parse of the reply is measured beside it for reference.
#include "cloud/base/inimboclickerapi.h"
#include "cloud/base/tallyonimbobase.h"
#include "core/inimbomanager.h"
#include "core/sessionsparameters.h"
#include "platform/workingfolder.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesessionstack.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>

#include <memory>

namespace {
// Size of the reply. Each index i gives one answer with its own answerDate (the base value plus i)
// and its own userId, so no two answers come from the same user.
constexpr int kAnswers = 2000;

// The cloud API as far as a poll needs it; nothing reaches a network.
class QuietApi final : public INimboClickerAPI
{
public:
    bool pingWS() override { return true; }
    bool pingDB() override { return true; }
    std::string login(const std::string &, const std::string &, ErrResp &) override { return {}; }
    std::string instructorAccountCreation(const std::string &, const std::string &, const std::string &,
                                          const std::string &, const std::string &, const std::string &,
                                          ErrResp &) override { return {}; }
    std::string keepConnectionAlive(const std::string &, const std::string &, ErrResp &) override { return {}; }
    QJsonArray getCourseDisciplines(ErrResp &) override { return {}; }
    std::string getRegisteredForWebClickerId(const QString &) override { return {}; }
    std::string GetUnivMAC(const std::string &) override { return {}; }
    std::string fetchCourseList() override { return {}; }
    std::string fetchOneCourse(const std::string &, ErrResp &) override { return {}; }
    std::string fetchOneCourseRoster(const std::string &, bool, ErrResp &) override { return {}; }
    AsynchHttpRequest *fetchCourseRosterHttpTransport() override { return nullptr; }
    AsynchHttpRequest *fetchSessionHttpTransport() override { return nullptr; }
    std::string requestDeleteNimboCourse(const std::string &, ErrResp &) override { return {}; }
    // startSession is the one call that answers with a session id object. The other calls return
    // empty strings, null transports or true.
    std::string startSession(WebServerCourse, const QUuid &, ErrResp &) override { return "{\"id\":\"s\"}"; }
    std::string closeSession(WebServerCourse, ErrResp &) override { return {}; }
    std::string startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return {}; }
    std::string sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return {}; }
    std::string stopPolling(SessionsParameters *) override { return {}; }
    std::string FetchVotes(const std::string &) override { return {}; }
    std::string registerInstructorMAC(RegisterInstrParameters *) override { return {}; }
    std::string deleteCourse(std::string &, bool &) override { return {}; }
    std::string renameCourse(std::string &, std::string &) override { return {}; }
    std::string createCourse(WebServerCourse &, ErrResp &) override { return {}; }
    std::string searchInstitutions(QJsonObject &, const QString &, ErrResp &) override { return {}; }
    std::string getInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    std::string setInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    std::string passwordReset(QJsonObject &, ErrResp &) override { return {}; }
    std::string updatePassword(QJsonObject &, ErrResp &) override { return {}; }
    std::string sendCorrectAnswer(const QString &, const VoteSessionID &, QUuid, NimboQuestion *, bool) override
    {
        return {};
    }
    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override { return {}; }
    std::string sendDeleteSession(QUuid, ErrResp &) override { return {}; }
    bool createVoteHttpRequest(const std::string &) override { return true; }
    std::string createInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                                   bool) override { return {}; }
    std::string updateInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                                   bool) override { return {}; }
    std::string getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &, bool) override { return {}; }
};

// Both enablement checks answer true, so the base treats the course and the clickers as enabled.
class EnabledManager final : public INimboManager
{
public:
    bool isNimboCourseEnabled() override { return true; }
    bool getClickerNimboEnabled() const override { return true; }
};

// Builds the reply as one JSON array of kAnswers objects. rawAnswer cycles through five letters by
// i % 5, so i = 7 gives 'c', and every letter gets 400 of the 2,000 answers. questionId and
// sessionId are the same in every object.
std::string lectureHallReply()
{
    QJsonArray answers;
    const char letters[] = {'a', 'b', 'c', 'd', 'e'};
    for (int i = 0; i < kAnswers; ++i)
        answers.append(QJsonObject{{"answerData", QJsonArray{}},
                                   {"answerDeviceType", "PHONE"},
                                   {"answerDate", 1797238800000.0 + i},
                                   {"rawAnswer", QString(QLatin1Char(letters[i % 5]))},
                                   {"dateAdded", "2026-12-14T09:00:00Z"},
                                   {"questionId", "6f1c2d3e-4b5a-4c6d-8e9f-0a1b2c3d4e5f"},
                                   {"questionType", 1},
                                   {"sessionId", "7a1c2d3e-4b5a-4c6d-8e9f-0a1b2c3d4e5f"},
                                   {"userId", QStringLiteral("student%1@school.edu").arg(i)}});
    // The reply is compact JSON with no whitespace, returned as std::string because that is the
    // form analyseVotesResponse takes.
    return QJsonDocument(answers).toJson(QJsonDocument::Compact).toStdString();
}

// A cloud base with a live poll whose collector takes the reply.
struct LivePoll
{
    // stack receives &events and &settings, and base receives &api and &manager. Those members are
    // declared, and so constructed, before stack and base. Keep that declaration order when adding
    // fields.
    LivePoll()
        : stack(&events, &settings, nullptr, nullptr)
        , base(nullptr, &api, &manager, nullptr, nullptr)
    {
        ErrResp err;
        // Any error reported in err is ignored. The session name is fixed, and both ids are fresh
        // UUIDs on each construction.
        base.openSession(QStringLiteral("Hall"), QUuid::createUuid().toString(), QUuid::createUuid(), err);
        stack.newVoteSession(IVoteConstants::MultipleChoice, false);
        IVoteSession *session = stack.currentVoteSession();
        // The session gets question number 1 on this base's index. Every benchmark below also
        // passes 1 to analyseVotesResponse.
        session->setBaseQuestionNumber(1, base.getBaseIdx());
        base.startVotes(session, base.getBaseIdx(), &params);
        // The poll's own thread ends after its final fetches; the reply is fed here.
        session->setVoteStatus(IVoteSessionMutators::Running);
    }
    // Marks the current session Finished before the members are destroyed. Members are destroyed
    // in reverse declaration order, base first and settings last.
    ~LivePoll()
    {
        stack.currentVoteSession()->setVoteStatus(IVoteSessionMutators::Finished);
    }
    TallyoSettings settings;
    VoteEventsQt events;
    VoteSessionStack stack;
    QuietApi api;
    EnabledManager manager;
    SessionsParameters params;
    TallyoNimboBase base;
};

// Each iteration builds a fresh LivePoll, so all 2,000 answers arrive as new. Building and
// destroying the poll happen while timing is paused, so only analyseVotesResponse is measured.
void BM_AnswersReplyAllNew(benchmark::State &state)
{
    // Built once, outside the loop, so the JSON building is never timed.
    const std::string reply = lectureHallReply();
    for (auto _ : state) {
        state.PauseTiming();
        auto poll = std::make_unique<LivePoll>();
        state.ResumeTiming();
        poll->base.analyseVotesResponse(1, reply);
        state.PauseTiming();
        poll.reset();
        state.ResumeTiming();
    }
}
// Each of the 20 iterations builds a whole poll, so the count is kept small. The CPU time counts
// every thread of the process.
BENCHMARK(BM_AnswersReplyAllNew)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();

// The call before the loop is not timed. It loads every answer once, so each timed call receives a
// reply whose 2,000 answers the collector already holds unchanged.
void BM_AnswersReplyAllUnchanged(benchmark::State &state)
{
    const std::string reply = lectureHallReply();
    LivePoll poll;
    poll.base.analyseVotesResponse(1, reply);
    for (auto _ : state)
        poll.base.analyseVotesResponse(1, reply);
}
BENCHMARK(BM_AnswersReplyAllUnchanged)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();

void BM_AnswersReplyBareParse(benchmark::State &state)
{
    const std::string reply = lectureHallReply();
    for (auto _ : state) {
        // fromRawData wraps reply's bytes without copying them. This works because reply outlives
        // every document built in the loop.
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromRawData(reply.data(), static_cast<int>(reply.size())));
        // Using the array size keeps the parse from being optimized away.
        benchmark::DoNotOptimize(document.array().size());
    }
    state.SetLabel("baseline: bare QJsonDocument parse, 1 thread");
}
BENCHMARK(BM_AnswersReplyBareParse)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
} // namespace

int main(int argc, char **argv)
{
    // Created before any Qt object the benchmarks build.
    QCoreApplication app(argc, argv);
    // Settings objects write Resources/ into the working folder: keep it temporary.
    QTemporaryDir sandbox;
    // Set before any benchmark constructs TallyoSettings. sandbox lives until main returns, so the
    // folder stays for the whole run.
    WorkingFolder::setPath(sandbox.path());
    // Turns off debug output in every logging category, so logging does not add to the timed work.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Called once, before any LivePoll constructs a base.
    TallyoNimboBase::setTimings(1, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
