// One vote-collecting cycle of the web-voting base in the steady state: the
// service returns the whole cumulative votes document of the web session
// (400 students x 40 polls, all delivered already), which is Base64-decoded,
// read by analyseVotesResponse and offered to each poll's collector. Beside
// it, a bare QXmlStreamReader pass over the same document.
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "core/webservercourse.h"
#include "platform/atomicfilewriter.h"
#include "platform/workingfolder.h"
#include "settings/tallyosettings.h"
#include "station/usb/sleeperboost.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesessionmutators.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/iwebclickerapi.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>
#include <vector>

namespace {
// 400 students and 40 polls set the size of the votes document.
constexpr int kStudents = 400;
constexpr int kPolls = 40;
const char *const kCourse = "Physics 101";

// A poll that only counts: each vote is deleted as it arrives and the atomic counter raised. The
// number passed in becomes the vote session ID and the reported base question number, and the
// status setter and getter keep the value in the inherited m_voteStatus.
class CountingSession final : public IVoteSessionMutators
{
public:
    explicit CountingSession(int number)
        : IVoteSessionMutators(VoteSessionID(number), IVoteConstants::MultipleChoice, 0, 0, nullptr)
        , m_number(number)
    {
    }
    void addVote(IVoteElement *vote) override
    {
        delete vote;
        ++votes;
    }
    void setVoteStatus(VoteStatus status) override { m_voteStatus = status; }
    VoteStatus getVoteStatus() const override { return m_voteStatus; }
    bool isVoteFinished() const override { return m_voteStatus == Finished; }
    IVoteConstants::VoteMode getVoteMode() const override { return m_voteMode; }
    int getNumOfQuestions() const override { return 0; }
    int getQuizID() const override { return 0; }
    VoteSessionID getVoteSessionID() const override { return m_voteSessionID; }
    void setBaseSessionID(const BaseSessionID &, const BaseIdx &) override {}
    BaseSessionID getBaseSessionID(const BaseIdx &) const override { return BaseSessionID(); }
    void setBaseQuestionNumber(const BaseQuestionNumber &, const BaseIdx &) override {}
    BaseQuestionNumber getBaseQuestionNumber(const BaseIdx &) const override { return m_number; }
    void setQuestionUuid(const QUuid &) override {}
    QUuid getQuestionUuid() const override { return QUuid(); }
    void registerUsage() override {}
    void unregisterUsage() override {}

    // Summed by the benchmark before and after its cycles.
    std::atomic<int> votes{0};

private:
    int m_number;
};

// The service's side, answered in memory.
class InMemoryApi final : public IWebClickerAPI
{
public:
    bool pingWS() override { return true; }
    bool pingDB() override { return true; }
    std::string getRegisteredForWebClickerId(const QString &) override { return {}; }
    std::string GetUnivMAC(const std::string &) override { return {}; }
    // One course, the one the folder and the session use.
    std::string fetchCourseList() override
    {
        return std::string("<InstHdr FirstName=\"A\" LastName=\"B\"><Cd CourseName=\"") + kCourse + "\"/></InstHdr>";
    }
    std::string startSession(WebServerCourse) override { return "<Session ID=\"WS-1\"/>"; }
    std::string closeSession(WebServerCourse) override { return {}; }
    std::string startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return "<Ok/>"; }
    std::string stopPolling(SessionsParameters *) override { return "<Ok/>"; }
    // Fetches carry no votes; the benchmark feeds the document to analyseVotesResponse itself.
    std::string FetchVotes(const std::string &) override { return "<Votes/>"; }
    std::string registerInstructorMAC(RegisterInstrParameters *) override { return {}; }
    std::string deleteCourse(std::string &, bool &) override { return {}; }
    std::string renameCourse(std::string &, std::string &, bool &) override { return {}; }
    std::string createCourse(const WebServerCourse &) override { return {}; }
    std::string searchInstitutions(QJsonObject &, const QString &, ErrResp &) override { return {}; }
    std::string getInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    std::string setInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    std::string passwordReset(QJsonObject &, ErrResp &) override { return {}; }
    std::string updatePassword(QJsonObject &, ErrResp &) override { return {}; }
    std::string sendCorrectAnswer(const QString &, const VoteSessionID &, NimboQuestion *, bool) override { return {}; }
    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override { return {}; }
    std::string sendDeleteSession(QUuid, ErrResp &) override { return {}; }
};

QByteArray votesDocument()
{
    QByteArray document = "<Votes>";
    for (int poll = 1; poll <= kPolls; ++poll)
        for (int student = 0; student < kStudents; ++student)
            document += "<Poll IdX=\"" + QByteArray::number(poll) + "\" Vote=\"" + char('A' + student % 5)
                        + "\" StudentID=\"student" + QByteArray::number(student) + "@example.edu\"/>";
    return document + "</Votes>";
}

