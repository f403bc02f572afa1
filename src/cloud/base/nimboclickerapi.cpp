/*
 * The constructor builds a sleeper whose cycle is the global vote polling setting, the base
 * management around the events sink, and the connection supervision sharing both, then starts a
 * thread running the connect loop. Each operation forwards to the protocol inside guarded, which
 * catches NimboClickerException only, logs it and returns a fixed failure value; for the
 * Disconnection kind it also tells the base management the base is gone. Calls that act for the
 * account first read the stored, encoded credentials into locals through the manager.
 */
#include "cloud/base/nimboclickerapi.h"

#include "cloud/base/connectnimbobase.h"
#include "cloud/base/iprotocolnimboclicker.h"
#include "cloud/base/nimbobasemanagement.h"
#include "cloud/base/nimboclickerexception.h"
#include "core/inimbomanager.h"
#include "platform/loghandlers.h"
#include "platform/threadname.h"
#include "settings/clsglobalsettingsxml.h"
#include "station/usb/sleeperboost.h"

// NetworkError answers for login, account creation, keep-alive, the id lookup, the three course
// fetches and the course delete request; ExceptionThrown for the other text-returning calls.
const std::string NimboClickerAPI::NetworkError = "Network error";
const std::string NimboClickerAPI::ExceptionThrown = "Exception thrown";
// Returned only by stopPolling, for exceptions that guarded does not catch.
const std::string NimboClickerAPI::UnknownExceptionThrown = "Unknown exception thrown";

// Members initialise in declaration order, so the sleeper and base management exist before
// m_connect is given their raw pointers; reordering the member declarations in the header would
// hand it dangling pointers.
NimboClickerAPI::NimboClickerAPI(IBaseManagementEvents *events, INimboManager *manager,
                                 IProtocolNimboClicker *protocol)
    : m_protocol(protocol)
    , m_manager(manager)
    , m_sleeper(std::make_unique<SleeperBoost>(clsGlobalSettingsXml::getNimboVotePollingCycle()))
    , m_baseManagement(std::make_unique<NimboBaseManagement>(events))
    , m_connect(std::make_unique<ConnectNimboBase>(protocol, m_sleeper.get(), m_baseManagement.get()))
{
    // Started in the body, after every member is built; the lambda captures `this`, so the thread
    // reaches m_connect through this object.
    m_connectThread = std::thread([this] { launchConnect(); });
}

NimboClickerAPI::~NimboClickerAPI()
{
    // Joining in the body, before any member is destroyed, keeps m_connect, the sleeper and the
    // base management alive until the loop returns; join on a non-joinable thread would throw
    // std::system_error.
    if (m_connectThread.joinable())
        m_connectThread.join();
}

void NimboClickerAPI::launchConnect()
{
    // Set on this thread before the loop, which occupies it until the loop ends.
    ThreadName::setCurrent("cloud-link");
    m_connect->connectLoop();
}

template <typename Result, typename Call>
Result NimboClickerAPI::guarded(Call call, Result failure, Report report)
{
    // Only NimboClickerException is caught; any other exception leaves guarded and reaches the
    // caller, which is why stopPolling adds its own catch-all.
    try {
        return call();
    } catch (const NimboClickerException &exception) {
        // Registration calls log under their own heading; Silent and Disconnection share the
        // generic one.
        TYO7_DEBUG() << (report == Report::Registration ? "Instructor Registration Protocol Exception catch"
                                                        : "NIMBO Clicker Protocol Exception catch");
        TYO7_DEBUG() << exception.what();
        // Goes through NimboBaseManagement::baseDisconnected, which takes its presence mutex,
        // marks the base closed and tells the sink if one is set.
        if (report == Report::Disconnection)
            m_baseManagement->baseDisconnected();
        return failure;
    }
}

void NimboClickerAPI::account(std::string &email, std::string &password) const
{
    // Cleared first, so with a null manager, which the constructor allows, the call goes out with
    // empty credentials.
    email.clear();
    password.clear();
    if (m_manager)
        m_manager->getEncodedUserInfo(email, password);
}

