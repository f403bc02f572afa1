#pragma once

#include "d2lcanvasintegrator.h"
#include "roster/lmsconfig.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QEventLoop;
class QTcpServer;
class QTcpSocket;

// The connector for Desire2Learn: Valence REST requests signed with the
// application's and the user's keys, the user's keys obtained by a log-in in
// the browser answered on a loopback callback, courses and sections, class
// lists with the students' registered remotes, and grade upload as grade
// objects and grade values.
class D2LIntegrator final : public D2LCanvasIntegrator
{
    Q_OBJECT
public:
    D2LIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                  QObject *parent = nullptr);
    ~D2LIntegrator() override;

    const QMap<QString, QString> downloadCourseList() override;
    const QString verifyCredentials() override;
    const QMap<QString, QString> processCourseList(QString reply) override;
    const QString downloadCourseRoster(QString coursePath, QString courseId, bool wait) override;
    const QString downloadSectionRoster(QString coursePath, QString courseId, QVariantList enrolledUserIds,
                                        bool wait) override;
    const QVariantList downloadSectionEnrollment(QString coursePath, QString courseId, QString sectionId,
                                                 bool wait) override;
    const QMap<QString, QString> formatCourseRoster(QString rosterText,
                                                    QMap<QString, QStringList> &internalIdMap) override;
    bool abortSync(bool abort) override;

    // Signing.
    QString createAuthenticatedURL(QString method, QString route, QString userId, QString userKey,
                                   double &apiVersion);
    QString buildUrlPath(QString method, QString route, QString userId, QString userKey);
    static QString hmac_Sha256(const QString &message, const QString &key);
    // Unpadded URL-safe Base64 of the signature.
    static QString urlSafeSignature(const QString &message, const QString &key);
    QString getApiVersion() const;
    void sendMessageToSbMessageToGbScreen(QString message, QString detail);

    // The browser log-in's pieces.
    QString callbackUrl() const;
    QString authenticationUrl() const;
    // The user ID and key of a callback request line; false when the line is
    // not a GET of the callback path with both, or is too long.
    static bool parseCallbackLine(const QByteArray &line, QString &userId, QString &userKey);
    // Whether the last browser log-in could not write its user ID and key
    // (or the empty texts that forget them) into the connection list; the
    // log-in itself holds, with the values in memory.
    bool credentialsWriteFailed() const { return m_credentialsWriteFailed; }
    void getApiVersionInformationFromLMS();

    // Courses and sections.
    QMap<QString, QString> downloadSectionList(const QString &courseId, QMap<QString, QString> &courseMap,
                                               const QString &courseName);
    QMap<QString, QString> processSectionList(QString pageText);

    // Upload.
    bool getExistingAssignmentsFromServer();
    void formatAssignment(QString json);
    QList<QStringList> verifyExistingAssignments();
    void createAssignment(QString name, QString courseId, QString pointsPossible) override;
    void editAssignment(QString name, QString pointsPossible, QString gradeObjectId) override;
    bool getAllSubmissions();
    void formatSubmissions(QStringList pages, QString studentId);
    using D2LCanvasIntegrator::verifyExistingSubmissions;
    QList<QStringList> verifyExistingSubmissions();
    void uploadStudentScore(QString gradeObjectId, QString studentId, QString score) override;

    // Request bodies.
    static QString assignmentBody(const QString &name, double points);
    static QString scoreBody(double score);
    // The display name's first and last name with the connection's indexes.
    static void splitDisplayName(const QString &displayName, const QString &firstIndexSetting,
                                 const QString &lastIndexSetting, QString &first, QString &last);

    // Settable for tests: the clock of the time stamps, the callback port and
    // the listening addresses.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static void setCallbackPort(quint16 port);
    static quint16 callbackPort();
    static void setListenAddresses(const QList<QHostAddress> &addresses);
    static QList<QHostAddress> listenAddresses();

    static const int iPort = 9080;
    static constexpr double ApiVersionStartingSupportSection = 1.3;
    static const int FirstNameIndex = 0;
    static const int LastNameIndex = 1;
    static const int MaxCallbackLineLength = 8192;
    static const QString d2l_ApiVersionDefault;
    static const QString d2l_ApiRootPath_LE;
    static const QString d2l_ApiRootPath_LP;
    static const QString d2l_ApiVersionInfo;
    static const QString EndPoint_AuthenticateUser;
    static const QString EndPoint_GetCourseList;
    static const QString EndPoint_GetSectionList;
    static const QString EndPoint_GetSection;
    static const QString EndPoint_GetRoster;
    static const QString EndPoint_GetAssignmentList;
    static const QString EndPoint_GetSubmissions;
    static const QString EndPoint_CreateAssignment;
    static const QString EndPoint_EditAssignment;
    static const QString EndPoint_uploadStudentScore;
    static const QString RosterFile_Header;
    static const QString RosterFile_LineItem;
    static const QString RosterFile_Name;
    static const QString JSON_Template_Assignment;
    static const QString JSON_Template_Score;
    static const QString JSON_Template_ProductVersion;
    static const QString DisplayNameFieldSepeartor;
    static const QString CallbackPath;

    QTcpServer *m_tcpServer = nullptr;
    QTcpSocket *m_clientSocket = nullptr;
    LMSConfig m_lmsConfig;
    QHash<QString, QHash<QString, double>> m_lmsScores;
    QString m_appKey;
    QString m_appId;
    QString m_latestApiVersion;
    int m_rosterEntriesExpected = 0;
    // Whether the last section enrolment request failed or was cancelled.
    bool m_lastEnrollmentIncomplete = false;
    // The rows of a refusal because a listing failed.
    QList<QStringList> m_pendingRefusal;

public slots:
    void on_newConnection();
    void on_readyRead();

protected:
    void forgetEarlierUpload() override;
    bool prepareUpload(QString &result) override;
    void takeSettledAssignment(const QString &wrappedReply) override;
    QString syncingTitle() const override;

private:
    // One paged GET series on the signed URL; false when a page failed.
    struct PageResult
    {
        QStringList pages;
        bool failed = false;    // a page got an answer other than "OK"
        bool noReply = false;   // a page got no HTTP reply at all
        int status = 0;
        QString reason;
    };
    PageResult fetchPages(const QString &signedUrl, bool checkAbort, bool skipBlank,
                          const std::function<void(const QString &)> &onPage = {});
    static bool readPaging(const QString &page, QString &bookmark);
    QString rosterDownload(const QString &coursePath, const QString &courseId, const QVariantList *enrolledUserIds);
    QList<QStringList> refusalRows(const PageResult &result) const;
    void endLoginWait();

    QEventLoop *m_loginLoop = nullptr;
    bool m_credentialsWriteFailed = false;
    QList<QTcpServer *> m_extraServers;
    std::shared_ptr<bool> m_alive;
};
