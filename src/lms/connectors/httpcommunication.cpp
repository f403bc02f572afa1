/*
 * Sends the LMS connectors' HTTP requests through one QNetworkAccessManager and turns each reply
 * into result fields shared by the object. Each public request method builds a QNetworkRequest and
 * a body, logs a masked copy, and hands off to send. send records a Pending entry and starts a
 * no-data timer. It then either returns at once, when a connector is given, or runs a local event
 * loop until finish ends it. finish fills m_statusCode, m_replyText, m_returnData and
 * m_headerValues, then either queues the connector's signal or quits the waiting loop. A later
 * request on the same object overwrites these fields.
 */
#include "httpcommunication.h"

#include "lmsintegrator.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"

#include <QDate>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>

// Used by post and put whenever the given content type is blank.
const QString HttpCommunication::http_ContentType_Default = QStringLiteral("application/x-www-form-urlencoded");
// processErrorMessage returns this text for every error code.
const QString HttpCommunication::HTTP_Upload_ErrorMessage_Default = QStringLiteral(
    "Your Tallyo grades could not be uploaded to your LMS. Please check to make sure you have an internet "
    "connection and your LMS credentials have been entered correctly. If you continue to have problems, please "
    "contact your administrator or Tallyo support.");
// Path appended to getCombinedRegistrationServerBase to form the registration search address.
const QString HttpCommunication::combinedRegistrationPostURL = QStringLiteral("/v1/registration/info/clicker/search");
// Template for registrationSearchText: the built-in authentication value is swapped for the
// configured one, and the :idlist: and :URL: placeholders are filled in.
const QString HttpCommunication::combinedRegistrationPostJSON = QStringLiteral(
    "{\"authentication\":\"Qw4TpZr8Vn2sYcKj\",\"lastName\":null,\"studentId\":null,\"studentIdList\":[:idlist:],"
    "\"email\":null,\"addURL\":\":URL:\"}");
// Fallback host, used when the settings give an empty registration host.
const QString HttpCommunication::defaultCombinedRegistrationServerHost =
    QStringLiteral("registration.nimbo.halvorn.com");

namespace {
// Process-wide default, atomic so it can be set and read from any thread; each object copies it
// once at construction, so a later change affects only objects built afterwards.
std::atomic<int> s_defaultTransferTimeoutMs{60000};
const QString kMask = QStringLiteral("*****");

// Matches whole names only, after lower-casing: "Password" matches "password", but "user_password"
// matches nothing in the list.
bool isSecretName(const QString &name)
{
    static const QStringList secrets{QStringLiteral("_password"), QStringLiteral("_key"),
                                     QStringLiteral("password"),  QStringLiteral("key"),
                                     QStringLiteral("authentication"), QStringLiteral("access_token"),
                                     QStringLiteral("token"),     QStringLiteral("client_secret"),
                                     QStringLiteral("x_c"),       QStringLiteral("x_d")};
    return secrets.contains(name.toLower());
}

// A JSON string literal's inside: the text with JSON's escapes.
QString jsonEscaped(const QString &text)
{
    // Serialising a one-element array gives ["..."]; cutting two characters from each end leaves
    // only the escaped inside. Example: a"b becomes ["a\"b"], 8 characters, and mid(2, 4) yields
    // a\"b.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QString quoted = QString::fromUtf8(array.constData(), array.size());
    return quoted.mid(2, quoted.size() - 4);
}
} // namespace

// One record per request in flight, shared by send, the timer and progress lambdas, finish,
// abortAll and the destructor.
struct HttpCommunication::Pending
{
    Kind kind = Kind::Form;
    QPointer<QNetworkReply> reply;
    QTimer timer;
    // Set only for a waiting call; it points at the QEventLoop on send's stack, and it tells the
    // destructor that send will free this record.
    QEventLoop *loop = nullptr;
    bool receiverMode = false;
    bool timedOut = false;
    // Set once finish has run or the object is being destroyed; it stops finish from running twice
    // and stops keepAlive from restarting the timer.
    bool done = false;
    QString headerName;
};

HttpCommunication::HttpCommunication(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_transferTimeoutMs(s_defaultTransferTimeoutMs.load())
{
    // The handler only logs and never ignores the errors, so a request with a certificate problem
    // fails.
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &HttpCommunication::on_IgnoreSSLErrors);
}

