// The web-voting base's frame, class sessions, polls and vote collection.
// Course, instructor and course-change operations: tallyowebbasecourses.cpp.
#include "webvoting/tallyowebbase.h"

#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"
#include "station/usb/sleeperboost.h"
#include "votemodel/ivotesessionmutators.h"
#include "webvoting/iwebclickerapi.h"
#include "webvoting/stoppollingrequest.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/webbasemanagement.h"
#include "webvoting/webvotes.h"
#include "webvoting/webvotingreplies.h"

#include <QTimer>
#include <QXmlStreamReader>

#include <vector>

namespace {
// The number of fetches a worker still makes once its own vote session reports Stopping or
// Finished. With 3, the pass that sees the stop status only sets the flag, and the next three
// passes each decrement and fetch before the loop ends at zero.
constexpr int ClosingFetches = 3;

// The API's failure answers: no document came back.
bool isFailedReply(const std::string &reply)
{
    // An empty reply or either of the API's two error markers counts as failure. Any other text is
    // treated as a document, even one that holds no votes.
    return reply.empty() || reply == WebVotingReplies::ExceptionThrown || reply == WebVotingReplies::NetworkError;
}
} // namespace

// The sleeper starts as SleeperBoost. Tests replace it through setSleeper before a poll starts,
// because each worker copies the pointer when it begins.
TallyoWebBase::TallyoWebBase(BaseManagementEventsQt *events, IWebClickerAPI *api, TallyoVuManager *manager,
                             TallyoVariables *variables, QSplashScreen *splash, TallyoInterface *parent)
    : TallyoInterface(WebBase, parent)
    , m_baseManagementEvents(events)
    , m_webClickerAPI(api)
    , m_vuManager(manager)
    , m_variables(variables)
    , m_splashScreen(splash)
    , m_baseManagement(std::make_unique<WebBaseManagement>(events))
    , m_sleeper(std::make_shared<SleeperBoost>())
{
}

TallyoWebBase::~TallyoWebBase()
{
    // Workers are interrupted and joined before the collectors are cleared, because a running
    // worker still holds vote sessions in use.
    shutdown();
    clearCollectors();
    delete m_frequencyTimer;
}

void TallyoWebBase::setSleeper(std::unique_ptr<ISleeper> sleeper)
{
    // Shared ownership lets a running worker keep the sleeper it copied even when a new one is set
    // meanwhile.
    m_sleeper = std::shared_ptr<ISleeper>(std::move(sleeper));
}

int TallyoWebBase::collectorCount() const
{
    std::lock_guard<std::mutex> lock(m_collectorsMutex);
    return m_collectors.size();
}

void TallyoWebBase::login()
{
    // Without this report the base would never count as connected, and a
    // course that uses web voting could never start a class session.
    m_baseManagement->basePluggedIn();
}

void TallyoWebBase::shutdown()
{
    // The flag is set before interrupting, so a worker that is between sleeps also leaves its loop
    // at the next check. It is cleared after the join so that later polls can run.
    m_stopWorkers = true;
    for (const Worker &worker : m_workers)
        worker.thread->interrupt();
    joinWorkers();
    m_stopWorkers = false;
}

void TallyoWebBase::joinWorkers()
{
    for (const Worker &worker : m_workers)
        worker.thread->join();
    m_workers.clear();
}

// Only workers whose done flag is set are joined, so this join never blocks. Workers still running
// stay in the list for a later call or for shutdown.
void TallyoWebBase::reapFinishedWorkers()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->done->load()) {
            it->thread->join();
            it = m_workers.erase(it);
        }
        else
            ++it;
    }
}

void TallyoWebBase::clearCollectors()
{
    std::lock_guard<std::mutex> lock(m_collectorsMutex);
    m_collectors.clear();
}

bool TallyoWebBase::checkNetworkConnectionWithServer(const QString &, bool pureCheck)
{
    // A pure check always pings. Otherwise the ping is made only when the course uses web voting,
    // and a course that does not use it reports the connection as fine.
    if (pureCheck || (m_vuManager && m_vuManager->getClickerVuEnabled())) {
        TYO7_DEBUG() << "Pure Connection Check or Course Enabled for WebClicker";
        const bool answered = m_webClickerAPI->pingWS();
        TYO7_DEBUG() << "pingWS() return " << (answered ? "true" : "false");
        return answered;
    }
    TYO7_DEBUG() << "Course Not Enabled for WebClicker";
    return true;
}

