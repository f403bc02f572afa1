#pragma once

#include "core/errresp.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslError>
#include <QString>

class Callback;
class Credentials;
class IDelayAnimation;
class QEventLoop;
class QNetworkAccessManager;
class QTimer;
class Type;

// One HTTP exchange of the cloud service client. A request of a signed-in
// account is signed with its user id and security key; the calling thread
// waits in a nested event loop until the reply or the time-out, unless the
// caller asks for an asynchronous send, whose reply is announced through
// on_courseRosterReceived. Each wait is tied to its own reply: a late reply
// of an earlier, abandoned request never ends or fills a later wait, and a
// request whose wait ends without its reply is aborted. The object belongs
// to the thread that created it and serves one request at a time.
class AsynchHttpRequest final : public QObject
{
    Q_OBJECT
public:
    static const QString ContentTypeHeaderName;
    static const QString TextJsonContentTypeValue;
    static const QString ImageJpegContentTypeValue;
    static const QString http_ContentType_Default;
    static constexpr int HTTP_REQ_TIMEOUT_VALUE = 10000;
    static constexpr int HTTP_REQ_TIMEOUT_VALUE_INSTRUCTOR_REGISTRATION = 10000;
    static constexpr int HTTP_STATUS_CODE_200_OK = 200;
    static constexpr int HTTP_STATUS_CODE_204_NO_CONTENT = 204;
    static constexpr int HTTP_STATUS_CODE_504_GATEWAY_TIMEOUT = 504;

    explicit AsynchHttpRequest(QObject *parent = nullptr);
    ~AsynchHttpRequest() override;

    // --- signed requests (unsigned while the account holds no keys) ---
    QString httpGetRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                           Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                           ErrResp &err, bool asynchronous, const QByteArray *rawBody);
    QString httpGetRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                           Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                           bool asynchronous, const QByteArray *rawBody);
    // A POST always sends the JSON text; the raw body is not used.
    QString httpPostRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                            Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                            ErrResp &err, bool asynchronous, const QByteArray *rawBody);
    QString httpPostRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                            Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                            bool asynchronous, const QByteArray *rawBody);
    // An asynchronous PUT reports success at once (bErr false, errCode -1).
    QString httpPutRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                           Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                           ErrResp &err, bool asynchronous, const QByteArray *rawBody);
    QString httpPutRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                           Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                           bool asynchronous, const QByteArray *rawBody);
    QString httpDeleteRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                              Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                              ErrResp &err, bool asynchronous, const QByteArray *rawBody, unsigned int timeoutMs);
    QString httpDeleteRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                              Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                              ErrResp &err, const QByteArray *rawBody);
    QString httpDeleteRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                              Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                              const QByteArray *rawBody);
    // Sends with the method the object holds.
    QString httpRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                        Callback *callback, const Type &type, IDelayAnimation *animation, ErrResp &err,
                        bool asynchronous, const QByteArray *rawBody);
    QString httpRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                        Callback *callback, const Type &type, IDelayAnimation *animation, bool flag, ErrResp &err,
                        bool asynchronous, const QByteArray *rawBody, unsigned int timeoutMs);

    // --- HEAD, always unsigned and without body ---
    QString httpHeadRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                            Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                            ErrResp &err);
    // Returns at once; its caller always sees the failure it starts with.
    QString httpHeadRequest(QNetworkRequest request, const Credentials *credentials, const QJsonObject *json,
                            Callback *callback, const Type &type, IDelayAnimation *animation, bool flag,
                            ErrResp &err, bool dontWait);

    // --- the instructor-registration service: never signed ---
    QString httpGetRequestForInstructorRegistration(QNetworkRequest request, const Credentials *credentials,
                                                    const QJsonObject *json, Callback *callback, const Type &type,
                                                    IDelayAnimation *animation, bool flag, ErrResp &err,
                                                    bool asynchronous, const QByteArray *rawBody);
    QString httpPutRequestForInstructorRegistration(QNetworkRequest request, const Credentials *credentials,
                                                    const QJsonObject *json, Callback *callback, const Type &type,
                                                    IDelayAnimation *animation, bool flag, ErrResp &err,
                                                    bool asynchronous, const QByteArray *rawBody);
    QString httpPostRequestForInstructorRegistration(QNetworkRequest request, const Credentials *credentials,
                                                     const QJsonObject *json, Callback *callback, const Type &type,
                                                     IDelayAnimation *animation, bool flag, ErrResp &err,
                                                     bool asynchronous, const QByteArray *rawBody);
    QString httpRequestForInstructorRegistration(QNetworkRequest request, const Credentials *credentials,
                                                 const QJsonObject *json, Callback *callback, const Type &type,
                                                 IDelayAnimation *animation, bool flag, ErrResp &err,
                                                 bool asynchronous, const QByteArray *rawBody,
                                                 unsigned int timeoutMs);

    // --- plain helpers of the LMS connectors ---
    // Returns the reply body on success, the HTTP reason phrase on failure.
    QString postSoap(QString url, QString soapText);
    // Form upload by PUT; returns "504" at once. The connector hears the
    // outcome through requestFinished / requestFinishedWithErr.
    QString put(QString url, QString bearerToken, QMap<QString, QString> formFields, QString contentType,
                QObject *connector, QString bodyText);
    // Form upload by POST; waits (and returns as postSoap) only without a connector.
    QString post(QString url, QMap<QString, QString> formFields, QString contentType, QObject *connector,
                 QString bodyText);
    // GET; keeps the named response header's comma-separated values.
    QString get(QString url, QString contentType, QString responseHeaderName);
    QString get(QString url, QMap<QString, QString> headers);
    // The host (with any port) of a URL; a text without scheme and "/" comes back whole.
    static QString getHostName(QString url);

    // The outcome of the last exchange; appErrCode holds the HTTP status and
    // appErrDesc the last reply text after a plain helper.
    ErrResp getOutcome() const { return m_outcome; }
    QList<QString> getHeaderValues() const { return m_headerValues; }
    int getMethod() const { return m_method; }
    // Releases an exchange made on some thread: at once on its own thread
    // (later when it is waiting further up), else by a deferred delete on its
    // owner thread, which runs at the latest as that thread ends. When that
    // thread is already ending, waits for it to end and deletes what its
    // clean-up did not.
    static void release(AsynchHttpRequest *exchange);
    void setMethod(int method) { m_method = method; }

