/*
 * Serves a scripted Desire2Learn server over local HTTPS. Each request goes through answer(),
 * which, holding the mutex, logs it and applies the first matching canned override. Otherwise
 * answer() routes it to the registration search, to the token hand-off that redirects to the login
 * callback, or to the signed API in answerApi. API requests must carry app and user ids, a
 * timestamp within five minutes of the server clock and two HMAC-SHA256 signatures, all checked by
 * signedCorrectly. Setters fill the shared State under the same mutex and getters copy out of it,
 * so tests can read and write while the server thread answers.
 */
#include "d2ltestserver.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
const QString kRegistration = QStringLiteral("/v1/registration/info/clicker/search");

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

LocalHttpResponse reply(int status, const QByteArray &body, const QByteArray &reason = QByteArray())
{
    LocalHttpResponse response;
    response.status = status;
    response.body = body;
    response.reasonPhrase = reason;
    return response;
}
} // namespace

// All of the server's data, behind one pointer; the public methods lock m_mutex around each
// access, and the helpers called from answer run while answer holds it.
struct D2LTestServer::State
{
    QMap<QString, QString> applications;
    QMap<QString, QString> users;
    QString loginUserId;
    QString loginUserKey;
    // Seconds added to the real clock to give the server's now; see setClock.
    qint64 clockOffset = 0;
    bool clockSet = false;
    QJsonArray enrollments;
    int enrollmentPageSize = 100;
    QMap<QString, QJsonArray> sections;
    QMap<QString, QJsonArray> sectionEnrollments; // "course/section"
    QMap<QString, QJsonArray> classLists;
    QMap<QString, QMap<int, QJsonObject>> gradeObjects;
    QMap<QString, QMap<QString, QMap<int, double>>> gradeValues;
    // Created grade objects take their ids from one counter shared by all courses, starting at
    // 9000.
    int nextGradeObjectId = 9000;
    struct Override
    {
        QString pathEnding;
        QByteArray method;
        Canned reply;
        // How many more times the override applies: -1 for always, 0 once it is spent, and a
        // positive count that drops by one on each use.
        int times = -1;
    };
    QList<Override> overrides;
    QByteArray registrationRecords = "[]";
    QList<Request> requests;
    // Counts the requests that created or changed grade objects or values.
    int changes = 0;
    std::function<void(const Request &)> observer;
};

D2LTestServer::D2LTestServer()
    : m_server(std::make_unique<LocalHttpsServer>(LocalHttpsServer::Mode::Https))
    , m_state(std::make_unique<State>())
{
    m_server->setHandler([this](const LocalHttpRequest &request) { return answer(request); });
}

D2LTestServer::~D2LTestServer()
{
    // Stops the listener before any member is destroyed, so no handler call can reach answer while
    // the state is being torn down.
    m_server.reset();
}

bool D2LTestServer::listen()
{
    return m_server->listen();
}

QString D2LTestServer::lmsAddress() const
{
    return m_server->baseUrl().toString() + QLatin1Char('/');
}

QString D2LTestServer::registrationHost() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->port());
}

void D2LTestServer::addApplication(const QString &id, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_state->applications.insert(id, key);
}

void D2LTestServer::addUser(const QString &id, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_state->users.insert(id, key);
}

void D2LTestServer::setLoginUser(const QString &id, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_state->loginUserId = id;
    m_state->loginUserKey = key;
}

void D2LTestServer::setClock(const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    // Only the offset is stored, so the server clock keeps running: set to real now plus 600
    // seconds, a request stamped with the real time is 600 seconds off and fails the 300-second
    // check.
    m_state->clockOffset = now.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch();
}

void D2LTestServer::setEnrollments(const QJsonArray &items, int pageSize)
{
    QMutexLocker lock(&m_mutex);
    m_state->enrollments = items;
    m_state->enrollmentPageSize = pageSize;
}

void D2LTestServer::setSections(const QString &courseId, const QJsonArray &sections)
{
    QMutexLocker lock(&m_mutex);
    m_state->sections.insert(courseId, sections);
}

void D2LTestServer::setSectionEnrollments(const QString &courseId, const QString &sectionId, const QJsonArray &userIds)
{
    QMutexLocker lock(&m_mutex);
    // Section enrollments are keyed "course/section", the same key answerApi builds from the path.
    m_state->sectionEnrollments.insert(courseId + QLatin1Char('/') + sectionId, userIds);
}

