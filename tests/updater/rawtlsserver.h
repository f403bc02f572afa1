#pragma once

#include "support/testcertificateauthority.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>

// A TLS server on 127.0.0.1 that answers a request with bytes it is given
// and then closes, drops the connection at once, or answers nothing: the
// broken replies a plain HTTP server does not make.
class RawTlsServer final : public QTcpServer
{
public:
    enum class Behaviour { SendThenClose, Drop, Silent };

    RawTlsServer(Behaviour behaviour, const QByteArray &answer = QByteArray())
        : m_behaviour(behaviour)
        , m_answer(answer)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(serverPort())); }
    int requestCount() const { return m_requests; }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(TestCertificateAuthority::instance().serverConfiguration());
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            m_buffer += socket->readAll();
            if (!m_buffer.contains("\r\n\r\n"))
                return;
            m_buffer.clear();
            ++m_requests;
            switch (m_behaviour) {
            case Behaviour::SendThenClose:
                socket->write(m_answer);
                socket->disconnectFromHost();
                break;
            case Behaviour::Drop:
                socket->abort();
                break;
            case Behaviour::Silent:
                break;
            }
        });
        socket->startServerEncryption();
    }

private:
    Behaviour m_behaviour;
    QByteArray m_answer;
    QByteArray m_buffer;
    int m_requests = 0;
};
