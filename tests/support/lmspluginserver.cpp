/*
 * Stands in for the LMS plug-ins in tests. A local server hands each request to answer, which logs
 * it and applies any canned override. Otherwise it routes by path to the Moodle and Sakai handler,
 * the Blackboard handler or the registration search. Configuration, the request log and the
 * gradebooks all sit in one State guarded by m_mutex, so tests can set it up and inspect it while
 * requests are being answered. Each handler checks credentials first, then serves course lists,
 * rosters or grade uploads; uploads go through storeUpload, which keeps each student's line items.
 */
#include "lmspluginserver.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QMutexLocker>
#include <QXmlStreamWriter>

namespace {
const QString kMoodle = QStringLiteral("blocks/tallyo/rest.php/");
const QString kSakai = QStringLiteral("tallyo/rest/");
const QString kBlackboard = QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/");
const QString kRegistration = QStringLiteral("/v1/registration/info/clicker/search");

struct Course
{
    QString id;
    QString name;
    QString published;
};

// A canned reply for paths ending with pathEnding; times counts the uses left, where 0 means spent
// and a negative value never runs out.
struct Override
{
    QString pathEnding;
    LmsCannedReply reply;
    int times = -1;
};

LocalHttpResponse reply(int status, const QByteArray &reason, const QByteArray &body,
                        const QByteArray &contentType = "text/xml")
{
    LocalHttpResponse response;
    response.status = status;
    response.reasonPhrase = reason;
    response.body = body;
    response.contentType = contentType;
    return response;
}

QByteArray errorDocument(const QString &code)
{
    return "<error><code>" + code.toUtf8() + "</code></error>";
}

// '+' becomes a blank before percent decoding, so a literal plus sent as %2B survives, e.g.
// "a+b%2Bc" gives "a b+c".
QByteArray percentDecoded(const QByteArray &text)
{
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}
} // namespace

// Everything the handlers read and write; the setters take m_mutex, and the handlers run under the
// lock taken in answer.
struct LmsPluginServer::State
{
    QMap<QString, QString> passwords;
    QMap<QString, QString> instructorKeys;
    QString sharedKey;
    bool blackboardSsoOnly = false;
    qint64 clockOffset = 0;
    QList<Course> courses;
    QMap<QString, QList<LmsRosterMember>> rosters;
    QMap<QString, QByteArray> rosterXml;
    QMap<QString, Gradebook> gradebooks;
    QList<Override> overrides;
    QByteArray registrationRecords = "[]";
    QList<LmsPluginRequest> requests;
};

LmsPluginServer::LmsPluginServer(LocalHttpsServer::Mode mode)
    : m_server(std::make_unique<LocalHttpsServer>(mode))
    , m_state(std::make_unique<State>())
{
    m_server->setHandler([this](const LocalHttpRequest &request) { return answer(request); });
}

LmsPluginServer::~LmsPluginServer()
{
    // The server goes first because its handler calls answer on this object; left to declaration
    // order, m_mutex and m_state would be destroyed before m_server.
    m_server.reset();
}

bool LmsPluginServer::listen()
{
    return m_server->listen();
}

QString LmsPluginServer::lmsAddress() const
{
    return m_server->baseUrl().toString() + QStringLiteral("/lms");
}

QString LmsPluginServer::registrationHost() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->port());
}

void LmsPluginServer::addPasswordAccount(const QString &user, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_state->passwords.insert(user, password);
}

void LmsPluginServer::addSsoAccount(const QString &user, const QString &instructorKey)
{
    QMutexLocker lock(&m_mutex);
    m_state->instructorKeys.insert(user, instructorKey);
}

void LmsPluginServer::setSharedSsoKey(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_state->sharedKey = key;
}

void LmsPluginServer::setBlackboardSsoOnly(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_state->blackboardSsoOnly = on;
}

void LmsPluginServer::setClockOffsetSeconds(qint64 offset)
{
    QMutexLocker lock(&m_mutex);
    m_state->clockOffset = offset;
}

void LmsPluginServer::addCourse(const QString &id, const QString &name, const QString &published)
{
    QMutexLocker lock(&m_mutex);
    m_state->courses.append({id, name, published});
}

