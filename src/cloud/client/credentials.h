#pragma once

#include "core/errresp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUuid>

class AsynchHttpRequest;
class Callback;
class IDelayAnimation;

// The instructor's cloud account in memory: the names, the e-mail and the
// user id and security key that sign every request of the signed-in
// account, with the account-level requests that fill them. Null keys mean
// nobody is signed in.
class Credentials final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString firstName READ getFirstName WRITE setFirstName)
    Q_PROPERTY(QString lastName READ getLastName WRITE setLastName)
    Q_PROPERTY(QString email READ getEmail WRITE setEmail)
    Q_PROPERTY(QUuid userId READ getUserId WRITE setUserId)
    Q_PROPERTY(QUuid secKey READ getSecKey WRITE setSecKey)
public:
    static const QString FirstName;
    static const QString LastName;
    static const QString Email;
    static const QString Password;
    static const QString InstitutionId;
    static const QString Discipline;
    static const QString InstructorRemote;
    static const QString UserId;
    static const QString SecKey;
    static const QString ServerReplied;
    static const QString AccountPath;
    static const QString GetCredentialsPath;
    static const QString CreateNewAccountPath;
    static const QString LoginPath;
    static const QString ResetAccountPath;
    static const QString DisciplineList;
    static const QString CourseGetDisciplines;

    explicit Credentials(QObject *parent = nullptr);
    ~Credentials() override;

    QString getFirstName() const { return m_firstName; }
    void setFirstName(QString name) { m_firstName = name; }
    QString getLastName() const { return m_lastName; }
    void setLastName(QString name) { m_lastName = name; }
    QString getEmail() const { return m_email; }
    void setEmail(QString email) { m_email = email; }
    QUuid getUserId() const { return m_userId; }
    void setUserId(QUuid id) { m_userId = id; }
    QUuid getSecKey() const { return m_secKey; }
    void setSecKey(QUuid key) { m_secKey = key; }

    // A new record without parent holding copies of the five fields.
    Credentials *clone() const;
    // A new record without parent with placeholder names and no keys.
    static Credentials *createDummy();

    // Unsigned PUT of {"email","password"}. A successful reply with both
    // keys signs this account in and fills the discipline cache; any other
    // outcome leaves nobody signed in. Until the reply comes, the keys stay
    // as they were.
    QString requestLogin(QString email, QString password, IDelayAnimation *animation, Callback *callback,
                         ErrResp &err);
    // As login, for a new account; "discipline" is sent only when given.
    QString requestAccountCreation(QString institutionId, QString discipline, QString firstName,
                                   QString lastName, QString email, QString password,
                                   IDelayAnimation *animation, Callback *callback, ErrResp &err);
    // The service's course disciplines, fetched once and kept.
    QJsonArray requestCourseDisciplines(QString, QString, IDelayAnimation *animation, Callback *callback,
                                        ErrResp &err);
    // Builds the login request and sends nothing; always returns "".
    QString requestKeepConnectionAlive(QString email, QString password, IDelayAnimation *animation,
                                       Callback *callback, ErrResp &err);
    // True when the service answered a bare HEAD at all (any HTTP status);
    // false without connection or on a time-out.
    bool requestServerResponse(QString email, QString password, IDelayAnimation *animation, Callback *callback,
                               ErrResp &err);

    // Operations that nothing calls; none sends anything.
    QString requestResetPassword(QString email, IDelayAnimation *animation, Callback *callback);
    QString requestAccountUpdate(Credentials &account, QString password, IDelayAnimation *animation,
                                 Callback *callback);
    QString requestNewCredentialsFromExisting(const Credentials &account, IDelayAnimation *animation,
                                              Callback *callback);
    QString requestNewCredentialsAsync(IDelayAnimation *animation, Callback *callback);

    // The exchange of this account's requests (tests shorten its waits).
    AsynchHttpRequest *exchange() const { return m_asynchHttpReq; }

private:
    QString signIn(const QString &url, const QJsonObject &body, bool jsonContentType, IDelayAnimation *animation,
                   Callback *callback, ErrResp &err);
    static QUuid uuidMember(const QJsonObject &object, const QString &key);

    QString m_firstName;
    QString m_lastName;
    QString m_email;
    QUuid m_userId;
    QUuid m_secKey;
    AsynchHttpRequest *m_asynchHttpReq = nullptr;
    QJsonArray m_disciplines;
};
