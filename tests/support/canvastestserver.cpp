/*
 * Emulates the LMS's REST routes on a local HTTPS server for tests. The server thread calls answer
 * for each request, which records it and then tries, in order: scripted overrides, the OAuth2
 * pages, the registration search, and the instructor-key SOAP service. After a bearer-token check
 * it tries the assignment and score routes in answerUpload, then the course and roster lists.
 * Every test-facing setter and getter, and the request handler, share one State behind m_mutex, so
 * a test may script replies while requests are being answered. Every list answer goes through
 * paged, which slices items by the page size and adds Link headers.
 */
#include "canvastestserver.h"

#include "lms/connectors/canvasintegrator.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Path of the registration search. It is matched exactly and answered with the stored records,
// with no token required.
const QString kRegistration = QStringLiteral("/v1/registration/info/clicker/search");

// Shared by every route here. Fields other than status, body and reason keep LocalHttpResponse's
// defaults unless the caller sets them afterwards.
LocalHttpResponse reply(int status, const QByteArray &body, const QByteArray &reason = QByteArray())
{
    LocalHttpResponse response;
    response.status = status;
    response.body = body;
    response.reasonPhrase = reason;
    return response;
}
} // namespace

// All mutable data the handler and the test thread share. Every access goes through m_mutex, taken
// either by a public method or once by answer for the whole request.
struct CanvasTestServer::State
{
    // One scripted reply. Overrides are tried in the order they were added, and the first matching
    // entry wins.
    struct Override
    {
        QString pathEnding;
        QString queryPart;
        Canned reply;
        // Remaining uses. answer decrements a positive count, skips an entry at 0 from then on,
        // and never decrements a negative count, so -1 answers forever.
        int times = -1;
    };
    QString token = QStringLiteral("canvas-token");
    int pageSize = 10;
    QJsonArray courses;
    QMap<QString, QJsonArray> courseEnrollments;
    QMap<QString, QJsonArray> sectionEnrollments;
    // Sent as is for the registration search; the default is an empty JSON array.
    QByteArray registrationRecords = "[]";
    QList<Override> overrides;
    QList<LocalHttpRequest> requests;
    QMap<QString, QList<QJsonObject>> assignments;
    QMap<QString, QString> sectionCourses;
    QMap<QString, QMap<QString, double>> scores;
    // Last id handed out. Each POST pre-increments it, so the first created assignment gets 5001.
    qint64 nextId = 5000;
    // Keyed by the decoded pair of LMS address and user name that the SOAP request carries.
    QMap<QPair<QString, QString>, QString> instructorKeys;
    bool instructorFault = false;
    // Counts assignment creates, assignment edits and score PUTs, as reported by changeCount.
    int changes = 0;
    QString authorizationCode = QStringLiteral("auth-code");
    CanvasTestServer::TokenAnswer tokenAnswer = CanvasTestServer::TokenAnswer::Token;
};

CanvasTestServer::CanvasTestServer(LocalHttpsServer::Mode mode)
    : m_server(std::make_unique<LocalHttpsServer>(mode))
    , m_state(std::make_unique<State>())
{
    // The handler runs on the server's thread. answer takes m_mutex itself before touching state.
    m_server->setHandler([this](const LocalHttpRequest &request) { return answer(request); });
}

CanvasTestServer::~CanvasTestServer()
{
    // Members are destroyed in reverse order, so m_state would go before m_server. Stopping the
    // server first keeps its thread from calling answer on freed state.
    m_server.reset();
}

bool CanvasTestServer::listen()
{
    return m_server->listen();
}

QString CanvasTestServer::lmsAddress() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_server->port());
}

QString CanvasTestServer::registrationHost() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->port());
}

void CanvasTestServer::setToken(const QString &token)
{
    QMutexLocker lock(&m_mutex);
    m_state->token = token;
}

void CanvasTestServer::setPageSize(int size)
{
    QMutexLocker lock(&m_mutex);
    // Kept at least 1, because paged divides by the page size.
    m_state->pageSize = qMax(1, size);
}

void CanvasTestServer::setCourses(const QJsonArray &courses)
{
    QMutexLocker lock(&m_mutex);
    m_state->courses = courses;
}

void CanvasTestServer::setCourseEnrollments(const QString &courseId, const QJsonArray &enrollments)
{
    QMutexLocker lock(&m_mutex);
    m_state->courseEnrollments.insert(courseId, enrollments);
}

void CanvasTestServer::setSectionEnrollments(const QString &sectionId, const QJsonArray &enrollments)
{
    QMutexLocker lock(&m_mutex);
    m_state->sectionEnrollments.insert(sectionId, enrollments);
}

