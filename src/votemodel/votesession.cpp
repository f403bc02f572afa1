/*
 * Keeps the votes and counted totals of one question or self-paced quiz. addVote hands every
 * non-null vote to appendVote under m_votesLock. It counts the vote in TotalAnswers only when the
 * session has started, the mode filter passes and the vote's mode matches, and it announces only
 * counted votes, after the lock is released. Correct answers live in a set that is mirrored into
 * the totals and exported through the session stack. A precision change is range-checked for the
 * mode, then clears every correct mark before the totals are recomputed.
 */
#include "votemodel/votesession.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/totalanswers.h"

VoteSession::VoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, IVoteEvents *voteEvents,
                         TallyoSettings *settings, IVoteSessionStack *voteSessionStack, int numOfQuestions,
                         int quizID, ISppProgress *sppProgress)
    : IVoteSession(id, mode, anonymous, voteEvents, settings, voteSessionStack, numOfQuestions, quizID, sppProgress)
{
    // Only a numeric session with settings reads the chart type; every other session keeps the
    // default of true, the non-histogram chart.
    if (mode == IVoteConstants::Numeric && settings)
        m_chartTypeNotHisto.store(settings->getChartType());
    // The totals belong to this session and are deleted in the destructor.
    m_totalAnswers = new TotalAnswers(this, settings);
    // Only multiple-choice sessions get the default container at construction.
    if (mode == IVoteConstants::MultipleChoice)
        m_totalAnswers->createDefaultContainer();
}

VoteSession::~VoteSession()
{
    TYO7_DEBUG() << "Called VoteSession destructor";
    delete m_totalAnswers;
}

// Matches the whole text after upper-casing only: "c" passes, while " C" and "AB" fail because
// nothing is trimmed or split.
bool VoteSession::isValidMultipleChoiceAnswer(const QString &answer)
{
    static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("D"), QStringLiteral("E")};
    return letters.contains(answer.toUpper());
}

bool VoteSession::passesFilters(const IVoteElement &vote, const QString &answer) const
{
    // Used by the text modes and self-paced only; multiple choice and numeric ignore it, so a
    // blank numeric answer can pass.
    const bool blank = answer.trimmed().isEmpty();
    switch (vote.getVoteMode()) {
    case IVoteConstants::MultipleChoice:
        return isValidMultipleChoiceAnswer(answer) && !vote.getRemoteVkNotAlpha();
    case IVoteConstants::Numeric:
        return !vote.getRemoteVk();
    case IVoteConstants::ShortAnswer:
    case IVoteConstants::LongAnswer:
        return !blank && !vote.getRemoteVk();
    // A self-paced vote must carry a non-negative quiz ID equal to this session's, and a question
    // number of at least 1.
    case IVoteConstants::SelfPaced:
        return !blank && !vote.getRemoteVk() && vote.getQuizId() >= 0 && vote.getQuizQuestionNum() > 0
               && vote.getQuizId() == m_quizID;
    // Modes with no rule here accept every vote.
    default:
        return true;
    }
}

// A vote counts when its mode equals the session's, with one exception: short-answer votes count
// in a long-answer session, but not the other way round.
bool VoteSession::isCountedMode(IVoteConstants::VoteMode voteMode) const
{
    return voteMode == m_voteMode
           || (voteMode == IVoteConstants::ShortAnswer && m_voteMode == IVoteConstants::LongAnswer);
}

void VoteSession::addVote(IVoteElement *vote)
{
    if (!vote)
        return;
    const QString answer = QString::fromStdString(vote->getVoteAnswer());
    // The status is read once, so the counting decision and the debug messages below agree even if
    // another thread changes it meanwhile.
    const VoteStatus status = m_voteStatus.load();
    // A vote that arrives before the start never counts; one that arrives after the finish still
    // counts if it passes the filters.
    const bool passes = status != NotStarted && passesFilters(*vote, answer);
    {
        // One vote at a time per question, so the totals and the vote tables
        // always agree on each remote's newest vote.
        std::lock_guard<std::mutex> locker(m_votesLock);
        // Every non-null vote reaches appendVote, including ones that will not be counted.
        appendVote(vote);
        if (status == NotStarted)
            TYO7_DEBUG() << "Received vote while voteStatus == NotStarted !";
        if (status == Finished)
            TYO7_DEBUG() << "Received votes while voteStatus == Finished !";
        // A vote that is not counted returns here and is never announced.
        if (!passes)
            return;
        if (isCountedMode(vote->getVoteMode())) {
            TYO7_DEBUG() << "Inserting in vote session vote" << answer;
            m_totalAnswers->addAnswer(vote, m_numOfQuestions, m_quizID, m_sppProgress);
        }
    }
    // The vote stays alive: this session owns it until it is destroyed.
    announce(vote);
}

void VoteSession::registerUsage()
{
    if (voteSessionStack())
        voteSessionStack()->registerUsage();
}

void VoteSession::unregisterUsage()
{
    if (voteSessionStack())
        voteSessionStack()->unregisterUsage();
}

