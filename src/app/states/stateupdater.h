#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QState>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class TallyoVariables;

// The update dialog is in front: entry asks the update server for this
// build's update descriptor. Only a complete, successful reply whose body is
// a well-formed descriptor is handed on (descriptorReceived); an error page,
// a failed or cut-off transfer is reported as checkFailed. Either way
// checkFinished follows.
class StateUpdater final : public QState
{
    Q_OBJECT
public:
    StateUpdater(TallyoVariables *variables, QState *parent = nullptr);

    // The update server: the maker's host over HTTPS (certificate checked)
    // unless set otherwise; tests point it at a local server.
    void setServer(const QUrl &server);
    QUrl server() const { return m_server; }
    QUrl descriptorUrl() const { return m_url; }
    QString userAgent() const { return m_userAgent; }
    bool isRequestPending() const { return m_reply != nullptr; }

    // True when the body is an update descriptor: well-formed XML whose root
    // element is not an HTML page.
    static bool isWellFormedDescriptor(const QByteArray &body);

signals:
    void descriptorReceived(const QByteArray &descriptor);
    void checkFailed();
    void checkFinished();
    void serverChanged(const QUrl &server);

private slots:
    void downloadFinished(QNetworkReply *reply);
    void error(QNetworkReply::NetworkError code);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    void buildUrl(const QUrl &server);
    static bool isAcceptedReply(QNetworkReply *reply, const QByteArray &body);

    TallyoVariables *m_variables;
    QNetworkAccessManager *m_network;
    QNetworkReply *m_reply = nullptr;
    QString m_descriptorPath;
    QString m_query;
    QUrl m_server;
    QUrl m_url;
    QString m_userAgent;
};
