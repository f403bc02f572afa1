/*
 * Emulates the cloud account, course, session, question and registration web API on a local HTTPS
 * server for tests. Each request goes to handle on the server thread. handle verifies the
 * request's HMAC-SHA1 signature, applies any scripted fault for the path or otherwise passes the
 * request to route, and logs it with the status it got. Accounts, courses, sessions, questions,
 * answers, attachments and registration records live in members guarded by m_mutex, which the test
 * thread's seeding and inspection methods also take. The signature helpers build the string to
 * sign and compute HMAC-SHA1, MD5 and base64 with OpenSSL.
 */
#include "cloudtestservice.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUuid>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {
// Base64 via EVP_EncodeBlock. The buffer holds four characters per started group of three bytes
// plus the NUL the call writes. A 20-byte SHA-1 digest needs 4*7+1 = 29, and the 28 written
// characters are kept.
QByteArray base64(const unsigned char *data, int length)
{
    QByteArray out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()), data, length);
    out.resize(written);
    return out;
}

// Decodes padded base64 only. Empty text, or a length not divisible by four, gives an empty array,
// as does a decode error.
QByteArray unbase64(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return QByteArray();
    QByteArray out(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                        reinterpret_cast<const unsigned char *>(text.constData()), text.size());
    if (written < 0)
        return QByteArray();
    // EVP_DecodeBlock counts padding as zero bytes, so the '=' count is subtracted. Four
    // characters ending in "==" decode to 3 bytes, of which 1 is kept.
    out.resize(written - text.count('='));
    return out;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

LocalHttpResponse answer(int status, const QByteArray &body)
{
    LocalHttpResponse response;
    response.status = status;
    response.body = body;
    return response;
}

LocalHttpResponse ok(const QJsonObject &object)
{
    return answer(200, json(object));
}

// Error bodies nest code and desc under an "error" object, and the code repeats the HTTP status.
LocalHttpResponse error(int status, const QString &desc)
{
    return answer(status, json(QJsonObject{{QStringLiteral("error"),
                                            QJsonObject{{QStringLiteral("code"), status},
                                                        {QStringLiteral("desc"), desc}}}}));
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A body that is not a JSON object gives an empty object, so routes then see every field as
// absent.
QJsonObject bodyObject(const LocalHttpRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The last path segment after a prefix, e.g. the id in "/palvex/v1/session/end/<id>".
bool tail(const QString &path, const QString &prefix, QString *rest)
{
    if (!path.startsWith(prefix))
        return false;
    *rest = path.mid(prefix.size());
    // Empty or nested remainders fail, so a short prefix ending in "/question/" does not also take
    // "/question/end/<id>".
    return !rest->isEmpty() && !rest->contains(QLatin1Char('/'));
}
} // namespace

CloudTestService::CloudTestService(LocalHttpsServer::Mode mode)
    : m_server(std::make_unique<LocalHttpsServer>(mode))
{
    // handle runs on the server's thread for every request.
    m_server->setHandler([this](const LocalHttpRequest &request) { return handle(request); });
}

CloudTestService::~CloudTestService()
{
    // The server's thread may still be answering a request with this
    // service's state: it stops before that state goes.
    m_server.reset();
}

bool CloudTestService::start()
{
    return m_server->listen();
}

QString CloudTestService::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->port());
}

QString CloudTestService::apiBase(int version) const
{
    // Versioned base URL of the API on this server.
    return QStringLiteral("https://%1/palvex/v%2").arg(hostAndPort()).arg(version);
}

QByteArray CloudTestService::globalConfigXml() const
{
    const QByteArray host = hostAndPort().toUtf8();
    // Points the web service, search and instructor registration hosts all at this server, each
    // marked secure.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n <NIMBO>\n  <enabled>true</enabled>\n"
           "  <wsSecure>true</wsSecure>\n  <wsHost>" + host + "</wsHost>\n"
           "  <votePollingCycle>2000</votePollingCycle>\n"
           "  <searchSecure>true</searchSecure>\n  <searchHost>" + host + "</searchHost>\n"
           "  <instructorRegistrationSecure>true</instructorRegistrationSecure>\n"
           "  <instructorRegistrationHost>" + host + "</instructorRegistrationHost>\n"
           " </NIMBO>\n</Settings>\n";
}

