/*
 * Downloads the update package that the target address names, but first checks that the address is
 * HTTPS, on the update server's host and port, and ends in a valid package name.
 * startDownloadUpdate starts one attempt at a time. The current reply's progress and error signals
 * feed the view and downloadOk, and downloadFinished settles the attempt: a complete 200 reply is
 * written into the current folder and then the updater runs. A refused address fails through a
 * zero-delay timer. abortDownload cancels either path, and every other failure goes through fail.
 */
#include "updater/updatedownloadmanager.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"
#include "updater/iupdater.h"
#include "updater/updatepackagename.h"
#include "updater/updatergui.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

UpdateDownloadManager::UpdateDownloadManager(IUpdater *updater, TallyoVariables *variables, QObject *parent)
    : QObject(parent)
    , updater(updater)
    , networkManager(new QNetworkAccessManager(this))
    , variables(variables)
    , m_refusal(new QTimer(this))
    , m_server(QStringLiteral("https://") + variables->webSiteHost)
{
    m_refusal->setSingleShot(true);
    // Zero interval and single shot: the refusal fires on the next event-loop pass, after
    // startDownloadUpdate has returned, so an abortDownload in between stops it.
    m_refusal->setInterval(0);
    connect(m_refusal, &QTimer::timeout, this, [this] { fail(QStringLiteral("refused: ") + m_refusalReason); });
    // Once for the downloader's whole life: a second download must not be
    // saved and installed twice.
    connect(networkManager, &QNetworkAccessManager::finished, this, &UpdateDownloadManager::downloadFinished);
}

UpdateDownloadManager::~UpdateDownloadManager()
{
    delete reply;
    reply = nullptr;
    delete networkManager;
}

void UpdateDownloadManager::setViewReference(UpdaterGUI *newView)
{
    view = newView;
}

void UpdateDownloadManager::setTarget(const QString &url)
{
    target = url;
}

void UpdateDownloadManager::setServer(const QUrl &server)
{
    m_server = server;
}

QString UpdateDownloadManager::refusal(const QUrl &url) const
{
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return QStringLiteral("not an https address");
    // An address with no port counts as 443, so port 8443 is refused even on the right host.
    if (url.host().compare(m_server.host(), Qt::CaseInsensitive) != 0 || url.port(443) != m_server.port(443))
        return QStringLiteral("not the update server");
    const QString name = updater->getPackageName();
    if (!UpdatePackageName::isValid(name))
        return QStringLiteral("not a package name");
    // The last path segment must equal the name exactly: a path ending in /dl/tallyo-2.tar.gz
    // passes for that name, while a trailing slash leaves an empty segment and is refused.
    if (url.path().section(QLatin1Char('/'), -1) != name)
        return QStringLiteral("the address does not name the package");
    return QString();
}

void UpdateDownloadManager::startDownloadUpdate()
{
    // A pending refusal also counts as busy, so a second click cannot queue another attempt.
    if (reply || m_refusal->isActive())
        return;
    m_cancelled = false;
    m_saved = false;
    downloadOk = true;
    if (view)
        view->setReadyForDownload();
    const QUrl url = QUrl(target, QUrl::TolerantMode);
    const QString refused = refusal(url);
    if (!refused.isEmpty()) {
        downloadOk = false;
        m_refusalReason = refused;
        m_refusal->start();
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", (QStringLiteral("tallyo ") + variables->userAgentVersion).toLocal8Bit());
    // Redirects are not followed: a 3xx reply finishes with its own status, and isCompleteReply
    // rejects it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply = networkManager->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateDownloadManager::downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &UpdateDownloadManager::error);
}

void UpdateDownloadManager::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (view)
        view->updateProgressBar(bytesReceived, bytesTotal);
}

void UpdateDownloadManager::error(QNetworkReply::NetworkError networkError)
{
    TYO7_DEBUG() << "error in download:" << int(networkError);
    downloadOk = false;
}

bool UpdateDownloadManager::isCompleteReply(QNetworkReply *data, const QByteArray &body) const
{
    if (data->error() != QNetworkReply::NoError)
        return false;
    if (data->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    // A body shorter than its Content-Length, say 998 of 1000 bytes, is refused; with no such
    // header, the status alone decides.
    const QVariant length = data->header(QNetworkRequest::ContentLengthHeader);
    return !length.isValid() || length.toLongLong() == body.size();
}

void UpdateDownloadManager::downloadFinished(QNetworkReply *data)
{
    // A reply other than the current one, such as one already aborted, is only deleted, so it
    // never saves or installs.
    if (data != reply) {
        data->deleteLater();
        return;
    }
    // Cleared first, so isDownloading is false and a new attempt may start whatever happens below.
    reply = nullptr;
    data->deleteLater();
    // abortDownload has already told the updater, so a cancel shows no failure dialog.
    if (m_cancelled)
        return;
    const QByteArray body = data->readAll();
    if (!downloadOk || !isCompleteReply(data, body)) {
        fail(QStringLiteral("status %1, error %2, %3 bytes")
                 .arg(data->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
                 .arg(int(data->error()))
                 .arg(body.size()));
        return;
    }
    const QString path = QDir::current().absoluteFilePath(updater->getPackageName());
    const AtomicFileWriter::Result saved = AtomicFileWriter::write(path, body);
    if (!saved) {
        fail(QStringLiteral("the package could not be saved: ") + saved.errorString);
        return;
    }
    m_saved = true;
    if (view)
        view->setReadyForInstall();
    updater->run();
}

void UpdateDownloadManager::abortDownload()
{
    m_refusal->stop();
    if (!reply)
        return;
    TYO7_DEBUG() << "Abort download, reply exists";
    // Set before abort, which may emit finished at once, so downloadFinished then sees the cancel.
    m_cancelled = true;
    QNetworkReply *aborted = reply;
    aborted->abort();
    // If finished ran inside abort, it has already cleared reply and scheduled the deletion.
    if (reply == aborted) {
        reply = nullptr;
        aborted->deleteLater();
    }
    downloadOk = false;
    updater->postInstallation();
}

void UpdateDownloadManager::fail(const QString &why)
{
    TYO7_DEBUG() << "package download failed:" << why;
    downloadOk = false;
    updater->postInstallation();
    reportFailure();
}

void UpdateDownloadManager::reportFailure()
{
    updater->reportUpdateFailure();
}
