/*
 * Keeps one record per remote for a poll and counts each record's used answer into overall,
 * per-question and registered-only summaries. Chart queries are answered from these summaries or
 * from the histogram. A vote enters through addAnswer, which turns the raw text into its used form
 * for the mode, uncounts any previous record of the same remote and counts the new one.
 * changePrecision recounts every overall record from its original text. Self-paced votes are kept
 * per question and also feed per-remote completion and score. Helpers whose names end in Locked
 * expect the caller to hold the write lock.
 */
#include "votemodel/totalanswers.h"

#include "platform/charactertext.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "votemodel/histogramdata.h"
#include "votemodel/isppprogress.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/ivotesession.h"
#include "votemodel/richqclickeranswer.h"


#include <charconv>
#include <cmath>
#include <mutex>
#include <cstdlib>
#include <string>

namespace {
constexpr int kDefaultNumericPrecision = 8;
constexpr int kDefaultBins = 5;
constexpr int kDefaultAlphaPrecision = 16;

// Fixed-notation text of the decimal digits d1 d2 ... scaled so that d1 is
// in the 10^exponent place, without trailing zeros after the point.
QString fixedText(const std::string &digits, int exponent)
{
    const int n = int(digits.size());
    std::string integerPart;
    std::string fraction;
    // Examples with digits 123: exponent -2 gives 0.0123, exponent 1 gives 12.3, and exponent 4
    // pads to 12300.
    if (exponent < 0) {
        integerPart = "0";
        fraction = std::string(size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        integerPart = digits + std::string(size_t(exponent + 1 - n), '0');
    } else {
        integerPart = digits.substr(0, size_t(exponent + 1));
        fraction = digits.substr(size_t(exponent + 1));
    }
    // Digits padded to the requested figures leave trailing zeros, so digits 1200 at exponent 0
    // print as 1.2.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return QString::fromStdString(fraction.empty() ? integerPart : integerPart + "." + fraction);
}

// Scientific text with a two-digit exponent. For example, digits 1200 with exponent -15 give
// 1.200E-15, because trailing zeros are kept here.
QString exponentText(const std::string &digits, int exponent)
{
    std::string text(1, digits[0]);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text += "0";
    text += std::to_string(magnitude);
    return QString::fromStdString(text);
}
}

// Without settings the precisions fall back to 8 figures, 5 bins and 16 characters.
TotalAnswers::TotalAnswers(IVoteSession *owner, TallyoSettings *settings)
    : m_voteSession(owner)
    , m_settings(settings)
    , m_numericPrecision(settings ? int(settings->getNumericPrecision()) : kDefaultNumericPrecision)
    , m_binCount(settings ? int(settings->getNumBins()) : kDefaultBins)
    , m_alphaPrecision(settings ? int(settings->getAlphaPrecision()) : kDefaultAlphaPrecision)
{
    // The histogram reads the same record map, so the records must outlive it; the destructor
    // deletes the histogram before the records.
    m_histogramData = new HistogramData(&m_voteMap, settings, m_binCount.load());
}

TotalAnswers::~TotalAnswers()
{
    delete m_histogramData;
    // Records in both the overall map and the per-question maps are owned here.
    qDeleteAll(m_voteMap);
    for (const VoteMap &map : qAsConst(m_quizVoteMaps))
        qDeleteAll(map);
}

void TotalAnswers::createDefaultContainer()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Only the overall and registered summaries get A to E at zero; per-question summaries start
    // empty.
    for (const char *letter : {"A", "B", "C", "D", "E"}) {
        m_voteSummary.insert(QString::fromLatin1(letter), 0);
        m_registeredVoteSummary.insert(QString::fromLatin1(letter), 0);
    }
}

