// The plain form, SOAP and GET helpers of the exchange, used by the LMS
// connectors. They share the exchange's manager, wait and reply handler.
#include "cloud/client/asynchhttprequest.h"

#include "cloud/client/cloudtimeouts.h"
#include "platform/loghandlers.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {
// Put and post preset the receive buffer to this. If it is still there after a failed check, no
// refusal has written the buffer yet. The asynchronous paths return it straight away as their
// result.
const QString kResponse504 = QStringLiteral("504");

// True when the text holds a CR, LF or NUL, any of which could end a header line early or split
// one header into two. For example, "a\r\nX: y" returns true.
bool unsafeHeaderText(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// Rejects a pair whose key is empty or whose key or value fails unsafeHeaderText, and stops at the
// first bad pair. An empty map returns false.
bool unsafeHeaders(const QMap<QString, QString> &headers)
{
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        if (it.key().isEmpty() || unsafeHeaderText(it.key()) || unsafeHeaderText(it.value()))
            return true;
    }
    return false;
}

// key=value pairs joined by "&", both sides percent-encoded as a form expects.
QByteArray formText(const QMap<QString, QString> &fields)
{
    // QMap iterates in key order, so the pairs come out sorted by key. For example, {b: "1 2", a:
    // "x"} gives "a=x&b=1%202". An empty map gives an empty array.
    QList<QByteArray> pairs;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        pairs << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
    return pairs.join('&');
}
} // namespace

// Records a failed outcome with -1 and the reason, then resets the application error code to 0. It
// also empties the receive buffer, so the refusing method hands its caller an empty string.
void AsynchHttpRequest::refuse(const QString &why)
{
    TYO7_DEBUG() << "request refused:" << why;
    setOutcome(true, -1, why);
    m_outcome.appErrCode = 0;
    m_receiveBuffer.clear();
}