void NimboClickerAPI::recordAccount(const std::string &email, const std::string &password,
                                    bool emptinessNotes) const
{
    // The account itself never reaches a log: only whether one is stored.
    const bool stored = !email.empty() && !password.empty();
    myMessageHandler(QtDebugMsg, QMessageLogContext(),
                     stored ? QStringLiteral("Stored cloud account: present")
                            : QStringLiteral("Stored cloud account: none"));
    // Without the notes only presence is logged; the fetchOneCourse and roster calls use this
    // form.
    if (!emptinessNotes)
        return;
    if (email.empty())
        TYO7_DEBUG() << "<WebClickerException>Empty email</WebClickerException>";
    else if (password.empty())
        TYO7_DEBUG() << "<WebClickerException>Empty password</WebClickerException>";
}

bool NimboClickerAPI::pingWS()
{
    // Not wrapped in guarded: a protocol exception here reaches the caller and no disconnection is
    // reported; the same holds for pingDB.
    return m_protocol->pingWS();
}

bool NimboClickerAPI::pingDB()
{
    return m_protocol->pingDB();
}

std::string NimboClickerAPI::login(const std::string &email, const std::string &password, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->login(email, password, err); }, NetworkError,
                                Report::Disconnection);
}

std::string NimboClickerAPI::instructorAccountCreation(const std::string &institutionId,
                                                       const std::string &discipline, const std::string &firstName,
                                                       const std::string &lastName, const std::string &email,
                                                       const std::string &password, ErrResp &err)
{
    return guarded<std::string>(
        [&] {
            return m_protocol->instructorAccountCreation(institutionId, discipline, firstName, lastName, email,
                                                         password, err);
        },
        NetworkError, Report::Disconnection);
}

std::string NimboClickerAPI::keepConnectionAlive(const std::string &email, const std::string &password, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->keepConnectionAlive(email, password, err); }, NetworkError,
                                Report::Disconnection);
}

QJsonArray NimboClickerAPI::getCourseDisciplines(ErrResp &err)
{
    return guarded<QJsonArray>([&] { return m_protocol->getCourseDisciplines(err); }, QJsonArray(),
                               Report::Disconnection);
}

std::string NimboClickerAPI::getRegisteredForWebClickerId(const QString &remoteId)
{
    // Converted once, before the guarded call, because the protocol takes UTF-8 std::string.
    const std::string id = remoteId.toUtf8().toStdString();
    return guarded<std::string>([&] { return m_protocol->getRegisteredForWebClickerId(id); }, NetworkError,
                                Report::Disconnection);
}

