#pragma once

#include "lms/connectors/lmsintegrator.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Drives a connector as the synchronisation screen does: its slots take the
// roster signals, and the score step sends one student per request, the next
// from the handler of the previous answer, until the rows are used up or an
// answer lists problems. Every signal is written down in order.
class LmsSyncDriver final : public QObject
{
    Q_OBJECT
public:
    explicit LmsSyncDriver(LMSIntegrator *connector, QObject *parent = nullptr);

    QString startRoster(const QString &coursePath, const QString &courseId, bool wait = false);
    void startUpload(const QMap<int, QStringList> &scoreTable, const QMap<int, QStringList> &sessionTable,
                     const QString &courseId);
    // Cancels the connector's work as the user does, once `condition` holds
    // (looked at from the event loop, so a nested wait sees it too).
    void abortWhen(const std::function<bool()> &condition);

    QStringList events;          // "started", "received 3", "processed 1 1 2 3", "completed #A,#B", ...
    bool rosterCompleted = false;
    QList<QString> completedIds;

    enum class Outcome { Running, Success, Report, Error, NoScores };
    Outcome outcome = Outcome::Running;
    QList<QStringList> report;
    QString errorText;
    int uploadRequests = 0;

public slots:
    void startedRosterDownload();
    void receivedRosterData(QString total);
    void processedStudentRoster(QString page, QString pages, QString current, QString count);
    void processRosterCompleted(QList<QString> ids);
    void CustomMessage(QString header, QString detail);
    void completedGradesUpload(QList<QStringList> rows);
    void errReturnedGradesUpload(QNetworkReply::NetworkError code, QString text);
    void noScoresToUpload();

private:
    void sendNextChunk();

    QPointer<LMSIntegrator> m_connector;
    QTimer m_abortWatch;
    std::function<bool()> m_abortCondition;
    QMap<int, QStringList> m_scoreTable;
    QMap<int, QStringList> m_sessionTable;
    QString m_courseId;
    int m_position = 1;
    int m_studentCount = 0;
};