void CloudTestService::writeGlobalConfig(const QString &workingFolder) const
{
    // Creates Resources under the folder first. If the file cannot be opened, nothing is written
    // and no error is reported.
    QDir(workingFolder).mkpath(QStringLiteral("Resources"));
    QFile file(QDir(workingFolder).filePath(QStringLiteral("Resources/global_config.xml")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(globalConfigXml());
}

CloudTestService::Account CloudTestService::addAccount(const QString &email, const QString &password,
                                                      const QString &userId, const QString &secKey)
{
    // An empty userId or secKey gets a fresh UUID, and the profile starts with just the email.
    Account account{email, password, userId.isEmpty() ? newId() : userId, secKey.isEmpty() ? newId() : secKey,
                    QJsonObject{{QStringLiteral("email"), email}}};
    QMutexLocker lock(&m_mutex);
    m_accounts.append(account);
    return account;
}

void CloudTestService::addSession(const QString &sessionId, const QString &courseId)
{
    QMutexLocker lock(&m_mutex);
    // Seeded sessions start already ended.
    m_sessions.insert(sessionId, QJsonObject{{"id", sessionId}, {"courseId", courseId}, {"ended", true}});
}

void CloudTestService::addQuestion(const QString &questionId, const QString &sessionId, int questionNumber)
{
    QMutexLocker lock(&m_mutex);
    // Seeded questions start ended and carry no questionType unless a later update adds one.
    m_questions.insert(questionId, QJsonObject{{"id", questionId},
                                               {"sessionId", sessionId},
                                               {"questionNumber", questionNumber},
                                               {"ended", true}});
}

void CloudTestService::setDisciplines(const QJsonArray &disciplines)
{
    QMutexLocker lock(&m_mutex);
    m_disciplines = disciplines;
}

void CloudTestService::addInstitution(const QJsonObject &institution)
{
    QMutexLocker lock(&m_mutex);
    m_institutions.append(institution);
}

void CloudTestService::setRoster(const QString &courseId, const QByteArray &roster)
{
    QMutexLocker lock(&m_mutex);
    m_rosters.insert(courseId, roster);
}

void CloudTestService::setServerTime(const QByteArray &time)
{
    QMutexLocker lock(&m_mutex);
    m_serverTime = time;
}

// Answers are keyed by student within a question, so a second answer from the same student
// replaces the first. questionType and sessionId are copied from the question as stored at this
// moment.
void CloudTestService::addAnswer(const QString &questionId, const QString &studentUserId, const QString &answerText)
{
    QMutexLocker lock(&m_mutex);
    const QJsonObject question = m_questions.value(questionId);
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    m_answers[questionId].insert(studentUserId,
                                 QJsonObject{{QStringLiteral("answerData"), answerText},
                                             {QStringLiteral("answerDeviceType"), QStringLiteral("PHONE")},
                                             {QStringLiteral("answerDate"), now},
                                             {QStringLiteral("rawAnswer"), answerText},
                                             {QStringLiteral("dateAdded"), now},
                                             {QStringLiteral("questionId"), questionId},
                                             {QStringLiteral("questionType"), question.value("questionType")},
                                             {QStringLiteral("sessionId"), question.value("sessionId")},
                                             {QStringLiteral("userId"), studentUserId}});
}

void CloudTestService::setFault(const QString &path, const Fault &fault)
{
    QMutexLocker lock(&m_mutex);
    // Keyed by exact path, or by a prefix ending in "*", as handle reads it. Setting the same key
    // again replaces its fault.
    m_faults.insert(path, fault);
}

void CloudTestService::clearFaults()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
}

void CloudTestService::releaseHeld()
{
    m_server->releaseHeld();
}

QMap<QString, QJsonObject> CloudTestService::courses() const
{
    QMutexLocker lock(&m_mutex);
    return m_courses;
}

QMap<QString, QJsonObject> CloudTestService::sessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_sessions;
}