QString TotalAnswers::cutToSignificantFigures(const double &value, int figures)
{
    // Fewer than one figure is treated as one. Zero, including negative zero, prints as 0.
    if (figures < 1)
        figures = 1;
    if (value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value, 'E', figures - 1);
    // The shortest text that reads back as the value: the digits the user typed.
    char buffer[64];
    // Gives the shortest round-trip scientific form of the magnitude; for example, 0.000123456
    // gives 1.23456e-04.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string digits;
    // Collects the mantissa digits without the point, then parses the signed exponent after the e.
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // Pads with zeros or drops digits, so the result is truncated and never rounded. For example,
    // 3.14159 at 3 figures keeps 314 and prints 3.14.
    digits.resize(size_t(figures), '0');
    // Fixed notation covers exponents -14 through 13 and a truncated value of exactly 1E14.
    // Anything else, such as 1.5E14 or 2E-15, uses exponent text.
    const bool tooSmall = exponent < -14;
    const bool tooLarge = exponent > 14
                          || (exponent == 14 && digits.find_first_not_of('0', 1) != std::string::npos)
                          || (exponent == 14 && digits[0] != '1');
    const QString magnitude = (tooSmall || tooLarge) ? exponentText(digits, exponent) : fixedText(digits, exponent);
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

QString TotalAnswers::studentInputToShowableAnswer(const double &value, const QString &) const
{
    // The original text is ignored; only the parsed value and the current figure count decide the
    // used answer.
    const QString processed = cutToSignificantFigures(value, m_numericPrecision.load());
    TYO7_DEBUG() << "processedAnswer =" << processed;
    return processed;
}

QString TotalAnswers::cutAlpha(const QString &answer) const
{
    return CharacterText::left(answer.trimmed(), m_alphaPrecision.load());
}

TotalAnswers::Counted TotalAnswers::usedAnswerOf(IVoteConstants::VoteMode mode, const QString &answer) const
{
    Counted counted;
    switch (mode) {
    case IVoteConstants::Numeric:
        // Only this branch can change ok, through the parser. Every other mode leaves ok true, so
        // its vote is always counted.
        counted.value = RichQClickerAnswer::TallyotoDouble(answer, &counted.ok);
        counted.used = studentInputToShowableAnswer(counted.value, answer);
        break;
    case IVoteConstants::ShortAnswer:
    case IVoteConstants::SelfPaced:
        // Self-paced answers are cut the same way as short answers before counting.
        counted.used = cutAlpha(answer);
        break;
    case IVoteConstants::MultipleChoice:
        // "a" and "A" are one answer.
        counted.used = answer.toUpper();
        break;
    default:
        counted.used = answer;
        break;
    }
    return counted;
}

bool TotalAnswers::isSelfPacedCount(int question, int numberOfQuestions)
{
    // Counts go per question only when both the question and the count of questions are at least
    // 1; otherwise they go to the overall summaries.
    return numberOfQuestions >= 1 && question >= 1;
}

QMap<int, QStringList> TotalAnswers::answerKeyOf(ISppProgress *progress)
{
    // No progress object means an empty key, so quiz scores stay at zero.
    return progress ? progress->answerKeyCorrectAnswers() : QMap<int, QStringList>();
}

void TotalAnswers::addAnswer(IVoteElement *vote, int numberOfQuestions, int, ISppProgress *progress)
{
    // Kept for getAverageComplete, which reads it without the lock.
    m_sppProgress.store(progress);
    const QClickerID remote = QString::fromStdString(vote->getClickerID());
    const QString answer = QString::fromStdString(vote->getVoteAnswer());
    const IVoteConstants::VoteMode mode = vote->getVoteMode();
    const int question = vote->getQuizQuestionNum();
    // Only marks the histogram for recomputation; nothing is rebuilt here.
    m_histogramData->setHistoToBeRecomputed();
    TYO7_DEBUG() << "Vote Answer in Total Answer:" << answer;

    // The used answer and the answer key are worked out before the lock is taken.
    const Counted counted = usedAnswerOf(mode, answer);
    const QMap<int, QStringList> answerKey = answerKeyOf(progress);
    {
        std::unique_lock<std::shared_mutex> locker(m_lock);
        const bool registered = m_voteSession && m_voteSession->isRegisteredRemote(remote);
        // Self-paced records go to the question's own map, which is created on first use. All
        // other modes share one map, so each remote keeps at most one record per map.
        VoteMap &records = mode == IVoteConstants::SelfPaced ? m_quizVoteMaps[question] : m_voteMap;
        // A remote's new vote replaces its old one. The old record is removed, and its stored used
        // answer is uncounted, since after a precision change it may differ from what the new text
        // would give.
        if (RichQClickerAnswer *previous = records.take(remote)) {
            // Rows that reach zero are kept for multiple choice and for answers marked correct.
            const bool dropEmptyRows = mode != IVoteConstants::MultipleChoice
                                       && !m_correctAnswers.contains(previous->getUsedAnswer());
            uncountLocked(remote, previous->getUsedAnswer(), dropEmptyRows, question, numberOfQuestions, registered);
            delete previous;
        }
        // An answer that fails to parse still removes the remote's previous record, but adds none.
        if (counted.ok) {
            auto *record = new RichQClickerAnswer(remote, answer, counted.used, counted.value);
            record->setProperty(QStringLiteral("Registered"), registered ? QStringLiteral("1") : QStringLiteral("0"));
            records.insert(remote, record);
            countLocked(remote, counted.used, question, numberOfQuestions, answerKey, registered);
        }
    }
    // The session callbacks run after the lock is released.
    if (!m_voteSession)
        return;
    if (counted.ok)
        m_voteSession->callbackCompleteInsertion(vote, remote);
    else
        m_voteSession->callbackRejectInsertion(vote, remote);
}

void TotalAnswers::addAnswer(const QClickerID &clickerID, const QVoteAnswer &usedAnswer, int question,
                             int numberOfQuestions, int, ISppProgress *progress)
{
    m_sppProgress.store(progress);
    const QMap<int, QStringList> answerKey = answerKeyOf(progress);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    const bool registered = m_voteSession && m_voteSession->isRegisteredRemote(clickerID);
    // Counts an already formed used answer without storing a record. A later call for the same
    // remote therefore adds to the counts instead of replacing them; removeAnswer takes one count
    // back.
    countLocked(clickerID, usedAnswer, question, numberOfQuestions, answerKey, registered);
}

void TotalAnswers::countLocked(const QClickerID &clickerID, const QVoteAnswer &used, int question,
                               int numberOfQuestions, const QMap<int, QStringList> &answerKey, bool registered)
{
    const bool perQuestion = isSelfPacedCount(question, numberOfQuestions);
    if (perQuestion)
        m_quizVoteSummary[question][used] += 1;
    else
        m_voteSummary[used] += 1;
    if (registered) {
        TYO7_DEBUG() << "registered remote!";
        if (perQuestion) {
            m_registeredQuizVoteSummary[question][used] += 1;
            m_registeredVotesByQuestion[unsigned(question)] += 1;
        } else {
            m_registeredVoteSummary[used] += 1;
            m_registeredVoteCount += 1;
        }
    }
    // Outside quizzes every counted vote adds one to the total. For example, with three questions
    // and question 0, the vote counts into the overall summary but leaves the total unchanged.
    if (numberOfQuestions < 1) {
        m_voteCount += 1;
        return;
    }
    if (question < 1)
        return;
    // Inside a quiz the total grows in updateQuizProgressLocked, when a remote completes all
    // questions.
    updateQuizProgressLocked(clickerID, used, question, numberOfQuestions, answerKey);
}

void TotalAnswers::updateQuizProgressLocked(const QClickerID &clickerID, const QVoteAnswer &used, int question,
                                            int numberOfQuestions, const QMap<int, QStringList> &answerKey)
{
    double score = 0.0;
    const auto key = answerKey.constFind(question);
    // The score is 1 when the trimmed answer is in the key's list for this question. Otherwise it
    // is 0, which includes the case where the key has no entry for the question.
    if (key != answerKey.cend())
        score = key->contains(used.trimmed()) ? 1.0 : 0.0;

    QMap<int, QVoteAnswer> &answers = m_quizAnswersByRemote[clickerID];
    const int before = answers.size();
    // Re-answering a question replaces its entry. The total grows only when a new question brings
    // the remote to exactly numberOfQuestions, for example the fourth distinct answer of four.
    answers.insert(question, used);
    if (answers.size() > before && answers.size() == numberOfQuestions)
        m_voteCount += 1;

    double scoreSum = 0.0;
    // With no key, no scores are stored and the reported score is 0.
    if (!answerKey.isEmpty()) {
        QMap<int, double> &scores = m_quizScoresByRemote[clickerID];
        scores.insert(question, score);
        for (double s : qAsConst(scores))
            scoreSum += s;
    }
    QuizProgress progress;
    progress.clickerID = clickerID;
    // Three of four questions answered gives a completion of 75; two correct of four gives a score
    // of 50.
    progress.completion = answers.size() * 100.0 / numberOfQuestions;
    progress.score = answerKey.isEmpty() ? 0.0 : scoreSum * 100.0 / numberOfQuestions;
    m_quizProgressByRemote.insert(clickerID, progress);
    // Counts every vote on the question, repeats included; uncountLocked takes one back when a
    // vote is replaced.
    m_quizVotesByQuestion[question] += 1;
}

void TotalAnswers::removeAnswer(const QClickerID &clickerID, const QVoteAnswer &usedAnswer,
                                const bool &dropEmptyRows, int question, int numberOfQuestions)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    const bool registered = m_voteSession && m_voteSession->isRegisteredRemote(clickerID);
    uncountLocked(clickerID, usedAnswer, dropEmptyRows, question, numberOfQuestions, registered);
}

