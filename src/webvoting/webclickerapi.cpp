/*
 * Facade over the web-voting protocol. Each operation fetches the account through TallyoVuManager
 * where the request needs one, then runs the protocol call through guarded. guarded turns a
 * WebClickerException into a fixed reply text and, unless told otherwise, into a disconnection
 * report to WebBaseManagement, which forwards it to the events sink. The object owns the sleeper,
 * the base-management keeper and the ConnectWebBase loop built on both; the protocol and the
 * manager are borrowed. The profile and institution methods answer with their own name and never
 * reach the protocol.
 */
#include "webvoting/webclickerapi.h"

#include "core/basemanagementeventsqt.h"
#include "core/webservercourse.h"
#include "platform/loghandlers.h"
#include "station/usb/sleeperboost.h"
#include "webvoting/connectwebbase.h"
#include "webvoting/iprotocolwebclicker.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/webbasemanagement.h"
#include "webvoting/webclickerexception.h"
#include "webvoting/webvotingreplies.h"

WebClickerAPI::WebClickerAPI(BaseManagementEventsQt *events, TallyoVuManager *vuManager,
                             IProtocolWebClicker *protocol)
    : m_protocol(protocol)
    , m_vuManager(vuManager)
    , m_sleeper(std::make_unique<SleeperBoost>())
    , m_baseManagement(std::make_unique<WebBaseManagement>(events ? static_cast<IBaseManagementEvents *>(events)
                                                                  : nullptr))
    , m_connectWebBase(std::make_unique<ConnectWebBase>(protocol, m_sleeper.get(), m_baseManagement.get()))
{
}

WebClickerAPI::~WebClickerAPI() = default;

void WebClickerAPI::account(std::string &email, std::string &password) const
{
    // Cleared first: without a manager both stay empty; otherwise they hold whatever
    // getEncodedUserInfo yields.
    email.clear();
    password.clear();
    if (m_vuManager)
        m_vuManager->getEncodedUserInfo(email, password);
}

// Only WebClickerException is caught; any other exception reaches the caller. For example, a
// throwing fetchCourseList returns WebVotingReplies::NetworkError and reports the base
// disconnected.
template <class Call>
std::string WebClickerAPI::guarded(const char *failure, bool reportDisconnection, Call call)
{
    try {
        return call();
    } catch (const WebClickerException &exception) {
        TYO7_DEBUG() << "Web Clicker Protocol Exception catch";
        TYO7_DEBUG() << exception.what();
        // The keeper marks the base closed and tells the events sink.
        if (reportDisconnection)
            m_baseManagement->baseDisconnected();
        return failure;
    }
}

bool WebClickerAPI::pingWS()
{
    // Not guarded: an exception from either ping reaches the caller, and nothing is reported.
    return m_protocol->pingWS();
}

bool WebClickerAPI::pingDB()
{
    return m_protocol->pingDB();
}

std::string WebClickerAPI::getRegisteredForWebClickerId(const QString &webClickerId)
{
    return guarded(WebVotingReplies::NetworkError, true, [&] {
        // The id goes to the protocol as UTF-8 bytes.
        return m_protocol->getRegisteredForWebClickerId(webClickerId.toUtf8().toStdString());
    });
}

std::string WebClickerAPI::GetUnivMAC(const std::string &zip)
{
    return guarded(WebVotingReplies::ExceptionThrown, true, [&] { return m_protocol->GetUnivMAC(zip); });
}

std::string WebClickerAPI::fetchCourseList()
{
    std::string email;
    std::string password;
    account(email, password);
    // A missing account returns an empty string without contacting the service or reporting a
    // disconnection, which keeps it apart from NetworkError.
    if (email.empty()) {
        TYO7_DEBUG() << "<WebClickerException>Empty email</WebClickerException>";
        return std::string();
    }
    if (password.empty()) {
        TYO7_DEBUG() << "<WebClickerException>Empty password</WebClickerException>";
        return std::string();
    }
    return guarded(WebVotingReplies::NetworkError, true,
                   [&] { return m_protocol->fetchCourseList(email, password); });
}

