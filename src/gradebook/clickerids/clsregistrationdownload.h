#pragma once

#include "core/errresp.h"
#include "gradebook/window/studentdetails.h"

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>

class Controller;
class QNetworkAccessManager;
class TallyoSettings;
class TallyoVariables;
class TallyoVuManager;

// Answers "who registered this ID?" for one ID at a time: remote IDs through
// the registration lookup service (JSON) or the course's LMS web address
// (tab-separated text), web-voting IDs through the web-voting service and
// cloud student IDs from the course's cloud roster. Every lookup ends with
// downloadRegistrationDone: 0 when the lists hold what was found, -1 when
// it failed.
class ClsRegistrationDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr int iMaxAttempts = 6;
    static constexpr int iMaxRedirects = 6;
    static constexpr int VuIDMaxRetryTimes = 3;
    static constexpr int remoteClickerIDMaxRetryTimes = 3;
    static const QString combinedRegistrationGetURL;
    static const QString defaultCombinedRegistrationServerHost;
    static const QString firstNameJsonKey;
    static const QString lastNameJsonKey;
    static const QString studentIdJsonKey;
    static const QString clickerIdJsonKey;
    static const QString emailJsonKey;
    static const QString countryCodeJsonKey;
    static const QString disableFlagJsonKey;
    static const QString dateAddedJsonKey;
    static const QString dateUpdatedJsonKey;
    static const QString dateDisabledJsonKey;
    static const QString addURLJsonKey;

    ClsRegistrationDownload(TallyoVuManager *vuManager, Controller *controller, TallyoSettings *settings,
                            TallyoVariables *variables, bool forSynchronizeDialog, QObject *parent = nullptr);
    ~ClsRegistrationDownload() override;

    virtual void setConnectToURL(const QString &url);
    virtual void downloadRegistration(QString id);
    virtual void httpGET(const QUrl &url);
    virtual void abortDownload();
    virtual QStringList getClickerIDList() const { return m_clickerIDList; }
    virtual QStringList getStudentIDList() const { return m_studentIDList; }
    virtual QStringList getStudentLastNameList() const { return m_studentLastNameList; }
    virtual QStringList getStudentFirstNameList() const { return m_studentFirstNameList; }
    virtual QStringList getStudentMiddleNameList() const { return m_studentMiddleNameList; }
    virtual QStringList getQueryClickerIdList() const { return m_queryClickerIdList; }

    void getEnrollmentsForClass();
    void clearOldEnrollmentForClass();
    void checkForNimboStudent(QString id);
    void processReturnData(QString reply, ErrResp err);
    void processJsonResponse(const QString &text, StudentDetails::StudentRegistrationInfo &record);

    // Listens to a cloud roster transport (an object with the signal
    // on_courseRosterReceived(QString, ErrResp)); the constructor attaches the
    // Controller's own.
    void attachRosterTransport(QObject *transport);

    // The cached cloud roster: cloud student ID (upper case) to first name,
    // last name, student ID and the student's clicker IDs joined by ",".
    QMap<QString, QStringList> enrollments() const { return m_enrollments; }
    // The lookup base address chosen for the current settings.
    QString connectToURL() const { return m_connectToURL; }
    bool jsonReply() const { return m_jsonReply; }
    QString queryID() const { return m_queryID; }
    QUrl requestUrl() const { return m_requestUrl; }
    static QString getCombinedRegistrationServerBase();
    // The URL as it may be written to a log: without its password.
    static QString loggableUrl(const QUrl &url);

    bool m_forSynchronize = false;

signals:
    void downloadRegistrationDone(int result);

protected slots:
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void error(QNetworkReply::NetworkError networkError);
    void ignoreSslErrors(const QList<QSslError> &errors);
    void courseRosterReceived(QString reply, ErrResp err);
    void courseRosterReceivedForLMS(QString reply, ErrResp err);

protected:
    // One question to the web-voting service; true when it answered.
    virtual bool askWebClickerRegistration(const QString &id, QString &studentId, QString &lastName,
                                           QString &firstName, QString &middleName);
    // Sends the course roster request; the reply comes through the transport.
    virtual void requestCourseRoster();

private:
    void chooseLookupAddress();
    void lookUpWebClickerId(const QString &id);
    void lookUpCloudId(const QString &id);
    void lookUpRemoteId(const QString &id);
    void finishLookup(int result);
    void clearResultLists();
    bool followTo(const QUrl &target, int &counter, int limit);
    void readTextReply(const QString &body, QNetworkReply *reply);
    void readRows(const QStringList &rows, const QString &body, bool pageForm);
    void appendRegistration(const StudentDetails::StudentRegistrationInfo &record);
    static QString sevenCharacterRule(const QString &clickerId);
    static void logLine(QtMsgType type, const QString &text);
    static QString stamped(QString text);

    TallyoVuManager *m_vuManager;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    Controller *m_controller;
    QNetworkAccessManager *m_networkManager;
    QNetworkReply *m_reply = nullptr;
    // The reply the current lookup waits for; every other reply is stale.
    QPointer<QNetworkReply> m_inFlight;
    QString m_connectToURL;
    bool m_ignoreSslErrors = false;
    bool m_jsonReply = true;
    int m_hrefCount = 0;
    int m_retryCount = 0;
    int m_redirectCount = 0;
    QString m_queryID;
    QUrl m_requestUrl;
    QStringList m_clickerIDList;
    QStringList m_studentIDList;
    QStringList m_studentLastNameList;
    QStringList m_studentFirstNameList;
    QStringList m_studentMiddleNameList;
    QStringList m_queryClickerIdList;
    bool m_rosterFailed = false;
    bool m_hideBlockedStudents = false;
    // True only between this client's roster request and its reply.
    bool m_rosterRequested = false;
    QPointer<QObject> m_rosterTransport;
    QMap<QString, QStringList> m_enrollments;
};
