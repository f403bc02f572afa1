#pragma once

#include "localhttpsserver.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

#include <memory>

// One request as the plug-in server saw it.
struct LmsPluginRequest
{
    QByteArray method;
    QString path;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray rawBody;
    QMap<QString, QString> form; // decoded as a web server does: "+" a blank, "%XX" a byte
};

// One member of a course roster as the plug-ins list it. A null userType or
// clickerid leaves the attribute out.
struct LmsRosterMember
{
    QString userType = QStringLiteral("S");
    QString lastname;
    QString firstname;
    QString emailid;
    QString id;
    QString clickerid;
};

// A reply given instead of the plug-in's own answer.
struct LmsCannedReply
{
    int status = 200;
    QByteArray reasonPhrase; // null: the usual one; empty: none
    QByteArray body;
    QByteArray contentType = "text/html";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool noAnswer = false;
    bool dropConnection = false;
};

// The system's plug-ins on Moodle ("blocks/tallyo/rest.php/"), Sakai
// ("tallyo/rest/") and Blackboard ("webapps/halvorn-tallyo-bb_bb60/rest/")
// under the LMS address "<base>/lms", with the cloud registration search
// beside them. Accounts log in with a password or, with the shared SSO key,
// with their instructor key; the gradebook keeps each student's line items
// and refuses lower scores and lower points possible as the plug-ins do.
class LmsPluginServer final
{
public:
    struct Cell
    {
        double score = 0;
        double pointsPossible = 0;
        bool operator==(const Cell &other) const
        {
            return score == other.score && pointsPossible == other.pointsPossible;
        }
    };
    // Student (the upload's `id`) to line-item name to cell.
    using Gradebook = QMap<QString, QMap<QString, Cell>>;

    explicit LmsPluginServer(LocalHttpsServer::Mode mode = LocalHttpsServer::Mode::Https);
    ~LmsPluginServer();

    bool listen();
    QString lmsAddress() const;       // "<scheme>://127.0.0.1:<port>/lms"
    QString registrationHost() const; // "127.0.0.1:<port>"

    void addPasswordAccount(const QString &user, const QString &password);
    void addSsoAccount(const QString &user, const QString &instructorKey);
    void setSharedSsoKey(const QString &key);
    // Blackboard: a log-in without SSO key is answered with SSOINUSE.
    void setBlackboardSsoOnly(bool on);
    // The server's clock, against which `_key` time stamps are checked (within 5 minutes).
    void setClockOffsetSeconds(qint64 offset);

    // `published` null leaves the attribute out.
    void addCourse(const QString &id, const QString &name, const QString &published = QStringLiteral("true"));
    void setRoster(const QString &courseId, const QList<LmsRosterMember> &members);
    // A roster answered as it is given (Blackboard: Base64-encoded by the server).
    void setRosterXml(const QString &courseId, const QByteArray &xml);
    Gradebook gradebook(const QString &courseId) const;
    // Forgets every score the course's gradebook holds.
    void clearGradebook(const QString &courseId);

    // Requests whose path ends with `pathEnding` get `reply` instead, `times`
    // times (negative: always).
    void setOverride(const QString &pathEnding, const LmsCannedReply &reply, int times = -1);
    void clearOverrides();

    // Records the registration search answers with (JSON), status 200.
    void setRegistrationRecords(const QByteArray &json);

    QList<LmsPluginRequest> requests() const;
    QList<LmsPluginRequest> requestsTo(const QString &pathEnding) const;

    static QMap<QString, QString> decodeForm(const QByteArray &body);
    static QString ssoKeyDigest(const QString &sharedKey, const QString &stamp);

private:
    struct State;
    LocalHttpResponse answer(const LocalHttpRequest &request);
    LocalHttpResponse answerMoodleSakai(const QString &operation, const QMap<QString, QString> &form, bool sakai);
    LocalHttpResponse answerBlackboard(const QString &page, const QMap<QString, QString> &form);
    QByteArray storeUpload(const QString &courseId, const QByteArray &document);
    QByteArray rosterXml(const QString &courseId, bool blackboard) const;
    QByteArray courseListXml(bool blackboard) const;

    std::unique_ptr<LocalHttpsServer> m_server;
    std::unique_ptr<State> m_state;
    mutable QMutex m_mutex;
};