void CanvasTestServer::setRegistrationRecords(const QByteArray &json)
{
    QMutexLocker lock(&m_mutex);
    m_state->registrationRecords = json;
}

void CanvasTestServer::setOverride(const QString &pathEnding, const Canned &reply, int times,
                                   const QString &queryPart)
{
    QMutexLocker lock(&m_mutex);
    // Appended, so an earlier override for the same path ending shadows this one while its count
    // lasts.
    m_state->overrides.append({pathEnding, queryPart, reply, times});
}

void CanvasTestServer::addAssignment(const QString &courseId, qint64 id, const QString &name, double points,
                                     bool published)
{
    QMutexLocker lock(&m_mutex);
    m_state->assignments[courseId].append(QJsonObject{
        {"id", double(id)}, {"name", name}, {"points_possible", points}, {"published", published}});
}

QList<QJsonObject> CanvasTestServer::assignments(const QString &courseId) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->assignments.value(courseId);
}

void CanvasTestServer::setSectionCourse(const QString &sectionId, const QString &courseId)
{
    QMutexLocker lock(&m_mutex);
    m_state->sectionCourses.insert(sectionId, courseId);
}

void CanvasTestServer::setScore(const QString &assignmentId, const QString &userId, double score)
{
    QMutexLocker lock(&m_mutex);
    m_state->scores[assignmentId].insert(userId, score);
}

QMap<QString, double> CanvasTestServer::scores(const QString &assignmentId) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->scores.value(assignmentId);
}

int CanvasTestServer::changeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->changes;
}

void CanvasTestServer::setInstructorKey(const QString &lmsUrl, const QString &userName, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_state->instructorKeys.insert({lmsUrl, userName}, key);
}

void CanvasTestServer::setInstructorKeyFault(bool fault)
{
    QMutexLocker lock(&m_mutex);
    m_state->instructorFault = fault;
}

void CanvasTestServer::setAuthorizationCode(const QString &code)
{
    QMutexLocker lock(&m_mutex);
    m_state->authorizationCode = code;
}

void CanvasTestServer::setTokenAnswer(TokenAnswer answer)
{
    QMutexLocker lock(&m_mutex);
    m_state->tokenAnswer = answer;
}

LocalHttpResponse CanvasTestServer::answerOAuth(const LocalHttpRequest &request) const
{
    // Token endpoint: the body follows tokenAnswer. Silence sets noAnswer, so the client gets no
    // reply at all.
    if (request.path == QLatin1String("/login/oauth2/token")) {
        LocalHttpResponse response;
        switch (m_state->tokenAnswer) {
        case TokenAnswer::Token:
            // The access token is the one the bearer check in answer expects, so a client that
            // logs in here can then call the API routes.
            response.body = QJsonDocument(QJsonObject{{"access_token", m_state->token},
                                                      {"token_type", "Bearer"},
                                                      {"user", QJsonObject{{"id", 42}, {"name", "Instructor"}}}})
                                .toJson(QJsonDocument::Compact);
            break;
        case TokenAnswer::NullToken:
            response.body = "{\"access_token\":null,\"token_type\":\"Bearer\"}";
            break;
        case TokenAnswer::NoTokenMember:
            response.body = "{\"token_type\":\"Bearer\"}";
            break;
        case TokenAnswer::NotJson:
            response.contentType = "text/html";
            response.body = "<html><body>Service Unavailable</body></html>";
            break;
        case TokenAnswer::Silence:
            response.noAnswer = true;
            break;
        }
        return response;
    }
    // Any other path under the OAuth2 prefix is served as the browser page.
    LocalHttpResponse page;
    page.contentType = "text/html; charset=utf-8";
    const QString state = request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // Second visit: the authorize or deny link came back carrying code or error, so the flow is
    // finished.
    if (request.query.hasQueryItem(QStringLiteral("code")) || request.query.hasQueryItem(QStringLiteral("error"))) {
        page.body = "<html><head><title>Done</title></head><body><p>Done</p></body></html>";
        return page;
    }
    // First visit: both links return to the auth path carrying the request's state, re-encoded.
    // For example, state "a b" is written as "&state=a%20b".
    const QByteArray back = "/login/oauth2/auth?";
    const QByteArray stateField = "&state=" + QUrl::toPercentEncoding(state);
    page.body = "<html><head><title>Authorize</title></head><body style=\"font-family:sans-serif\">"
                "<h2>Canvas test LMS</h2><p>Tallyo is requesting access to your account.</p>"
                "<p><a id=\"authorize\" href=\"" + back + "code=" +
                QUrl::toPercentEncoding(m_state->authorizationCode) + stateField +
                "\">Authorize</a> &nbsp; <a id=\"deny\" href=\"" + back + "error=access_denied" + stateField +
                "\">Deny</a></p></body></html>";
    return page;
}

