/*
 * Downloads the course list, each course's sections and the class lists from the Valence REST
 * service, and turns them into the maps and the roster file the gradebook uses. Every listing goes
 * through fetchPages, which follows each page's PagingInfo bookmark until HasMoreItems is false.
 * It stops at the first failed page, at a cancellation when asked to check, or once the shared
 * m_alive flag reads false. Section rosters depend on call order: downloadSectionEnrollment must
 * run first, because its m_lastEnrollmentIncomplete flag decides whether downloadSectionRoster may
 * write.
 */
#include "d2lintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "roster/rosterfields.h"
#include "settings/jsonkeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Returned as the roster result in place of a file; tr translates it at the point of use.
const char *const kIncompleteRoster = QT_TRANSLATE_NOOP(
    "D2LIntegrator", "The section's roster could not be downloaded completely. The roster file was left as it was; "
                     "please try again.");

// Text that is not valid JSON, or whose top level is an array, yields an empty object, so every
// lookup on it reads as undefined.
QJsonObject objectOf(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Accepts only a JSON number that is whole and fits an int; anything else reads as 0. For example
// 42.0 gives 42, while 42.5, 3e9 or the string "42" give 0, so a malformed ID becomes the key "0"
// rather than failing.
int wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < -2147483648.0 || number > 2147483647.0)
        return 0;
    return int(number);
}

} // namespace

// Returns whether another page follows. Without PagingInfo it returns false and leaves bookmark
// untouched; otherwise bookmark becomes "&Bookmark=" plus the mark (empty when not a string), and
// a missing HasMoreItems counts as false.
bool D2LIntegrator::readPaging(const QString &page, QString &bookmark)
{
    const QJsonValue paging = objectOf(page).value(QStringLiteral("PagingInfo"));
    if (paging.isUndefined() || paging.isNull())
        return false;
    const QJsonObject info = paging.toObject();
    const QJsonValue mark = info.value(QStringLiteral("Bookmark"));
    bookmark = QStringLiteral("&Bookmark=") + (mark.isString() ? mark.toString() : QString());
    return info.value(QStringLiteral("HasMoreItems")).toBool(false);
}

// Pages gathered before a failure stay in the result alongside failed = true. The fields noReply,
// status and reason are filled only for an HTTP failure, not for a cancellation or a destroyed
// integrator. onPage sees every successful page, including a blank-answer page that skipBlank then
// drops.
D2LIntegrator::PageResult D2LIntegrator::fetchPages(const QString &signedUrl, bool checkAbort, bool skipBlank,
                                                    const std::function<void(const QString &)> &onPage)
{
    PageResult result;
    HttpCommunication http;
    QString bookmark;
    bool more = false;
    // The local copy stays readable after the request returns even if the integrator is gone, so
    // it is checked before any member is used.
    const std::shared_ptr<bool> alive = m_alive;
    do {
        const QString url = more ? signedUrl + bookmark : signedUrl;
        const QString reason = http.get(url, QStringLiteral("application/json"), QString());
        if (!*alive) {
            result.failed = true;
            return result;
        }
        if (checkAbort && isAbortSync()) {
            result.failed = true;
            return result;
        }
        // Any reply text other than OK, ignoring case and surrounding space, ends the series; a
        // status of 0 means no HTTP reply came at all.
        if (reason.trimmed().toUpper() != QLatin1String("OK")) {
            result.failed = true;
            result.noReply = http.m_statusCode == 0;
            result.status = http.m_statusCode;
            result.reason = reason;
            TYO7_DEBUG() << "D2L page failed:" << http.m_statusCode << reason;
            return result;
        }
        const QString page = http.m_replyText;
        if (onPage)
            onPage(page);
        // The blank-answer marker ends the series without storing that page, so the caller sees no
        // pages to parse.
        if (skipBlank && page.trimmed() == Request_CompletedWithBlankResponse)
            return result;
        more = readPaging(page, bookmark);
        result.pages.append(page);
    } while (more);
    return result;
}

// createAuthenticatedURL also reports the API version; from 1.3 on, each course adds one entry per
// section to the returned map.
const QMap<QString, QString> D2LIntegrator::downloadCourseList()
{
    double version = 0;
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), EndPoint_GetCourseList, m_d2lUserId,
                                               m_d2lUserKey, version);
    const PageResult result = fetchPages(url, false, false);
    QMap<QString, QString> courses;
    for (const QString &page : result.pages) {
        const QMap<QString, QString> entries = processCourseList(page);
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
            courses.insert(entry.key(), entry.value());
    }
    if (version >= ApiVersionStartingSupportSection) {
        // Iterates a copy, because downloadSectionList inserts into courses while the loop runs.
        const QMap<QString, QString> listed = courses;
        for (auto entry = listed.constBegin(); entry != listed.constEnd(); ++entry)
            downloadSectionList(entry.key(), courses, entry.value());
    }
    return courses;
}