namespace {
void decrement(VoteSummary &summary, const QString &used, bool dropEmptyRows)
{
    // operator[] creates a missing row at 0, so decrementing an absent answer leaves it at -1
    // unless dropEmptyRows removes rows below 1.
    int &count = summary[used];
    count -= 1;
    if (dropEmptyRows && count < 1)
        summary.remove(used);
}
}

void TotalAnswers::uncountLocked(const QClickerID &, const QVoteAnswer &used, bool dropEmptyRows, int question,
                                 int numberOfQuestions, bool registered)
{
    const bool perQuestion = isSelfPacedCount(question, numberOfQuestions);
    // The overall path always lowers the vote total. The per-question path never touches the
    // total, nor the remote's stored quiz answers, scores or progress.
    if (!perQuestion) {
        decrement(m_voteSummary, used, dropEmptyRows);
        if (registered) {
            decrement(m_registeredVoteSummary, used, dropEmptyRows);
            m_registeredVoteCount -= 1;
        }
        m_voteCount -= 1;
        return;
    }
    // Per-question summaries are looked up without being created, so an unknown question changes
    // nothing there.
    auto summary = m_quizVoteSummary.find(question);
    if (summary != m_quizVoteSummary.end())
        decrement(*summary, used, dropEmptyRows);
    if (registered) {
        auto registeredSummary = m_registeredQuizVoteSummary.find(question);
        if (registeredSummary != m_registeredQuizVoteSummary.end())
            decrement(*registeredSummary, used, dropEmptyRows);
        auto count = m_registeredVotesByQuestion.find(unsigned(question));
        if (count != m_registeredVotesByQuestion.end())
            *count -= 1;
    }
    auto votes = m_quizVotesByQuestion.find(question);
    if (votes != m_quizVotesByQuestion.end())
        *votes = qMax(*votes - 1, 0);
}

