#pragma once

#include "core/votebasetypes.h"

#include <QString>
#include <QUuid>

#include <string>

class ErrResp;
class IVoteSessionMutators;
class NimboQuestion;
class RegisterInstrParameters;
class SessionsParameters;
class WebServerCourse;

// The web-voting protocol back end. Every operation but the two pings returns
// the service's reply, Base64-decoded, or a failure text ("" or
// "Network error"). e-mail and password are the stored account exactly as
// the configuration file keeps it (Base64).
class IProtocolWebClicker
{
public:
    virtual ~IProtocolWebClicker() = default;

    virtual bool pingWS() = 0;
    virtual bool pingDB() = 0;
    virtual std::string getRegisteredForWebClickerId(const std::string &webClickerId) = 0;
    // Throws WebClickerException when the call fails.
    virtual std::string GetUnivMAC(const std::string &zip) = 0;
    virtual std::string fetchCourseList(std::string &email, std::string &password) = 0;
    virtual std::string startSession(const WebServerCourse &course, std::string &email, std::string &password) = 0;
    virtual std::string closeSession(const WebServerCourse &course, std::string &email, std::string &password) = 0;
    virtual std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                     SessionsParameters *parameters) = 0;
    virtual std::string stopPolling(SessionsParameters *parameters) = 0;
    virtual std::string fetchVotes(const std::string &sessionId, std::string &email, std::string &password) = 0;
    virtual std::string registerInstructorMAC(RegisterInstrParameters *parameters, std::string &email,
                                              std::string &password) = 0;
    // ok tells a reply of the service (even a refusal) from a failed call.
    virtual std::string deleteCourse(std::string &courseName, std::string &email, std::string &password,
                                     bool &ok) = 0;
    // ok as for deleteCourse: false when the call never reached the service.
    virtual std::string renameCourse(std::string &courseName, std::string &newName, std::string &email,
                                     std::string &password, bool &ok) = 0;
    virtual std::string sendCorrectAnswer(const QString &answer, const unsigned int &questionNumber,
                                          NimboQuestion *question, bool flag) = 0;
    virtual std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &resp) = 0;
    virtual std::string sendDeleteSession(QUuid sessionId, ErrResp &resp) = 0;
};
