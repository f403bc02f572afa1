/*
 * Talks to the LMS building block by HTTP form posts: every request carries requestForm's Base64
 * credentials, and answers are Base64 text that decodes to XML. Waiting calls post through a local
 * HttpCommunication via waitForAnswer and return a message, where an empty string means success.
 * Non-waiting roster downloads and grade uploads post through m_http with this object as receiver;
 * the answer then arrives in requestFinished or requestFinishedWithErr, which use m_requestType
 * (set to 0 for rosters, 1 for grades just before posting) to route it. Roster XML becomes CSV
 * lines in gb_export.csv plus a map from clicker id to username, and every blocking post is
 * followed by a QPointer check, since the object can be destroyed while it waits.
 */
#include "bbintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/rosterfields.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomElement>
#include <QPointer>

const QString BBIntegrator::EndPoint_validateUser_SSO =
    QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/getUser.jsp");
const QString BBIntegrator::EndPoint_ValidateUser_nonSSO =
    QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/getVerifyUser.jsp");
const QString BBIntegrator::EndPoint_getCourseList = QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/getCourses.jsp");
const QString BBIntegrator::EndPoint_getClassRoster = QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/getRoster.jsp");
const QString BBIntegrator::EndPoint_PostGrades = QStringLiteral("webapps/halvorn-tallyo-bb_bb60/rest/putGrades.jsp");
const QString BBIntegrator::RosterFile_Name = QStringLiteral("gb_export.csv");
const QString BBIntegrator::RosterFile_Header = QStringLiteral("Last Name, First Name, Username");
const QString BBIntegrator::RosterFile_LineItem = QStringLiteral(":last:, :first:, :studentid:");

BBIntegrator::BBIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                           QObject *parent)
    : LMSIntegrator(window, std::move(config), connectionIndex, parent)
{
    m_lmsType = 3;
}

BBIntegrator::~BBIntegrator() = default;

// Blanks and case are ignored, so " ok " passes, an empty phrase passes, and "Not Found" fails.
bool BBIntegrator::isOkPhrase(const QString &phrase)
{
    const QString word = phrase.trimmed().toUpper();
    return word.isEmpty() || word == QLatin1String("OK");
}

QMap<QString, QString> BBIntegrator::requestForm() const
{
    QMap<QString, QString> form;
    form.insert(QStringLiteral("username"), LMSConfig::base64_Encode(m_userName));
    if (!m_ssoKey.trimmed().isEmpty()) {
        // toHex gives 40 lowercase hex digits; only the digest of the shared key goes into the
        // form, never the key itself.
        const QByteArray digest = QCryptographicHash::hash(m_ssoKey.trimmed().toUtf8(), QCryptographicHash::Sha1);
        form.insert(QStringLiteral("key"), QString::fromLatin1(digest.toHex()));
        form.insert(QStringLiteral("password"), LMSConfig::base64_Encode(m_instructorSsoKey));
    } else {
        form.insert(QStringLiteral("password"), LMSConfig::base64_Encode(m_password));
    }
    return form;
}

QString BBIntegrator::waitForAnswer(const QString &url, const QMap<QString, QString> &form, QString &failure,
                                    bool &destroyed)
{
    // The QPointer is taken before the blocking post; destroyed tells the caller to touch no
    // member afterwards.
    HttpCommunication http;
    const QPointer<LMSIntegrator> self(this);
    const QString phrase = http.post(url, form, HttpCommunication::http_ContentType_Default, nullptr);
    destroyed = self.isNull();
    failure.clear();
    // The first matching case sets the failure: no reply at all gives the no-reply message, a
    // non-OK reason phrase gives that phrase, and a status of 400 or above with an OK or empty
    // phrase gives the number, e.g. 500 with an empty phrase gives "500".
    if (http.m_statusCode == 0)
        failure = noReplyMessage();
    else if (!isOkPhrase(phrase))
        failure = phrase;
    else if (http.m_statusCode >= 400)
        failure = QString::number(http.m_statusCode);
    if (!failure.isEmpty())
        return QString();
    const QString decoded = LMSConfig::base64_Decode(http.m_replyText);
    TYO7_DEBUG() << "decoded answer" << decoded;
    return decoded;
}

