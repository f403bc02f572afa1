// Loading a semester into the gradebook: 45 session files of 400 remotes and
// 20 questions, written by the real session writer, read by the course
// collection beside a bare streaming pass over the same files.
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "sessionlog/iloanregister.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <malloc.h>

#include <memory>

namespace {

constexpr int kDays = 45;
constexpr int kRemotes = 400;
constexpr int kQuestions = 20;

class NoWrites final : public IVoteSessionStackExporter
{
public:
    QString exportData(extensions, const QString &) override { return QString(); }
};

// Every 50th remote is on loan.
class SomeLoans final : public ILoanRegister
{
public:
    bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) override
    {
        const bool lent = remoteId.endsWith(QLatin1String("0"));
        student = lent ? QStringLiteral("student") + remoteId : QString();
        return lent;
    }
};

std::string remoteOf(int r)
{
    return QStringLiteral("%1").arg(0x10000000 + r * 7, 8, 16).toUpper().toStdString();
}

void pollQuestion(VoteSessionStack &stack, VoteSessionStackProcess &process, int day, int question)
{
    IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice;
    if (question % 7 == 3)
        mode = IVoteConstants::Numeric;
    else if (question % 7 == 5)
        mode = IVoteConstants::ShortAnswer;
    const VoteSessionID id = stack.newVoteSession(mode, false);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    for (int r = 0; r < kRemotes; ++r) {
        if ((r + day + question) % 11 == 0)
            continue; // not answering
        std::string answer(1, char('A' + (r + question) % 5));
        if (mode == IVoteConstants::Numeric)
            answer = std::to_string(3 + (r % 4)) + ".1" + std::to_string(r % 10);
        else if (mode == IVoteConstants::ShortAnswer)
            answer = (r % 3 == 0) ? "Paris" : "Rome";
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remoteOf(r), answer, mode, 1,
                                         false, false, -1, 0));
    }
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    if (mode == IVoteConstants::MultipleChoice)
        session->setCorrectAnswer(QStringLiteral("B"));
    else if (mode == IVoteConstants::ShortAnswer)
        session->setCorrectAnswer(QStringLiteral("PARIS"));
    process.storeData(QString());
}

struct Semester
{
    Semester()
    {
        course = folder.filePath(QStringLiteral("Classes/Semester"));
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        TallyoSettings settings;
        settings.setCurrentCoursePath(course);
        VoteSessionStack stack(nullptr, &settings, nullptr, nullptr);
        VoteSessionStackProcess process(&stack);
        NoWrites noWrites;
        SomeLoans loans;
        VoteSessionStackExporter writer(&stack, &process, &settings, &loans);
        for (int day = 0; day < kDays; ++day) {
            process.insertCallback(&noWrites);
            for (int q = 1; q <= kQuestions; ++q)
                pollQuestion(stack, process, day, q);
            const QString name = QStringLiteral("L13%1%2%3").arg(9 + day / 28, 2, 10, QLatin1Char('0'))
                                     .arg(1 + day % 28, 2, 10, QLatin1Char('0'))
                                     .arg(QStringLiteral("1102"));
            files << course + QStringLiteral("/SessionData/") + name + QStringLiteral(".xml");
            writer.exportDataToXML(files.last());
            QFile::remove(course + QStringLiteral("/SessionData/") + name + QStringLiteral(".xraw"));
            bytes += QFileInfo(files.last()).size();
            process.reInit();
            stack.reInit();
        }
        // The first load names each new file once (the writer leaves the
        // name blank); the figures below are those of every later load.
        clsLectures first(course);
        first.loadSessions(nullptr);
        for (clsSession *session : qAsConst(first.sessions))
            session->getSessionName();
    }

    QTemporaryDir folder;
    QString course;
    QStringList files;
    qint64 bytes = 0;
};

Semester &semester()
{
    static Semester s;
    return s;
}

// Bytes the heap has handed out and not yet taken back.
double heapInUse()
{
    return double(mallinfo2().uordblks);
}

void BM_BareStreamPass(benchmark::State &state)
{
    Semester &s = semester();
    for (auto _ : state) {
        qint64 visited = 0;
        for (const QString &path : qAsConst(s.files)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QXmlStreamReader reader(file.readAll());
            while (!reader.atEnd()) {
                if (reader.readNext() != QXmlStreamReader::StartElement)
                    continue;
                visited += reader.name().size();
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    visited += attribute.name().size() + attribute.value().size();
            }
        }
        benchmark::DoNotOptimize(visited);
    }
    state.counters["files"] = s.files.size();
    state.counters["MiB"] = double(s.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareStreamPass)->Unit(benchmark::kMillisecond);

void BM_LoadSemester(benchmark::State &state)
{
    Semester &s = semester();
    double heldMiB = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        state.ResumeTiming();
        auto lectures = std::make_unique<clsLectures>(s.course);
        lectures->loadSessions(nullptr);
        double figures = 0.0;
        for (clsSession *session : qAsConst(lectures->sessions)) {
            benchmark::DoNotOptimize(session->getSessionName());
            benchmark::DoNotOptimize(session->getSessionDate());
            figures += session->getPointsPossible() + session->getLoanClicker().size();
        }
        benchmark::DoNotOptimize(figures);
        // Measuring and releasing the semester are not part of the load.
        state.PauseTiming();
        heldMiB = (heapInUse() - before) / (1024.0 * 1024.0);
        if (lectures->sessions.size() != kDays)
            state.SkipWithError("not every session loaded");
        lectures.reset();
        state.ResumeTiming();
    }
    state.counters["held_MiB"] = heldMiB;
}
BENCHMARK(BM_LoadSemester)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    disableAllLogging(); // as in production without a debug log
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
