// Idle cost of the running application, with a connected simulated base or
// with none: an instructor's laptop runs it for a whole lecture, or for an
// evening of grading at home, so sitting idle should cost almost nothing,
// and no file should be opened again and again.
//
// The application runs in a child process of this program (built offscreen
// as at every start after the first, in a temporary working folder of a
// registered installation: the registration record is saved by the
// registration's own code, so the "Register with Tallyo" page stays away),
// the 2.4 GHz base simulator in another (the basesim tool), and the
// web-voting service, where a scenario has one, in a third (the webvotingsim
// tool), so the figures are the application's alone. After a settling pause
// the child's CPU time is read from /proc over the idle stretch; then strace,
// where installed, counts the files the child opens over a second stretch of
// the same length.
//
// Scenarios (the benchmark's argument):
//   0  web voting off, cloud polling off
//   1  a web-voting account whose service does not answer (connection
//      refused): the start-up box for an unreachable service is closed with
//      its OK button, as the instructor closes it, before the idle stretch
//   2  cloud polling on, its service not answering
//   3  no base connected (no simulator), web voting and cloud polling off
//   4  a web-voting account whose service answers and lists the open course,
//      so web voting is on for it
// Any other message box at start-up, or a dialog still open once start-up
// has settled, fails the scenario: an idle application has nothing to tell,
// and closing it would hide that it was shown.
// The stretch lasts 60 s; TALLYO_IDLE_SECONDS sets another length.
#include "core/actionlist.h"
#include "mainwindowwait.h"
#include "app/application.h"
#include "instructorreg/instructorregistration.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "platform/atomicfilewriter.h"
#include "platform/serialportenumerator.h"
#include "platform/workingfolder.h"
#include "settings/appsettings.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyovariables.h"
#include "webvoting/tallyovumanager.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include <unistd.h>

namespace {

constexpr char kChildArgument[] = "--idle-application";
QString g_self;

enum Scenario { WebVotingOff = 0, WebVotingUnreachable = 1, CloudUnreachable = 2, NoBase = 3, WebVotingAnswering = 4 };

constexpr char kStartUpBox[] = "start-up box: ";
constexpr char kOpenDialog[] = "open dialog: ";
constexpr char kNotAsNamed[] = "not as named: ";
constexpr char kNoService[] = "-";
// The course the answering service lists, open in the application.
constexpr char kWebCourse[] = "Physics 101";

// A loopback port nobody listens on: connections to it are refused at once.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Owner-only, as the application writes its settings and account files.
void writeFile(const QString &path, const QByteArray &content)
{
    AtomicFileWriter::write(path, content, AtomicFileWriter::ownerOnly());
}

// The global settings file as start-up makes it, with the cloud group set
// for the scenario. The registration service is a closed loopback port, so
// the start-up send of the record never leaves the machine.
void writeGlobalSettings(const QString &folder, TallyoVariables *variables, int scenario, quint16 port)
{
    clsGlobalSettingsXml::setClickerVariables(variables);
    clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
    const QString path = QDir(folder).filePath(QStringLiteral("Resources/global_config.xml"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (scenario == CloudUnreachable) {
        text.replace(QRegularExpression(QStringLiteral("<wsSecure>[^<]*</wsSecure>")),
                     QStringLiteral("<wsSecure>false</wsSecure>"));
        text.replace(QRegularExpression(QStringLiteral("<wsHost>[^<]*</wsHost>")),
                     QStringLiteral("<wsHost>127.0.0.1:%1</wsHost>").arg(port));
    } else {
        text.replace(QStringLiteral("<enabled>true</enabled>"), QStringLiteral("<enabled>false</enabled>"));
    }
    text.replace(QRegularExpression(QStringLiteral("<instructorRegistrationHost>[^<]*</instructorRegistrationHost>")),
                 QStringLiteral("<instructorRegistrationHost>127.0.0.1:%1</instructorRegistrationHost>").arg(port));
    writeFile(path, text.toUtf8());
}

// The registration's own save needs no main window and no service.
class SavedRegistration final : public InstructorRegistration
{
public:
    explicit SavedRegistration(TallyoVariables *variables)
        : InstructorRegistration(nullptr, nullptr, nullptr, variables, nullptr, DeferStartUp{})
    {
    }
};

// The record as the registration saves it once the service has taken the
// instructor's details: the installation is registered, so the reminder
// stays away.
bool writeRegistrationRecord(TallyoVariables *variables)
{
    SavedRegistration record(variables);
    record.setDefaultApiInfo();
    record.setDefaultLocalInfo();
    record.setId(QStringLiteral("bench-record"));
    record.setEmail(QStringLiteral("ada@example.edu"));
    record.setFirstName(QStringLiteral("Ada"));
    record.setLastName(QStringLiteral("Lovelace"));
    record.setInstitutionId(QStringLiteral("0a1b2c3d-0000-4000-8000-0000000000e2"));
    record.setInstitutionName(QStringLiteral("State University"));
    return record.saveToFile(false, true, true, true,
                             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
}

// The course made as the course dialog makes it.
bool createCourse(const QString &folder, const QString &name)
{
    QDir classes(QDir(folder).filePath(QStringLiteral("Classes")));
    if (!classes.mkpath(QStringLiteral(".")))
        return false;
    CreateCourseDialog dialog(&classes, nullptr);
    dialog.nameField()->setText(name);
    return dialog.createNewCourse() == CreateCourseDialog::CourseCreated;
}

void writeWebVotingAccount(const QString &folder, const QByteArray &host)
{
    writeFile(QDir(folder).filePath(QStringLiteral("Resources/Web_Voting_Config.xml")),
              "<WebVotingRoot><HostDetails wsHost=\"" + host
                  + "\" wsNameSpace=\"\" AutoSave=\"True\" ShowRemoteOption=\"True\" AuthFlag=\"True\" "
                    "AuthUsr=\"d2ViY2xpY2tlcg==\" AuthPwd=\"I2UwYjcxZmQ5YzJlOEA=\" SatUnivName=\"\" "
                    "SatZipCode=\"\" SatLastIndex=\"\"/><InstDetails UserName=\""
                  + QByteArray("ada@example.edu").toBase64() + "\" Pwd=\"" + QByteArray("secret").toBase64()
                  + "\" AutoSave=\"True\"/></WebVotingRoot>");
}

// The text of the box the web-voting base shows when its service cannot be reached.
QString networkErrorText(const TallyoVariables &variables)
{
    return QCoreApplication::translate("TallyoWebBase", "%1: Network or server error")
        .arg(variables.webVotingProductName);
}

// The first dialog open over the idle application, named by its class and
// title; empty when none is.
QString openDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QDialog *>(window))
            return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()),
                                                   window->windowTitle());
    }
    return QString();
}