void TotalAnswers::insertAnswers(QString answer, unsigned int count, int, int)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Example: a row at 3 set to 5 adds 2 to the total. Registered summaries and counts are not
    // touched.
    const int previous = m_voteSummary.value(answer, 0);
    m_voteSummary.insert(answer, int(count));
    // Replacing a row replaces its share of the total too.
    m_voteCount += int(count) - previous;
}

unsigned int TotalAnswers::getPrecision() const
{
    // Without a session the mode is taken as short answer. Multiple choice always reports 16, and
    // numeric reports either the figures or the bin count, depending on the chart type.
    const IVoteConstants::VoteMode mode = m_voteSession ? m_voteSession->getVoteMode() : IVoteConstants::ShortAnswer;
    if (mode == IVoteConstants::MultipleChoice)
        return 16;
    if (mode == IVoteConstants::Numeric)
        return unsigned(m_voteSession->isChartTypeNotHisto() ? m_numericPrecision.load() : m_binCount.load());
    return unsigned(m_alphaPrecision.load());
}

void TotalAnswers::setPrecision(unsigned int precision)
{
    const IVoteConstants::VoteMode mode = m_voteSession ? m_voteSession->getVoteMode() : IVoteConstants::ShortAnswer;
    // Mirrors getPrecision, except that every non-numeric mode, multiple choice included, stores
    // into the character precision.
    if (mode == IVoteConstants::Numeric) {
        if (m_voteSession->isChartTypeNotHisto())
            m_numericPrecision.store(int(precision));
        else
            m_binCount.store(int(precision));
        return;
    }
    m_alphaPrecision.store(int(precision));
}