const QString BBIntegrator::verifyCredentials()
{
    // A non-blank SSO key selects the SSO endpoint, matching the form requestForm builds.
    const QString url =
        endpointUrl(m_ssoKey.trimmed().isEmpty() ? EndPoint_ValidateUser_nonSSO : EndPoint_validateUser_SSO);
    QString failure;
    bool destroyed = false;
    const QString decoded = waitForAnswer(url, requestForm(), failure, destroyed);
    if (destroyed)
        return QString();
    if (!failure.isEmpty())
        return failure;
    // processResponse returns an empty string when the answer has no known code, so an empty
    // result means the credentials were accepted.
    return processResponse(decoded);
}

const QMap<QString, QString> BBIntegrator::downloadCourseList()
{
    QString failure;
    bool destroyed = false;
    QString decoded = waitForAnswer(endpointUrl(EndPoint_getCourseList), requestForm(), failure, destroyed);
    if (destroyed || !failure.isEmpty()) {
        TYO7_DEBUG() << "course list failed" << failure;
        // A failed request returns the same empty map as an account with no courses.
        return {};
    }
    // An answer without the membership tag is taken as a code reply; the message processResponse
    // makes from it is not XML, so processCourseList then returns an empty map.
    if (!decoded.contains(CourseXML_CourseMembership_TG))
        decoded = processResponse(decoded);
    return processCourseList(decoded);
}

// Each child of the root element is one course, keyed by its course id; a later course with the
// same id replaces an earlier one.
const QMap<QString, QString> BBIntegrator::processCourseList(QString reply)
{
    LMSConfig config(QStringLiteral("./"), this);
    const bool publishedOnly = config.config_GetPublishedCourseSetting();
    QDomDocument document;
    document.setContent(reply);
    QMap<QString, QString> courses;
    const QDomNodeList children = document.documentElement().childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement course = children.at(i).toElement();
        // A missing published attribute defaults to "True", so only courses explicitly marked
        // otherwise are dropped when the published-only setting is on.
        if (publishedOnly
            && course.attribute(CourseXML_Published_TG, QStringLiteral("True")).trimmed().toUpper()
                   != QLatin1String("TRUE"))
            continue;
        courses.insert(course.attribute(CourseXML_CourseID_TG), course.attribute(CourseXML_CourseName_TG));
    }
    return courses;
}

const QString BBIntegrator::processResponse(QString reply)
{
    QDomDocument document;
    document.setContent(reply);
    // Only the text of the root's first code element is read, trimmed and uppercased, so "ssoInUse
    // " matches SSOINUSE.
    const QDomElement code = document.documentElement().firstChildElement(QStringLiteral("code"));
    if (!code.hasChildNodes())
        return QString();
    const QString value = code.firstChild().nodeValue().trimmed().toUpper();
    const QString credentials = QStringLiteral(
        "The Blackboard credentials you entered were not recognized. Please check your credentials and try again");
    if (value == QLatin1String("SSOINUSE"))
        return QStringLiteral(
            "Blackboard is configured to use SSO. Contact your Blackboard administrator for assistance.");
    if (value == QLatin1String("UNRECOGNIZEDKEY") || value == QLatin1String("UNRECOGNIZEDUSERNAME")
        || value == QLatin1String("UNRECOGNIZEDPASSWORD"))
        return credentials;
    if (value == QLatin1String("UNRECOGNIZEDCOURSEID"))
        return QStringLiteral("The Blackboard course id was not recognized. Please check your course exists in "
                              "blackboard and try again");
    // Unknown codes and a missing code give an empty string, which every caller treats as no
    // error.
    return QString();
}

// This connector offers no section rosters or section enrollment, so both calls return empty
// results.
const QString BBIntegrator::downloadSectionRoster(QString, QString, QVariantList, bool)
{
    return QString();
}

const QVariantList BBIntegrator::downloadSectionEnrollment(QString, QString, QString, bool)
{
    return QVariantList();
}

QMap<QString, QString> BBIntegrator::getRemoteRegistration()
{
    // Holds the registrations of the most recent formatCourseRoster call.
    return clickerRegistrationMap;
}

