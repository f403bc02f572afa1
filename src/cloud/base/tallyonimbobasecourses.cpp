/*
 * Forwards account, course, roster, registration and profile requests to the INimboClickerAPI,
 * converting QString arguments to UTF-8 std::string and replies back. Course replies are JSON and
 * go through readCourseObject into WebServerCourse records; student, instructor, university,
 * trial-session and registration-success replies are XML and go through readXml, which hands each
 * start element to a callback that picks out the elements it knows. A failed request comes back as
 * the literal text NetworkError, which course queries turn into an empty result and some calls
 * into a modal warning. Course queries reset m_course before asking the server.
 */
#include "cloud/base/tallyonimbobase.h"

#include "cloud/base/inimboclickerapi.h"
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/course.h"
#include "cloud/client/secretfreetext.h"
#include "core/inimbomanager.h"
#include "core/webservercourse.h"
#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/tallyovusettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSplashScreen>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>

namespace {
// The API signals a failed request by returning exactly this text in place of a reply; callers
// compare against it before parsing.
const std::string NetworkError = "Network error";

QString utf8(const std::string &text)
{
    // The explicit size keeps every byte, embedded nul bytes included, instead of stopping at the
    // first nul.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string narrow(const QString &text)
{
    return text.toUtf8().toStdString();
}

// Replies of sign-in, account and profile requests may carry keys or a
// password: they reach the log only through the secret filter.
QString forLog(const QString &reply)
{
    return SecretFreeText::forLog(reply);
}

// Only a JSON string yields text; a number, bool, null or missing key gives an empty string, so a
// numeric id ends up empty and as a null QUuid.
QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

qint64 millisOf(const QJsonValue &value)
{
    // JSON numbers are doubles; the fraction is cut toward zero, so 1699.9 gives 1699 and -2.5
    // gives -2, and anything that is not a number gives 0.
    return value.isDouble() ? static_cast<qint64>(std::trunc(value.toDouble())) : 0;
}

// Reads an XML reply start element by start element until its end or its first error.
void readXml(const QString &reply, const std::function<void(const QXmlStreamReader &)> &onStart)
{
    QXmlStreamReader reader(reply);
    reader.setNamespaceProcessing(false);
    // Parsing stops at the first error, so elements before a malformed part have already reached
    // the callback while later ones never do.
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        TYO7_DEBUG() << "<" << reader.name().toString() << ">";
        onStart(reader);
    }
}

QString attribute(const QXmlStreamReader &reader, const QString &name)
{
    // A missing attribute yields an empty string.
    return reader.attributes().value(name).toString();
}
} // namespace

QString TallyoNimboBase::networkErrorText()
{
    return tr("%1: Network or server error");
}

QString TallyoNimboBase::networkErrorInformation()
{
    return tr("A network or server error has occurred. The server cannot be reached.\n\n"
              "Please check your internet connection and try again.");
}

QString TallyoNimboBase::invalidZipText()
{
    return tr("Invalid Institution Zip/Postal Code");
}

QString TallyoNimboBase::invalidZipInformation()
{
    return tr("Please check the Institution ZIP/Postal Code entered; or contact support if you feel the "
              "information is correct but does not exist in the database.");
}

