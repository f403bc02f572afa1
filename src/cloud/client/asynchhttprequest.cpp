/*
 * Sends one HTTP request at a time through a Qt network manager and hands back the reply text and
 * an error outcome. Each public overload stores its verb in m_method and then calls httpRequest or
 * httpRequestForInstructorRegistration, which send with whatever m_method holds, so that order
 * matters. The request goes out unsigned through setRequestBody, signed through signHttpRequest,
 * or plain through registrationRequest. Synchronous sends block in waitForReply's nested
 * QEventLoop until RequestFinished sees the reply in m_currentReply or the single-shot timer
 * fires. Asynchronous sends are recorded in m_detachedReplies and answered later by a signal,
 * while m_outcome and m_resp carry the result back through copyOutcome.
 */
#include "cloud/client/asynchhttprequest.h"

#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/requestsigner.h"
#include "cloud/client/secretfreetext.h"
#include "platform/loghandlers.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTime>
#include <QTimer>

const QString AsynchHttpRequest::ContentTypeHeaderName = QStringLiteral("Content-Type");
const QString AsynchHttpRequest::TextJsonContentTypeValue = QStringLiteral("text/json;charset=UTF-8");
const QString AsynchHttpRequest::ImageJpegContentTypeValue = QStringLiteral("image/jpeg");
const QString AsynchHttpRequest::http_ContentType_Default = QStringLiteral("application/x-www-form-urlencoded");

namespace {
// The values are stored as plain ints in m_method and passed back to send, so their numbers must
// match the cases there.
enum Method { Get = 0, Post = 1, Put = 2, Delete = 3 };

// Used as the error text with code 702 when the nested loop's exec returns -1, which Qt does when
// that loop is already running.
const QString kBusyText = QStringLiteral("QEventLoop::exec: instance has already called exec()");
const QString kTimedOutText = QStringLiteral("Network connection timed out");

// Wraps the wall-clock time in quotes for the log, for example "14:03:07.250" in double quotes.
QString timeOfDay()
{
    return QLatin1Char('"') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('"');
}

// Both the user id and the security key must be non-null. Otherwise httpRequest falls back to an
// unsigned send.
bool hasKeys(const Credentials &credentials)
{
    return !credentials.getUserId().isNull() && !credentials.getSecKey().isNull();
}
} // namespace

// The manager and the timer are children of this object. The loop has no parent, which is why the
// destructor deletes it by hand.
AsynchHttpRequest::AsynchHttpRequest(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_loop(new QEventLoop)
    , m_timer(new QTimer(this))
{
    // Registered so that ErrResp can travel in queued signal connections, as
    // on_courseRosterReceived does.
    qRegisterMetaType<ErrResp>("ErrResp");
    // Single-shot, so each wait gets exactly one time-out, and waitForReply restarts it every
    // time.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AsynchHttpRequest::asynchTimeouted);
    connect(m_manager, &QNetworkAccessManager::finished, this, &AsynchHttpRequest::RequestFinished);
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &AsynchHttpRequest::on_IgnoreSSLErrors);
}

AsynchHttpRequest::~AsynchHttpRequest()
{
    // The loop has no parent; the manager takes its replies with it, and
    // none of them may reach this half-destroyed object on the way.
    disconnect(m_manager, nullptr, this, nullptr);
    delete m_loop;
}

void AsynchHttpRequest::release(AsynchHttpRequest *exchange)
{
    if (!exchange)
        return;
    QThread *owner = exchange->thread();
    // On the owning thread a running wait (m_waitDepth above zero) still has m_loop->exec on the
    // stack, so an immediate delete would free the loop under it. The delete is deferred instead.
    if (owner == QThread::currentThread()) {
        if (exchange->m_waitDepth > 0)
            exchange->deleteLater();
        else
            delete exchange;
        return;
    }
    // There is no owner thread left to post a deferred delete to, so the object is deleted here.
    if (!owner) {
        delete exchange;
        return;
    }
    // The exchange, its manager and its replies belong to their own thread:
    // they go there, at the latest in that thread's own clean-up, which runs
    // its pending deferred deletes (the replies') as it ends. A thread that
    // counts as finished may still be inside that clean-up, so deleting here
    // at once would race it over the same replies.
    const QPointer<AsynchHttpRequest> pending(exchange);
    exchange->deleteLater();
    // A thread that is still running will process the deferred delete itself.
    if (!owner->isFinished())
        return;
    owner->wait();
    // Asked for only after its clean-up had passed: nothing there will run it.
    if (pending)
        delete pending.data();
}

