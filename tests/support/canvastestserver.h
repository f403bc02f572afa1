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

// A Canvas REST API v1 server for the routes the Canvas connector uses, with
// the cloud registration search beside them. The access token is taken only
// from an "Authorization: Bearer" header; any other request to the API is
// answered 401 "Unauthorized". Lists are paged with "Link" headers written as
// Canvas writes them; every request is recorded.
class CanvasTestServer final
{
public:
    struct Canned
    {
        int status = 200;
        QByteArray reasonPhrase; // null: the usual one
        QByteArray body;
        int delayMs = 0;
        bool noAnswer = false;
    };

    // HttpsUntrusted serves the certificate nobody trusts.
    explicit CanvasTestServer(LocalHttpsServer::Mode mode = LocalHttpsServer::Mode::Https);
    ~CanvasTestServer();

    bool listen();
    QString lmsAddress() const;       // "https://127.0.0.1:<port>/"
    QString registrationHost() const; // "127.0.0.1:<port>"

    void setToken(const QString &token);
    // Entries per page of every list (Canvas's default is 10).
    void setPageSize(int size);
    // Course objects as Canvas returns them with "include[]=sections".
    void setCourses(const QJsonArray &courses);
    void setCourseEnrollments(const QString &courseId, const QJsonArray &enrollments);
    void setSectionEnrollments(const QString &sectionId, const QJsonArray &enrollments);
    void setRegistrationRecords(const QByteArray &json);
    // Assignments of a course: "id", "name", "points_possible", "published"
    // and, when created for a section, "section".
    void addAssignment(const QString &courseId, qint64 id, const QString &name, double points, bool published);
    QList<QJsonObject> assignments(const QString &courseId) const;
    // A section's students, so that its submission routes know the course.
    void setSectionCourse(const QString &sectionId, const QString &courseId);
    void setScore(const QString &assignmentId, const QString &userId, double score);
    // User ID to score of an assignment.
    QMap<QString, double> scores(const QString &assignmentId) const;
    // The authentication web service at "/auth/D2L.asmx?op=getInstructorKey":
    // the key for an LMS address and user name; with `fault` every request gets a SOAP fault.
    void setInstructorKey(const QString &lmsUrl, const QString &userName, const QString &key);
    void setInstructorKeyFault(bool fault);
    QString authServiceUrl() const; // "https://127.0.0.1:<port>/auth/D2L.asmx"
    // Number of creates, edits and stored scores.
    int changeCount() const;
    // OAuth2 log-in. "login/oauth2/auth" with the authorisation request's
    // parameters answers a page whose links "Authorize" (id "authorize") and
    // "Deny" (id "deny") lead back to "login/oauth2/auth" with the code (or
    // error=access_denied) and the request's state; that page says "Done".
    // "login/oauth2/token" answers as scripted, the token being setToken's.
    enum class TokenAnswer { Token, NullToken, NoTokenMember, NotJson, Silence };
    void setAuthorizationCode(const QString &code);
    void setTokenAnswer(TokenAnswer answer);

    // Requests whose path ends with `pathEnding` and whose query holds
    // `queryPart` (when given) get `reply`, `times` times (negative: always).
    void setOverride(const QString &pathEnding, const Canned &reply, int times = -1,
                     const QString &queryPart = QString());

    QList<LocalHttpRequest> requests() const;
    QList<LocalHttpRequest> requestsTo(const QString &pathPart) const;

private:
    struct State;
    LocalHttpResponse answer(const LocalHttpRequest &request);
    LocalHttpResponse paged(const LocalHttpRequest &request, const QJsonArray &items) const;
    LocalHttpResponse answerInstructorKey(const LocalHttpRequest &request) const;
    LocalHttpResponse answerUpload(const LocalHttpRequest &request, bool &handled);
    LocalHttpResponse answerOAuth(const LocalHttpRequest &request) const;

    std::unique_ptr<LocalHttpsServer> m_server;
    mutable QMutex m_mutex;
    std::unique_ptr<State> m_state;
};
