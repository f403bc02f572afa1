// The web-voting base's course list, instructor and registration operations,
// course changes and the cloud-only answers.
#include "webvoting/tallyowebbase.h"

#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"
#include "webvoting/iwebclickerapi.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyovusettings.h"
#include "webvoting/webvotingreplies.h"

#include <QMessageBox>
#include <QSplashScreen>
#include <QXmlStreamReader>

#include <memory>

namespace {
// The conversion uses the string's explicit length, so an embedded null byte does not cut the text
// short.
QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// Visits every start element of a reply, logging each one; the visitor
// returns false to end the scan.
template <class Visitor>
void scanElements(const std::string &reply, Visitor visit)
{
    // Parsing stops quietly at the first XML error, so a malformed reply yields only the elements
    // read before the error.
    QXmlStreamReader xml(QByteArray::fromStdString(reply));
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        TYO7_DEBUG() << "<" << xml.name().toString() << ">";
        // A visitor that returns false ends the scan at once.
        if (!visit(xml.name(), xml.attributes()))
            return;
    }
}

QString attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    // A missing attribute yields an empty string.
    return attributes.value(QLatin1String(name)).toString();
}

WebServerCourse courseFrom(const QXmlStreamAttributes &a)
{
    // Only the name, the times, the university and the zip come from the reply. The remaining
    // arguments are the same for every course.
    return WebServerCourse(attribute(a, "CourseName"), attribute(a, "StartTime"), attribute(a, "EndTime"),
                           attribute(a, "UnivName"), attribute(a, "Zip"), true, true, 1, QStringLiteral("A"),
                           QStringLiteral("A"));
}

void appendInstructor(const QXmlStreamAttributes &a, QStringList &names)
{
    // Each InstHdr adds three entries in first, middle, last order, with empty entries for missing
    // names. Several headers append several triples.
    names << attribute(a, "FirstName") << attribute(a, "MiddleName") << attribute(a, "LastName");
}
} // namespace

void TallyoWebBase::showNetworkError()
{
    // A fixed product name is used when no variables object was given.
    const QString product = m_variables ? m_variables->webVotingProductName : QStringLiteral("Tallyo Vu");
    QMessageBox box(QMessageBox::Warning, QString(), tr("%1: Network or server error").arg(product));
    box.setInformativeText(tr("A network or server error has occurred. The server cannot be reached.\n\n"
                              "Please check your internet connection and try again."));
    // Finishing the splash screen on the box keeps the splash from covering the warning during
    // startup.
    if (m_splashScreen)
        m_splashScreen->finish(&box);
    box.exec();
}

CourseList TallyoWebBase::scanCourses(const QString &courseName, QStringList &instrDetails, bool askInstrDetails,
                                      bool firstMatchOnly)
{
    // The current course is reset first, so a failed or empty reply leaves no current course;
    // openSession and checkVuSession test for that emptiness.
    m_currentCourse = WebServerCourse();
    const std::string reply = m_webClickerAPI->fetchCourseList();
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    CourseList courses;
    // Only the network-error marker shows the warning.
    if (reply == WebVotingReplies::NetworkError) {
        showNetworkError();
        return courses;
    }
    if (reply.empty())
        return courses;
    // Example: the server lists A, B and C, and courseName is B. A full scan returns all three
    // with B as current. A first-match scan skips A, appends B, makes it current and stops, so it
    // returns only B and never sees InstHdr elements after B.
    scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &attributes) {
        if (name == QLatin1String("Cd")) {
            const WebServerCourse course = courseFrom(attributes);
            const bool match = course.m_name == courseName;
            if (firstMatchOnly && !match)
                return true;
            courses.append(course);
            if (match)
                m_currentCourse = course;
            return !(firstMatchOnly && match);
        }
        if (askInstrDetails && name == QLatin1String("InstHdr"))
            appendInstructor(attributes, instrDetails);
        return true;
    });
    return courses;
}

