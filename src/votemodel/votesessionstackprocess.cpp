/*
 * Keeps the saved results of each question, keyed by question number: its settings, every remote's
 * answer, a summary tally and the clean counted tally. storeData fills these from the stack's
 * highest-numbered session, either one question or every quiz question, and writes them through
 * the exporter. updateStoredData adjusts them after a precision change. updateStack goes the other
 * way: it rebuilds stack sessions from the stored data, either by replaying each remote's last
 * answer or, for anonymous questions, by loading only the counts. The constructor registers this
 * object as the stack's callback, which is how correct-answer and precision changes reach it.
 */
#include "votemodel/votesessionstackprocess.h"
#include "platform/deliberateexit.h"

#include "platform/loghandlers.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteconstantsqt.h"
#include "votemodel/voteelement.h"

#include <QSet>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>

namespace {
// The precision written for a histogram numeric question; because it is above
// kMaxNumericPrecision, updateStack reads it back as a histogram.
constexpr int kHistogramPrecision = 16;
constexpr int kMaxNumericPrecision = 8;

// Empty parts are dropped: an empty string gives no answers, and "A||B" gives A and B.
QStringList splitCorrect(const QString &joined)
{
    return joined.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}
}

VoteSessionStackProcess::VoteSessionStackProcess(IVoteSessionStack *stack, QObject *parent)
    : QObject(parent)
    , m_stack(stack)
{
    // Registering as the callback makes the stack forward correct-answer exports and precision
    // changes here.
    if (m_stack)
        m_stack->setCallback(this);
}

// Seconds from the poll's start to the vote, cut to whole milliseconds first: 1,234,567
// microseconds gives 1234 ms and then 1.234. A special time on either side, such as
// not-a-date-time, gives 0.
float VoteSessionStackProcess::voteTime(const IVoteElement &vote, const IVoteSession &poll)
{
    const boost::posix_time::ptime start = poll.getStartTime();
    const boost::posix_time::ptime at = vote.getDateTime();
    if (start.is_special() || at.is_special())
        return 0.0f;
    const long long micro = (at - start).total_microseconds();
    const long long milli = micro / 1000;
    return float(double(milli) / 1000.0);
}

Question VoteSessionStackProcess::questionFromPoll(IVoteSession &poll) const
{
    Question question;
    question.mode = VoteConstantsQt().getInitialsFromVoteMode(poll.getVoteMode());
    question.correctAnswers = poll.getCorrectAnswers().join(QLatin1Char('|'));
    question.startTime = poll.getStartTimeString();
    question.stopTime = poll.getStopTimeString();
    question.anonymous = poll.isAnonymous();
    const bool histogram = poll.getVoteMode() == IVoteConstants::Numeric && !poll.isChartTypeNotHisto();
    // Histogram questions store 16 instead of the session's own precision.
    question.precision = histogram ? kHistogramPrecision : poll.getPrecision();
    question.questionUuid = poll.getQuestionUuid();
    return question;
}

// The list is newest first and must not be empty; every caller skips empty lists. Attempts is the
// number of votes in the list.
Answer VoteSessionStackProcess::answerFromVotes(const QString &clickerId, const QList<IVoteElement *> &newestFirst,
                                                const IVoteSession &poll, const QString &usedAnswer) const
{
    const IVoteElement *newest = newestFirst.first();
    const IVoteElement *oldest = newestFirst.last();
    Answer answer;
    answer.clickerId = clickerId;
    answer.lastAnswer = QString::fromStdString(newest->getVoteAnswer());
    answer.lastTime = voteTime(*newest, poll);
    answer.attempts = newestFirst.size();
    answer.firstAnswer = QString::fromStdString(oldest->getVoteAnswer());
    answer.firstTime = voteTime(*oldest, poll);
    answer.usedAnswer = usedAnswer;
    return answer;
}

void VoteSessionStackProcess::addToSummary(AnswerTally &summary, const Answer &answer)
{
    // The counted answer always adds 1, and the last raw answer adds 1 more only when it differs.
    // So a remote whose counted answer is "1.2" and whose last answer is "1.23" adds to both.
    summary[answer.usedAnswer] += 1;
    if (answer.lastAnswer != answer.usedAnswer)
        summary[answer.lastAnswer] += 1;
}

QString VoteSessionStackProcess::writeSessionFile()
{
    // Without an exporter, this logs a fatal message and exits before anything is written.
    if (!m_exporter) {
        TYO7_DEBUG() << "callback failed";
        errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                            QStringLiteral("VoteSessionStackProcess::storeData(): callback failed"));
        DeliberateExit::now(-1);
    }
    return m_exporter->exportData(IVoteSessionStackExporter::xml, QString());
}