WebServerCourse TallyoNimboBase::readCourseObject(const QJsonObject &object, bool withDiscipline)
{
    WebServerCourse course;
    // The id is kept both as a QUuid and as raw text, so an id that is not a valid UUID still
    // survives in m_idText.
    course.m_institutionId = QUuid(textOf(object, QStringLiteral("institutionId")));
    course.m_id = QUuid(textOf(object, QStringLiteral("id")));
    course.m_idText = textOf(object, QStringLiteral("id"));
    course.m_institutionName = textOf(object, QStringLiteral("institutionName"));
    course.m_name = textOf(object, QStringLiteral("name"));
    // The course list is read without the discipline, single course info with it.
    if (withDiscipline)
        course.m_discipline = textOf(object, QStringLiteral("discipline"));
    course.m_courseId = textOf(object, QStringLiteral("courseId"));
    course.m_term = textOf(object, QStringLiteral("term"));
    course.m_startDate = millisOf(object.value(QStringLiteral("startDate")));
    course.m_endDate = millisOf(object.value(QStringLiteral("endDate")));
    const QJsonArray meetings = object.value(QStringLiteral("meetingTimes")).toArray();
    // Seven slots, one per weekday index; a shorter array leaves the rest 0 and extra entries are
    // ignored, e.g. three entries fill slots 0 to 2 and leave 3 to 6 at 0.
    for (int day = 0; day < 7; ++day)
        course.m_meetingTimes[static_cast<size_t>(day)] = day < meetings.size() ? millisOf(meetings.at(day)) : 0;
    const QJsonObject settings = object.value(QStringLiteral("settings")).toObject();
    const QJsonValue mode = settings.value(Course::nimboPollSettingBaseDisplayMode);
    // Each setting falls back to its default when missing or of the wrong JSON type: default
    // display mode, screen capture and sending on, screenshots shown at question end, and
    // frequency code A for both codes.
    course.m_baseDisplayMode = mode.isDouble() ? mode.toInt() : Course::baseDisplay_Default;
    const QJsonValue capture = settings.value(Course::nimboPollSettingDoScreenCapture);
    course.m_doScreenCapture = capture.isBool() ? capture.toBool() : true;
    const QJsonValue send = settings.value(Course::nimboPollSettingSendScreenCapture);
    course.m_sendScreenCapture = send.isBool() ? send.toBool() : true;
    const QJsonValue visibility = settings.value(Course::nimboPollSettingScreenshotVisibility);
    course.m_screenshotVisibility =
        visibility.isString() ? visibility.toString() : Course::nimboPollingSettingShowOnQuestionEnd;
    const QJsonValue code1 = settings.value(Course::nimboPollSettingBaseFrequencyCode1);
    course.m_baseFrequencyCode1 = code1.isString() ? code1.toString() : Course::baseFrequency_A;
    const QJsonValue code2 = settings.value(Course::nimboPollSettingBaseFrequencyCode2);
    course.m_baseFrequencyCode2 = code2.isString() ? code2.toString() : Course::baseFrequency_A;
    return course;
}

QString TallyoNimboBase::login(const QString &email, const QString &password, ErrResp &resp)
{
    return utf8(m_nimboClickerAPI->login(narrow(email), narrow(password), resp));
}

QString TallyoNimboBase::instructorAccountCreation(const QUuid &institutionId, const QString &discipline,
                                                   const QString &firstName, const QString &lastName,
                                                   const QString &email, const QString &password, ErrResp &resp)
{
    // The institution id is sent without braces.
    return utf8(m_nimboClickerAPI->instructorAccountCreation(
        narrow(institutionId.toString(QUuid::WithoutBraces)), narrow(discipline), narrow(firstName),
        narrow(lastName), narrow(email), narrow(password), resp));
}

QString TallyoNimboBase::keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp)
{
    return utf8(m_nimboClickerAPI->keepConnectionAlive(narrow(email), narrow(password), resp));
}

QJsonArray TallyoNimboBase::getCourseDisciplines(ErrResp &resp)
{
    return m_nimboClickerAPI->getCourseDisciplines(resp);
}

// An empty reply means not registered. Any S element whose StudentId equals the given id, or whose
// last and first names both equal the given ones, is a match; the middle name and settings are
// ignored.
bool TallyoNimboBase::getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                                   const QString &lastName, const QString &firstName, const QString &,
                                                   TallyoVuSettings *)
{
    const QString reply = utf8(m_nimboClickerAPI->getRegisteredForWebClickerId(webClickerId));
    TYO7_DEBUG() << "Response from the server" << reply;
    if (reply.isEmpty())
        return false;
    bool matched = false;
    readXml(reply, [&](const QXmlStreamReader &reader) {
        if (reader.name() != QLatin1String("S"))
            return;
        const QString id = attribute(reader, QStringLiteral("StudentId"));
        const QString first = attribute(reader, QStringLiteral("FirstName"));
        const QString last = attribute(reader, QStringLiteral("LastName"));
        TYO7_DEBUG() << "studentId=" << id << "firstName=" << first << "lastName=" << last;
        if (id == studentId || (last == lastName && first == firstName))
            matched = true;
    });
    return matched;
}

