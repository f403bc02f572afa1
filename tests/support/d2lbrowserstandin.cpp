/*
 * Replaces the platform URL opener with a scripted browser: every address the code under test
 * opens is recorded and, when follow is set, fetched after delayMs from the event loop. The fetch
 * must answer 302. Its Location is then sent by hand over a raw TCP socket, so the exact request
 * line (or lineOverride) reaches the loopback listener, and everything the listener sends back is
 * gathered into answer. finished is set when either step ends.
 */
#include "d2lbrowserstandin.h"

#include "platform/urlopener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

D2LBrowserStandIn::D2LBrowserStandIn(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // Through the QPointer, the handler reports the address as not handled once this object is
    // gone; the destructor also removes the handler.
    QPointer<D2LBrowserStandIn> self(this);
    UrlOpener::setHandler([self](const QUrl &url) {
        if (!self)
            return false;
        self->openedUrl = url;
        if (self->follow)
            QTimer::singleShot(self->delayMs, self, [self, url] { self->visit(url); });
        return true;
    });
}

D2LBrowserStandIn::~D2LBrowserStandIn()
{
    UrlOpener::setHandler({});
}

void D2LBrowserStandIn::visit(const QUrl &url)
{
    QNetworkRequest request(url);
    // With manual redirects the 302 comes back as the reply, so its Location can be replayed by
    // hand instead of being followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        authStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
        if (authStatus != 302 || !location.isValid()) {
            finished = true;
            return;
        }
        callBack(location);
    });
}

void D2LBrowserStandIn::callBack(const QUrl &target)
{
    auto *socket = new QTcpSocket(this);
    const QByteArray line = lineOverride.isEmpty()
                                ? "GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1"
                                : lineOverride;
    redirectLine = QString::fromLatin1(line);
    connect(socket, &QTcpSocket::connected, this, [socket, line, target] {
        socket->write(line + "\r\nHost: " + target.host().toLatin1() + ':' + QByteArray::number(target.port()) +
                      "\r\nUser-Agent: stand-in\r\n\r\n");
    });
    // sent becomes true once nothing is left waiting to be written.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sent = socket->bytesToWrite() == 0; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer += socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        answer += socket->readAll();
        finished = true;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // A remote close is left to the disconnected handler, which reads the last bytes before
        // marking the exchange finished.
        if (error != QAbstractSocket::RemoteHostClosedError)
            finished = true;
        Q_UNUSED(socket)
    });
    socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(target.port()));
}