QString VoteSessionStackProcess::storeData(QString answerKeyFileName, extensions ext, const QString &baseFilename)
{
    // Works on the highest-numbered session; a self-paced session goes to storeDataSpp instead.
    IVoteSession *poll = m_stack->pointToSession(m_stack->getLastVoteSessionID());
    if (!poll)
        return QString();
    if (poll->getVoteMode() == IVoteConstants::SelfPaced) {
        m_isSpp = true;
        m_answerKeyFileName = answerKeyFileName;
        return storeDataSpp(ext, baseFilename);
    }
    m_isSpp = false;
    m_answerKeyFileName.clear();

    // finalize also grows the stack's per-remote counts that are read below.
    AnswerTally clean;
    m_stack->finalize(clean);
    ++m_questionCounter;
    // Results are keyed by this running counter, while updateStoredData and the correct-answer
    // exports look them up by session ID, so the two numbers are taken to be equal.
    m_currentQuestion = m_questionCounter;
    const unsigned int number = unsigned(m_questionCounter);
    m_cleanVoteResponse.insert(number, clean);
    m_questions.insert(number, questionFromPoll(*poll));

    QMap<QString, Answer> answers;
    AnswerTally summary;
    // The stack's remote list covers every finalized question, so remotes with no votes in this
    // poll are skipped.
    const QStringList remotes = m_stack->remoteAnswerCounts().keys();
    for (const QString &remote : remotes) {
        const QList<IVoteElement *> votes = poll->acceptedVoteHistory(remote);
        if (votes.isEmpty())
            continue;
        const QString used = poll->ptrTotalAnswers()->getUsedAnswer(remote);
        const Answer answer = answerFromVotes(remote, votes, *poll, used);
        addToSummary(summary, answer);
        answers.insert(remote, answer);
    }
    m_answers.insert(number, answers);
    m_answerSummary.insert(number, summary);
    return writeSessionFile();
}

QString VoteSessionStackProcess::storeDataSpp(extensions, const QString &)
{
    IVoteSession *poll = m_stack->pointToSession(m_stack->getLastVoteSessionID());
    const int numberOfQuestions = m_stack->getSppVoteSessionNumOfQuestions();
    // The counter restarts, and question i is stored under number i.
    m_questionCounter = 0;
    QString result;
    if (!poll)
        return result;
    QMap<int, QMap<QString, QList<IVoteElement *>>> grouped;
    QSet<QString> fetched;
    for (int i = 1; i <= numberOfQuestions; ++i) {
        AnswerTally clean;
        m_stack->finalizeSpp(clean, i);
        ++m_questionCounter;
        m_currentQuestion = m_questionCounter;
        const unsigned int number = unsigned(i);
        m_cleanVoteResponse.insert(number, clean);
        m_questions.insert(number, questionFromPoll(*poll));

        QMap<QString, Answer> answers;
        AnswerTally summary;
        const QStringList remotes = m_stack->remoteAnswerCounts().keys();
        for (const QString &remote : remotes) {
            // getQuizFullVoteListByClickerId appends, so each remote's history is fetched into
            // grouped only once for all questions.
            if (!fetched.contains(remote)) {
                poll->getQuizFullVoteListByClickerId(remote, grouped);
                fetched.insert(remote);
            }
            const QList<IVoteElement *> votes = grouped.value(i).value(remote);
            if (votes.isEmpty())
                continue;
            const QString used = poll->ptrTotalAnswers()->getUsedAnswer(remote, i);
            const Answer answer = answerFromVotes(remote, votes, *poll, used);
            addToSummary(summary, answer);
            answers.insert(remote, answer);
        }
        m_answers.insert(number, answers);
        m_answerSummary.insert(number, summary);
        // The file is written after every question; the result of the last write is returned, or
        // an empty string when there are no questions.
        result = writeSessionFile();
    }
    return result;
}