// Each S element overwrites all four out parameters, so with several students the last one is
// returned; without any S element they keep their previous values and the result is false.
bool TallyoNimboBase::getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId,
                                                   QString &lastName, QString &firstName, QString &middleName,
                                                   TallyoVuSettings *)
{
    const QString reply = utf8(m_nimboClickerAPI->getRegisteredForWebClickerId(webClickerId));
    TYO7_DEBUG() << "Response from the server" << reply;
    if (reply.isEmpty())
        return false;
    bool found = false;
    readXml(reply, [&](const QXmlStreamReader &reader) {
        if (reader.name() != QLatin1String("S"))
            return;
        studentId = attribute(reader, QStringLiteral("StudentId"));
        lastName = attribute(reader, QStringLiteral("LastName"));
        firstName = attribute(reader, QStringLiteral("FirstName"));
        middleName = attribute(reader, QStringLiteral("MiddleName"));
        TYO7_DEBUG() << "webClickerId=" << attribute(reader, QStringLiteral("WebClickerId"));
        found = true;
    });
    return found;
}

bool TallyoNimboBase::checkNetworkConnectionWithServer(const QString &, bool pureCheck)
{
    // Unless a pure check is asked for, a course without WebClicker enabled, or no manager at all,
    // counts as connected without contacting the server.
    if (!pureCheck && !(m_nimboManager && m_nimboManager->getClickerNimboEnabled())) {
        TYO7_DEBUG() << "Course Not Enabled for WebClicker";
        return true;
    }
    TYO7_DEBUG() << "Pure Connection Check or Course Enabled for WebClicker";
    const bool reachable = m_nimboClickerAPI->pingWS();
    TYO7_DEBUG() << "pingWS() return " << (reachable ? "true" : "false");
    return reachable;
}

// The name and detail arguments are ignored; the whole course list is fetched and m_course is
// reset but not filled.
CourseList TallyoNimboBase::askCourseList(const QString &, QStringList &, bool)
{
    m_course = WebServerCourse();
    const std::string reply = m_nimboClickerAPI->fetchCourseList();
    TYO7_DEBUG() << "Response from the server" << utf8(reply);
    CourseList courses;
    if (reply == NetworkError) {
        TYO7_DEBUG() << "m_nimboClickerAPI->fetchCourseList()Error = " << utf8(reply);
        return courses;
    }
    if (reply.empty())
        return courses;
    // Unparsable JSON gives an empty object, so a reply that is not JSON ends at the missing
    // courses array with an empty list.
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
    const QJsonValue list = object.value(QStringLiteral("courses"));
    if (!list.isArray())
        return courses;
    // The legacy XML pass is left out: the cloud service answers in JSON only.
    for (const QJsonValue &element : list.toArray())
        courses << readCourseObject(element.toObject(), false);
    return courses;
}

CourseList TallyoNimboBase::askOneCourseInfo(const QString &courseId, QStringList &, bool, ErrResp &resp)
{
    m_course = WebServerCourse();
    const std::string reply = m_nimboClickerAPI->fetchOneCourse(narrow(courseId), resp);
    CourseList courses;
    if (reply == NetworkError || reply.empty())
        return courses;
    // Unparsable JSON becomes an empty object, so any non-empty reply other than the network error
    // adds exactly one record, possibly with empty fields and default settings.
    courses << readCourseObject(QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object(), true);
    return courses;
}

QString TallyoNimboBase::askOneCourseRoster(const QString &courseId, QStringList &, bool async, ErrResp &resp)
{
    // The roster reply is returned unparsed.
    return utf8(m_nimboClickerAPI->fetchOneCourseRoster(narrow(courseId), async, resp));
}

QObject *TallyoNimboBase::getCourseRosterHttpTransport()
{
    return m_nimboClickerAPI->fetchCourseRosterHttpTransport();
}

QObject *TallyoNimboBase::getSessionHttpTransport()
{
    return m_nimboClickerAPI->fetchSessionHttpTransport();
}

void TallyoNimboBase::showNetworkErrorBox()
{
    // The %1 in the warning text is filled with the product name, or left empty when no variables
    // object was given.
    QMessageBox box(QMessageBox::Warning, QString(),
                    networkErrorText().arg(m_variables ? m_variables->webVotingProductName : QString()),
                    QMessageBox::Ok);
    box.setInformativeText(networkErrorInformation());
    // finish closes the splash screen once the box is shown, so the splash does not cover the
    // modal box.
    if (m_splash)
        m_splash->finish(&box);
    box.exec();
}

QString TallyoNimboBase::requestDeleteNimboCourse(const QString &courseId, QStringList &, bool, ErrResp &resp)
{
    m_course = WebServerCourse();
    const std::string reply = m_nimboClickerAPI->requestDeleteNimboCourse(narrow(courseId), resp);
    TYO7_DEBUG() << "Response from the server" << utf8(reply);
    if (reply == NetworkError) {
        // The box is modal, so this blocks until the user dismisses it; the error text is still
        // returned to the caller.
        showNetworkErrorBox();
        return utf8(reply);
    }
    return utf8(reply);
}

