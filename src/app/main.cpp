/*
 * Starts the program. It creates the QApplication, moves into a working folder derived from the
 * executable's folder, starts the debug log, shows a splash and logs the screens. It then allows
 * only one instance to run, with an exception while an update is in progress. Finally it records
 * free disk space, creates the key sender and settings store, builds the Application over them and
 * runs the event loop, stopping the cloud connect loop once that loop returns.
 */
#include "core/actionlist.h"
#include "app/application.h"
#include "app/updaterparts.h"
#include "cloud/base/nimboconnectloop.h"
#include "platform/cocoaappnapcontroller.h"
#include "platform/isendkeys.h"
#include "platform/loghandlers.h"
#include "platform/sendkeyscrossplatform.h"
#include "platform/singleinstancelock.h"
#include "platform/workingfolder.h"
#include "settings/appsettings.h"
#include "settings/tallyovariables.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <QStorageInfo>

#include <memory>

namespace {

// Readable names for the log; any value not listed is logged as Unknown.
QString Orientation(Qt::ScreenOrientation orientation)
{
    switch (orientation) {
    case Qt::PrimaryOrientation: return QStringLiteral("Primary");
    case Qt::PortraitOrientation: return QStringLiteral("Portrait");
    case Qt::LandscapeOrientation: return QStringLiteral("Landscape");
    case Qt::InvertedPortraitOrientation: return QStringLiteral("Inverted portrait");
    case Qt::InvertedLandscapeOrientation: return QStringLiteral("Inverted landscape");
    default: return QStringLiteral("Unknown");
    }
}

// For example, QRect(0, 0, 1920, 1080) gives "0, 0, 1920x1080".
QString geometryText(const QRect &r)
{
    return QStringLiteral("%1, %2, %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Logs every screen's metrics once at start-up, after the splash is shown.
void logScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    TYO7_DEBUG() << "Number of screens:" << screens.size();
    if (QGuiApplication::primaryScreen())
        TYO7_DEBUG() << "Primary screen:" << '"' + QGuiApplication::primaryScreen()->name() + '"';
    for (const QScreen *screen : screens) {
        TYO7_DEBUG() << "Information for screen:" << '"' + screen->name() + '"';
        TYO7_DEBUG() << "  Available geometry:" << geometryText(screen->availableGeometry());
        TYO7_DEBUG() << "  Available size:" << sizeText(screen->availableSize());
        TYO7_DEBUG() << "  Available virtual geometry:" << geometryText(screen->availableVirtualGeometry());
        TYO7_DEBUG() << "  Available virtual size:" << sizeText(screen->availableVirtualSize());
        TYO7_DEBUG() << "  Depth:" << screen->depth() << "bits";
        TYO7_DEBUG() << "  Geometry:" << geometryText(screen->geometry());
        TYO7_DEBUG() << "  Logical DPI:" << screen->logicalDotsPerInch();
        TYO7_DEBUG() << "  Logical DPI X:" << screen->logicalDotsPerInchX();
        TYO7_DEBUG() << "  Logical DPI Y:" << screen->logicalDotsPerInchY();
        TYO7_DEBUG() << "  Orientation:" << Orientation(screen->orientation());
        TYO7_DEBUG() << "  Physical DPI:" << screen->physicalDotsPerInch();
        TYO7_DEBUG() << "  Physical DPI X:" << screen->physicalDotsPerInchX();
        TYO7_DEBUG() << "  Physical DPI Y:" << screen->physicalDotsPerInchY();
        TYO7_DEBUG() << "  Physical size:"
                     << QStringLiteral("%1x%2mm").arg(screen->physicalSize().width()).arg(screen->physicalSize().height());
        TYO7_DEBUG() << "  Primary orientation:" << Orientation(screen->primaryOrientation());
        TYO7_DEBUG() << "  Refresh rate:" << screen->refreshRate() << "Hz";
        TYO7_DEBUG() << "  Size:" << sizeText(screen->size());
        TYO7_DEBUG() << "  Virtual geometry:" << geometryText(screen->virtualGeometry());
        TYO7_DEBUG() << "  Virtual size:" << sizeText(screen->virtualSize());
    }
}

// The splash was set to stay on top, so it is closed before the modal box, which blocks until OK
// is pressed.
void showInformation(QSplashScreen &splash, const QString &text)
{
    splash.close();
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    TYO7_DEBUG() << "";
    TYO7_DEBUG() << "///**********************************************///";
    TYO7_DEBUG() << QDateTime::currentDateTime() << 8400;

    // Created before anything that needs a QCoreApplication, such as applicationDirPath() and the
    // splash pixmap.
    QApplication app(argc, argv);
    // Untitled message boxes are named after the application, not the executable.
    QCoreApplication::setApplicationName(QStringLiteral("Tallyo"));
    // Plugins are also searched for beside the executable and in its plugins subfolder.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
    TYO7_DEBUG() << '"' + QCoreApplication::applicationDirPath() + '"';
    TYO7_DEBUG() << '"' + QLibraryInfo::location(QLibraryInfo::PluginsPath) + '"';
    TYO7_DEBUG() << '"' + QLibraryInfo::location(QLibraryInfo::LibrariesPath) + '"';

    // Must come before every relative path below: the Resources folder, the debug log folder and
    // the "." volume measured for free space all resolve against the current folder set here.
    WorkingFolder::setPath(WorkingFolder::fromExecutableDir(QCoreApplication::applicationDirPath()));
    TYO7_DEBUG() << "appDirPath=" << QCoreApplication::applicationDirPath();
    WorkingFolder::makeCurrent();
    const QDir currentDir;
    TYO7_DEBUG() << currentDir.absolutePath();
    const QDir resourcesDir(currentDir.absoluteFilePath(QStringLiteral("Resources")));
    TYO7_DEBUG() << resourcesDir.absolutePath();

    if (setUpDebugLog(currentDir.absolutePath()))
        TYO7_DEBUG() << QDateTime::currentDateTime().toString() + QStringLiteral(" started a debug message logging...");
    errorMessageHandler(QtDebugMsg, QMessageLogContext(),
                        QStringLiteral("main(): entered at %1").arg(QDateTime::currentDateTime().toString(Qt::TextDate)));

    // Parented to app, so it is deleted with the QApplication when main returns.
    auto *variables = new TallyoVariables(&app);

    const QPixmap splashImage(QStringLiteral(":/resources/Icons/splash_screen.png"));
    QSplashScreen splash(splashImage);
    splash.setWindowFlags(splash.windowFlags() | Qt::WindowStaysOnTopHint);
    splash.show();

    logScreens();

    auto *actionList = new ActionList(variables->applicationDisplayName);

    std::unique_ptr<UpdaterParts> updater = UpdaterParts::create(actionList, variables);
    // Read before the lock check, whose outcome depends on it.
    const bool updating = updater->wasUpdating();

    SingleInstanceLock instanceLock(variables->versionFull);
    // Acquired carries on. AlreadyRunning shows a message and quits with 0, and Failed does the
    // same with -2, except when an update is in progress, in which case start-up continues.
    switch (instanceLock.acquire()) {
    case SingleInstanceLock::Result::Acquired:
        break;
    case SingleInstanceLock::Result::AlreadyRunning:
        if (updating) {
            // The outgoing version is still quitting: this one starts anyway
            // and takes the lock as soon as the other releases it, so later
            // starts are refused again.
            instanceLock.acquireWhenReleased();
            break;
        }
        showInformation(splash,
                        QObject::tr("Tallyo is already running. \nOnly one instance of Tallyo can run at a time."));
        return 0;
    case SingleInstanceLock::Result::Failed:
        if (updating)
            break;
        showInformation(splash, QObject::tr("An Internal error has occurred. \nNot able to check if multiple "
                                            "instance are used"));
        return -2;
    }

    const QStorageInfo volume(QStringLiteral("."));
    // bytesAvailable() counts bytes and is divided by 1000, so 5,000,000 free bytes are stored as
    // 5000; a non-positive result is stored as 0.
    variables->freeDiskSpace = quint64(volume.bytesAvailable() > 0 ? volume.bytesAvailable() / 1000 : 0);
    TYO7_DEBUG() << variables->freeDiskSpace;

    SendKeysCrossPlatform sendKeysFactory;
    // The factory's result is handed to sendKeysOwner below, which deletes it when main ends.
    ISendKeys *sendKeys = sendKeysFactory.factory();

    auto *appSettings = new AppSettings(variables->organizationKey, variables->applicationName);
    TYO7_DEBUG() << "appSettings->fileName()=" << '"' + appSettings->fileName() + '"';

    CocoaAppNapController appNapController(true);
    appNapController.resume(true);

    // The sender and the Qt settings store live as long as the application.
    std::unique_ptr<ISendKeys> sendKeysOwner(sendKeys);
    std::unique_ptr<AppSettings> appSettingsOwner(appSettings);
    // Declared after the two owners and after app and splash, so it is destroyed before all of
    // them and everything it borrows outlives it. No cloud manager is passed, so that argument
    // keeps its null default.
    Application application(&app, variables, actionList, &splash, sendKeys, appSettings, updater.get());

    // Checked only after the Application is built, so its construction is still logged.
    if (!isLogFileOn())
        disableAllLogging();

    const int result = app.exec();
    // Runs after the event loop ends but before application and the other locals are destroyed.
    stopNimboConnectLoop();
    return result;
}
