#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

struct LocalHttpRequest
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;   // names in lower case
    QList<QPair<QByteArray, QByteArray>> headerList; // as received: names as sent, in order
    QByteArray body;
};

struct LocalHttpResponse
{
    int status = 200;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;             // answer this much later, without holding up other requests
    bool noAnswer = false;       // keep the connection open and never answer
    bool dropConnection = false; // close the connection without a word
    bool held = false;           // answer only once releaseHeld() is called
    QByteArray reasonPhrase;     // null: "OK" below 400, else "Error"; empty: none at all
};

class LocalHttpsServerWorker;
class QThread;

// An HTTP/1.1 server on 127.0.0.1 standing in for an outside service. It runs
// on a thread of its own, so clients that block the test thread (gSOAP) are
// answered too. HTTPS uses the test authority's certificate.
class LocalHttpsServer final
{
public:
    enum class Mode { Https, HttpsUntrusted, PlainHttp };
    using Handler = std::function<LocalHttpResponse(const LocalHttpRequest &)>;

    explicit LocalHttpsServer(Mode mode = Mode::Https);
    ~LocalHttpsServer();

    // Called on the server's thread for every request; the default answers 404.
    void setHandler(Handler handler);
    bool listen();
    quint16 port() const;
    QUrl baseUrl() const;
    QList<LocalHttpRequest> requests() const;
    // Sends the answers held back so far, each to its connection if still open.
    void releaseHeld();

private:
    Mode m_mode;
    std::unique_ptr<QThread> m_thread;
    LocalHttpsServerWorker *m_worker = nullptr;
};
