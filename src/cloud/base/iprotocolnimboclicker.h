/*
 * Abstract interface, all members pure virtual, for the layer that talks to the cloud service;
 * NimboClickerAPI wraps it and is the only caller shown. Calls that act for an instructor account
 * take the user and password as non-const std::string references placed after the subject
 * arguments, and the wrapper fills them from the stored account before each call. Failures surface
 * either as a thrown NimboClickerException, which the wrapper turns into fixed texts, or through
 * the ErrResp and the returned text.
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

// Forward declarations suffice: each of these types is only passed by pointer below.
class AsynchHttpRequest;
class IVoteSessionMutators;
class NimboQuestion;
class RegisterInstrParameters;
class SessionsParameters;

// The cloud vote base's protocol layer: every operation the base needs of
// the cloud service, in one place. Texts are UTF-8.
class IProtocolNimboClicker
{
public:
    // Virtual so an implementation can be destroyed through this interface.
    virtual ~IProtocolNimboClicker() = default;

    // The wrapper adds no exception guard to either ping, so anything thrown here reaches its
    // caller and no disconnection is reported.
    virtual bool pingWS() = 0;
    virtual bool pingDB() = 0;
    virtual std::string login(const std::string &email, const std::string &password, ErrResp &err) = 0;
    virtual std::string instructorAccountCreation(const std::string &institutionId, const std::string &discipline,
                                                  const std::string &firstName, const std::string &lastName,
                                                  const std::string &email, const std::string &password,
                                                  ErrResp &err) = 0;
    virtual std::string keepConnectionAlive(const std::string &email, const std::string &password, ErrResp &err) = 0;
    virtual QJsonArray getCourseDisciplines(ErrResp &err) = 0;
    // The UTF-8 form of the id that the wrapper receives as QString.
    virtual std::string getRegisteredForWebClickerId(const std::string &remoteId) = 0;
    virtual std::string GetUnivMAC(const std::string &zip) = 0;
    // `user` and `password` are non-const references; the wrapper passes its own local copies of
    // the stored account, so anything written to them is dropped when the wrapper returns.
    virtual std::string fetchCourseList(std::string &user, std::string &password) = 0;
    virtual std::string fetchOneCourse(std::string &user, std::string &password, const std::string &courseId,
                                       ErrResp &err) = 0;
    virtual std::string fetchOneCourseRoster(std::string &user, std::string &password, const std::string &courseId,
                                             bool asynchronous, ErrResp &err) = 0;
    // Returned through the wrapper unchanged and outside any exception guard.
    virtual AsynchHttpRequest *fetchCourseRosterHttpTransport() = 0;
    virtual AsynchHttpRequest *fetchSessionHttpTransport() = 0;
    virtual std::string requestDeleteNimboCourse(std::string &user, std::string &password,
                                                 const std::string &courseId, ErrResp &err) = 0;
    // The wrapper takes the course by value and passes that copy here.
    virtual std::string startSession(const WebServerCourse &course, std::string &user, std::string &password,
                                     const QUuid &sessionUuid, ErrResp &err) = 0;
    virtual std::string closeSession(const WebServerCourse &course, std::string &user, std::string &password,
                                     ErrResp &err) = 0;
    // No account parameters: the wrapper forwards its arguments as they came.
    virtual std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                     SessionsParameters *params) = 0;
    virtual std::string sendScreenshot(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                       SessionsParameters *params) = 0;
    virtual std::string stopPolling(SessionsParameters *params) = 0;
    // A question UUID text in `id` fetches that question's answers; any other
    // text fetches those of the current question.
    virtual std::string fetchVotes(const std::string &id, std::string &user, std::string &password) = 0;
    // The parameters come first, the account after, as in the other account calls.
    virtual std::string registerInstructorMAC(RegisterInstrParameters *params, std::string &user,
                                              std::string &password) = 0;
    // `deleted` is the reference the wrapper forwards from its own caller.
    virtual std::string deleteCourse(std::string &course, std::string &user, std::string &password,
                                     bool &deleted) = 0;
    virtual std::string renameCourse(std::string &oldName, std::string &newName, std::string &user,
                                     std::string &password) = 0;
    // From here on no call takes account parameters; the wrapper forwards them with only the
    // exception guard.
    virtual std::string createCourse(WebServerCourse &course, ErrResp &err) = 0;
    virtual std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err) = 0;
    virtual std::string getInstructorProfile(QJsonObject &profile, ErrResp &err) = 0;
    virtual std::string setInstructorProfile(QJsonObject &profile, ErrResp &err) = 0;
    virtual std::string passwordReset(QJsonObject &request, ErrResp &err) = 0;
    virtual std::string updatePassword(QJsonObject &request, ErrResp &err) = 0;
    // The wrapper passes its `sessionUuid` argument in this position.
    virtual std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                          QUuid otherSessionMarker, NimboQuestion *question, bool flag) = 0;
    virtual std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &err) = 0;
    virtual std::string sendDeleteSession(QUuid sessionUuid, ErrResp &err) = 0;
    // Prepares the calling thread's answer fetches; `id` as for fetchVotes.
    virtual bool createVoteHttpRequest(const std::string &id) = 0;
    // The three registration calls share `wait`, `ErrResp` and `newTransport`, passed straight
    // through by the wrapper.
    virtual std::string createInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                           bool wait, ErrResp &err, bool newTransport) = 0;
    virtual std::string updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                           bool wait, ErrResp &err, bool newTransport) = 0;
    virtual std::string getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                            bool newTransport) = 0;
};