void TotalAnswers::changePrecision(const int &precision, int question, int numberOfQuestions, int,
                                   ISppProgress *progress)
{
    m_sppProgress.store(progress);
    // The new precision is stored before the lock is taken; setPrecision only touches atomics.
    setPrecision(unsigned(precision));
    TYO7_DEBUG() << "Change precision in TotalAnswer";
    const QMap<int, QStringList> answerKey = answerKeyOf(progress);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Only the overall counts and summaries are reset; per-question summaries and quiz progress
    // are left as they are.
    m_voteCount = 0;
    m_registeredVoteCount = 0;
    m_voteSummary.clear();
    m_registeredVoteSummary.clear();
    const bool numeric = m_voteSession && m_voteSession->getVoteMode() == IVoteConstants::Numeric;
    // In histogram view only the bins change, and the summaries stay empty.
    if (numeric && !m_voteSession->isChartTypeNotHisto()) {
        m_histogramData->changeBinNumber(precision);
        return;
    }
    // Only the overall record map is recounted. Numeric records reuse their stored value, while
    // other modes recut their original text. As in countLocked, the given question and
    // numberOfQuestions decide where the counts go.
    for (RichQClickerAnswer *record : qAsConst(m_voteMap)) {
        const QVoteAnswer used = numeric
                                     ? studentInputToShowableAnswer(record->getNumericAnswer(), record->getOriginalAnswer())
                                     : cutAlpha(record->getOriginalAnswer());
        record->setUsedAnswer(used);
        const bool registered = m_voteSession && m_voteSession->isRegisteredRemote(record->getClickerID());
        countLocked(record->getClickerID(), used, question, numberOfQuestions, answerKey, registered);
    }
}

void TotalAnswers::setCorrectAnswer(const QVoteAnswer &answer)
{
    TYO7_DEBUG() << "setCorrectAnswer" << answer << answer.trimmed();
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Stored trimmed. addAnswer checks a replaced record's used answer against this set.
    m_correctAnswers.insert(answer.trimmed());
}

void TotalAnswers::unSetCorrectAnswer(const QVoteAnswer &answer)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_correctAnswers.remove(answer);
}

bool TotalAnswers::histogramView() const
{
    return m_voteSession && m_voteSession->getVoteMode() == IVoteConstants::Numeric
           && !m_voteSession->isChartTypeNotHisto();
}

