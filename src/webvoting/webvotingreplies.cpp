/*
 * Parses reply text through one helper that walks a QXmlStreamReader and hands each start element
 * to a visitor lambda. Each public reader supplies a lambda that picks elements by name and copies
 * attributes into its result, which the lambda captures by reference. No reader checks the root
 * element or how elements nest, so an empty text or a failure text simply yields an empty result.
 */
#include "webvoting/webvotingreplies.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <functional>

namespace {

using Visitor = std::function<void(const QXmlStreamReader &reader)>;

void scan(const std::string &reply, const Visitor &visit)
{
    QXmlStreamReader reader(QByteArray(reply.data(), static_cast<int>(reply.size())));
    // With namespace processing off, qualifiedName() keeps any prefix, so "x:Poll" does not match
    // "Poll".
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            visit(reader);
    }
}

QString attribute(const QXmlStreamReader &reader, const char *name)
{
    // A missing attribute yields an empty reference, which converts to an empty QString.
    return reader.attributes().value(QLatin1String(name)).toString();
}

bool named(const QXmlStreamReader &reader, const char *name)
{
    return reader.qualifiedName() == QLatin1String(name);
}

} // namespace

const char *const WebVotingReplies::NetworkError = "Network error";
const char *const WebVotingReplies::ExceptionThrown = "Exception thrown";

QString WebVotingReplies::sessionId(const std::string &reply)
{
    QString id;
    // id is overwritten for each Session element; a reply without one leaves it empty.
    scan(reply, [&](const QXmlStreamReader &reader) {
        if (named(reader, "Session"))
            id = attribute(reader, "ID");
    });
    return id;
}

QList<WebVotingReplies::Vote> WebVotingReplies::votes(const std::string &reply)
{
    QList<Vote> result;
    scan(reply, [&](const QXmlStreamReader &reader) {
        if (!named(reader, "Poll"))
            return;
        Vote vote;
        // toInt() returns 0 for text such as "" or "abc", so a missing IdX cannot be told apart
        // from 0.
        vote.questionNumber = attribute(reader, "IdX").toInt();
        vote.answer = attribute(reader, "Vote");
        vote.studentId = attribute(reader, "StudentID");
        result.append(vote);
    });
    return result;
}

CourseList WebVotingReplies::courses(const std::string &reply, QStringList *instructorNames)
{
    CourseList result;
    scan(reply, [&](const QXmlStreamReader &reader) {
        if (named(reader, "Cd")) {
            // Only the five read attributes come from the reply; the remaining constructor
            // arguments are the fixed values shown.
            result.append(WebServerCourse(attribute(reader, "CourseName"), attribute(reader, "StartTime"),
                                          attribute(reader, "EndTime"), attribute(reader, "UnivName"),
                                          attribute(reader, "Zip"), true, true, 1, QStringLiteral("A"),
                                          QStringLiteral("A")));
        } else if (named(reader, "InstHdr") && instructorNames) {
            *instructorNames << attribute(reader, "FirstName") << attribute(reader, "MiddleName")
                             << attribute(reader, "LastName");
        }
    });
    return result;
}

QStringList WebVotingReplies::universities(const std::string &reply)
{
    QStringList result;
    scan(reply, [&](const QXmlStreamReader &reader) {
        if (named(reader, "U"))
            result << attribute(reader, "UnivName");
    });
    return result;
}

QList<WebVotingReplies::RegisteredStudent> WebVotingReplies::registeredStudents(const std::string &reply)
{
    QList<RegisteredStudent> result;
    scan(reply, [&](const QXmlStreamReader &reader) {
        if (!named(reader, "S"))
            return;
        RegisteredStudent student;
        student.studentId = attribute(reader, "StudentId");
        student.firstName = attribute(reader, "FirstName");
        student.lastName = attribute(reader, "LastName");
        student.middleName = attribute(reader, "MiddleName");
        student.webClickerId = attribute(reader, "WebClickerId");
        result.append(student);
    });
    return result;
}

bool WebVotingReplies::registrationSucceeded(const std::string &reply)
{
    bool success = false;
    scan(reply, [&](const QXmlStreamReader &reader) {
        // Presence alone counts; the element's attributes and text are ignored, and it may sit at
        // any depth.
        if (named(reader, "Success"))
            success = true;
    });
    return success;
}
