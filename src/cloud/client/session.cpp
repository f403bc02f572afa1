/*
 * Sends session and question requests to the cloud REST API, each as one call on an
 * AsynchHttpRequest, and returns the raw reply text. setupNewSession stores the server's session
 * id in m_id. endSession and createQuestion then use m_id, and updateQuestion uses it unless a
 * marker is passed. Answer fetches go through a second exchange that createVoteRequest must create
 * first; without it, getQuestionResults returns empty. Every call returns an empty string and
 * sends nothing when a required id or object is missing.
 */
#include "cloud/client/session.h"

#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/attachment.h"
#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/nimboquestion.h"
#include "cloud/client/serverpath.h"
#include "cloud/client/type.h"
#include "platform/loghandlers.h"
#include "settings/offsetfromutc.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrl>

// Each path is appended to a versioned ServerPath base and then usually followed by an id;
// QuestionPath and QuestionCreate hold the same text.
const QString Session::SessionPath = QStringLiteral("/session/");
const QString Session::CourseSessionCreate = QStringLiteral("/session/course/create/");
const QString Session::EndSession = QStringLiteral("/session/end/");
const QString Session::DeleteSession = QStringLiteral("/session/delete/");
const QString Session::QuestionPath = QStringLiteral("/question/");
const QString Session::QuestionCreate = QStringLiteral("/question/");
const QString Session::QuestionUpdate = QStringLiteral("/question/update/");
const QString Session::EndQuestion = QStringLiteral("/question/end/");
const QString Session::DeleteQuestion = QStringLiteral("/question/delete/");
const QString Session::AttachmentPath = QStringLiteral("/attachment/");

namespace {
// The id text has no braces, so it can go straight into URL paths, query values and JSON fields.
QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Tolerant mode makes QUrl correct some malformed characters instead of rejecting the whole URL.
QNetworkRequest requestFor(const QString &url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

// Text that is not valid JSON, or not a JSON object, gives an empty object, so later lookups just
// find nothing.
QJsonObject replyObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

Session::Session(QObject *parent)
    : QObject(parent)
    , m_asynchHttpReq(new AsynchHttpRequest)
{
}

// The two exchanges are disposed of differently: the main one is deleted directly, and the
// answer-fetch one goes through AsynchHttpRequest::release.
Session::~Session()
{
    delete m_asynchHttpReq;
    AsynchHttpRequest::release(m_voteAsynchHttpReq);
}

// Percent-encoding keeps the offset intact in the query; for example "+05:30" becomes
// "%2B05%3A30", because an unencoded '+' would be read as a space.
QString Session::encodedOffset(const QString &offset)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(offset));
}

// Logs only when the reply is a JSON object with a non-null "id"; any other reply is silently
// skipped.
void Session::logReplyId(const QString &reply) const
{
    const QJsonValue id = replyObject(reply).value(QStringLiteral("id"));
    if (!id.isUndefined() && !id.isNull())
        TYO7_DEBUG() << "id" << id.toVariant().toString();
}

// The session UUID is made here and goes in the path, but m_id is taken from the reply's "id". The
// URL is ServerPath's V2 base + "/session/course/create/" + new id + "?courseId=" + course +
// "&utcOffset=" + encoded offset. The two leading strings are ignored.
QString Session::setupNewSession(QString, QString, Credentials *credentials, QUuid courseId,
                                 const QUuid &sessionUuid, EmptyCallback *callback, ErrResp &err)
{
    const QUuid newSession = QUuid::createUuid();
    if (!sessionUuid.isNull())
        TYO7_DEBUG() << "new cloud session" << uuidText(newSession);
    const QString offset = encodedOffset(OffsetFromUtc::getHourMinuteStringOfOffsetFromUtc());
    const QString url = ServerPath::GET_HTTP_BASE_V2() + CourseSessionCreate + uuidText(newSession)
                        + QStringLiteral("?courseId=") + uuidText(courseId) + QStringLiteral("&utcOffset=") + offset;
    // A reply without "id" must not leave the ended session's ID in place
    // for the next question.
    m_id = QUuid();
    const QJsonObject body;
    const Type type;
    const QString result = m_asynchHttpReq->httpGetRequest(requestFor(url), credentials, &body, callback, type,
                                                           nullptr, false, err, false, nullptr);
    const QJsonObject reply = replyObject(result);
    const QJsonValue id = reply.value(QStringLiteral("id"));
    // A reply id that is not a UUID string gives a null m_id, which makes the later session calls
    // send nothing.
    if (!id.isUndefined() && !id.isNull())
        m_id = QUuid(id.toString());
    const QJsonValue error = reply.value(QStringLiteral("error"));
    if (!error.isUndefined() && !error.isNull()) {
        const QJsonObject errorObject = error.toObject();
        const QJsonValue code = errorObject.value(QStringLiteral("code"));
        if (!code.isUndefined() && !code.isNull()) {
            // Only whole JSON numbers are kept: code 404 gives 404, while 4.5 or the string "404"
            // gives 0. If "code" is absent, appErrCode is left untouched.
            const double number = code.toDouble();
            err.appErrCode = (code.isDouble() && number == static_cast<int>(number)) ? static_cast<int>(number) : 0;
        }
        const QJsonValue desc = errorObject.value(QStringLiteral("desc"));
        if (!desc.isUndefined() && !desc.isNull())
            err.appErrDesc = desc.toString();
    }
    return result;
}