bool TallyoNimboBase::askRequestDeleteNimboCourse(const QString &courseId, QStringList &instrDetails,
                                                  bool askInstrDetails, ErrResp &resp)
{
    const QString reply = requestDeleteNimboCourse(courseId, instrDetails, askInstrDetails, resp);
    // A refused or unanswered deletion must not switch cloud polling off as
    // if done, and its caller may judge by the error record alone: every
    // failure sets it.
    if (resp.bErr)
        return false;
    // A reply of the network error text or nothing counts as failure even when the API left resp
    // clear.
    if (reply.isEmpty() || reply == utf8(NetworkError)) {
        resp.bErr = true;
        return false;
    }
    // Only an error key marks refusal; a reply that is not a JSON object parses to an empty object
    // and counts as success.
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    TYO7_DEBUG() << object;
    if (object.contains(QStringLiteral("error"))) {
        resp.bErr = true;
        return false;
    }
    return true;
}

QStringList TallyoNimboBase::askInstrDetails()
{
    // Uses the same course list request as askCourseList but reads it as XML, taking names only
    // from InstHdr elements.
    const std::string reply = m_nimboClickerAPI->fetchCourseList();
    TYO7_DEBUG() << "Response from the server" << utf8(reply);
    QStringList names;
    if (reply == NetworkError) {
        showNetworkErrorBox();
        return names;
    }
    if (reply.empty())
        return names;
    readXml(utf8(reply), [&](const QXmlStreamReader &reader) {
        // Each InstHdr adds three entries in the order first, middle, last, so two headers give
        // six entries; missing attributes add empty strings.
        if (reader.name() == QLatin1String("InstHdr"))
            names << attribute(reader, QStringLiteral("FirstName")) << attribute(reader, QStringLiteral("MiddleName"))
                  << attribute(reader, QStringLiteral("LastName"));
    });
    return names;
}

QStringList TallyoNimboBase::askUnivList(const QString &postalCode, TallyoVuSettings *dialog)
{
    const QString reply = utf8(m_nimboClickerAPI->GetUnivMAC(narrow(postalCode)));
    TYO7_DEBUG() << "Response from the server" << reply;
    QStringList names;
    // Any non-empty reply, the network error text included, goes to the XML path and never shows
    // the box; without U elements the list is just empty.
    if (!reply.isEmpty()) {
        readXml(reply, [&](const QXmlStreamReader &reader) {
            if (reader.name() == QLatin1String("U"))
                names << attribute(reader, QStringLiteral("UnivName"));
        });
        return names;
    }
    // Only an empty reply shows the invalid zip warning, as a sheet on the settings dialog, and
    // returns an empty list.
    QMessageBox box(QMessageBox::Warning, QString(), invalidZipText(), QMessageBox::Ok, dialog, Qt::Sheet);
    box.setInformativeText(invalidZipInformation());
    box.exec();
    return names;
}

bool TallyoNimboBase::RegisterInstructor(const QString &courseName)
{
    std::string first, middle, last, zip, school;
    // Without a manager the names, zip and school are sent empty.
    if (m_nimboManager) {
        m_nimboManager->getClickerNimboInfoInstr(first, middle, last);
        m_nimboManager->getClickerNimboInfoSchool(zip, school);
    }
    RegisterInstrParameters params;
    params.m_firstName = utf8(first);
    params.m_middleName = utf8(middle);
    params.m_lastName = utf8(last);
    params.m_courseName = courseName;
    // Start and end times are sent as fixed zero strings, with enabled True and remote False.
    params.m_startTime = QStringLiteral("000000");
    params.m_endTime = QStringLiteral("000000");
    params.m_univName = utf8(school);
    params.m_zip = utf8(zip);
    params.m_enabled = QStringLiteral("True");
    params.m_remote = QStringLiteral("False");
    const QString reply = utf8(m_nimboClickerAPI->registerInstructorMAC(&params));
    TYO7_DEBUG() << "Response from the server for RegisterInstructor" << reply;
    bool success = false;
    if (!reply.isEmpty())
        readXml(reply, [&](const QXmlStreamReader &reader) {
            // Registration succeeds when the reply holds a Success element anywhere, regardless of
            // its content.
            if (reader.name() == QLatin1String("Success"))
                success = true;
        });
    return success;
}

