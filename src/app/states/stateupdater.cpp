/*
 * Fetches this build's update descriptor while the state is active. The constructor assembles the
 * descriptor path, the query and the User-Agent from the variables, and buildUrl joins them with a
 * server into m_url. Entry issues one GET. downloadFinished judges the reply and emits
 * descriptorReceived or checkFailed, then checkFinished. m_reply is the request in flight: leaving
 * the state clears and aborts it, and downloadFinished ignores any reply that is no longer
 * m_reply, so a finish from an aborted request emits nothing.
 */
#include "app/states/stateupdater.h"

#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QXmlStreamReader>

StateUpdater::StateUpdater(TallyoVariables *variables, QState *parent)
    : QState(parent)
    , m_variables(variables)
    , m_network(new QNetworkAccessManager(this))
{
    // With application name "Foo", channel "beta" and descriptor name "upd", the path is
    // /tyo7files/foo/beta/upd.xml; only the application name is lowercased.
    m_descriptorPath = QStringLiteral("/tyo7files") + QStringLiteral("/") + m_variables->applicationName.toLower()
        + QStringLiteral("/") + m_variables->updateChannel + QStringLiteral("/") + m_variables->updateDescriptorName
        + QStringLiteral(".xml");
    m_query = QStringLiteral("OS=") + m_variables->platformCode;
    m_userAgent = m_variables->applicationName + QStringLiteral(" ") + m_variables->buildNumber;
    // buildUrl copies m_descriptorPath and m_query into m_url, so it must run after both are set
    // above.
    buildUrl(QUrl(QStringLiteral("https://") + m_variables->webSiteHost));
    connect(m_network, &QNetworkAccessManager::finished, this, &StateUpdater::downloadFinished);
}

void StateUpdater::setServer(const QUrl &server)
{
    buildUrl(server);
    emit serverChanged(server);
}

void StateUpdater::buildUrl(const QUrl &server)
{
    m_server = server;
    m_url = server;
    // Any path or query already on the server URL is replaced; only the rest of it, such as
    // scheme, host and port, is kept.
    m_url.setPath(m_descriptorPath);
    m_url.setQuery(m_query);
    TYO7_DEBUG() << "Will query for" << '"' + m_url.toString() + '"';
}

void StateUpdater::onEntry(QEvent *event)
{
    QState::onEntry(event);
    QNetworkRequest request(m_url);
    request.setRawHeader("User-Agent", m_userAgent.toLocal8Bit());
    // Never follow a redirect off HTTPS; certificate checks stay on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The reply is kept so onExit can abort it and downloadFinished can tell it from a stale one.
    m_reply = m_network->get(request);
    // Only logs; whether the check failed is decided in downloadFinished.
    connect(m_reply, &QNetworkReply::errorOccurred, this, &StateUpdater::error);
}

void StateUpdater::onExit(QEvent *event)
{
    QState::onExit(event);
    if (!m_reply)
        return;
    // m_reply is cleared before abort, so a finished signal caused by the abort meets a reply that
    // is no longer current and emits nothing.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->abort();
    reply->deleteLater();
}

bool StateUpdater::isWellFormedDescriptor(const QByteArray &body)
{
    // An empty or whitespace-only body is refused before parsing.
    if (body.trimmed().isEmpty())
        return false;
    QXmlStreamReader xml(body);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the first start element is checked, in any letter case. Reading continues to the
        // end, so hasError also catches malformed content after the root.
        if (xml.isStartElement() && !rootSeen) {
            rootSeen = true;
            if (xml.name().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    // A body with only a prolog or comments has no root element and is refused.
    return rootSeen && !xml.hasError();
}

bool StateUpdater::isAcceptedReply(QNetworkReply *reply, const QByteArray &body)
{
    if (reply->error() != QNetworkReply::NoError)
        return false;
    // Anything but 200 is refused, for example 206 or 304; a missing status attribute reads as 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        return false;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A Content-Length that differs from the bytes read marks a cut-off transfer; when the header
    // is absent, this check is skipped.
    if (length.isValid() && length.toLongLong() != body.size())
        return false;
    return isWellFormedDescriptor(body);
}

void StateUpdater::downloadFinished(QNetworkReply *reply)
{
    TYO7_DEBUG() << "update data downloaded";
    // The body is read before deleteLater; the deletion is deferred, so reply can still be queried
    // below for the log line.
    const QByteArray body = reply->readAll();
    const bool current = reply == m_reply;
    if (current)
        m_reply = nullptr;
    reply->deleteLater();
    // A stale reply emits none of the signals, including checkFinished.
    if (!current)
        return;
    if (isAcceptedReply(reply, body)) {
        emit descriptorReceived(body);
    } else {
        TYO7_DEBUG() << "update descriptor refused, status"
                     << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() << "bytes" << body.size();
        emit checkFailed();
    }
    emit checkFinished();
}

void StateUpdater::error(QNetworkReply::NetworkError code)
{
    // Only logs the code; no signal is emitted from here.
    TYO7_DEBUG() << "error in download:" << int(code);
}