// Ends the session that setupNewSession recorded, as a PUT with {"id": m_id}. The UUID argument is
// ignored, and a null m_id returns empty without a request.
QString Session::endSession(QString, QString, Credentials *credentials, QUuid, EmptyCallback *callback,
                            ErrResp &err)
{
    if (m_id.isNull())
        return QString();
    const QJsonObject body{{QStringLiteral("id"), uuidText(m_id)}};
    const Type type;
    const QString result =
        m_asynchHttpReq->httpPutRequest(requestFor(ServerPath::GET_HTTP_BASE() + EndSession + uuidText(m_id)),
                                        credentials, &body, callback, type, nullptr, false, err, false, nullptr);
    logReplyId(result);
    return result;
}

// Deletes the session named by the argument, not m_id, so ended or earlier sessions can be
// removed. It uses CloudTimeouts::deleteMs as the request's timeout.
QString Session::deleteSession(QString, QString, Credentials *credentials, QUuid, const QUuid &session,
                               EmptyCallback *callback, ErrResp &err)
{
    if (session.isNull())
        return QString();
    const QJsonObject body;
    const Type type;
    const QString result = m_asynchHttpReq->httpDeleteRequest(
        requestFor(ServerPath::GET_HTTP_BASE() + DeleteSession + uuidText(session)), credentials, &body, callback,
        type, nullptr, false, err, false, nullptr, static_cast<unsigned int>(CloudTimeouts::deleteMs()));
    logReplyId(result);
    return result;
}

// Creates the question with a PUT to the question's own id, tied to m_id, so setupNewSession must
// have run first. The body always starts with no correct answers, no scoring and no attachments.
QString Session::createQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                                EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull())
        return QString();
    const int questionType = question->getQuestionType();
    QJsonObject body{{QStringLiteral("sessionId"), uuidText(m_id)},
                     {QStringLiteral("questionType"), questionType},
                     {QStringLiteral("correctAnswerOther"), false},
                     {QStringLiteral("correctAnswerData"), QJsonArray()},
                     {QStringLiteral("answerScoring"), QJsonArray()},
                     {QStringLiteral("attachments"), QJsonArray()},
                     {QStringLiteral("dateAdded"), static_cast<double>(QDateTime::currentMSecsSinceEpoch())}};
    // Only numeric (2) and short-answer (3) questions carry an answer length limit and significant
    // figures; for example type 2 gets NUAnswerLengthLimit. Type 1 sends neither field.
    if (questionType == 2 || questionType == 3) {
        body.insert(QStringLiteral("answerLengthLimit"), questionType == 2 ? NUAnswerLengthLimit : SAAnswerLengthLimit);
        // The value is cast to double because QJsonValue has no unsigned int constructor.
        body.insert(QStringLiteral("answerSignificant"), static_cast<double>(question->getAnswerSignificant()));
    }
    const Type type;
    const QString result = m_asynchHttpReq->httpPutRequest(
        requestFor(ServerPath::GET_HTTP_BASE() + QuestionCreate + uuidText(question->getQuestionId())), credentials,
        &body, callback, type, nullptr, false, err, false, nullptr);
    logReplyId(result);
    return result;
}

