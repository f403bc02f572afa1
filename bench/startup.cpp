// Start-up time.
// BM_StartUpToMainWindow: from main() of a fresh process to the main window
// shown. Each round runs in a child process of this program, so that the
// costs paid once per process (the platform plug-in, fonts, the web engine,
// resources) count as they do when the instructor starts the application.
// The child builds the application objects offscreen in a temporary working
// folder with the language already chosen, as at every start after the first.
// BM_RealBinaryToPaintedWindow (and its silent-service variant): the real
// application binary, from the moment its process is started (before fork
// and exec) to its main window painted on an X display (an Xvfb of the
// benchmark's own): the window is viewable and the pixel at its centre is
// no longer the empty screen's black. TALLYO_STARTUP_BINARY names another
// binary to measure (an older build, for a before-and-after figure).
#include "core/actionlist.h"
#include "mainwindowwait.h"
#include "app/application.h"
#include "app/statemachine.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "platform/serialportenumerator.h"
#include "platform/workingfolder.h"
#include "settings/appsettings.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QPixmap>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QRegularExpression>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// After every Qt header: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr char kRoundArgument[] = "--startup-round";
QString g_self;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// One start in this process; prints "<wall ms> <cpu ms>" or returns non-zero.
int oneRound(int argc, char **argv, const QElapsedTimer &sinceMain)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    QTemporaryDir folder;
    WorkingFolder::setPath(folder.path());
    QDir::setCurrent(folder.path());
    QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
    // No serial base: the scan finds nothing, as on a machine without one.
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());

    TallyoVariables variables;
    // As main() does: the splash shows while the objects are built.
    QSplashScreen splash(QPixmap(QStringLiteral(":/resources/Icons/splash_screen.png")));
    splash.setWindowFlags(splash.windowFlags() | Qt::WindowStaysOnTopHint);
    splash.show();
    ActionList actions(variables.applicationDisplayName);
    AppSettings appSettings(variables.organizationKey, variables.applicationName);
    // The language was chosen at an earlier start.
    appSettings.setValue(QStringLiteral("language"), QStringLiteral("build") + variables.buildNumber);
    {
        Application application(&app, &variables, &actions, &splash, nullptr, &appSettings);
        if (!waitForMainWindow(application, 30000))
            return 2;
        std::printf("%lld %.1f\n", static_cast<long long>(sinceMain.elapsed()), processCpuSeconds() * 1000.0);
        std::fflush(stdout);
    }
    return 0;
}

void BM_StartUpToMainWindow(benchmark::State &state)
{
    double wallTotal = 0;
    double cpuTotal = 0;
    double best = 1e9;
    int rounds = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(g_self, {QString::fromLatin1(kRoundArgument)});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the application did not show its main window");
            return;
        }
        const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (figures.size() != 2) {
            state.SkipWithError("the round printed no figures");
            return;
        }
        wallTotal += figures.at(0).toDouble();
        cpuTotal += figures.at(1).toDouble();
        best = std::min(best, figures.at(0).toDouble());
        ++rounds;
    }
    state.counters["main_to_window_ms_mean"] = wallTotal / rounds;
    state.counters["main_to_window_ms_best"] = best;
    state.counters["cpu_ms_mean"] = cpuTotal / rounds;
}
BENCHMARK(BM_StartUpToMainWindow)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();


// ---------------------------------------------------------------- real binary

const QString kBinary = QStringLiteral(TALLYO_STARTUP_DEFAULT_BINARY);

QString binaryToMeasure()
{
    const QString chosen = qEnvironmentVariable("TALLYO_STARTUP_BINARY");
    return chosen.isEmpty() ? kBinary : chosen;
}

// An X display of this benchmark's own, for as long as the object lives.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        for (int number = 90 + getpid() % 50; number < 200; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            m_name = QStringLiteral(":%1").arg(number);
            m_server.start(QStringLiteral("Xvfb"), {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("1280x1024x24"), QStringLiteral("-br"), QStringLiteral("-nolisten"),
                                                   QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000))
                return;
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
                m_display = XOpenDisplay(m_name.toLatin1().constData());
                if (m_display)
                    return;
                QThread::msleep(20);
            }
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    ~OwnDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    bool isValid() const { return m_display != nullptr; }
    QString name() const { return m_name; }

    // The top-level window with this title, viewable and painted.
    bool painted(const QByteArray &title) const
    {
        ::Window root = DefaultRootWindow(m_display);
        ::Window parent = 0;
        ::Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i)
            found = paintedWindow(children[i], title);
        if (children)
            XFree(children);
        return found;
    }

private:
    bool paintedWindow(::Window window, const QByteArray &title) const
    {
        char *name = nullptr;
        if (!XFetchName(m_display, window, &name) || !name)
            return false;
        const bool titled = title == name;
        XFree(name);
        if (!titled)
            return false;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        XImage *image = XGetImage(m_display, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel != 0;
    }

    QProcess m_server;
    QString m_name;
    Display *m_display = nullptr;
};

// A registration service that takes every connection and never answers: the
// kernel completes the handshakes of a listening socket nobody accepts from.
class SilentService
{
public:
    SilentService()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 64) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentService()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// A working folder as an installation has it after its first start: the