// A page without PagingInfo yields nothing. An item is kept only when both CanAccess and IsActive
// are true and its OrgUnit type code equals the configured caption, compared trimmed and in upper
// case. With ShowCourseID, code BIO101, delimiter "-" and name Biology give "BIO101 - Biology"; an
// empty code falls back to the ID.
const QMap<QString, QString> D2LIntegrator::processCourseList(QString page)
{
    const bool showCourseId = m_lmsConfig.config_GetShowCourseID();
    const QString delimiter = m_lmsConfig.config_GetCourseOfferingDelemiter();
    const QString caption = m_lmsConfig.config_getCourseOfferingCaption().trimmed().toUpper();
    QMap<QString, QString> courses;
    const QJsonObject top = objectOf(page);
    const QJsonValue paging = top.value(QStringLiteral("PagingInfo"));
    if (paging.isUndefined() || paging.isNull())
        return courses;
    for (const QJsonValue &item : top.value(QStringLiteral("Items")).toArray()) {
        const QJsonObject access = item.toObject().value(QStringLiteral("Access")).toObject();
        if (!access.value(QStringLiteral("CanAccess")).toBool(false) ||
            !access.value(QStringLiteral("IsActive")).toBool(false))
            continue;
        const QJsonObject unit = item.toObject().value(QStringLiteral("OrgUnit")).toObject();
        const QString type =
            unit.value(QStringLiteral("Type")).toObject().value(QStringLiteral("Code")).toString();
        if (type.trimmed().toUpper() != caption)
            continue;
        const int id = wholeNumber(unit.value(QStringLiteral("Id")));
        QString code = unit.value(QStringLiteral("Code")).toString().trimmed();
        if (code.isEmpty())
            code = QString::number(id);
        const QString name = unit.value(QStringLiteral("Name")).toString().trimmed();
        const QString text = showCourseId ? code + QLatin1Char(' ') + delimiter + QLatin1Char(' ') + name : name;
        courses.insert(QString::number(id).trimmed(), text);
    }
    return courses;
}

// For each section, courseMap gains the key courseId + CourseSectionSeparator + sectionId, with
// the text courseName + CourseSectionSeparator + sectionName.
QMap<QString, QString> D2LIntegrator::downloadSectionList(const QString &courseId, QMap<QString, QString> &courseMap,
                                                          const QString &courseName)
{
    double version = 0;
    const QString route = fillRoute(EndPoint_GetSectionList, {{QStringLiteral(":courseid:"), courseId}});
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_d2lUserId, m_d2lUserKey, version);
    const PageResult result = fetchPages(url, false, false);
    QMap<QString, QString> sections;
    for (const QString &page : result.pages) {
        const QMap<QString, QString> entries = processSectionList(page);
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
            sections.insert(entry.key(), entry.value());
            courseMap.insert(courseId + CourseSectionSeparator + entry.key(),
                             courseName + CourseSectionSeparator + entry.value());
        }
    }
    return sections;
}

// Unlike a course page, a section page is a top-level JSON array; any other text yields no
// sections.
QMap<QString, QString> D2LIntegrator::processSectionList(QString pageText)
{
    QMap<QString, QString> sections;
    for (const QJsonValue &element : QJsonDocument::fromJson(pageText.toUtf8()).array()) {
        const QJsonObject section = element.toObject();
        const int id = wholeNumber(section.value(JsonKeys::SectionIdJsonKey));
        const QJsonValue name = section.value(JsonKeys::SectionNameJsonKey);
        sections.insert(QString::number(id), name.isString() ? name.toString() : QString());
    }
    return sections;
}

const QVariantList D2LIntegrator::downloadSectionEnrollment(QString, QString courseId, QString sectionId, bool)
{
    // Stays marked incomplete until the fetch's outcome is known, so the early return below leaves
    // the section roster refused.
    m_lastEnrollmentIncomplete = true;
    double version = 0;
    const QString route = fillRoute(EndPoint_GetSection, {{QStringLiteral(":courseid:"), courseId},
                                                          {QStringLiteral(":sectionid:"), sectionId}});
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_d2lUserId, m_d2lUserKey, version);
    sendMessageToSbMessageToGbScreen(QString(), QString());
    abortSync(false);
    const std::shared_ptr<bool> alive = m_alive;
    const PageResult result = fetchPages(url, true, false);
    QVariantList enrolled;
    if (!*alive)
        return enrolled;
    for (const QString &page : result.pages) {
        const QJsonValue list = objectOf(page).value(JsonKeys::EnrollmentsJsonKey);
        if (list.isUndefined() || list.isNull())
            continue;
        for (const QJsonValue &id : list.toArray())
            enrolled.append(id.toVariant());
    }
    // A failed or cancelled series still returns the IDs read before it, but the flag then keeps
    // the roster from being written from that partial list.
    m_lastEnrollmentIncomplete = result.failed;
    return enrolled;
}

