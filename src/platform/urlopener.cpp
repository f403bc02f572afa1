#include "urlopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {
QMutex s_mutex;
UrlOpener::Handler s_handler;

UrlOpener::Handler installedHandler()
{
    QMutexLocker lock(&s_mutex);
    return s_handler;
}

// Qt hands the address to xdg-open as a detached process and reports success
// once it started, so an opener that then finds no program for the file
// fails unseen. Run it here instead and watch how it ends.
bool startWatchedOpener(const QString &opener, const QUrl &url, QObject *context, std::function<void()> failed)
{
    auto *process = new QProcess(context);
    process->setProgram(opener);
    process->setArguments({QString::fromUtf8(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    // The opener and the program it starts write to the application's own
    // output, as a detached opener would; nothing fills an unread pipe.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), context,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A crash exit is the opener killed on the way out, not a verdict.
                         if (status == QProcess::NormalExit && exitCode != 0 && failed)
                             failed();
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    delete process;
    return false;
}
} // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (const Handler handler = installedHandler())
        return handler(url);
    return QDesktopServices::openUrl(url);
}

bool UrlOpener::open(const QUrl &url, QObject *context, std::function<void()> failed)
{
    if (const Handler handler = installedHandler())
        return handler(url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !context || context->thread() != QThread::currentThread())
        return QDesktopServices::openUrl(url);
    return startWatchedOpener(opener, url, context, std::move(failed));
}

void UrlOpener::setHandler(Handler handler)
{
    QMutexLocker lock(&s_mutex);
    s_handler = std::move(handler);
}

bool UrlOpener::openOrTell(const QUrl &url, QWidget *parent)
{
    const QString text = url.isLocalFile()
        ? QCoreApplication::translate("UrlOpener", "The file could not be opened:\n%1\n\n"
                                                   "No program to open it was found on this computer.")
              .arg(url.toLocalFile())
        : QCoreApplication::translate("UrlOpener", "The address could not be opened:\n%1\n\n"
                                                   "No web browser was found on this computer; "
                                                   "please open the address in one yourself.")
              .arg(url.toString());
    // A later failure is told only while the parent lives: it is the context.
    auto tell = [parent, text] { QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text); };
    QObject *context = parent ? static_cast<QObject *>(parent) : QCoreApplication::instance();
    if (open(url, context, tell))
        return true;
    tell();
    return false;
}
