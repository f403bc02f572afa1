#pragma once

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QStringList>

class LMSIntegrator;
class QNetworkAccessManager;
class QNetworkRequest;

// The HTTP client of the LMS connectors. A request that names a connector
// returns at once and its outcome reaches that connector's slots
// requestFinished / requestFinishedWithErr; a request without one waits on
// its own event loop until its own reply is complete (other events go on
// meanwhile) and the caller then reads m_statusCode, m_replyText and the
// returned text. Every request ends at the latest after the transfer time-out
// without data; it then counts as a request without HTTP reply (status 0,
// empty reason phrase). Certificates are always verified.
class HttpCommunication : public QObject
{
    Q_OBJECT
public:
    explicit HttpCommunication(QObject *parent = nullptr);
    ~HttpCommunication() override;

    // Form post: `rawBody` when it is not blank, else the percent-encoded form
    // of `fields` in key order.
    QString post(QString url, QMap<QString, QString> fields, QString contentType, LMSIntegrator *caller,
                 QString rawBody = QString());
    // The registration search of the cloud registration service. `idList` is
    // the inside of a JSON array (see registrationIdList).
    QString post(QString addUrl, QString idList, QString version, LMSIntegrator *caller);
    // PUT; receiver mode only. A token that is not blank goes out as a bearer
    // "Authorization" header with a "Host" header.
    QString put(QString url, QString token, QMap<QString, QString> fields, QString contentType,
                LMSIntegrator *caller, QString rawBody = QString());
    // Waiting GETs; `headerName` names the response header kept in m_headerValues.
    QString get(QString url, QString contentType, QMap<QString, QString> query, QString headerName);
    QString get(QString url, QString contentType, QString headerName);
    // Waiting SOAP post, never answered from a cache.
    QString postSoap(QString url, QString body);

    // The host (with port) of a URL: the text before the first "/" once the scheme is gone.
    static QString getHostName(QString url);
    // Scheme and host of the registration service, from the NIMBO settings.
    static QString getCombinedRegistrationServerBase();
    QString processErrorMessage(int code);

    // The body of a form: each name and value percent-encoded, pairs in key order.
    static QByteArray formText(const QMap<QString, QString> &fields);
    // The inside of the registration search's ID array: each ID as a JSON string.
    static QString registrationIdList(const QStringList &ids);
    // The registration search's JSON text for an ID list and an LMS address.
    static QString registrationSearchText(const QString &idList, const QString &addUrl);
    // A copy of a form or JSON body whose secret values are masked, for the log.
    static QString maskedForLog(const QByteArray &body);

    // Time without any data after which a request is given up (60 s by default).
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    // Ends every request still running now, as failed ones; a waiting call returns.
    void abortAll();
    static void setDefaultTransferTimeout(int milliseconds);
    static int defaultTransferTimeout();

    static const QString http_ContentType_Default;
    static const QString HTTP_Upload_ErrorMessage_Default;
    static const QString combinedRegistrationPostURL;
    static const QString combinedRegistrationPostJSON;
    static const QString defaultCombinedRegistrationServerHost;
    static const int HTTP_STATUS_CODE_200_OK = 200;
    static const int HTTP_STATUS_CODE_204_NO_CONTENT = 204;
    static const int HTTP_STATUS_CODE_504_GATEWAY_TIMEOUT = 504;

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<LMSIntegrator> m_caller;
    QString m_returnData;
    int m_statusCode = 0;
    QString m_replyText;
    QList<QString> m_headerValues;
    // When not blank, GETs and form posts carry it as a bearer "Authorization"
    // header, so that no access token has to travel in a URL.
    QString m_bearerToken;

signals:
    void onRequestFinished(QString reply);
    void onRequestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText);

public slots:
    // Logs the certificate problems; the request fails, as TLS stays verified.
    void on_IgnoreSSLErrors(QNetworkReply *reply, QList<QSslError> errors);

private:
    enum class Kind { Form, Registration, Put, Get, Soap };
    struct Pending;

    QString send(Kind kind, QNetworkRequest &request, const QByteArray &verb, const QByteArray &body,
                 LMSIntegrator *caller, const QString &headerName = QString());
    void finish(Pending *pending);
    void attachCaller(LMSIntegrator *caller);
    static QString urlForLog(const QUrl &url);

    int m_transferTimeoutMs;
    QList<Pending *> m_pending;
};
