#pragma once

#include "lmsintegrator.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>

// What the Desire2Learn and Canvas connectors share: both upload a course's
// scores through the LMS's REST API as one grade item per score column. The
// first `uploadGrades` call checks the scores and the LMS's existing items and
// grades; the items are then settled one create or edit at a time, and the
// queued scores go out one request per call. The connectors differ in their
// requests, the replies they read and the checks they run before the upload.
class D2LCanvasIntegrator : public LMSIntegrator
{
    Q_OBJECT
public:
    D2LCanvasIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                        QObject *parent);

    // Neither connector has a use for these: an empty text and an empty list.
    const QString processResponse(QString text) override;
    QList<QStringList> processResponseForUploadScores(QString reply) override;
    QMap<QString, QString> getRemoteRegistration() override;
    const QString uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                               QString courseId, int &position, int chunkSize, bool wait) override;

    // A route with each placeholder replaced by its value as one path segment.
    static QString fillRoute(QString route, const QList<QPair<QString, QString>> &values);
    // Writes a downloaded roster into the course folder and hands on the
    // remote registrations found with it; the message to show, or "".
    QString saveRoster(const QString &coursePath, const QString &fileName, const QString &text);

    // Upload.
    int checkDataToUpload();
    // Gives the score column at m_currentColumn and the ones after it a grade
    // item, sending at most one create or edit and waiting for its reply.
    void syncAssignmentsWithLMS();
    void formatDataForUpload();
    void handleScoreUpload();
    // Rows for the scores that would be lowered: `existing` maps an item's ID
    // to the LMS's score per student.
    QList<QStringList> verifyExistingSubmissions(QHash<QString, QHash<QString, double>> existing);
    void requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError errorCode, QString errorText);
    // The requests of one LMS: each sends and returns at once; the reply
    // reaches requestFinished or requestFinishedWithErr.
    virtual void createAssignment(QString name, QString courseId, QString pointsPossible) = 0;
    virtual void editAssignment(QString name, QString pointsPossible, QString id) = 0;
    virtual void uploadStudentScore(QString assignmentId, QString studentId, QString score) = 0;

    static const QString Properties_Assignment_Id;
    static const QString Properties_Assignment_Name;
    static const QString Properties_Assignment_PointsPossible;
    static const QString Request_CompletedWithBlankResponse;
    static const bool bUseNIMBORegistrationServer = true;

    QMap<QString, QString> m_remoteRegistrations;
    QMap<int, QStringList> m_sessionTable;
    QMap<int, QStringList> m_scoreTable;
    QHash<QString, QHash<QString, QString>> m_lmsAssignments;
    QHash<QString, QString> m_uploadAssignments;
    QList<QStringList> m_scoreUploads;
    QString m_uploadCourseId;
    int m_currentColumn = 0;
    int m_currentUpload = 0;
    double m_progressStep = 0;
    double m_progressTotal = 0;
    bool m_uploadHalted = false;
    int m_uploadStage = 0;
    int m_rosterPageCount = 0;
    int m_rosterPageNumber = 0;
    int m_rosterEntriesProcessed = 0;

public slots:
    void requestFinished(QString reply) override;
    void requestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText) override;

protected:
    // At the start of an upload's first call, before its data check: what the
    // connector forgets of an earlier upload on the same connector.
    virtual void forgetEarlierUpload() = 0;
    // The listings and checks of the first call, after the data check and
    // before anything changes in the LMS: true when the items may be settled;
    // otherwise `result` is what uploadGrades returns.
    virtual bool prepareUpload(QString &result) = 0;
    // Records the item that a create or edit returned, wrapped as the
    // "Assignments" member of a JSON object.
    virtual void takeSettledAssignment(const QString &wrappedReply) = 0;
    // Whether a matching item must be edited before it takes the column's scores.
    virtual bool needsEdit(const QHash<QString, QString> &record, double points) const;
    virtual QString syncingTitle() const = 0;

    // A column's grade item name and points possible.
    QString columnName(int column);
    double columnPoints(int column);
    // Rows for the items of the column's name that ask for more points than it uploads.
    QList<QStringList> pointsPossibleRows(const QHash<QString, QHash<QString, QString>> &assignments, int column);
    // Halts the upload and reports the rows; the result of a refused upload.
    QString refuse(const QList<QStringList> &rows);
    static QList<QStringList> serverErrorRows(const QString &text);
    // A name as the upload compares it: trimmed, without regard to letter case.
    static QString sameName(const QString &name);
    // The items of a wrapped reply: each element of a non-empty array, else the value as one item.
    static QList<QJsonObject> assignmentObjects(const QString &wrappedReply);
    // The elements of a reply page that is one JSON array.
    static QJsonArray submissionsOfPage(const QString &page);

private:
    // The end of the walk: the queue is built and, when it holds scores, the score stage begins.
    void finishAssignmentStage();
};
