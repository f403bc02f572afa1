/*
 * Runs a small HTTP/1.1 server whose listening socket lives on a thread of its own. The public
 * object hands listen, close and release to the worker through blocking queued calls, while the
 * handler and the request log are shared with the test thread under a mutex. Each connection
 * buffers bytes until a whole request has arrived, then records the request and asks the handler
 * for a response. It answers at once, after a delay, on release or never, and then closes the
 * connection.
 */
#include "localhttpsserver.h"

#include "testcertificateauthority.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

class LocalHttpsServerWorker final : public QTcpServer
{
public:
    LocalHttpsServerWorker(LocalHttpsServer::Mode mode) : m_mode(mode) {}

    void setHandler(LocalHttpsServer::Handler handler)
    {
        QMutexLocker lock(&m_mutex);
        m_handler = std::move(handler);
    }

    QList<LocalHttpRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

    // This runs only on the worker thread, through LocalHttpsServer::releaseHeld, so m_held needs
    // no lock. A QPointer that has become null means its socket already disconnected and was
    // deleted, so that answer is dropped.
    void releaseHeld()
    {
        const QList<QPair<QPointer<QSslSocket>, QByteArray>> held = std::move(m_held);
        m_held.clear();
        for (const auto &answer : held) {
            if (!answer.first)
                continue;
            answer.first->write(answer.second);
            answer.first->disconnectFromHost();
        }
    }

protected:
    // In PlainHttp mode the socket stays unencrypted and works as plain TCP. Otherwise the server
    // side of the TLS handshake starts here, with the certificate configuration chosen by whether
    // the mode is Https or HttpsUntrusted.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (m_mode == LocalHttpsServer::Mode::PlainHttp)
            return;
        const bool trusted = m_mode == LocalHttpsServer::Mode::Https;
        socket->setSslConfiguration(TestCertificateAuthority::instance().serverConfiguration(trusted));
        // A client that refuses the certificate just goes away.
        connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), socket,
                [socket] { socket->abort(); });
        socket->startServerEncryption();
    }

private:
    void readFrom(QSslSocket *socket)
    {
        // Bytes are kept per socket until parse sees a complete request. A partial request leaves
        // its buffer in place for the next readyRead.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        LocalHttpRequest request;
        if (!parse(buffer, request))
            return;
        m_buffers.remove(socket);

        // The handler is copied under the lock and called outside it, so a test may replace it
        // while a request is being answered.
        LocalHttpsServer::Handler handler;
        {
            QMutexLocker lock(&m_mutex);
            m_requests.append(request);
            handler = m_handler;
        }
        LocalHttpResponse response;
        if (handler) {
            response = handler(request);
        } else {
            response.status = 404;
            response.body = "not found";
        }
        // With noAnswer nothing is written and the socket stays open, so the client waits until it
        // gives up.
        if (response.noAnswer)
            return;
        if (response.dropConnection) {
            socket->abort();
            return;
        }
        const QByteArray bytes = serialize(response);
        if (response.held) {
            m_held.append(qMakePair(QPointer<QSslSocket>(socket), bytes));
            return;
        }
        // The timer's context is the socket, so if the client goes away first and the socket is
        // deleted, the delayed answer is never sent. Other connections are served meanwhile
        // because nothing here blocks.
        if (response.delayMs > 0) {
            QTimer::singleShot(response.delayMs, socket, [socket, bytes] {
                socket->write(bytes);
                socket->disconnectFromHost();
            });
            return;
        }
        socket->write(bytes);
        socket->disconnectFromHost();
    }

    // True once the buffer holds a whole request (headers and Content-Length body).
    static bool parse(const QByteArray &buffer, LocalHttpRequest &request)
    {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        // Lines are split on LF only, so trimmed() strips each trailing CR. For example, "GET
        // /courses?page=2 HTTP/1.1" yields method GET, path /courses and query page=2.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QUrl target(QString::fromUtf8(first.value(1)));
        request.path = target.path();
        request.query = QUrlQuery(target.query());
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            // A line without a colon, or one that starts with it, has no header name and is
            // skipped.
            if (colon <= 0)
                continue;
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            request.headerList.append(qMakePair(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()));
        }
        // A missing Content-Length counts as an empty body. For example, if the body starts at
        // byte 100 and Content-Length is 5, the request is complete only once the buffer holds 105
        // bytes; any bytes beyond that are ignored.
        const int length = request.headers.value("content-length", "0").toInt();
        if (buffer.size() - (headerEnd + 4) < length)
            return false;
        request.body = buffer.mid(headerEnd + 4, length);
        return true;
    }

    static QByteArray serialize(const LocalHttpResponse &response)
    {
        // A null reasonPhrase picks a default, so 200 gives "HTTP/1.1 200 OK" and 404 gives
        // "HTTP/1.1 404 Error". An empty but non-null one leaves nothing after the code and its
        // space.
        const QByteArray reason = !response.reasonPhrase.isNull() ? response.reasonPhrase
                                  : response.status < 400           ? QByteArray("OK")
                                                                    : QByteArray("Error");
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason + "\r\n";
        out += "Content-Type: " + response.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        // This matches the disconnect after every answer, so each connection carries exactly one
        // request.
        out += "Connection: close\r\n";
        for (const auto &header : response.headers)
            out += header.first + ": " + header.second + "\r\n";
        out += "\r\n";
        return out + response.body;
    }

    const LocalHttpsServer::Mode m_mode;
    mutable QMutex m_mutex;
    LocalHttpsServer::Handler m_handler;
    QList<LocalHttpRequest> m_requests;
    QMap<QSslSocket *, QByteArray> m_buffers;
    QList<QPair<QPointer<QSslSocket>, QByteArray>> m_held;
};

LocalHttpsServer::LocalHttpsServer(Mode mode)
    : m_mode(mode)
    , m_thread(std::make_unique<QThread>())
    , m_worker(new LocalHttpsServerWorker(mode))
{
    // The certificate authority is reached here on the constructing thread, before any HTTPS
    // connection on the worker thread needs it.
    if (mode != Mode::PlainHttp)
        TestCertificateAuthority::instance();
    // The worker has no parent, so it can be moved; it is deleted on its own thread once that
    // thread finishes.
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

LocalHttpsServer::~LocalHttpsServer()
{
    // The listening socket belongs to the worker thread, so it is closed there, and the blocking
    // call returns only once it is closed. After that, the thread's loop is stopped and awaited.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void LocalHttpsServer::setHandler(Handler handler)
{
    m_worker->setHandler(std::move(handler));
}

bool LocalHttpsServer::listen()
{
    bool ok = false;
    // Port 0 lets the system pick a free port, which port() reads back. Because the call blocks,
    // ok is set before it is returned.
    QMetaObject::invokeMethod(m_worker, [this, &ok] { ok = m_worker->listen(QHostAddress::LocalHost, 0); },
                              Qt::BlockingQueuedConnection);
    return ok;
}

quint16 LocalHttpsServer::port() const
{
    return m_worker->serverPort();
}

QUrl LocalHttpsServer::baseUrl() const
{
    QUrl url;
    // The numeric loopback address matches the address that listen() binds.
    url.setScheme(m_mode == Mode::PlainHttp ? QStringLiteral("http") : QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

QList<LocalHttpRequest> LocalHttpsServer::requests() const
{
    return m_worker->requests();
}

void LocalHttpsServer::releaseHeld()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->releaseHeld(); }, Qt::BlockingQueuedConnection);
}
