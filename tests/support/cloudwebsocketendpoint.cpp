/*
 * Runs a secure WebSocket server on a thread of its own: a worker object owns the QWebSocketServer
 * and every accepted socket, and the public endpoint forwards calls into that thread. Calls that
 * touch the server or the sockets (listen, url, push, closing) go to the worker thread as blocking
 * queued invocations, so they return only after the work is done there. The behaviour, the
 * received log and the connection count are read or written directly under the worker's mutex,
 * because the worker thread's message handler uses them too. The destructor closes everything on
 * the worker thread before stopping it.
 */
#include "cloudwebsocketendpoint.h"

#include "testcertificateauthority.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

class CloudWebSocketEndpointWorker final : public QObject
{
public:
    // The server is created with the worker as its parent, so moving the worker to another thread
    // carries the server and its listening socket along.
    explicit CloudWebSocketEndpointWorker(bool trusted)
        : m_server(QStringLiteral("cloud test"), QWebSocketServer::SecureMode, this)
    {
        m_server.setSslConfiguration(TestCertificateAuthority::instance().serverConfiguration(trusted));
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
    }

    // Port 0 lets the system choose a free port, which port() reports afterwards.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    void close()
    {
        m_server.close();
        // Deletes the sockets that are still open; sockets that disconnected earlier have already
        // been removed from the list by their disconnected handler.
        qDeleteAll(m_sockets);
        m_sockets.clear();
    }

    void setBehaviour(CloudWebSocketEndpoint::Behaviour behaviour, const QByteArray &reply)
    {
        QMutexLocker lock(&m_mutex);
        m_behaviour = behaviour;
        m_reply = reply;
    }

    void push(const QByteArray &message)
    {
        // Must run on the worker thread, which owns the sockets; the endpoint reaches it through a
        // blocking invocation.
        for (QWebSocket *socket : qAsConst(m_sockets))
            socket->sendBinaryMessage(message);
    }

    QList<QByteArray> received() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

    int connections() const
    {
        QMutexLocker lock(&m_mutex);
        return m_connections;
    }

private:
    void accept()
    {
        // Takes every pending connection, because one newConnection signal can stand for several;
        // the count only grows, so it tallies connections ever accepted, not those still open.
        while (QWebSocket *socket = m_server.nextPendingConnection()) {
            {
                QMutexLocker lock(&m_mutex);
                ++m_connections;
            }
            m_sockets.append(socket);
            connect(socket, &QWebSocket::binaryMessageReceived, this,
                    [this, socket](const QByteArray &message) { onMessage(socket, message); });
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                m_sockets.removeAll(socket);
                socket->deleteLater();
            });
        }
    }

    void onMessage(QWebSocket *socket, const QByteArray &message)
    {
        CloudWebSocketEndpoint::Behaviour behaviour;
        QByteArray reply;
        {
            // The behaviour and the reply are copied under the lock and acted on after it is
            // released, so a concurrent setBehaviour applies from the next message; the message is
            // logged whatever the behaviour.
            QMutexLocker lock(&m_mutex);
            m_received.append(message);
            behaviour = m_behaviour;
            reply = m_reply;
        }
        if (behaviour == CloudWebSocketEndpoint::Behaviour::Answer)
            socket->sendBinaryMessage(reply);
        else if (behaviour == CloudWebSocketEndpoint::Behaviour::Close)
            socket->close();
    }

    QWebSocketServer m_server;
    QList<QWebSocket *> m_sockets;
    mutable QMutex m_mutex;
    CloudWebSocketEndpoint::Behaviour m_behaviour = CloudWebSocketEndpoint::Behaviour::Answer;
    QByteArray m_reply = "{}";
    QList<QByteArray> m_received;
    int m_connections = 0;
};

CloudWebSocketEndpoint::CloudWebSocketEndpoint(bool trusted)
    : m_thread(std::make_unique<QThread>())
{
    TestCertificateAuthority::instance();
    m_worker = new CloudWebSocketEndpointWorker(trusted);
    m_worker->moveToThread(m_thread.get());
    // Once the thread's event loop has finished, the worker is deleted on its own thread.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

CloudWebSocketEndpoint::~CloudWebSocketEndpoint()
{
    // Closing runs on the worker thread and blocks until it is done, before quit, so the sockets
    // are deleted on the thread where they live.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool CloudWebSocketEndpoint::listen()
{
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, [this, &ok] { ok = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    return ok;
}

QUrl CloudWebSocketEndpoint::url() const
{
    quint16 port = 0;
    // The port is read on the worker thread; before a successful listen it is 0.
    QMetaObject::invokeMethod(m_worker, [this, &port] { port = m_worker->port(); }, Qt::BlockingQueuedConnection);
    return QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port));
}

void CloudWebSocketEndpoint::setBehaviour(Behaviour behaviour, const QByteArray &reply)
{
    m_worker->setBehaviour(behaviour, reply);
}

void CloudWebSocketEndpoint::push(const QByteArray &message)
{
    QMetaObject::invokeMethod(m_worker, [this, message] { m_worker->push(message); }, Qt::BlockingQueuedConnection);
}

QList<QByteArray> CloudWebSocketEndpoint::received() const
{
    return m_worker->received();
}

int CloudWebSocketEndpoint::connections() const
{
    return m_worker->connections();
}