// ---------------------------------------------------------------- overloads

QString AsynchHttpRequest::httpGetRequest(QNetworkRequest request, const Credentials *credentials,
                                          const QJsonObject *json, Callback *callback, const Type &type,
                                          IDelayAnimation *animation, bool flag, ErrResp &err, bool asynchronous,
                                          const QByteArray *rawBody)
{
    // Must come before httpRequest, which sends with the method already stored.
    m_method = Get;
    return httpRequest(request, credentials, json, callback, type, animation, flag, err, asynchronous, rawBody,
                       CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpGetRequest(QNetworkRequest request, const Credentials *credentials,
                                          const QJsonObject *json, Callback *callback, const Type &type,
                                          IDelayAnimation *animation, ErrResp &err, bool asynchronous,
                                          const QByteArray *rawBody)
{
    // Leaves m_method to the overload it calls.
    return httpGetRequest(request, credentials, json, callback, type, animation, false, err, asynchronous, rawBody);
}

QString AsynchHttpRequest::httpPostRequest(QNetworkRequest request, const Credentials *credentials,
                                           const QJsonObject *json, Callback *callback, const Type &type,
                                           IDelayAnimation *animation, bool flag, ErrResp &err, bool asynchronous,
                                           const QByteArray *)
{
    // The null raw body makes bodyBytes serialise the JSON, or send nothing when the JSON is null
    // or empty.
    m_method = Post;
    return httpRequest(request, credentials, json, callback, type, animation, flag, err, asynchronous, nullptr,
                       CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpPostRequest(QNetworkRequest request, const Credentials *credentials,
                                           const QJsonObject *json, Callback *callback, const Type &type,
                                           IDelayAnimation *animation, ErrResp &err, bool asynchronous,
                                           const QByteArray *rawBody)
{
    return httpPostRequest(request, credentials, json, callback, type, animation, false, err, asynchronous,
                           rawBody);
}

QString AsynchHttpRequest::httpPutRequest(QNetworkRequest request, const Credentials *credentials,
                                          const QJsonObject *json, Callback *callback, const Type &type,
                                          IDelayAnimation *animation, bool flag, ErrResp &err, bool asynchronous,
                                          const QByteArray *rawBody)
{
    // The asynchronous path never touches m_outcome before copyOutcome, so this reset is what the
    // caller receives. The overload below does not reset it.
    if (asynchronous)
        setOutcome(false, -1, QString());
    m_method = Put;
    return httpRequest(request, credentials, json, callback, type, animation, flag, err, asynchronous, rawBody,
                       CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpPutRequest(QNetworkRequest request, const Credentials *credentials,
                                          const QJsonObject *json, Callback *callback, const Type &type,
                                          IDelayAnimation *animation, ErrResp &err, bool asynchronous,
                                          const QByteArray *rawBody)
{
    m_method = Put;
    return httpRequest(request, credentials, json, callback, type, animation, false, err, asynchronous, rawBody,
                       CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpDeleteRequest(QNetworkRequest request, const Credentials *credentials,
                                             const QJsonObject *json, Callback *callback, const Type &type,
                                             IDelayAnimation *animation, bool flag, ErrResp &err,
                                             bool asynchronous, const QByteArray *rawBody, unsigned int timeoutMs)
{
    // The only overload that passes the caller's own time-out through.
    m_method = Delete;
    return httpRequest(request, credentials, json, callback, type, animation, flag, err, asynchronous, rawBody,
                       timeoutMs);
}

QString AsynchHttpRequest::httpDeleteRequest(QNetworkRequest request, const Credentials *credentials,
                                             const QJsonObject *json, Callback *callback, const Type &type,
                                             IDelayAnimation *animation, bool flag, ErrResp &err,
                                             const QByteArray *rawBody)
{
    // Always synchronous, whatever the caller wants.
    return httpDeleteRequest(request, credentials, json, callback, type, animation, flag, err, false, rawBody,
                             CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpDeleteRequest(QNetworkRequest request, const Credentials *credentials,
                                             const QJsonObject *json, Callback *callback, const Type &type,
                                             IDelayAnimation *animation, ErrResp &err, const QByteArray *)
{
    // Drops the raw body as well as the flag, so only the JSON can be sent.
    return httpDeleteRequest(request, credentials, json, callback, type, animation, false, err, false, nullptr,
                             CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpRequest(QNetworkRequest request, const Credentials *credentials,
                                       const QJsonObject *json, Callback *callback, const Type &type,
                                       IDelayAnimation *animation, ErrResp &err, bool asynchronous,
                                       const QByteArray *rawBody)
{
    // Does not set m_method: the verb left by the previous call is used.
    return httpRequest(request, credentials, json, callback, type, animation, false, err, asynchronous, rawBody,
                       CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpRequest(QNetworkRequest request, const Credentials *credentials,
                                       const QJsonObject *json, Callback *, const Type &, IDelayAnimation *, bool,
                                       ErrResp &err, bool asynchronous, const QByteArray *rawBody,
                                       unsigned int timeoutMs)
{
    // Cleared so that a path that sends nothing returns an empty text.
    m_resp.clear();
    // Any exception is only logged. err then receives whatever m_outcome holds at that moment,
    // which may come from an earlier exchange.
    try {
        // Null credentials send unsigned with the default time-out and ignore timeoutMs.
        // Credentials without keys send unsigned with timeoutMs, for example 3000 ms. Both
        // unsigned cases wait even when asynchronous is true.
        if (!credentials)
            setRequestBody(request, json, false, CloudTimeouts::requestMs());
        else if (!hasKeys(*credentials))
            setRequestBody(request, json, false, timeoutMs);
        else
            signHttpRequest(request, *credentials, json, asynchronous, rawBody, timeoutMs);
    } catch (...) {
        TYO7_DEBUG() << "request failed while it was built or sent";
    }
    copyOutcome(err);
    return m_resp;
}

QString AsynchHttpRequest::httpHeadRequest(QNetworkRequest request, const Credentials *, const QJsonObject *,
                                           Callback *, const Type &, IDelayAnimation *, bool, ErrResp &err)
{
    // Starts as a failure with code -1. Only the reply's arrival in RequestFinished or the
    // time-out (701) replaces it.
    setOutcome(true, -1, QString());
    m_resp.clear();
    QNetworkReply *reply = m_manager->head(request);
    waitForReply(reply, CloudTimeouts::requestMs(), false);
    copyOutcome(err);
    return m_resp;
}

QString AsynchHttpRequest::httpHeadRequest(QNetworkRequest request, const Credentials *, const QJsonObject *,
                                           Callback *, const Type &, IDelayAnimation *, bool, ErrResp &err, bool)
{
    setOutcome(true, -1, QString());
    m_resp.clear();
    // Marked Detached, so RequestFinished only schedules the reply's deletion, and the caller
    // always gets the failure set above.
    m_detachedReplies.insert(m_manager->head(request), ReplyKind::Detached);
    copyOutcome(err);
    return m_resp;
}

QString AsynchHttpRequest::httpGetRequestForInstructorRegistration(QNetworkRequest request,
                                                                   const Credentials *credentials,
                                                                   const QJsonObject *json, Callback *callback,
                                                                   const Type &type, IDelayAnimation *animation,
                                                                   bool flag, ErrResp &err, bool asynchronous,
                                                                   const QByteArray *rawBody)
{
    m_method = Get;
    return httpRequestForInstructorRegistration(request, credentials, json, callback, type, animation, flag, err,
                                                asynchronous, rawBody, CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpPutRequestForInstructorRegistration(QNetworkRequest request,
                                                                   const Credentials *credentials,
                                                                   const QJsonObject *json, Callback *callback,
                                                                   const Type &type, IDelayAnimation *animation,
                                                                   bool flag, ErrResp &err, bool asynchronous,
                                                                   const QByteArray *rawBody)
{
    // Like the signed PUT, an asynchronous send leaves this reset as the reported outcome.
    if (asynchronous)
        setOutcome(false, -1, QString());
    m_method = Put;
    return httpRequestForInstructorRegistration(request, credentials, json, callback, type, animation, flag, err,
                                                asynchronous, rawBody, CloudTimeouts::requestMs());
}

QString AsynchHttpRequest::httpPostRequestForInstructorRegistration(QNetworkRequest request,
                                                                    const Credentials *credentials,
                                                                    const QJsonObject *json, Callback *callback,
                                                                    const Type &type, IDelayAnimation *animation,
                                                                    bool flag, ErrResp &err, bool asynchronous,
                                                                    const QByteArray *rawBody)
{
    // Same reset for asynchronous POST; the registration GET has none.
    if (asynchronous)
        setOutcome(false, -1, QString());
    m_method = Post;
    return httpRequestForInstructorRegistration(request, credentials, json, callback, type, animation, flag, err,
                                                asynchronous, rawBody, CloudTimeouts::requestMs());
}

// The credentials are ignored: no Date, Content-MD5 or Authorization header is added.
QString AsynchHttpRequest::httpRequestForInstructorRegistration(QNetworkRequest request, const Credentials *,
                                                                const QJsonObject *json, Callback *, const Type &,
                                                                IDelayAnimation *, bool, ErrResp &err,
                                                                bool asynchronous, const QByteArray *rawBody,
                                                                unsigned int timeoutMs)
{
    m_resp.clear();
    try {
        registrationRequest(request, json, asynchronous, rawBody, timeoutMs);
    } catch (...) {
        TYO7_DEBUG() << "registration request failed while it was built or sent";
    }
    copyOutcome(err);
    return m_resp;
}

// ---------------------------------------------------------------- sending

QByteArray AsynchHttpRequest::bodyBytes(const QJsonObject *json, const QByteArray *rawBody)
{
    // A raw body wins over the JSON. A null or empty object gives an empty body, so {} sends no
    // bytes at all rather than braces.
    if (rawBody)
        return *rawBody;
    if (!json || json->isEmpty())
        return QByteArray();
    return QJsonDocument(*json).toJson();
}

QNetworkReply *AsynchHttpRequest::send(const QNetworkRequest &request, int method, const QByteArray &body)
{
    // GET ignores the body and DELETE sends none. An unknown method returns null, and callers then
    // return an empty text without waiting.
    switch (method) {
    case Get:
        return m_manager->get(request);
    case Post:
        return m_manager->post(request, body);
    case Put:
        return m_manager->put(request, body);
    case Delete:
        return m_manager->deleteResource(request);
    default:
        return nullptr;
    }
}

QString AsynchHttpRequest::setRequestBody(QNetworkRequest request, const QJsonObject *json, bool,
                                          unsigned int timeoutMs)
{
    m_resp.clear();
    // Without JSON nothing is sent at all, even for a GET.
    if (!json)
        return m_resp;
    // Unlike bodyBytes, an empty object is still serialised and sent.
    const QByteArray body = QJsonDocument(*json).toJson();
    // Any method outside the four known values becomes PUT, so send never returns null here; for
    // example 7 is sent as PUT.
    const int method = (m_method == Get || m_method == Post || m_method == Delete) ? m_method : Put;
    TYO7_DEBUG() << "unsigned" << RequestSigner::methodName(method) << request.url().toString();
    QNetworkReply *reply = send(request, method, body);
    // No busy retry on the unsigned path.
    waitForReply(reply, static_cast<int>(timeoutMs), false);
    return m_resp;
}

QString AsynchHttpRequest::signHttpRequest(QNetworkRequest request, const Credentials &credentials,
                                           const QJsonObject *json, bool asynchronous, const QByteArray *rawBody,
                                           unsigned int timeoutMs)
{
    m_asynchronous = asynchronous;
    // The signing key is the security key's 16 RFC 4122 bytes.
    const QByteArray key = credentials.getSecKey().toRfc4122();
    const QByteArray body = bodyBytes(json, rawBody);
    const QString date = RequestSigner::dateText(CloudTimeouts::nowUtc());
    const QString method = RequestSigner::methodName(m_method);
    // A caller's own Content-Type is signed only up to its first NUL byte, so "image/jpeg"
    // followed by a NUL and more bytes signs as "image/jpeg". The header itself is sent unchanged.
    const bool ownContentType = request.hasRawHeader(ContentTypeHeaderName.toLatin1());
    QString contentType = TextJsonContentTypeValue;
    if (ownContentType) {
        const QByteArray raw = request.rawHeader(ContentTypeHeaderName.toLatin1());
        contentType = QString::fromUtf8(raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0')));
    }
    // The digest always enters the string to sign, even for an empty body.
    const QString digest = RequestSigner::bodyDigest(body);
    const QByteArray toSign = RequestSigner::stringToSign(method, digest, contentType, body.size(), date);
    const QString signature = RequestSigner::signature(toSign, key);

    // The Content-MD5 header is added only when there are bytes to hash.
    if (!body.isEmpty())
        request.setRawHeader("Content-MD5", digest.toLatin1());
    // The default is set only when the caller gave none, so it matches the text that was signed.
    if (!ownContentType)
        request.setRawHeader(ContentTypeHeaderName.toLatin1(), TextJsonContentTypeValue.toLatin1());
    // Must carry the same text that went into the signature.
    request.setRawHeader("Date", date.toLatin1());
    request.setRawHeader("Authorization",
                         RequestSigner::authorization(credentials.getUserId().toRfc4122(), signature));

    TYO7_DEBUG() << "signed" << method << request.url().toString() << "body bytes:" << body.size();
    // Sends with the raw m_method. An unknown value therefore sends nothing and returns the empty
    // text cleared in httpRequest.
    QNetworkReply *reply = send(request, m_method, body);
    if (!reply)
        return m_resp;
    if (asynchronous) {
        // Returns at once with an empty text. RequestFinished later announces the reply through
        // on_courseRosterReceived.
        m_detachedReplies.insert(reply, ReplyKind::Asynchronous);
        return m_resp;
    }
    // Only the signed and registration paths retry when the loop is busy.
    waitForReply(reply, static_cast<int>(timeoutMs), true);
    return m_resp;
}

QString AsynchHttpRequest::registrationRequest(QNetworkRequest request, const QJsonObject *json,
                                               bool asynchronous, const QByteArray *rawBody, unsigned int timeoutMs)
{
    m_asynchronous = asynchronous;
    m_resp.clear();
    const QByteArray body = bodyBytes(json, rawBody);
    // Only a default Content-Type is added; the caller's own is left as it is.
    if (!request.hasRawHeader(ContentTypeHeaderName.toLatin1()))
        request.setRawHeader(ContentTypeHeaderName.toLatin1(), TextJsonContentTypeValue.toLatin1());
    TYO7_DEBUG() << "registration" << RequestSigner::methodName(m_method) << request.url().toString();
    QNetworkReply *reply = send(request, m_method, body);
    if (!reply)
        return m_resp;
    if (asynchronous) {
        m_detachedReplies.insert(reply, ReplyKind::Asynchronous);
        return m_resp;
    }
    waitForReply(reply, static_cast<int>(timeoutMs), true);
    return m_resp;
}

// ---------------------------------------------------------------- waiting

void AsynchHttpRequest::waitForReply(QNetworkReply *reply, int timeoutMs, bool retryWhenBusy)
{
    // A null reply leaves the outcome and m_resp as they were.
    if (!reply)
        return;
    // Windows opened during the wait (a modal dialog's own loop) may finish
    // the reply and delete it before this wait resumes.
    const QPointer<QNetworkReply> alive(reply);
    // RequestFinished recognises the reply this wait belongs to only through this pointer.
    m_currentReply = reply;
    // The depth of nested waits, read by release and by RequestFinished.
    ++m_waitDepth;
    m_timer->start(timeoutMs);
    // RequestFinished and asynchTimeouted both end the loop with 0. A result of -1 means m_loop is
    // already running further up the stack.
    const int result = m_loop->exec();
    if (result == -1 && retryWhenBusy) {
        setOutcome(true, 702, kBusyText);
        // Ends the wait already running further up as soon as control returns to it.
        m_loop->quit();
        TYO7_DEBUG() << "elapsedTimer: started at " + timeOfDay();
        // Spins without processing events, so no reply or timer can be handled during the hold.
        holdThread(CloudTimeouts::retryHoldMs());
        TYO7_DEBUG() << "elapsedTimer: 2000ms passed at " + timeOfDay();
        m_loop->exec();
    }
    m_timer->stop();
    --m_waitDepth;
    // A nested wait may have installed its own reply meanwhile, and that one is left alone.
    if (m_currentReply == reply)
        m_currentReply = nullptr;
    // Its finished signal then reaches RequestFinished as neither current nor registered, so it is
    // only scheduled for deletion.
    if (alive && !alive->isFinished()) {
        // Nobody waits for it any more: its late reply must not end a later wait.
        alive->abort();
    }
}

// A busy loop: the thread does nothing else until the time has passed.
void AsynchHttpRequest::holdThread(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
    }
}

void AsynchHttpRequest::asynchTimeouted()
{
    // The code 701 then reaches the caller through copyOutcome. exit(0) keeps waitForReply out of
    // its busy branch.
    setOutcome(true, 701, kTimedOutText);
    m_loop->exit(0);
}

// ---------------------------------------------------------------- replies

QString AsynchHttpRequest::replyText(QNetworkReply *reply)
{
    // Reads the body once: readAll consumes it, so each path calls this only once per reply.
    const QByteArray body = reply->readAll();
    const int nul = body.indexOf('\0');
    // The text stops at the first NUL, so "ok" followed by a NUL and more bytes gives "ok".
    return QString::fromUtf8(body.constData(), nul < 0 ? body.size() : nul);
}

ErrResp AsynchHttpRequest::replyOutcome(QNetworkReply *reply)
{
    ErrResp outcome;
    outcome.bErr = reply->error() != QNetworkReply::NoError;
    // On failure the code is the QNetworkReply::NetworkError number, for example 203 for
    // ContentNotFoundError. On success it is -1.
    outcome.errCode = outcome.bErr ? static_cast<int>(reply->error()) : -1;
    outcome.errStr = outcome.bErr ? reply->errorString() : QString();
    return outcome;
}

void AsynchHttpRequest::RequestFinished(QNetworkReply *reply)
{
    // Every path below frees the reply, including ignored and aborted ones.
    reply->deleteLater();
    // Needed because take returns a default ReplyKind, which is Asynchronous, for an absent key.
    // Without this check an unknown reply would look asynchronous.
    const bool known = m_detachedReplies.contains(reply);
    const ReplyKind kind = m_detachedReplies.take(reply);
    // The reply of the running wait fills the outcome, the text and the headers, then ends that
    // wait.
    if (reply == m_currentReply) {
        const ErrResp outcome = replyOutcome(reply);
        setOutcome(outcome.bErr, outcome.errCode, outcome.errStr);
        m_resp = replyText(reply);
        m_receiveBuffer = m_resp;
        m_outcome.appErrDesc = m_resp;
        m_currentReplyHeaders = reply->rawHeaderPairs();
        m_currentReply = nullptr;
        m_loop->exit(0);
        return;
    }
    if (!known || kind == ReplyKind::Detached)
        return; // abandoned by its wait, or nobody asked for it
    const ErrResp outcome = replyOutcome(reply);
    const QString text = replyText(reply);
    // While any wait is running, a late asynchronous or form reply must not overwrite the result
    // that wait will return.
    if (m_waitDepth == 0) {
        setOutcome(outcome.bErr, outcome.errCode, outcome.errStr);
        m_resp = text;
        m_receiveBuffer = text;
        m_outcome.appErrDesc = text;
    }
    if (kind == ReplyKind::Asynchronous) {
        emitRequestFinishedSignal(reply->request().url().toString(), text, outcome);
        return;
    }
    // Reaches only FormUpload replies. An error with an empty body is reported with the network
    // error text instead.
    if (outcome.bErr)
        emit onRequestFinishedWithErr(reply->error(), text.isEmpty() ? outcome.errStr : text);
    else
        emit onRequestFinished(text);
}

void AsynchHttpRequest::emitRequestFinishedSignal(const QString &url, const QString &text, const ErrResp &outcome)
{
    TYO7_DEBUG() << url;
    // URLs containing "/question/" or "/attachment/" are only logged, for example
    // ".../course/12/question/3".
    if (url.contains(QLatin1String("/question/")) || url.contains(QLatin1String("/attachment/")))
        return;
    // The reply text is logged only through SecretFreeText::forLog.
    TYO7_DEBUG() << "emit (on_courseRosterReceived()) with m_resp=" + QLatin1Char('"')
                        + SecretFreeText::forLog(text) + QLatin1Char('"');
    // Only the three outcome fields are passed on; appErrDesc is always sent empty.
    ErrResp announced;
    announced.bErr = outcome.bErr;
    announced.errCode = outcome.errCode;
    announced.errStr = outcome.errStr;
    announced.appErrDesc.clear();
    emit on_courseRosterReceived(text, announced);
}

void AsynchHttpRequest::on_IgnoreSSLErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    // Certificate errors end the exchange; they are only written down here.
    for (const QSslError &error : errors)
        TYO7_DEBUG() << "TLS error for" << (reply ? reply->url().host() : QString()) << error.errorString();
}

// Its body is empty, so it sets no error aside for any reply.
void AsynchHttpRequest::ignoreSslErrors(const QList<QSslError> &)
{
}

// Sets only the failure flag, code and text; appErrDesc and appErrCode keep what they held.
void AsynchHttpRequest::setOutcome(bool failed, int code, const QString &text)
{
    m_outcome.bErr = failed;
    m_outcome.errCode = code;
    m_outcome.errStr = text;
}

// The caller's appErrDesc and appErrCode are left untouched. The reply text reaches the caller
// only as the return value.
void AsynchHttpRequest::copyOutcome(ErrResp &err) const
{
    err.bErr = m_outcome.bErr;
    err.errCode = m_outcome.errCode;
    err.errStr = m_outcome.errStr;
}
