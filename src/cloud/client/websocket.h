#pragma once

#include "core/errresp.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUuid>
#include <QWebSocket>

class Callback;
class Credentials;
class IDelayAnimation;
class QEventLoop;
class QTimer;
class Type;

// One request to the cloud service over a WebSocket connection: the body
// is sent as one binary message (at once when the connection is up, else
// as soon as it is), and the caller waits until one binary message comes
// back, the connection fails or closes, or the time-out passes (three
// minutes). Certificate errors fail the connection. The cloud requests go
// over HTTPS; nothing in the application opens this channel.
class WebSocket final : public QObject
{
    Q_OBJECT
public:
    static const QString ContentTypeHeaderName;
    static const QString TextJsonContentTypeValue;
    static const QString ImageJpegContentTypeValue;

    explicit WebSocket(QObject *parent = nullptr);
    ~WebSocket() override;

    int getStatus() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    QString getMethod() const { return m_methodName; }
    void setMethod(const QString &method) { m_methodName = method; }
    QUuid getRequestId() const { return m_requestId; }
    void setRequestId(const QUuid &id) { m_requestId = id; }
    QString getContentType() const { return m_contentType; }
    void setContentType(QString type) { m_contentType = type; }
    QJsonArray getResource() const { return m_resource; }
    void setResource(const QJsonArray &resource) { m_resource = resource; }

    // Starts opening the connection and returns at once.
    void open(const QUrl &url);

    QString webSocketGetRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                                Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                                bool flag, const QByteArray *rawBody);
    QString webSocketGetRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                                Callback *callback, const Type &type, IDelayAnimation *animation, bool flag1,
                                ErrResp &err, bool flag2, const QByteArray *rawBody);
    QString webSocketRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                             Callback *callback, const Type &type, IDelayAnimation *animation, bool flag1,
                             ErrResp &err, bool flag2, const QByteArray *rawBody);

public slots:
    void webSocketBinaryMessageReceived(const QByteArray &message);
    void webSocketConnected();
    void webSocketDisconnected();
    void webSocketError(QAbstractSocket::SocketError error);
    void webSocketReadChannelFinished();
    // Certificate errors are logged; the connection then fails.
    void on_IgnoreSSLErrors(const QList<QSslError> &errors);
    void ignoreSslErrors(const QList<QSslError> &errors);
    void asynchTimeouted();

private:
    QString signWebSocketRequest(QNetworkRequest request, const Credentials &credentials, const QJsonObject *json,
                                 const QByteArray *rawBody);
    QString setRequestBody(QNetworkRequest request, const QJsonObject *json);
    void sendPendingAndWait();
    void setOutcome(bool failed, int code, const QString &text);

    QWebSocket m_socket;
    int m_status = 0;
    QString m_methodName;
    QUuid m_requestId;
    QString m_contentType;
    QJsonArray m_resource;
    QByteArray m_pendingMessage;
    QString m_receiveBuffer;
    QString m_replyText;
    ErrResp m_outcome;
    int m_method = 0;
    QEventLoop *m_loop = nullptr;
    QTimer *m_timer = nullptr;
};
