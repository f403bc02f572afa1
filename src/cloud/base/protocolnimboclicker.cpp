/*
 * Implements the cloud protocol over one Credentials, Course and Session, converting strings
 * between std::string UTF-8 and QString and running most requests under a single recursive mutex.
 * A poll goes startSession, then startPolling, then stopPolling. startPolling gives the shared
 * current question a type from the vote mode and a fresh UUID, creates it, and may upload a JPEG
 * screenshot. Answers are fetched per thread: a collecting thread must call createVoteHttpRequest
 * before fetchVotes, which returns empty on any other thread. Registration calls skip the lock
 * when the course reports that the exchange shares nothing with other calls.
 */
#include "cloud/base/protocolnimboclicker.h"

#include "cloud/client/attachment.h"
#include "cloud/client/course.h"
#include "cloud/client/credentials.h"
#include "cloud/client/nimboquestion.h"
#include "cloud/client/session.h"
#include "core/pollingflags.h"
#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"
#include "votemodel/iscreenshot.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QThread>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
// A background registration send waits for the service on an exchange of its
// own: holding the lock across that wait would stall every caller behind it,
// the main window's among them.
using RegistrationLock = std::unique_lock<std::recursive_mutex>;

// Vote modes read from SessionsParameters. Only these two change the question type; every other
// mode stays multiple choice.
constexpr int NumericMode = 103;
constexpr int ShortAnswerMode = 104;
// Question type codes set on the current question.
constexpr int MultipleChoiceType = 1;
constexpr int NumericType = 2;
constexpr int ShortAnswerType = 3;

// Passing the size keeps any bytes after an embedded NUL.
QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// Text that is not JSON, or a JSON array, yields an empty object, so later lookups find nothing.
QJsonObject objectOf(const std::string &reply)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

// The registration replies carry the service's own code and description.
void readRegistrationErrors(const std::string &reply, ErrResp &err)
{
    const QJsonObject object = objectOf(reply);
    // A code alone is recorded but does not set bErr. Example: {"code": 5} sets appErrCode to 5
    // and leaves bErr as the request set it.
    if (object.contains(QStringLiteral("code")) && !object.value(QStringLiteral("code")).isNull())
        err.appErrCode = object.value(QStringLiteral("code")).toInt();
    // Only an error text marks the call as failed. A null value counts as absent.
    if (object.contains(QStringLiteral("error")) && !object.value(QStringLiteral("error")).isNull()) {
        err.appErrDesc = object.value(QStringLiteral("error")).toString();
        err.bErr = true;
    }
}
} // namespace

// Gives one collecting thread its own Session and NimboQuestion, so its fetches never go through
// the shared m_session.
struct ProtocolNimboClicker::VoteFetcher
{
    Session session;
    NimboQuestion question;
};

// Each resource is allocated raw here and deleted in the destructor. The header deletes copying,
// so no resource is freed twice.
ProtocolNimboClicker::ProtocolNimboClicker()
    : m_credentials(new Credentials)
    , m_course(new Course)
    , m_session(new Session)
    , m_currentQuestion(new NimboQuestion)
    , m_currentAttachment(new Attachment)
    , m_fetcherContext(std::make_unique<QObject>())
{
}

ProtocolNimboClicker::~ProtocolNimboClicker()
{
    // Destroying the context first removes the threads' finished handlers, so none of them calls
    // take() on the map while it is emptied below.
    m_fetcherContext.reset();
    // Deletes each fetcher still registered. A fetcher whose thread has already finished was
    // removed by its handler.
    for (VoteFetcher *fetcher : qAsConst(m_fetchers))
        delete fetcher;
    delete m_credentials;
    delete m_course;
    delete m_session;
    delete m_currentQuestion;
    delete m_currentAttachment;
}

// Reachability is checked by a server-response request with empty user and password. The error
// detail is discarded.
bool ProtocolNimboClicker::pingWS()
{
    Lock lock(m_mutex);
    ErrResp err;
    return m_credentials->requestServerResponse(QString(), QString(), nullptr, nullptr, err);
}

