/*
 * Sends the course requests (create, list, fetch one, roster and delete) through the course's own
 * AsynchHttpRequest. Each URL is a ServerPath base plus one of the path constants. A course ID
 * passed as text must match the UUID pattern; if not, refuseId fills ErrResp and the method
 * returns an empty string without sending anything. Creation serializes the course fields and
 * fixed polling settings to JSON. When the course has no ID, it takes the one in the server's
 * reply.
 */
#include "cloud/client/course.h"

#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/serverpath.h"
#include "cloud/client/type.h"
#include "platform/loghandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

const QString Course::AccountPath = QStringLiteral("/account/");
// The V3, V4, V7 and V10 creation paths hold the same text; only CourseCreate ends with a slash.
// requestCourseCreation uses the V10 one.
const QString Course::CourseCreateV10 = QStringLiteral("/account/course/create");
const QString Course::CourseCreate = QStringLiteral("/account/course/create/");
const QString Course::CourseCreateV3 = QStringLiteral("/account/course/create");
const QString Course::CourseCreateV4 = QStringLiteral("/account/course/create");
const QString Course::CourseCreateV7 = QStringLiteral("/account/course/create");
const QString Course::CourseDelete = QStringLiteral("/account/course/delete/");
const QString Course::CourseGetOne = QStringLiteral("/course/info?id=");
const QString Course::CourseGetAll = QStringLiteral("/account/course/?userId=");
const QString Course::RosterPath = QStringLiteral("/roster/");
const QString Course::GetOneCourseRoster = QStringLiteral("/roster/course/");
const QString Course::nimboPollSettingName = QStringLiteral("settings");
const QString Course::nimboPollSettingDoScreenCapture = QStringLiteral("doScreenCapture");
const QString Course::nimboPollSettingSendScreenCapture = QStringLiteral("sendScreenCapture");
const QString Course::nimboPollSettingScreenshotVisibility = QStringLiteral("screenshotVisibility");
const QString Course::nimboPollSettingBaseDisplayMode = QStringLiteral("baseDisplayMode");
const QString Course::nimboPollSettingResultsViewable = QStringLiteral("resultsViewable");
const QString Course::nimboPollSettingBaseFrequencyCode1 = QStringLiteral("baseFrequencyCode1");
const QString Course::nimboPollSettingBaseFrequencyCode2 = QStringLiteral("baseFrequencyCode2");
// These four values are the choices for results viewing. creationBody always sends SHOW_NEVER.
const QString Course::nimboPollingSettingShowOnQuestionStart = QStringLiteral("SHOW_ON_QUESTION_START");
const QString Course::nimboPollingSettingShowOnQuestionEnd = QStringLiteral("SHOW_ON_QUESTION_END");
const QString Course::nimboPollingSettingShowOnSessionEnd = QStringLiteral("SHOW_ON_SESSION_END");
const QString Course::nimboPollingSettingShowNever = QStringLiteral("SHOW_NEVER");
// The base frequency codes A to E. setBaseFrequency stores any text without checking it against
// them.
const QString Course::baseFrequency_A = QStringLiteral("A");
const QString Course::baseFrequency_B = QStringLiteral("B");
const QString Course::baseFrequency_C = QStringLiteral("C");
const QString Course::baseFrequency_D = QStringLiteral("D");
const QString Course::baseFrequency_E = QStringLiteral("E");
const QString Course::InvalidIdText = QStringLiteral("The course ID is not a UUID; nothing was sent");

namespace {
// Gives the 36-character hyphenated form without braces, the form isUuidText accepts.
QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A null text and an empty text count as equal.
bool textsAgree(const QString &a, const QString &b)
{
    return (a.isEmpty() && b.isEmpty()) || a == b;
}
} // namespace

// Each new course gets a random ID, so creationBody sends an ID unless it is set to null. The
// request object has no parent and is deleted in the destructor.
Course::Course(QObject *parent)
    : QObject(parent)
    , m_asynchHttpReq(new AsynchHttpRequest)
    , m_courseId(QUuid::createUuid())
{
}

Course::~Course()
{
    // The main request object is deleted directly, while the registration request goes through
    // AsynchHttpRequest::release.
    delete m_asynchHttpReq;
    AsynchHttpRequest::release(m_registrationAsynchHttpReq);
}

void Course::setBaseFrequency(QString code1, QString code2)
{
    m_baseFrequencyCode1 = code1;
    m_baseFrequencyCode2 = code2;
}

// Compares only the institution name, course ID text, course name and term. Dates, settings and
// UUIDs play no part.
bool Course::isEqualUIState(const Course &other) const
{
    return textsAgree(m_institutionName, other.m_institutionName)
           && textsAgree(m_courseIdString, other.m_courseIdString) && textsAgree(m_courseName, other.m_courseName)
           && textsAgree(m_term, other.m_term);
}

// Anchored at both ends: hex digits of either case in 8-4-4-4-12 groups with hyphens. A braced ID
// such as "{…}" fails, which is why requestCourseCreation tests the inner 36 characters of a
// 38-character reply on its own.
bool Course::isUuidText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

// Fills all three error fields; the callers then return an empty string without sending.
void Course::refuseId(ErrResp &err)
{
    TYO7_DEBUG() << "course request refused: the course ID is not a UUID";
    err.bErr = true;
    err.errCode = -1;
    err.errStr = InvalidIdText;
}