const QMap<QString, QString> BBIntegrator::formatCourseRoster(QString reply, QMap<QString, QStringList> &)
{
    // Cleared first so clicker ids from an earlier roster never carry over into this one.
    clickerRegistrationMap.clear();
    QMap<QString, QString> lines;
    QDomDocument document;
    // A reply that breaks off counts as no members.
    if (!document.setContent(reply.trimmed()))
        document.clear();
    const QDomNodeList members = document.documentElement().childNodes();
    const int total = members.size();
    const QPointer<LMSIntegrator> self(this);
    emit on_receivedRosterData(QString::number(total));
    // Checking self on each pass stops the loop once processEvents below has let this object be
    // destroyed. Every member, student or not, advances the progress count p of total.
    for (int p = 1; p <= total && self; ++p) {
        const QDomElement member = members.at(p - 1).toElement();
        // A member without userType counts as a student.
        if (member.attribute(QStringLiteral("userType"), QStringLiteral("S")).trimmed().toUpper()
            == QLatin1String("S")) {
            const QString username = member.attribute(QStringLiteral("id"));
            // Each value is one CSV cell, so a comma or quote in a name never moves the username.
            const QString line = RosterFields::fillLine(
                RosterFile_LineItem,
                {{QStringLiteral(":last:"), RosterFields::csvCell(member.attribute(QStringLiteral("lastname")))},
                 {QStringLiteral(":first:"), RosterFields::csvCell(member.attribute(QStringLiteral("firstname")))},
                 {QStringLiteral(":studentid:"), RosterFields::csvCell(username)}});
            lines.insert(username, line);
            // A clickerid of " ab12, ,CD34" registers AB12 and CD34 to the same username; blank
            // pieces are skipped.
            for (const QString &piece : member.attribute(QStringLiteral("clickerid")).split(QLatin1Char(','))) {
                if (!piece.trimmed().isEmpty())
                    clickerRegistrationMap.insert(piece.trimmed().toUpper(), username);
            }
        }
        emit on_processedStudentRoster(QStringLiteral("1"), QStringLiteral("1"), QString::number(p),
                                       QString::number(total));
        // Keeps the synchronisation screen's progress live during a long roster.
        QCoreApplication::processEvents();
    }
    return lines;
}

QString BBIntegrator::takeRoster(const QString &decoded, bool waiting, bool &rosterTaken)
{
    // rosterTaken becomes true only once students were found, which decides whether callers emit
    // the completion signal.
    rosterTaken = false;
    QMap<QString, QStringList> internalIdMap;
    const QPointer<LMSIntegrator> self(this);
    const QMap<QString, QString> lines = formatCourseRoster(decoded, internalIdMap);
    if (!self)
        return QString();
    if (lines.isEmpty())
        return waiting ? ErrorMessge_NoStudentEnrolledInGradeBook : noRosterFoundMessage();
    rosterTaken = true;
    const QString text = rosterFileText(lines, internalIdMap, nullptr);
    if (text.trimmed().isEmpty())
        return QString();
    const QString path = m_coursePath + QLatin1Char('/') + RosterFile_Name;
    // The file is the header, a line feed, then the roster text; the clicker registrations are
    // written only when at least one was found, whether or not the roster write succeeded.
    const bool written = writeToFile(path, RosterFile_Header + QLatin1Char('\n') + text);
    if (!clickerRegistrationMap.isEmpty())
        formatClickerRegistration(m_coursePath, clickerRegistrationMap);
    return written ? QString() : rosterNotWrittenMessage(path, !waiting);
}

const QString BBIntegrator::downloadCourseRoster(QString coursePath, QString courseId, bool wait)
{
    m_coursePath = coursePath;
    m_requestType = 0;
    // When the snapshot cannot be taken, nothing is requested and an empty string comes back.
    if (!takeUnregisteredSnapshot())
        return QString();
    const QString url = endpointUrl(EndPoint_getClassRoster);
    QMap<QString, QString> form = requestForm();
    form.insert(QStringLiteral("courseId"), LMSConfig::base64_Encode(courseId.trimmed()));
    emit on_startedRosterDownload();
    if (!wait)
        return m_http.post(url, form, HttpCommunication::http_ContentType_Default, this);

    QString failure;
    bool destroyed = false;
    const QString decoded = waitForAnswer(url, form, failure, destroyed);
    if (destroyed)
        return QString();
    if (!failure.isEmpty())
        return failure;
    // An error element anywhere in the answer, in any case, marks a code reply rather than a
    // roster.
    if (decoded.contains(QLatin1String("<error>"), Qt::CaseInsensitive))
        return processResponse(decoded);
    bool rosterTaken = false;
    const QPointer<LMSIntegrator> self(this);
    const QString result = takeRoster(decoded, true, rosterTaken);
    if (self && rosterTaken)
        emit on_processRosterCompleted(m_unregisteredRemoteIds);
    return result;
}

