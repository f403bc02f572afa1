/*
 * Declares the concrete wrapper over IProtocolNimboClicker together with the objects it owns for
 * the connection supervision: a sleeper, the base management and ConnectNimboBase, plus the
 * std::thread that runs the loop. The protocol and manager are held as raw pointers and never
 * deleted here. The owned parts are created in the constructor and kept until destruction, and the
 * supervision thread uses them throughout. The failure texts are public static members, so a
 * caller can compare a result against them.
 */
#pragma once

#include "cloud/base/inimboclickerapi.h"

#include <memory>
#include <thread>

// Forward declarations are enough: these are held by pointer or unique_ptr, whose deleters are
// needed only where the destructor is defined, in the source file that includes the full types.
class ConnectNimboBase;
class IBaseManagementEvents;
class INimboManager;
class IProtocolNimboClicker;
class NimboBaseManagement;
class SleeperBoost;

// The cloud vote base's way to the protocol: supplies the stored account,
// stops protocol exceptions at this boundary (fixed failure text, and for
// most operations a disconnection report), and runs the connection
// supervision on a thread of its own from construction to destruction.
class NimboClickerAPI final : public INimboClickerAPI
{
public:
    // NetworkError and ExceptionThrown are what guarded returns for caught protocol exceptions;
    // UnknownExceptionThrown only comes from stopPolling.
    static const std::string NetworkError;
    static const std::string ExceptionThrown;
    static const std::string UnknownExceptionThrown;

    // `events` and `manager` may be null. Starts the supervision thread.
    NimboClickerAPI(IBaseManagementEvents *events, INimboManager *manager, IProtocolNimboClicker *protocol);
    // Joins the supervision: returns once the connect-loop flag is cleared.
    ~NimboClickerAPI() override;
    // Declaring these deleted also suppresses the implicit move operations, so the object cannot
    // be moved while the supervision thread holds its `this`.
    NimboClickerAPI(const NimboClickerAPI &) = delete;
    NimboClickerAPI &operator=(const NimboClickerAPI &) = delete;

    // Public, but it is the body of the thread the constructor starts, and it blocks in the
    // connect loop.
    void launchConnect();
    // A borrowed pointer to the owned base management, valid while this object lives.
    NimboBaseManagement *baseManagement() const { return m_baseManagement.get(); }

    bool pingWS() override;
    bool pingDB() override;
    std::string login(const std::string &email, const std::string &password, ErrResp &err) override;
    std::string instructorAccountCreation(const std::string &institutionId, const std::string &discipline,
                                          const std::string &firstName, const std::string &lastName,
                                          const std::string &email, const std::string &password,
                                          ErrResp &err) override;
    std::string keepConnectionAlive(const std::string &email, const std::string &password, ErrResp &err) override;
    QJsonArray getCourseDisciplines(ErrResp &err) override;
    std::string getRegisteredForWebClickerId(const QString &remoteId) override;
    std::string GetUnivMAC(const std::string &zip) override;
    std::string fetchCourseList() override;
    std::string fetchOneCourse(const std::string &courseId, ErrResp &err) override;
    std::string fetchOneCourseRoster(const std::string &courseId, bool asynchronous, ErrResp &err) override;
    AsynchHttpRequest *fetchCourseRosterHttpTransport() override;
    AsynchHttpRequest *fetchSessionHttpTransport() override;
    std::string requestDeleteNimboCourse(const std::string &courseId, ErrResp &err) override;
    std::string startSession(WebServerCourse course, const QUuid &sessionUuid, ErrResp &err) override;
    std::string closeSession(WebServerCourse course, ErrResp &err) override;
    std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                             SessionsParameters *params) override;
    std::string sendScreenshot(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                               SessionsParameters *params) override;
    std::string stopPolling(SessionsParameters *params) override;
    std::string FetchVotes(const std::string &id) override;
    std::string registerInstructorMAC(RegisterInstrParameters *params) override;
    std::string deleteCourse(std::string &course, bool &deleted) override;
    std::string renameCourse(std::string &oldName, std::string &newName) override;
    std::string createCourse(WebServerCourse &course, ErrResp &err) override;
    std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err) override;
    std::string getInstructorProfile(QJsonObject &profile, ErrResp &err) override;
    std::string setInstructorProfile(QJsonObject &profile, ErrResp &err) override;
    std::string passwordReset(QJsonObject &request, ErrResp &err) override;
    std::string updatePassword(QJsonObject &request, ErrResp &err) override;
    std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber, QUuid sessionUuid,
                                  NimboQuestion *question, bool flag) override;
    std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &err) override;
    std::string sendDeleteSession(QUuid sessionUuid, ErrResp &err) override;
    bool createVoteHttpRequest(const std::string &id) override;
    std::string createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                   ErrResp &err, bool newTransport) override;
    std::string updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                   ErrResp &err, bool newTransport) override;
    std::string getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                    bool newTransport) override;

private:
    // Disconnection logs and reports the base disconnected, Silent only logs, and Registration
    // logs under the registration heading without a report.
    enum class Report { Disconnection, Silent, Registration };
    template <typename Result, typename Call>
    Result guarded(Call call, Result failure, Report report);
    // Fills both strings from the manager after clearing them; they stay empty with a null
    // manager.
    void account(std::string &email, std::string &password) const;
    void recordAccount(const std::string &email, const std::string &password, bool emptinessNotes) const;

    // Not owned; shared with m_connect, which receives the same pointer.
    IProtocolNimboClicker *m_protocol;
    INimboManager *m_manager;
    // These three and the thread are declared in construction order: the sleeper and base
    // management must precede m_connect, which receives their raw pointers.
    std::unique_ptr<SleeperBoost> m_sleeper;
    std::unique_ptr<NimboBaseManagement> m_baseManagement;
    std::unique_ptr<ConnectNimboBase> m_connect;
    // Assigned in the constructor body, after every member it uses exists, and joined in the
    // destructor.
    std::thread m_connectThread;
};