// The working folder with the course and the configuration file, made
// before anything reads it.
struct Folder {
    Folder()
    {
        WorkingFolder::setPath(folder.path());
        // The course folder named kCourse, which the settings are later pointed at.
        QDir(folder.path()).mkpath(QStringLiteral("Classes/") + QLatin1String(kCourse));
        QDir(folder.path()).mkpath(QStringLiteral("Resources"));
        // Classes/ and Resources/ are created first, so the file has a folder to go into.
        AtomicFileWriter::write(folder.filePath(QStringLiteral("Resources/Web_Voting_Config.xml")),
                                "<WebVotingRoot><HostDetails wsHost=\"\" wsNameSpace=\"\" AutoSave=\"True\" "
                                "ShowRemoteOption=\"True\" AuthFlag=\"True\" AuthUsr=\"\" AuthPwd=\"\" SatUnivName=\"\" "
                                "SatZipCode=\"\" SatLastIndex=\"\"/><InstDetails UserName=\"YQ==\" Pwd=\"Yg==\" "
                                "AutoSave=\"True\"/></WebVotingRoot>");
    }
    QTemporaryDir folder;
};

// A web session with forty polls whose votes have all been delivered.
struct SteadyState : Folder {
    // The Folder base class is built before any member, so the working folder exists first. Then
    // the course path is set, the manager loads, a session opens, forty polls start and each is
    // marked Finished, the workers are joined and the document is analysed once.
    SteadyState()
    {
        SleeperBoost::Durations fast;
        fast.longMs = 0;
        // A sleeper with its long duration at zero replaces the base's own.
        base.setSleeper(std::make_unique<SleeperBoost>(fast));
        settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/") + QLatin1String(kCourse)));
        manager.loadData();
        ErrResp resp;
        base.openSession(QLatin1String(kCourse), QString(), QUuid(), resp);
        for (int poll = 1; poll <= kPolls; ++poll) {
            sessions.push_back(std::make_unique<CountingSession>(poll));
            base.startVotes(sessions.back().get(), 0, &parameters);
            // Finished straight after its start, so all forty polls are closed before any votes
            // arrive.
            sessions.back()->setVoteStatus(IVoteSessionMutators::Finished);
        }
        // Waits for the base's workers before the first analysis.
        base.joinWorkers();
        encoded = votesDocument().toBase64();
        // This first pass delivers all 16,000 votes; the benchmark's passes over the same document
        // find them already delivered.
        base.analyseVotesResponse(QByteArray::fromBase64(encoded).toStdString());
    }

    // Members are built in declaration order, which the initialisers rely on: coreSettings, stack
    // and manager take settings; base takes api and manager; controller takes coreSettings, stack
    // and manager.
    TallyoSettings settings;
    TallyoSettingsCoreView coreSettings{&settings};
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    TallyoVuManager manager{&settings};
    InMemoryApi api;
    TallyoWebBase base{nullptr, &api, &manager, nullptr, nullptr};
    Controller controller{&coreSettings, &stack, new SessionsParameters, &manager, nullptr, nullptr, nullptr};
    // A member initialiser registers the base with the controller during construction, once both
    // of them exist.
    bool registered = [this] {
        controller.addBaseInterface(&base);
        return true;
    }();
    // Declared after base, but used only in the constructor body, when every member exists.
    SessionsParameters parameters;
    std::vector<std::unique_ptr<CountingSession>> sessions;
    QByteArray encoded;
};

// A function-local static, built once on the first call, after main has made the QGuiApplication,
// and shared by every run of the benchmark.
SteadyState &steadyState()
{
    static SteadyState state;
    return state;
}

void BM_FetchCycleSteadyState(benchmark::State &state)
{
    SteadyState &s = steadyState();
    // Votes already in the polls from the set-up, so that new ones can be told apart.
    int before = 0;
    for (const auto &session : s.sessions)
        before += session->votes;
    for (auto _ : state) {
        // Decoding sits inside the timing, as it is part of each cycle.
        const std::string reply = QByteArray::fromBase64(s.encoded).toStdString();
        s.base.analyseVotesResponse(reply);
    }
    int after = 0;
    for (const auto &session : s.sessions)
        after += session->votes;
    // 16,000 votes in the document.
    state.counters["votes"] = kStudents * kPolls;
    state.counters["delivered"] = before;        // every vote, in the set-up
    state.counters["added"] = after - before;   // 0: nothing delivered twice
}
BENCHMARK(BM_FetchCycleSteadyState)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BareStreamReaderPass(benchmark::State &state)
{
    // The plain document, not Base64, read without any of the base's handling.
    const QByteArray document = votesDocument();
    for (auto _ : state) {
        QXmlStreamReader xml(document);
        int elements = 0;
        // Counts start elements: 16,000 Poll elements plus the Votes root.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        benchmark::DoNotOptimize(elements);
    }
    state.SetLabel("baseline: bare QXmlStreamReader pass, 1 thread");
}
BENCHMARK(BM_BareStreamReaderPass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
} // namespace

int main(int argc, char **argv)
{
    // The Controller's course queries show a wait cursor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Debug output is switched off for every category.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
