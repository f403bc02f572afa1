/*
 * Wraps one generated SOAP binding behind IProtocolWebClicker as a class template. Each operation
 * takes m_mutex, builds the binding's request record, points its fields at local strings
 * (Base64-encoding application fields and documents) and hands it to perform. perform checks the
 * endpoint, sets up TLS on first use, attaches the service account for the call only, invokes the
 * proxy method and copies out the Result text. Most operations then Base64-decode that text; on
 * failure they return an operation-specific text or throw. The record-alias macro and options
 * struct let several bindings and service variants share this code.
 */
#pragma once

#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "platform/base64.h"
#include "platform/loghandlers.h"
#include "webvoting/iprotocolwebclicker.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/webclickerexception.h"
#include "webvoting/webvotingconnection.h"
#include "webvoting/webvotingdocuments.h"

#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

// The record types a back end needs from one generated binding, named after
// the operation ("PingWS", "PingWSResponse", ...). P is the records' prefix.
#define TALLYO_WEBVOTING_RECORDS(P) \
    using PingWS = P##__PingWS; using PingWSResponse = P##__PingWSResponse; \
    using PingDB = P##__PingDB; using PingDBResponse = P##__PingDBResponse; \
    using GetRegisteredForClickerMAC = P##__GetRegisteredForClickerMAC; \
    using GetRegisteredForClickerMACResponse = P##__GetRegisteredForClickerMACResponse; \
    using GetUnivMAC = P##__GetUnivMAC; using GetUnivMACResponse = P##__GetUnivMACResponse; \
    using FetchCourseDetailsMAC = P##__FetchCourseDetailsMAC; \
    using FetchCourseDetailsMACResponse = P##__FetchCourseDetailsMACResponse; \
    using StartSessionMAC = P##__StartSessionMAC; using StartSessionMACResponse = P##__StartSessionMACResponse; \
    using EndSessionMAC = P##__EndSessionMAC; using EndSessionMACResponse = P##__EndSessionMACResponse; \
    using StartPollingMAC = P##__StartPollingMAC; using StartPollingMACResponse = P##__StartPollingMACResponse; \
    using EndPollingMAC = P##__EndPollingMAC; using EndPollingMACResponse = P##__EndPollingMACResponse; \
    using FetchVotesMAC = P##__FetchVotesMAC; using FetchVotesMACResponse = P##__FetchVotesMACResponse; \
    using RegisterInstructorMAC = P##__RegisterInstructorMAC; \
    using RegisterInstructorMACResponse = P##__RegisterInstructorMACResponse; \
    using DelCourseSrvMAC = P##__DelCourseSrvMAC; using DelCourseSrvMACResponse = P##__DelCourseSrvMACResponse; \
    using RenCourseSrvMAC = P##__RenCourseSrvMAC; using RenCourseSrvMACResponse = P##__RenCourseSrvMACResponse;

// Where the web-voting back ends differ from each other.
struct WebVotingBackEndOptions
{
    bool tls = true;                    // https endpoint, verified
    bool serviceAccount = true;         // HTTP basic authentication on every call
    // Returned by fetchCourseList when the call fails; the default equals
    // WebVotingReplies::NetworkError, so the reply readers find no element in it.
    const char *courseListFailure = "Network error";
    bool univFailureThrows = true;      // else GetUnivMAC returns ""
    bool decodeVotes = true;            // else fetchVotes returns the Result as received
};

// The SOAP back end of the web-voting service over one generated binding.
// One mutex serialises every operation: the proxy and its context carry one
// call at a time, and the vote-collecting thread calls fetchVotes while the
// main thread starts and stops polls.
template <class Binding>
class WebVotingSoapBackEnd : public IProtocolWebClicker
{
public:
    using Proxy = typename Binding::Proxy;

    // Without the serviceAccount option the service strings stay empty and perform sends no
    // credentials. keepSoapVersionTables runs after m_proxy is built on m_context, so it copies
    // the table the context holds at that point.
    WebVotingSoapBackEnd(const WebVotingConnection &connection, const WebVotingBackEndOptions &options)
        : m_connection(connection)
        , m_options(options)
        , m_proxy(&m_context)
    {
        if (m_options.serviceAccount) {
            m_serviceUser = connection.m_serviceUser;
            m_servicePassword = connection.m_servicePassword;
        }
        keepSoapVersionTables();
        // One value serves all four time-outs; the default of 2 means two seconds for each phase.
        m_context.recv_timeout = connection.m_timeout;
        m_context.send_timeout = connection.m_timeout;
        m_context.connect_timeout = connection.m_timeout;
        m_context.accept_timeout = connection.m_timeout;
    }

