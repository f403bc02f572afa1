/*
 * Owns the numbered vote sessions in voteSessions, keyed by rising IDs that start at 1. It also
 * tracks the current session, which is either one of them or an unnumbered roll-call or capture
 * session made by the factory and deleted when replaced. The finalize methods walk the current
 * session's accepted votes and add them to stack-wide per-remote, raw and clean counts and to the
 * caller's tally. Correct-answer and precision changes pass on to the VoteSessionStackProcess
 * callback. A mutex-guarded usage counter with a condition variable lets waitUnusage block until
 * every registered user has left, and the same mutex guards the session UUID.
 */
#include "votemodel/votesessionstack.h"
#include "platform/deliberateexit.h"

#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/irollcallsessionfactory.h"
#include "votemodel/remoteidwatcher.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstackprocess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdlib>

namespace {
const char kDuplicateId[] =
    "VoteSessionStack::newVoteSession(): Trying to create an IVoteSession with an existing ID, getLastVoteSessionID()";
}

VoteSessionStack::VoteSessionStack(IVoteEvents *voteEvents, TallyoSettings *settings, RollCallModel *rollCallModel,
                                   CaptureBaseCodeModel *captureBaseCodeModel)
    : m_voteEvents(voteEvents)
    , m_settings(settings)
    , m_rollCallModel(rollCallModel)
    , m_captureBaseCodeModel(captureBaseCodeModel)
    , m_remoteIDWatcher(new RemoteIDWatcher(this))
{
}

VoteSessionStack::~VoteSessionStack()
{
    delete m_remoteIDWatcher;
    reInit();
}

// True for a non-null session that is not among the numbered ones; this is how roll-call and
// capture sessions are told apart. Null gives false, and the check scans every stored session.
bool VoteSessionStack::isUnnumberedSession(const IVoteSession *session) const
{
    return session && !m_voteSessions.values().contains(const_cast<IVoteSession *>(session));
}

void VoteSessionStack::reInit()
{
    TYO7_DEBUG() << "Session stack going to be cleaned";
    // The unnumbered current session is deleted before qDeleteAll, so a numbered current session
    // is deleted only once, by qDeleteAll.
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    m_currentVoteSession = nullptr;
    m_remoteAnswerCounts.clear();
    m_rawAnswerCounts.clear();
    m_cleanAnswerCounts.clear();
    qDeleteAll(m_voteSessions);
    m_voteSessions.clear();
    setRegisteredRemotes({});
}

void VoteSessionStack::loadRegisteredRemotes()
{
    // Cleared first, so without settings the set stays empty rather than stale.
    setRegisteredRemotes({});
    TYO7_DEBUG() << "loadRegisteredRemotes()";
    if (!m_settings)
        return;
    setRegisteredRemotes(RemoteIDFileHandler::registeredRemotes(m_settings->getCurrentCoursePath()));
}

VoteSessionID VoteSessionStack::takeNewNumber()
{
    // One past the highest key, so the first session gets 1 and later ones follow it.
    const VoteSessionID number = getLastVoteSessionID() + 1;
    if (m_voteSessions.contains(number)) {
        TYO7_DEBUG() << "Trying to create an IVoteSession with an existing ID, getLastVoteSessionID()";
        // A taken number logs the fatal message and ends the program.
        errorMessageHandler(QtFatalMsg, QMessageLogContext(), QString::fromLatin1(kDuplicateId));
        DeliberateExit::now(-1);
    }
    return number;
}

VoteSessionID VoteSessionStack::newVoteSession(IVoteConstants::VoteMode mode, bool anonymous)
{
    m_sppSession = false;
    const VoteSessionID number = takeNewNumber();
    // Ordinary questions carry no quiz: zero questions, quiz 0 and no progress object.
    auto *session = new VoteSession(number, mode, anonymous, m_voteEvents, m_settings, this, 0, 0, nullptr);
    m_voteSessions.insert(number, session);
    if (mode == IVoteConstants::MultipleChoice) {
        TYO7_DEBUG() << "Multiple choice session";
        // Each letter is set to 0, so all five have a raw count entry before any vote is counted.
        for (const char *letter : {"A", "B", "C", "D", "E"})
            m_rawAnswerCounts.insert(QString::fromLatin1(letter), 0);
    }
    // A replaced numbered session stays in voteSessions; only an unnumbered one is deleted here.
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    m_currentVoteSession = session;
    return number;
}

VoteSessionID VoteSessionStack::newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision)
{
    m_sppSession = false;
    const VoteSessionID number = newVoteSession(mode, anonymous);
    m_currentVoteSession->setPrecision(precision);
    return number;
}

