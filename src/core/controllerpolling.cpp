// The Controller's class session, poll, roll-call, capture and device operations.
#include "core/controller.h"

#include "core/actionlist.h"
#include "core/icoresettings.h"
#include "platform/loghandlers.h"
#include "core/sessionsparameters.h"
#include "core/tallyointerface.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"

#include <QAction>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

namespace {
// Per-question fan-outs reach only the first three bases in index order.
constexpr int PollBaseLimit = 3;
// How often a finish waiting for a base's last fetches looks again.
constexpr int FinalFetchCheckMs = 20;
} // namespace

// Delays in milliseconds from a stop to the finish that scheduleFinish arranges: afterStopMs for
// polls and afterRollCallMs for roll calls.
void Controller::setFinishDelays(int afterStopMs, int afterRollCallMs)
{
    m_finishDelayMs = afterStopMs;
    m_rollCallFinishDelayMs = afterRollCallMs;
}

// Upper bound in milliseconds that finishAfterFinalFetches waits for the bases to release their
// sessions before it finishes anyway.
void Controller::setFinalFetchWait(int ms)
{
    m_finalFetchWaitMs = ms;
}

// True only when a current session exists and has not finished. The start calls use it to stop a
// running poll first.
bool Controller::hasUnfinishedCurrent() const
{
    const IVoteSession *current = currentSession();
    return current && !current->isVoteFinished();
}

// A resume reuses the stack's stored session UUID, and otherwise a null QUuid is passed. The
// stored UUID is cleared either way, so it serves one open only. While a self-paced start is
// pending only USB bases open a session.
void Controller::openSession(ErrResp &resp)
{
    resp.clear();
    const QUuid sessionUuid = voteSessionStack->getResumeSession() ? voteSessionStack->getSessionUuid() : QUuid();
    voteSessionStack->clearSessionUuid();
    const QString courseName = settings->getCourseName();
    const QString courseId = settings->getCourseId();
    for (TallyoInterface *base : qAsConst(bases)) {
        if (sppStartPending && base->getBaseType() != TallyoInterface::UsbBase)
            continue;
        const BaseSessionID id = base->openSession(courseName, courseId, sessionUuid, resp);
        // BaseSessionID is a std::string, converted as UTF-8 with its explicit size so an embedded
        // zero byte does not cut it short. It is recorded under that base's index.
        voteSessionStack->setCurrentQBaseSessionID(QString::fromUtf8(id.c_str(), static_cast<int>(id.size())),
                                                   base->getBaseIdx());
    }
    // Resetting the flag after the bases are opened makes a later open start a fresh session
    // unless a resume is requested again.
    voteSessionStack->setResumeSession(false);
}

// Resets the per-question parameters for every new poll. A non-zero timer time counts down from
// that value and zero counts up. Example: id 4 with timer 30 gives "Question 4", mode Down and
// value 30, while timer 0 gives Up and 0.
void Controller::fillSessionsParameters(VoteSessionID id, IScreenshot *screenshot)
{
    SessionsParameters &p = *sessionsParameters;
    p.m_voteSessionID = id;
    p.m_questionName = QStringLiteral("Question ") + QString::number(id);
    p.m_sessionPoints = 1;
    p.m_partReq = 1;
    p.m_perfPoints = 1;
    p.m_correctPoints = 1;
    p.m_partPoints = 1;
    p.m_capPoints = -1;
    const unsigned int timerTime = settings->getTimerTime();
    p.m_timerMode = timerTime != 0 ? QStringLiteral("Down") : QStringLiteral("Up");
    p.m_timerValue = static_cast<int>(timerTime);
    p.m_screenshot = screenshot;
    p.m_numericPrecision = static_cast<int>(settings->getNumericPrecision());
    p.m_alphaPrecision = static_cast<int>(settings->getAlphaPrecision());
}

// Only the first PollBaseLimit bases in index order are visited, and with usbOnly a skipped
// non-USB base still uses up a place. Example: bases USB, cloud, web, USB start only the first USB
// base. It needs a current session, and that session stays Starting while the bases start.
void Controller::startOnFirstBases(bool usbOnly)
{
    IVoteSession *current = currentSession();
    current->setVoteStatus(IVoteSessionMutators::Starting);
    int visited = 0;
    for (TallyoInterface *base : qAsConst(bases)) {
        if (++visited > PollBaseLimit)
            break;
        if (usbOnly && base->getBaseType() != TallyoInterface::UsbBase)
            continue;
        const BaseIdx idx = base->getBaseIdx();
        // Each base gets the session ID that openSession recorded for it and the stack's last
        // question number before startVotes.
        current->setQBaseSessionID(voteSessionStack->getCurrentQBaseSessionID(idx), idx);
        current->setBaseQuestionNumber(static_cast<int>(voteSessionStack->getLastVoteSessionID()), idx);
        base->startVotes(current, idx, sessionsParameters);
    }
    current->setVoteStatus(IVoteSessionMutators::Running);
}