void D2LTestServer::setClassList(const QString &courseId, const QJsonArray &users)
{
    QMutexLocker lock(&m_mutex);
    m_state->classLists.insert(courseId, users);
}

void D2LTestServer::addGradeObject(const QString &courseId, int id, const QString &name, double maxPoints)
{
    QMutexLocker lock(&m_mutex);
    // Every grade object added here is Numeric; POST and PUT bodies are stored as sent instead.
    m_state->gradeObjects[courseId].insert(
        id, QJsonObject{{"Id", id}, {"Name", name}, {"MaxPoints", maxPoints}, {"GradeType", "Numeric"}});
}

void D2LTestServer::setGradeValue(const QString &courseId, const QString &studentId, int gradeObjectId, double points)
{
    QMutexLocker lock(&m_mutex);
    m_state->gradeValues[courseId][studentId].insert(gradeObjectId, points);
}

QJsonObject D2LTestServer::gradeObject(const QString &courseId, int id) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->gradeObjects.value(courseId).value(id);
}

QList<QJsonObject> D2LTestServer::gradeObjects(const QString &courseId) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->gradeObjects.value(courseId).values();
}

QMap<int, double> D2LTestServer::gradeValues(const QString &courseId, const QString &studentId) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->gradeValues.value(courseId).value(studentId);
}

void D2LTestServer::setOverride(const QString &pathEnding, const Canned &reply, int times, const QByteArray &method)
{
    QMutexLocker lock(&m_mutex);
    // Overrides are tried in the order they were added, so an earlier one on the same ending
    // shadows a later one until its count runs out.
    m_state->overrides.append({pathEnding, method, reply, times});
}

void D2LTestServer::clearOverrides()
{
    QMutexLocker lock(&m_mutex);
    m_state->overrides.clear();
}

void D2LTestServer::setObserver(std::function<void(const Request &)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_state->observer = std::move(observer);
}

void D2LTestServer::setRegistrationRecords(const QByteArray &records)
{
    QMutexLocker lock(&m_mutex);
    m_state->registrationRecords = records;
}

QList<D2LTestServer::Request> D2LTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->requests;
}

QList<D2LTestServer::Request> D2LTestServer::requestsTo(const QString &pathPart) const
{
    QList<Request> found;
    // requests() copies the log under the lock and the matching runs outside it; pathPart may
    // occur anywhere in the path.
    for (const Request &request : requests())
        if (request.path.contains(pathPart))
            found.append(request);
    return found;
}

int D2LTestServer::changeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->changes;
}

QString D2LTestServer::signature(const QString &text, const QString &key)
{
    // Keys of up to 64 characters are used as Latin-1 bytes, while longer ones are first reduced
    // to their SHA-256 hash; the result is URL-safe Base64 without padding, so '+' and '/' become
    // '-' and '_'.
    const QByteArray keyBytes =
        key.size() <= 64 ? key.toLatin1() : QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    QString result = QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), keyBytes, QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return result;
}

bool D2LTestServer::signedCorrectly(const LocalHttpRequest &request) const
{
    // x_a names the application, x_b the user and x_t the timestamp in seconds, and both ids must
    // have been registered.
    const QString appId = request.query.queryItemValue(QStringLiteral("x_a"));
    const QString userId = request.query.queryItemValue(QStringLiteral("x_b"));
    const QString stamp = request.query.queryItemValue(QStringLiteral("x_t"));
    if (!m_state->applications.contains(appId) || !m_state->users.contains(userId))
        return false;
    const qint64 now = QDateTime::currentSecsSinceEpoch() + m_state->clockOffset;
    bool ok = false;
    const qint64 time = stamp.toLongLong(&ok);
    // The stamp must be a whole number of seconds, within 300 of the server clock in either
    // direction.
    if (!ok || qAbs(now - time) > 300)
        return false;
    // The signature covers the path as sent: each segment percent-encoded.
    QStringList segments = request.path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    // Example: GET on /d2l/api/le/1.0/7/classlist/ stamped 1000 signs
    // "GET&/d2l/api/le/1.0/7/classlist/&1000"; x_c must be that text signed with the application
    // key and x_d the same text signed with the user key.
    const QString text = QString::fromLatin1(request.method) + QLatin1Char('&') + segments.join(QLatin1Char('/')) +
                         QLatin1Char('&') + stamp;
    return request.query.queryItemValue(QStringLiteral("x_c")) ==
               signature(text, m_state->applications.value(appId)) &&
           request.query.queryItemValue(QStringLiteral("x_d")) == signature(text, m_state->users.value(userId));
}