void TallyoWebBase::soundFrequencies(unsigned int seconds, unsigned char, unsigned char, bool report, bool)
{
    // Only a scan that asks for a report gets the frequency-free signal; the channel and last-scan
    // arguments play no part here.
    if (!report)
        return;
    delete m_frequencyTimer;
    m_frequencyTimer = new QTimer;
    // For example, seconds = 5 gives 6000 ms, one second past the scan, and 0 fires at once.
    const int delayMs = seconds == 0 ? 0 : int(seconds) * 1000 + 1000;
    // Precise: a coarse timer may fire up to 5% before the scan has ended.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, this, &TallyoWebBase::fireBaseFrequencyFreeSignal);
}

void TallyoWebBase::fireBaseFrequencyFreeSignal()
{
    m_baseManagement->frequenceFree();
    delete m_frequencyTimer;
    m_frequencyTimer = nullptr;
}

void TallyoWebBase::refreshCurrentCourse(const QString &courseName)
{
    // The instructor details are not read. The call matters for its side effect of setting
    // m_currentCourse, which is left empty when the server does not list the course.
    QStringList scratch;
    askCourseList(courseName, scratch, false);
}

void TallyoWebBase::readSessionId(const std::string &reply)
{
    // Only a Session element's ID attribute is taken, and when several appear the last one wins.
    QXmlStreamReader xml(QByteArray::fromStdString(reply));
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        TYO7_DEBUG() << "<" << xml.name().toString() << ">";
        if (xml.name() == QLatin1String("Session"))
            m_sessionId = xml.attributes().value(QLatin1String("ID")).toString();
    }
}

BaseSessionID TallyoWebBase::openSession(const QString &courseName, const QString &, const QUuid &, ErrResp &)
{
    // When no web session is started, the returned ID is whatever m_sessionId already holds.
    if (!m_vuManager || !m_vuManager->getClickerVuEnabled()) {
        TYO7_DEBUG() << "Course Not Enabled for WebClicker";
    } else {
        TYO7_DEBUG() << "Course Enabled";
        refreshCurrentCourse(courseName);
        if (m_currentCourse.isEmpty()) {
            TYO7_DEBUG() << "Course" << courseName << "is not a web course (not found in server)";
        } else {
            TYO7_DEBUG() << "Course" << courseName << "is a web course";
            const std::string reply = m_webClickerAPI->startSession(m_currentCourse);
            TYO7_DEBUG() << "Response from the server" << reply.c_str();
            readSessionId(reply);
        }
    }
    // Taking m_collectMutex waits until any running worker has ended, and only then are the
    // previous class session's collectors dropped and the question number reset.
    boost::lock_guard<boost::mutex> lock(m_collectMutex);
    clearCollectors();
    m_questionNumber = -1;
    return m_sessionId.toUtf8().toStdString();
}

void TallyoWebBase::closeSession(ErrResp &)
{
    // Only a session the service opened is closed on the service. The ID and the question number
    // are reset either way.
    if (!m_sessionId.isEmpty()) {
        TYO7_DEBUG() << "ID Session" << m_sessionId;
        const std::string reply = m_webClickerAPI->closeSession(m_currentCourse);
        TYO7_DEBUG() << "Response from the server" << reply.c_str();
    } else {
        TYO7_DEBUG() << "ID Session not present";
    }
    m_questionNumber = -1;
    m_sessionId.clear();
}

void TallyoWebBase::reportServiceTrouble()
{
    // Reaches the Controller as a failed ping, which the check after the
    // poll turns into the warning that web votes may have been lost.
    m_baseManagement->basePingFailed();
}

