#pragma once

#include "core/votebasetypes.h"

#include <QString>
#include <QUuid>

#include <string>

class ErrResp;
class IVoteSessionMutators;
class NimboQuestion;
class QJsonObject;
class RegisterInstrParameters;
class SessionsParameters;
class WebServerCourse;

// The web-voting API the web-voting base calls. Replies come back decoded;
// failures are whole-reply texts: "", "Network error" or "Exception thrown".
class IWebClickerAPI
{
public:
    virtual ~IWebClickerAPI() = default;

    virtual bool pingWS() = 0;
    virtual bool pingDB() = 0;
    virtual std::string getRegisteredForWebClickerId(const QString &webClickerId) = 0;
    virtual std::string GetUnivMAC(const std::string &zip) = 0;
    // "" without sending when no account is stored.
    virtual std::string fetchCourseList() = 0;
    virtual std::string startSession(WebServerCourse course) = 0;
    virtual std::string closeSession(WebServerCourse course) = 0;
    virtual std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                     SessionsParameters *parameters) = 0;
    virtual std::string stopPolling(SessionsParameters *parameters) = 0;
    // Called from the vote-collecting thread.
    virtual std::string FetchVotes(const std::string &sessionId) = 0;
    virtual std::string registerInstructorMAC(RegisterInstrParameters *parameters) = 0;
    // done: the service answered (its reply may still be a refusal).
    virtual std::string deleteCourse(std::string &courseName, bool &done) = 0;
    // done as for deleteCourse: false when the call never reached the service.
    virtual std::string renameCourse(std::string &courseName, std::string &newName, bool &done) = 0;
    virtual std::string createCourse(const WebServerCourse &course) = 0;
    virtual std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp) = 0;
    virtual std::string getInstructorProfile(QJsonObject &profile, ErrResp &resp) = 0;
    virtual std::string setInstructorProfile(QJsonObject &profile, ErrResp &resp) = 0;
    virtual std::string passwordReset(QJsonObject &request, ErrResp &resp) = 0;
    virtual std::string updatePassword(QJsonObject &request, ErrResp &resp) = 0;
    virtual std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                          NimboQuestion *question, bool flag) = 0;
    virtual std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &resp) = 0;
    virtual std::string sendDeleteSession(QUuid sessionId, ErrResp &resp) = 0;
};