HttpCommunication::~HttpCommunication()
{
    for (Pending *pending : qAsConst(m_pending)) {
        if (pending->reply) {
            // Disconnected before aborting, so the finished signal that abort produces cannot
            // reach finish while the object is being torn down.
            pending->reply->disconnect(this);
            pending->reply->abort();
        }
        if (pending->loop)
            pending->loop->quit();
        // Marks the record finished so that no lambda still queued restarts its timer.
        pending->done = true;
    }
    m_manager->disconnect(this);
    // Requests still waiting unwind through their own frames and free their records.
    for (Pending *pending : qAsConst(m_pending)) {
        if (!pending->loop)
            delete pending;
    }
}

void HttpCommunication::abortAll()
{
    // Iterates over a copy because aborting can lead to finish, which removes the entry from
    // m_pending.
    const QList<Pending *> pending = m_pending;
    for (Pending *each : pending) {
        if (each->reply)
            each->reply->abort();
    }
}

void HttpCommunication::setDefaultTransferTimeout(int milliseconds)
{
    // Only objects constructed after this call pick up the new value.
    s_defaultTransferTimeoutMs = milliseconds;
}

int HttpCommunication::defaultTransferTimeout()
{
    return s_defaultTransferTimeoutMs.load();
}

// QMap iterates in key order. For example, {"b":"x y","a":"1"} gives a=1&b=x%20y, and an empty map
// gives an empty body.
QByteArray HttpCommunication::formText(const QMap<QString, QString> &fields)
{
    QByteArray body;
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.key()) + '=' + QUrl::toPercentEncoding(field.value());
    }
    return body;
}

// Each ID is escaped and quoted, then the IDs are joined with commas. For example, 12 and 34 give
// "12","34"; an empty list gives an empty string, so the array is [].
QString HttpCommunication::registrationIdList(const QStringList &ids)
{
    QStringList quoted;
    for (const QString &id : ids)
        quoted << QLatin1Char('"') + jsonEscaped(id) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

QString HttpCommunication::registrationSearchText(const QString &idList, const QString &addUrl)
{
    QString text = combinedRegistrationPostJSON;
    const QString builtInToken = QStringLiteral("Qw4TpZr8Vn2sYcKj");
    // The configured token is JSON-escaped, so quotes in it cannot break the string it replaces.
    text.replace(builtInToken, jsonEscaped(clsGlobalSettingsXml::getNimboRegistrationSearchToken()));
    // Filled from the fixed template's pieces, so a value can never bring in a placeholder.
    const int listAt = text.indexOf(QLatin1String(":idlist:"));
    const QString head = text.left(listAt);
    // Skips the 8 characters of ":idlist:".
    QString tail = text.mid(listAt + 8);
    const int urlAt = tail.indexOf(QLatin1String(":URL:"));
    const QString middle = tail.left(urlAt);
    // Skips the 5 characters of ":URL:".
    tail = tail.mid(urlAt + 5);
    // idList goes in as it stands because it is already JSON text; only the address is escaped.
    return (head + idList.trimmed() + middle + jsonEscaped(addUrl.trimmed()) + tail).trimmed();
}

// The format is chosen by the first non-blank character: '{' means JSON, '<' means XML, and
// anything else is read as a form body.
QString HttpCommunication::maskedForLog(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body.constData(), body.size());
    if (text.trimmed().startsWith(QLatin1Char('{'))) {
        // Only the string value of those keys is replaced; the key and both quotes stay. The inner
        // pattern steps over backslash escapes, so an escaped quote does not end the value early.
        static const QRegularExpression secret(
            QStringLiteral("(\"(?:authentication|password|token|access_token|key)\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)*)\""),
            QRegularExpression::CaseInsensitiveOption);
        QString masked = text;
        masked.replace(secret, QStringLiteral("\\1") + kMask + QLatin1Char('"'));
        return masked;
    }
    if (text.trimmed().startsWith(QLatin1Char('<'))) {
        // Any opening tag whose text contains one of the words keeps its tag, and its text up to
        // the next '<' is replaced: <password>abc</password> becomes <password>*****</password>.
        static const QRegularExpression secret(
            QStringLiteral("(<[^>/]*(?:key|password|token|secret)[^>]*>)[^<]*"),
            QRegularExpression::CaseInsensitiveOption);
        QString masked = text;
        masked.replace(secret, QStringLiteral("\\1") + kMask);
        return masked;
    }
    QStringList pairs;
    // The name is percent-decoded before it is tested, and a pair without '=' is kept unchanged.
    // For example, user=a&password=b becomes user=a&password=*****.
    for (const QString &pair : text.split(QLatin1Char('&'))) {
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding(pair.left(equals < 0 ? pair.size() : equals).toUtf8());
        if (equals >= 0 && isSecretName(name))
            pairs << pair.left(equals + 1) + kMask;
        else
            pairs << pair;
    }
    return pairs.join(QLatin1Char('&'));
}

