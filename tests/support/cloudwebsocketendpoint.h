#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <memory>

class CloudWebSocketEndpointWorker;
class QThread;

// A secure WebSocket endpoint on 127.0.0.1 for the cloud client's channel,
// on a thread of its own (the client blocks the thread that asks). Every
// binary message received is kept; what the endpoint does then depends on
// its behaviour.
class CloudWebSocketEndpoint final
{
public:
    enum class Behaviour {
        Answer, // answers each binary message with the reply bytes
        Silent, // never answers
        Close   // closes the connection on the first message
    };

    explicit CloudWebSocketEndpoint(bool trusted = true);
    ~CloudWebSocketEndpoint();

    bool listen();
    QUrl url() const; // wss://127.0.0.1:<port>
    void setBehaviour(Behaviour behaviour, const QByteArray &reply = QByteArray());
    // Sends a binary message to every open connection, unasked.
    void push(const QByteArray &message);
    QList<QByteArray> received() const;
    int connections() const;

private:
    std::unique_ptr<QThread> m_thread;
    CloudWebSocketEndpointWorker *m_worker = nullptr;
};