// No separate database check exists: the answer is the web service ping.
bool ProtocolNimboClicker::pingDB()
{
    return pingWS();
}

std::string ProtocolNimboClicker::login(const std::string &email, const std::string &password, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_credentials->requestLogin(fromUtf8(email), fromUtf8(password), nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::instructorAccountCreation(const std::string &institutionId,
                                                            const std::string &discipline,
                                                            const std::string &firstName,
                                                            const std::string &lastName, const std::string &email,
                                                            const std::string &password, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_credentials->requestAccountCreation(fromUtf8(institutionId), fromUtf8(discipline),
                                                        fromUtf8(firstName), fromUtf8(lastName), fromUtf8(email),
                                                        fromUtf8(password), nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::keepConnectionAlive(const std::string &email, const std::string &password,
                                                      ErrResp &err)
{
    Lock lock(m_mutex);
    // The request's own reply is dropped. Callers learn the outcome only through err.
    m_credentials->requestKeepConnectionAlive(fromUtf8(email), fromUtf8(password), nullptr, nullptr, err);
    return std::string();
}

QJsonArray ProtocolNimboClicker::getCourseDisciplines(ErrResp &err)
{
    Lock lock(m_mutex);
    return m_credentials->requestCourseDisciplines(QString(), QString(), nullptr, nullptr, err);
}

std::string ProtocolNimboClicker::getRegisteredForWebClickerId(const std::string &)
{
    Lock lock(m_mutex);
    return std::string();
}

std::string ProtocolNimboClicker::GetUnivMAC(const std::string &)
{
    Lock lock(m_mutex);
    return std::string();
}

std::string ProtocolNimboClicker::fetchCourseList(std::string &, std::string &)
{
    Lock lock(m_mutex);
    // Errors go into a local ErrResp, so a failure shows only in the returned reply text.
    ErrResp local;
    return toUtf8(m_course->requestAllCourses(m_credentials, nullptr, nullptr, local));
}

std::string ProtocolNimboClicker::fetchOneCourse(std::string &, std::string &, const std::string &courseId,
                                                 ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestOneCourse(m_credentials, fromUtf8(courseId), nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::fetchOneCourseRoster(std::string &, std::string &, const std::string &courseId,
                                                       bool asynchronous, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(
        m_course->requestOneCourseRoster(m_credentials, fromUtf8(courseId), nullptr, nullptr, asynchronous, err));
}

// Hands out the exchange without taking the lock.
AsynchHttpRequest *ProtocolNimboClicker::fetchCourseRosterHttpTransport()
{
    return m_course->exchange();
}

AsynchHttpRequest *ProtocolNimboClicker::fetchSessionHttpTransport()
{
    return m_session->exchange();
}

std::string ProtocolNimboClicker::requestDeleteNimboCourse(std::string &, std::string &,
                                                           const std::string &courseId, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestDeleteCourse(fromUtf8(courseId), m_credentials, nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::startSession(const WebServerCourse &course, std::string &, std::string &,
                                               const QUuid &sessionUuid, ErrResp &err)
{
    Lock lock(m_mutex);
    // Example: a reply {"id":"abc"} is returned whole. A reply {"id":7}, a body that is not JSON,
    // or any bErr set by the request gives an empty string.
    const std::string reply = toUtf8(m_session->setupNewSession(QString(), QString(), m_credentials, course.m_id,
                                                                sessionUuid, nullptr, err));
    // A refused or failed opening is no session: answering its text would
    // make every poll create questions outside any session.
    if (err.bErr || !objectOf(reply).value(QStringLiteral("id")).isString())
        return std::string();
    return reply;
}

std::string ProtocolNimboClicker::closeSession(const WebServerCourse &course, std::string &, std::string &,
                                               ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_session->endSession(QString(), QString(), m_credentials, course.m_id, nullptr, err));
}

// Takes no lock; both callers already hold m_mutex. Returns false and leaves the attachment
// unchanged when params, the screenshot source or the image is missing, or when encoding fails.
bool ProtocolNimboClicker::loadScreenshot(SessionsParameters *params)
{
    if (!params || !params->m_screenshot)
        return false;
    const QImage picture = params->m_screenshot->lastScreenshot();
    if (picture.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The upload declares image/jpeg, so the bytes must be JPEG.
    if (!picture.save(&buffer, "JPEG") || bytes.isEmpty())
        return false;
    m_currentAttachment->setContent(bytes);
    // The length is set from the same bytes, so content and declared length match.
    m_currentAttachment->setContentLength(bytes.size());
    return true;
}

std::string ProtocolNimboClicker::startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *params)
{
    Lock lock(m_mutex);
    // Multiple choice is the default. Example: m_voteMode 103 gives type 2 with m_numericPrecision
    // as the significance; 104 gives type 3 with m_alphaPrecision.
    m_currentQuestion->setQuestionType(MultipleChoiceType);
    if (params && params->m_voteMode == NumericMode) {
        m_currentQuestion->setQuestionType(NumericType);
        m_currentQuestion->setAnswerSignificant(static_cast<unsigned int>(params->m_numericPrecision));
    } else if (params && params->m_voteMode == ShortAnswerMode) {
        m_currentQuestion->setQuestionType(ShortAnswerType);
        m_currentQuestion->setAnswerSignificant(static_cast<unsigned int>(params->m_alphaPrecision));
    }
    // Each poll gets a fresh question ID. It is copied into params so the caller can tag its
    // session with it and later fetch answers by it.
    const QUuid questionId = QUuid::createUuid();
    m_currentQuestion->setQuestionId(questionId);
    if (params)
        params->m_nimboQuestionId = questionId;
    // The screenshot is encoded before the question is sent but uploaded only after creation
    // reports no error. The upload's reply then replaces the creation's reply.
    const bool withPicture = loadScreenshot(params);
    ErrResp local;
    std::string reply =
        toUtf8(m_session->createQuestion(QString(), QString(), m_credentials, m_currentQuestion, nullptr, local));
    if (withPicture && !local.bErr)
        reply = toUtf8(m_session->uploadAttachment(QString(), QString(), m_credentials, m_currentQuestion,
                                                   m_currentAttachment, nullptr, local));
    return reply;
}

std::string ProtocolNimboClicker::sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *params)
{
    Lock lock(m_mutex);
    // Nothing is sent without a fresh image. The upload targets whichever question startPolling
    // last created.
    if (!loadScreenshot(params))
        return std::string();
    ErrResp local;
    return toUtf8(m_session->uploadAttachment(QString(), QString(), m_credentials, m_currentQuestion,
                                              m_currentAttachment, nullptr, local));
}

std::string ProtocolNimboClicker::stopPolling(SessionsParameters *)
{
    Lock lock(m_mutex);
    ErrResp local;
    // Ends the shared current question, the one the last startPolling created.
    return toUtf8(m_session->endQuestion(QString(), QString(), m_credentials, m_currentQuestion, nullptr, local));
}

// A parsable UUID in id wins. Example: an empty id gives a null QUuid, so the current question's
// ID is used instead.
QUuid ProtocolNimboClicker::questionFor(const std::string &id) const
{
    const QUuid named(fromUtf8(id));
    return named.isNull() ? m_currentQuestion->getQuestionId() : named;
}

// Null when createVoteHttpRequest has not run on this thread, or when this thread's finished
// handler has already removed its entry.
ProtocolNimboClicker::VoteFetcher *ProtocolNimboClicker::fetcherOfThisThread()
{
    return m_fetchers.value(QThread::currentThread(), nullptr);
}

bool ProtocolNimboClicker::createVoteHttpRequest(const std::string &id)
{
    Lock lock(m_mutex);
    QThread *thread = QThread::currentThread();
    // Replaces any earlier fetcher of this thread. take() on a missing key yields null, and
    // deleting null does nothing.
    delete m_fetchers.take(thread);
    auto *fetcher = new VoteFetcher;
    fetcher->question.setQuestionId(questionFor(id));
    ErrResp local;
    // Errors from preparing the request are dropped; the method returns true in every case.
    fetcher->session.createVoteRequest(QString(), QString(), m_credentials, &fetcher->question, nullptr, local);
    m_fetchers.insert(thread, fetcher);
    // The fetcher's exchange belongs to its thread: release it there when the thread ends.
    QObject::connect(thread, &QThread::finished, m_fetcherContext.get(), [this, thread] {
        // The finished handler runs on the finishing thread itself (direct connection), so it must
        // take the lock on its own.
        Lock inner(m_mutex);
        // Each call on one thread adds another handler. After the first one takes the entry, the
        // rest find nothing and delete null.
        delete m_fetchers.take(thread);
    }, Qt::DirectConnection);
    return true;
}

std::string ProtocolNimboClicker::fetchVotes(const std::string &id, std::string &, std::string &)
{
    Lock lock(m_mutex);
    VoteFetcher *fetcher = fetcherOfThisThread();
    // A thread that never prepared its request gets an empty reply rather than a shared exchange.
    if (!fetcher)
        return std::string();
    const QUuid named(fromUtf8(id));
    // A named question retargets this thread's fetcher. An empty or unparsable id keeps the
    // question it was set up with.
    if (!named.isNull())
        fetcher->question.setQuestionId(named);
    ErrResp local;
    const QString reply =
        fetcher->session.getQuestionResults(QString(), QString(), m_credentials, &fetcher->question, nullptr, local);
    // Each fetch overwrites the shared success flag, so the flag reflects the latest fetch by any
    // thread.
    bGlobalCollectNimboVoteSuccess = !local.bErr;
    return toUtf8(reply);
}

std::string ProtocolNimboClicker::registerInstructorMAC(RegisterInstrParameters *, std::string &, std::string &)
{
    Lock lock(m_mutex);
    return std::string();
}

std::string ProtocolNimboClicker::deleteCourse(std::string &, std::string &, std::string &, bool &)
{
    Lock lock(m_mutex);
    return std::string();
}

std::string ProtocolNimboClicker::renameCourse(std::string &, std::string &, std::string &, std::string &)
{
    Lock lock(m_mutex);
    return std::string();
}

std::string ProtocolNimboClicker::createCourse(WebServerCourse &course, ErrResp &err)
{
    Lock lock(m_mutex);
    // Every course field is copied into the shared m_course before sending, and m_course keeps
    // these values after the call.
    m_course->setCourseId(course.m_id);
    m_course->setInstitutionId(course.m_institutionId);
    m_course->setInstitutionName(course.m_institutionName);
    m_course->setCourseName(course.m_courseName);
    m_course->setCourseIdString(course.m_courseId);
    m_course->setTerm(course.m_term);
    m_course->setDiscipline(course.m_discipline);
    m_course->startDate = static_cast<double>(course.m_startDate);
    m_course->endDate = static_cast<double>(course.m_endDate);
    // Seven meeting-time entries, indexes 0 to 6, each converted to double.
    for (int day = 0; day < 7; ++day)
        m_course->meetingTimes[day] = static_cast<double>(course.m_meetingTimes[static_cast<size_t>(day)]);
    // The display mode is always the default, whatever the course holds.
    m_course->setBaseDisplayMode(Course::baseDisplay_Default);
    m_course->setBaseFrequency(course.m_baseFrequencyCode1, course.m_baseFrequencyCode2);
    m_course->setDoScreenCapture(course.m_doScreenCapture);
    m_course->setSendScreenCapture(course.m_sendScreenCapture);
    m_course->setScreenshotVisibility(course.m_screenshotVisibility);
    const std::string reply = toUtf8(m_course->requestCourseCreation(m_course, m_credentials, nullptr, nullptr, err));
    // A new course (null ID) takes whatever ID m_course holds after the request. A course that
    // already has an ID keeps it.
    if (course.m_id.isNull())
        course.m_id = m_course->getCourseId();
    return reply;
}

std::string ProtocolNimboClicker::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err)
{
    Lock lock(m_mutex);
    const std::string reply = toUtf8(m_course->requestAutoComplete(text, m_credentials, nullptr, nullptr, err));
    result = objectOf(reply);
    // Unlike the registration replies, code and error go into errCode and errStr and do not set
    // bErr.
    if (result.contains(QStringLiteral("code")) && !result.value(QStringLiteral("code")).isNull())
        err.errCode = result.value(QStringLiteral("code")).toInt();
    if (result.contains(QStringLiteral("error")) && !result.value(QStringLiteral("error")).isNull())
        err.errStr = result.value(QStringLiteral("error")).toString();
    return reply;
}

std::string ProtocolNimboClicker::getInstructorProfile(QJsonObject &profile, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestGetInstructorProfile(profile, m_credentials, nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::setInstructorProfile(QJsonObject &profile, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestUpdateInstructorProfile(profile, m_credentials, nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::passwordReset(QJsonObject &request, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestPasswordReset(request, m_credentials, nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::updatePassword(QJsonObject &request, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_course->requestUpdatePassword(request, m_credentials, nullptr, nullptr, err));
}

std::string ProtocolNimboClicker::sendCorrectAnswer(const QString &, const VoteSessionID &, QUuid otherSessionMarker,
                                                    NimboQuestion *question, bool)
{
    // Sends the given question's update tagged with otherSessionMarker. Errors go to a local
    // ErrResp, so only the reply text shows a failure.
    Lock lock(m_mutex);
    ErrResp local;
    return toUtf8(
        m_session->updateQuestion(QString(), QString(), m_credentials, otherSessionMarker, question, nullptr, local));
}

std::string ProtocolNimboClicker::sendDeleteQuestion(NimboQuestion *question, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_session->deleteQuestion(QString(), QString(), m_credentials, question, nullptr, err));
}

std::string ProtocolNimboClicker::sendDeleteSession(QUuid sessionUuid, ErrResp &err)
{
    Lock lock(m_mutex);
    return toUtf8(m_session->deleteSession(QString(), QString(), m_credentials, QUuid(), sessionUuid, nullptr, err));
}

std::unique_lock<std::recursive_mutex> ProtocolNimboClicker::registrationLock(bool newTransport, bool asynchronous)
{
    // Starts unowned and is locked only when the course says this call shares something with
    // others. Moving the unique_lock out hands its ownership to the caller, whose lock object
    // releases it when the call ends.
    RegistrationLock lock(m_mutex, std::defer_lock);
    if (!m_course->sharesNothing(newTransport, asynchronous))
        lock.lock();
    return lock;
}

std::string ProtocolNimboClicker::createInstructorRegistrationRecord(const QJsonObject &record, const QString &,
                                                                     bool wait, ErrResp &err, bool newTransport)
{
    // wait false means asynchronous, so !wait is used both to choose the lock and as the request's
    // asynchronous flag.
    const RegistrationLock lock = registrationLock(newTransport, !wait);
    const std::string reply = toUtf8(m_course->requestInstructorRegistrationCreation(
        record, m_credentials, nullptr, nullptr, !wait, err, newTransport));
    // The service's code and error are read from the reply on top of any transport error already
    // in err.
    readRegistrationErrors(reply, err);
    return reply;
}

std::string ProtocolNimboClicker::updateInstructorRegistrationRecord(const QJsonObject &record, const QString &,
                                                                     bool wait, ErrResp &err, bool newTransport)
{
    const RegistrationLock lock = registrationLock(newTransport, !wait);
    const std::string reply = toUtf8(m_course->requestInstructorRegistrationUpdate(
        record, m_credentials, nullptr, nullptr, !wait, err, newTransport));
    readRegistrationErrors(reply, err);
    return reply;
}

std::string ProtocolNimboClicker::getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                                      bool newTransport)
{
    // The server-time query always counts as synchronous when the lock is chosen, even though
    // !wait is passed to the request.
    const RegistrationLock lock = registrationLock(newTransport, false);
    return toUtf8(m_course->requestGetInstructorRegistrationServerTime(result, m_credentials, nullptr, nullptr, !wait,
                                                                       err, newTransport));
}