QString CanvasTestServer::authServiceUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/auth/D2L.asmx").arg(m_server->port());
}

LocalHttpResponse CanvasTestServer::answerInstructorKey(const LocalHttpRequest &request) const
{
    static const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>%1</soap:Body></soap:Envelope>";
    const QString body = QString::fromUtf8(request.body);
    // Text of the first element with that name in the body. The capture excludes '<', and an
    // absent element gives an empty string.
    const auto value = [&body](const QString &name) {
        const QRegularExpression element(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
        return element.match(body).captured(1);
    };
    // Only requests that declare the integrator's namespace and carry its default pVarFromMAC are
    // answered. Anything else, or a set instructorFault, gets a 500 SOAP fault.
    const bool known = body.contains(QStringLiteral("xmlns=\"") + CanvasIntegrator::AuthServiceNamespace) &&
                       value(QStringLiteral("pVarFromMAC")) == CanvasIntegrator::DefaultFromMAC;
    if (m_state->instructorFault || !known) {
        LocalHttpResponse fault = reply(500, QByteArray(envelope).replace(
            "%1", "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>refused</faultstring></soap:Fault>"),
            "Internal Server Error");
        fault.contentType = "text/xml; charset=utf-8";
        return fault;
    }
    // URL and user name arrive base64-encoded and are decoded before the lookup. An unknown pair
    // yields an empty key, so the result element comes back empty.
    const QString url = QString::fromUtf8(QByteArray::fromBase64(value(QStringLiteral("pVarURL")).toLatin1()));
    const QString user = QString::fromUtf8(QByteArray::fromBase64(value(QStringLiteral("pVarUsername")).toLatin1()));
    const QString key = m_state->instructorKeys.value({url, user});
    // The key is base64-encoded again inside the result element of the SOAP body.
    LocalHttpResponse response = reply(
        200, QByteArray(envelope).replace("%1", "<getInstructorKeyResponse xmlns=\"" +
                                                    CanvasIntegrator::AuthServiceNamespace.toUtf8() +
                                                    "\"><getInstructorKeyResult>" + key.toUtf8().toBase64() +
                                                    "</getInstructorKeyResult></getInstructorKeyResponse>"));
    response.contentType = "text/xml; charset=utf-8";
    return response;
}

// Handles the assignment and submission routes, with m_mutex already held by answer. When no route
// matches, it sets handled to false and returns an empty response, so answer falls through to the
// course and roster routes.
LocalHttpResponse CanvasTestServer::answerUpload(const LocalHttpRequest &request, bool &handled)
{
    handled = true;
    static const QRegularExpression assignmentList(QStringLiteral("^/api/v1/courses/([^/]+)/assignments$"));
    static const QRegularExpression assignment(QStringLiteral("^/api/v1/courses/([^/]+)/assignments/([^/]+)$"));
    static const QRegularExpression submissions(
        QStringLiteral("^/api/v1/(courses|sections)/([^/]+)/students/submissions$"));
    static const QRegularExpression score(
        QStringLiteral("^/api/v1/(courses|sections)/([^/]+)/assignments/([^/]+)/submissions/([^/]+)$"));
    // Decodes the URL-encoded form body. Pairs without '=' or with an empty name are dropped, and
    // a repeated name keeps its last value.
    QMap<QString, QString> form;
    for (const QByteArray &pair : request.body.split('&')) {
        const int equals = pair.indexOf('=');
        if (equals > 0)
            form.insert(QUrl::fromPercentEncoding(pair.left(equals)), QUrl::fromPercentEncoding(pair.mid(equals + 1)));
    }
    const auto field = [&form](const char *name) { return form.value(QString::fromLatin1(name)); };
    // Writes the form's assignment fields onto a new or existing object. published is true only
    // for the exact text "true", and section is set only when a section override id was posted.
    const auto fill = [&](QJsonObject &object) {
        object.insert("name", field("assignment[name]"));
        object.insert("points_possible", field("assignment[points_possible]").toDouble());
        object.insert("published", field("assignment[published]") == QLatin1String("true"));
        object.insert("description", field("assignment[description]"));
        object.insert("grading_type", field("assignment[grading_type]"));
        const QString section = field("assignment[assignment_overrides][course_section_id]");
        if (!section.isEmpty())
            object.insert("section", section);
    };
    QRegularExpressionMatch match = assignmentList.match(request.path);
    // Search is a case-insensitive substring match on the name. An absent search_term reads as
    // empty and matches every assignment.
    if (match.hasMatch() && request.method == "GET") {
        const QString term = request.query.queryItemValue(QStringLiteral("search_term"), QUrl::FullyDecoded);
        QJsonArray found;
        for (const QJsonObject &object : m_state->assignments.value(match.captured(1)))
            if (object.value("name").toString().contains(term, Qt::CaseInsensitive))
                found.append(object);
        return paged(request, found);
    }
    // Create: the new id comes from nextId, and the object is appended to the course's list and
    // answered with 201.
    if (match.hasMatch() && request.method == "POST") {
        QJsonObject object{{"id", double(++m_state->nextId)}};
        fill(object);
        m_state->assignments[match.captured(1)].append(object);
        ++m_state->changes;
        return reply(201, QJsonDocument(object).toJson(QJsonDocument::Compact), "Created");
    }
    match = assignment.match(request.path);
    // Edit: ids are stored as JSON doubles, so each is turned back into an integer string for the
    // compare; 5001.0 becomes "5001".
    if (match.hasMatch() && request.method == "PUT") {
        QList<QJsonObject> &list = m_state->assignments[match.captured(1)];
        for (QJsonObject &object : list) {
            if (QString::number(qint64(object.value("id").toDouble())) != match.captured(2))
                continue;
            fill(object);
            ++m_state->changes;
            return reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
        }
        return reply(404, "{}", "Not Found");
    }
    match = submissions.match(request.path);
    // Score list: only the single assignment_ids value is read, and the course or section id in
    // the path is not used. Entries come out in user-id key order.
    if (match.hasMatch() && request.method == "GET") {
        const QString assignmentId = request.query.queryItemValue(QStringLiteral("assignment_ids"));
        QJsonArray found;
        const QMap<QString, double> stored = m_state->scores.value(assignmentId);
        for (auto entry = stored.constBegin(); entry != stored.constEnd(); ++entry)
            found.append(QJsonObject{{"assignment_id", assignmentId.toDouble()},
                                     {"user_id", entry.key().toDouble()},
                                     {"score", entry.value()}});
        return paged(request, found);
    }
    match = score.match(request.path);
    // Score store: scores are keyed by assignment and user only, and grade text that is not a
    // number is stored as 0.
    if (match.hasMatch() && request.method == "PUT") {
        const QString posted = field("submission[posted_grade]");
        m_state->scores[match.captured(3)].insert(match.captured(4), posted.toDouble());
        ++m_state->changes;
        return reply(200, QJsonDocument(QJsonObject{{"assignment_id", match.captured(3).toDouble()},
                                                    {"user_id", match.captured(4).toDouble()},
                                                    {"score", posted.toDouble()},
                                                    {"comment", field("comment[text_comment]")}})
                              .toJson(QJsonDocument::Compact));
    }
    // None of the upload routes matched.
    handled = false;
    return LocalHttpResponse();
}

QList<LocalHttpRequest> CanvasTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->requests;
}