LocalHttpResponse D2LTestServer::answer(const LocalHttpRequest &request)
{
    QMutexLocker lock(&m_mutex);
    Request seen;
    seen.method = request.method;
    seen.path = request.path;
    seen.query = request.query.toString(QUrl::FullyEncoded);
    seen.headers = request.headers;
    seen.body = request.body;
    LocalHttpResponse response;
    bool canned = false;
    // An override matches on the end of the path, and on the method only when it names one; spent
    // overrides are skipped.
    for (auto it = m_state->overrides.begin(); it != m_state->overrides.end(); ++it) {
        if (!request.path.endsWith(it->pathEnding) || (!it->method.isEmpty() && it->method != request.method) ||
            it->times == 0)
            continue;
        if (it->times > 0)
            --it->times;
        // The status, body, reason, delay and noAnswer of the canned reply are copied into the
        // response.
        response = reply(it->reply.status, it->reply.body, it->reply.reasonPhrase);
        response.delayMs = it->reply.delayMs;
        response.noAnswer = it->reply.noAnswer;
        canned = true;
        break;
    }
    if (!canned) {
        if (request.path == kRegistration) {
            response = reply(200, m_state->registrationRecords);
        } else if (request.path == QLatin1String("/d2l/auth/api/token")) {
            // x_target is read fully decoded and must be signed, as x_b, with the key of the
            // application named by x_a; otherwise the answer is 403.
            const QString target = request.query.queryItemValue(QStringLiteral("x_target"), QUrl::FullyDecoded);
            const QString appId = request.query.queryItemValue(QStringLiteral("x_a"));
            const bool known = m_state->applications.contains(appId);
            if (!known || request.query.queryItemValue(QStringLiteral("x_b")) !=
                              signature(target, m_state->applications.value(appId))) {
                response = reply(403, "bad hash");
            } else {
                // The redirect replaces any query the target had with the configured login user id
                // and key, as x_a and x_b.
                QUrl redirect(target);
                QUrlQuery query;
                query.addQueryItem(QStringLiteral("x_a"), m_state->loginUserId);
                query.addQueryItem(QStringLiteral("x_b"), m_state->loginUserKey);
                redirect.setQuery(query);
                response = reply(302, QByteArray());
                response.headers.append({"Location", redirect.toString(QUrl::FullyEncoded).toUtf8()});
            }
        } else {
            // The version segment is skipped: /d2l/api/le/1.31/6606/classlist/ gives root le and
            // rest 6606/classlist/; an unmatched path gets 404 before any signature check.
            static const QRegularExpression api(QStringLiteral("^/d2l/api/(le|lp)/[^/]+/(.*)$"));
            const QRegularExpressionMatch match = api.match(request.path);
            if (!match.hasMatch())
                response = reply(404, "not found");
            else if (!signedCorrectly(request))
                response = reply(403, "Forbidden");
            else
                response = answerApi(request, match.captured(1), match.captured(2));
        }
    }
    // The log records what was answered, overrides included.
    seen.status = response.status;
    m_state->requests.append(seen);
    const std::function<void(const Request &)> observer = m_state->observer;
    // The lock is released before the observer runs, so the observer can call methods that take
    // the same lock.
    lock.unlock();
    if (observer)
        observer(seen);
    return response;
}

namespace {
// One page of a list by the bookmark (an index), "PagingInfo" included.
QByteArray pagedObject(const QJsonArray &all, const QString &bookmark, int pageSize, const QString &key)
{
    // The bookmark is an index, and an empty one reads as 0. With five items and page size 2,
    // bookmark "" gives items 0 and 1, Bookmark "2" and HasMoreItems true; bookmark "4" gives item
    // 4, Bookmark "6" and HasMoreItems false.
    const int start = bookmark.toInt();
    QJsonArray items;
    for (int i = start; i < all.size() && i < start + pageSize; ++i)
        items.append(all.at(i));
    const bool more = start + pageSize < all.size();
    return json(QJsonObject{
        {"PagingInfo", QJsonObject{{"Bookmark", QString::number(start + pageSize)}, {"HasMoreItems", more}}},
        {key, items}});
}
} // namespace

