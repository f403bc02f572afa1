/*
 * Runs one request at a time over a WebSocket and blocks the caller on a private event loop until
 * that request ends. A request clears the reply text, builds a body (signed when the credentials
 * carry both a user ID and a secret key), stores it as the pending message, and sends it either at
 * once or from the connected slot. The reply, error, disconnect, read-end and time-out slots each
 * end the wait. The outcome those slots record in m_outcome is then copied into the caller's
 * ErrResp, and the reply text is returned. If open was never called, no slot but the time-out can
 * end the wait.
 */
#include "cloud/client/websocket.h"

#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/requestsigner.h"
#include "platform/loghandlers.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

const QString WebSocket::ContentTypeHeaderName = QStringLiteral("Content-Type");
const QString WebSocket::TextJsonContentTypeValue = QStringLiteral("text/json;charset=UTF-8");
const QString WebSocket::ImageJpegContentTypeValue = QStringLiteral("image/jpeg");

// The socket is a member, not a child. The event loop has no parent, so the destructor deletes it
// by hand. The timer is a child and is deleted with this object.
WebSocket::WebSocket(QObject *parent)
    : QObject(parent)
    , m_socket(QString(), QWebSocketProtocol::Version13)
    , m_loop(new QEventLoop)
    , m_timer(new QTimer(this))
{
    // Single-shot, so each wait gets at most one time-out, which asynchTimeouted records as error
    // 701.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &WebSocket::asynchTimeouted);
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, &WebSocket::webSocketBinaryMessageReceived);
    connect(&m_socket, &QWebSocket::connected, this, &WebSocket::webSocketConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &WebSocket::webSocketDisconnected);
    connect(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &WebSocket::webSocketError);
    connect(&m_socket, &QWebSocket::readChannelFinished, this, &WebSocket::webSocketReadChannelFinished);
    // Only the logging slot is attached here; ignoreSslErrors is not connected to the socket.
    connect(&m_socket, &QWebSocket::sslErrors, this, &WebSocket::on_IgnoreSSLErrors);
}

WebSocket::~WebSocket()
{
    // The socket closes as it goes and must not reach a slot of a half-destroyed object.
    disconnect(&m_socket, nullptr, this, nullptr);
    delete m_loop;
}

void WebSocket::open(const QUrl &url)
{
    m_socket.open(url);
}

QString WebSocket::webSocketGetRequest(QNetworkRequest request, const Credentials *credentials,
                                       const QJsonObject *json, Callback *callback, const Type &type,
                                       IDelayAnimation *animation, ErrResp &err, bool flag,
                                       const QByteArray *rawBody)
{
    // Both overloads reset the method index to 0 before forwarding, and signWebSocketRequest
    // passes that index to RequestSigner::methodName. This overload forwards false where the other
    // forwards flag1.
    m_method = 0;
    return webSocketRequest(request, credentials, json, callback, type, animation, false, err, flag, rawBody);
}

QString WebSocket::webSocketGetRequest(QNetworkRequest request, const Credentials *credentials,
                                       const QJsonObject *json, Callback *callback, const Type &type,
                                       IDelayAnimation *animation, bool flag1, ErrResp &err, bool flag2,
                                       const QByteArray *rawBody)
{
    m_method = 0;
    return webSocketRequest(request, credentials, json, callback, type, animation, flag1, err, flag2, rawBody);
}

QString WebSocket::webSocketRequest(QNetworkRequest request, const Credentials *credentials,
                                    const QJsonObject *json, Callback *, const Type &, IDelayAnimation *, bool,
                                    ErrResp &err, bool, const QByteArray *rawBody)
{
    // Callback, type, animation and both flags are accepted but unused; only the credentials, the
    // JSON and the raw body shape the request.
    m_replyText.clear();
    try {
        // Signing needs both a user ID and a secret key. With either one null, or with no
        // credentials, only the JSON is sent, unsigned, and any raw body is dropped.
        if (credentials && !credentials->getUserId().isNull() && !credentials->getSecKey().isNull())
            signWebSocketRequest(request, *credentials, json, rawBody);
        else
            setRequestBody(request, json);
    } catch (...) {
        // A throw while building or waiting is only logged; the method still copies m_outcome and
        // returns m_replyText.
        TYO7_DEBUG() << "WebSocket request failed while it was built";
    }
    // Only a received message, a socket error or the time-out writes m_outcome. A request that
    // ends by disconnect or read-end, or that sends nothing, therefore reports the outcome
    // recorded last. appErrDesc is not copied.
    err.bErr = m_outcome.bErr;
    err.errCode = m_outcome.errCode;
    err.errStr = m_outcome.errStr;
    return m_replyText;
}

