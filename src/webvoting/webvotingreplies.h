#pragma once

#include "core/webservercourse.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// Readers of the decoded reply documents of the web-voting service. Each scan
// visits every start element at any depth, compares names exactly, reads a
// missing attribute as "" and keeps what it read before an XML error. A
// failure text ("", "Network error", "Exception thrown") holds no element.
class WebVotingReplies final
{
public:
    struct Vote
    {
        int questionNumber = 0;   // IdX; 0 when it is no number
        QString answer;           // Vote
        QString studentId;        // StudentID
    };

    struct RegisteredStudent
    {
        QString studentId;
        QString firstName;
        QString lastName;
        QString middleName;
        QString webClickerId;
    };

    static const char *const NetworkError;
    static const char *const ExceptionThrown;

    // StartSessionMAC: the ID of the last Session element.
    static QString sessionId(const std::string &reply);
    // FetchVotesMAC: every Poll element, in document order.
    static QList<Vote> votes(const std::string &reply);
    // FetchCourseDetailsMAC: every Cd element as a course; the instructor's
    // first, middle and last name of each InstHdr go to instructorNames.
    static CourseList courses(const std::string &reply, QStringList *instructorNames = nullptr);
    // GetUnivMAC: UnivName of every U element.
    static QStringList universities(const std::string &reply);
    // GetRegisteredForClickerMAC: every S element.
    static QList<RegisteredStudent> registeredStudents(const std::string &reply);
    // RegisterInstructorMAC: any element named Success.
    static bool registrationSucceeded(const std::string &reply);
    // DelCourseSrvMAC, RenCourseSrvMAC: the service accepts with an empty reply.
    static bool changeAccepted(const std::string &reply) { return reply.empty(); }
};