const QString D2LIntegrator::downloadCourseRoster(QString coursePath, QString courseId, bool)
{
    return rosterDownload(coursePath, courseId, nullptr);
}

const QString D2LIntegrator::downloadSectionRoster(QString coursePath, QString courseId,
                                                   QVariantList enrolledUserIds, bool)
{
    // Without the whole enrolment list every student would drop out of the roster file.
    if (m_lastEnrollmentIncomplete)
        return tr(kIncompleteRoster);
    return rosterDownload(coursePath, courseId, &enrolledUserIds);
}

namespace {
// String entries must match the key exactly, while other entries are compared as numbers, so the
// key "1234" matches 1234 or 1234.0. A key that does not parse as a number never matches a numeric
// entry.
bool isEnrolled(const QString &key, const QVariantList &enrolled)
{
    for (const QVariant &value : enrolled) {
        if (value.type() == QVariant::String) {
            if (value.toString() == key)
                return true;
            continue;
        }
        bool ok = false;
        const double number = key.toDouble(&ok);
        if (ok && number == value.toDouble())
            return true;
    }
    return false;
}
} // namespace

// Signs with the connection's stored user ID and key, not the session's. Returns empty text when
// the snapshot fails, the integrator is gone or the sync was cancelled. When no page held a
// student it returns the no-student message; otherwise it returns saveRoster's result.
QString D2LIntegrator::rosterDownload(const QString &coursePath, const QString &courseId,
                                      const QVariantList *enrolledUserIds)
{
    if (!takeUnregisteredSnapshot())
        return QString();
    const QString route = fillRoute(EndPoint_GetRoster, {{QStringLiteral(":courseid:"), courseId}});
    TYO7_DEBUG() << "D2L roster route" << route;
    double version = 0;
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_adminWizardConfig.d2lUserID,
                                               m_adminWizardConfig.d2lUserKey, version);
    sendMessageToSbMessageToGbScreen(QString(), QString());
    abortSync(false);
    const std::shared_ptr<bool> alive = m_alive;
    int received = 0;
    const bool wholeCourse = enrolledUserIds == nullptr;
    // Each page emits a start signal; for the whole course, the number of pages received so far
    // also goes out as the second progress value.
    const PageResult result = fetchPages(url, true, false, [this, &received, wholeCourse](const QString &) {
        emit on_startedRosterDownload();
        ++received;
        if (wholeCourse)
            emit on_processedStudentRoster(QStringLiteral("0"), QString::number(received), QStringLiteral("0"),
                                           QStringLiteral("0"));
    });
    if (!*alive)
        return QString();
    // These counters drive formatCourseRoster's progress signals; an expected total of 0 lets the
    // first entry estimate it.
    m_rosterPageCount = result.pages.size();
    m_rosterPageNumber = 0;
    m_rosterEntriesProcessed = 0;
    m_rosterEntriesExpected = 0;
    if (isAbortSync())
        return QString();

    QMap<QString, QString> merged;
    for (const QString &page : result.pages) {
        ++m_rosterPageNumber;
        QMap<QString, QStringList> unused;
        const QMap<QString, QString> lines =
            formatCourseRoster(QStringLiteral("{\"Roster\":") + page + QLatin1Char('}'), unused);
        if (!*alive)
            return QString();
        // Keyed by identifier, so a student listed on two pages appears once, with the later line.
        for (auto line = lines.constBegin(); line != lines.constEnd(); ++line)
            merged.insert(line.key(), line.value());
    }

    QString outcome;
    if (merged.isEmpty()) {
        outcome = ErrorMessge_NoStudentEnrolledInGradeBook;
    } else {
        QString content;
        for (auto line = merged.constBegin(); line != merged.constEnd(); ++line) {
            if (enrolledUserIds && !isEnrolled(line.key(), *enrolledUserIds))
                continue;
            content += QLatin1Char('\n') + line.value();
        }
        // An empty enrolment list still writes a header-only file; a filter that drops every
        // student of a non-empty list writes nothing and returns empty text.
        const bool write = !content.trimmed().isEmpty() || (enrolledUserIds && enrolledUserIds->isEmpty());
        if (write)
            outcome = saveRoster(coursePath, RosterFile_Name, RosterFile_Header + content);
    }
    // Emitted after every parsed download, even when nothing was written.
    emit on_processRosterCompleted(m_unregisteredRemoteIds);
    return outcome;
}