QString WebSocket::signWebSocketRequest(QNetworkRequest request, const Credentials &credentials,
                                        const QJsonObject *json, const QByteArray *rawBody)
{
    // A raw body wins over the JSON, and an empty JSON object gives an empty body. toJson uses the
    // indented format, so {"a":1} becomes 15 bytes and 15 is the size that gets signed.
    QByteArray body;
    if (rawBody)
        body = *rawBody;
    else if (json && !json->isEmpty())
        body = QJsonDocument(*json).toJson();
    const QString date = RequestSigner::dateText(CloudTimeouts::nowUtc());
    // A Content-Type already on the request is what gets signed; otherwise text/json is signed and
    // set.
    const bool ownContentType = request.hasRawHeader(ContentTypeHeaderName.toLatin1());
    const QString contentType = ownContentType ? QString::fromUtf8(request.rawHeader(ContentTypeHeaderName.toLatin1()))
                                               : TextJsonContentTypeValue;
    // The channel signs no body digest.
    const QByteArray toSign =
        RequestSigner::stringToSign(RequestSigner::methodName(m_method), QString(), contentType, body.size(), date);
    // The secret key's 16 RFC 4122 bytes are the signing key; the user ID's bytes go into the
    // Authorization value.
    const QString signature = RequestSigner::signature(toSign, credentials.getSecKey().toRfc4122());
    // The connection is opened with a URL alone, so these headers stay here.
    if (!ownContentType)
        request.setRawHeader(ContentTypeHeaderName.toLatin1(), TextJsonContentTypeValue.toLatin1());
    request.setRawHeader("Date", date.toLatin1());
    request.setRawHeader("Authorization",
                         RequestSigner::authorization(credentials.getUserId().toRfc4122(), signature));
    // The body becomes the pending message before the wait, so the connected slot can send it if
    // the connection comes up during the wait.
    m_pendingMessage = body;
    sendPendingAndWait();
    return m_replyText;
}

QString WebSocket::setRequestBody(QNetworkRequest, const QJsonObject *json)
{
    m_replyText.clear();
    // Without JSON nothing is sent and there is no wait, so the call returns an empty reply at
    // once.
    if (!json)
        return m_replyText;
    m_pendingMessage = QJsonDocument(*json).toJson();
    sendPendingAndWait();
    return m_replyText;
}

void WebSocket::sendPendingAndWait()
{
    // A connection that is already up has reported it before this request
    // began, so the message goes out now instead of waiting for a report.
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.sendBinaryMessage(m_pendingMessage);
    // The time-out counts from after any immediate send. exec blocks until a slot calls exit.
    // Stopping the timer afterwards keeps a late time-out from recording error 701 once the
    // request is over.
    m_timer->start(CloudTimeouts::webSocketMs());
    m_loop->exec();
    m_timer->stop();
}

void WebSocket::webSocketConnected()
{
    // A request started while the socket was still connecting gets its message out here.
    m_socket.sendBinaryMessage(m_pendingMessage);
}

void WebSocket::webSocketBinaryMessageReceived(const QByteArray &message)
{
    // A reply counts as success with code -1. The text ends at the first NUL byte, so the bytes o,
    // k, NUL, x give "ok"; with no NUL, the whole message is decoded as UTF-8.
    setOutcome(false, -1, QString());
    const int nul = message.indexOf('\0');
    const QString text = QString::fromUtf8(message.constData(), nul < 0 ? message.size() : nul);
    m_receiveBuffer = text;
    m_replyText = text;
    m_outcome.appErrDesc = text;
    m_loop->exit(0);
}

void WebSocket::webSocketDisconnected()
{
    // Ends the wait without setting an outcome, so the reply text stays empty.
    m_loop->exit(0);
}

void WebSocket::webSocketError(QAbstractSocket::SocketError error)
{
    setOutcome(true, static_cast<int>(error), QString());
    // The socket error's enum value becomes the code, and the text is empty.
    m_loop->exit(0);
}

void WebSocket::webSocketReadChannelFinished()
{
    m_loop->exit(0);
}

void WebSocket::on_IgnoreSSLErrors(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors)
        TYO7_DEBUG() << "WebSocket TLS error" << error.errorString();
}

// Does nothing, and the constructor does not connect it to the socket.
void WebSocket::ignoreSslErrors(const QList<QSslError> &)
{
}

void WebSocket::asynchTimeouted()
{
    // Fires only if no other slot ended the wait within the time-out.
    setOutcome(true, 701, QStringLiteral("Network connection timed out"));
    m_loop->exit(0);
}

void WebSocket::setOutcome(bool failed, int code, const QString &text)
{
    // appErrDesc is left as it was; only the reply slot sets it.
    m_outcome.bErr = failed;
    m_outcome.errCode = code;
    m_outcome.errStr = text;
}