QString HttpCommunication::urlForLog(const QUrl &url)
{
    QUrl shown = url;
    QUrlQuery query(url);
    // The items are taken fully encoded, so unmasked values are put back exactly as they were.
    const auto items = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery maskedQuery;
    for (const auto &item : items)
        maskedQuery.addQueryItem(item.first, isSecretName(item.first) ? kMask : item.second);
    shown.setQuery(items.isEmpty() ? QUrlQuery() : maskedQuery);
    // User name and password in the address are dropped from the logged text.
    shown.setUserInfo(QString());
    return shown.toString();
}

QString HttpCommunication::post(QString url, QMap<QString, QString> fields, QString contentType,
                                LMSIntegrator *caller, QString rawBody)
{
    // Preset so that a receiver-mode call, which returns before any reply, returns "504".
    m_returnData = QString::number(HTTP_STATUS_CODE_504_GATEWAY_TIMEOUT);
    m_replyText.clear();
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      contentType.trimmed().isEmpty() ? http_ContentType_Default : contentType);
    // A raw body that is not blank takes precedence over the fields.
    const QByteArray body = rawBody.trimmed().isEmpty() ? formText(fields) : rawBody.toUtf8();
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    if (!m_bearerToken.trimmed().isEmpty())
        request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + m_bearerToken.trimmed()).toUtf8());
    TYO7_DEBUG() << "post - request.url()=" << urlForLog(request.url());
    TYO7_DEBUG() << "post - request.rawHeaderList()=" << request.rawHeaderList();
    TYO7_DEBUG() << "post -  baPostData=" << QStringLiteral("\"%1\"").arg(maskedForLog(body));
    return send(Kind::Form, request, "POST", body, caller);
}

QString HttpCommunication::post(QString addUrl, QString idList, QString version, LMSIntegrator *caller)
{
    m_returnData = QString::number(HTTP_STATUS_CODE_504_GATEWAY_TIMEOUT);
    // The host and scheme come from settings on every call, so a changed setting applies to the
    // next search.
    const QUrl url(getCombinedRegistrationServerBase() + combinedRegistrationPostURL, QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", (QStringLiteral("tallyo ") + version.trimmed()).toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    const QByteArray body = registrationSearchText(idList, addUrl).toUtf8();
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(urlForLog(url));
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(maskedForLog(body));
    return send(Kind::Registration, request, "POST", body, caller);
}

QString HttpCommunication::put(QString url, QString token, QMap<QString, QString> fields, QString contentType,
                               LMSIntegrator *caller, QString rawBody)
{
    m_returnData = QString::number(HTTP_STATUS_CODE_504_GATEWAY_TIMEOUT);
    m_replyText.clear();
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    // Both the bearer header and the Host header are sent only with a token.
    if (!token.trimmed().isEmpty()) {
        request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + token).toUtf8());
        request.setRawHeader("Host", getHostName(url).toUtf8());
    }
    // The content type is set as a raw header, trimmed, or the form default when blank.
    request.setRawHeader("Content-Type",
                         (contentType.trimmed().isEmpty() ? http_ContentType_Default : contentType.trimmed()).toUtf8());
    const QByteArray body = rawBody.trimmed().isEmpty() ? formText(fields) : rawBody.toUtf8();
    TYO7_DEBUG() << "put - request.url()=" << urlForLog(request.url());
    TYO7_DEBUG() << "put - request.rawHeaderList()=" << request.rawHeaderList();
    TYO7_DEBUG() << "put - baPutData=" << QStringLiteral("\"%1\"").arg(maskedForLog(body));
    return send(Kind::Put, request, "PUT", body, caller);
}

QString HttpCommunication::get(QString url, QString contentType, QMap<QString, QString> query, QString headerName)
{
    QUrl target(url, QUrl::TolerantMode);
    QUrlQuery items;
    // Keys and values are percent-encoded before they are added and the URL is passed on fully
    // encoded. For example, key "a b" travels as a%20b.
    for (auto item = query.constBegin(); item != query.constEnd(); ++item)
        items.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(item.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(item.value())));
    target.setQuery(items);
    return get(target.toString(QUrl::FullyEncoded), contentType, headerName);
}