// The set ignores a duplicate, but the totals and the stack export are still called each time.
void VoteSession::setCorrectAnswer(const QVoteAnswer &answer)
{
    m_correctAnswerSet.insert(answer);
    m_totalAnswers->setCorrectAnswer(answer);
    if (voteSessionStack())
        voteSessionStack()->exportCorrectAnswer(m_voteSessionID, answer);
}

void VoteSession::unsetCorrectAnswer(const QVoteAnswer &answer)
{
    m_correctAnswerSet.remove(answer);
    m_totalAnswers->unSetCorrectAnswer(answer);
    if (voteSessionStack())
        voteSessionStack()->unExportCorrectAnswer(m_voteSessionID, answer);
}

// QSet has no order, so the order of this list is arbitrary.
QList<QString> VoteSession::getCorrectAnswers() const
{
    return m_correctAnswerSet.values();
}

bool VoteSession::isACorrectAnswer(const QVoteAnswer &answer) const
{
    return m_correctAnswerSet.contains(answer);
}

bool VoteSession::isRegisteredRemote(QClickerID clickerID) const
{
    if (!voteSessionStack())
        return false;
    const bool registered = voteSessionStack()->isRegisteredRemote(clickerID);
    TYO7_DEBUG() << "is Registered Remote??" << clickerID << ":" << (registered ? "true" : "false");
    return registered;
}

int VoteSession::getPrecision() const
{
    return int(m_totalAnswers->getPrecision());
}

void VoteSession::setPrecision(unsigned int precision)
{
    m_totalAnswers->setPrecision(precision);
}

void VoteSession::callbackCompleteInsertion(IVoteElement *vote, QString clickerID)
{
    // Runs inside addVote, which already holds m_votesLock.
    markAccepted(vote, clickerID);
}

void VoteSession::callbackRejectInsertion(IVoteElement *vote, QString clickerID)
{
    markRejected(vote, clickerID);
}

// A negative value wraps when cast to unsigned, so it always fails the range check: -1 becomes
// 4294967295, above every upper bound. The accepted ranges are 1 to 16 for short answer, 1 to 8
// for a non-histogram numeric question and 3 to 10 for a histogram. Every other mode, long answer
// included, is refused.
void VoteSession::changePrecision(const int &precision, int question)
{
    const unsigned int value = static_cast<unsigned int>(precision);
    switch (m_voteMode) {
    case IVoteConstants::ShortAnswer:
        TYO7_DEBUG() << "ChangePrecision alphanumeric mode";
        if (value < 1 || value > 16) {
            TYO7_DEBUG() << "Change precision out of bound for alphanumeric question" << precision;
            return;
        }
        break;
    case IVoteConstants::Numeric:
        if (isChartTypeNotHisto()) {
            TYO7_DEBUG() << "ChangePrecision numeric mode";
            if (value < 1 || value > 8) {
                TYO7_DEBUG() << "Change precision out of bound for numeric question" << precision;
                return;
            }
        } else {
            TYO7_DEBUG() << "Histogram ChangePrecision numeric mode";
            if (value < 3 || value > 10) {
                TYO7_DEBUG() << "Histogram Change precision out of bound for numeric question" << precision;
                return;
            }
        }
        break;
    default:
        // The answer texts do not change, so the correct answers stay valid everywhere.
        TYO7_DEBUG() << "Error: trying to change precision for a not allowed question type";
        return;
    }
    applyPrecision(precision, question);
}

// Afterwards no answer is marked correct; a caller that wants marks must set them again against
// the new texts.
void VoteSession::applyPrecision(const int &precision, int question)
{
    // The counted texts are about to change: drop the marks from all three
    // copies (here, the totals and the stored question) together.
    const QList<QString> marked = m_correctAnswerSet.values();
    // Iterates a copy, since unsetCorrectAnswer removes entries from the set being read.
    for (const QString &answer : marked)
        unsetCorrectAnswer(answer);
    m_totalAnswers->changePrecision(precision, question, m_numOfQuestions, m_quizID, m_sppProgress);
}

// The flag is stored before the current precision is re-applied, so the precision is checked
// against the new chart's range. Example: precision 2 when switching to histogram fails the 3 to
// 10 check, so the totals keep precision 2 although the flag has changed.
void VoteSession::setChartTypeNotHisto(const bool &notHisto, int question)
{
    m_chartTypeNotHisto.store(notHisto);
    changePrecision(getPrecision(), question);
}

// Appends to out instead of replacing it, keyed first by quiz question number and then by clicker
// ID, so several calls can fill one map.
void VoteSession::getQuizFullVoteListByClickerId(QString clickerID,
                                                 QMap<int, QMap<QString, QList<IVoteElement *>>> &out)
{
    const QList<IVoteElement *> history = acceptedVoteHistory(clickerID);
    for (IVoteElement *vote : history)
        out[vote->getQuizQuestionNum()][clickerID].append(vote);
}
