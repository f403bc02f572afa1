/*
 * Connects to an LMS REST API with a bearer token: it lists the courses and sections the user
 * teaches, downloads enrollments page by page into a CSV roster, and checks an instructor SSO key
 * through a SOAP service. fetchPages drives every paged GET: the first page's link header gives
 * the page count through lastPageNumber, and the remaining pages are requested by appending
 * page=N. Each page is a JSON array, wrapped in a one-key object ("CourseList" or "Roster") before
 * parsing. verifyCredentials and downloadCourseList point m_loginTransport at their transport,
 * which abortSync(true) aborts, and each blocking call is followed by a QPointer check that
 * returns early when the object was destroyed.
 */
#include "canvasintegrator.h"

#include "platform/loghandlers.h"
#include "roster/rosterfields.h"
#include "settings/clsglobalsettingsxml.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

const QString CanvasIntegrator::EndPoint_getCourseList = QStringLiteral("api/v1/courses");
const QString CanvasIntegrator::EndPoint_getEnrollment = QStringLiteral("api/v1/courses/:courseid:/enrollments");
const QString CanvasIntegrator::EndPoint_getSectionEnrollment = QStringLiteral("api/v1/sections/{0}/enrollments");
const QString CanvasIntegrator::EndPoint_getAssignmentList = QStringLiteral("api/v1/courses/:courseid:/assignments");
const QString CanvasIntegrator::EndPoint_CreateAssignment = QStringLiteral("api/v1/courses/:courseid:/assignments");
const QString CanvasIntegrator::EndPoint_EditAssignment =
    QStringLiteral("api/v1/courses/:courseid:/assignments/:id:");
const QString CanvasIntegrator::EndPoint_getSubmissionForClass =
    QStringLiteral("api/v1/courses/:courseid:/students/submissions");
const QString CanvasIntegrator::EndPoint_getSubmissionForSection =
    QStringLiteral("api/v1/sections/{0}/students/submissions");
const QString CanvasIntegrator::EndPoint_uploadStudentScore =
    QStringLiteral("api/v1/courses/:courseid:/assignments/:assignmentid:/submissions/:studentid:");
const QString CanvasIntegrator::EndPoint_uploadStudentScoreToSection =
    QStringLiteral("api/v1/sections/{0}/assignments/:assignmentid:/submissions/:studentid:");
const QString CanvasIntegrator::RosterFile_Header = QStringLiteral(
    "Student,ID,SIS User ID,SIS Login ID,Section \n \tPoints Possible,\"\",\"\",\"\",\"\",\"\" \n");
const QString CanvasIntegrator::RosterFile_LineItem = QStringLiteral("\":name:\",:id:,:userid:,:loginid:,My Course");
const QString CanvasIntegrator::RosterFile_Name = QStringLiteral("roster_canvas.csv");
const QString CanvasIntegrator::Properties_Assignment_Published = QStringLiteral("published");
const QString CanvasIntegrator::LMS_Properties_Assignment_Publish = QStringLiteral("true");
const QString CanvasIntegrator::LMS_Properties_Assignment_unPublishable = QStringLiteral("false");

namespace {
// Marked with QT_TRANSLATE_NOOP in the CanvasIntegrator context so the tr() calls in the message
// functions below find their translations.
const char *const kTokenRejected = QT_TRANSLATE_NOOP(
    "CanvasIntegrator", "There was an error validating the Authentication token, Please verify that the token is "
                        "still valid and you are enrolled as a Teacher in at least one course in Canvas.");
const char *const kIncompleteRoster = QT_TRANSLATE_NOOP(
    "CanvasIntegrator", "The roster could not be downloaded completely from Canvas, so the course's roster was "
                        "left as it was. Please try again.");

const QString kTeacher = QStringLiteral("TeacherEnrollment");
const QString kStudent = QStringLiteral("StudentEnrollment");

// Anything that is not a JSON string, numbers and null included, gives an empty string; numeric
// ids go through canvasId instead.
QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool sameRole(const QString &role, const QString &wanted)
{
    // The role is trimmed and compared without case, so " studentenrollment" matches.
    return role.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

// The roster's "Last, First" cell, which readers split at its last comma.
// Canvas's sorting name is one text of that form: with a comma in both names
// it cannot say where the surname ends, so when the user object also carries
// the two names apart, the cell is built from them. A comma in the first name
// then shows as ";", since the cell cannot hold it there.
QString nameCell(const QJsonObject &user)
{
    // With a last name present, sortable_name is not used at all; without one, sortable_name
    // becomes the whole cell.
    const QString last = text(user, QStringLiteral("last_name")).trimmed();
    if (last.isEmpty())
        return RosterFields::insideQuotes(text(user, QStringLiteral("sortable_name")).trimmed());
    return RosterFields::insideQuotes(last) + QStringLiteral(", ")
        + RosterFields::firstNameInNameCell(text(user, QStringLiteral("first_name")).trimmed());
}

} // namespace

CanvasIntegrator::CanvasIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                                   QObject *parent)
    : D2LCanvasIntegrator(window, std::move(config), connectionIndex, parent)
    , m_canvasGradebookWindow(window)
    , m_lmsConfig(new LMSConfig(QStringLiteral("./"), this))
{
    m_lmsType = 4;
}