    // destroy releases any deserialised data the context still holds; perform already does this
    // after each call.
    ~WebVotingSoapBackEnd() override { m_proxy.destroy(); }

    WebVotingSoapBackEnd(const WebVotingSoapBackEnd &) = delete;
    WebVotingSoapBackEnd &operator=(const WebVotingSoapBackEnd &) = delete;

    // The endpoint the calls go to.
    std::string endpoint() const
    {
        // Used for the endpoint check; perform passes null to the proxy when no endpoint was
        // configured.
        return m_connection.m_endpoint.empty() ? std::string(Binding::defaultEndpoint()) : m_connection.m_endpoint;
    }

    bool pingWS() override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::PingWS request;
        typename Binding::PingWSResponse response;
        std::string result;
        // Only success is reported; the Result text is discarded.
        return perform("PingWS", &Proxy::PingWS, request, response, &Binding::PingWSResponse::PingWSResult, result);
    }

    bool pingDB() override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::PingDB request;
        typename Binding::PingDBResponse response;
        std::string result;
        if (!perform("PingDB", &Proxy::PingDB, request, response, &Binding::PingDBResponse::PingDBResult, result))
            return false;
        // Unlike PingWS, the Result is logged as received.
        TYO7_DEBUG() << "PingDB:" << QString::fromStdString(result);
        return true;
    }

    std::string getRegisteredForWebClickerId(const std::string &webClickerId) override
    {
        // Delegates to the protected registeredLookup, which takes the lock itself.
        return registeredLookup(webClickerId);
    }

    std::string GetUnivMAC(const std::string &zip) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::GetUnivMAC request;
        typename Binding::GetUnivMACResponse response;
        // The request field points at this local string, which lives until perform has returned.
        std::string encoded = WebVotingDocuments::encodeField(zip);
        request.pVarZipCode = &encoded;
        std::string result;
        if (perform("GetUnivMAC", &Proxy::GetUnivMAC, request, response, &Binding::GetUnivMACResponse::GetUnivMACResult,
                    result))
            return base64_decode(result);
        // The exception text is this call's fault: "Refused endpoint", the runtime's fault string,
        // or "" when the reply held no Result. The lock_guard releases m_mutex as the exception
        // leaves.
        if (m_options.univFailureThrows)
            throw WebClickerException(m_lastFault);
        return std::string();
    }

    std::string fetchCourseList(std::string &email, std::string &password) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::FetchCourseDetailsMAC request;
        typename Binding::FetchCourseDetailsMACResponse response;
        // The account strings are passed as given, without encoding here, unlike the zip, clicker
        // ID and documents.
        request.pVarInstEmail = &email;
        request.pVarInstPwd = &password;
        std::string result;
        if (perform("FetchCourseDetailsMAC", &Proxy::FetchCourseDetailsMAC, request, response,
                    &Binding::FetchCourseDetailsMACResponse::FetchCourseDetailsMACResult, result))
            return base64_decode(result);
        return m_options.courseListFailure;
    }

    std::string startSession(const WebServerCourse &course, std::string &email, std::string &password) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::StartSessionMAC request;
        typename Binding::StartSessionMACResponse response;
        std::string document = WebVotingDocuments::encodeField(WebVotingDocuments::sessionDocument(course));
        request.pVarInstEmail = &email;
        request.pVarInstPwd = &password;
        request.pVarCourseDtl = &document;
        std::string result;
        if (perform("StartSessionMAC", &Proxy::StartSessionMAC, request, response,
                    &Binding::StartSessionMACResponse::StartSessionMACResult, result))
            return base64_decode(result);
        // Failure returns an empty string, not a failure text as fetchCourseList does.
        return std::string();
    }

    std::string closeSession(const WebServerCourse &course, std::string &email, std::string &password) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::EndSessionMAC request;
        typename Binding::EndSessionMACResponse response;
        // closeSession sends exactly the document startSession sends for the same course.
        std::string document = WebVotingDocuments::encodeField(WebVotingDocuments::sessionDocument(course));
        request.pVarInstEmail = &email;
        request.pVarInstPwd = &password;
        request.pVarCourseDtl = &document;
        std::string result;
        if (perform("EndSessionMAC", &Proxy::EndSessionMAC, request, response,
                    &Binding::EndSessionMACResponse::EndSessionMACResult, result))
            return base64_decode(result);
        return std::string();
    }

    std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                             SessionsParameters *parameters) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        // The lock is taken before the null check, so a null parameters still waits for any call
        // in progress; no request is sent then.
        if (!parameters)
            return std::string();
        const std::string text = WebVotingDocuments::pollStartDocument(voteSession, baseIdx, *parameters);
        // The document is logged before encoding; it holds course and question fields but no
        // account.
        TYO7_DEBUG() << "SessionDtl: " << QString::fromStdString(text);
        typename Binding::StartPollingMAC request;
        typename Binding::StartPollingMACResponse response;
        std::string document = WebVotingDocuments::encodeField(text);
        request.pVarCourseDtl = &document;
        std::string result;
        if (perform("StartPollingMAC", &Proxy::StartPollingMAC, request, response,
                    &Binding::StartPollingMACResponse::StartPollingMACResult, result))
            return base64_decode(result);
        return std::string();
    }

    std::string stopPolling(SessionsParameters *parameters) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        if (!parameters)
            return std::string();
        typename Binding::EndPollingMAC request;
        typename Binding::EndPollingMACResponse response;
        std::string document = WebVotingDocuments::encodeField(WebVotingDocuments::pollStopDocument(*parameters));
        // The stop document carries only the session and vote-session IDs.
        request.pVarCourseDtl = &document;
        std::string result;
        if (perform("EndPollingMAC", &Proxy::EndPollingMAC, request, response,
                    &Binding::EndPollingMACResponse::EndPollingMACResult, result))
            return base64_decode(result);
        return std::string();
    }

    std::string fetchVotes(const std::string &sessionId, std::string &email, std::string &password) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::FetchVotesMAC request;
        typename Binding::FetchVotesMACResponse response;
        std::string encoded = WebVotingDocuments::encodeField(sessionId);
        request.pVarInstEmail = &email;
        request.pVarInstPwd = &password;
        request.pVarSessionId = &encoded;
        std::string result;
        if (perform("FetchVotesMAC", &Proxy::FetchVotesMAC, request, response,
                    &Binding::FetchVotesMACResponse::FetchVotesMACResult, result))
            return m_options.decodeVotes ? base64_decode(result) : result;
        return std::string();
    }

    std::string registerInstructorMAC(RegisterInstrParameters *parameters, std::string &email,
                                      std::string &password) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        if (!parameters)
            return std::string();
        typename Binding::RegisterInstructorMAC request;
        typename Binding::RegisterInstructorMACResponse response;
        std::string document =
            WebVotingDocuments::encodeField(WebVotingDocuments::registrationDocument(*parameters));
        request.pVarCourseDtl = &document;
        request.pVarInstEmail = &email;
        request.pVarInstPwd = &password;
        std::string result;
        if (perform("RegisterInstructorMAC", &Proxy::RegisterInstructorMAC, request, response,
                    &Binding::RegisterInstructorMACResponse::RegisterInstructorMACResult, result))
            return base64_decode(result);
        return std::string();
    }

    std::string deleteCourse(std::string &courseName, std::string &email, std::string &password,
                             bool &ok) override
    {
        // Delegates to the protected deleteCourseCall, which takes the lock itself.
        return deleteCourseCall(courseName, email, password, ok);
    }

    std::string renameCourse(std::string &courseName, std::string &newName, std::string &email,
                             std::string &password, bool &ok) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::RenCourseSrvMAC request;
        typename Binding::RenCourseSrvMACResponse response;
        std::string encodedName = WebVotingDocuments::encodeField(courseName);
        std::string encodedNewName = WebVotingDocuments::encodeField(newName);
        request.pVarInstEmail = &email;
        // This request's password field is pVarPassword, not the pVarInstPwd of the other
        // account-bearing requests.
        request.pVarPassword = &password;
        request.pVarCourseName = &encodedName;
        request.pVarCourseNewName = &encodedNewName;
        std::string result;
        // ok reports only whether the call produced a Result; the decoded text is returned
        // separately.
        ok = perform("RenCourseSrvMAC", &Proxy::RenCourseSrvMAC, request, response,
                     &Binding::RenCourseSrvMACResponse::RenCourseSrvMACResult, result);
        if (!ok)
            return std::string();
        // The logged text is still Base64, as received.
        TYO7_DEBUG() << "RenCourseSrvMAC:" << QString::fromStdString(result);
        return base64_decode(result);
    }

    std::string sendCorrectAnswer(const QString &, const unsigned int &, NimboQuestion *, bool) override
    {
        // The stub operations do nothing but take the lock, so they return only after any call in
        // progress has finished.
        boost::lock_guard<boost::mutex> lock(m_mutex);
        return std::string();
    }

    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        return std::string();
    }

    std::string sendDeleteSession(QUuid, ErrResp &) override
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        return std::string();
    }