void LmsPluginServer::setRoster(const QString &courseId, const QList<LmsRosterMember> &members)
{
    QMutexLocker lock(&m_mutex);
    m_state->rosters.insert(courseId, members);
    // The raw XML is removed here, while setRosterXml leaves the structured roster in place and is
    // served ahead of it, so the later of the two calls decides what is served.
    m_state->rosterXml.remove(courseId);
}

void LmsPluginServer::setRosterXml(const QString &courseId, const QByteArray &xml)
{
    QMutexLocker lock(&m_mutex);
    m_state->rosterXml.insert(courseId, xml);
}

LmsPluginServer::Gradebook LmsPluginServer::gradebook(const QString &courseId) const
{
    QMutexLocker lock(&m_mutex);
    return m_state->gradebooks.value(courseId);
}

void LmsPluginServer::clearGradebook(const QString &courseId)
{
    QMutexLocker lock(&m_mutex);
    m_state->gradebooks.remove(courseId);
}

void LmsPluginServer::setOverride(const QString &pathEnding, const LmsCannedReply &reply, int times)
{
    QMutexLocker lock(&m_mutex);
    m_state->overrides.append({pathEnding, reply, times});
}

void LmsPluginServer::clearOverrides()
{
    QMutexLocker lock(&m_mutex);
    m_state->overrides.clear();
}

void LmsPluginServer::setRegistrationRecords(const QByteArray &json)
{
    QMutexLocker lock(&m_mutex);
    m_state->registrationRecords = json;
}

QList<LmsPluginRequest> LmsPluginServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_state->requests;
}

QList<LmsPluginRequest> LmsPluginServer::requestsTo(const QString &pathEnding) const
{
    QList<LmsPluginRequest> found;
    // requests() copies the log under the lock, and the filter runs on that copy.
    for (const LmsPluginRequest &request : requests()) {
        if (request.path.endsWith(pathEnding))
            found << request;
    }
    return found;
}