void VoteSessionStackProcess::updateStoredData(int precision, VoteSessionID sessionID)
{
    IVoteSession *poll = m_stack->pointToSession(sessionID);
    AnswerTally clean;
    // The stack rebuilds the clean tally and also moves its own stack-wide clean counts.
    m_stack->updateCleanVoteReponse(poll, clean);
    m_cleanVoteResponse.insert(sessionID, clean);

    // A question with no stored entry gets a default one that holds just the new precision.
    Question question = m_questions.value(sessionID);
    question.precision = precision;
    m_questions.insert(sessionID, question);

    if (!poll || !m_answers.contains(sessionID) || !m_answerSummary.contains(sessionID))
        return;
    QMap<QString, Answer> answers = m_answers.value(sessionID);
    AnswerTally summary = m_answerSummary.value(sessionID);
    const QStringList remotes = m_stack->remoteAnswerCounts().keys();
    for (const QString &remote : remotes) {
        if (poll->acceptedVoteHistory(remote).isEmpty() || !answers.contains(remote))
            continue;
        Answer &answer = answers[remote];
        const QString newUsed = poll->ptrTotalAnswers()->getUsedAnswer(remote);
        const QString old = answer.usedAnswer;
        // Example of the adjustment below: the old counted answer is "1.2", the last answer "1.23"
        // and the new counted answer "1.23". Before, "1.2" and "1.23" each had 1 from this remote,
        // and now only "1.23" should. So "1.2" loses 1 because it differed from the last answer,
        // and "1.23" gains nothing because the last answer already counts there.
        if (old == newUsed)
            continue;
        // When the old counted answer equalled the last answer, its count stays, now standing for
        // the last answer.
        if (old != answer.lastAnswer) {
            auto entry = summary.find(old);
            if (entry != summary.end()) {
                if (*entry <= 1)
                    summary.erase(entry);
                else
                    *entry -= 1;
            }
        }
        if (newUsed != answer.lastAnswer)
            summary[newUsed] += 1;
        answer.usedAnswer = newUsed;
    }
    m_answers.insert(sessionID, answers);
    m_answerSummary.insert(sessionID, summary);
}

IVoteConstants::VoteMode VoteSessionStackProcess::modeFromInitials(const QString &mode)
{
    // A result of 0, like self-paced, falls back to multiple choice.
    const int known = VoteConstantsQt::voteModeFromInitials(mode);
    // A self-paced quiz is never rebuilt as one question; the resume reader refuses it.
    if (known == 0 || known == IVoteConstants::SelfPaced) {
        TYO7_DEBUG() << "default MC";
        return IVoteConstants::MultipleChoice;
    }
    return IVoteConstants::VoteMode(known);
}

void VoteSessionStackProcess::updateStack()
{
    TYO7_DEBUG() << "VoteSessionStackProcess::updateStack()";
    const int count = m_questions.size();
    m_questionCounter = count;
    m_currentQuestion = count;
    // Question numbers are expected to run from 1 to the count. A missing number is skipped, and
    // any key above the count is never read.
    for (int i = 1; i <= count; ++i) {
        if (!m_questions.contains(unsigned(i)))
            continue;
        const Question stored = m_questions.value(unsigned(i));
        TYO7_DEBUG() << "Session #" << i << "vote mode:" << stored.mode << "anonymus:"
                     << (stored.anonymous ? "true" : "false") << "precision" << stored.precision;
        const IVoteConstants::VoteMode mode = modeFromInitials(stored.mode);
        // New sessions take IDs after the stack's last one.
        const VoteSessionID id = m_stack->newVoteSession(mode, stored.anonymous);
        IVoteSession *poll = m_stack->pointToSession(id);
        if (mode == IVoteConstants::Numeric) {
            // A stored precision above the numeric range marks a histogram question.
            const bool histogram = stored.precision > kMaxNumericPrecision;
            // Switching the chart type re-applies the session's current precision, which may be
            // refused. The stored precision is set afterwards, and only for a non-histogram chart.
            poll->setChartTypeNotHisto(!histogram, 0);
            if (!histogram)
                poll->setPrecision(unsigned(stored.precision));
        } else if (mode != IVoteConstants::MultipleChoice) {
            // Multiple-choice questions keep their default precision; every other non-numeric mode
            // gets the stored one.
            poll->setPrecision(unsigned(stored.precision));
        }
        poll->setQuestionUuid(stored.questionUuid);
        TYO7_DEBUG() << "Comparision sessionCounter" << i << "session ID" << id;
        // Anonymous questions are rebuilt from counts only; all others are rebuilt by replaying
        // each remote's last answer.
        if (stored.anonymous)
            insertOnlyChart(id, poll);
        else
            insertAnswers(id, poll, mode);
        // Marks are set after the votes are in. Each one goes back through the stack to
        // exportCorrectAnswer here, which ignores texts already listed.
        for (const QString &answer : splitCorrect(stored.correctAnswers))
            poll->setCorrectAnswer(answer);
    }
    TYO7_DEBUG() << "Comparison: numSession(process)" << m_questionCounter << "numSession(stack)"
                 << m_stack->getLastVoteSessionID();
    m_stack->setResumeSession(true);
}