QMap<QString, QJsonObject> CloudTestService::questions() const
{
    QMutexLocker lock(&m_mutex);
    return m_questions;
}

QMap<QString, QJsonObject> CloudTestService::attachments() const
{
    QMutexLocker lock(&m_mutex);
    return m_attachments;
}

QByteArray CloudTestService::attachmentBytes(const QString &id) const
{
    QMutexLocker lock(&m_mutex);
    return m_attachmentBytes.value(id);
}

QList<QJsonObject> CloudTestService::registrationRecords() const
{
    QMutexLocker lock(&m_mutex);
    return m_registrations;
}

QJsonObject CloudTestService::profile(const QString &userId) const
{
    QMutexLocker lock(&m_mutex);
    for (const Account &account : m_accounts) {
        if (account.userId == userId)
            return account.profile;
    }
    return QJsonObject();
}

QList<CloudTestService::Received> CloudTestService::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

CloudTestService::Received CloudTestService::last() const
{
    QMutexLocker lock(&m_mutex);
    // An empty log gives a default-constructed Received.
    return m_log.isEmpty() ? Received() : m_log.last();
}

void CloudTestService::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

// ---------------------------------------------------------------- signature

QByteArray CloudTestService::stringToSign(const QByteArray &method, const QByteArray &contentMd5,
                                          const QByteArray &contentType, int bodyLength, const QByteArray &date)
{
    // The string to sign joins method, Content-MD5, Content-Type, body length and Date with
    // commas. A zero length leaves its field empty, so a bodiless GET signs "GET,,,,<date>".
    const QByteArray length = bodyLength > 0 ? QByteArray::number(bodyLength) : QByteArray();
    return method + ',' + contentMd5 + ',' + contentType + ',' + length + ',' + date;
}

QByteArray CloudTestService::hmacSha1Base64(const QByteArray &data, const QByteArray &key)
{
    // HMAC-SHA1 of data under key, returned as base64. The 20-byte digest becomes 28 characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
         static_cast<size_t>(data.size()), digest, &length);
    return base64(digest, static_cast<int>(length));
}

QByteArray CloudTestService::md5Base64(const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Content-MD5 value: the base64 of the 16-byte MD5 digest of the body.
    EVP_Digest(data.constData(), static_cast<size_t>(data.size()), digest, &length, EVP_md5(), nullptr);
    return base64(digest, static_cast<int>(length));
}

QByteArray CloudTestService::uuidBytes(const QString &uuidText)
{
    // Braces and hyphens are stripped, and the 32 hex digits become 16 raw bytes. User ids are
    // compared in this form, and secret keys are used as HMAC keys in it.
    QByteArray hex = uuidText.toLatin1();
    hex.replace('-', QByteArray()).replace('{', QByteArray()).replace('}', QByteArray());
    return QByteArray::fromHex(hex);
}

bool CloudTestService::checkSignature(const LocalHttpRequest &request, const QByteArray &body, QString *userId) const
{
    // Header form is "PLVX ", then the base64 of the user id's raw bytes, a colon, and the base64
    // signature.
    const QByteArray authorization = request.headers.value("authorization");
    if (!authorization.startsWith("PLVX "))
        return false;
    const QByteArray credentials = authorization.mid(5);
    const int colon = credentials.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArray idBytes = unbase64(credentials.left(colon));
    const QByteArray signature = credentials.mid(colon + 1);
    const QByteArray contentMd5 = request.headers.value("content-md5");
    // A non-empty body must come with its matching Content-MD5, and an empty body with none at
    // all.
    if (!body.isEmpty() && contentMd5 != md5Base64(body))
        return false;
    if (body.isEmpty() && !contentMd5.isEmpty())
        return false;
    const QByteArray toSign = stringToSign(request.method, contentMd5, request.headers.value("content-type"),
                                           body.size(), request.headers.value("date"));
    // Accounts are copied under the lock and checked after it is released. handle calls this
    // before taking m_mutex, which is not recursive.
    QList<Account> accounts;
    {
        QMutexLocker lock(&m_mutex);
        accounts = m_accounts;
    }
    for (const Account &account : qAsConst(accounts)) {
        // The first account whose id bytes match decides. A wrong signature for it fails at once
        // without trying other accounts, and no matching account also fails.
        if (uuidBytes(account.userId) != idBytes)
            continue;
        if (hmacSha1Base64(toSign, uuidBytes(account.secKey)) != signature)
            return false;
        if (userId)
            *userId = account.userId;
        return true;
    }
    return false;
}