VoteSessionID VoteSessionStack::newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int numOfQuestions,
                                                  int quizId, ISppProgress *progress)
{
    m_sppSession = true;
    const VoteSessionID number = takeNewNumber();
    // Kept for the getters; a later ordinary session does not reset them.
    m_sppNumOfQuestions = numOfQuestions;
    m_sppQuizID = quizId;
    auto *session = new VoteSession(number, mode, anonymous, m_voteEvents, m_settings, this, numOfQuestions, quizId,
                                    progress);
    m_voteSessions.insert(number, session);
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    m_currentVoteSession = session;
    return number;
}

void VoteSessionStack::newRollCallSession()
{
    m_sppSession = false;
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    // Without a factory the current session becomes null.
    m_currentVoteSession = m_rollCallFactory ? m_rollCallFactory->createRollCallSession(m_rollCallModel, m_voteEvents)
                                             : nullptr;
}

void VoteSessionStack::newCaptureBaseCodeSession()
{
    m_sppSession = false;
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    m_currentVoteSession = m_rollCallFactory
                               ? m_rollCallFactory->createCaptureBaseCodeSession(m_captureBaseCodeModel, m_voteEvents)
                               : nullptr;
}

void VoteSessionStack::endUnnumberedSession()
{
    // Only a roll-call or capture session is deleted here; a numbered question
    // belongs to voteSessions until the class session ends.
    if (isUnnumberedSession(m_currentVoteSession))
        delete m_currentVoteSession;
    // The current session falls back to the highest-numbered question, or to null when there is
    // none.
    m_currentVoteSession = m_voteSessions.isEmpty() ? nullptr : m_voteSessions.last();
    loadRegisteredRemotes();
}

void VoteSessionStack::finalizeRollCall()
{
    endUnnumberedSession();
}

void VoteSessionStack::finalizeCaptureBaseCode()
{
    endUnnumberedSession();
}

// Adds one vote to four counts. Example: a remote answering "a" whose counted answer is "A" adds 1
// to its remote count, to the clean count and the tally of "A", and, unless the session is
// anonymous, to the raw count of "a".
void VoteSessionStack::addToTallies(IVoteSession *session, const QString &clickerId, const QString &rawAnswer,
                                    const QString &used, AnswerTally &tally)
{
    m_remoteAnswerCounts[clickerId] += 1;
    m_cleanAnswerCounts[used] += 1;
    tally[used] += 1;
    if (!session->isAnonymous())
        m_rawAnswerCounts[rawAnswer] += 1;
}

// The tally is not cleared, so this adds to whatever the caller passes in; a missing or unnumbered
// current session adds nothing. The stack-wide counts grow with each call until reInit.
void VoteSessionStack::finalize(AnswerTally &tally)
{
    IVoteSession *session = m_currentVoteSession;
    if (!session || isUnnumberedSession(session))
        return;
    const IVoteSession::VoteTable accepted = session->acceptedVotesSnapshot();
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it) {
        const QString clickerId = QString::fromStdString(it.value()->getClickerID());
        const QString rawAnswer = QString::fromStdString(it.value()->getVoteAnswer());
        const QString used = session->ptrTotalAnswers()->getUsedAnswer(clickerId);
        addToTallies(session, clickerId, rawAnswer, used, tally);
    }
}

void VoteSessionStack::finalizeSpp(AnswerTally &tally, int questionNumber)
{
    // Unlike finalize, this starts the tally empty for each question.
    tally.clear();
    IVoteSession *session = m_currentVoteSession;
    if (!session || isUnnumberedSession(session))
        return;
    const IVoteSession::VoteTable accepted = session->acceptedVotesSnapshot(questionNumber);
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it) {
        const QString clickerId = QString::fromStdString(it.value()->getClickerID());
        const QString rawAnswer = QString::fromStdString(it.value()->getVoteAnswer());
        const QString used = session->ptrTotalAnswers()->getUsedAnswer(clickerId, questionNumber);
        addToTallies(session, clickerId, rawAnswer, used, tally);
    }
}

// After a precision change, moves each accepted remote's clean count from its previous counted
// answer to its new one. Example: clean counts {"1.2": 2, "1.3": 1} and a remote moving from "1.3"
// to "1.2" leave {"1.2": 3}. An entry whose count is below 2 is erased rather than left at 0, and
// a previous answer with no entry only adds to the new one.
void VoteSessionStack::updateCleanVoteReponse(IVoteSession *session, AnswerTally &tally)
{
    if (!session)
        return;
    const IVoteSession::VoteTable accepted = session->acceptedVotesSnapshot();
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it) {
        const QString clickerId = it.key();
        const QString used = session->ptrTotalAnswers()->getUsedAnswer(clickerId);
        const QString previous = session->ptrTotalAnswers()->getPrevUsedAnswer(clickerId);
        auto entry = m_cleanAnswerCounts.find(previous);
        if (entry != m_cleanAnswerCounts.end()) {
            if (*entry >= 2)
                *entry -= 1;
            else
                m_cleanAnswerCounts.erase(entry);
        }
        m_cleanAnswerCounts[used] += 1;
        tally[used] += 1;
    }
}