void BBIntegrator::requestFinished(QString reply)
{
    // Type 1 means the pending post was a grade upload, so the answer goes to the upload handler.
    if (m_requestType == 1) {
        requestFinishedForUploadScores(reply);
        return;
    }
    const QString decoded = LMSConfig::base64_Decode(reply);
    TYO7_DEBUG() << "roster answer" << decoded;
    const QPointer<LMSIntegrator> self(this);
    QString message;
    if (decoded.contains(QLatin1String("<error>"), Qt::CaseInsensitive)) {
        message = processResponse(decoded);
    } else {
        bool rosterTaken = false;
        message = takeRoster(decoded, false, rosterTaken);
        if (!self)
            return;
        if (rosterTaken)
            emit on_processRosterCompleted(m_unregisteredRemoteIds);
    }
    // The error box is shown only while the object still exists; after a taken roster the
    // completion signal goes out first.
    if (self)
        showRosterError(message);
}

void BBIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError code, QString text)
{
    if (m_requestType == 1) {
        requestFinishedWithErrForUploadScores(code, text);
        return;
    }
    // A failed roster request is shown like the building block's error replies: a box, no completion signal.
    QString message = m_http.m_statusCode == 0 ? noReplyMessage() : m_http.m_returnData;
    if (message.trimmed().isEmpty())
        message = QString::number(m_http.m_statusCode);
    showRosterError(message);
}

// Line feeds go first, so an indented line break between tags also collapses: "<a>\n  <b>" becomes
// "<a>  <b>" and then "<a><b>". Three or more blanks between tags stay.
QString BBIntegrator::compactDocument(QString document)
{
    document.remove(QLatin1Char('\n'));
    document.replace(QLatin1String("> <"), QLatin1String("><"));
    document.replace(QLatin1String(">  <"), QLatin1String("><"));
    return document;
}

const QString BBIntegrator::uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                         QString courseId, int &position, int chunkSize, bool wait)
{
    m_requestType = 1;
    const QString document =
        formatGradesForUpload(scoreTable, sessionTable, courseId, position, chunkSize, QMap<QString, QString>());
    if (document.trimmed().isEmpty()) {
        emit on_noScoresToUpload();
        // An empty document ends the upload before any request is made.
        return noDataToUploadMessage();
    }
    const QString compacted = compactDocument(document);
    TYO7_DEBUG() << "upload document" << document << "compacted" << compacted;
    QMap<QString, QString> form = requestForm();
    // Base64 here; the transport's form encoding turns "+", "/" and "=" into %2B, %2F and %3D.
    form.insert(QStringLiteral("xml"), LMSConfig::base64_Encode(compacted));
    const QString url = endpointUrl(EndPoint_PostGrades);
    if (!wait)
        return m_http.post(url, form, HttpCommunication::http_ContentType_Default, this);

    HttpCommunication http;
    const QPointer<LMSIntegrator> self(this);
    const QString phrase = http.post(url, form, HttpCommunication::http_ContentType_Default, nullptr);
    if (!self)
        return QString();
    // An OK phrase returns the decoded answer, any other phrase is returned as it is, and the
    // completion signal is emitted with an empty list either way.
    const QString result = isOkPhrase(phrase) ? LMSConfig::base64_Decode(http.m_replyText) : phrase;
    emit on_completedGradesUpload(QList<QStringList>());
    return result;
}

void BBIntegrator::requestFinishedForUploadScores(QString reply)
{
    const QString decoded = LMSConfig::base64_Decode(reply);
    TYO7_DEBUG() << "upload answer" << decoded;
    // Only the building block's own answer counts: anything else stored nothing.
    const bool answered = m_http.m_statusCode != 0 && isOkPhrase(m_http.m_returnData)
                          && m_http.m_statusCode < 300 && isUploadAnswer(decoded);
    emit on_completedGradesUpload(answered ? processResponseForUploadScores(decoded) : genericErrorReport());
}

void BBIntegrator::requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError code, QString text)
{
    emit on_errReturnedGradesUpload(code, text);
}
