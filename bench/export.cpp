// Score exports of a large course: 500 roster students and 60 chosen
// sessions, from the loaded sessions to the file on disk, in the general
// layout and in the Canvas layout (CPU of the whole process, every thread
// summed). The general layout also runs on four times the students and four
// times the sessions: the export's time should grow with the course, not
// with its square.
#include "export/dlexportdata.h"
#include "platform/workingfolder.h"
#include "export/igradebookexportsource.h"
#include "export/scoreexportwriter.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

namespace {

constexpr int kStudents = 500;
constexpr int kSessions = 60;
constexpr int kQuestions = 10;
constexpr int kGrowth = 4;
constexpr int kUnregistered = 20;

QString remote(int base, int n)
{
    return QStringLiteral("%1").arg(base + n, 8, 16, QLatin1Char('0')).toUpper();
}
QString studentId(int s) { return QStringLiteral("s%1").arg(10000 + s); }

// Every 10th student has a second registered remote, used in odd sessions;
// every 25th student is lent a remote in sessions divisible by 3.
QString votingRemote(int s, int day, QString &lentTo)
{
    lentTo.clear();
    if (s % 25 == 0 && day % 3 == 0) {
        lentTo = studentId(s);
        return remote(0x30000000, s);
    }
    if (s % 10 == 0 && day % 2 == 1)
        return remote(0x20000000, s);
    return remote(0x10000000, s);
}

class Source final : public IGradebookExportSource
{
public:
    clsLectures *exportLectures() const override { return lectures; }
    RemoteIDFileHandler *exportRemoteIdRegistry() const override { return registry; }
    QList<LMSEntry> exportRosterRecords() const override { return roster; }
    QList<QString> exportUnregisteredIds() const override { return unregistered; }
    QMap<QString, QStringList> exportStudentClickerMap() const override { return {}; }
    QString pickOneClickerIDPerStudent(const QStringList &all, const QStringList &distinct,
                                       const clsSession *session) const override
    {
        QString best;
        int rank = -1;
        for (const QString &id : distinct) {
            if (!session->studentScores.contains(QLatin1Char('#') + id))
                continue;
            const int at = all.lastIndexOf(id);
            if (at > rank) {
                rank = at;
                best = id;
            }
        }
        return best;
    }

    clsLectures *lectures = nullptr;
    RemoteIDFileHandler *registry = nullptr;
    QList<LMSEntry> roster;
    QList<QString> unregistered;
};

struct Course
{
    Course(int students, int sessions)
        : students(students)
        , sessions(sessions)
    {
        QDir::setCurrent(folder.path());
        course = folder.path() + QStringLiteral("/Classes/Big");
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        for (int day = 0; day < sessions; ++day)
            writeSession(day);
        QByteArray registrations;
        for (int s = 0; s < students; ++s) {
            registrations += QStringLiteral("\"#%1\",\"%2\"\n").arg(remote(0x10000000, s), studentId(s)).toUtf8();
            if (s % 10 == 0)
                registrations += QStringLiteral("\"#%1\",\"%2\"\n").arg(remote(0x20000000, s), studentId(s)).toUtf8();
            LMSEntry entry;
            entry.surname = QStringLiteral("Last%1").arg(s * 7919 % students);
            entry.name = QStringLiteral("First%1").arg(s);
            entry.nickname = studentId(s);
            entry.internalId = QStringLiteral("SIS%1").arg(s);
            source.roster << entry;
        }
        for (int u = 0; u < kUnregistered; ++u)
            source.unregistered << QLatin1Char('#') + remote(0x40000000, u);
        AtomicFileWriter::write(course + QStringLiteral("/SessionData/RemoteID.csv"), registrations);
        lectures = std::make_unique<clsLectures>(course);
        lectures->loadSessions(nullptr);
        for (clsSession *session : qAsConst(lectures->sessions))
            session->getSessionName();
        registry.loadRegisteredStudents(course);
        source.lectures = lectures.get();
        source.registry = &registry;
        settings.setCurrentCoursePath(course);
        for (int i = 0; i < sessions; ++i)
            chosen.insert(i, {QStringLiteral("Session %1").arg(i)});
    }

