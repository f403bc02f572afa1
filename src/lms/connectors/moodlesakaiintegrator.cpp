/*
 * Implements the request and reply handling that the Moodle and Sakai connectors share, driven by
 * a Flavour that holds each connector's endpoint paths, roster file layout, refusal phrases and
 * per-field value functions. Every request builds its form with requestForm and posts it.
 * refusalMessage turns a refused reply into text for the subclass's processResponse table.
 * Credential checks, course lists and waited-for rosters post synchronously on a local
 * HttpCommunication. Unwaited rosters and grade uploads post on m_http with this as receiver, and
 * requestFinished and requestFinishedWithErr route the answer by m_requestType (0 roster, 1
 * upload). formatCourseRoster also refills clickerRegistrationMap and the window's static ID maps
 * as side effects.
 */
#include "moodlesakaiintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/rosterfields.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QPointer>
#include <QUrl>

MoodleSakaiIntegrator::MoodleSakaiIntegrator(GradebookWindow *window, AdminWizardConfig config,
                                             unsigned int connectionIndex, QObject *parent, Flavour flavour)
    : LMSIntegrator(window, std::move(config), connectionIndex, parent)
    , m_flavour(std::move(flavour))
{
}

bool MoodleSakaiIntegrator::isSuccess(int status)
{
    // Any other status counts as a refusal, including 0 when no reply arrived.
    return status == HttpCommunication::HTTP_STATUS_CODE_200_OK
           || status == HttpCommunication::HTTP_STATUS_CODE_204_NO_CONTENT;
}

bool MoodleSakaiIntegrator::containsAfterStart(const QString &text, const QString &marker)
{
    // indexOf gives -1 when the marker is absent and 0 when it starts the text, so both give
    // false. indexOf finds only the first match, so a marker at the start that also appears later
    // still gives false.
    return text.indexOf(marker) > 0;
}

QString MoodleSakaiIntegrator::timeStampedKey(const QString &ssoKey, quint32 seconds)
{
    const QString stamp = QString::number(seconds);
    // With key " abc " and seconds 1000 this hashes the UTF-8 of "abc:1000" and returns 40 hex
    // digits, then "|1000".
    const QByteArray digest = QCryptographicHash::hash((ssoKey.trimmed() + QLatin1Char(':') + stamp).toUtf8(),
                                                       QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex()) + QLatin1Char('|') + stamp;
}

QMap<QString, QString> MoodleSakaiIntegrator::requestForm(const QString &method) const
{
    const auto seconds = quint32(QDateTime::currentSecsSinceEpoch());
    QMap<QString, QString> form;
    form.insert(QStringLiteral("_login"), m_userName);
    // verifyCredentials passes an empty method, so its form has no "_method" entry.
    if (!method.isEmpty())
        form.insert(QStringLiteral("_method"), method);
    // A key that is blank after trimming selects password mode. Otherwise the form carries "_key",
    // the instructor key goes in "_password", and m_password is not sent.
    if (!m_ssoKey.trimmed().isEmpty()) {
        form.insert(QStringLiteral("_key"), timeStampedKey(m_ssoKey, seconds));
        form.insert(QStringLiteral("_password"), m_instructorSsoKey);
    } else {
        form.insert(QStringLiteral("_password"), m_password);
    }
    return form;
}

QString MoodleSakaiIntegrator::refusalMessage(int status, const QString &reason, bool credentialCheck)
{
    // Status 0 means no HTTP reply came, so processResponse is not consulted.
    if (status == 0)
        return noReplyMessage();
    const QString phrase = credentialCheck ? m_flavour.credentialRefusalPhrase : QStringLiteral("Forbidden");
    const QString suffix = credentialCheck ? m_flavour.credentialRefusalSuffix
                                           : QStringLiteral(" : tallyo_service.php:820");
    QString text = reason;
    // The reason is rewritten only when it exactly equals the phrase. For example, a
    // non-credential reason "Forbidden" with status 403 becomes "403 : tallyo_service.php:820",
    // which the error table can match; any other reason passes through unchanged.
    if (text == phrase)
        text = QString::number(status) + suffix;
    return processResponse(text);
}