std::string NimboClickerAPI::GetUnivMAC(const std::string &zip)
{
    return guarded<std::string>([&] { return m_protocol->GetUnivMAC(zip); }, ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::fetchCourseList()
{
    // The account is logged with emptiness notes, but an empty one is still sent; nothing returns
    // early.
    std::string email, password;
    account(email, password);
    recordAccount(email, password, true);
    return guarded<std::string>([&] { return m_protocol->fetchCourseList(email, password); }, NetworkError,
                                Report::Disconnection);
}

std::string NimboClickerAPI::fetchOneCourse(const std::string &courseId, ErrResp &err)
{
    std::string email, password;
    account(email, password);
    recordAccount(email, password, false);
    return guarded<std::string>([&] { return m_protocol->fetchOneCourse(email, password, courseId, err); },
                                NetworkError, Report::Disconnection);
}

std::string NimboClickerAPI::fetchOneCourseRoster(const std::string &courseId, bool asynchronous, ErrResp &err)
{
    std::string email, password;
    account(email, password);
    recordAccount(email, password, false);
    return guarded<std::string>(
        [&] { return m_protocol->fetchOneCourseRoster(email, password, courseId, asynchronous, err); }, NetworkError,
        Report::Disconnection);
}

AsynchHttpRequest *NimboClickerAPI::fetchCourseRosterHttpTransport()
{
    // Returned as is and outside guarded, like fetchSessionHttpTransport.
    return m_protocol->fetchCourseRosterHttpTransport();
}

AsynchHttpRequest *NimboClickerAPI::fetchSessionHttpTransport()
{
    return m_protocol->fetchSessionHttpTransport();
}

std::string NimboClickerAPI::requestDeleteNimboCourse(const std::string &courseId, ErrResp &err)
{
    std::string email, password;
    account(email, password);
    recordAccount(email, password, true);
    return guarded<std::string>([&] { return m_protocol->requestDeleteNimboCourse(email, password, courseId, err); },
                                NetworkError, Report::Disconnection);
}

std::string NimboClickerAPI::startSession(WebServerCourse course, const QUuid &sessionUuid, ErrResp &err)
{
    // The account is read but not logged here, as in the other session, vote and course edit
    // calls.
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->startSession(course, email, password, sessionUuid, err); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::closeSession(WebServerCourse course, ErrResp &err)
{
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->closeSession(course, email, password, err); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                          SessionsParameters *params)
{
    return guarded<std::string>([&] { return m_protocol->startPolling(voteSession, baseIdx, params); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::sendScreenshot(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                            SessionsParameters *params)
{
    return guarded<std::string>([&] { return m_protocol->sendScreenshot(voteSession, baseIdx, params); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::stopPolling(SessionsParameters *params)
{
    // The outer catch-all takes whatever guarded lets through, any exception other than
    // NimboClickerException, and answers UnknownExceptionThrown; no other operation has it.
    try {
        return guarded<std::string>([&] { return m_protocol->stopPolling(params); }, ExceptionThrown,
                                    Report::Disconnection);
    } catch (...) {
        return UnknownExceptionThrown;
    }
}

std::string NimboClickerAPI::FetchVotes(const std::string &id)
{
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->fetchVotes(id, email, password); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::registerInstructorMAC(RegisterInstrParameters *params)
{
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->registerInstructorMAC(params, email, password); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::deleteCourse(std::string &course, bool &deleted)
{
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->deleteCourse(course, email, password, deleted); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::renameCourse(std::string &oldName, std::string &newName)
{
    std::string email, password;
    account(email, password);
    return guarded<std::string>([&] { return m_protocol->renameCourse(oldName, newName, email, password); },
                                ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::createCourse(WebServerCourse &course, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->createCourse(course, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->searchInstitutions(result, text, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::getInstructorProfile(QJsonObject &profile, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->getInstructorProfile(profile, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::setInstructorProfile(QJsonObject &profile, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->setInstructorProfile(profile, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::passwordReset(QJsonObject &request, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->passwordReset(request, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::updatePassword(QJsonObject &request, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->updatePassword(request, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                               QUuid sessionUuid, NimboQuestion *question, bool flag)
{
    return guarded<std::string>(
        [&] { return m_protocol->sendCorrectAnswer(answer, questionNumber, sessionUuid, question, flag); },
        ExceptionThrown, Report::Disconnection);
}

std::string NimboClickerAPI::sendDeleteQuestion(NimboQuestion *question, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->sendDeleteQuestion(question, err); }, ExceptionThrown,
                                Report::Disconnection);
}

std::string NimboClickerAPI::sendDeleteSession(QUuid sessionUuid, ErrResp &err)
{
    return guarded<std::string>([&] { return m_protocol->sendDeleteSession(sessionUuid, err); }, ExceptionThrown,
                                Report::Disconnection);
}

bool NimboClickerAPI::createVoteHttpRequest(const std::string &id)
{
    // Silent: a caught exception is logged and becomes false, but the base is not marked
    // disconnected.
    return guarded<bool>([&] { return m_protocol->createVoteHttpRequest(id); }, false, Report::Silent);
}

std::string NimboClickerAPI::createInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                                bool wait, ErrResp &err, bool newTransport)
{
    // Registration: logged under its own heading and never reported as a disconnection; the next
    // two calls are handled the same way.
    return guarded<std::string>(
        [&] { return m_protocol->createInstructorRegistrationRecord(record, text, wait, err, newTransport); },
        ExceptionThrown, Report::Registration);
}

std::string NimboClickerAPI::updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                                bool wait, ErrResp &err, bool newTransport)
{
    return guarded<std::string>(
        [&] { return m_protocol->updateInstructorRegistrationRecord(record, text, wait, err, newTransport); },
        ExceptionThrown, Report::Registration);
}

std::string NimboClickerAPI::getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                                 bool newTransport)
{
    return guarded<std::string>(
        [&] { return m_protocol->getInstructorRegistrationServerTime(result, wait, err, newTransport); },
        ExceptionThrown, Report::Registration);
}