CanvasIntegrator::~CanvasIntegrator() = default;

QString CanvasIntegrator::tokenRejectedMessage()
{
    return tr(kTokenRejected);
}

QString CanvasIntegrator::incompleteRosterMessage()
{
    return tr(kIncompleteRoster);
}

bool CanvasIntegrator::passes(const QString &status)
{
    const QString trimmed = status.trimmed();
    // An empty status or "OK" in any case and with any blanks counts as success.
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

QString CanvasIntegrator::canvasId(const QJsonValue &value)
{
    // Canvas IDs outgrow 32 bits on large sites; a JSON number is exact up to 2^53.
    static const double kLimit = 9007199254740992.0;
    // Strings, fractions and values beyond the limit all give "0"; e.g. 12345678901 gives
    // "12345678901" and 1.5 gives "0".
    if (!value.isDouble())
        return QStringLiteral("0");
    const double number = value.toDouble();
    if (number < -kLimit || number > kLimit || number != double(qint64(number)))
        return QStringLiteral("0");
    return QString::number(qint64(number));
}

void CanvasIntegrator::prepare(HttpCommunication &http) const
{
    // Each transport gets the access token, so every request is sent with it as the bearer token.
    http.m_bearerToken = m_accessToken;
}

int CanvasIntegrator::lastPageNumber(const QList<QString> &linkValues, bool pageNamesOnly)
{
    int last = 1;
    for (const QString &value : linkValues) {
        QString address = value;
        const int semicolon = address.indexOf(QLatin1Char(';'));
        if (semicolon > 0)
            address = address.left(semicolon - 1);
        else if (semicolon == 0)
            address.clear();
        address.remove(QLatin1Char('<'));
        address.remove(QLatin1Char('>'));
        const QString query = QUrl(address.trimmed(), QUrl::TolerantMode).query(QUrl::FullyDecoded);
        for (const QString &part : query.split(QLatin1Char('&'))) {
            const int equals = part.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            if (part.left(equals).startsWith(QLatin1String("per_page"), Qt::CaseInsensitive))
                continue;
            // Without pageNamesOnly any numeric parameter counts, not only page.
            if (pageNamesOnly && !part.left(equals).startsWith(QLatin1String("page"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int number = part.mid(equals + 1).trimmed().toInt(&ok);
            if (ok && number > last)
                last = number;
        }
    }
    return last;
}

QString CanvasIntegrator::pageUrl(const QString &firstUrl, int page)
{
    // The token no longer stands first in the query, so a page address may have to begin one.
    const QChar joiner = firstUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    // e.g. ".../enrollments" gives ".../enrollments?page=2", and ".../courses?include[]=sections"
    // gives ".../courses?include[]=sections&page=2".
    return firstUrl + joiner + QStringLiteral("page=") + QString::number(page);
}

CanvasIntegrator::Pages CanvasIntegrator::fetchPages(HttpCommunication &http, const QString &url, bool checkAbort,
                                                     const std::function<void(int)> &onPageCount,
                                                     const std::function<void()> &onFirst,
                                                     const std::function<void(int)> &onLater, bool pageNamesOnly)
{
    Pages pages;
    const QPointer<CanvasIntegrator> self(this);
    // Only the first request asks for the link header; its values arrive in m_headerValues.
    const QString first = http.get(url, QString(), QStringLiteral("link"));
    if (!self)
        return pages;
    // A failed first page returns with no bodies and no page count, and no callback runs.
    if (!passes(first) || http.m_statusCode == 0) {
        pages.firstFailed = true;
        pages.noReply = http.m_statusCode == 0;
        pages.failedStatus = first.trimmed();
        return pages;
    }
    pages.bodies.append(http.m_replyText);
    const QList<QString> links = http.m_headerValues;
    // Without a link header the answer is taken as a single page.
    const int last = links.isEmpty() ? 1 : lastPageNumber(links, pageNamesOnly);
    pages.pageCount = last;
    pages.withoutLinks = links.isEmpty();
    if (onPageCount)
        onPageCount(last);
    if (onFirst)
        onFirst();
    // A failed later page is skipped and the loop goes on; only the first failure's status and
    // no-reply flag are kept, and laterFailed tells the caller the bodies have gaps.
    for (int page = 2; page <= last; ++page) {
        // An abort stops the loop between pages, leaving the bodies short without setting
        // laterFailed, so callers check isAbortSync themselves.
        if (checkAbort && isAbortSync())
            break;
        const QString status = http.get(pageUrl(url, page).trimmed(), QString(), QString());
        if (!self)
            return pages;
        if (!passes(status) || http.m_statusCode == 0) {
            if (!pages.laterFailed) {
                pages.noReply = http.m_statusCode == 0;
                pages.failedStatus = status.trimmed();
            }
            pages.laterFailed = true;
            continue;
        }
        pages.bodies.append(http.m_replyText);
        if (onLater)
            onLater(pages.bodies.size());
    }
    return pages;
}

const QString CanvasIntegrator::verifyCredentials()
{
    HttpCommunication http;
    prepare(http);
    m_loginTransport = &http;
    const QPointer<CanvasIntegrator> self(this);
    const QString status = http.get(endpointUrl(EndPoint_getCourseList), QString(), QString());
    if (!self)
        return QString();
    // With a failed status the status text itself is wrapped; e.g. "Unauthorized" is not JSON, the
    // wrapped document fails to parse, CourseList is undefined and the token counts as rejected.
    // An empty array "[]" passes.
    const QString body = passes(status) ? http.m_replyText : status;
    const QJsonDocument document =
        QJsonDocument::fromJson((QStringLiteral("{\"CourseList\":") + body + QLatin1Char('}')).toUtf8());
    const QJsonValue list = document.object().value(QStringLiteral("CourseList"));
    if (http.m_statusCode == 0 || list.isUndefined() || list.isNull())
        return tokenRejectedMessage();
    return QString();
}

bool CanvasIntegrator::abortSync(bool abort)
{
    LMSIntegrator::abortSync(abort);
    if (abort && m_loginTransport)
        m_loginTransport->abortAll();
    // Always returns false.
    return false;
}

const QVariantList CanvasIntegrator::downloadSectionEnrollment(QString, QString, QString, bool)
{
    return {};
}

const QMap<QString, QString> CanvasIntegrator::downloadCourseList()
{
    QMap<QString, QString> courses;
    HttpCommunication http;
    prepare(http);
    m_loginTransport = &http;
    // include[]=sections makes each course carry its sections, which processCourseList turns into
    // section entries.
    const QString url = endpointUrl(EndPoint_getCourseList) + QStringLiteral("?include[]=sections");
    TYO7_DEBUG() << "targetURL=" << url;
    const QPointer<CanvasIntegrator> self(this);
    // A failed first page leaves no bodies and gives an empty map; failed later pages are dropped
    // without notice.
    const Pages pages = fetchPages(http, url, false);
    if (!self)
        return courses;
    for (const QString &page : pages.bodies) {
        TYO7_DEBUG() << "pg=" << page;
        const QMap<QString, QString> entries = processCourseList(QStringLiteral("{\"CourseList\":") + page +
                                                                 QLatin1Char('}'));
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
            TYO7_DEBUG() << "course=" << entry.key() + QStringLiteral(", ") + entry.value();
            // Pages are merged by id, so a course repeated on a later page keeps the later
            // caption.
            courses.insert(entry.key(), entry.value());
        }
    }
    return courses;
}

const QMap<QString, QString> CanvasIntegrator::processCourseList(QString pageText)
{
    QMap<QString, QString> courses;
    const QJsonObject top = QJsonDocument::fromJson(pageText.toUtf8()).object();
    const bool showCourseId = m_lmsConfig->config_GetShowCourseID();
    const QString delimiter = m_lmsConfig->config_GetCourseOfferingDelemiter();
    const QJsonValue list = top.value(QStringLiteral("CourseList"));
    if (list.isUndefined() || list.isNull())
        return courses;
    for (const QJsonValue &element : list.toArray()) {
        const QJsonObject course = element.toObject();
        const QString id = canvasId(course.value(QStringLiteral("id")));
        const QString name = text(course, QStringLiteral("name"));
        // With the course id shown, code "BIO101", delimiter "-" and name "Biology" give "BIO101 -
        // Biology".
        const QString caption = showCourseId ? text(course, QStringLiteral("course_code")) + QLatin1Char(' ') +
                                                   delimiter + QLatin1Char(' ') + name
                                             : name;
        // A course is listed only when one of its enrollments has the teacher role.
        for (const QJsonValue &enrollment : course.value(QStringLiteral("enrollments")).toArray()) {
            if (sameRole(text(enrollment.toObject(), QStringLiteral("role")), kTeacher)) {
                courses.insert(id, caption);
                break;
            }
        }
        // A section is listed on its own enrollment_role, so it can appear even when its course
        // does not, except a section named like its course, which would repeat it.
        for (const QJsonValue &sectionValue : course.value(QStringLiteral("sections")).toArray()) {
            const QJsonObject section = sectionValue.toObject();
            if (section.isEmpty())
                continue;
            const QString sectionName = text(section, QStringLiteral("name")).trimmed();
            if (sectionName.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                continue;
            if (!sameRole(text(section, QStringLiteral("enrollment_role")), kTeacher))
                continue;
            courses.insert(id + CourseSectionSeparator + canvasId(section.value(QStringLiteral("id"))),
                           caption + CourseSectionSeparator + sectionName);
        }
    }
    return courses;
}

const QString CanvasIntegrator::downloadCourseRoster(QString coursePath, QString courseId, bool)
{
    // Whole-course downloads reset the progress counters and report page progress; section
    // downloads do neither.
    const QString route = fillRoute(EndPoint_getEnrollment, {{QStringLiteral(":courseid:"), courseId}});
    return rosterDownload(coursePath, endpointUrl(route), true);
}

const QString CanvasIntegrator::downloadSectionRoster(QString coursePath, QString sectionId, QVariantList, bool)
{
    const QString route = fillRoute(EndPoint_getSectionEnrollment, {{QStringLiteral("{0}"), sectionId}});
    return rosterDownload(coursePath, endpointUrl(route), false);
}

QString CanvasIntegrator::rosterDownload(const QString &coursePath, const QString &firstUrl, bool wholeCourse)
{
    m_uploadStage = 0;
    // Clears any earlier abort so an old cancellation does not stop this download.
    abortSync(false);
    if (!takeUnregisteredSnapshot())
        return QString();
    if (wholeCourse) {
        // These counters feed the progress signals emitted here and in formatCourseRoster.
        m_rosterPageCount = 0;
        m_rosterPageNumber = 0;
        m_rosterEntriesProcessed = 0;
    }
    HttpCommunication http;
    prepare(http);
    const QPointer<CanvasIntegrator> self(this);
    const auto onPageCount = [this, wholeCourse](int count) {
        if (wholeCourse)
            m_rosterPageCount = count;
    };
    const auto onFirst = [this]() { emit on_startedRosterDownload(); };
    const auto onLater = [this, wholeCourse](int kept) {
        if (wholeCourse)
            emit on_processedStudentRoster(QString::number(kept), QString::number(m_rosterPageCount),
                                           QStringLiteral("0"), QString::number(10 * m_rosterPageCount));
    };
    const Pages pages = fetchPages(http, firstUrl, true, onPageCount, onFirst, onLater);
    if (!self)
        return QString();
    if (wholeCourse && !pages.firstFailed && pages.withoutLinks) {
        TYO7_DEBUG() << "Page Size:";
        TYO7_DEBUG() << pages.bodies.size();
    }
    if (isAbortSync())
        return QString();
    // Writing the roster from some pages only would drop the other pages' students from the gradebook.
    if (pages.laterFailed)
        return incompleteRosterMessage();

    QMap<QString, QString> merged;
    for (const QString &page : pages.bodies) {
        if (wholeCourse)
            ++m_rosterPageNumber;
        QMap<QString, QStringList> unused;
        const QMap<QString, QString> lines =
            formatCourseRoster(QStringLiteral("{\"Roster\":") + page + QLatin1Char('}'), unused);
        if (!self)
            return QString();
        for (auto line = lines.constBegin(); line != lines.constEnd(); ++line)
            merged.insert(line.key(), line.value());
    }
    if (wholeCourse)
        TYO7_DEBUG() << "remote registrations:" << m_remoteRegistrations;
    if (merged.isEmpty())
        return ErrorMessge_NoStudentEnrolledInGradeBook;

    QString content;
    for (auto line = merged.constBegin(); line != merged.constEnd(); ++line)
        content += line.value().trimmed() + QLatin1Char('\n');
    QString outcome;
    if (!content.trimmed().isEmpty())
        outcome = saveRoster(coursePath, RosterFile_Name, RosterFile_Header + content);
    emit on_processRosterCompleted(m_unregisteredRemoteIds);
    return outcome;
}

// The page arrives wrapped as {"Roster": page}; a document that is not an object, or has no
// Roster, gives no lines. Only StudentEnrollment entries become lines, but every entry advances
// m_rosterEntriesProcessed.
const QMap<QString, QString> CanvasIntegrator::formatCourseRoster(QString rosterText, QMap<QString, QStringList> &)
{
    QMap<QString, QString> lines;
    const QJsonDocument document = QJsonDocument::fromJson(rosterText.toUtf8());
    const QJsonValue roster = document.object().value(QStringLiteral("Roster"));
    if (!document.isObject() || roster.isUndefined() || roster.isNull()) {
        emit on_CustomMessage(QString(), QString());
        return lines;
    }
    const QJsonArray entries = roster.toArray();
    emit on_receivedRosterData(QString::number(entries.size()));
    QStringList sentIds;
    QMap<QString, QString> identity;
    const bool saveUserName = m_adminWizardConfig.canvasSaveStudentUsername;
    for (const QJsonValue &element : entries) {
        const QJsonObject entry = element.toObject();
        if (sameRole(text(entry, QStringLiteral("role")), kStudent)) {
            const QJsonObject user = entry.value(QStringLiteral("user")).toObject();
            const QString id = canvasId(user.value(QStringLiteral("id")));
            QString userId = id;
            QString loginId = id;
            const QString login = text(user, QStringLiteral("sis_login_id"));
            sentIds.append(id);
            // The global SIS setting fills the user and login columns from the SIS fields, which
            // may be blank, and adds no identity entry. Otherwise, with usernames saved and a
            // login present, e.g. id 42 and login "JDoe", the line holds 42, 42, jdoe and the
            // identity maps 42 to jdoe.
            if (clsGlobalSettingsXml::getCanvasIDFillSISID()) {
                userId = RosterFields::oneLine(text(user, QStringLiteral("sis_user_id")).trimmed());
                loginId = RosterFields::oneLine(login.trimmed());
            } else if (saveUserName && !login.trimmed().isEmpty()) {
                loginId = RosterFields::oneLine(login.toLower());
                identity.insert(id, loginId);
            } else {
                // A blank login leaves the student named by the Canvas user ID, as the roster line does.
                identity.insert(id, id);
            }
            // The template quotes the name; the IDs are CSV cells, so no value moves a column.
            const QString line = RosterFields::fillLine(
                RosterFile_LineItem,
                {{QStringLiteral(":name:"), nameCell(user)},
                 {QStringLiteral(":id:"), RosterFields::csvCell(id)},
                 {QStringLiteral(":userid:"), RosterFields::csvCell(userId)},
                 {QStringLiteral(":loginid:"), RosterFields::csvCell(loginId)}});
            lines.insert(id, line);
        }
        ++m_rosterEntriesProcessed;
        emit on_processedStudentRoster(QString::number(m_rosterPageNumber), QString::number(m_rosterPageCount),
                                       QString::number(m_rosterEntriesProcessed),
                                       QString::number(10 * m_rosterPageCount));
    }
    // Taken before registrationSearch, which can outlast this object.
    const QPointer<CanvasIntegrator> self(this);
    if (!sentIds.isEmpty())
        registrationSearch(HttpCommunication::registrationIdList(sentIds), identity, false, true,
                           m_remoteRegistrations);
    if (!self)
        return lines;
    emit on_CustomMessage(QString(), QString());
    return lines;
}


const QString CanvasIntegrator::SOAPEndPoint_verifyInstructorSsoKey = QStringLiteral("?op=getInstructorKey");
const QString CanvasIntegrator::AuthServiceNamespace = QStringLiteral("http://auth.tallyo.app/");
const QString CanvasIntegrator::DefaultFromMAC = QStringLiteral("VGFsbHlvMDE=");
// The placeholders :namespace:, :url:, :username: and :frommac: are filled by
// instructorKeyEnvelope.
const QString CanvasIntegrator::SOAPEndPoint_verifyInstructorSsoBody = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?> <soap:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"> <soap:Body> <getInstructorKey "
    "xmlns=\":namespace:\"> <pVarURL>:url:</pVarURL> <pVarUsername>:username:</pVarUsername> "
    "<pVarFromMAC>:frommac:</pVarFromMAC> </getInstructorKey> </soap:Body> </soap:Envelope>");

QString CanvasIntegrator::instructorKeyEnvelope(const QString &url, const QString &userName, const QString &fromMac)
{
    QString body = SOAPEndPoint_verifyInstructorSsoBody;
    body.replace(QStringLiteral(":namespace:"), AuthServiceNamespace);
    // The address is trimmed before encoding; Base64 values need no XML escaping.
    body.replace(QStringLiteral(":url:"), LMSConfig::base64_Encode(url.trimmed()));
    body.replace(QStringLiteral(":username:"), LMSConfig::base64_Encode(userName));
    // Base64 holds no XML markup; a setting could, so it is escaped.
    body.replace(QStringLiteral(":frommac:"), fromMac.toHtmlEscaped());
    return body;
}

QString CanvasIntegrator::instructorKeyOfReply(const QString &reply)
{
    QDomDocument document;
    if (!document.setContent(reply))
        return QString();
    // The path is root, its first child, that child's first child, then the getInstructorKeyResult
    // element; an unparsable reply or a missing element gives an empty key.
    const QDomElement result = document.documentElement()
                                   .firstChild()
                                   .firstChild()
                                   .firstChildElement(QStringLiteral("getInstructorKeyResult"));
    if (result.isNull())
        return QString();
    // The result text is Base64, decoded before it is compared.
    return LMSConfig::base64_Decode(result.firstChild().nodeValue().trimmed());
}

bool CanvasIntegrator::verifyInstructorSsoKey(QStringList userNames)
{
    const QString wanted = m_instructorSsoKey.trimmed();
    // An empty key never matches: a silent service must not pass the check.
    if (wanted.isEmpty())
        return false;
    const QString address = m_lmsConfig->config_GetWebServicesURL() + SOAPEndPoint_verifyInstructorSsoKey;
    const QString fromMac = m_lmsConfig->config_GetWebServicesFromMAC(DefaultFromMAC);
    HttpCommunication http;
    const QPointer<CanvasIntegrator> self(this);
    // One request per non-blank name, in list order, stopping at the first decoded key equal to
    // the trimmed wanted key; an empty list or no match returns false.
    for (const QString &name : userNames) {
        if (name.trimmed().isEmpty())
            continue;
        const QString status = http.postSoap(address, instructorKeyEnvelope(m_lmsUrl, name, fromMac));
        if (!self)
            return false;
        // A failed status is parsed in place of the reply; it is not XML, so it yields an empty
        // key and the next name is tried.
        const QString reply = passes(status) ? http.m_replyText : status;
        const QString key = instructorKeyOfReply(reply);
        if (!key.isEmpty() && key == wanted)
            return true;
    }
    return false;
}
