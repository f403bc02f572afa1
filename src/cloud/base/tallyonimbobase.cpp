/*
 * Runs cloud polls for a base. openSession keeps the server's session reply, and startVotes
 * creates the question and starts one thread per poll. That thread fetches answers every polling
 * cycle into its WebVotes collector until a few fetches after the poll stops. Collectors sit in a
 * map keyed by base question number under m_webVotesMutex. Each thread also holds its own
 * shared_ptr, so clearing the map never frees a collector in use. m_runningCollections counts live
 * threads. The destructor sets m_stopping, wakes any pause and joins every thread.
 */
#include "cloud/base/tallyonimbobase.h"

#include "cloud/base/inimboclickerapi.h"
#include "cloud/base/nimbobasemanagement.h"
#include "core/basemanagementeventsqt.h"
#include "core/inimbomanager.h"
#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/jsonkeys.h"
#include "votemodel/ivotesessionmutators.h"
#include "webvoting/stoppollingrequest.h"
#include "webvoting/webvotes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

// Zero means no override, in which case the constructor reads the polling cycle from settings.
std::atomic<unsigned long> TallyoNimboBase::s_pollingCycleMs{0};
// Added to a frequency scan's length before the free signal fires. restoreTimings sets it back to
// 1000.
std::atomic<int> TallyoNimboBase::s_frequenciesFreeExtraMs{1000};

namespace {
// Fetches still made after the poll is first seen stopping, so answers that arrive late are
// collected.
constexpr int FinalFetches = 2;
constexpr int MultipleChoiceType = 1;
constexpr int ShortAnswerType = 3;

QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// A missing or non-string member gives an empty string.
QString textMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}
} // namespace

TallyoNimboBase::TallyoNimboBase(BaseManagementEventsQt *events, INimboClickerAPI *api, INimboManager *manager,
                                 TallyoVariables *variables, QSplashScreen *splash, QObject *parent)
    : TallyoInterface(NimboBase, parent)
    , m_baseManagementEvents(events)
    , m_nimboClickerAPI(api)
    , m_nimboManager(manager)
    , m_variables(variables)
    , m_splash(splash)
    , m_baseManagement(std::make_unique<NimboBaseManagement>(events))
    , m_pollingCycleMs(s_pollingCycleMs ? s_pollingCycleMs.load() : clsGlobalSettingsXml::getNimboVotePollingCycle())
{
}

TallyoNimboBase::~TallyoNimboBase()
{
    // A thread still fetching would use this base and the facade after they are gone.
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        // Setting the flag under the mutex keeps a pausing thread from checking it and then
        // missing the notify.
        m_stopping = true;
    }
    m_stopCondition.notify_all();
    for (QThread *thread : qAsConst(m_collectThreads)) {
        // Each thread is joined before deletion, so its last use of this object ends before the
        // members go.
        thread->wait();
        delete thread;
    }
    m_collectThreads.clear();
    releaseCollectors();
}

void TallyoNimboBase::setTimings(unsigned long pollingCycleMs, int frequenciesFreeExtraMs)
{
    s_pollingCycleMs = pollingCycleMs;
    s_frequenciesFreeExtraMs = frequenciesFreeExtraMs;
}

void TallyoNimboBase::restoreTimings()
{
    setTimings(0, 1000);
}

int TallyoNimboBase::collectorCount() const
{
    std::lock_guard<std::mutex> lock(m_webVotesMutex);
    return m_webVotes.size();
}

int TallyoNimboBase::runningCollections() const
{
    return m_runningCollections.load();
}

void TallyoNimboBase::releaseCollectors()
{
    std::lock_guard<std::mutex> lock(m_webVotesMutex);
    // A thread still finishing keeps its own collector alive.
    m_webVotes.clear();
    // -1 marks no current question.
    m_questionKey = -1;
}

BaseSessionID TallyoNimboBase::openSession(const QString &courseName, const QString &courseId,
                                           const QUuid &sessionUuid, ErrResp &resp)
{
    if (!m_nimboManager || !m_nimboManager->getClickerNimboEnabled()) {
        TYO7_DEBUG() << "Course Not Enabled for WebClicker";
    } else {
        TYO7_DEBUG() << "Course Enabled";
        m_course.m_name = courseName;
        // A string that is not a UUID gives a null QUuid; that is how a course missing from the
        // server is detected.
        m_course.m_id = QUuid(courseId);
        if (m_course.m_id.isNull()) {
            TYO7_DEBUG() << "Course" << courseName << "is not a web course (not found in server)";
        } else {
            TYO7_DEBUG() << "Course Name" << courseName << "is a NIMBO course";
            TYO7_DEBUG() << "Course Id" << courseId << "is a NIMBO course Id";
            TYO7_DEBUG() << sessionUuid;
            const QString reply = utf8(m_nimboClickerAPI->startSession(m_course, sessionUuid, resp));
            TYO7_DEBUG() << "Response from the server" << reply;
            // Only a reply naming the session opens one: a failure text would
            // make every poll create questions outside any session.
            const QJsonValue id = QJsonDocument::fromJson(reply.toUtf8()).object().value(QStringLiteral("id"));
            m_sessionId = id.isString() ? reply : QString();
        }
    }
    // Runs after every open, dropping the map's collectors from any earlier session.
    releaseCollectors();
    return m_sessionId.toUtf8().toStdString();
}

