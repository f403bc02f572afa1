// Start-up time: from the start of a fresh process to the main window shown.
// Each round runs in a child process of this program, so that the costs paid
// once per process (the platform plug-in, fonts, the web engine, resources)
// count as they do when the instructor starts the application. The child
// builds the application objects offscreen in a temporary working folder
// with the language already chosen, as at every start after the first.
#include "core/actionlist.h"
#include "core/application.h"
#include "core/statemachine.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "platform/serialportenumerator.h"
#include "platform/workingfolder.h"
#include "settings/appsettings.h"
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

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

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
        QDeadlineTimer deadline(30000);
        while (!application.mainWindow()->isVisible()) {
            if (deadline.hasExpired())
                return 2;
            if (application.selectLanguage()->isVisible())
                application.selectLanguage()->clickOkButton();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(200);
        }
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
