// The requests of a Course that concern the instructor rather than one
// course: institution search, password, profile and the registration service.
#include "cloud/client/course.h"

#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/serverpath.h"
#include "cloud/client/type.h"

#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

const QString Course::AutoComplete = QStringLiteral("/search");
const QString Course::PasswordReset = QStringLiteral("/account/password/reset");
const QString Course::Password = QStringLiteral("/password");
const QString Course::Profile = QStringLiteral("/profile");
const QString Course::InstructorRegistrationCreateRecord =
    QStringLiteral("/v1/instructor/registration/application/insert");
const QString Course::InstructorRegistrationUpdateRecord =
    QStringLiteral("/v1/instructor/registration/application/update");
const QString Course::InstructorRegistrationServerTime = QStringLiteral("/v1/instructor/registration/server/time");

QString Course::requestAutoComplete(QString text, Credentials *credentials, IDelayAnimation *animation,
                                    Callback *callback, ErrResp &err)
{
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("institute")}, {QStringLiteral("value"), text}};
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE_ON_SEARCH() + AutoComplete)};
    const Type type;
    return m_asynchHttpReq->httpPostRequest(request, credentials, &body, callback, type, animation, false, err,
                                            false, nullptr);
}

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

AsynchHttpRequest *Course::registrationExchangeFor(bool separateExchange)
{
    if (!separateExchange)
        return m_asynchHttpReq;
    AsynchHttpRequest::release(m_registrationAsynchHttpReq);
    m_registrationAsynchHttpReq = new AsynchHttpRequest;
    return m_registrationAsynchHttpReq;
}

void Course::dropPassingExchange(bool separateExchange, bool asynchronous)
{
    // An exchange made for a waited call on another thread than the course's
    // own (a background send) goes with that call, on the thread that made it.
    // Left for a later call on some other thread to release, it would be
    // deleted there while its own thread may be ending, or already gone.
    if (!separateExchange || asynchronous || !m_registrationAsynchHttpReq)
        return;
    if (thread() == QThread::currentThread() || m_registrationAsynchHttpReq->thread() != QThread::currentThread())
        return;
    AsynchHttpRequest::release(m_registrationAsynchHttpReq);
    m_registrationAsynchHttpReq = nullptr;
}

QString Course::requestInstructorRegistrationCreation(const QJsonObject &record, Credentials *credentials,
                                                      IDelayAnimation *animation, Callback *callback,
                                                      bool asynchronous, ErrResp &err, bool separateExchange)
{
    const QJsonObject body = record;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationCreateRecord)};
    const Type type;
    const QString reply = registrationExchangeFor(separateExchange)
        ->httpPutRequestForInstructorRegistration(request, credentials, &body, callback, type, animation, false, err,
                                                  asynchronous, nullptr);
    dropPassingExchange(separateExchange, asynchronous);
    return reply;
}

QString Course::requestInstructorRegistrationUpdate(const QJsonObject &record, Credentials *credentials,
                                                    IDelayAnimation *animation, Callback *callback,
                                                    bool asynchronous, ErrResp &err, bool separateExchange)
{
    const QJsonObject body = record;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationUpdateRecord)};
    const Type type;
    const QString reply = registrationExchangeFor(separateExchange)
        ->httpPostRequestForInstructorRegistration(request, credentials, &body, callback, type, animation, false,
                                                   err, asynchronous, nullptr);
    dropPassingExchange(separateExchange, asynchronous);
    return reply;
}

QString Course::requestGetInstructorRegistrationServerTime(QJsonObject &, Credentials *credentials,
                                                           IDelayAnimation *animation, Callback *callback, bool,
                                                           ErrResp &err, bool separateExchange)
{
    const QJsonObject body;
    const QNetworkRequest request{
        QUrl(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION() + InstructorRegistrationServerTime)};
    const Type type;
    const QString reply = registrationExchangeFor(separateExchange)
        ->httpGetRequestForInstructorRegistration(request, credentials, &body, callback, type, animation, false, err,
                                                  false, nullptr);
    dropPassingExchange(separateExchange, false);
    return reply;
}