// A non-blank bodyText wins outright: the fields are then neither checked nor sent. Otherwise the
// fields are checked first, then both encoded as the body and copied into headers. The method
// returns false only after refuse has run.
bool AsynchHttpRequest::buildFormRequest(QNetworkRequest &request, const QMap<QString, QString> &formFields,
                                         const QString &bodyText, QByteArray &body)
{
    // Whitespace-only text such as "  " trims to empty, so it falls through to the form fields.
    if (!bodyText.trimmed().isEmpty()) {
        body = bodyText.toUtf8();
        return true;
    }
    if (unsafeHeaders(formFields)) {
        refuse(QStringLiteral("A form field holds a line break or NUL character"));
        return false;
    }
    body = formText(formFields);
    // Each form field also goes out as a request header under its own name. This is why the fields
    // pass the same line-break check as headers.
    for (auto it = formFields.constBegin(); it != formFields.constEnd(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    return true;
}

// A null connector, or the one already connected, is ignored, so repeated calls never stack
// duplicate connections. Switching connectors first drops every connection from this object to the
// old one, so only one connector gets the finish signals.
void AsynchHttpRequest::connectConnector(QObject *connector)
{
    if (!connector || connector == m_connector)
        return;
    if (m_connector)
        disconnect(this, nullptr, m_connector, nullptr);
    m_connector = connector;
    // The connectors sit above this client, so their slots are reached by name:
    // every LMS connector has requestFinished and requestFinishedWithErr.
    connect(this, SIGNAL(onRequestFinished(QString)), connector, SLOT(requestFinished(QString)));
    connect(this, SIGNAL(onRequestFinishedWithErr(QNetworkReply::NetworkError, QString)), connector,
            SLOT(requestFinishedWithErr(QNetworkReply::NetworkError, QString)));
}

// m_plainReply marks the one reply that the metadata, error and finished slots act on; they ignore
// every other reply. It is cleared once the wait of requestMs (10000 ms by default) returns.
void AsynchHttpRequest::waitForPlainReply(QNetworkReply *reply)
{
    m_plainReply = reply;
    connect(reply, &QNetworkReply::finished, this, &AsynchHttpRequest::replyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &AsynchHttpRequest::replyError);
    connect(reply, &QNetworkReply::metaDataChanged, this, &AsynchHttpRequest::on_metadataChanged);
    waitForReply(reply, CloudTimeouts::requestMs(), false);
    m_plainReply = nullptr;
}

// Synchronous. The returned buffer is whatever replyFinished leaves there: the body on success, or
// the reason phrase on an HTTP error.
QString AsynchHttpRequest::postSoap(QString url, QString soapText)
{
    m_outcome.appErrDesc.clear();
    m_receiveBuffer.clear();
    const QByteArray body = soapText.toUtf8();
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", "text/xml;charset=utf-8");
    // The length is counted in UTF-8 bytes, not characters. For example, "é" is one QChar but two
    // bytes.
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    // Always goes to the network, so a cached answer is never returned.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    waitForPlainReply(m_manager->post(request, body));
    return m_receiveBuffer;
}

// Never waits. A sent request returns the "504" preset at once; the reply is kept in
// m_detachedReplies and its result reaches the connector through the finish signals. A refused
// request returns an empty string.
QString AsynchHttpRequest::put(QString url, QString bearerToken, QMap<QString, QString> formFields,
                               QString contentType, QObject *connector, QString bodyText)
{
    m_receiveBuffer = kResponse504;
    m_outcome.appErrDesc.clear();
    QNetworkRequest request{QUrl(url)};
    QByteArray body;
    if (!buildFormRequest(request, formFields, bodyText, body) || unsafeHeaderText(bearerToken)
        || unsafeHeaderText(contentType)) {
        // If buildFormRequest already refused, the buffer was cleared and its reason is kept. Only
        // a bad token or content type reaches refuse here.
        if (m_receiveBuffer == kResponse504)
            refuse(QStringLiteral("A header value holds a line break or NUL character"));
        return m_receiveBuffer;
    }
    // Authorization and Host are added only for a non-blank token. Host is the URL's text between
    // the scheme and the first "/".
    if (!bearerToken.trimmed().isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + bearerToken.trimmed().toUtf8());
        request.setRawHeader("Host", getHostName(url).toUtf8());
    }
    // A blank content type falls back to http_ContentType_Default; any other is trimmed.
    const QString type = contentType.trimmed().isEmpty() ? http_ContentType_Default : contentType.trimmed();
    request.setRawHeader("Content-Type", type.toUtf8());
    connectConnector(connector);
    m_detachedReplies.insert(m_manager->put(request, body), ReplyKind::FormUpload);
    return m_receiveBuffer;
}

// With a connector, the post is detached like put and returns "504" at once. Without one, it waits
// and returns the reply's text. Unlike put, the content type is used as given, untrimmed and
// without a default.
QString AsynchHttpRequest::post(QString url, QMap<QString, QString> formFields, QString contentType,
                                QObject *connector, QString bodyText)
{
    m_receiveBuffer = kResponse504;
    m_outcome.appErrDesc.clear();
    QNetworkRequest request{QUrl(url)};
    QByteArray body;
    if (!buildFormRequest(request, formFields, bodyText, body) || unsafeHeaderText(contentType)) {
        if (m_receiveBuffer == kResponse504)
            refuse(QStringLiteral("A header value holds a line break or NUL character"));
        return m_receiveBuffer;
    }
    request.setRawHeader("Content-Type", contentType.toUtf8());
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    TYO7_DEBUG() << "form post of" << body.size() << "bytes";
    if (connector) {
        connectConnector(connector);
        m_detachedReplies.insert(m_manager->post(request, body), ReplyKind::FormUpload);
        return m_receiveBuffer;
    }
    // The synchronous path returns what the reply slots leave in the buffer, never the preset.
    m_receiveBuffer.clear();
    waitForPlainReply(m_manager->post(request, body));
    return m_receiveBuffer;
}

// Clears the previous header values, body and reply headers first, so a refused or failed call
// leaves no stale data behind.
QString AsynchHttpRequest::get(QString url, QString contentType, QString responseHeaderName)
{
    m_headerValues.clear();
    m_outcome.appErrDesc.clear();
    m_receiveBuffer.clear();
    m_currentReplyHeaders.clear();
    if (unsafeHeaderText(contentType)) {
        refuse(QStringLiteral("A header value holds a line break or NUL character"));
        return m_receiveBuffer;
    }
    QNetworkRequest request{QUrl(url)};
    if (!contentType.trimmed().isEmpty())
        request.setRawHeader("Content-Type", contentType.trimmed().toUtf8());
    waitForPlainReply(m_manager->get(request));
    // A blank name skips the lookup, so m_headerValues stays empty.
    const QByteArray name = responseHeaderName.trimmed().toUtf8();
    if (name.isEmpty())
        return m_receiveBuffer;
    // The name is matched case-insensitively, and only the first matching header is used.
    for (const auto &header : qAsConst(m_currentReplyHeaders)) {
        if (header.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The value is cut at its first NUL, then split on commas without trimming. For example,
        // "a, b" gives ["a", " b"].
        const int nul = header.second.indexOf('\0');
        const QString value = QString::fromUtf8(header.second.constData(), nul < 0 ? header.second.size() : nul);
        m_headerValues = value.split(QLatin1Char(','));
        break;
    }
    return m_receiveBuffer;
}

// Every header is checked before any is set, so one bad pair stops the whole request.
QString AsynchHttpRequest::get(QString url, QMap<QString, QString> headers)
{
    m_outcome.appErrDesc.clear();
    m_receiveBuffer.clear();
    if (unsafeHeaders(headers)) {
        refuse(QStringLiteral("A header holds a line break or NUL character"));
        return m_receiveBuffer;
    }
    QNetworkRequest request{QUrl(url)};
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    waitForPlainReply(m_manager->get(request));
    return m_receiveBuffer;
}

QString AsynchHttpRequest::getHostName(QString url)
{
    url.remove(QStringLiteral("https://"));
    url.remove(QStringLiteral("http://"));
    return url.split(QLatin1Char('/')).first();
}

// Acts only on the plain reply. It stores the HTTP status as soon as the headers arrive. The
// outcome stays marked failed until replyFinished sees no error.
void AsynchHttpRequest::on_metadataChanged()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_plainReply)
        return;
    setOutcome(true, -1, QString());
    m_outcome.appErrCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Only marks the outcome failed. Qt emits finished after this signal, and that slot then records
// the status and the reason phrase.
void AsynchHttpRequest::replyError(QNetworkReply::NetworkError)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_plainReply)
        return;
    setOutcome(true, -1, QString());
}

// The outcome starts as failed, and only the NoError branch clears bErr. On an error, the buffer
// gets the server's reason phrase, such as "Not Found", which can be empty when no HTTP response
// came back.
void AsynchHttpRequest::replyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_plainReply)
        return;
    setOutcome(true, -1, QString());
    m_outcome.appErrCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        m_receiveBuffer = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return;
    }
    m_outcome.bErr = false;
    // The reply handler has already put the body here; callers get it back.
    m_receiveBuffer = m_resp;
}