void VoteSessionStackProcess::insertAnswers(VoteSessionID id, IVoteSession *poll, IVoteConstants::VoteMode mode)
{
    // Shared across all calls; the value passed keeps only its low 8 bits, so 256 becomes 0.
    static unsigned int seq = 1;
    TYO7_DEBUG() << "VoteSessionStackProcess::insertAnswers()" << id;
    if (!poll || !m_answers.contains(id))
        return;
    QMap<QString, Answer> answers = m_answers.value(id);
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        Answer &answer = it.value();
        TYO7_DEBUG() << "number of attempts" << answer.attempts << "for Tallyo" << answer.clickerId;
        if (answer.attempts == 0)
            continue;
        // Only the last answer is replayed, timestamped now; the stored attempts and first answer
        // stay as they were.
        auto *vote = new VoteElement(boost::posix_time::microsec_clock::local_time(), answer.clickerId.toStdString(),
                                     answer.lastAnswer.toStdString(), mode,
                                     static_cast<unsigned char>(seq++ & 0xFF), false, false, -1, 0);
        // The status is Running only around addVote, because addVote counts nothing while the
        // status is NotStarted.
        poll->setVoteStatus(IVoteSessionMutators::Running);
        poll->addVote(vote);
        poll->setVoteStatus(IVoteSessionMutators::Finished);
        TYO7_DEBUG() << "Added new vote element: tallyo" << answer.clickerId << "answered:" << answer.lastAnswer
                     << "in session #:" << id;
        // A vote the poll did not count keeps the stored counted answer.
        if (poll->acceptedVotesSnapshot().contains(answer.clickerId))
            answer.usedAnswer = poll->ptrTotalAnswers()->getUsedAnswer(answer.clickerId);
    }
    m_answers.insert(id, answers);
}

// Loads counts straight into the totals, with no votes behind them.
void VoteSessionStackProcess::insertOnlyChart(VoteSessionID id, IVoteSession *poll)
{
    if (!poll)
        return;
    // The counted answers per remote: the summary also holds raw texts that
    // differ from them, which would count those remotes twice.
    const AnswerTally counts = m_cleanVoteResponse.value(id).isEmpty() ? m_answerSummary.value(id)
                                                                       : m_cleanVoteResponse.value(id);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        TYO7_DEBUG() << "summary" << it.key() << it.value();
        poll->ptrTotalAnswers()->insertAnswers(it.key(), it.value(), 0, 0);
    }
}

void VoteSessionStackProcess::exportCorrectAnswer(unsigned int question, QString answer)
{
    auto it = m_questions.find(question);
    // An unknown question number is ignored.
    if (it == m_questions.end())
        return;
    // A text already listed is not added twice: "A|C" plus "B" gives "A|C|B", while "A|C" plus "A"
    // stays "A|C".
    QStringList parts = splitCorrect(it->correctAnswers);
    if (!parts.contains(answer))
        parts.append(answer);
    it->correctAnswers = parts.join(QLatin1Char('|'));
}

void VoteSessionStackProcess::unExportCorrectAnswer(unsigned int question, QString answer)
{
    auto it = m_questions.find(question);
    if (it == m_questions.end())
        return;
    QStringList parts = splitCorrect(it->correctAnswers);
    // Only the first matching text is removed.
    parts.removeOne(answer);
    it->correctAnswers = parts.join(QLatin1Char('|'));
}

// The exporter and the answer-key file name are left as they are.
void VoteSessionStackProcess::reInit()
{
    m_answerSummary.clear();
    m_cleanVoteResponse.clear();
    m_answers.clear();
    m_questions.clear();
    m_currentQuestion = 0;
    m_questionCounter = 0;
    m_isSpp = false;
    m_storedSessionName.clear();
}

// Rebuilds one question's tallies from its stored answers. Answers with zero attempts still enter
// the summary but not the clean tally. Each counted answer is also added to the stack's clean
// counts, so every call adds to those again.
void VoteSessionStackProcess::rebuildSummaries(unsigned int question)
{
    const auto found = m_answers.constFind(question);
    if (found == m_answers.cend())
        return;
    AnswerTally summary;
    AnswerTally clean;
    for (const Answer &answer : *found) {
        addToSummary(summary, answer);
        if (answer.attempts == 0)
            continue;
        clean[answer.usedAnswer] += 1;
        m_stack->cleanAnswerCounts()[answer.usedAnswer] += 1;
    }
    m_answerSummary.insert(question, summary);
    m_cleanVoteResponse.insert(question, clean);
}

void VoteSessionStackProcess::inspect() const
{
    // Logs each stored question with a 1-based position, its key and its mode.
    int running = 1;
    for (auto it = m_questions.cbegin(); it != m_questions.cend(); ++it, ++running)
        TYO7_DEBUG() << "#" << running << "Key" << it.key() << it->mode;
}
