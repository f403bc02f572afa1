/*
 * Abstract interface, every member pure virtual, through which the cloud vote base reaches the
 * cloud service; the implementation shown, NimboClickerAPI, forwards each call to an
 * IProtocolNimboClicker. Calls that take a user and password in the protocol take none here, and
 * getRegisteredForWebClickerId takes a QString instead of UTF-8 std::string. Most operations
 * return std::string, so a failure comes back as one of the implementation's published texts
 * rather than as an exception.
 */
#pragma once

#include "core/errresp.h"
#include "core/votebasetypes.h"
#include "core/webservercourse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <string>

// Forward declarations are enough: every use of these types below is by pointer.
class AsynchHttpRequest;
class IVoteSessionMutators;
class NimboQuestion;
class RegisterInstrParameters;
class SessionsParameters;

// What the cloud vote base calls: the protocol's operations with the stored
// account supplied and protocol exceptions turned into fixed failure texts.
class INimboClickerAPI
{
public:
    // Virtual so an implementation can be destroyed through this interface.
    virtual ~INimboClickerAPI() = default;

    virtual bool pingWS() = 0;
    virtual bool pingDB() = 0;
    // Takes the account explicitly, unlike the fetch, course and vote calls below, which use the
    // stored one.
    virtual std::string login(const std::string &email, const std::string &password, ErrResp &err) = 0;
    virtual std::string instructorAccountCreation(const std::string &institutionId, const std::string &discipline,
                                                  const std::string &firstName, const std::string &lastName,
                                                  const std::string &email, const std::string &password,
                                                  ErrResp &err) = 0;
    virtual std::string keepConnectionAlive(const std::string &email, const std::string &password, ErrResp &err) = 0;
    virtual QJsonArray getCourseDisciplines(ErrResp &err) = 0;
    // A QString here; the implementation converts it to UTF-8 before the protocol call.
    virtual std::string getRegisteredForWebClickerId(const QString &remoteId) = 0;
    virtual std::string GetUnivMAC(const std::string &zip) = 0;
    virtual std::string fetchCourseList() = 0;
    virtual std::string fetchOneCourse(const std::string &courseId, ErrResp &err) = 0;
    virtual std::string fetchOneCourseRoster(const std::string &courseId, bool asynchronous, ErrResp &err) = 0;
    // Both transport getters hand back the protocol's pointer unchanged, with no exception guard
    // around them.
    virtual AsynchHttpRequest *fetchCourseRosterHttpTransport() = 0;
    virtual AsynchHttpRequest *fetchSessionHttpTransport() = 0;
    virtual std::string requestDeleteNimboCourse(const std::string &courseId, ErrResp &err) = 0;
    // The course is taken by value here and passed on by const reference to the protocol.
    virtual std::string startSession(WebServerCourse course, const QUuid &sessionUuid, ErrResp &err) = 0;
    virtual std::string closeSession(WebServerCourse course, ErrResp &err) = 0;
    // No account is involved; the vote session, base index and parameters go to the protocol as
    // given.
    virtual std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                     SessionsParameters *params) = 0;
    virtual std::string sendScreenshot(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                       SessionsParameters *params) = 0;
    virtual std::string stopPolling(SessionsParameters *params) = 0;
    // `id`: the question whose answers to fetch (UUID text); any other text
    // means the current question.
    virtual std::string FetchVotes(const std::string &id) = 0;
    virtual std::string registerInstructorMAC(RegisterInstrParameters *params) = 0;
    // `deleted` is taken by reference and forwarded as is to the protocol's call.
    virtual std::string deleteCourse(std::string &course, bool &deleted) = 0;
    virtual std::string renameCourse(std::string &oldName, std::string &newName) = 0;
    virtual std::string createCourse(WebServerCourse &course, ErrResp &err) = 0;
    virtual std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err) = 0;
    virtual std::string getInstructorProfile(QJsonObject &profile, ErrResp &err) = 0;
    virtual std::string setInstructorProfile(QJsonObject &profile, ErrResp &err) = 0;
    virtual std::string passwordReset(QJsonObject &request, ErrResp &err) = 0;
    virtual std::string updatePassword(QJsonObject &request, ErrResp &err) = 0;
    // `sessionUuid` reaches the protocol's third parameter unchanged.
    virtual std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                          QUuid sessionUuid, NimboQuestion *question, bool flag) = 0;
    virtual std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &err) = 0;
    virtual std::string sendDeleteSession(QUuid sessionUuid, ErrResp &err) = 0;
    // Returns false when the implementation catches a protocol exception, with no disconnection
    // reported.
    virtual bool createVoteHttpRequest(const std::string &id) = 0;
    // `wait` and `newTransport` pass straight through; in the implementation these three
    // registration calls log under their own heading and never report a disconnection.
    virtual std::string createInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                           bool wait, ErrResp &err, bool newTransport) = 0;
    virtual std::string updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                           bool wait, ErrResp &err, bool newTransport) = 0;
    virtual std::string getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                            bool newTransport) = 0;
};