QMap<QString, QString> LmsPluginServer::decodeForm(const QByteArray &body)
{
    QMap<QString, QString> form;
    if (body.isEmpty())
        return form;
    // Each &-separated pair splits at its first '='; a pair without '=' becomes a name with an
    // empty value, and a repeated name keeps its last value, e.g. "a=1&b&a=x+y" gives a = "x y"
    // and b = "".
    for (const QByteArray &pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray name = percentDecoded(equals < 0 ? pair : pair.left(equals));
        const QByteArray value = equals < 0 ? QByteArray() : percentDecoded(pair.mid(equals + 1));
        form.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return form;
}

QString LmsPluginServer::ssoKeyDigest(const QString &sharedKey, const QString &stamp)
{
    // Hex SHA-1 of the trimmed shared key, a colon and the stamp as given; the Moodle and Sakai
    // log-in expects this digest as the part of _key before the '|'.
    return QString::fromLatin1(
        QCryptographicHash::hash((sharedKey.trimmed() + QLatin1Char(':') + stamp).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

LocalHttpResponse LmsPluginServer::answer(const LocalHttpRequest &request)
{
    LmsPluginRequest seen;
    seen.method = request.method;
    seen.path = request.path;
    seen.headers = request.headerList;
    seen.rawBody = request.body;
    // The body is decoded before the lock is taken; the request is logged before overrides are
    // checked, so requests that get an override still appear in requests().
    seen.form = decodeForm(request.body);
    QMutexLocker lock(&m_mutex);
    m_state->requests.append(seen);
    // Overrides are tried in the order they were set, and the first one that matches and is not
    // spent wins: a rule set with times 2 answers the next two matching requests and is then
    // skipped, while one set with -1 never runs out.
    for (int i = 0; i < m_state->overrides.size(); ++i) {
        Override &rule = m_state->overrides[i];
        if (!request.path.endsWith(rule.pathEnding) || rule.times == 0)
            continue;
        if (rule.times > 0)
            --rule.times;
        LocalHttpResponse response = reply(rule.reply.status, rule.reply.reasonPhrase, rule.reply.body,
                                           rule.reply.contentType);
        response.headers = rule.reply.headers;
        response.delayMs = rule.reply.delayMs;
        response.noAnswer = rule.reply.noAnswer;
        response.dropConnection = rule.reply.dropConnection;
        return response;
    }
    // The registration search must match the whole path; the plug-ins match on a prefix under
    // /lms/, and the rest of the path names the operation, e.g. "/lms/tallyo/rest/courses" is the
    // Sakai operation "courses".
    if (request.path == kRegistration)
        return reply(200, QByteArray(), m_state->registrationRecords, "application/json");
    const QString prefix = QStringLiteral("/lms/");
    if (request.path.startsWith(prefix + kMoodle))
        return answerMoodleSakai(request.path.mid(prefix.size() + kMoodle.size()), seen.form, false);
    if (request.path.startsWith(prefix + kSakai))
        return answerMoodleSakai(request.path.mid(prefix.size() + kSakai.size()), seen.form, true);
    if (request.path.startsWith(prefix + kBlackboard))
        return answerBlackboard(request.path.mid(prefix.size() + kBlackboard.size()), seen.form);
    return reply(404, "Not Found", "<html><title>404 - File or directory not found.</title></html>", "text/html");
}

LocalHttpResponse LmsPluginServer::answerMoodleSakai(const QString &operation, const QMap<QString, QString> &form,
                                                     bool sakai)
{
    // Moodle refuses with 403 and Sakai with 401, in both cases before the operation is looked at.
    const LocalHttpResponse refusal =
        sakai ? reply(401, "Unauthorized", "Unauthorized") : reply(403, "Forbidden", "Forbidden");
    const QString user = form.value(QStringLiteral("_login"));
    const QString password = form.value(QStringLiteral("_password"));
    if (form.contains(QStringLiteral("_key"))) {
        // An SSO log-in sends _key as "<digest>|<stamp>" and the instructor key as _password. It
        // is refused unless there are exactly two parts, the stamp is within 300 seconds of the
        // server clock, the digest matches and the user's instructor key equals the password.
        // Example: with the offset at -400 the server clock runs 400 seconds behind, so a stamp
        // taken from the real clock is refused.
        const QStringList parts = form.value(QStringLiteral("_key")).split(QLatin1Char('|'));
        const qint64 now = QDateTime::currentSecsSinceEpoch() + m_state->clockOffset;
        const qint64 stamp = parts.value(1).toLongLong();
        if (parts.size() != 2 || qAbs(now - stamp) > 300
            || parts.at(0) != ssoKeyDigest(m_state->sharedKey, parts.at(1))
            || !m_state->instructorKeys.contains(user) || m_state->instructorKeys.value(user) != password)
            return refusal;
    } else if (!m_state->passwords.contains(user) || m_state->passwords.value(user) != password) {
        return refusal;
    }
    if (operation == QLatin1String("authenticate"))
        return reply(200, QByteArray(), QByteArray());
    if (operation == QLatin1String("courses"))
        return reply(200, QByteArray(), courseListXml(false));
    if (operation.startsWith(QLatin1String("students/"))) {
        // The course id is percent-decoded from the path after "students/" (9 characters), e.g.
        // "students/C%201" asks for course "C 1"; a course set only through setRosterXml counts as
        // existing.
        const QString courseId = QUrl::fromPercentEncoding(operation.mid(9).toUtf8());
        if (!m_state->rosters.contains(courseId) && !m_state->rosterXml.contains(courseId))
            return reply(404, "Not Found", "<html>object not found!</html>", "text/html");
        return reply(200, QByteArray(), rosterXml(courseId, false));
    }
    // The course is the path after "gradebook/" (10 characters) and the document comes in the _xml
    // field; storeUpload's answer is sent with status 200 even when some items were refused.
    if (operation.startsWith(QLatin1String("gradebook/")))
        return reply(200, QByteArray(),
                     storeUpload(QUrl::fromPercentEncoding(operation.mid(10).toUtf8()),
                                 form.value(QStringLiteral("_xml")).toUtf8()));
    return reply(404, "Not Found", "<html><title>404 - File or directory not found.</title></html>", "text/html");
}

LocalHttpResponse LmsPluginServer::answerBlackboard(const QString &page, const QMap<QString, QString> &form)
{
    // Blackboard sends username, password and courseId Base64-encoded, and every answer, errors
    // included, goes back Base64-encoded with status 200.
    const auto decoded = [&form](const char *name) {
        return QString::fromUtf8(QByteArray::fromBase64(form.value(QString::fromLatin1(name)).toLatin1()));
    };
    const auto base64 = [](const QByteArray &xml) { return reply(200, "OK", xml.toBase64(), "text/plain"); };
    const QString user = decoded("username");
    const QString password = decoded("password");
    if (form.contains(QStringLiteral("key"))) {
        // The Blackboard key is the hex SHA-1 of the trimmed shared key alone, with no time stamp.
        // Checks run in the order key, user, password, and the first failure gives the error code.
        const QString expected = QString::fromLatin1(
            QCryptographicHash::hash(m_state->sharedKey.trimmed().toUtf8(), QCryptographicHash::Sha1).toHex());
        if (form.value(QStringLiteral("key")) != expected)
            return base64(errorDocument(QStringLiteral("UnrecognizedKey")));
        if (!m_state->instructorKeys.contains(user))
            return base64(errorDocument(QStringLiteral("UnrecognizedUsername")));
        if (m_state->instructorKeys.value(user) != password)
            return base64(errorDocument(QStringLiteral("UnrecognizedPassword")));
    } else {
        // Without a key, SSOINUSE comes before any password check when Blackboard is set to SSO
        // only.
        if (m_state->blackboardSsoOnly)
            return base64(errorDocument(QStringLiteral("SSOINUSE")));
        if (!m_state->passwords.contains(user))
            return base64(errorDocument(QStringLiteral("UnrecognizedUsername")));
        if (m_state->passwords.value(user) != password)
            return base64(errorDocument(QStringLiteral("UnrecognizedPassword")));
    }
    if (page == QLatin1String("getUser.jsp") || page == QLatin1String("getVerifyUser.jsp"))
        return base64("<user><username>" + user.toHtmlEscaped().toUtf8() + "</username></user>");
    if (page == QLatin1String("getCourses.jsp"))
        return base64(courseListXml(true));
    if (page == QLatin1String("getRoster.jsp")) {
        const QString courseId = decoded("courseId");
        if (!m_state->rosters.contains(courseId) && !m_state->rosterXml.contains(courseId))
            return base64(errorDocument(QStringLiteral("UnrecognizedCourseId")));
        return base64(rosterXml(courseId, true));
    }
    if (page == QLatin1String("putGrades.jsp")) {
        const QByteArray document = QByteArray::fromBase64(form.value(QStringLiteral("xml")).toLatin1());
        // The course id comes from the courseid attribute on the document's root; if the document
        // does not parse, the id is empty and storeUpload reports the parse failure.
        QDomDocument parsed;
        parsed.setContent(document);
        const QString courseId = parsed.documentElement().attribute(QStringLiteral("courseid"));
        return base64(storeUpload(courseId, document));
    }
    return reply(404, "Not Found", "not found", "text/html");
}

QByteArray LmsPluginServer::courseListXml(bool blackboard) const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(blackboard ? QStringLiteral("coursemembership") : QStringLiteral("courses"));
    for (const Course &course : m_state->courses) {
        writer.writeStartElement(QStringLiteral("course"));
        writer.writeAttribute(QStringLiteral("id"), course.id);
        writer.writeAttribute(QStringLiteral("name"), course.name);
        // Only a null published is left out; an empty string still writes published="".
        if (!course.published.isNull())
            writer.writeAttribute(QStringLiteral("published"), course.published);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return xml;
}

QByteArray LmsPluginServer::rosterXml(const QString &courseId, bool blackboard) const
{
    if (m_state->rosterXml.contains(courseId))
        return m_state->rosterXml.value(courseId);
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(blackboard ? QStringLiteral("roster") : QStringLiteral("students"));
    for (const LmsRosterMember &member : m_state->rosters.value(courseId)) {
        writer.writeStartElement(QStringLiteral("member"));
        if (!member.userType.isNull())
            writer.writeAttribute(QStringLiteral("userType"), member.userType);
        writer.writeAttribute(QStringLiteral("lastname"), member.lastname);
        writer.writeAttribute(QStringLiteral("firstname"), member.firstname);
        // Blackboard rosters carry no emailid attribute.
        if (!blackboard)
            writer.writeAttribute(QStringLiteral("emailid"), member.emailid);
        writer.writeAttribute(QStringLiteral("id"), member.id);
        if (!member.clickerid.isNull())
            writer.writeAttribute(QStringLiteral("clickerid"), member.clickerid);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return xml;
}

QByteArray LmsPluginServer::storeUpload(const QString &courseId, const QByteArray &document)
{
    QDomDocument upload;
    // A body that is not XML gets one generic error and changes nothing.
    if (!upload.setContent(document))
        return "<response><Genericerrors><error>the document is no XML</error></Genericerrors></response>";
    // Known students come only from the structured roster, so for a course served only through
    // setRosterXml every uploaded user is reported as not existing.
    QStringList known;
    for (const LmsRosterMember &member : m_state->rosters.value(courseId))
        known << member.id;
    // operator[] creates an empty gradebook for the course even when every item is refused.
    Gradebook &book = m_state->gradebooks[courseId];
    QDomDocument answer;
    QDomElement root = answer.createElement(QStringLiteral("response"));
    answer.appendChild(root);
    QMap<QString, QDomElement> categories;
    // Each error category element is created on first use and appended to the response root in
    // that order; QDom elements are shared references, so appending to the returned copy changes
    // the document.
    const auto category = [&](const QString &name) {
        if (!categories.contains(name)) {
            categories.insert(name, answer.createElement(name));
            root.appendChild(categories.value(name));
        }
        return categories.value(name);
    };
    for (QDomElement user = upload.documentElement().firstChildElement(QStringLiteral("user")); !user.isNull();
         user = user.nextSiblingElement(QStringLiteral("user"))) {
        const QString id = user.attribute(QStringLiteral("id"));
        if (!known.contains(id)) {
            QDomElement entry = answer.createElement(QStringLiteral("user"));
            entry.setAttribute(QStringLiteral("id"), id);
            category(QStringLiteral("Userdoesnotexisterrors")).appendChild(entry);
            continue;
        }
        for (QDomElement item = user.firstChildElement(QStringLiteral("lineitem")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("lineitem"))) {
            const QString name = item.attribute(QStringLiteral("name"));
            const Cell cell{item.attribute(QStringLiteral("score")).toDouble(),
                            item.attribute(QStringLiteral("pointspossible")).toDouble()};
            const QMap<QString, Cell> keptCells = book.value(id);
            const auto kept = keptCells.constFind(name);
            const bool hasKept = kept != keptCells.constEnd();
            QString refusal;
            // A cell is refused if it lowers a kept score or the kept points possible, with the
            // score checked first; equal values pass, and new line items are always kept. Example:
            // with 3 of 5 kept, 2 of 6 gives Scoreupdateerrors, 4 of 4 gives
            // pointspossibleupdateerrors and 4 of 6 replaces the cell.
            if (hasKept && cell.score < kept->score)
                refusal = QStringLiteral("Scoreupdateerrors");
            else if (hasKept && cell.pointsPossible < kept->pointsPossible)
                refusal = QStringLiteral("pointspossibleupdateerrors");
            if (refusal.isEmpty()) {
                book[id].insert(name, cell);
                continue;
            }
            QDomElement entry = answer.createElement(QStringLiteral("user"));
            entry.setAttribute(QStringLiteral("id"), id);
            QDomElement line = answer.createElement(QStringLiteral("lineitem"));
            line.setAttribute(QStringLiteral("name"), name);
            // The refusal echoes the score and points possible as the text that was uploaded, not
            // the parsed numbers.
            line.setAttribute(QStringLiteral("score"), item.attribute(QStringLiteral("score")));
            line.setAttribute(QStringLiteral("pointspossible"), item.attribute(QStringLiteral("pointspossible")));
            entry.appendChild(line);
            category(refusal).appendChild(entry);
        }
    }
    // An indent of -1 writes the response without added whitespace; with nothing refused it is a
    // bare response element.
    return answer.toByteArray(-1);
}