signals:
    void onRequestFinished(QString reply);
    void onRequestFinishedWithErr(QNetworkReply::NetworkError error, QString reply);
    void on_courseRosterReceived(QString reply, ErrResp err);

public slots:
    void RequestFinished(QNetworkReply *reply);
    void replyFinished();
    void replyError(QNetworkReply::NetworkError error);
    void on_metadataChanged();
    // Certificate errors are logged; the exchange never goes on despite them.
    void on_IgnoreSSLErrors(QNetworkReply *reply, QList<QSslError> errors);
    void ignoreSslErrors(const QList<QSslError> &errors);
    void asynchTimeouted();

private:
    enum class ReplyKind { Asynchronous, FormUpload, Detached };

    QString signHttpRequest(QNetworkRequest request, const Credentials &credentials, const QJsonObject *json,
                            bool asynchronous, const QByteArray *rawBody, unsigned int timeoutMs);
    QString setRequestBody(QNetworkRequest request, const QJsonObject *json, bool unused, unsigned int timeoutMs);
    QString registrationRequest(QNetworkRequest request, const QJsonObject *json, bool asynchronous,
                                const QByteArray *rawBody, unsigned int timeoutMs);
    void emitRequestFinishedSignal(const QString &url, const QString &text, const ErrResp &outcome);

    static QByteArray bodyBytes(const QJsonObject *json, const QByteArray *rawBody);
    QNetworkReply *send(const QNetworkRequest &request, int method, const QByteArray &body);
    // Waits for this reply; aborts it when the wait ends without it.
    void waitForReply(QNetworkReply *reply, int timeoutMs, bool retryWhenBusy);
    void holdThread(int milliseconds);
    void setOutcome(bool failed, int code, const QString &text);
    void copyOutcome(ErrResp &err) const;
    static QString replyText(QNetworkReply *reply);
    static ErrResp replyOutcome(QNetworkReply *reply);
    bool buildFormRequest(QNetworkRequest &request, const QMap<QString, QString> &formFields,
                          const QString &bodyText, QByteArray &body);
    void connectConnector(QObject *connector);
    void waitForPlainReply(QNetworkReply *reply);
    void refuse(const QString &why);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QObject> m_connector;
    QString m_receiveBuffer;
    QString m_resp;
    ErrResp m_outcome;
    QList<QString> m_headerValues;
    int m_method = 0;
    bool m_asynchronous = false;
    QEventLoop *m_loop = nullptr;
    QNetworkReply *m_currentReply = nullptr;
    QNetworkReply *m_plainReply = nullptr;
    QList<QPair<QByteArray, QByteArray>> m_currentReplyHeaders;
    QTimer *m_timer = nullptr;
    QHash<QNetworkReply *, ReplyKind> m_detachedReplies;
    int m_waitDepth = 0;
};