// A running poll is stopped first, which schedules its own finish. startOnFirstBases then relies
// on currentSession() returning the session created here.
void Controller::startVoteSession(IScreenshot *screenshot)
{
    if (hasUnfinishedCurrent())
        stopVoteSession();
    const auto mode = static_cast<IVoteConstants::VoteMode>(sessionsParameters->m_voteMode);
    const VoteSessionID id = voteSessionStack->newVoteSession(mode, sessionsParameters->m_anonymous);
    fillSessionsParameters(id, screenshot);
    startOnFirstBases(false);
}

// In the self-paced variant progress is stored first, and only USB bases are started.
void Controller::startSppVoteSession(IScreenshot *screenshot, ISppProgress *progress)
{
    sppProgress = progress;
    if (hasUnfinishedCurrent())
        stopVoteSession();
    const auto mode = static_cast<IVoteConstants::VoteMode>(sessionsParameters->m_voteMode);
    const VoteSessionID id = voteSessionStack->newSppVoteSession(mode, sessionsParameters->m_anonymous,
                                                                 sppNumOfQuestions, sppQuizID, progress);
    fillSessionsParameters(id, screenshot);
    startOnFirstBases(true);
}

// Every base is told to stop, not only the first three. An exception from a base is logged with
// the course name and time, and the finish is scheduled in every case.
void Controller::stopVoteSession()
{
    try {
        IVoteSession *current = currentSession();
        if (current) {
            current->setVoteStatus(IVoteSessionMutators::Stopping);
            const int count = bases.size();
            int called = 0;
            for (TallyoInterface *base : qAsConst(bases)) {
                if (++called > count)
                    break;
                base->stopVotes(current, base->getBaseIdx(), sessionsParameters);
            }
        }
    } catch (...) {
        const QDateTime now = QDateTime::currentDateTime();
        errorMessageHandler(QtCriticalMsg, QMessageLogContext(),
                            QStringLiteral("Controller::stopVoteSession(): caught an exception for %1 at %2 %3")
                                .arg(settings->getCourseName(), now.date().toString(),
                                     now.time().toString(QStringLiteral("hh:mm:ss.zzz"))));
    }
    scheduleFinish(m_finishDelayMs);
}

// Captures the pointer and ID now. With no current session the ID is 0, and the later finish only
// runs its self-paced toolbar step. The this context drops the timer if the Controller is
// destroyed.
void Controller::scheduleFinish(int delayMs)
{
    // The finish belongs to the session stopped now: a poll or roll call
    // started before the timer fires must not be finished by it.
    IVoteSession *stopped = currentSession();
    const VoteSessionID id = stopped ? stopped->getVoteSessionID() : 0;
    QTimer::singleShot(delayMs, this, [this, stopped, id] {
        // The final-fetch deadline starts when the delay ends. Example: a delay of 500 and a wait
        // of 2000 finish at most about 2500 ms after the stop.
        finishAfterFinalFetches(stopped, id, QDeadlineTimer(m_finalFetchWaitMs));
    });
}

// Re-arms itself every FinalFetchCheckMs while the stack's usage count is above zero and the
// deadline holds. The session pointer travels unchanged and is checked only in finish.
void Controller::finishAfterFinalFetches(IVoteSession *session, VoteSessionID id, QDeadlineTimer deadline)
{
    // The question is stored when its poll finishes. A cloud or web-voting
    // base holds the vote sessions in use until its last fetches after the
    // stop are done; answers those fetches bring belong in the stored question.
    if (voteSessionStack && voteSessionStack->getRegisterUsageCnt() > 0 && !deadline.hasExpired()) {
        QTimer::singleShot(FinalFetchCheckMs, this,
                           [this, session, id, deadline] { finishAfterFinalFetches(session, id, deadline); });
        return;
    }
    finish(session, id);
}

// Guards against a session that is gone or replaced. The current session must still carry the same
// ID, and any other session must be the entry stored under that ID in the stack's map.
bool Controller::isKnownSession(IVoteSession *session, VoteSessionID id) const
{
    if (!session)
        return false;
    if (session == currentSession())
        return session->getVoteSessionID() == id;
    const auto &questions = voteSessionStack->voteSessions();
    const auto found = questions.constFind(id);
    return found != questions.cend() && found.value() == session;
}

void Controller::finish(IVoteSession *session, VoteSessionID id)
{
    // A roll-call or capture session may be gone already; then only its number is left.
    if (isKnownSession(session, id))
        session->setVoteStatus(IVoteSessionMutators::Finished);
    // In self-paced mode a finish also closes the toolbar, even when the session itself is no
    // longer known.
    if (sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode && actionList)
        actionList->action(ActionList::ActionCloseToolbar)->activate(QAction::Trigger);
}

// Sets Finished at once, without waiting for delays or final fetches.
void Controller::finishCurrentNow()
{
    if (IVoteSession *current = currentSession())
        current->setVoteStatus(IVoteSessionMutators::Finished);
}

