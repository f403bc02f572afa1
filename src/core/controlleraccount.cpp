// The Controller's cloud account, profile, registration and question operations.
#include "core/controller.h"

#include "platform/loghandlers.h"
#include "core/tallyointerface.h"

#include <QJsonDocument>
#include <mutex>
#include <QJsonValue>

namespace {

// The JSON document of a reply, or nothing when the reply is not JSON.
bool parseReply(const QString &reply, QJsonDocument &document)
{
    // The parse error, not document.isNull(), decides the result, so the caller learns whether the
    // bytes were JSON at all.
    QJsonParseError error;
    document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

// An "error" key set to JSON null counts as no error, so a reply such as {"error": null, "userid":
// 5} passes as a success.
bool hasErrorObject(const QJsonObject &object)
{
    return object.contains(QStringLiteral("error")) && !object.value(QStringLiteral("error")).isNull();
}

} // namespace

// Resets m_errorCode and m_errorDesc at every call, so they only ever describe this reply. Returns
// true only when the reply is empty or is JSON without a non-null "error", and resp.bErr is unset.
// Example: {"error":{"code":401,"desc":"Denied"}} sets m_errorCode to 401 and m_errorDesc to
// "Denied", and returns false.
bool Controller::parseErrorResponse(QString reply, const ErrResp &resp)
{
    m_errorCode = 0;
    m_errorDesc.clear();
    QJsonDocument document;
    // An HTML error page or the "Network error" text is a failed call too;
    // only an empty reply may stand for a bare success.
    if (!reply.isEmpty() && !parseReply(reply, document)) {
        TYO7_DEBUG() << "Reply is not JSON";
        return false;
    }
    // For an empty reply, or JSON whose top level is an array, document.object() is an empty
    // object, so no error is found and only resp.bErr decides.
    const QJsonObject object = document.object();
    bool result = true;
    if (hasErrorObject(object)) {
        const QJsonObject error = object.value(QStringLiteral("error")).toObject();
        // A missing or null code leaves m_errorCode at 0, and a code that is not a number also
        // gives 0 through toInt().
        const QJsonValue code = error.value(QStringLiteral("code"));
        if (!code.isUndefined() && !code.isNull())
            m_errorCode = code.toInt();
        const QJsonValue desc = error.value(QStringLiteral("desc"));
        if (!desc.isUndefined() && !desc.isNull())
            m_errorDesc = desc.toString();
        TYO7_DEBUG() << "Error code:" << m_errorCode << "description:" << m_errorDesc;
        result = false;
    }
    return result && !resp.bErr;
}

// The stored credentials survive only when the login reply proves a signed-in user: resp.bErr is
// unset and the reply is a JSON object with no non-null "error" and with a "userid" member.
// Anything else, including an empty reply, clears them.
void Controller::clearLoginIfFailed(const QString &reply, const ErrResp &resp)
{
    QJsonDocument document;
    const bool parsed = parseReply(reply, document);
    const QJsonObject object = document.object();
    const bool signedIn = !resp.bErr && parsed && document.isObject() && !hasErrorObject(object)
                          && object.contains(QStringLiteral("userid"));
    if (!signedIn)
        clearCloudLogin();
}

void Controller::clearCloudLogin()
{
    // Overwrite before letting go, so the password does not linger in freed memory.
    m_loginPassword.fill(QChar(0));
    m_loginPassword.clear();
    m_loginEmail.clear();
}

// The email and password are stored before any base is asked, and clearLoginIfFailed takes them
// back when the reply does not confirm a sign-in.
QString Controller::login(const QString &email, const QString &password, ErrResp &resp)
{
    m_loginEmail = email;
    m_loginPassword = password;
    if (nimboBases.isEmpty())
        return QString();
    QString reply;
    // Every cloud base is asked in turn, and only the last base's reply is kept and checked. All
    // the bases write into the same resp.
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->login(email, password, resp);
    clearLoginIfFailed(reply, resp);
    return reply;
}

// Like the other pass-through calls below, it asks every cloud base and returns the last one's
// result in nimboBases order. With no cloud base the result is empty.
QJsonArray Controller::getCourseDisciplines(ErrResp &resp)
{
    QJsonArray disciplines;
    for (TallyoInterface *base : qAsConst(nimboBases))
        disciplines = base->getCourseDisciplines(resp);
    return disciplines;
}

QString Controller::instructorAccountCreation(const QUuid &institutionId, const QString &discipline,
                                              const QString &firstName, const QString &lastName,
                                              const QString &email, const QString &password, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->instructorAccountCreation(institutionId, discipline, firstName, lastName, email, password,
                                                resp);
    return reply;
}

QString Controller::createWebCourse(WebServerCourse &course, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->createWebCourse(course, resp);
    return reply;
}

// found reflects only the last base, and stays false with no cloud base. All the bases share
// result, so one may overwrite what an earlier base put there.
bool Controller::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp)
{
    bool found = false;
    for (TallyoInterface *base : qAsConst(nimboBases))
        found = base->searchInstitutions(result, text, resp);
    return found;
}

QString Controller::getInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->getInstructorProfile(profile, resp);
    return reply;
}

QString Controller::setInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->setInstructorProfile(profile, resp);
    return reply;
}

QString Controller::passwordReset(QJsonObject &request, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->passwordReset(request, resp);
    return reply;
}

QString Controller::updatePassword(QJsonObject &request, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->updatePassword(request, resp);
    return reply;
}

// Unlike its neighbours this call takes no ErrResp, so a failure can show only in the returned
// reply text.
QString Controller::sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                      QUuid sessionUuid, NimboQuestion *question, bool flag)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->sendCorrectAnswer(answer, questionNumber, sessionUuid, question, flag);
    return reply;
}

QString Controller::sendDeleteQuestion(NimboQuestion *question, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->sendDeleteQuestion(question, resp);
    return reply;
}

QString Controller::sendDeleteSession(QUuid sessionUuid, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->sendDeleteSession(sessionUuid, resp);
    return reply;
}

// Copies the map while holding m_nimboBasesMutex and releases the lock on return. Callers then
// loop over the copy while a base works, without holding the lock. The copy holds the same base
// pointers.
Controller::BaseMap Controller::nimboBasesSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_nimboBasesMutex);
    return nimboBases;
}

QString Controller::createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                                       ErrResp &resp, bool secondFlag)
{
    QString reply;
    // The registration calls walk a locked snapshot rather than nimboBases itself, so a change to
    // the map made under the mutex during the loop does not affect this loop.
    const BaseMap bases = nimboBasesSnapshot();
    for (TallyoInterface *base : bases)
        reply = base->createInstructorRegistrationRecord(record, text, flag, resp, secondFlag);
    return reply;
}

QString Controller::updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                                       ErrResp &resp, bool secondFlag)
{
    QString reply;
    const BaseMap bases = nimboBasesSnapshot();
    for (TallyoInterface *base : bases)
        reply = base->updateInstructorRegistrationRecord(record, text, flag, resp, secondFlag);
    return reply;
}

QString Controller::getInstructorRegistrationServerTime(QJsonObject &result, bool flag, ErrResp &resp,
                                                        bool secondFlag)
{
    QString reply;
    const BaseMap bases = nimboBasesSnapshot();
    for (TallyoInterface *base : bases)
        reply = base->getInstructorRegistrationServerTime(result, flag, resp, secondFlag);
    return reply;
}
