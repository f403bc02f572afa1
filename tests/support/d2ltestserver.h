#pragma once

#include "localhttpsserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

// A Desire2Learn server for the Valence routes the connector uses, under
// both roots and any version, with the cloud registration search beside
// them. Every API request is checked on its own: a known application ID and
// user, both signatures over "METHOD&/path&x_t", and a time stamp within five
// minutes of the server's clock; anything else is answered 403.
class D2LTestServer final
{
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QString query;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
        int status = 0;
    };
    struct Canned
    {
        int status = 200;
        QByteArray reasonPhrase; // null: the usual one
        QByteArray body;
        int delayMs = 0;
        bool noAnswer = false;
    };

    D2LTestServer();
    ~D2LTestServer();

    bool listen();
    QString lmsAddress() const;       // "https://127.0.0.1:<port>/" (no path)
    QString registrationHost() const; // "127.0.0.1:<port>"

    void addApplication(const QString &id, const QString &key);
    void addUser(const QString &id, const QString &key);
    // The user whose ID and key the authentication page hands out.
    void setLoginUser(const QString &id, const QString &key);
    void setClock(const QDateTime &now);

    // Enrollment items (each an object with "OrgUnit" and "Access"), paged.
    void setEnrollments(const QJsonArray &items, int pageSize = 100);
    void setSections(const QString &courseId, const QJsonArray &sections);
    void setSectionEnrollments(const QString &courseId, const QString &sectionId, const QJsonArray &userIds);
    void setClassList(const QString &courseId, const QJsonArray &users);
    // Grade objects (Id, Name, MaxPoints), paged when there are more than pageSize.
    void addGradeObject(const QString &courseId, int id, const QString &name, double maxPoints);
    void setGradeValue(const QString &courseId, const QString &studentId, int gradeObjectId, double points);
    QJsonObject gradeObject(const QString &courseId, int id) const;
    QList<QJsonObject> gradeObjects(const QString &courseId) const;
    // Grade object ID to points, or nothing when the student has none there.
    QMap<int, double> gradeValues(const QString &courseId, const QString &studentId) const;

    // Requests whose path ends with `pathEnding` (and, when given, with this
    // method) get `reply`, `times` times (negative: always).
    void setOverride(const QString &pathEnding, const Canned &reply, int times = -1,
                     const QByteArray &method = QByteArray());
    void clearOverrides();
    // Called on the server's thread with each request once it is logged,
    // before its answer goes out (an empty function: none).
    void setObserver(std::function<void(const Request &)> observer);
    void setRegistrationRecords(const QByteArray &json);

    QList<Request> requests() const;
    QList<Request> requestsTo(const QString &pathPart) const;
    // Number of grade-object and grade-value changes the server made.
    int changeCount() const;

    static QString signature(const QString &text, const QString &key);

private:
    struct State;
    LocalHttpResponse answer(const LocalHttpRequest &request);
    LocalHttpResponse answerApi(const LocalHttpRequest &request, const QString &root, const QString &rest);
    bool signedCorrectly(const LocalHttpRequest &request) const;

    std::unique_ptr<LocalHttpsServer> m_server;
    std::unique_ptr<State> m_state;
    mutable QMutex m_mutex;
};
