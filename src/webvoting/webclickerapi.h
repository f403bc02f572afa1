#pragma once

#include "webvoting/iwebclickerapi.h"

#include <memory>

class BaseManagementEventsQt;
class ConnectWebBase;
class IProtocolWebClicker;
class ISleeper;
class TallyoVuManager;
class WebBaseManagement;

// Between the web-voting base and its protocol back end: adds the stored
// account to the requests that need it, and turns a WebClickerException into
// a fixed failure text and, for most operations, a disconnection report.
class WebClickerAPI final : public IWebClickerAPI
{
public:
    WebClickerAPI(BaseManagementEventsQt *events, TallyoVuManager *vuManager, IProtocolWebClicker *protocol);
    ~WebClickerAPI() override;
    WebClickerAPI(const WebClickerAPI &) = delete;
    WebClickerAPI &operator=(const WebClickerAPI &) = delete;

    bool pingWS() override;
    bool pingDB() override;
    std::string getRegisteredForWebClickerId(const QString &webClickerId) override;
    std::string GetUnivMAC(const std::string &zip) override;
    std::string fetchCourseList() override;
    std::string startSession(WebServerCourse course) override;
    std::string closeSession(WebServerCourse course) override;
    std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                             SessionsParameters *parameters) override;
    std::string stopPolling(SessionsParameters *parameters) override;
    std::string FetchVotes(const std::string &sessionId) override;
    std::string registerInstructorMAC(RegisterInstrParameters *parameters) override;
    std::string deleteCourse(std::string &courseName, bool &done) override;
    std::string renameCourse(std::string &courseName, std::string &newName, bool &done) override;
    std::string createCourse(const WebServerCourse &course) override;
    std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp) override;
    std::string getInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    std::string setInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    std::string passwordReset(QJsonObject &request, ErrResp &resp) override;
    std::string updatePassword(QJsonObject &request, ErrResp &resp) override;
    std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                  NimboQuestion *question, bool flag) override;
    std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &resp) override;
    std::string sendDeleteSession(QUuid sessionId, ErrResp &resp) override;

    // Runs the connect loop on the calling thread, never to return. Nothing
    // in the application calls it: no thread watches the service.
    void launchConnect();

    // The keeper that receives the disconnection reports.
    WebBaseManagement *baseManagement() const { return m_baseManagement.get(); }

private:
    void account(std::string &email, std::string &password) const;
    template <class Call>
    std::string guarded(const char *failure, bool reportDisconnection, Call call);

    IProtocolWebClicker *m_protocol;
    TallyoVuManager *m_vuManager;
    std::unique_ptr<ISleeper> m_sleeper;
    std::unique_ptr<WebBaseManagement> m_baseManagement;
    std::unique_ptr<ConnectWebBase> m_connectWebBase;
};
