#pragma once

#include "lmsintegrator.h"

// The connector for Blackboard Learn servers with the system's building
// block: form values and answers are Base64 text, and an SSO connection is
// identified by the SHA-1 digest of the shared key.
class BBIntegrator final : public LMSIntegrator
{
    Q_OBJECT
public:
    BBIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                 QObject *parent = nullptr);
    ~BBIntegrator() override;

    const QMap<QString, QString> downloadCourseList() override;
    const QString verifyCredentials() override;
    const QString processResponse(QString reply) override;
    const QMap<QString, QString> processCourseList(QString reply) override;
    const QString downloadCourseRoster(QString coursePath, QString courseId, bool wait) override;
    const QString downloadSectionRoster(QString coursePath, QString courseId, QVariantList sections,
                                        bool wait) override;
    const QVariantList downloadSectionEnrollment(QString coursePath, QString courseId, QString sectionId,
                                                 bool wait) override;
    const QMap<QString, QString> formatCourseRoster(QString reply, QMap<QString, QStringList> &internalIdMap) override;
    QMap<QString, QString> getRemoteRegistration() override;
    const QString uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                               QString courseId, int &position, int chunkSize, bool wait) override;

    // `username`, then `key` (SHA-1 of the trimmed SSO key) with the instructor
    // key in `password`, or the password in `password`; values Base64.
    QMap<QString, QString> requestForm() const;
    // The upload document without line feeds and without one or two blanks between tags.
    static QString compactDocument(QString document);

    static const QString EndPoint_validateUser_SSO;
    static const QString EndPoint_ValidateUser_nonSSO;
    static const QString EndPoint_getCourseList;
    static const QString EndPoint_getClassRoster;
    static const QString EndPoint_PostGrades;
    static const QString RosterFile_Name;
    static const QString RosterFile_Header;
    static const QString RosterFile_LineItem;

    QMap<QString, QString> clickerRegistrationMap;

public slots:
    void requestFinished(QString reply) override;
    void requestFinishedWithErr(QNetworkReply::NetworkError code, QString text) override;
    void requestFinishedForUploadScores(QString reply);
    void requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError code, QString text);

private:
    static bool isOkPhrase(const QString &phrase);
    // The decoded answer of a waiting exchange; `failure` receives the message
    // when no answer came (no HTTP reply, or an HTTP error's reason phrase).
    QString waitForAnswer(const QString &url, const QMap<QString, QString> &form, QString &failure, bool &destroyed);
    // Roster file and registrations from a decoded roster; "" when taken.
    QString takeRoster(const QString &decoded, bool waiting, bool &rosterTaken);
};