// Splits at DisplayNameFieldSepeartor when it appears after the first character, otherwise at
// spaces. A blank setting, or one above 1, falls back to index 0 for the first name and 1 for the
// last; non-numeric text reads as 0. For "Ada Maria Lovelace" (no separator) with blank settings,
// first is Ada and last is Maria. A missing part gives empty text.
void D2LIntegrator::splitDisplayName(const QString &displayName, const QString &firstIndexSetting,
                                     const QString &lastIndexSetting, QString &first, QString &last)
{
    const int separator = displayName.indexOf(DisplayNameFieldSepeartor);
    const QStringList parts = separator > 0 ? displayName.split(DisplayNameFieldSepeartor)
                                            : displayName.split(QLatin1Char(' '));
    if (parts.isEmpty()) {
        first = last = displayName.trimmed();
        return;
    }
    const auto index = [](const QString &setting, int fallback) {
        if (setting.trimmed().isEmpty())
            return fallback;
        const int value = setting.trimmed().toInt();
        return value > 1 ? fallback : value;
    };
    first = parts.value(index(firstIndexSetting, FirstNameIndex));
    last = parts.value(index(lastIndexSetting, LastNameIndex));
}

// Text that is not an object with a Roster value yields an empty map and emits no signal.
const QMap<QString, QString> D2LIntegrator::formatCourseRoster(QString rosterText, QMap<QString, QStringList> &)
{
    QMap<QString, QString> lines;
    const QJsonDocument document = QJsonDocument::fromJson(rosterText.toUtf8());
    if (!document.isObject())
        return lines;
    const QJsonValue roster = document.object().value(QStringLiteral("Roster"));
    if (roster.isUndefined() || roster.isNull())
        return lines;
    const QJsonArray entries = roster.toArray();
    emit on_receivedRosterData(QString::number(entries.size()));
    QString idList;
    QMap<QString, QString> identity;
    QStringList sentIds;
    const auto text = [](const QJsonObject &object, const QString &key) {
        const QJsonValue value = object.value(key);
        return value.isString() ? value.toString() : QString();
    };
    for (const QJsonValue &element : entries) {
        const QJsonObject entry = element.toObject();
        ++m_rosterEntriesProcessed;
        // Estimated once per download from the first page with entries: with 3 pages and 100
        // entries on it, progress counts toward 300.
        if (m_rosterEntriesExpected <= 0)
            m_rosterEntriesExpected = m_rosterPageCount * entries.size();
        QString first;
        QString last;
        splitDisplayName(text(entry, QStringLiteral("DisplayName")), m_adminWizardConfig.d2lDisplayFirstNameIndex,
                         m_adminWizardConfig.d2lDisplayLastNameIndex, first, last);
        const QString identifier = text(entry, QStringLiteral("Identifier")).trimmed();
        const QString userName = text(entry, QStringLiteral("Username")).trimmed();
        const QString studentId =
            m_adminWizardConfig.d2lSaveStudentUsername && !userName.isEmpty() ? userName : identifier;
        // Each value is one CSV cell, so a comma or quote in a name never moves the IDs.
        const QString line = RosterFields::fillLine(RosterFile_LineItem,
                                                    {{QStringLiteral(":identifier:"), RosterFields::csvCell(identifier)},
                                                     {QStringLiteral(":last:"), RosterFields::csvCell(last)},
                                                     {QStringLiteral(":first:"), RosterFields::csvCell(first)},
                                                     {QStringLiteral(":studentid:"), RosterFields::csvCell(studentId)}});
        lines.insert(identifier, line);
        // Empty usernames are collected too, and each one is mapped to its identifier for
        // registrationSearch.
        sentIds.append(userName);
        identity.insert(userName, identifier);
        emit on_processedStudentRoster(QString::number(m_rosterPageNumber), QString::number(m_rosterPageCount),
                                       QString::number(m_rosterEntriesProcessed),
                                       QString::number(m_rosterEntriesExpected));
    }
    if (!sentIds.isEmpty())
        idList = HttpCommunication::registrationIdList(sentIds);
    // Runs for every parsed page, even with an empty ID list.
    registrationSearch(idList, identity, m_adminWizardConfig.d2lSaveStudentUsername, true, m_remoteRegistrations);
    return lines;
}