void TallyoNimboBase::closeSession(ErrResp &resp)
{
    if (!m_sessionId.isEmpty()) {
        TYO7_DEBUG() << "ID Session" << m_sessionId;
        const std::string reply = m_nimboClickerAPI->closeSession(m_course, resp);
        TYO7_DEBUG() << "Response from the server" << utf8(reply);
    } else {
        TYO7_DEBUG() << "ID Session not present";
    }
    // Cleared whatever the server answered, so startVotes refuses until a session is opened again.
    m_questionKey = -1;
    m_sessionId.clear();
}

// Called only from startVotes. It deletes threads that have finished, so the list does not grow
// with each poll.
void TallyoNimboBase::pruneFinishedThreads()
{
    for (auto it = m_collectThreads.begin(); it != m_collectThreads.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = m_collectThreads.erase(it);
        } else {
            ++it;
        }
    }
}

bool TallyoNimboBase::startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params)
{
    // Requires an open session: an empty m_sessionId stops the poll before anything is sent.
    if (m_sessionId.isEmpty() || !session || !params) {
        TYO7_DEBUG() << "Session ID is has not been set";
        return false;
    }
    params->m_baseSessionID = m_sessionId;
    // Collectors are keyed by question number. A repeated number replaces the older collector in
    // the map, while the older thread keeps its own.
    m_questionKey = session->getBaseQuestionNumber(idx);
    auto collector = std::make_shared<WebVotes>(session);
    {
        std::lock_guard<std::mutex> lock(m_webVotesMutex);
        m_webVotes.insert(m_questionKey, collector);
    }
    // startPolling fills params->m_nimboQuestionId, which is read just below.
    const std::string reply = m_nimboClickerAPI->startPolling(session, idx, params);
    TYO7_DEBUG() << "Response from the server" << utf8(reply);
    session->setVoteStatus(IVoteSessionMutators::Running);
    session->setQuestionUuid(params->m_nimboQuestionId);

    pruneFinishedThreads();
    const int key = m_questionKey;
    // Captured by value, so the thread's copies do not follow later changes to m_questionKey or
    // m_sessionId.
    const QUuid questionId = params->m_nimboQuestionId;
    const std::string sessionId = m_sessionId.toUtf8().toStdString();
    // Counted before the thread starts, so a test or shutdown sees it at once.
    ++m_runningCollections;
    // Paired with the unregisterUsage at the end of collectVotes, which runs even when the loop
    // breaks early.
    session->registerUsage();
    QThread *thread = QThread::create([this, key, questionId, sessionId, session, collector] {
        collectVotes(key, questionId, sessionId, session, collector);
    });
    m_collectThreads << thread;
    thread->start();
    return true;
}

bool TallyoNimboBase::sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params)
{
    const std::string reply = m_nimboClickerAPI->sendScreenshot(session, idx, params);
    TYO7_DEBUG() << "Response from the server" << utf8(reply);
    return true;
}

bool TallyoNimboBase::stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *)
{
    // Hands the current session and question key to StopPollingRequest. The lambda, when run,
    // sends stopPolling through the facade.
    return StopPollingRequest::send(m_sessionId, m_questionKey, [this](SessionsParameters *params) {
        const std::string reply = m_nimboClickerAPI->stopPolling(params);
        TYO7_DEBUG() << "Response from the server" << utf8(reply);
    });
}

QString TallyoNimboBase::sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                           QUuid sessionUuid, NimboQuestion *question, bool flag)
{
    const QString reply = utf8(m_nimboClickerAPI->sendCorrectAnswer(answer, questionNumber, sessionUuid, question, flag));
    TYO7_DEBUG() << "Response from the server" << reply;
    return reply;
}

QString TallyoNimboBase::sendDeleteQuestion(NimboQuestion *question, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->sendDeleteQuestion(question, resp));
    TYO7_DEBUG() << "Response from the server" << reply;
    return reply;
}

QString TallyoNimboBase::sendDeleteSession(QUuid sessionUuid, ErrResp &resp)
{
    const QString reply = utf8(m_nimboClickerAPI->sendDeleteSession(sessionUuid, resp));
    TYO7_DEBUG() << "Response from the server" << reply;
    return reply;
}

bool TallyoNimboBase::pauseOneCycle()
{
    std::unique_lock<std::mutex> lock(m_stopMutex);
    // Returns after one polling cycle, or at once when the destructor sets m_stopping. A true
    // result means keep fetching.
    m_stopCondition.wait_for(lock, std::chrono::milliseconds(m_pollingCycleMs), [this] { return m_stopping.load(); });
    return !m_stopping.load();
}