// Works on the copy that requests() returns under the lock, so no lock is taken here. It keeps
// requests whose path contains pathPart anywhere.
QList<LocalHttpRequest> CanvasTestServer::requestsTo(const QString &pathPart) const
{
    QList<LocalHttpRequest> found;
    for (const LocalHttpRequest &request : requests())
        if (request.path.contains(pathPart))
            found.append(request);
    return found;
}

// Runs under answer's lock and returns one page of items with a Link header. For example, 23 items
// at size 10 give lastPage (23+9)/10 = 3, and page 3 holds items 20 to 22. An empty list still has
// lastPage 1.
LocalHttpResponse CanvasTestServer::paged(const LocalHttpRequest &request, const QJsonArray &items) const
{
    const int size = m_state->pageSize;
    const int lastPage = qMax(1, (items.size() + size - 1) / size);
    bool ok = false;
    // A missing, non-numeric or non-positive page falls back to 1. A page past the last gives an
    // empty slice.
    int page = request.query.queryItemValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    QJsonArray slice;
    for (int index = (page - 1) * size; index < qMin(items.size(), page * size); ++index)
        slice.append(items.at(index));
    LocalHttpResponse response = reply(200, QJsonDocument(slice).toJson(QJsonDocument::Compact));
    // Canvas writes each relation's full address with "per_page" among the parameters.
    QUrlQuery base = request.query;
    // page and per_page are removed so each link writes its own values while keeping the other
    // parameters.
    base.removeAllQueryItems(QStringLiteral("page"));
    base.removeAllQueryItems(QStringLiteral("per_page"));
    const auto link = [&](int number, const char *relation) {
        QUrlQuery query = base;
        query.addQueryItem(QStringLiteral("page"), QString::number(number));
        query.addQueryItem(QStringLiteral("per_page"), QString::number(size));
        QString address = lmsAddress();
        // Drops the address's trailing slash, since request.path begins with one.
        address.chop(1);
        return QStringLiteral("<%1%2?%3>; rel=\"%4\"")
            .arg(address, request.path, query.toString(QUrl::FullyEncoded), QString::fromLatin1(relation));
    };
    QStringList links{link(page, "current")};
    // next appears only before the last page and prev only after the first; current, first and
    // last are always written.
    if (page < lastPage)
        links.append(link(page + 1, "next"));
    if (page > 1)
        links.append(link(page - 1, "prev"));
    links.append(link(1, "first"));
    links.append(link(lastPage, "last"));
    response.headers.append({"Link", links.join(QLatin1Char(',')).toUtf8()});
    return response;
}