const QString MoodleSakaiIntegrator::verifyCredentials()
{
    const QString url = endpointUrl(m_flavour.validateCredentials);
    const QMap<QString, QString> form = requestForm(QString());
    TYO7_DEBUG() << "verifyCredentials" << url;
    HttpCommunication http;
    // The post runs with no receiver and returns once the reply is in. If this object is deleted
    // meanwhile, the method returns at once without touching members.
    const QPointer<LMSIntegrator> self(this);
    const QString reason = http.post(url, form, HttpCommunication::http_ContentType_Default, nullptr);
    if (!self)
        return QString();
    // An empty result means the credentials were accepted. A deleted object also returns empty.
    if (isSuccess(http.m_statusCode))
        return QString();
    const QString message = refusalMessage(http.m_statusCode, reason, true);
    TYO7_DEBUG() << "verifyCredentials result" << message;
    return message;
}

const QMap<QString, QString> MoodleSakaiIntegrator::downloadCourseList()
{
    const QString url = endpointUrl(m_flavour.courseList);
    const QMap<QString, QString> form = requestForm(QStringLiteral("get"));
    HttpCommunication http;
    const QPointer<LMSIntegrator> self(this);
    const QString reason = http.post(url, form, HttpCommunication::http_ContentType_Default, nullptr);
    if (!self)
        return {};
    // On a refusal the message text is handed to processCourseList in place of a reply. It does
    // not parse as a document, so there is no root element and the map comes back empty.
    const QString reply = isSuccess(http.m_statusCode) ? http.m_replyText
                                                       : refusalMessage(http.m_statusCode, reason, false);
    TYO7_DEBUG() << "course list reply" << reply;
    return processCourseList(reply);
}

const QMap<QString, QString> MoodleSakaiIntegrator::processCourseList(QString reply)
{
    // The course-list settings are read again from "./" on every call.
    LMSConfig config(QStringLiteral("./"), this);
    const bool publishedOnly = config.config_GetPublishedCourseSetting();
    const bool showId = config.config_GetShowCourseID();
    const QString delimiter = showId ? config.config_GetCourseOfferingDelemiter() : QString();
    QDomDocument document;
    // A parse failure is not checked: the empty document has no children, so the result is an
    // empty map.
    document.setContent(reply);
    QMap<QString, QString> courses;
    const QDomNodeList children = document.documentElement().childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement course = children.at(i).toElement();
        const QString id = course.attribute(CourseXML_CourseID_TG);
        const QString name = course.attribute(CourseXML_CourseName_TG);
        // A missing Published attribute defaults to "True", so only courses explicitly marked
        // otherwise are dropped. The test trims and ignores case: " true " is kept, "False" or
        // "yes" are dropped.
        if (publishedOnly
            && course.attribute(CourseXML_Published_TG, QStringLiteral("True")).trimmed().toUpper()
                   != QLatin1String("TRUE"))
            continue;
        // With the ID shown and delimiter D, id "C1" and name "Math" show as "C1" + D + "Math". A
        // repeated id replaces the earlier entry.
        courses.insert(id, showId ? id + delimiter + name : name);
    }
    return courses;
}

const QString MoodleSakaiIntegrator::downloadSectionRoster(QString, QString, QVariantList, bool)
{
    // Sections are not fetched by these connectors; the result is always empty, whatever the
    // arguments.
    return QString();
}

const QVariantList MoodleSakaiIntegrator::downloadSectionEnrollment(QString, QString, QString, bool)
{
    return QVariantList();
}

QMap<QString, QString> MoodleSakaiIntegrator::getRemoteRegistration()
{
    // Returns what the last formatCourseRoster collected, or an empty map before any roster was
    // read.
    return clickerRegistrationMap;
}

