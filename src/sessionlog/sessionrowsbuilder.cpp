/*
 * Builds SessionRows from the stored data of VoteSessionStackProcess and the tallies of
 * IVoteSessionStack. build resets the rows and, for each stored question from 1 to N, appends one
 * six-cell segment to the head rows, to each response row and to each voter's cells. It then
 * closes the rows and turns each voter's cells into a row with its final total. Response rows
 * cover every answer text found in the stack's raw or clean tally. Voters come from the stack's
 * remote tally. minimumReplies() and scoringLine() use the question count that the last build left
 * behind.
 */
#include "sessionrowsbuilder.h"

#include "platform/loghandlers.h"
#include "rollcall/iloanregister.h"
#include "votemodel/answer.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/question.h"
#include "votemodel/votesessionstackprocess.h"

#include <QSet>

namespace {

// kBlank fills unused cells, and kAnonymous stands in for the answers of anonymous questions.
const QString kBlank = QStringLiteral(" ");
const QString kAnonymous = QStringLiteral("%ap%");

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

void appendBlankSegment(QStringList &cells)
{
    // Six cells per question keep every row's segment for question k at column 3 + 6k.
    for (int i = 0; i < 6; ++i)
        cells.append(kBlank);
}

void appendValueSegment(QStringList &row, const QString &value)
{
    row.append(value);
    for (int i = 0; i < 5; ++i)
        row.append(kBlank);
}

} // namespace

SessionRowsBuilder::SessionRowsBuilder(const VoteSessionStackProcess &process, IVoteSessionStack &stack,
                                       const ScoringValues &scoring, ILoanRegister *loans)
    : m_process(process)
    , m_stack(stack)
    , m_scoring(scoring)
    , m_loans(loans)
{
}