// language chosen, the installation registered, the registration service at
// the given host. With reminderDue the record is anonymous, reminded more
// than a week ago and without a server time, so the main window's first show
// asks the service, and the start-up send sends the record and asks the time.
bool prepareInstallation(const QTemporaryDir &folder, const QString &registrationHost, bool reminderDue)
{
    const QDir root(folder.path());
    const QString macos = root.filePath(QStringLiteral("tallyo.app/Contents/MacOS"));
    if (!QDir().mkpath(macos) || !QDir().mkpath(root.filePath(QStringLiteral("Resources")))
        || !QFile::copy(binaryToMeasure(), macos + QStringLiteral("/tallyo")))
        return false;
    const QString previous = QDir::currentPath();
    const QString previousWorking = WorkingFolder::path();
    WorkingFolder::setPath(folder.path());
    QDir::setCurrent(folder.path());
    TallyoVariables variables(nullptr);
    {
        TallyoSettings store(&variables);
        clsGlobalSettingsXml::setTallyoSettings(&store);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }
    QDir::setCurrent(previous);
    WorkingFolder::setPath(previousWorking);
    QFile config(root.filePath(QStringLiteral("Resources/global_config.xml")));
    if (!config.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    text.replace(QRegularExpression(QStringLiteral("<instructorRegistrationHost>[^<]*</instructorRegistrationHost>")),
                 QStringLiteral("<instructorRegistrationHost>%1</instructorRegistrationHost>").arg(registrationHost));
    const QByteArray record = reminderDue
        ? QByteArray(R"({"api":{"id":"bench-record","email":"","firstName":"","lastName":"","institutionId":"",
                      "institutionName":"","course":[],"lms":[],"instructorRemote":[]},
                      "local":{"sendSuccess":true,"serverTime":"","localTime":"2020-01-01"}})")
        : QByteArray(R"({"api":{"id":"bench-record","email":"instructor@example.edu","firstName":"Ines",
                      "lastName":"Rocha","institutionId":"0a1b2c3d-0000-4000-8000-0000000000e2",
                      "institutionName":"Example University","course":[],"lms":[],"instructorRemote":[]},
                      "local":{"sendSuccess":true,"serverTime":"2026-01-01T00:00:00Z","localTime":"2026-01-01"}})");
    const QString settingsFolder = root.filePath(QStringLiteral("home/.config/") + variables.organizationKey);
    QDir().mkpath(settingsFolder);
    QFile settings(settingsFolder + QLatin1Char('/') + variables.applicationName + QStringLiteral(".conf"));
    QFile registration(root.filePath(QStringLiteral("Resources/instructor_registration.json")));
    return config.open(QIODevice::WriteOnly) && config.write(text.toUtf8()) > 0 && registration.open(QIODevice::WriteOnly)
        && registration.write(record) > 0 && settings.open(QIODevice::WriteOnly)
        && settings.write("[General]\nlanguage=build" + variables.buildNumber.toUtf8() + "\n") > 0;
}

// One start of the binary; the milliseconds to its painted main window, or -1.
double realStart(const OwnDisplay &display, const QString &registrationHost, bool reminderDue)
{
    QTemporaryDir folder;
    if (!prepareInstallation(folder, registrationHost, reminderDue))
        return -1;
    TallyoVariables variables(nullptr);
    const QByteArray title = (variables.applicationDisplayName + QLatin1Char(' ') + variables.displayVersion).toUtf8();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    environment.insert(QString::fromLatin1(SerialPortEnumerator::OverrideVariable),
                       folder.filePath(QStringLiteral("none.tty")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(folder.filePath(QStringLiteral("tallyo.app/Contents/MacOS/tallyo")));
    QElapsedTimer clock;
    clock.start();
    child.start();
    double result = -1;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && child.state() != QProcess::NotRunning) {
        if (display.painted(title)) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    if (result < 0)
        std::fprintf(stderr, "%s\n", child.readAllStandardError().right(2000).constData());
    child.kill();
    child.waitForFinished(10000);
    return result;
}

void measureRealStarts(benchmark::State &state, bool silentService)
{
    OwnDisplay display;
    if (!display.isValid()) {
        state.SkipWithError("no Xvfb display could be started");
        return;
    }
    SilentService silent;
    const QString host = silentService ? QStringLiteral("127.0.0.1:%1").arg(silent.port())
                                       : QStringLiteral("127.0.0.1:1");
    double total = 0;
    double best = 1e9;
    int rounds = 0;
    for (auto _ : state) {
        const double ms = realStart(display, host, silentService);
        if (ms < 0) {
            state.SkipWithError("the application did not paint its main window");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        best = std::min(best, ms);
        ++rounds;
    }
    state.counters["start_to_painted_ms_mean"] = total / rounds;
    state.counters["start_to_painted_ms_best"] = best;
}

void BM_RealBinaryToPaintedWindow(benchmark::State &state)
{
    measureRealStarts(state, false);
}
BENCHMARK(BM_RealBinaryToPaintedWindow)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

// The registration service accepts and never answers, and the record is due
// for a reminder: the start-up send and the reminder's question both wait for it.
void BM_RealBinaryToPaintedWindowSilentRegistration(benchmark::State &state)
{
    measureRealStarts(state, true);
}
BENCHMARK(BM_RealBinaryToPaintedWindowSilentRegistration)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kRoundArgument) == 0)
            return oneRound(argc, argv, sinceMain);
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