bool TallyoNimboBase::checkVuSession(const QString &courseName)
{
    // A course without WebClicker enabled, or no manager, is not a web session and no server
    // request is made.
    if (!m_nimboManager || !m_nimboManager->getClickerNimboEnabled()) {
        TYO7_DEBUG() << "Course Not Enabled for WebClicker";
        return false;
    }
    TYO7_DEBUG() << "Course Enabled";
    QStringList details;
    askCourseList(courseName, details, false);
    bool result = false;
    ErrResp err;
    if (m_course.m_name.isEmpty()) {
        TYO7_DEBUG() << "Course" << m_course.m_name << "is not a web course (not found in server)";
    } else {
        TYO7_DEBUG() << "Course" << m_course.m_name << "is a web course";
        // A trial session is started with a null session id, and its ID is read from the Session
        // element of the XML reply.
        const QString reply = utf8(m_nimboClickerAPI->startSession(m_course, QUuid(), err));
        TYO7_DEBUG() << "Response from the server" << reply;
        readXml(reply, [&](const QXmlStreamReader &reader) {
            if (reader.name() == QLatin1String("Session"))
                m_sessionId = attribute(reader, QStringLiteral("ID"));
        });
        result = true;
    }
    {
        // Collectors are dropped under the lock even when the course check fails; threads that
        // still hold a collector keep their own copy alive.
        std::lock_guard<std::mutex> lock(m_webVotesMutex);
        m_webVotes.clear();
    }
    if (result) {
        // The trial session is closed only when an ID was read from the reply.
        if (!m_sessionId.isEmpty()) {
            TYO7_DEBUG() << "ID Session" << m_sessionId;
            TYO7_DEBUG() << "Response from the server" << utf8(m_nimboClickerAPI->closeSession(m_course, err));
        } else {
            TYO7_DEBUG() << "ID Session not present";
        }
    }
    // Whatever the outcome, the question key and session id are cleared, so any session opened
    // before this call is forgotten on this side.
    m_questionKey = -1;
    m_sessionId.clear();
    return result;
}

bool TallyoNimboBase::deleteWebCourse(const QString &courseName)
{
    std::string name = narrow(courseName);
    bool deleted = false;
    const std::string reply = m_nimboClickerAPI->deleteCourse(name, deleted);
    TYO7_DEBUG() << "Server replied" << utf8(reply);
    // Success needs both the deleted flag set by the API and an empty reply; any reply text counts
    // as failure.
    return deleted && reply.empty();
}

bool TallyoNimboBase::renameWebCourse(const QString &oldName, const QString &newName)
{
    std::string from = narrow(oldName);
    std::string to = narrow(newName);
    const std::string reply = m_nimboClickerAPI->renameCourse(from, to);
    TYO7_DEBUG() << "Server replied" << utf8(reply);
    // An empty reply means the rename went through.
    return reply.empty();
}

QString TallyoNimboBase::createWebCourse(WebServerCourse &course, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->createCourse(course, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

bool TallyoNimboBase::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->searchInstitutions(result, text, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    // True when the reply is empty; result is passed on to the API to fill with the institutions
    // found.
    return reply.isEmpty();
}

QString TallyoNimboBase::getInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->getInstructorProfile(profile, resp));
    // The same secret filter applies to the profile, password and registration replies below; the
    // unfiltered reply is what the caller receives.
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::setInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->setInstructorProfile(profile, resp));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::passwordReset(QJsonObject &request, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->passwordReset(request, resp));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::updatePassword(QJsonObject &request, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->updatePassword(request, resp));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                            ErrResp &resp, bool newTransport)
{
    const QString reply =
        utf8(m_nimboClickerAPI->createInstructorRegistrationRecord(record, text, wait, resp, newTransport));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                            ErrResp &resp, bool newTransport)
{
    const QString reply =
        utf8(m_nimboClickerAPI->updateInstructorRegistrationRecord(record, text, wait, resp, newTransport));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}

QString TallyoNimboBase::getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &resp,
                                                             bool newTransport)
{
    const QString reply = utf8(m_nimboClickerAPI->getInstructorRegistrationServerTime(result, wait, resp, newTransport));
    TYO7_DEBUG() << "Server replied" << forLog(reply);
    return reply;
}