LocalHttpResponse D2LTestServer::answerApi(const LocalHttpRequest &request, const QString &root, const QString &rest)
{
    const QStringList parts = rest.split(QLatin1Char('/'));
    const QString bookmark = request.query.queryItemValue(QStringLiteral("Bookmark"));
    // The rest must match exactly, trailing slash included.
    if (root == QLatin1String("lp") && rest == QLatin1String("enrollments/myenrollments/"))
        return reply(200, pagedObject(m_state->enrollments, bookmark, m_state->enrollmentPageSize, "Items"));
    const QString course = parts.value(0);
    if (root == QLatin1String("lp") && parts.value(1) == QLatin1String("sections")) {
        // course/sections/ ends in an empty part and lists the sections; otherwise the third part
        // is compared with each section's SectionId written as a number.
        if (parts.value(2).isEmpty())
            return reply(200, json(m_state->sections.value(course)));
        const QString key = course + QLatin1Char('/') + parts.value(2);
        for (const QJsonValue &section : m_state->sections.value(course))
            if (QString::number(section.toObject().value("SectionId").toInt()) == parts.value(2))
                return reply(200, json(QJsonObject{{"SectionId", section.toObject().value("SectionId")},
                                                   {"Name", section.toObject().value("Name")},
                                                   {"Enrollments", m_state->sectionEnrollments.value(key)}}));
        return reply(404, "no section");
    }
    if (root == QLatin1String("le") && parts.value(1) == QLatin1String("classlist"))
        return reply(200, json(m_state->classLists.value(course)));
    if (root != QLatin1String("le") || parts.value(1) != QLatin1String("grades"))
        return reply(404, "no route");
    // operator[] adds an empty grade map for a course not seen before, so later getters see that
    // course as existing but empty.
    auto &objects = m_state->gradeObjects[course];
    // grades/ : list or create.
    if (parts.size() == 3 && parts.value(2).isEmpty()) {
        if (request.method == "GET") {
            QJsonArray all;
            for (const QJsonObject &object : objects)
                all.append(object);
            return reply(200, json(all));
        }
        if (request.method == "POST") {
            // A body that is not a non-empty JSON object is refused with 400; the stored object
            // gets the next id written into it.
            QJsonObject object = QJsonDocument::fromJson(request.body).object();
            if (object.isEmpty())
                return reply(400, "bad body");
            const int id = m_state->nextGradeObjectId++;
            object.insert("Id", id);
            objects.insert(id, object);
            ++m_state->changes;
            return reply(200, json(object));
        }
    }
    // grades/values/<student>/ : the student's grade values.
    if (parts.value(2) == QLatin1String("values") && request.method == "GET") {
        QJsonArray values;
        // In course/grades/values/<student>/ the student is the fourth part; values come out in
        // grade object id order, with the id as text.
        const QMap<int, double> held = m_state->gradeValues.value(course).value(parts.value(3));
        for (auto value = held.constBegin(); value != held.constEnd(); ++value)
            values.append(QJsonObject{{"GradeObjectIdentifier", QString::number(value.key())},
                                      {"PointsNumerator", value.value()}});
        return reply(200, json(values));
    }
    // A non-numeric id reads as 0, so such paths get the 404 unless a grade object 0 exists.
    const int id = parts.value(2).toInt();
    if (!objects.contains(id))
        return reply(404, "no grade object");
    // grades/<id> : edit.
    if (parts.size() == 3 && request.method == "PUT") {
        QJsonObject object = QJsonDocument::fromJson(request.body).object();
        if (object.isEmpty())
            return reply(400, "bad body");
        object.insert("Id", id);
        objects.insert(id, object);
        ++m_state->changes;
        return reply(200, json(object));
    }
    // grades/<id>/values/<student> : one score.
    if (parts.value(3) == QLatin1String("values") && request.method == "PUT") {
        const QJsonObject value = QJsonDocument::fromJson(request.body).object();
        // PointsNumerator must be a JSON number; the student is the fifth part of the path, and
        // the grade object must already exist.
        if (!value.value("PointsNumerator").isDouble())
            return reply(400, "bad body");
        m_state->gradeValues[course][parts.value(4)].insert(id, value.value("PointsNumerator").toDouble());
        ++m_state->changes;
        return reply(200, QByteArray());
    }
    return reply(404, "no route");
}