void TallyoNimboBase::collectVotes(int questionKey, QUuid questionId, std::string sessionId,
                                   IVoteSessionMutators *voteSession, std::shared_ptr<WebVotes> collector)
{
    // The thread fetches its own question by ID and takes the collector lock
    // only to hand answers over: holding it across a fetch, which waits for
    // the protocol lock, could deadlock against the main thread.
    const std::string questionText = questionId.toString(QUuid::WithoutBraces).toStdString();
    // Prepares this thread's own vote request before any fetch, since fetches on a thread without
    // one return empty.
    m_nimboClickerAPI->createVoteHttpRequest(questionText);
    // Trace: the first pass fetches, pauses and sees the poll stopping. The next pass drops
    // countdown to 1, fetches and pauses. The last drops it to 0 and fetches without pausing, so
    // two fetches follow the stop.
    int countdown = FinalFetches;
    bool stopping = false;
    int fetches = 0;
    do {
        const bool wasStopping = stopping;
        if (wasStopping) {
            TYO7_DEBUG() << "Number of remaining webclicker fetch votes attempts:" << countdown;
            --countdown;
        }
        TYO7_DEBUG() << "Fetch server votes" << fetches++ << "for session" << utf8(sessionId);
        const std::string reply = m_nimboClickerAPI->FetchVotes(questionText);
        TYO7_DEBUG() << "Response from the server" << utf8(reply);
        {
            std::lock_guard<std::mutex> lock(m_webVotesMutex);
            convertAnswers(collector.get(), questionId, reply);
        }
        // Breaks when destruction interrupts the pause and skips the remaining fetches. The final
        // fetch (countdown 0) makes no pause.
        if (countdown > 0 && !pauseOneCycle())
            break;
        // The status is checked only until the poll is first seen stopping; after that the
        // countdown alone ends the loop.
        if (!wasStopping) {
            const auto status = voteSession->getVoteStatus();
            if (status == IVoteSessionMutators::Stopping || status == IVoteSessionMutators::Finished)
                stopping = true;
        }
    } while (countdown > 0);
    voteSession->unregisterUsage();
    TYO7_DEBUG() << "Unregistered 1 sessions. Now, " << collectorCount() << "are available.";
    TYO7_DEBUG() << "finished to fetch server votes for question" << questionKey;
    // Decremented last, so the count drops only after the usage is released and the logging is
    // done.
    --m_runningCollections;
}

// The caller must hold m_webVotesMutex. The reply is read as a JSON array, so anything else hands
// over no answers. Returns how many votes were inserted.
int TallyoNimboBase::convertAnswers(WebVotes *collector, const QUuid &questionId, const std::string &reply)
{
    if (reply.empty() || !collector)
        return 0;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reply.data(), static_cast<int>(reply.size())));
    const QJsonArray answers = document.array();
    const QString ownQuestion = questionId.toString(QUuid::WithoutBraces);
    int handed = 0;
    for (const QJsonValue &element : answers) {
        const QJsonObject answer = element.toObject();
        const QString rawAnswer = textMember(answer, JsonKeys::RawAnswerJsonKey);
        const QString answerQuestion = textMember(answer, JsonKeys::QuestionIdJsonKey);
        const QJsonValue typeValue = answer.value(JsonKeys::QuestionTypeJsonKey);
        // A missing or null type counts as multiple choice and a number is taken as given. Any
        // other value becomes 0, which is not uppercased.
        const int questionType = typeValue.isUndefined() || typeValue.isNull() ? MultipleChoiceType
                                 : typeValue.isDouble()                         ? typeValue.toInt()
                                                                                : 0;
        const QString voter = textMember(answer, JsonKeys::UserIdJsonKey).toUpper();
        // An answer to another question must not count in this poll.
        if (!answerQuestion.isEmpty() && !questionId.isNull()
            && QUuid(answerQuestion) != questionId && answerQuestion != ownQuestion)
            continue;
        if (rawAnswer.isEmpty())
            continue;
        // Example: raw answer "b" with type 1 is stored as "B"; a type 2 answer is kept as sent.
        const bool upper = questionType == MultipleChoiceType || questionType == ShortAnswerType;
        collector->insertVote(upper ? rawAnswer.toUpper() : rawAnswer, voter);
        ++handed;
    }
    return handed;
}

void TallyoNimboBase::analyseVotesResponse(int questionKey, const std::string &reply)
{
    std::lock_guard<std::mutex> lock(m_webVotesMutex);
    // An unknown key yields a null pointer, and convertAnswers then returns 0.
    const auto collector = m_webVotes.value(questionKey);
    convertAnswers(collector.get(), QUuid(), reply);
}

void TallyoNimboBase::soundFrequencies(unsigned int scanSeconds, unsigned char, unsigned char, bool reportFree, bool)
{
    if (!reportFree)
        return;
    // Example: a 3-second scan fires after 3 * 1000 + 1000 = 4000 ms. A zero-second scan fires
    // with no delay.
    const int delay = scanSeconds == 0 ? 0 : static_cast<int>(scanSeconds) * 1000 + s_frequenciesFreeExtraMs.load();
    // Precise: a coarse timer may fire up to 5% before the scan has ended.
    QTimer::singleShot(delay, Qt::PreciseTimer, this, &TallyoNimboBase::fireBaseFrequencyFreeSignal);
}

void TallyoNimboBase::fireBaseFrequencyFreeSignal()
{
    m_baseManagement->frequenceFree();
}
