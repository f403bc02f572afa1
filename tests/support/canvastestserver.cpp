#include "canvastestserver.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
const QString kRegistration = QStringLiteral("/v1/registration/info/clicker/search");

LocalHttpResponse reply(int status, const QByteArray &body, const QByteArray &reason = QByteArray())
{
    LocalHttpResponse response;
    response.status = status;
    response.body = body;
    response.reasonPhrase = reason;
    return response;
}
} // namespace

struct CanvasTestServer::State
{
    struct Override
    {
        QString pathEnding;
        QString queryPart;
        Canned reply;
        int times = -1;
    };
    QString token = QStringLiteral("canvas-token");
    int pageSize = 10;
    QJsonArray courses;
    QMap<QString, QJsonArray> courseEnrollments;
    QMap<QString, QJsonArray> sectionEnrollments;
    QByteArray registrationRecords = "[]";
    QList<Override> overrides;
    QList<LocalHttpRequest> requests;
};

CanvasTestServer::CanvasTestServer()
    : m_server(std::make_unique<LocalHttpsServer>(LocalHttpsServer::Mode::Https))
    , m_state(std::make_unique<State>())
{
    m_server->setHandler([this](const LocalHttpRequest &request) { return answer(request); });
}

CanvasTestServer::~CanvasTestServer()
{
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
    m_state->overrides.append({pathEnding, queryPart, reply, times});
}

QList<LocalHttpRequest> CanvasTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->requests;
}

QList<LocalHttpRequest> CanvasTestServer::requestsTo(const QString &pathPart) const
{
    QList<LocalHttpRequest> found;
    for (const LocalHttpRequest &request : requests())
        if (request.path.contains(pathPart))
            found.append(request);
    return found;
}

LocalHttpResponse CanvasTestServer::paged(const LocalHttpRequest &request, const QJsonArray &items) const
{
    const int size = m_state->pageSize;
    const int lastPage = qMax(1, (items.size() + size - 1) / size);
    bool ok = false;
    int page = request.query.queryItemValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    QJsonArray slice;
    for (int index = (page - 1) * size; index < qMin(items.size(), page * size); ++index)
        slice.append(items.at(index));
    LocalHttpResponse response = reply(200, QJsonDocument(slice).toJson(QJsonDocument::Compact));
    // Canvas writes each relation's full address with "per_page" among the parameters.
    QUrlQuery base = request.query;
    base.removeAllQueryItems(QStringLiteral("page"));
    base.removeAllQueryItems(QStringLiteral("per_page"));
    const auto link = [&](int number, const char *relation) {
        QUrlQuery query = base;
        query.addQueryItem(QStringLiteral("page"), QString::number(number));
        query.addQueryItem(QStringLiteral("per_page"), QString::number(size));
        QString address = lmsAddress();
        address.chop(1);
        return QStringLiteral("<%1%2?%3>; rel=\"%4\"")
            .arg(address, request.path, query.toString(QUrl::FullyEncoded), QString::fromLatin1(relation));
    };
    QStringList links{link(page, "current")};
    if (page < lastPage)
        links.append(link(page + 1, "next"));
    if (page > 1)
        links.append(link(page - 1, "prev"));
    links.append(link(1, "first"));
    links.append(link(lastPage, "last"));
    response.headers.append({"Link", links.join(QLatin1Char(',')).toUtf8()});
    return response;
}

LocalHttpResponse CanvasTestServer::answer(const LocalHttpRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_state->requests.append(request);
    const QString query = request.query.toString(QUrl::FullyDecoded);
    for (auto it = m_state->overrides.begin(); it != m_state->overrides.end(); ++it) {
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
    if (request.path == kRegistration)
        return reply(200, m_state->registrationRecords);
    if (!request.path.startsWith(QLatin1String("/api/v1/")))
        return reply(404, "{\"errors\":[{\"message\":\"not found\"}]}", "Not Found");
    if (request.headers.value("authorization") != "Bearer " + m_state->token.toUtf8())
        return reply(401, "{\"errors\":[{\"message\":\"Invalid access token.\"}]}", "Unauthorized");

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