// The child: the application, idle once its main window shows and start-up
// has settled; it runs until the benchmark ends it.
int idleApplication(int argc, char **argv, int scenario, const QString &folder, const QString &baseLink,
                    const QString &service)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    WorkingFolder::setPath(folder);
    QDir::setCurrent(folder);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("Resources")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir(folder).filePath(QStringLiteral("qt")));
    if (scenario == NoBase)
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    else
        qputenv(SerialPortEnumerator::OverrideVariable, baseLink.toUtf8());

    TallyoVariables variables;
    const quint16 port = closedPort();
    writeGlobalSettings(folder, &variables, scenario, port);
    if (!writeRegistrationRecord(&variables)) {
        std::fprintf(stderr, "the registration record could not be written\n");
        return 2;
    }
    if (scenario == WebVotingUnreachable)
        writeWebVotingAccount(folder, "http://127.0.0.1:" + QByteArray::number(port) + "/WebVoting.asmx");
    if (scenario == WebVotingAnswering) {
        writeWebVotingAccount(folder, service.toUtf8());
        if (!createCourse(folder, QString::fromLatin1(kWebCourse))) {
            std::fprintf(stderr, "the course could not be created\n");
            return 2;
        }
    }

    QSplashScreen splash(QPixmap(QStringLiteral(":/resources/Icons/splash_screen.png")));
    splash.show();
    ActionList actions(variables.applicationDisplayName);
    AppSettings appSettings(variables.organizationKey, variables.applicationName);
    appSettings.setValue(QStringLiteral("language"), QStringLiteral("build") + variables.buildNumber);
    // The box the scenario brings is closed with its OK button, as the
    // instructor closes it; any other box, or a dialog that waits for an
    // answer over the main window, ends the run, told to the benchmark.
    const QString expectedBox = scenario == WebVotingUnreachable ? networkErrorText(variables) : QString();
    int answered = 0;
    bool mainWindowShown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (mainWindowShown && !qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QString dialog = openDialog();
            if (!dialog.isEmpty()) {
                std::printf("%s%s\n", kOpenDialog, qPrintable(dialog));
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (!expectedBox.isEmpty() && box->text() == expectedBox && ok) {
            ++answered;
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
        std::printf("%s%s\n", kStartUpBox,
                    qPrintable(QString(box->text()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
        std::_Exit(3);
    });
    watcher.start(100);
    Application application(&app, &variables, &actions, &splash, nullptr, &appSettings);
    if (!waitForMainWindow(application, 60000))
        return 2;
    mainWindowShown = true;
    // What the main window's first show brings (the registration reminder
    // among it) comes from the event loop.
    QEventLoop settling;
    QTimer::singleShot(2000, &settling, &QEventLoop::quit);
    settling.exec();
    watcher.stop();
    if (!expectedBox.isEmpty()) {
        // Without its box the scenario is not the one it names.
        if (answered == 0) {
            std::printf("%sno \"%s\" box came\n", kNotAsNamed, qPrintable(expectedBox));
            std::fflush(stdout);
            return 3;
        }
        std::fprintf(stderr, "scenario %d: closed the box \"%s\" with OK (%d time(s))\n", scenario,
                     qPrintable(expectedBox), answered);
    }
    if (scenario == WebVotingAnswering && !application.vuManager()->getClickerVuEnabled()) {
        std::printf("%sweb voting is not on for the course\n", kNotAsNamed);
        std::fflush(stdout);
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

// User plus system time of one thread or process, in clock ticks, and its name.
struct Ticks
{
    QString name;
    long long ticks = 0;
};

Ticks readStat(const QString &path)
{
    QFile file(path);
    Ticks result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray text = file.readAll();
    const int open = text.indexOf('(');
    const int close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return result;
    result.name = QString::fromUtf8(text.mid(open + 1, close - open - 1));
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the name: state is field 3, utime field 14 and stime field 15.
    if (fields.size() > 12)
        result.ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return result;
}

std::map<QString, long long> threadTicks(qint64 pid)
{
    std::map<QString, long long> byThread;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const Ticks t = readStat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
        byThread[t.name + QLatin1Char('#') + task] = t.ticks;
    }
    return byThread;
}

// Times the process's threads went to sleep of their own accord, summed: a
// thread that wakes on a timer adds one per tick.
long long voluntarySwitches(qint64 pid)
{
    long long total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(int(sizeof "voluntary_ctxt_switches:") - 1).trimmed().toLongLong();
        }
    }
    return total;
}

void sleepSeconds(int seconds)
{
    QThread::sleep(static_cast<unsigned long>(seconds));
}

// Opens per file over the stretch, as strace saw them; empty when strace is
// not installed.
QHash<QString, int> countOpens(qint64 pid, int seconds, bool *counted)
{
    QHash<QString, int> opens;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    *counted = false;
    if (strace.isEmpty())
        return opens;
    QTemporaryDir scratch;
    const QString log = scratch.filePath(QStringLiteral("opens.txt"));
    QProcess tracer;
    tracer.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                          QStringLiteral("trace=open,openat,openat2,creat"), QStringLiteral("-o"), log,
                          QStringLiteral("-p"), QString::number(pid)});
    if (!tracer.waitForStarted(10000))
        return opens;
    sleepSeconds(seconds);
    tracer.terminate();
    tracer.waitForFinished(10000);
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return opens;
    static const QRegularExpression path(QStringLiteral("open[a-z0-9]*\\([^\"]*\"([^\"]*)\""));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QRegularExpressionMatch match = path.match(line);
        if (match.hasMatch())
            ++opens[match.captured(1)];
    }
    *counted = true;
    return opens;
}