protected:
    std::string registeredLookup(const std::string &webClickerId)
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::GetRegisteredForClickerMAC request;
        typename Binding::GetRegisteredForClickerMACResponse response;
        std::string encoded = WebVotingDocuments::encodeField(webClickerId);
        request.pVarClickerID = &encoded;
        std::string result;
        if (perform("GetRegisteredForClickerMAC", &Proxy::GetRegisteredForClickerMAC, request, response,
                    &Binding::GetRegisteredForClickerMACResponse::GetRegisteredForClickerMACResult, result))
            return base64_decode(result);
        // Failure returns "Network error" rather than "", unlike most operations here.
        return "Network error";
    }

    std::string deleteCourseCall(std::string &courseName, std::string &email, std::string &password, bool &ok)
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        typename Binding::DelCourseSrvMAC request;
        typename Binding::DelCourseSrvMACResponse response;
        std::string encodedName = WebVotingDocuments::encodeField(courseName);
        request.pVarInstEmail = &email;
        request.pVarPassword = &password;
        request.pVarCourseName = &encodedName;
        std::string result;
        ok = perform("DelCourseSrvMAC", &Proxy::DelCourseSrvMAC, request, response,
                     &Binding::DelCourseSrvMACResponse::DelCourseSrvMACResult, result);
        if (!ok)
            return std::string();
        TYO7_DEBUG() << "DelCourseSrvMAC:" << QString::fromStdString(result);
        return base64_decode(result);
    }