CourseList TallyoWebBase::askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails)
{
    return scanCourses(courseName, instrDetails, askInstrDetails, false);
}

CourseList TallyoWebBase::askOneCourseInfo(const QString &courseName, QStringList &instrDetails,
                                           bool askInstrDetails, ErrResp &)
{
    return scanCourses(courseName, instrDetails, askInstrDetails, true);
}

QStringList TallyoWebBase::askInstrDetails()
{
    // Unlike scanCourses, an empty reply is still passed to scanElements, which finds no elements
    // and leaves the list empty.
    QStringList names;
    const std::string reply = m_webClickerAPI->fetchCourseList();
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    if (reply == WebVotingReplies::NetworkError) {
        showNetworkError();
        return names;
    }
    scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &attributes) {
        if (name == QLatin1String("InstHdr"))
            appendInstructor(attributes, names);
        return true;
    });
    return names;
}

QStringList TallyoWebBase::askUnivList(const QString &postalCode, TallyoVuSettings *vuSettings)
{
    // An empty reply means no institution is known for the code. A warning sheet then opens over
    // the settings dialog, and an empty list is returned.
    const std::string reply = m_webClickerAPI->GetUnivMAC(postalCode.toUtf8().toStdString());
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    QStringList names;
    if (!reply.empty()) {
        scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &attributes) {
            if (name == QLatin1String("U"))
                names << attribute(attributes, "UnivName");
            return true;
        });
        return names;
    }
    QMessageBox box(vuSettings);
    box.setWindowFlags(Qt::Sheet);
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("Invalid Institution Zip/Postal Code"));
    box.setInformativeText(tr("Please check the Institution ZIP/Postal Code entered; or contact support if you feel "
                              "the information is correct but does not exist in the database."));
    box.exec();
    return names;
}

bool TallyoWebBase::RegisterInstructor(const QString &courseName)
{
    auto parameters = std::make_unique<RegisterInstrParameters>();
    // Without a manager, the instructor and school fields stay at RegisterInstrParameters's
    // defaults.
    if (m_vuManager) {
        m_vuManager->getClickerVuInfoInstr(parameters->m_firstName, parameters->m_middleName,
                                           parameters->m_lastName);
        m_vuManager->getClickerVuInfoSchool(parameters->m_zip, parameters->m_univName);
    }
    parameters->m_courseName = courseName;
    // The times and the enabled and remote flags are sent as the same fixed strings for every
    // registration.
    parameters->m_startTime = QStringLiteral("000000");
    parameters->m_endTime = QStringLiteral("000000");
    parameters->m_enabled = QStringLiteral("True");
    parameters->m_remote = QStringLiteral("False");
    const std::string reply = m_webClickerAPI->registerInstructorMAC(parameters.get());
    TYO7_DEBUG() << "Response from the server for RegisterInstructor" << reply.c_str();
    if (reply.empty())
        return false;
    bool registered = false;
    // The flag is overwritten at each start element until a Success element sets it and stops the
    // scan. The result is therefore true exactly when some start element is Success.
    scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &) {
        registered = name == QLatin1String("Success");
        return !registered;
    });
    return registered;
}

bool TallyoWebBase::getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId,
                                                 QString &lastName, QString &firstName, QString &middleName,
                                                 TallyoVuSettings *)
{
    const std::string reply = m_webClickerAPI->getRegisteredForWebClickerId(webClickerId);
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    if (reply.empty())
        return false;
    bool found = false;
    // When the reply holds several S elements, the last one's fields win.
    scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &a) {
        if (name != QLatin1String("S"))
            return true;
        TYO7_DEBUG() << "studentId=" << attribute(a, "StudentId");
        TYO7_DEBUG() << "firstName=" << attribute(a, "FirstName");
        TYO7_DEBUG() << "lastName=" << attribute(a, "LastName");
        TYO7_DEBUG() << "middleName=" << attribute(a, "MiddleName");
        TYO7_DEBUG() << "webClickerId=" << attribute(a, "WebClickerId");
        studentId = attribute(a, "StudentId");
        lastName = attribute(a, "LastName");
        firstName = attribute(a, "FirstName");
        middleName = attribute(a, "MiddleName");
        found = true;
        return true;
    });
    return found;
}