QString HttpCommunication::get(QString url, QString contentType, QString headerName)
{
    // Cleared first, so a failed GET leaves no header values from an earlier request.
    m_headerValues.clear();
    m_replyText.clear();
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    if (!contentType.trimmed().isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType.trimmed());
    if (!m_bearerToken.trimmed().isEmpty())
        request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + m_bearerToken.trimmed()).toUtf8());
    TYO7_DEBUG() << "get - req.url()=" << urlForLog(request.url());
    TYO7_DEBUG() << "get - req.rawHeaderList()=" << request.rawHeaderList();
    // No caller is passed, so a GET always waits for its reply.
    return send(Kind::Get, request, "GET", QByteArray(), nullptr, headerName);
}

QString HttpCommunication::postSoap(QString url, QString body)
{
    m_replyText.clear();
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml;charset=utf-8"));
    const QByteArray bytes = body.toUtf8();
    request.setRawHeader("Content-Length", QByteArray::number(bytes.size()));
    // Forces the request to the network even when a cached answer exists.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    TYO7_DEBUG() << "post - request.url()=" << urlForLog(request.url());
    TYO7_DEBUG() << "post - request.rawHeaderList()=" << request.rawHeaderList();
    TYO7_DEBUG() << "post - arr=" << maskedForLog(bytes);
    return send(Kind::Soap, request, "POST", bytes, nullptr);
}

QString HttpCommunication::send(Kind kind, QNetworkRequest &request, const QByteArray &verb, const QByteArray &body,
                                LMSIntegrator *caller, const QString &headerName)
{
    // Reset so a caller never reads the status of an earlier request; finish sets the new value.
    m_statusCode = 0;
    auto *pending = new Pending;
    pending->kind = kind;
    pending->receiverMode = caller != nullptr;
    pending->headerName = headerName;
    // Registered before the request starts so that abortAll and the destructor can always reach
    // it.
    m_pending.append(pending);
    // GET uses get(); every other verb goes through sendCustomRequest with its body.
    QNetworkReply *reply = verb == "GET" ? m_manager->get(request) : m_manager->sendCustomRequest(request, verb, body);
    pending->reply = reply;

    pending->timer.setSingleShot(true);
    // The interval counts time without activity, not total time. With 60000 ms, a transfer that
    // reports progress every 10 s never times out.
    pending->timer.setInterval(m_transferTimeoutMs);
    // On time-out the reply is aborted and marked, so finish reports TimeoutError and not a
    // cancellation.
    connect(&pending->timer, &QTimer::timeout, this, [pending] {
        pending->timedOut = true;
        if (pending->reply)
            pending->reply->abort();
    });
    const auto keepAlive = [pending] {
        if (!pending->done)
            pending->timer.start();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, keepAlive);
    connect(reply, &QNetworkReply::downloadProgress, this, keepAlive);
    connect(reply, &QNetworkReply::uploadProgress, this, keepAlive);
    // finish is the only place the reply is read and the record leaves m_pending.
    connect(reply, &QNetworkReply::finished, this, [this, pending] { finish(pending); });
    pending->timer.start();

    if (caller) {
        attachCaller(caller);
        // The text returned is whatever the request method preset; the real outcome reaches the
        // caller later through its slots.
        return m_returnData;
    }
    QEventLoop loop;
    pending->loop = &loop;
    const QPointer<HttpCommunication> self(this);
    // A reply that finished before this point would leave the loop with nothing to quit it, so
    // exec is skipped.
    if (!pending->done)
        loop.exec(QEventLoop::AllEvents);
    // A waiting record is freed here in every case; finish and the destructor leave it alone
    // because loop is set.
    delete pending;
    // A transport destroyed during its wait is not touched again.
    return self ? m_returnData : QString();
}

void HttpCommunication::attachCaller(LMSIntegrator *caller)
{
    // Connecting the same caller again would make each signal reach its slots twice.
    if (caller == m_caller)
        return;
    m_caller = caller;
    connect(this, &HttpCommunication::onRequestFinished, caller, &LMSIntegrator::requestFinished);
    connect(this, &HttpCommunication::onRequestFinishedWithErr, caller, &LMSIntegrator::requestFinishedWithErr);
}