QString SessionRowsBuilder::generalNumber(double value)
{
    // For example, 10.0 gives "10", 2.5 gives "2.5", -1 gives "-1" and 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString SessionRowsBuilder::requirementText(unsigned int code)
{
    switch (code) {
    case 0: return QStringLiteral("all but one question");
    case 1: return QStringLiteral("at least 75% of the questions");
    case 2: return QStringLiteral("at least 50% of the questions");
    case 3: return QStringLiteral("100% of questions");
    case 4: return QStringLiteral("at least one question");
    default: return QString();
    }
}

unsigned int SessionRowsBuilder::minimumReplies(unsigned int code, int questions)
{
    // For 10 questions, codes 0 to 4 give 9, 7 (7.5 truncated), 5, 10 and 1. Code 0 with no
    // questions gives 0 instead of wrapping, and an unknown code gives 0, which every voter meets.
    switch (code) {
    case 0: return questions > 0 ? unsigned(questions - 1) : 0u;
    case 1: return unsigned(questions * 0.75);
    case 2: return unsigned(questions * 0.5);
    case 3: return unsigned(questions);
    case 4: return 1u;
    default: return 0u;
    }
}

QString SessionRowsBuilder::scoringLine() const
{
    // A cap of -1 prints as "-1". Min Reply counts the questions of the last build.
    return QStringLiteral("Scoring,Performance = %1,Participation = %2,Min Reply = %3,Min Correct = 0,\"\"\n")
        .arg(generalNumber(m_scoring.cap), generalNumber(m_scoring.participation),
             QString::number(minimumReplies()));
}

void SessionRowsBuilder::startRows(Voters voters)
{
    const QStringList head = {kBlank, kBlank};
    m_rows = SessionRows();
    m_rows.questionRow = QStringList{QStringLiteral("Question")} + head;
    m_rows.startRow = QStringList{QStringLiteral("Start Time")} + head;
    m_rows.stopRow = QStringList{QStringLiteral("Stop Time")} + head;
    m_rows.correctRow = QStringList{QStringLiteral("Correct Answer")} + head;
    m_rows.uuidRow = QStringList{QStringLiteral("Uuid")} + head;

    QSet<QString> keys;
    for (const QString &key : m_stack.rawAnswerCounts().keys())
        keys.insert(key);
    for (const QString &key : m_stack.cleanAnswerCounts().keys())
        keys.insert(key);
    // The set merges keys found in both tallies. Sorting fixes the row order, which follows
    // QString comparison, so "B" comes before "a".
    m_responseKeys = keys.values();
    std::sort(m_responseKeys.begin(), m_responseKeys.end());
    m_responseCells.clear();
    for (const QString &key : qAsConst(m_responseKeys))
        m_responseCells.append(QStringList{QStringLiteral("Response ") + key} + head);

    m_voters.clear();
    if (voters == Voters::Skip)
        return;
    // Room for six cells per stored question. The voter map is keyed by remote ID, so its rows
    // come out in key order.
    const int cells = 6 * m_process.questionCounter();
    for (const QString &id : m_stack.remoteAnswerCounts().keys())
        m_voters.insert(id, Voter())->cells.reserve(cells);
}

bool SessionRowsBuilder::isCorrect(const QString &answer, const QString &correctText,
                                   const QStringList &correctParts)
{
    // An empty answer is never correct, and an empty correct text makes every answer wrong.
    if (answer.isEmpty() || correctText.isEmpty())
        return false;
    return answer == correctText || correctParts.contains(answer);
}

float SessionRowsBuilder::answerScore(const QString &usedAnswer, bool anonymous, const QString &correctText,
                                      const QStringList &correctParts, const ScoringValues &scoring)
{
    // anyPoints is earned by any stored answer, right or wrong; anonymous answers earn nothing
    // more. With anyPoints 0.5 and correctPoints 1, a correct answer earns 1.5 and a wrong one
    // 0.5.
    float score = scoring.anyPoints;
    if (!anonymous && isCorrect(usedAnswer, correctText, correctParts))
        score += scoring.correctPoints;
    return score;
}

float SessionRowsBuilder::finalTotal(float total, int answered, unsigned int minimum, const ScoringValues &scoring)
{
    // With total 4.5, 3 answered, minimum 3, participation 1 and cap 5, the total becomes 5.5 and
    // is then capped to 5. A cap of 0 or less leaves totals unlimited.
    if (unsigned(answered) >= minimum)
        total += scoring.participation;
    if (scoring.cap > 0 && total > scoring.cap)
        total = scoring.cap;
    return total;
}

void SessionRowsBuilder::addQuestionHeads(unsigned int number, const Question &question)
{
    // For example, question 2 in mode "MC" with precision 16, anonymous and deleted, gives
    // "Question 2|MC|16|AP|YY".
    QString descriptor = QStringLiteral("Question %1|%2|%3").arg(number).arg(question.mode).arg(question.precision);
    if (question.anonymous)
        descriptor += QStringLiteral("|AP");
    if (question.deleted)
        descriptor += QStringLiteral("|YY");
    m_rows.questionRow << descriptor << QStringLiteral("Score") << QStringLiteral("Final Answer Time")
                       << QStringLiteral("Number of Attempts") << QStringLiteral("First Response")
                       << QStringLiteral("Time");
    appendValueSegment(m_rows.startRow, question.startTime);
    appendValueSegment(m_rows.stopRow, question.stopTime);
    appendValueSegment(m_rows.correctRow, question.correctAnswers);
    appendValueSegment(m_rows.uuidRow, question.questionUuid.toString(QUuid::WithoutBraces));
}

void SessionRowsBuilder::addResponseSegments(unsigned int number, const Question &question)
{
    // value() yields an empty tally when the question has no summary, so that case is only logged
    // and its cells fall through to blanks.
    const AnswerTally chart = m_process.answerSummary().value(number);
    if (!m_process.answerSummary().contains(number))
        TYO7_DEBUG() << "summarysession not having session in exportDataCSV" << number;
    const AnswerTally counted = m_process.cleanVoteResponse().value(number);
    const AnswerTally &countedTally = m_stack.cleanAnswerCounts();
    for (int i = 0; i < m_responseKeys.size(); ++i) {
        const QString &key = m_responseKeys.at(i);
        QStringList &cells = m_responseCells[i];
        const bool inChart = chart.contains(key);
        // There are three cases. A key in the stack's clean tally, the summary and this question's
        // clean tally gets its count and its points. A key only in the summary and in no clean
        // tally gets its count alone. Anything else gets blanks.
        if (countedTally.contains(key) && inChart && counted.contains(key)) {
            const float points = isCorrect(key, m_correctText, m_correctParts)
                                     ? m_scoring.correctPoints + m_scoring.anyPoints
                                     : m_scoring.anyPoints;
            cells << QString::number(chart.value(key)) << twoDecimals(points) << kBlank << kBlank << kBlank
                  << kBlank;
        } else if (!countedTally.contains(key) && inChart) {
            appendValueSegment(cells, QString::number(chart.value(key)));
        } else {
            appendBlankSegment(cells);
        }
    }
}

void SessionRowsBuilder::addVoterSegments(const Question &question, const QMap<QString, Answer> &answers)
{
    for (auto it = m_voters.begin(); it != m_voters.end(); ++it) {
        const auto found = answers.constFind(it.key());
        // A voter without an answer to this question gets a blank segment and does not count as
        // answered.
        if (found == answers.cend()) {
            appendBlankSegment(it->cells);
            continue;
        }
        const Answer &answer = *found;
        // The score uses usedAnswer, while the cells show lastAnswer and firstAnswer.
        const float score =
            answerScore(answer.usedAnswer, question.anonymous, m_correctText, m_correctParts, m_scoring);
        it->cells << (question.anonymous ? kAnonymous : answer.lastAnswer) << twoDecimals(score)
                  << twoDecimals(answer.lastTime) << QString::number(answer.attempts)
                  << (question.anonymous ? kAnonymous : answer.firstAnswer) << twoDecimals(answer.firstTime);
        it->total += score;
        ++it->answered;
    }
}

void SessionRowsBuilder::finishVoterRows()
{
    const unsigned int minimum = minimumReplies();
    for (auto it = m_voters.begin(); it != m_voters.end(); ++it) {
        Voter &voter = *it;
        voter.total = finalTotal(voter.total, voter.answered, minimum, m_scoring);
        QString student;
        // Without a loan register, or without an entry for the ID, the student cell stays empty.
        if (!m_loans || !m_loans->getRemoteIDTemporaryRegistered(it.key(), student))
            student.clear();
        QStringList row;
        row.reserve(voter.cells.size() + 4);
        // The total is written after a blank, e.g. " 5".
        row << QStringLiteral("#") + it.key() << student << kBlank + generalNumber(voter.total);
        row += voter.cells;
        row.append(QString());
        // Clearing frees each voter's cells once they have been copied into the row.
        voter.cells.clear();
        m_rows.voterRows.append(row);
    }
}

bool SessionRowsBuilder::build(Voters voters)
{
    startRows(voters);
    m_missing = Missing::None;
    m_questionCount = 0;
    const int stored = m_process.questionCounter();
    for (int n = 1; n <= stored; ++n) {
        const unsigned int number = unsigned(n);
        // Stops at the first gap and leaves m_rows partly built; m_questionCount then counts only
        // the questions added before it.
        if (!m_process.questions().contains(number)) {
            m_missing = Missing::Question;
            m_missingNumber = n;
            return false;
        }
        if (!m_process.answers().contains(number)) {
            m_missing = Missing::Answers;
            m_missingNumber = n;
            return false;
        }
        const Question &question = m_process.questions()[number];
        m_correctText = question.correctAnswers;
        // SkipEmptyParts makes "A||B" give just A and B.
        m_correctParts = m_correctText.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        addQuestionHeads(number, question);
        addResponseSegments(number, question);
        if (voters == Voters::Rows)
            addVoterSegments(question, m_process.answers()[number]);
        ++m_questionCount;
    }
    // Each head row ends with a line-break cell, and each response row ends with an empty cell.
    for (QStringList *row : {&m_rows.questionRow, &m_rows.startRow, &m_rows.stopRow, &m_rows.correctRow,
                             &m_rows.uuidRow})
        row->append(QStringLiteral("\n"));
    for (QStringList &cells : m_responseCells)
        cells.append(QString());
    m_rows.responseRows = m_responseCells;
    if (voters == Voters::Rows)
        finishVoterRows();
    // The points are stored in the same short number form as the scoring line.
    m_rows.correctPoints = generalNumber(m_scoring.correctPoints);
    m_rows.anyPoints = generalNumber(m_scoring.anyPoints);
    return true;
}