bool CloudTestService::needsSignature(const LocalHttpRequest &request)
{
    const QString &path = request.path;
    // HEAD requests, registration paths, login and facilitator sign-up go unsigned. Search is
    // checked only when it carries an Authorization header.
    if (request.method == "HEAD" || path.startsWith(QLatin1String("/v1/instructor/registration/")))
        return false;
    if (path == QLatin1String("/palvex/v1/account/login") || path == QLatin1String("/palvex/v3/account/create/facilitator"))
        return false;
    if (path == QLatin1String("/palvex/v1/search"))
        return request.headers.contains("authorization");
    return true;
}

// ---------------------------------------------------------------- handling

LocalHttpResponse CloudTestService::handle(const LocalHttpRequest &request)
{
    Received received;
    received.request = request;
    received.signedRequest = request.headers.value("authorization").startsWith("PLVX ");
    // The signature is checked before m_mutex is taken, since checkSignature takes that lock
    // itself.
    received.signatureValid = received.signedRequest && checkSignature(request, request.body, &received.accountUserId);

    Fault fault;
    bool hasFault = false;
    {
        QMutexLocker lock(&m_mutex);
        // An exact path wins. Otherwise the first wildcard key, in key order, whose prefix begins
        // the path is used.
        hasFault = m_faults.contains(request.path);
        fault = m_faults.value(request.path);
        // A key ending in "*" answers every path it begins.
        for (auto it = m_faults.constBegin(); !hasFault && it != m_faults.constEnd(); ++it) {
            if (it.key().endsWith(QLatin1Char('*')) && request.path.startsWith(it.key().chopped(1))) {
                hasFault = true;
                fault = it.value();
            }
        }
    }
    LocalHttpResponse response;
    // The state change and the log entry are seen together by the test thread.
    QMutexLocker lock(&m_mutex);
    // A full fault replaces routing and skips the signature check. A delayOnly fault lets the
    // request be answered normally.
    if (hasFault && !fault.delayOnly) {
        response.status = fault.status;
        response.body = fault.body;
        response.contentType = fault.contentType;
    } else if (needsSignature(request) && !received.signatureValid) {
        response = error(401, received.signedRequest ? QStringLiteral("Signature does not match")
                                                     : QStringLiteral("Missing signature"));
    } else {
        response = route(request, received.accountUserId);
    }
    // The timing and connection behaviour of any fault, delayOnly or not, is applied on top of the
    // answer.
    if (hasFault) {
        response.delayMs = fault.delayMs;
        response.noAnswer = fault.noAnswer;
        response.dropConnection = fault.dropConnection;
        response.held = fault.held;
    }
    // The logged status is the one answered, so a faulted request logs the fault's status.
    received.status = response.status;
    m_log.append(received);
    return response;
}