void HttpCommunication::finish(Pending *pending)
{
    // A time-out abort and the normal end of a reply could both lead here; only the first one
    // counts.
    if (pending->done)
        return;
    pending->done = true;
    pending->timer.stop();
    m_pending.removeOne(pending);
    QNetworkReply *reply = pending->reply;
    // Deferred deletion, so the reply can still be read for the rest of this call.
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 when no HTTP reply arrived, for example after a time-out or a connection error.
    m_statusCode = status.isValid() ? status.toInt() : 0;
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QNetworkReply::NetworkError error = reply->error();
    // The abort triggered by the timer would otherwise be reported as a cancellation.
    if (pending->timedOut)
        error = QNetworkReply::TimeoutError;

    QString body;
    if (error == QNetworkReply::NoError) {
        const QByteArray bytes = reply->readAll();
        body = QString::fromUtf8(bytes.constData(), bytes.size());
        m_returnData = body;
        m_replyText = body;
        TYO7_DEBUG() << "returnData=" << QStringLiteral("\"%1\"").arg(body);
    } else {
        const QString errorText = pending->timedOut ? QStringLiteral("no data within the transfer time-out")
                                                    : reply->errorString().replace(reply->url().toString(),
                                                                                   urlForLog(reply->url()));
        TYO7_DEBUG() << "errorCode=" << int(error);
        TYO7_DEBUG() << "errorStr=" << QStringLiteral("\"%1\"").arg(errorText);
        errorMessageHandler(QtWarningMsg, QMessageLogContext(),
                            QStringLiteral("HttpCommunication::RequestFinished: errorCode=%1, errorStr=%2 at %3 %4")
                                .arg(int(error))
                                .arg(errorText, QDate::currentDate().toString(),
                                     QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"))));
    }
    if (pending->kind == Kind::Get) {
        const QByteArray header = reply->rawHeader(pending->headerName.toUtf8());
        // Split on commas. When the header is missing or unnamed, the list holds a single empty
        // string.
        m_headerValues = QString::fromUtf8(header.constData(), header.size()).split(QLatin1Char(','));
    }
    // For every kind except Put, the returned text becomes the reason phrase (for example "OK"),
    // or empty after a time-out, so the body is read from m_replyText.
    if (pending->kind != Kind::Put)
        m_returnData = pending->timedOut ? QString() : reason;

    if (pending->receiverMode) {
        // In receiver mode no send frame waits on this record, so it is freed here.
        delete pending;
        // Delivered once the reply has finished signalling: the receiver may
        // open a modal box, during which this transport and its replies may be destroyed.
        const QString errorText = processErrorMessage(int(error));
        // Queued with this object as context, so if the object is destroyed before delivery the
        // call is dropped; the lambda works only on copied values.
        QMetaObject::invokeMethod(
            this,
            [this, error, body, errorText] {
                if (error == QNetworkReply::NoError)
                    emit onRequestFinished(body);
                else
                    emit onRequestFinishedWithErr(error, errorText);
            },
            Qt::QueuedConnection);
        return;
    }
    // Wakes the send call that waits on this request, which then frees the record and returns.
    if (pending->loop)
        pending->loop->quit();
}

QString HttpCommunication::processErrorMessage(int)
{
    // Every error code maps to the same upload message.
    return HTTP_Upload_ErrorMessage_Default;
}

void HttpCommunication::on_IgnoreSSLErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    // Only logs each certificate error; the request then fails with an SSL error.
    for (const QSslError &error : errors)
        TYO7_DEBUG() << "certificate refused for" << urlForLog(reply->url()) << error.errorString();
}

QString HttpCommunication::getHostName(QString url)
{
    url.remove(QStringLiteral("https://"));
    url.remove(QStringLiteral("http://"));
    return url.split(QLatin1Char('/')).value(0);
}

QString HttpCommunication::getCombinedRegistrationServerBase()
{
    QString host = clsGlobalSettingsXml::getNimboRegistrationServerHost();
    // Only a completely empty setting falls back; a value of spaces is used as it stands.
    if (host.isEmpty())
        host = defaultCombinedRegistrationServerHost;
    const QString scheme = clsGlobalSettingsXml::getIsNimboRegistrationServerSecure() ? QStringLiteral("https://")
                                                                                      : QStringLiteral("http://");
    return scheme + host;
}