void VoteSessionStack::exportCorrectAnswer(VoteSessionID id, QString answer)
{
    // With no callback set, the export is dropped.
    if (m_callback)
        m_callback->exportCorrectAnswer(id, answer);
}

void VoteSessionStack::unExportCorrectAnswer(VoteSessionID id, QString answer)
{
    if (m_callback)
        m_callback->unExportCorrectAnswer(id, answer);
}

VoteSessionID VoteSessionStack::getLastVoteSessionID()
{
    // Returns 0 when no numbered session exists, which is also why takeNewNumber starts at 1.
    return m_voteSessions.isEmpty() ? 0 : m_voteSessions.lastKey();
}

IVoteSession *VoteSessionStack::pointToSession(const VoteSessionID &id)
{
    return m_voteSessions.value(id, nullptr);
}

void VoteSessionStack::copyUuidToProcess()
{
    if (m_callback)
        m_callback->setSessionUuid(getSessionUuid());
}

void VoteSessionStack::clearSessionUuid()
{
    {
        std::lock_guard<std::mutex> lock(m_usageMutex);
        m_sessionUuid = QUuid();
    }
    // Pushed outside the lock because copyUuidToProcess calls getSessionUuid, which takes the same
    // non-recursive mutex.
    copyUuidToProcess();
}

void VoteSessionStack::setCurrentQBaseSessionID(const QString &text, const int &baseIdx)
{
    // The raw reply text is stored for the base index even when it holds no usable ID.
    m_baseSessionIDs.insert(baseIdx, text);
    const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue id = reply.value(QStringLiteral("id"));
    // A missing or null id, or text that is not a JSON object, leaves the previous UUID in place,
    // and that UUID is still pushed to the process.
    if (!id.isUndefined() && !id.isNull()) {
        std::lock_guard<std::mutex> lock(m_usageMutex);
        m_sessionUuid = QUuid(id.toString());
    }
    copyUuidToProcess();
}

QString VoteSessionStack::getCurrentQBaseSessionID(const int &baseIdx) const
{
    return m_baseSessionIDs.value(baseIdx);
}

void VoteSessionStack::changePrecision(int precision, VoteSessionID id)
{
    IVoteSession *session = m_voteSessions.value(id, nullptr);
    if (!session) {
        TYO7_DEBUG() << "Change precision for question" << id << ": NO SESSIONID";
        return;
    }
    TYO7_DEBUG() << "Change precision session level";
    // The session-level change uses question 0; the stored results follow only when the process
    // holds data for this ID.
    session->changePrecision(precision, 0);
    if (m_callback && m_callback->hasStoredData(id))
        m_callback->updateStoredData(precision, id);
}

void VoteSessionStack::registerUsage()
{
    std::lock_guard<std::mutex> lock(m_usageMutex);
    ++m_registerUsageCnt;
    TYO7_DEBUG() << "++registerUsageCnt = " << m_registerUsageCnt;
}

void VoteSessionStack::unregisterUsage()
{
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(m_usageMutex);
        count = --m_registerUsageCnt;
    }
    TYO7_DEBUG() << "--registerUsageCnt = " << count;
    // Waiters are woken only when the last user leaves.
    if (count == 0)
        m_usageCondition.notify_all();
}

int VoteSessionStack::getRegisterUsageCnt()
{
    std::lock_guard<std::mutex> lock(m_usageMutex);
    return m_registerUsageCnt;
}

void VoteSessionStack::waitUnusage()
{
    // Each of the six passes waits until the counter reaches zero; once it is zero, the remaining
    // passes return at once. The while loop re-checks after every wake-up, so a spurious wake-up
    // does not end the wait.
    for (int pass = 0; pass < 6; ++pass) {
        std::unique_lock<std::mutex> lock(m_usageMutex);
        while (m_registerUsageCnt != 0) {
            TYO7_DEBUG() << "waiting condition in VoteSessionStack until usage release, registerUsageCnt ="
                         << m_registerUsageCnt;
            m_usageCondition.wait(lock);
            TYO7_DEBUG() << "waiting in VoteSessionStack is over, registerUsageCnt =" << m_registerUsageCnt;
        }
    }
}

QUuid VoteSessionStack::getSessionUuid()
{
    std::lock_guard<std::mutex> lock(m_usageMutex);
    // Read under the usage mutex because clearSessionUuid and setCurrentQBaseSessionID write it.
    return m_sessionUuid;
}