private:
    // The TLS library is set up once per process, before the first context.
    struct TlsLibrary
    {
        // m_tlsLibrary is declared before m_context, so this runs before the context and its proxy
        // are constructed; call_once keeps later back ends of the same binding from repeating it.
        TlsLibrary()
        {
            static std::once_flag once;
            std::call_once(once, [] { soap_ssl_init(); });
        }
    };

    // One call: true when the service answered with the operation's Result
    // element, whose text is copied to text. On failure the runtime's report
    // goes to standard error and m_lastFault keeps its fault text. The
    // context's deserialised data is released after every call, so a poll
    // that fetches votes for an hour does not grow without bound.
    // The binding's table writes SOAP 1.2; once the service answers in SOAP
    // 1.1 the context stays with 1.1 (and back with a 1.2 reply). The runtime
    // derives every message's version from the installed table, so the
    // back end installs the matching one after each reply.
    void keepSoapVersionTables()
    {
        // Copies entries up to the one with a null id; the check on the table pointer covers a
        // context that has no table.
        for (const Namespace *entry = m_context.namespaces; entry && entry->id; ++entry)
            m_soap12Table.push_back(*entry);
        // The all-null terminator ends the table for the runtime; the copy below carries it along
        // and the loop skips it.
        m_soap12Table.push_back({nullptr, nullptr, nullptr, nullptr});
        m_soap11Table = m_soap12Table;
        for (Namespace &entry : m_soap11Table) {
            if (!entry.id)
                continue;
            // In the 1.1 table the envelope and encoding entries write the SOAP 1.1 URIs and keep
            // the 1.2 URIs as the alternate pattern, so a reply in either version still matches.
            if (std::string(entry.id) == "SOAP-ENV")
                entry = {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope", nullptr};
            else if (std::string(entry.id) == "SOAP-ENC")
                entry = {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/2003/05/soap-encoding", nullptr};
        }
        // The 1.2 table is installed first; neither vector is resized after this, so the data()
        // pointers handed to the runtime stay valid for the back end's lifetime.
        soap_set_namespaces(&m_context, m_soap12Table.data());
    }

    void followReplyVersion()
    {
        // version is read after every call, failed ones included, and m_soap11 avoids reinstalling
        // a table already in place. A 1.1 reply sets version 1 and the 1.1 table goes in; a
        // further 1.1 reply changes nothing, and any other version leaves the table as it is.
        if (m_context.version == 1 && !m_soap11) {
            m_soap11 = true;
            soap_set_namespaces(&m_context, m_soap11Table.data());
        } else if (m_context.version == 2 && m_soap11) {
            m_soap11 = false;
            soap_set_namespaces(&m_context, m_soap12Table.data());
        }
    }

    // Full verification of the service's certificate and host name, trusting
    // the system's CA store (SSL_CERT_FILE / default paths). Loading that
    // store takes a while, so it waits for the first call instead of the
    // application's start. Called with m_mutex held.
    void setUpTls()
    {
        if (!m_options.tls || m_tlsSetUp)
            return;
        // The flag is set before the attempt, so a failed set-up is logged once and not retried on
        // later calls.
        m_tlsSetUp = true;
        // No key file, password, CA file, CA path or random file is given, so verification rests
        // on SOAP_SSL_DEFAULT and the runtime's default trust store.
        if (soap_ssl_client_context(&m_context, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr)
            != SOAP_OK) {
            TYO7_DEBUG() << "TLS client set-up failed";
        }
    }

    template <class Request, class Response>
    bool perform(const char *operation, int (Proxy::*method)(const char *, const char *, Request *, Response &),
                 Request &request, Response &response, std::string *Response::*resultMember, std::string &text)
    {
        // Clearing first means m_lastFault describes only this call, which GetUnivMAC's exception
        // depends on.
        m_lastFault.clear();
        // endpoint() supplies the configured text or the binding's default, so the default is
        // checked too.
        const std::string target = endpoint();
        if (!WebVotingConnection::isAllowedEndpoint(target)) {
            TYO7_DEBUG() << operation << "not sent: the endpoint is neither HTTPS nor a loopback address";
            std::cerr << operation << ": refused endpoint (HTTPS or a loopback address required)" << std::endl;
            m_lastFault = "Refused endpoint";
            return false;
        }
        setUpTls();
        // The credential pointers reference this object's strings only for the call's duration;
        // they are reset to null below whatever the outcome.
        m_context.userid = m_serviceUser.empty() ? nullptr : m_serviceUser.c_str();
        m_context.passwd = m_serviceUser.empty() ? nullptr : m_servicePassword.c_str();
        const char *endpointArgument = m_connection.m_endpoint.empty() ? nullptr : m_connection.m_endpoint.c_str();
        // Calling through the member pointer lets one perform serve every operation of the
        // binding; the second argument, the SOAP action, is left null.
        const int code = (m_proxy.*method)(endpointArgument, nullptr, &request, response);
        followReplyVersion();
        // resultMember picks the operation's Result field, a pointer that stays null when the
        // reply lacked the element.
        const std::string *result = response.*resultMember;
        // A SOAP_OK reply without a Result element counts as failure and leaves m_lastFault empty.
        const bool ok = code == SOAP_OK && result;
        if (ok) {
            text = *result;
        } else {
            TYO7_DEBUG() << operation << "failed, code" << code;
            if (code == SOAP_OK) {
                std::cerr << operation << ": the reply holds no result" << std::endl;
            } else {
                // The runtime's full fault report goes to standard error; only the fault string is
                // kept for callers.
                m_proxy.soap_stream_fault(std::cerr);
                const char *fault = m_proxy.soap_fault_string();
                m_lastFault = fault ? fault : "";
            }
        }
        m_context.userid = nullptr;
        m_context.passwd = nullptr;
        // This is why text is copied above: the Result pointer refers into data this call
        // releases.
        m_proxy.destroy();
        return ok;
    }

    const WebVotingConnection m_connection;
    const WebVotingBackEndOptions m_options;
    TlsLibrary m_tlsLibrary;
    soap m_context;   // its constructor initialises it with the default modes
    // Declared after m_context, so the context exists when the proxy is constructed on it.
    Proxy m_proxy;
    std::string m_serviceUser;
    std::string m_servicePassword;
    // Fault text of the most recent call; "" after a success or after a reply without Result.
    std::string m_lastFault;
    std::vector<Namespace> m_soap12Table;
    std::vector<Namespace> m_soap11Table;
    // True while the 1.1 table is installed.
    bool m_soap11 = false;
    bool m_tlsSetUp = false;
    boost::mutex m_mutex;
};