// A null course ID is left out. A zero meeting time is dropped, and the array is left out when
// none remain. For example, times {0, 36000} send [36000].
QJsonObject Course::creationBody(const Course &course)
{
    QJsonObject body;
    if (!course.m_courseId.isNull())
        body.insert(QStringLiteral("id"), uuidText(course.m_courseId));
    body.insert(QStringLiteral("institutionId"), uuidText(course.m_institutionId));
    body.insert(QStringLiteral("name"), course.m_courseName);
    body.insert(QStringLiteral("courseId"), course.m_courseIdString);
    body.insert(QStringLiteral("term"), course.m_term);
    body.insert(QStringLiteral("discipline"), course.m_discipline);
    body.insert(QStringLiteral("startDate"), course.startDate);
    body.insert(QStringLiteral("endDate"), course.endDate);
    body.insert(QStringLiteral("institutionName"), course.m_institutionName);
    QJsonArray meetings;
    for (double time : course.meetingTimes) {
        if (time != 0)
            meetings.append(time);
    }
    if (!meetings.isEmpty())
        body.insert(QStringLiteral("meetingTimes"), meetings);
    // Results viewing is always SHOW_NEVER, and the timer always counts "UP" from 0 seconds,
    // whatever the course holds.
    const QJsonObject settings{{nimboPollSettingDoScreenCapture, course.m_doScreenCapture},
                               {nimboPollSettingScreenshotVisibility, course.m_screenshotVisibility},
                               {nimboPollSettingResultsViewable, nimboPollingSettingShowNever},
                               {nimboPollSettingBaseDisplayMode, course.m_baseDisplayMode},
                               {nimboPollSettingBaseFrequencyCode1, course.m_baseFrequencyCode1},
                               {nimboPollSettingBaseFrequencyCode2, course.m_baseFrequencyCode2},
                               {QStringLiteral("pollingTimerType"), QStringLiteral("UP")},
                               {QStringLiteral("pollingTimerSecs"), 0}};
    body.insert(nimboPollSettingName, settings);
    // The only module sent is POLLING.
    body.insert(QStringLiteral("courseModules"), QJsonArray{QStringLiteral("POLLING")});
    return body;
}

QString Course::requestCourseCreation(Course *course, Credentials *credentials, IDelayAnimation *animation,
                                      Callback *callback, ErrResp &err)
{
    // A null course returns an empty string with no request and leaves err untouched.
    if (!course)
        return QString();
    const QJsonObject body = creationBody(*course);
    QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_V10() + CourseCreateV10)};
    request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
    const Type type;
    const QString result = m_asynchHttpReq->httpPutRequest(request, credentials, &body, callback, type, animation,
                                                           false, err, false, nullptr);
    // A course that already had an ID gets the raw reply back and its ID is not read from it.
    if (!course->m_courseId.isNull())
        return result;
    const QString id = QJsonDocument::fromJson(result.toUtf8()).object().value(QStringLiteral("id")).toString();
    // Takes either a bare 36-character UUID or a 38-character text whose inner 36 characters
    // match. A missing or malformed "id" leaves the course ID null.
    if (isUuidText(id) || (id.size() == 38 && isUuidText(id.mid(1, 36))))
        course->m_courseId = QUuid(id);
    return result;
}

QString Course::requestAllCourses(Credentials *credentials, IDelayAnimation *animation, Callback *callback,
                                  ErrResp &err)
{
    // Null credentials return an empty string with no request and leave err untouched.
    if (!credentials)
        return QString();
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE() + CourseGetAll + uuidText(credentials->getUserId()), QUrl::TolerantMode)};
    const QJsonObject body;
    const Type type;
    return m_asynchHttpReq->httpGetRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

QString Course::requestOneCourse(Credentials *credentials, QString courseId, IDelayAnimation *animation,
                                 Callback *callback, ErrResp &err)
{
    if (!isUuidText(courseId)) {
        refuseId(err);
        return QString();
    }
    // Uses the V6 base, with the checked ID as the query value.
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_V6() + CourseGetOne + courseId)};
    const QJsonObject body;
    const Type type;
    return m_asynchHttpReq->httpGetRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

QString Course::requestOneCourseRoster(Credentials *credentials, QString courseId, IDelayAnimation *animation,
                                       Callback *callback, bool asynchronous, ErrResp &err)
{
    if (!isUuidText(courseId)) {
        refuseId(err);
        return QString();
    }
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + GetOneCourseRoster + courseId)};
    const QJsonObject body;
    const Type type;
    // The only course request that forwards the caller's asynchronous flag; the others pass false
    // in that position.
    return m_asynchHttpReq->httpGetRequest(request, credentials, &body, callback, type, animation, false, err,
                                           asynchronous, nullptr);
}

QString Course::requestDeleteCourse(QString courseId, Credentials *credentials, IDelayAnimation *animation,
                                    Callback *callback, ErrResp &err)
{
    if (!isUuidText(courseId)) {
        refuseId(err);
        return QString();
    }
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + CourseDelete + courseId)};
    const QJsonObject body;
    const Type type;
    // Waits requestMs (10000 ms by default) rather than deleteMs, cast to unsigned for the call.
    return m_asynchHttpReq->httpDeleteRequest(request, credentials, &body, callback, type, animation, false, err,
                                              false, nullptr, static_cast<unsigned int>(CloudTimeouts::requestMs()));
}