bool TotalAnswers::registeredOnlyView() const
{
    // Either setting switches the totals and summaries to registered remotes only.
    return m_settings && (m_settings->getLMSOnlyRegistered() || m_settings->getChartShowRegisteredRemoteOnly());
}

// The histogram writes the bin and used answer of the records, so every call
// that may recompute it holds the write lock.
unsigned int TotalAnswers::getTotalNumberOfVotes()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (histogramView())
        return m_histogramData->getTotalVotes();
    // A total pushed below zero by removals reads as 0.
    return unsigned(qMax(m_voteCount, 0));
}

unsigned int TotalAnswers::getVisualizedTotalVotes()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (histogramView())
        return m_histogramData->getVisualizedTotalVotes();
    return unsigned(qMax(registeredOnlyView() ? m_registeredVoteCount : m_voteCount, 0));
}

unsigned int TotalAnswers::getVisualizedTotalVotes(int question)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // The histogram totals ignore the question.
    if (histogramView())
        return m_histogramData->getVisualizedTotalVotes();
    if (registeredOnlyView())
        return m_registeredVotesByQuestion.value(unsigned(question), 0);
    return unsigned(qMax(m_quizVotesByQuestion.value(question, 0), 0));
}

VoteSummary TotalAnswers::getVisualizedDataSource()
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (histogramView())
        return m_histogramData->getVisualizedDataSource();
    return registeredOnlyView() ? m_registeredVoteSummary : m_voteSummary;
}

VoteSummary TotalAnswers::getVisualizedDataSource(int question)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    if (histogramView())
        return m_histogramData->getVisualizedDataSource();
    // An unknown question yields an empty summary.
    return registeredOnlyView() ? m_registeredQuizVoteSummary.value(question) : m_quizVoteSummary.value(question);
}

QString TotalAnswers::getHistogramDataJSON(unsigned int bins)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    return m_histogramData->getHistogramDataJSON(bins);
}

QVoteAnswer TotalAnswers::getUsedAnswer(QString clickerID) const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const RichQClickerAnswer *record = m_voteMap.value(clickerID, nullptr);
    return record ? record->getUsedAnswer() : IVoteSession::NoAnswer;
}

QVoteAnswer TotalAnswers::getUsedAnswer(QString clickerID, int question) const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const auto records = m_quizVoteMaps.constFind(question);
    // A question with no records gives an empty string. A question whose records lack this remote
    // gives NoAnswer.
    if (records == m_quizVoteMaps.cend() || records->isEmpty())
        return QString();
    const RichQClickerAnswer *record = records->value(clickerID, nullptr);
    return record ? record->getUsedAnswer() : IVoteSession::NoAnswer;
}

QVoteAnswer TotalAnswers::getPrevUsedAnswer(QString clickerID) const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const RichQClickerAnswer *record = m_voteMap.value(clickerID, nullptr);
    return record ? record->getPrevUsedAnswer() : IVoteSession::NoAnswer;
}

bool TotalAnswers::getQuizProgress(const QString &clickerID, QuizProgress &out) const
{
    std::shared_lock<std::shared_mutex> locker(m_lock);
    const auto it = m_quizProgressByRemote.constFind(clickerID);
    if (it != m_quizProgressByRemote.cend()) {
        out = it.value();
        return true;
    }
    // A remote with no progress gets an empty id and zero completion, and the call still returns
    // true, so callers tell the cases apart by the id. out.score keeps the caller's value.
    out.clickerID.clear();
    out.completion = 0.0;
    return true;
}

QString TotalAnswers::getAverageComplete() const
{
    // Uses the progress object last passed to addAnswer or changePrecision; with none, the text is
    // empty.
    ISppProgress *progress = m_sppProgress.load();
    return progress ? progress->averageCompleteText() : QString();
}