const QMap<QString, QString> MoodleSakaiIntegrator::formatCourseRoster(QString reply,
                                                                       QMap<QString, QStringList> &internalIdMap)
{
    // Cleared first so that registrations from an earlier roster do not carry over.
    clickerRegistrationMap.clear();
    QMap<QString, QString> lines;
    QMap<QString, QString> officialToInternal;
    QMap<QString, QString> internalToOfficial;
    TYO7_DEBUG() << "roster reply" << reply;
    QDomDocument document;
    // A reply that breaks off counts as no members: part of a roster never replaces a roster file.
    if (!document.setContent(reply.trimmed()))
        document.clear();
    const QDomNodeList members = document.documentElement().childNodes();
    const int total = members.size();
    // The member count is announced before any member is processed.
    emit on_receivedRosterData(QString::number(total));
    // p counts from 1 so that the progress signal reads "p of total".
    for (int p = 1; p <= total; ++p) {
        const QDomElement member = members.at(p - 1).toElement();
        // A member without userType counts as a student. Other types add no line but still advance
        // the progress signal.
        if (member.attribute(QStringLiteral("userType"), QStringLiteral("S")).trimmed().toUpper()
            == QLatin1String("S")) {
            const QString email = member.attribute(QStringLiteral("emailid"));
            const QString id = member.attribute(QStringLiteral("id"));
            const auto value = [](QString (*form)(const QString &), const QString &text) {
                // A connector that sets no function for a field gets the one-line form of the raw
                // text.
                return form ? form(text) : RosterFields::oneLine(text);
            };
            const QString line = RosterFields::fillLine(
                m_flavour.rosterFileLineItem,
                {{QStringLiteral(":last:"),
                  value(m_flavour.lastNameValue, member.attribute(QStringLiteral("lastname")))},
                 {QStringLiteral(":first:"),
                  value(m_flavour.firstNameValue, member.attribute(QStringLiteral("firstname")))},
                 {QStringLiteral(":studentid:"), value(m_flavour.studentIdValue, email)}});
            // Lines are keyed by the email as sent, while the ID maps use it lowercased. For
            // members sharing an email, the later one wins.
            lines.insert(email, line);
            internalIdMap.insert(email.toLower(), QStringList{id});
            officialToInternal.insert(email.toLower(), id);
            internalToOfficial.insert(id, email.toLower());
            // For example, clickerid " ab12, ,CD34" registers AB12 and CD34 to this email and
            // skips the blank piece. A clicker ID listed for two students ends up with the later
            // one.
            for (const QString &piece : member.attribute(QStringLiteral("clickerid")).split(QLatin1Char(','))) {
                if (!piece.trimmed().isEmpty())
                    clickerRegistrationMap.insert(piece.trimmed().toUpper(), email);
            }
            TYO7_DEBUG() << "registrations" << clickerRegistrationMap;
        }
        emit on_processedStudentRoster(QStringLiteral("1"), QStringLiteral("1"), QString::number(p),
                                       QString::number(total));
    }
    // Both static maps are replaced outright, even by empty maps when the reply was empty or
    // broken.
    GradebookWindow::studentOfficialIDToInternalIDMap = officialToInternal;
    GradebookWindow::studentInternalIDToOfficialIDMap = internalToOfficial;
    TYO7_DEBUG() << "id maps" << officialToInternal << internalToOfficial;
    return lines;
}

QString MoodleSakaiIntegrator::takeRoster(const QString &body, bool waiting)
{
    QMap<QString, QStringList> internalIdMap;
    const QMap<QString, QString> lines = formatCourseRoster(body, internalIdMap);
    // With no student lines the existing roster file is left as it is. Only the message differs
    // between waited and unwaited calls.
    if (lines.isEmpty())
        return waiting ? ErrorMessge_NoStudentEnrolledInGradeBook : noRosterFoundMessage();
    const QString text = rosterFileText(lines, internalIdMap, m_flavour.internalIdColumn);
    // Lines that format to blank text return no message and write nothing.
    if (text.trimmed().isEmpty())
        return QString();
    const QString path = m_coursePath + QLatin1Char('/') + m_flavour.rosterFileName;
    const bool written = writeToFile(path, m_flavour.rosterFileHeader + QLatin1Char('\n') + text);
    // Registrations are handed on even when the roster file could not be written.
    if (!clickerRegistrationMap.isEmpty())
        formatClickerRegistration(m_coursePath, clickerRegistrationMap);
    return written ? QString() : rosterNotWrittenMessage(path, !waiting);
}

const QString MoodleSakaiIntegrator::downloadCourseRoster(QString coursePath, QString courseId, bool wait)
{
    m_coursePath = coursePath;
    // Type 0 makes requestFinished treat the reply as a roster.
    m_requestType = 0;
    // If the snapshot fails, no request is made and no message is returned.
    if (!takeUnregisteredSnapshot())
        return QString();
    // The course ID is percent-encoded onto the roster path, so "A B/1" becomes "A%20B%2F1".
    const QString url = endpointUrl(m_flavour.classRoster) + QString::fromUtf8(QUrl::toPercentEncoding(courseId));
    const QMap<QString, QString> form = requestForm(QStringLiteral("get"));
    if (m_flavour.logRosterUrl)
        TYO7_DEBUG() << "roster url" << url;
    emit on_startedRosterDownload();
    if (!wait)
        return m_http.post(url, form, HttpCommunication::http_ContentType_Default, this);
    return waitForRoster(url, form);
}

