#pragma once

#include "localhttpsserver.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

// A stand-in for the cloud polling service on 127.0.0.1 (HTTPS on a thread
// of its own), for the cloud client, the cloud vote base and the account
// screens. It keeps accounts, disciplines, institutions, courses, rosters,
// sessions, questions, attachments, answers and registration records; it
// checks every request's signature the way the service does, computed here
// with OpenSSL independently of the client; and it can be told to answer a
// path with any status, a delay, an answer held back until released,
// silence, a malformed body or a dropped connection. Every request is logged.
class CloudTestService final
{
public:
    struct Account
    {
        QString email;
        QString password;
        QString userId; // UUID text
        QString secKey; // UUID text
        QJsonObject profile;
    };

    // What one request was, and what the service made of its signature.
    struct Received
    {
        LocalHttpRequest request;
        bool signedRequest = false;  // carried a "PLVX" Authorization
        bool signatureValid = false; // and it checked out
        QString accountUserId;       // whose key checked it
        int status = 0;              // what the service answered
    };

    // A canned answer for one path (the path without query, e.g. "/palvex/v1/account/login").
    struct Fault
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        bool noAnswer = false;
        bool dropConnection = false;
        // Answer normally, only later.
        bool delayOnly = false;
        // Answer only once releaseHeld() is called.
        bool held = false;
    };

    explicit CloudTestService(LocalHttpsServer::Mode mode = LocalHttpsServer::Mode::Https);
    ~CloudTestService();

    bool start();
    QString hostAndPort() const; // "127.0.0.1:<port>"
    QString apiBase(int version = 1) const; // https://127.0.0.1:<port>/palvex/v<version>
    // The global settings file naming this service for the API, search and
    // registration hosts, secure flags "true".
    QByteArray globalConfigXml() const;
    // Writes it as Resources/global_config.xml under the given working folder.
    void writeGlobalConfig(const QString &workingFolder) const;

    // Keys are made up unless given (UUID texts).
    Account addAccount(const QString &email, const QString &password, const QString &userId = QString(),
                       const QString &secKey = QString());
    void setDisciplines(const QJsonArray &disciplines);
    void addInstitution(const QJsonObject &institution);
    void setRoster(const QString &courseId, const QByteArray &roster);
    void setServerTime(const QByteArray &time);
    // A session and a question as if an earlier class had polled them (UUID texts).
    void addSession(const QString &sessionId, const QString &courseId);
    void addQuestion(const QString &questionId, const QString &sessionId, int questionNumber);
    // Adds (or replaces) a student's answer to a question, as the student's phone would.
    void addAnswer(const QString &questionId, const QString &studentUserId, const QString &answer);
    // A path ending in "*" stands for every path it begins.
    void setFault(const QString &path, const Fault &fault);
    void clearFaults();
    // Sends the answers held back so far.
    void releaseHeld();

    QMap<QString, QJsonObject> courses() const;
    QMap<QString, QJsonObject> sessions() const;
    QMap<QString, QJsonObject> questions() const;
    // Attachment id -> {"questionId", "contentType"}; bytes through attachmentBytes.
    QMap<QString, QJsonObject> attachments() const;
    QByteArray attachmentBytes(const QString &id) const;
    QList<QJsonObject> registrationRecords() const;
    QJsonObject profile(const QString &userId) const;
    QList<Received> received() const;
    Received last() const;
    void clearLog();

    // The signature rule, computed with OpenSSL: method, Content-MD5 (which
    // must match the body), Content-Type, body length (empty for none), Date.
    static QByteArray stringToSign(const QByteArray &method, const QByteArray &contentMd5,
                                   const QByteArray &contentType, int bodyLength, const QByteArray &date);
    static QByteArray hmacSha1Base64(const QByteArray &data, const QByteArray &key);
    static QByteArray md5Base64(const QByteArray &data);
    // The 16 bytes of a UUID text, in the order it is written.
    static QByteArray uuidBytes(const QString &uuidText);
    // Checks a request's signature against the accounts, over the given body;
    // fills the user id whose key checked it.
    bool checkSignature(const LocalHttpRequest &request, const QByteArray &body, QString *userId) const;

private:
    LocalHttpResponse handle(const LocalHttpRequest &request);
    LocalHttpResponse route(const LocalHttpRequest &request, const QString &userId);
    static bool needsSignature(const LocalHttpRequest &request);

    std::unique_ptr<LocalHttpsServer> m_server;
    mutable QMutex m_mutex;
    QList<Account> m_accounts;
    QJsonArray m_disciplines;
    QJsonArray m_institutions;
    QMap<QString, QJsonObject> m_courses;
    QMap<QString, QByteArray> m_rosters;
    QMap<QString, QJsonObject> m_sessions;
    QMap<QString, QJsonObject> m_questions;
    QMap<QString, QJsonObject> m_attachments;
    QMap<QString, QByteArray> m_attachmentBytes;
    QMap<QString, QMap<QString, QJsonObject>> m_answers; // question -> student -> answer
    QList<QJsonObject> m_registrations;
    QByteArray m_serverTime = "{\"time\":1797238800000}";
    QMap<QString, Fault> m_faults;
    QList<Received> m_log;
};
