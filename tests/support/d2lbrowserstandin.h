#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Stands in for the user's browser during the Desire2Learn log-in: installed
// as the UrlOpener handler, it follows the authentication address at the
// server from the event loop, sends the redirect's request line to the
// loopback listener and keeps what the listener answers.
class D2LBrowserStandIn final : public QObject
{
    Q_OBJECT
public:
    explicit D2LBrowserStandIn(QObject *parent = nullptr);
    ~D2LBrowserStandIn() override;

    QUrl openedUrl;
    QString redirectLine;     // the request line sent to the listener
    QByteArray answer;        // all the listener sent back
    bool finished = false;
    bool sent = false;        // the whole request has gone out
    int authStatus = 0;
    // When set, the line sent instead of the redirect's.
    QByteArray lineOverride;
    // Follow the page at all (false: only record the address).
    bool follow = true;
    // How long the user takes in the browser before the page is followed.
    int delayMs = 0;

private:
    void visit(const QUrl &url);
    void callBack(const QUrl &target);

    QNetworkAccessManager *m_manager = nullptr;
};
