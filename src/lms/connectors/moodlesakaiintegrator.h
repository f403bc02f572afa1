#pragma once

#include "lmsintegrator.h"

// What the Moodle and Sakai connectors share: both plug-ins take the same
// form posts (`_login`, `_method`, `_xml`, and a time-stamped `_key` with the
// instructor key, or the password) and answer in the same documents; the
// connectors differ in their paths, roster file and error tables.
class MoodleSakaiIntegrator : public LMSIntegrator
{
    Q_OBJECT
public:
    struct Flavour
    {
        QString validateCredentials;
        QString courseList;
        QString classRoster;
        QString uploadGrades;
        QString rosterFileName;
        QString rosterFileHeader;
        QString rosterFileLineItem;
        QString credentialRefusalPhrase;
        QString credentialRefusalSuffix;
        QString (*internalIdColumn)(const QString &) = nullptr;
        // Each value as the roster line carries it, so the roster reader gets back what was written.
        QString (*lastNameValue)(const QString &) = nullptr;
        QString (*firstNameValue)(const QString &) = nullptr;
        QString (*studentIdValue)(const QString &) = nullptr;
        bool logRosterUrl = false;
    };

    MoodleSakaiIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                          QObject *parent, Flavour flavour);

    const QMap<QString, QString> downloadCourseList() override;
    const QString verifyCredentials() override;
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

    // The form of every request: `_key` is SHA-1 of "<trimmed SSO key>:<t>" in
    // hex, "|" and t, t the current time in whole seconds since 1970 (UTC).
    QMap<QString, QString> requestForm(const QString &method) const;
    static QString timeStampedKey(const QString &ssoKey, quint32 seconds);

    QMap<QString, QString> clickerRegistrationMap;

public slots:
    void requestFinished(QString reply) override;
    void requestFinishedWithErr(QNetworkReply::NetworkError code, QString text) override;
    void requestFinishedForUploadScores(QString reply);
    void requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError code, QString text);

protected:
    // "Contains" in the plug-in's sense: found after the first character.
    static bool containsAfterStart(const QString &text, const QString &marker);

private:
    static bool isSuccess(int status);
    // A refusal's reason phrase as the error table reads it.
    QString refusalMessage(int status, const QString &reason, bool credentialCheck);
    // Writes the roster file and hands on the registrations; the message to
    // show, or "" when the roster was taken.
    QString takeRoster(const QString &body, bool waiting);
    QString waitForRoster(const QString &url, const QMap<QString, QString> &form);

    Flavour m_flavour;
};