bool TallyoWebBase::startVotes(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx, SessionsParameters *params)
{
    // Without a web session no poll starts. Trouble is reported only when the course uses web
    // voting, because otherwise the missing session is expected.
    if (m_sessionId.isEmpty()) {
        TYO7_DEBUG() << "Session ID is has not been set";
        if (m_vuManager && m_vuManager->getClickerVuEnabled())
            reportServiceTrouble();
        return false;
    }
    if (!voteSession || !params)
        return false;
    // Finished workers are removed before a new one is added, so the list grows only by workers
    // that are still running.
    reapFinishedWorkers();
    params->m_baseSessionID = m_sessionId;
    // The question number is the collector's key: fetched Poll elements whose IdX equals it reach
    // this collector.
    m_questionNumber = voteSession->getBaseQuestionNumber(baseIdx);
    auto collector = std::make_shared<WebVotes>(voteSession);
    {
        // A replaced collector lives on in any worker that still holds it.
        std::lock_guard<std::mutex> lock(m_collectorsMutex);
        m_collectors.insert(m_questionNumber, collector);
    }
    const std::string reply = m_webClickerAPI->startPolling(voteSession, baseIdx, params);
    TYO7_DEBUG() << "Response from the server" << reply.c_str();
    // A failed start is reported, but the status still becomes Running and the worker still runs.
    // The poll then goes on with the remotes' votes, and later fetches may still succeed.
    const bool started = !isFailedReply(reply);
    if (!started)
        reportServiceTrouble();
    voteSession->setVoteStatus(IVoteSessionMutators::Running);

    // The worker may wait for the previous one; its own question is counted
    // as in use from now on, so a class session closed meanwhile waits for it.
    voteSession->registerUsage();
    // Copies are taken now because the main thread changes m_sessionId and m_questionNumber while
    // the worker runs.
    const std::string sessionId = m_sessionId.toUtf8().toStdString();
    const int questionNumber = m_questionNumber;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The lambda holds the collector by shared_ptr, so the collector outlives its removal from
    // m_collectors. The done flag is set only after collectVotes returns, which is after every
    // unregisterUsage call.
    auto thread = std::make_unique<boost::thread>([this, sessionId, voteSession, questionNumber, collector, done] {
        collectVotes(sessionId, voteSession, questionNumber, collector);
        *done = true;
    });
    m_workers.push_back({std::move(thread), done});
    return started;
}

bool TallyoWebBase::stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *)
{
    // The lambda sends the stop through the API with the parameters that StopPollingRequest hands
    // it, and StopPollingRequest's result is what is returned.
    return StopPollingRequest::send(m_sessionId, m_questionNumber, [this](SessionsParameters *parameters) {
        const std::string reply = m_webClickerAPI->stopPolling(parameters);
        TYO7_DEBUG() << "Response from the server" << reply.c_str();
    });
}

void TallyoWebBase::collectVotes(std::string sessionId, IVoteSessionMutators *voteSession, int questionNumber,
                                 std::shared_ptr<WebVotes> own)
{
    boost::unique_lock<boost::mutex> lock(m_collectMutex);
    // The sleeper is copied once, so a setSleeper call during the run neither changes nor frees
    // this worker's sleeper.
    const std::shared_ptr<ISleeper> sleeper = m_sleeper;
    // The collectors this worker feeds: its own poll's and the earlier polls'
    // of the web session, each vote session held in use while it runs.
    CollectorMap held;
    {
        std::lock_guard<std::mutex> mapLock(m_collectorsMutex);
        held = m_collectors;
    }
    // The worker's own collector is taken out of the copy because startVotes already registered
    // its usage. For example, the map {1: A, 2: B, 3: own} registers A and B, gives others = 2,
    // and then own goes back in, so three usages are released at the end.
    for (auto it = held.begin(); it != held.end();) {
        if (it.value() == own) {
            it = held.erase(it);
            continue;
        }
        it.value()->voteSession()->registerUsage();
        ++it;
    }
    const int others = held.size();
    held.insert(questionNumber, own);

    int remaining = ClosingFetches;
    bool stopping = false;
    bool troubleReported = false;
    int fetchCount = 0;
    // During shutdown, m_stopWorkers ends the loop at the next check.
    while (remaining > 0 && !m_stopWorkers) {
        if (stopping) {
            TYO7_DEBUG() << "Number of remaining webclicker fetch votes attempts:" << remaining;
            --remaining;
        }
        TYO7_DEBUG() << "Fetch server votes" << fetchCount << "for session" << sessionId.c_str();
        ++fetchCount;
        const std::string reply = m_webClickerAPI->FetchVotes(sessionId);
        TYO7_DEBUG() << "Response from the server" << reply.c_str();
        // Trouble is reported at most once per worker, however many fetches fail.
        if (isFailedReply(reply) && !troubleReported) {
            troubleReported = true;
            reportServiceTrouble();
        }
        // Each reply goes to every held collector, so late answers to earlier polls of the web
        // session still land.
        analyseVotesResponse(reply, held);
        try {
            // An interrupt from shutdown arrives here and ends the loop with no further fetch.
            sleeper->longSleep();
        } catch (const boost::thread_interrupted &) {
            break;
        }
        // Only this worker's own vote session decides when closing starts. The status is read
        // after the sleep, so the countdown begins on the next pass.
        const auto status = voteSession->getVoteStatus();
        if (status == IVoteSessionMutators::Stopping || status == IVoteSessionMutators::Finished)
            stopping = true;
    }

    for (const CollectorPtr &collector : qAsConst(held))
        collector->voteSession()->unregisterUsage();
    // collectorCount reads the shared map under its lock, not the held copy.
    TYO7_DEBUG() << "Unregistered" << others + 1 << "sessions. Now, " << collectorCount() << "are available.";
    TYO7_DEBUG() << "finished to fetch server votes";
}

