/*
 * Starts the application. It writes a startup banner, creates the QApplication and adds the
 * executable directory and its plugins subdirectory to the library search paths. It then makes the
 * working folder derived from the executable directory current, sets up debug logging in that
 * folder and runs the event loop until the application quits.
 */
#include "core/loghandlers.h"
#include "platform/workingfolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

int main(int argc, char **argv)
{
    TYO7_DEBUG() << "";
    TYO7_DEBUG() << "///**********************************************///";
    // The banner lines are logged before the QApplication exists.
    TYO7_DEBUG() << QDateTime::currentDateTime() << 8400;

    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));

    // applicationDirPath needs the QApplication object, so this must follow its construction.
    WorkingFolder::setPath(WorkingFolder::fromExecutableDir(QCoreApplication::applicationDirPath()));
    TYO7_DEBUG() << "appDirPath=" << QCoreApplication::applicationDirPath();
    WorkingFolder::makeCurrent();
    // A default-constructed QDir is the current directory, which is the working folder after
    // makeCurrent.
    const QDir currentDir;
    TYO7_DEBUG() << currentDir.absolutePath();
    const QDir resourcesDir(currentDir.absoluteFilePath(QStringLiteral("Resources")));
    TYO7_DEBUG() << resourcesDir.absolutePath();

    // The "started" message is logged only when setUpDebugLog reports success.
    if (setUpDebugLog(currentDir.absolutePath()))
        TYO7_DEBUG() << QDateTime::currentDateTime().toString() + QStringLiteral(" started a debug message logging...");
    errorMessageHandler(QtDebugMsg, QMessageLogContext(),
                        QStringLiteral("main(): entered at %1").arg(QDateTime::currentDateTime().toString(Qt::TextDate)));

    // Logging is switched off only after the startup messages above have been emitted.
    if (!isLogFileOn())
        disableAllLogging();

    return app.exec();
}