    void writeSession(int day)
    {
        static const char *letters = "ABCDE";
        QString body;
        for (int q = 1; q <= kQuestions; ++q) {
            body += QStringLiteral("<p idx=\"%1\" qType=\"MC\" resp_a=\"1||1.5\" resp_b=\"1||0.5\" resp_c=\"1||0.25\" resp_d=\"1||0\" resp_e=\"1||1\">").arg(q);
            for (int s = 0; s < students + kUnregistered; ++s) {
                if ((s + q + day) % 11 == 0)
                    continue;
                QString lentTo;
                const QString id = s < students ? votingRemote(s, day, lentTo) : remote(0x40000000, s - students);
                body += QStringLiteral("<v id=\"#%1\" ans=\"%2\"").arg(id).arg(QLatin1Char(letters[(s * 3 + q + day) % 5]));
                if (!lentTo.isEmpty())
                    body += QStringLiteral(" lto=\"%1\"").arg(lentTo);
                body += QStringLiteral("/>");
            }
            body += QStringLiteral("</p>");
        }
        const QString name = QStringLiteral("L14%1%2%3.xml").arg(1 + day / 28, 2, 10, QLatin1Char('0'))
                                 .arg(1 + day % 28, 2, 10, QLatin1Char('0')).arg(QStringLiteral("1000"));
        const QString xml = QStringLiteral("<ssn ssnn=\"Lecture %1\" minrep=\"5\" part=\"2\">").arg(day + 1) + body
                            + QStringLiteral("</ssn>\n");
        AtomicFileWriter::write(course + QStringLiteral("/SessionData/") + name, xml.toUtf8());
    }

    const int students;
    const int sessions;
    QTemporaryDir folder;
    QString course;
    TallyoSettings settings;
    RemoteIDFileHandler registry;
    std::unique_ptr<clsLectures> lectures;
    Source source;
    QMap<int, QStringList> chosen;
};

// One course at a time: the larger ones hold a lot of votes.
Course &course(int students, int sessions)
{
    static std::unique_ptr<Course> c;
    if (!c || c->students != students || c->sessions != sessions) {
        c.reset();
        c = std::make_unique<Course>(students, sessions);
    }
    return *c;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU of the 1x general export of this process, the baseline of the x4 ones.
double g_oneTimesCpuMs = 0.0;

// One export per course, as the instructor makes it after opening the
// gradebook: repeated exports would find warm caches and a grown heap, and
// the larger courses (one iteration each) would be compared with warmed-up
// smaller ones.
void runExport(benchmark::State &state, unsigned int type, int students = kStudents, int sessions = kSessions)
{
    Course &c = course(students, sessions);
    c.settings.setLMS(type);
    const QString path = c.folder.path() + QStringLiteral("/UploadFile.csv");
    double cpuMs = 0.0;
    for (auto _ : state) {
        const double before = processCpuMs();
        DLExportData builder(&c.settings, nullptr, &c.source);
        builder.loadLectures();
        if (!ScoreExportWriter::write(builder, type, path, c.chosen, {}))
            state.SkipWithError("not written");
        cpuMs = processCpuMs() - before;
    }
    if (type == DLExportData::General && students == kStudents && sessions == kSessions)
        g_oneTimesCpuMs = cpuMs;
    else if (type == DLExportData::General && g_oneTimesCpuMs > 0.0)
        state.counters["cpu_ratio_to_1x_general"] = cpuMs / g_oneTimesCpuMs;
    if (c.lectures->sessions.size() != sessions)
        state.SkipWithError("not every session loaded");
    state.counters["students"] = students;
    state.counters["sessions"] = sessions;
    state.counters["file_KiB"] = double(QFileInfo(path).size()) / 1024.0;
    // TALLYO_EXPORT_BENCH_KEEP=<folder> keeps the written files for a look.
    const QString keep = qEnvironmentVariable("TALLYO_EXPORT_BENCH_KEEP");
    if (!keep.isEmpty())
        QFile::copy(path, keep + QStringLiteral("/export-%1.csv").arg(type));
}

void BM_GeneralExport(benchmark::State &state) { runExport(state, DLExportData::General); }
BENCHMARK(BM_GeneralExport)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

void BM_CanvasExport(benchmark::State &state) { runExport(state, DLExportData::Canvas); }
BENCHMARK(BM_CanvasExport)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

void BM_GeneralExportFourTimesTheStudents(benchmark::State &state)
{
    runExport(state, DLExportData::General, kGrowth * kStudents, kSessions);
}
BENCHMARK(BM_GeneralExportFourTimesTheStudents)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

void BM_GeneralExportFourTimesTheSessions(benchmark::State &state)
{
    runExport(state, DLExportData::General, kStudents, kGrowth * kSessions);
}
BENCHMARK(BM_GeneralExportFourTimesTheSessions)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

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
