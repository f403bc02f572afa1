#pragma once

#include "httpcommunication.h"
#include "roster/adminwizardconfig.h"

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class GradebookWindow;

// The abstract LMS connector: course list, credential check, roster download
// with the students' remote registrations, and grade upload. The LMS screens
// fill the credential and course members, connect the signals and call the
// operations; everything runs on the main thread.
class LMSIntegrator : public QObject
{
    Q_OBJECT
public:
    // `connectionIndex` is the connection's position among the connections of
    // "LMS_Wizard.xml"; each connector sets m_lmsType to its own type number.
    LMSIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                  QObject *parent = nullptr);
    ~LMSIntegrator() override;

    virtual const QMap<QString, QString> downloadCourseList() = 0;
    virtual const QString verifyCredentials() = 0;
    virtual const QString processResponse(QString text) = 0;
    virtual QList<QStringList> processResponseForUploadScores(QString reply);
    virtual const QMap<QString, QString> processCourseList(QString reply) = 0;
    virtual const QString downloadCourseRoster(QString coursePath, QString courseId, bool wait) = 0;
    virtual const QString downloadSectionRoster(QString coursePath, QString courseId, QVariantList sections,
                                                bool wait) = 0;
    virtual const QVariantList downloadSectionEnrollment(QString coursePath, QString courseId, QString sectionId,
                                                         bool wait) = 0;
    virtual const QMap<QString, QString> formatCourseRoster(QString reply,
                                                            QMap<QString, QStringList> &internalIdMap) = 0;
    virtual QMap<QString, QString> getRemoteRegistration() = 0;
    virtual const QString uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                       QString courseId, int &position, int chunkSize, bool wait) = 0;
    virtual QString formatGradesForUpload(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                          QString courseId, int &position, int chunkSize,
                                          const QMap<QString, QString> &idMap);
    virtual const QString fetchSessionName(QString columnKey, QMap<int, QStringList> sessionTable);
    virtual const QString fetchSessionPointsPossible(QString columnKey, QMap<int, QStringList> sessionTable);
    virtual bool abortSync(bool abort);
    virtual bool isAbortSync();

    // Registers the LMS roster's remote IDs (without "#") for their student
    // keys in the current course and takes the IDs now registered out of the
    // unregistered-ID snapshot. Always true.
    bool formatClickerRegistration(QString coursePath, QMap<QString, QString> registrations);
    // The cloud registration search for one roster page: `idList` is the
    // inside of the JSON ID array; each enabled record adds clicker ID to
    // student to `registrations`, the student being the identity map's value
    // for the ID sent (or that ID), or the ID sent as is with `takeSentAsIs`.
    void registrationSearch(const QString &idList, const QMap<QString, QString> &identity, bool takeSentAsIs,
                            bool logStudentIds, QMap<QString, QString> &registrations);
    // Replaces the file with the text as UTF-8, atomically; false when it could not be written.
    bool writeToFile(QString path, QString text);

    // The message for a request that got no HTTP reply at all.
    static QString noReplyMessage();
    // The message for a roster file that could not be written, in English or translated.
    static QString rosterNotWrittenMessage(const QString &path, bool translated);

    // Score texts of the upload tables: English (United States) numbers, no
    // grouping; "NV" and unreadable text read as 0.
    static double readScore(const QString &text);
    // Rows the Canvas and Desire2Learn uploads send: a remote and a student
    // ID that are not marked "#", and an LMS user.
    static bool isQualifying(const QStringList &row);
    // Whether a score cell counts under the upload options.
    static bool cellCounts(const QString &cell, bool absentAsZero, bool zeroAsZero);
    // The text a cell sends, or a null string when it sends nothing.
    QString cellToSend(const QString &cell, bool absentAsZero, bool zeroAsZero) const;
    // A number as the plug-ins read it: two decimals and a decimal point.
    static QString writeScore(double value);

    static const QString CourseXML_CourseID_TG;
    static const QString CourseXML_CourseName_TG;
    static const QString CourseXML_Published_TG;
    static const QString CourseXML_CourseMembership_TG;
    static const QString CourseSectionSeparator;
    static const QString ErrorMessge_NoStudentEnrolledInGradeBook;
    static const QString ErrorMessage_UsernmameEmpty_Message;
    static const QString ErrorMessage_PasswordEmpty_Message;
    static const QString ErrorMessage_SsoKeyEmpty_Message;
    static const QString UploadXml_RootElement_Name_Tg;
    static const QString UploadXml_RootElement_CourseId_Tg;
    static const QString UploadXml_UserElement_Name_Tg;
    static const QString UploadXml_UserElement_UserId_Tg;
    static const QString UploadXml_UserElement_Type_Tg;
    static const QString UploadXml_UserElement_LineItem_Name_Tg;
    static const QString UploadXml_UserElement_LineItem_SessionName_Tg;
    static const QString UploadXml_UserElement_LineItem_PointsPossible_Tg;
    static const QString UploadXml_UserElement_LineItem_Category_Tg;
    static const QString UploadXml_UserElement_LineItem_Score_Tg;
    static const QString UploadXml_UserElement_LineItem_PointsPossible_DefaultValue;
    static const QString UploadXml_UserElement_LineItem_Category_DefaultValue;
    static const QString ErrorReporting_StudentNotEnrolled;
    static const QString ErrorReporting_ScoreLessThanExistingScore;
    static const QString ErrorReporting_PointsPossible;
    static const QString ErrorReporting_PointsPossiblePost;
    static const QString ErrorReporting_GenericError;
    static const QString ErrorUploadScore_ExistAssignment;
    static const int Upload_DataCheck_Success = 0;
    static const int Upload_DataCheck_NoScoreAvailable = 1;
    static const int Upload_DataCheck_NoStudentRegistered = 2;

    HttpCommunication m_http;
    QString m_coursePath;
    int m_requestType = 0;
    QList<QString> m_unregisteredRemoteIds;
    AdminWizardConfig m_adminWizardConfig;
    unsigned int m_lmsType = 0;
    GradebookWindow *m_gradebookWindow = nullptr;
    QString m_courseId;
    QString m_accessToken;
    QString m_userName;
    QString m_password;
    QString m_ssoKey;
    QString m_lmsUrl;
    QString m_instructorSsoKey;
    QString m_d2lUserId;
    QString m_d2lUserKey;
    bool m_abortSync = false;
    QString m_sectionId;
    bool m_uploadToSection = false;
    unsigned int m_connectionIndex = 0;