QString MoodleSakaiIntegrator::waitForRoster(const QString &url, const QMap<QString, QString> &form)
{
    HttpCommunication http;
    const QPointer<LMSIntegrator> self(this);
    const QString reason = http.post(url, form, HttpCommunication::http_ContentType_Default, nullptr);
    if (!self)
        return QString();
    const QString result = isSuccess(http.m_statusCode) ? takeRoster(http.m_replyText, true)
                                                        : refusalMessage(http.m_statusCode, reason, false);
    // The completion signal follows both a taken roster and a refusal.
    emit on_processRosterCompleted(m_unregisteredRemoteIds);
    return result;
}

void MoodleSakaiIntegrator::requestFinished(QString reply)
{
    // Type 1 is set by uploadGrades, so the answer goes to the upload handlers.
    if (m_requestType == 1) {
        requestFinishedForUploadScores(reply);
        return;
    }
    const QString message = isSuccess(m_http.m_statusCode)
                                ? takeRoster(m_http.m_replyText, false)
                                : refusalMessage(m_http.m_statusCode, reply, false);
    // Receivers of the completion signal may delete this object, so the error box is shown only if
    // it survived.
    const QPointer<LMSIntegrator> self(this);
    emit on_processRosterCompleted(m_unregisteredRemoteIds);
    if (self)
        showRosterError(message);
}

void MoodleSakaiIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError code, QString text)
{
    if (m_requestType == 1) {
        requestFinishedWithErrForUploadScores(code, text);
        return;
    }
    // A refused roster request ends like a refusing reply: message, completion signal and box.
    const QString message = refusalMessage(m_http.m_statusCode, m_http.m_returnData, false);
    const QPointer<LMSIntegrator> self(this);
    emit on_processRosterCompleted(m_unregisteredRemoteIds);
    if (self)
        showRosterError(message);
}

const QString MoodleSakaiIntegrator::uploadGrades(QMap<int, QStringList> scoreTable,
                                                  QMap<int, QStringList> sessionTable, QString courseId,
                                                  int &position, int chunkSize, bool)
{
    // The type is set before formatting, and it stays 1 even when nothing is sent.
    m_requestType = 1;
    // position and chunkSize pass straight to formatGradesForUpload; the caller's position is
    // whatever that call leaves in it.
    const QString document = formatGradesForUpload(scoreTable, sessionTable, courseId, position, chunkSize,
                                                   GradebookWindow::studentOfficialIDToInternalIDMap);
    if (document.trimmed().isEmpty()) {
        emit on_noScoresToUpload();
        return noDataToUploadMessage();
    }
    const QString url = endpointUrl(m_flavour.uploadGrades) + QString::fromUtf8(QUrl::toPercentEncoding(courseId));
    QMap<QString, QString> form = requestForm(QStringLiteral("post"));
    // Newlines are stripped before trimming, so "<a>\n<b/>\n</a>" is sent as "<a><b/></a>".
    form.insert(QStringLiteral("_xml"), QString(document).remove(QLatin1Char('\n')).trimmed());
    return m_http.post(url, form, HttpCommunication::http_ContentType_Default, this);
}

void MoodleSakaiIntegrator::requestFinishedForUploadScores(QString)
{
    // Only the plug-in's own answer counts: anything else stored nothing.
    QList<QStringList> report;
    // Both a success status and the plug-in's answer are needed. Either way, exactly one
    // completion signal carries the report.
    if (isSuccess(m_http.m_statusCode) && isUploadAnswer(m_http.m_replyText))
        report = processResponseForUploadScores(m_http.m_replyText);
    else
        report = genericErrorReport();
    TYO7_DEBUG() << "upload report" << report;
    emit on_completedGradesUpload(report);
}

void MoodleSakaiIntegrator::requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError code, QString text)
{
    // Network errors are passed on unchanged, without building a report.
    emit on_errReturnedGradesUpload(code, text);
}