// Only cloud bases among the first three receive the screenshot. It is stored in the shared
// parameters object that each base is given.
void Controller::sendScreenshot(IScreenshot *screenshot)
{
    sessionsParameters->m_screenshot = screenshot;
    int visited = 0;
    for (TallyoInterface *base : qAsConst(bases)) {
        if (++visited > PollBaseLimit)
            break;
        if (base->getBaseType() == TallyoInterface::NimboBase)
            base->sendScreenshot(currentSession(), base->getBaseIdx(), sessionsParameters);
    }
}

// An unfinished poll is stopped and marked Finished at once, though the finish that
// stopVoteSession scheduled still runs later. Then every base closes its session, and the errors
// are discarded.
void Controller::closeSession()
{
    if (hasUnfinishedCurrent()) {
        stopVoteSession();
        finishCurrentNow();
    }
    for (TallyoInterface *base : qAsConst(bases)) {
        ErrResp discarded;
        base->closeSession(discarded);
    }
}

// Roll call runs untimed: the timer setting is saved and set to 0, and stopRollCall puts it back.
// Only USB bases take part, and they get no parameters.
void Controller::startRollCall()
{
    if (hasUnfinishedCurrent())
        stopVoteSession();
    savedTimerTime = settings->getTimerTime();
    settings->setTimerTime(0);
    voteSessionStack->newRollCallSession();
    for (TallyoInterface *base : qAsConst(usbBases))
        base->startVotes(currentSession(), base->getBaseIdx(), nullptr);
}

void Controller::stopRollCall()
{
    settings->setTimerTime(savedTimerTime);
    for (TallyoInterface *base : qAsConst(usbBases))
        base->stopVotes(currentSession(), base->getBaseIdx(), nullptr);
    // Uses the roll-call delay, not the poll delay.
    scheduleFinish(m_rollCallFinishDelayMs);
}

void Controller::startCaptureBaseCode()
{
    if (hasUnfinishedCurrent())
        stopVoteSession();
    voteSessionStack->newCaptureBaseCodeSession();
    for (TallyoInterface *base : qAsConst(usbBases))
        base->startCaptureBaseCode(currentSession(), base->getBaseIdx(), nullptr);
}

// Unlike a roll call, the capture session is finished at once. The roll call is then finalized,
// and the controller is re-initiated after that.
void Controller::stopCaptureBaseCode()
{
    for (TallyoInterface *base : qAsConst(usbBases))
        base->stopCaptureBaseCode();
    finishCurrentNow();
    if (sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode && actionList)
        actionList->action(ActionList::ActionCloseToolbar)->activate(QAction::Trigger);
    voteSessionStack->finalizeRollCall();
    reInitiate();
}

// Only records the request. sppStartPending then limits openSession to USB bases.
void Controller::setStartSppRequest(int numOfQuestions, int quizId, const QString &answerKeyPath, int duration)
{
    sppNumOfQuestions = numOfQuestions;
    sppQuizID = quizId;
    sppStartPending = true;
    sppAnswerKeyPath = answerKeyPath;
    sppDuration = duration;
}

void Controller::incrementSppQuizID()
{
    // Wraps within 0 to 255: 254 gives 255 and 255 gives 0, and any value above 255 also gives 0.
    sppQuizID = sppQuizID < 255 ? sppQuizID + 1 : 0;
}

void Controller::emitSppDurationUpdatedSignal(int duration)
{
    emit sppDurationUpdatedSignal(duration);
}

QString Controller::keepConnectionAlive(const QString &user, const QString &password, ErrResp &resp)
{
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->keepConnectionAlive(user, password, resp);
    return reply;
}

// Uses the stored login credentials. Nothing is sent without a cloud login, and both the reply and
// the errors are dropped.
void Controller::sendKeepConnectionAliveRequest()
{
    if (!hasCloudLogin())
        return;
    ErrResp discarded;
    keepConnectionAlive(m_loginEmail, m_loginPassword, discarded);
}

int Controller::getLastVoteSessionID()
{
    return static_cast<int>(voteSessionStack->getLastVoteSessionID());
}

void Controller::sendInfoToBases(const QString &text, int line)
{
    for (TallyoInterface *base : qAsConst(bases))
        base->printToScreenDevice(text, line);
}

void Controller::closeBaseActivities()
{
    for (TallyoInterface *base : qAsConst(bases))
        base->logout();
}

// The timeout is 0 when there is no USB base. Every base receives the same timeout, and a firmware
// version of 0 reaches each base as a flag.
void Controller::scanFrequencies(char first, char second, bool scan)
{
    const unsigned int firmware = getBaseFirmwareVersion();
    scanTimeOut = usbBases.isEmpty() ? 0 : settings->getScanFrequenciesTimeOut();
    for (TallyoInterface *base : qAsConst(bases))
        base->soundFrequencies(scanTimeOut, static_cast<unsigned char>(first), static_cast<unsigned char>(second),
                               firmware == 0, scan);
}

void Controller::changeFrequencies(char first, char second, const std::string &remoteId)
{
    // Each base receives its own copy of remoteId.
    for (TallyoInterface *base : qAsConst(bases))
        base->changeFrequencies(static_cast<unsigned char>(first), static_cast<unsigned char>(second),
                                std::string(remoteId));
}
