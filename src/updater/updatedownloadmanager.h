#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

class IUpdater;
class QNetworkAccessManager;
class QTimer;
class TallyoVariables;
class UpdaterGUI;

// Fetches the update package the descriptor names, shows the progress in the
// update dialog and, once a complete reply is saved in the working folder,
// starts the install. The package must come over HTTPS from the update
// server's own host and port, under a package name, without redirects; any
// failure but the instructor's own cancel shows the update-failure dialog.
class UpdateDownloadManager : public QObject
{
    Q_OBJECT
public:
    UpdateDownloadManager(IUpdater *updater, TallyoVariables *variables, QObject *parent = nullptr);
    ~UpdateDownloadManager() override;

    bool isDownloading() const { return reply != nullptr; }
    bool isSaved() const { return m_saved; }
    QUrl server() const { return m_server; }

public slots:
    virtual void setTarget(const QString &url);
    virtual void startDownloadUpdate();
    virtual void abortDownload();
    virtual void setViewReference(UpdaterGUI *view);
    // The update server: the package is fetched only from its scheme, host and port.
    void setServer(const QUrl &server);

private slots:
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void error(QNetworkReply::NetworkError networkError);

private:
    // The reason the package address may not be fetched; empty when it may.
    QString refusal(const QUrl &url) const;
    bool isCompleteReply(QNetworkReply *data, const QByteArray &body) const;
    void fail(const QString &why);
    void reportFailure();

    IUpdater *updater;
    QNetworkAccessManager *networkManager;
    UpdaterGUI *view = nullptr;
    QNetworkReply *reply = nullptr;
    TallyoVariables *variables;
    QString target;
    bool downloadOk = true;
    bool m_cancelled = false;
    // A refused address fails from the event loop, after the click that
    // started it; a cancel before then stops it.
    QTimer *m_refusal;
    QString m_refusalReason;
    QUrl m_server;
    bool m_saved = false;
};