std::string WebClickerAPI::startSession(WebServerCourse course)
{
    std::string email;
    std::string password;
    account(email, password);
    // The account is sent as read, empty or not; only fetchCourseList checks it first.
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->startSession(course, email, password); });
}

std::string WebClickerAPI::closeSession(WebServerCourse course)
{
    std::string email;
    std::string password;
    account(email, password);
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->closeSession(course, email, password); });
}

std::string WebClickerAPI::startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                        SessionsParameters *parameters)
{
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->startPolling(voteSession, baseIdx, parameters); });
}

std::string WebClickerAPI::stopPolling(SessionsParameters *parameters)
{
    return guarded(WebVotingReplies::ExceptionThrown, true, [&] { return m_protocol->stopPolling(parameters); });
}

std::string WebClickerAPI::FetchVotes(const std::string &sessionId)
{
    std::string email;
    std::string password;
    account(email, password);
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->fetchVotes(sessionId, email, password); });
}

std::string WebClickerAPI::registerInstructorMAC(RegisterInstrParameters *parameters)
{
    std::string email;
    std::string password;
    account(email, password);
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->registerInstructorMAC(parameters, email, password); });
}

std::string WebClickerAPI::deleteCourse(std::string &courseName, bool &done)
{
    std::string email;
    std::string password;
    account(email, password);
    // done is set only by the protocol, so after an exception it keeps the caller's value.
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->deleteCourse(courseName, email, password, done); });
}

std::string WebClickerAPI::renameCourse(std::string &courseName, std::string &newName, bool &done)
{
    std::string email;
    std::string password;
    account(email, password);
    // Reset first, so a rename interrupted by an exception reports false.
    done = false;
    return guarded(WebVotingReplies::ExceptionThrown, true,
                   [&] { return m_protocol->renameCourse(courseName, newName, email, password, done); });
}

std::string WebClickerAPI::createCourse(const WebServerCourse &)
{
    // This and the four methods below return the method's own name; resp and the JSON objects are
    // left untouched.
    return "WebClickerAPI::createCourse";
}

std::string WebClickerAPI::searchInstitutions(QJsonObject &, const QString &, ErrResp &)
{
    return "WebClickerAPI::searchInstitutions";
}

std::string WebClickerAPI::getInstructorProfile(QJsonObject &, ErrResp &)
{
    return "WebClickerAPI::getInstructorProfile";
}

std::string WebClickerAPI::setInstructorProfile(QJsonObject &, ErrResp &)
{
    return "WebClickerAPI::setInstructorProfile";
}

std::string WebClickerAPI::passwordReset(QJsonObject &, ErrResp &)
{
    return "WebClickerAPI::passwordReset";
}

std::string WebClickerAPI::updatePassword(QJsonObject &, ErrResp &)
{
    return "WebClickerAPI::updatePassword";
}

std::string WebClickerAPI::sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                             NimboQuestion *question, bool flag)
{
    // Question-level and session-level failures return ExceptionThrown without marking the base
    // disconnected.
    return guarded(WebVotingReplies::ExceptionThrown, false,
                   [&] { return m_protocol->sendCorrectAnswer(answer, questionNumber, question, flag); });
}

std::string WebClickerAPI::sendDeleteQuestion(NimboQuestion *question, ErrResp &resp)
{
    return guarded(WebVotingReplies::ExceptionThrown, false,
                   [&] { return m_protocol->sendDeleteQuestion(question, resp); });
}

std::string WebClickerAPI::sendDeleteSession(QUuid sessionId, ErrResp &resp)
{
    return guarded(WebVotingReplies::ExceptionThrown, false,
                   [&] { return m_protocol->sendDeleteSession(sessionId, resp); });
}

void WebClickerAPI::launchConnect()
{
    TYO7_DEBUG() << "launchConnect() web API";
    // Blocks the calling thread inside the connect loop.
    m_connectWebBase->connectLoop();
}