void TallyoWebBase::analyseVotesResponse(const std::string &reply)
{
    // The map is copied under the lock so that parsing runs without holding it.
    CollectorMap collectors;
    {
        std::lock_guard<std::mutex> lock(m_collectorsMutex);
        collectors = m_collectors;
    }
    analyseVotesResponse(reply, collectors);
}

void TallyoWebBase::analyseVotesResponse(const std::string &reply, const CollectorMap &collectors)
{
    if (reply.empty())
        return;
    // fromRawData does not copy, which works because reply outlives the reader within this call.
    QXmlStreamReader xml(QByteArray::fromRawData(reply.data(), int(reply.size())));
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        TYO7_DEBUG() << "<" << xml.name().toString() << ">";
        if (xml.name() != QLatin1String("Poll"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // A missing or non-numeric IdX converts to 0, so only a collector at question 0 could
        // receive that vote.
        const int questionNumber = attributes.value(QLatin1String("IdX")).toInt();
        const auto collector = collectors.constFind(questionNumber);
        if (collector == collectors.constEnd())
            continue;
        // Each Poll element carries one vote, which is handed over with its Vote text and the
        // student's ID.
        collector.value()->insertVote(attributes.value(QLatin1String("Vote")).toString(),
                                      attributes.value(QLatin1String("StudentID")).toString());
    }
}

bool TallyoWebBase::checkVuSession(const QString &courseName)
{
    // Opens a web session and closes it at once as a test. The result is true only if the service
    // returned a session ID.
    if (!m_vuManager || !m_vuManager->getClickerVuEnabled()) {
        TYO7_DEBUG() << "Course Not Enabled for WebClicker";
        return false;
    }
    TYO7_DEBUG() << "Course Enabled";
    refreshCurrentCourse(courseName);
    bool usable = false;
    if (m_currentCourse.isEmpty()) {
        TYO7_DEBUG() << "Course" << courseName << "is not a web course (not found in server)";
    } else {
        TYO7_DEBUG() << "Course" << courseName << "is a web course";
        const std::string reply = m_webClickerAPI->startSession(m_currentCourse);
        TYO7_DEBUG() << "Response from the server" << reply.c_str();
        readSessionId(reply);
        // Only a session the service opened proves that polls will work.
        usable = !m_sessionId.isEmpty();
    }
    // The same teardown as closeSession, after first waiting for workers as openSession does.
    boost::lock_guard<boost::mutex> lock(m_collectMutex);
    clearCollectors();
    if (!m_sessionId.isEmpty()) {
        TYO7_DEBUG() << "ID Session" << m_sessionId;
        const std::string reply = m_webClickerAPI->closeSession(m_currentCourse);
        TYO7_DEBUG() << "Response from the server" << reply.c_str();
    } else {
        TYO7_DEBUG() << "ID Session not present";
    }
    m_questionNumber = -1;
    m_sessionId.clear();
    return usable;
}