bool TallyoWebBase::getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                                 const QString &lastName, const QString &firstName,
                                                 const QString &, TallyoVuSettings *)
{
    const std::string reply = m_webClickerAPI->getRegisteredForWebClickerId(webClickerId);
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    if (reply.empty())
        return false;
    bool matches = false;
    scanElements(reply, [&](const QStringRef &name, const QXmlStreamAttributes &a) {
        if (name != QLatin1String("S"))
            return true;
        TYO7_DEBUG() << "studentId=" << attribute(a, "StudentId");
        TYO7_DEBUG() << "firstName=" << attribute(a, "FirstName");
        TYO7_DEBUG() << "lastName=" << attribute(a, "LastName");
        TYO7_DEBUG() << "middleName=" << attribute(a, "MiddleName");
        TYO7_DEBUG() << "webClickerId=" << attribute(a, "WebClickerId");
        // A match needs either the student ID alone, or both the last and first names. The middle
        // name is ignored, and any one matching S element is enough.
        if (attribute(a, "StudentId") == studentId
            || (attribute(a, "LastName") == lastName && attribute(a, "FirstName") == firstName))
            matches = true;
        return true;
    });
    return matches;
}

bool TallyoWebBase::deleteWebCourse(const QString &courseName)
{
    std::string name = courseName.toUtf8().toStdString();
    bool done = false;
    const std::string reply = m_webClickerAPI->deleteCourse(name, done);
    TYO7_DEBUG() << "Server replied" << reply.c_str();
    // Both the API's done flag and an accepted reply are required.
    return done && WebVotingReplies::changeAccepted(reply);
}

bool TallyoWebBase::renameWebCourse(const QString &oldName, const QString &newName)
{
    std::string from = oldName.toUtf8().toStdString();
    std::string to = newName.toUtf8().toStdString();
    bool done = false;
    const std::string reply = m_webClickerAPI->renameCourse(from, to, done);
    TYO7_DEBUG() << "Server replied" << reply.c_str();
    // A call that never reached the service also comes back empty.
    return done && WebVotingReplies::changeAccepted(reply);
}

QString TallyoWebBase::createWebCourse(WebServerCourse &course, ErrResp &)
{
    // The raw reply is passed back for the caller to interpret, and ErrResp is not touched here.
    const QString reply = fromStd(m_webClickerAPI->createCourse(course));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

bool TallyoWebBase::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp)
{
    // The API fills result and resp itself. The return value is true exactly when the reply text
    // is empty.
    const std::string reply = m_webClickerAPI->searchInstitutions(result, text, resp);
    TYO7_DEBUG() << "Server replied" << reply.c_str();
    return reply.empty();
}

QString TallyoWebBase::getInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->getInstructorProfile(profile, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::setInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->setInstructorProfile(profile, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::passwordReset(QJsonObject &request, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->passwordReset(request, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::updatePassword(QJsonObject &request, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->updatePassword(request, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber, QUuid,
                                         NimboQuestion *question, bool flag)
{
    // The session UUID is not passed on to the API.
    const QString reply = fromStd(m_webClickerAPI->sendCorrectAnswer(answer, questionNumber, question, flag));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::sendDeleteQuestion(NimboQuestion *question, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->sendDeleteQuestion(question, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}

QString TallyoWebBase::sendDeleteSession(QUuid sessionUuid, ErrResp &resp)
{
    const QString reply = fromStd(m_webClickerAPI->sendDeleteSession(sessionUuid, resp));
    TYO7_DEBUG() << "Server replied" << reply;
    return reply;
}