// Request handler on the server thread. It holds m_mutex for the whole request, so the helpers it
// calls must not lock again. Each request is recorded before any routing, including those that end
// in 401 or 404.
LocalHttpResponse CanvasTestServer::answer(const LocalHttpRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_state->requests.append(request);
    // Override queryParts are compared against this fully decoded query text.
    const QString query = request.query.toString(QUrl::FullyDecoded);
    for (auto it = m_state->overrides.begin(); it != m_state->overrides.end(); ++it) {
        // An override matches on the path ending and, when given, on a query substring. Overrides
        // run before every other check, the token included.
        if (!request.path.endsWith(it->pathEnding) || it->times == 0 ||
            (!it->queryPart.isEmpty() && !query.contains(it->queryPart)))
            continue;
        if (it->times > 0)
            --it->times;
        LocalHttpResponse response = reply(it->reply.status, it->reply.body, it->reply.reasonPhrase);
        response.delayMs = it->reply.delayMs;
        response.noAnswer = it->reply.noAnswer;
        return response;
    }
    // OAuth2, registration and the SOAP service are all answered without a bearer token.
    if (request.path.startsWith(QLatin1String("/login/oauth2/")))
        return answerOAuth(request);
    if (request.path == kRegistration)
        return reply(200, m_state->registrationRecords);
    // The SOAP service needs op=getInstructorKey in the query as well as the exact path.
    if (request.path == QLatin1String("/auth/D2L.asmx") && request.query.hasQueryItem(QStringLiteral("op")) &&
        request.query.queryItemValue(QStringLiteral("op")) == QLatin1String("getInstructorKey"))
        return answerInstructorKey(request);
    if (!request.path.startsWith(QLatin1String("/api/v1/")))
        return reply(404, "{\"errors\":[{\"message\":\"not found\"}]}", "Not Found");
    // The header, looked up by its lowercase name, must equal "Bearer " plus the current token
    // exactly.
    if (request.headers.value("authorization") != "Bearer " + m_state->token.toUtf8())
        return reply(401, "{\"errors\":[{\"message\":\"Invalid access token.\"}]}", "Unauthorized");

    bool handled = false;
    const LocalHttpResponse upload = answerUpload(request, handled);
    if (handled)
        return upload;
    // Roster routes answer only ids that were set for them. An unknown course or section falls to
    // the 404 below.
    static const QRegularExpression courseRoster(QStringLiteral("^/api/v1/courses/([^/]+)/enrollments$"));
    static const QRegularExpression sectionRoster(QStringLiteral("^/api/v1/sections/([^/]+)/enrollments$"));
    if (request.path == QLatin1String("/api/v1/courses"))
        return paged(request, m_state->courses);
    QRegularExpressionMatch match = courseRoster.match(request.path);
    if (match.hasMatch() && m_state->courseEnrollments.contains(match.captured(1)))
        return paged(request, m_state->courseEnrollments.value(match.captured(1)));
    match = sectionRoster.match(request.path);
    if (match.hasMatch() && m_state->sectionEnrollments.contains(match.captured(1)))
        return paged(request, m_state->sectionEnrollments.value(match.captured(1)));
    return reply(404, "{\"errors\":[{\"message\":\"The specified resource does not exist.\"}]}", "Not Found");
}
