// The requests of a Course that concern the instructor rather than one
// course: institution search, password, profile and the registration service.
#include "cloud/client/course.h"

#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/serverpath.h"
#include "cloud/client/type.h"

#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

// Paths appended to the base URL that ServerPath returns for each service: the institution search
// goes to the search base, the password paths to the plain account base, and the profile path to a
// versioned base that differs between reading and updating.
const QString Course::AutoComplete = QStringLiteral("/search");
const QString Course::PasswordReset = QStringLiteral("/account/password/reset");
const QString Course::Password = QStringLiteral("/password");
const QString Course::Profile = QStringLiteral("/profile");
// The registration paths carry their own version segment and are appended to the registration
// service's base, never to the account base.
const QString Course::InstructorRegistrationCreateRecord =
    QStringLiteral("/v1/instructor/registration/application/insert");
const QString Course::InstructorRegistrationUpdateRecord =
    QStringLiteral("/v1/instructor/registration/application/update");
const QString Course::InstructorRegistrationServerTime = QStringLiteral("/v1/instructor/registration/server/time");

// Posts {"type":"institute","value":text} to the search service on the course exchange, signed
// with the given credentials. The false passed after err asks for a waited call, so the reply text
// is the return value; an empty text is sent as it is.
QString Course::requestAutoComplete(QString text, Credentials *credentials, IDelayAnimation *animation,
                                    Callback *callback, ErrResp &err)
{
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("institute")}, {QStringLiteral("value"), text}};
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_ON_SEARCH() + AutoComplete)};
    const Type type;
    return m_asynchHttpReq->httpPostRequest(request, credentials, &body, callback, type, animation, false, err,
                                            false, nullptr);
}

// Sends the caller's body unchanged as a waited PUT; this method adds no field to it.
QString Course::requestPasswordReset(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                     Callback *callback, ErrResp &err)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + PasswordReset)};
    const Type type;
    return m_asynchHttpReq->httpPutRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

QString Course::requestUpdatePassword(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                      Callback *callback, ErrResp &err)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + Password)};
    const Type type;
    return m_asynchHttpReq->httpPutRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

// Reads the profile from the V4 base, while the update below writes it through the V3 base; the
// body goes along with the GET as given.
QString Course::requestGetInstructorProfile(QJsonObject body, Credentials *credentials,
                                            IDelayAnimation *animation, Callback *callback, ErrResp &err)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_V4() + Profile)};
    const Type type;
    return m_asynchHttpReq->httpGetRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

QString Course::requestUpdateInstructorProfile(QJsonObject body, Credentials *credentials,
                                               IDelayAnimation *animation, Callback *callback, ErrResp &err)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_V3() + Profile)};
    const Type type;
    return m_asynchHttpReq->httpPutRequest(request, credentials, &body, callback, type, animation, false, err, false,
                                           nullptr);
}

// Example: separateExchange true and asynchronous false, called from a worker thread, gives true;
// the same call from the thread the course lives on gives false, and so does any asynchronous
// call.
bool Course::sharesNothing(bool separateExchange, bool asynchronous) const
{
    return separateExchange && !asynchronous && thread() != QThread::currentThread();
}

// Without separateExchange a registration call shares the course exchange. With it, the kept
// registration exchange is passed to release and replaced by a new one, so registrationExchange()
// returns the one made by the latest such call.
AsynchHttpRequest *Course::registrationExchangeFor(bool separateExchange)
{
    if (!separateExchange)
        return m_asynchHttpReq;
    AsynchHttpRequest::release(m_registrationAsynchHttpReq);
    m_registrationAsynchHttpReq = new AsynchHttpRequest;
    return m_registrationAsynchHttpReq;
}

QString Course::registrationCall(bool separateExchange, bool asynchronous,
                                 const std::function<QString(AsynchHttpRequest *)> &call)
{
    // Every other combination runs the call on the exchange chosen above, on the calling thread,
    // and returns its reply.
    if (!sharesNothing(separateExchange, asynchronous))
        return call(registrationExchangeFor(separateExchange));
    // A waited call on another thread (a background send) gets an exchange
    // that lives and dies with the call, on that thread: it touches nothing
    // another thread uses, so it needs no lock while it waits for the service.
    AsynchHttpRequest *own = new AsynchHttpRequest;
    // The call has finished before release, since this branch only runs for a call that waits for
    // its reply.
    const QString reply = call(own);
    AsynchHttpRequest::release(own);
    return reply;
}

// Sends a copy of the record as a PUT to the insert path. The lambda captures request, body, type
// and err by reference, which holds because registrationCall invokes it before this method
// returns.
QString Course::requestInstructorRegistrationCreation(const QJsonObject &record, Credentials *credentials,
                                                      IDelayAnimation *animation, Callback *callback,
                                                      bool asynchronous, ErrResp &err, bool separateExchange)
{
    const QJsonObject body = record;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationCreateRecord)};
    const Type type;
    return registrationCall(separateExchange, asynchronous, [&](AsynchHttpRequest *exchange) {
        return exchange->httpPutRequestForInstructorRegistration(request, credentials, &body, callback, type,
                                                                 animation, false, err, asynchronous, nullptr);
    });
}

// Same as creation, but the update goes out as a POST, not a PUT; the asynchronous flag reaches
// both registrationCall and the request, so the two agree on whether the call waits.
QString Course::requestInstructorRegistrationUpdate(const QJsonObject &record, Credentials *credentials,
                                                    IDelayAnimation *animation, Callback *callback,
                                                    bool asynchronous, ErrResp &err, bool separateExchange)
{
    const QJsonObject body = record;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationUpdateRecord)};
    const Type type;
    return registrationCall(separateExchange, asynchronous, [&](AsynchHttpRequest *exchange) {
        return exchange->httpPostRequestForInstructorRegistration(request, credentials, &body, callback, type,
                                                                  animation, false, err, asynchronous, nullptr);
    });
}

// The object argument and the asynchronous flag are ignored: false goes to registrationCall and to
// the request, so the reply text is always returned, and a separate exchange on another thread is
// one that lives only for the call. The body sent is an empty object.
QString Course::requestGetInstructorRegistrationServerTime(QJsonObject &, Credentials *credentials,
                                                           IDelayAnimation *animation, Callback *callback, bool,
                                                           ErrResp &err, bool separateExchange)
{
    const QJsonObject body;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationServerTime)};
    const Type type;
    return registrationCall(separateExchange, false, [&](AsynchHttpRequest *exchange) {
        return exchange->httpGetRequestForInstructorRegistration(request, credentials, &body, callback, type,
                                                                 animation, false, err, false, nullptr);
    });
}