signals:
    void on_startedRosterDownload();
    void on_receivedRosterData(QString pVarTotalStudents);
    void on_processedStudentRoster(QString pVarCurrentPage, QString pVarMaxPages, QString pVarCurrent,
                                   QString pVarMax);
    void on_processRosterCompleted(QList<QString> unregisteredRemoteIds);
    void on_CustomMessage(QString pVarHdrMessage, QString pVarMessageDetail);
    void on_noScoresToUpload();
    void on_completedGradesUpload(QList<QStringList> report);
    void on_errReturnedGradesUpload(QNetworkReply::NetworkError errorCode, QString errorStr);

public slots:
    virtual void requestFinished(QString reply);
    virtual void requestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText);

protected:
    // The LMS address with exactly one "/" before `path`.
    QString endpointUrl(const QString &path) const;
    // The gradebook window's short-ID list followed by its long-ID list. False
    // when this connector was deleted while the table loaded for it (the load
    // runs a progress dialog's event loop): the caller must return at once.
    [[nodiscard]] bool takeUnregisteredSnapshot();
    // Lines in key order, each with its internal-ID column when `internalIdMap`
    // yields one; `idColumn` formats that column ("" leaves it out).
    static QString rosterFileText(const QMap<QString, QString> &lines, const QMap<QString, QStringList> &internalIdMap,
                                  QString (*idColumn)(const QString &));
    // An upload reply the plug-in can have given: status 200 or 204 (the
    // caller decides) and a body that is empty or an XML document.
    static bool isUploadAnswer(const QString &body);
    static QList<QStringList> genericErrorReport();
    static QString noRosterFoundMessage();
    static QString noDataToUploadMessage();
    // The "Roster Download Error" box with the message (nothing for a blank
    // one); false when this connector was destroyed while the box ran.
    bool showRosterError(const QString &message);

private:
    // Whether a row is a student whose cells may be uploaded.
    static bool isCandidate(const QStringList &row);
    bool cellPasses(const QString &cell, bool absentAsZero, bool zeroAsZero, bool unavailableAsZero) const;
    QString uploadId(const QStringList &row, const QMap<QString, QString> &idMap) const;
    static QString translatedStudent(const QString &id, const QMap<QString, QString> &internalToOfficial);
};