// Called with m_mutex held.
LocalHttpResponse CloudTestService::route(const LocalHttpRequest &request, const QString &userId)
{
    // Runs under handle's lock. Unsigned routes come first, then routes for the signing account,
    // then shared data routes. userId is the signer's id and is empty when the request is
    // unsigned.
    const QString &path = request.path;
    const QByteArray &method = request.method;
    const QJsonObject body = bodyObject(request);
    QString id;

    // HEAD always gets an empty 404.
    if (method == "HEAD")
        return answer(404, QByteArray());
    if (method == "PUT" && path == QLatin1String("/palvex/v1/account/login")) {
        for (const Account &account : qAsConst(m_accounts)) {
            if (account.email == body.value("email").toString() && account.password == body.value("password").toString())
                return ok({{"userid", account.userId}, {"seckey", account.secKey}});
        }
        return error(401, QStringLiteral("Invalid email or password"));
    }
    if (method == "PUT" && path == QLatin1String("/palvex/v3/account/create/facilitator")) {
        for (const Account &account : qAsConst(m_accounts)) {
            if (account.email == body.value("email").toString())
                return error(409, QStringLiteral("An account with this email exists"));
        }
        // The request body becomes the new account's profile, minus the password.
        Account account{body.value("email").toString(), body.value("password").toString(), newId(), newId(), body};
        account.profile.remove(QStringLiteral("password"));
        m_accounts.append(account);
        return ok({{"userid", account.userId}, {"seckey", account.secKey}});
    }
    if (method == "GET" && path == QLatin1String("/palvex/v1/course/disciplines"))
        return ok({{"disciplineList", m_disciplines}});
    // Case-insensitive substring search on institution names; an empty value matches all of them.
    if (method == "POST" && path == QLatin1String("/palvex/v1/search")) {
        QJsonArray found;
        for (const QJsonValue &institution : qAsConst(m_institutions)) {
            if (institution.toObject().value("name").toString().contains(body.value("value").toString(),
                                                                        Qt::CaseInsensitive))
                found.append(institution);
        }
        return ok({{"institutions", found}});
    }
    if (method == "PUT" && path == QLatin1String("/palvex/v1/account/password/reset")) {
        for (const Account &account : qAsConst(m_accounts)) {
            if (account.email == body.value("email").toString())
                return ok({{"result", "sent"}});
        }
        return error(404, QStringLiteral("Unknown email"));
    }
    // Only the signing account's routes. An unsigned request has an empty userId and matches no
    // account, since every stored account gets a non-empty id.
    for (Account &account : m_accounts) {
        if (account.userId != userId)
            continue;
        if (method == "PUT" && path == QLatin1String("/palvex/v1/password")) {
            if (body.value("old").toString() != account.password)
                return error(400, QStringLiteral("Wrong password"));
            if (body.value("new").toString() != body.value("confirm").toString())
                return error(400, QStringLiteral("Passwords differ"));
            account.password = body.value("new").toString();
            return ok({{"result", "changed"}});
        }
        if (method == "GET" && path == QLatin1String("/palvex/v4/profile"))
            return ok(account.profile);
        if (method == "PUT" && path == QLatin1String("/palvex/v3/profile")) {
            // Profile update merges the body's keys over the stored profile.
            for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                account.profile.insert(it.key(), it.value());
            return ok(account.profile);
        }
    }
    if (method == "PUT" && path == QLatin1String("/palvex/v10/account/course/create")) {
        // The body's id is kept when given, else a new UUID is used. The owner is always the
        // signer.
        QJsonObject course = body;
        id = course.value("id").toString();
        if (id.isEmpty())
            id = newId();
        course.insert(QStringLiteral("id"), id);
        course.insert(QStringLiteral("userId"), userId);
        m_courses.insert(id, course);
        return ok(course);
    }
    if (method == "GET" && path == QLatin1String("/palvex/v1/account/course/")) {
        QJsonArray list;
        for (const QJsonObject &course : qAsConst(m_courses)) {
            // Lists courses by the userId query parameter, not by the signer.
            if (course.value("userId").toString() == request.query.queryItemValue(QStringLiteral("userId")))
                list.append(course);
        }
        return ok({{"courses", list}});
    }
    if (method == "GET" && path == QLatin1String("/palvex/v6/course/info")) {
        id = request.query.queryItemValue(QStringLiteral("id"));
        return m_courses.contains(id) ? ok(m_courses.value(id)) : error(404, QStringLiteral("No such course"));
    }
    // A known course with no roster set answers an empty JSON array.
    if (method == "GET" && tail(path, QStringLiteral("/palvex/v1/roster/course/"), &id))
        return m_courses.contains(id) ? answer(200, m_rosters.value(id, "[]")) : error(404, QStringLiteral("No such course"));
    if (method == "DELETE" && tail(path, QStringLiteral("/palvex/v1/account/course/delete/"), &id)) {
        if (!m_courses.remove(id))
            return error(404, QStringLiteral("No such course"));
        return ok({{"id", id}});
    }
    // Sessions are created by GET, with the new id in the path and the course in the query. The
    // course must already exist.
    if (method == "GET" && tail(path, QStringLiteral("/palvex/v2/session/course/create/"), &id)) {
        const QString courseId = request.query.queryItemValue(QStringLiteral("courseId"));
        if (!m_courses.contains(courseId))
            return error(404, QStringLiteral("No such course"));
        const QJsonObject session{{"id", id},
                                  {"courseId", courseId},
                                  {"utcOffset", request.query.queryItemValue(QStringLiteral("utcOffset"),
                                                                             QUrl::FullyDecoded)},
                                  {"ended", false}};
        m_sessions.insert(id, session);
        return ok(session);
    }
    if (method == "PUT" && tail(path, QStringLiteral("/palvex/v1/session/end/"), &id)) {
        if (!m_sessions.contains(id))
            return error(404, QStringLiteral("No such session"));
        m_sessions[id].insert(QStringLiteral("ended"), true);
        return ok({{"id", id}});
    }
    if (method == "DELETE" && tail(path, QStringLiteral("/palvex/v1/session/delete/"), &id)) {
        if (!m_sessions.remove(id))
            return error(404, QStringLiteral("No such session"));
        return ok({{"id", id}});
    }
    if (method == "GET" && path == QLatin1String("/palvex/v1/question/answer")) {
        QJsonArray answers;
        // An unknown question gives an empty array; answers come out in student-id order.
        for (const QJsonObject &one : m_answers.value(request.query.queryItemValue(QStringLiteral("questionId"))))
            answers.append(one);
        return answer(200, QJsonDocument(answers).toJson(QJsonDocument::Compact));
    }
    if (method == "POST" && tail(path, QStringLiteral("/palvex/v1/question/update/"), &id)) {
        if (!m_questions.contains(id))
            return error(404, QStringLiteral("No such question"));
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            m_questions[id].insert(it.key(), it.value());
        return ok({{"id", id}});
    }
    if (method == "PUT" && tail(path, QStringLiteral("/palvex/v1/question/end/"), &id)) {
        if (!m_questions.contains(id))
            return error(404, QStringLiteral("No such question"));
        m_questions[id].insert(QStringLiteral("ended"), true);
        return ok({{"id", id}});
    }
    if (method == "DELETE" && tail(path, QStringLiteral("/palvex/v1/question/delete/"), &id)) {
        if (!m_questions.remove(id))
            return error(404, QStringLiteral("No such question"));
        return ok({{"id", id}});
    }
    // Creates or replaces a question with the body, taking the id from the path.
    if (method == "PUT" && tail(path, QStringLiteral("/palvex/v1/question/"), &id)) {
        QJsonObject question = body;
        question.insert(QStringLiteral("id"), id);
        m_questions.insert(id, question);
        return ok({{"id", id}});
    }
    if (method == "PUT" && tail(path, QStringLiteral("/palvex/v1/attachment/"), &id)) {
        const QString questionId = request.query.queryItemValue(QStringLiteral("questionId"));
        // The attachment's metadata and raw bytes are kept apart, both under the path id.
        m_attachments.insert(id, QJsonObject{{"questionId", questionId},
                                             {"contentType", QString::fromUtf8(request.headers.value("content-type"))}});
        m_attachmentBytes.insert(id, request.body);
        return ok({{"id", id}});
    }
    if (method == "PUT" && path == QLatin1String("/v1/instructor/registration/application/insert")) {
        // Registration calls are only recorded. Insert answers a new UUID, and update echoes the
        // body's id.
        m_registrations.append(QJsonObject{{"action", "insert"}, {"record", body}});
        return ok({{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
    }
    if (method == "POST" && path == QLatin1String("/v1/instructor/registration/application/update")) {
        m_registrations.append(QJsonObject{{"action", "update"}, {"record", body}});
        return ok({{"id", body.value(QStringLiteral("id"))}});
    }
    // Answers the bytes set by setServerTime as they are.
    if (method == "GET" && path == QLatin1String("/v1/instructor/registration/server/time"))
        return answer(200, m_serverTime);
    return error(404, QStringLiteral("No such resource"));
}