void BM_IdleApplication(benchmark::State &state)
{
    const int scenario = static_cast<int>(state.range(0));
    const int seconds = qEnvironmentVariableIsSet("TALLYO_IDLE_SECONDS")
                            ? qEnvironmentVariableIntValue("TALLYO_IDLE_SECONDS")
                            : 60;
    QTemporaryDir folder;
    const QString baseLink = folder.filePath(QStringLiteral("base.tty"));
    const QString basesim =
        QFileInfo(g_self).absoluteDir().filePath(QStringLiteral("../tools/basesim/basesim"));
    QProcess simulator;
    if (scenario != NoBase) {
        simulator.start(basesim, {QStringLiteral("--link"), baseLink, QStringLiteral("--quiet")});
        QDeadlineTimer linked(10000);
        while (!QFileInfo::exists(baseLink) && !linked.hasExpired())
            QThread::msleep(10);
        if (!QFileInfo::exists(baseLink)) {
            state.SkipWithError("the base simulator did not start (build the basesim tool)");
            return;
        }
    }
    // The web-voting service on 127.0.0.1, with the instructor's account and
    // the course; it tells its address on its first line.
    QProcess service;
    QString endpoint = QString::fromLatin1(kNoService);
    if (scenario == WebVotingAnswering) {
        service.start(QFileInfo(g_self).absoluteDir().filePath(QStringLiteral("../tools/webvotingsim/webvotingsim")),
                      {QStringLiteral("--email"), QStringLiteral("ada@example.edu"), QStringLiteral("--password"),
                       QStringLiteral("secret"), QStringLiteral("--course"), QString::fromLatin1(kWebCourse)});
        const QByteArray line = service.waitForReadyRead(10000) ? service.readLine() : QByteArray();
        if (!line.startsWith("wsHost: ")) {
            state.SkipWithError("the web-voting simulator did not start (build the webvotingsim tool)");
            return;
        }
        endpoint = QString::fromUtf8(line.mid(int(sizeof "wsHost: ") - 1).trimmed());
    }
    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    application.start(g_self, {QString::fromLatin1(kChildArgument), QString::number(scenario), folder.path(),
                               baseLink, endpoint});
    const QByteArray first = application.waitForReadyRead(90000) ? application.readLine() : QByteArray();
    if (!first.startsWith("ready")) {
        application.kill();
        application.waitForFinished(10000);
        std::string why = "the application did not show its main window";
        if (first.startsWith(kStartUpBox))
            why = "a message box at start-up: " + first.mid(int(sizeof kStartUpBox) - 1).trimmed().toStdString();
        else if (first.startsWith(kOpenDialog))
            why = "a dialog open over the main window: "
                  + first.mid(int(sizeof kOpenDialog) - 1).trimmed().toStdString();
        else if (first.startsWith(kNotAsNamed))
            why = "the scenario did not come about: "
                  + first.mid(int(sizeof kNotAsNamed) - 1).trimmed().toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    const qint64 pid = application.processId();
    // Opening the base and the first checks are start-up, not idling.
    sleepSeconds(5);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (auto _ : state) {
        const std::map<QString, long long> threadsBefore = threadTicks(pid);
        const long long before = readStat(QStringLiteral("/proc/%1/stat").arg(pid)).ticks;
        const long long switchesBefore = voluntarySwitches(pid);
        sleepSeconds(seconds);
        const long long after = readStat(QStringLiteral("/proc/%1/stat").arg(pid)).ticks;
        if (application.state() != QProcess::Running) {
            state.SkipWithError("the application ended during the idle stretch");
            break;
        }
        state.counters["wakeups_per_second"] = double(voluntarySwitches(pid) - switchesBefore) / double(seconds);
        const std::map<QString, long long> threadsAfter = threadTicks(pid);
        state.counters["cpu_percent_of_one_core"] =
            100.0 * double(after - before) / double(ticksPerSecond) / double(seconds);

        std::vector<std::pair<long long, QString>> busiest;
        for (const auto &entry : threadsAfter) {
            const auto it = threadsBefore.find(entry.first);
            const long long used = entry.second - (it == threadsBefore.end() ? 0 : it->second);
            if (used > 0)
                busiest.emplace_back(used, entry.first);
        }
        std::sort(busiest.rbegin(), busiest.rend());
        for (size_t i = 0; i < busiest.size() && i < 5; ++i)
            std::fprintf(stderr, "scenario %d: thread %s used %.2f s\n", scenario,
                         qPrintable(busiest[i].second), double(busiest[i].first) / double(ticksPerSecond));

        bool counted = false;
        const QHash<QString, int> opens = countOpens(pid, seconds, &counted);
        int total = 0;
        int most = 0;
        for (auto it = opens.cbegin(); it != opens.cend(); ++it) {
            total += it.value();
            most = std::max(most, it.value());
            if (it.value() > 1)
                std::fprintf(stderr, "scenario %d: %s opened %d times\n", scenario, qPrintable(it.key()),
                             it.value());
        }
        state.counters["files_opened"] = counted ? total : -1;
        state.counters["files_opened_per_minute"] = counted ? 60.0 * total / seconds : -1;
        state.counters["most_opens_of_one_file"] = counted ? most : -1;
    }
    application.kill();
    application.waitForFinished(10000);
    if (service.state() != QProcess::NotRunning) {
        service.write("quit\n");
        if (!service.waitForFinished(5000))
            service.kill();
    }
    if (simulator.state() != QProcess::NotRunning) {
        simulator.terminate();
        if (!simulator.waitForFinished(5000))
            simulator.kill();
    }
}
BENCHMARK(BM_IdleApplication)
    ->ArgName("scenario")
    ->Arg(WebVotingOff)
    ->Arg(WebVotingUnreachable)
    ->Arg(CloudUnreachable)
    ->Arg(NoBase)
    ->Arg(WebVotingAnswering)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 4 < argc; ++i) {
        if (std::strcmp(argv[i], kChildArgument) == 0)
            return idleApplication(argc, argv, std::atoi(argv[i + 1]), QString::fromLocal8Bit(argv[i + 2]),
                                   QString::fromLocal8Bit(argv[i + 3]), QString::fromLocal8Bit(argv[i + 4]));
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