QString Session::updateQuestion(QString, QString, Credentials *credentials, QUuid otherSessionMarker,
                                NimboQuestion *question, EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull())
        return QString();
    // A null marker selects the current session from m_id; any non-null marker selects the session
    // stored in the question instead.
    const QUuid sessionId = otherSessionMarker.isNull() ? m_id : question->getSessionId();
    QJsonArray correct;
    for (const QString &answer : question->getCorrectAnswers())
        correct.append(answer);
    const QJsonObject body{{QStringLiteral("sessionId"), uuidText(sessionId)},
                           {QStringLiteral("questionNumber"), question->getQuestionNumber()},
                           {QStringLiteral("questionType"), question->getQuestionType()},
                           {QStringLiteral("correctAnswerOther"), question->getCorrectAnswerOther()},
                           {QStringLiteral("correctAnswerData"), correct},
                           {QStringLiteral("answerScoring"), QJsonArray()}};
    const Type type;
    // Updates go as a POST to the update path, whereas creation and ending use PUT.
    const QString result = m_asynchHttpReq->httpPostRequest(
        requestFor(ServerPath::GET_HTTP_BASE() + QuestionUpdate + uuidText(question->getQuestionId())), credentials,
        &body, callback, type, nullptr, false, err, false, nullptr);
    logReplyId(result);
    return result;
}

// Ends the question with a PUT whose body repeats the id from the path. Unlike the calls around
// it, this one does not log the reply.
QString Session::endQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                             EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull())
        return QString();
    const QString id = uuidText(question->getQuestionId());
    const QJsonObject body{{QStringLiteral("id"), id}};
    const Type type;
    return m_asynchHttpReq->httpPutRequest(requestFor(ServerPath::GET_HTTP_BASE() + EndQuestion + id), credentials,
                                           &body, callback, type, nullptr, false, err, false, nullptr);
}

// Uses the same delete timeout as deleteSession; the reply text is returned unlogged.
QString Session::deleteQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                                EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull())
        return QString();
    const QJsonObject body;
    const Type type;
    return m_asynchHttpReq->httpDeleteRequest(
        requestFor(ServerPath::GET_HTTP_BASE() + DeleteQuestion + uuidText(question->getQuestionId())), credentials,
        &body, callback, type, nullptr, false, err, false, nullptr,
        static_cast<unsigned int>(CloudTimeouts::deleteMs()));
}

// Each upload gets a fresh attachment UUID in the path and names its question in the query. The
// JPEG bytes from the attachment are passed alongside an empty JSON body.
QString Session::uploadAttachment(QString, QString, Credentials *credentials, NimboQuestion *question,
                                  Attachment *attachment, EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull() || !attachment)
        return QString();
    const QString url = ServerPath::GET_HTTP_BASE() + AttachmentPath + uuidText(QUuid::createUuid())
                        + QStringLiteral("?questionId=") + uuidText(question->getQuestionId());
    QNetworkRequest request = requestFor(url);
    request.setRawHeader("Content-Type", "image/jpeg");
    const QByteArray content = attachment->getContent();
    const QJsonObject body;
    const Type type;
    const QString result = m_asynchHttpReq->httpPutRequest(request, credentials, &body, callback, type, nullptr,
                                                           false, err, true, &content);
    logReplyId(result);
    return result;
}

// Builds ".../palvex/v1/question/answer?questionId=<id>" and sends it on the answer-fetch
// exchange, so that poll is kept apart from the main exchange's requests.
QString Session::getQuestionResults(QString, QString, Credentials *credentials, NimboQuestion *question,
                                    EmptyCallback *callback, ErrResp &err)
{
    if (!question || question->getQuestionId().isNull() || !m_voteAsynchHttpReq)
        return QString();
    const QString url = ServerPath::GET_HTTP_BASE() + QuestionPath + QStringLiteral("answer?questionId=")
                        + uuidText(question->getQuestionId());
    const QJsonObject body;
    const Type type;
    return m_voteAsynchHttpReq->httpGetRequest(requestFor(url), credentials, &body, callback, type, nullptr, false,
                                               err, false, nullptr);
}

// Releases any previous answer-fetch exchange before making a new one, so calling this again
// replaces it rather than adding a second. Every argument is ignored.
bool Session::createVoteRequest(QString, QString, Credentials *, NimboQuestion *, EmptyCallback *, ErrResp &)
{
    // An exception is caught and logged, and the function still returns true.
    try {
        AsynchHttpRequest::release(m_voteAsynchHttpReq);
        m_voteAsynchHttpReq = new AsynchHttpRequest;
    } catch (...) {
        TYO7_DEBUG() << "answer-fetch exchange could not be made";
    }
    return true;
}
