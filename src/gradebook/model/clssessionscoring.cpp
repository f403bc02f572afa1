// The scoring pass: points per vote, a record per remote ID, points possible and class figures.
#include "clssession.h"

#include "gradebook/model/sessionfilestamp.h"
#include "gradebook/model/sessionvoters.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessiontext.h"
#include "votemodel/sessionfilenames.h"

namespace Names = SessionFileNames;

namespace {

const QString kResponsePrefix = Names::responseAttributePrefix;
// The vote shown for an empty answer; no numeric form is made for it.
const QString kNotResponded = QStringLiteral("(NR)");

// Points part of a response value, when it has one.
bool responsePoints(const QString &value, double &points)
{
    const QStringList parts = SessionText::splitResponseValue(value);
    if (parts.size() < 2)
        return false;
    points = SessionText::toNumber(parts.at(1));
    return true;
}

// The stored fields, trimmed; shared with the parsed vote when nothing needs trimming.
QStringList voteFields(const QStringList &vote)
{
    // Only the first and last character of each field are checked. The first field that needs
    // trimming causes the whole list to be trimmed.
    for (const QString &field : vote) {
        if (!field.isEmpty() && (field.at(0).isSpace() || field.at(field.size() - 1).isSpace())) {
            QStringList trimmed;
            for (const QString &each : vote)
                trimmed.append(each.trimmed());
            return trimmed;
        }
    }
    return vote;
}

// One typed response: its lower-case string, rounded for numeric questions, and the points it
// earns.
struct ResponseRow
{
    QString key;
    double points = 0.0;
};

} // namespace

void clsSession::processScoringInfo()
{
    // Every figure comes from the file and its path alone, so a file that has
    // not changed since it was last scored keeps its figures; only the
    // document goes, as after any scoring.
    const SessionFileStamp stamp = SessionFileStamp::of(sessionFileName);
    // Reuse needs an earlier reading that opened the file, a valid stamp equal to the stored one,
    // and the same path.
    if (m_everScored && stamp.isValid() && stamp == m_scoredStamp && sessionFileName == m_scoredPath) {
        domDocument = QDomDocument();
        rootElement = QDomElement();
        m_readWhole = m_scoredWhole;
        return;
    }
    SessionFileContent content;
    const bool opened = content.read(sessionFileName);
    // A file that went away keeps the scores of its last reading.
    if (!opened && m_everScored)
        return;
    // Resets the sums and tables for a fresh pass.
    initVariables();
    pollCount = 0;
    domDocument = QDomDocument();
    rootElement = QDomElement();
    m_readWhole = opened && content.complete;
    scoreContent(content);
    // scoreContent must run first, because the question tables read its student scores, points per
    // question and points possible.
    buildQuestionInfo(content);
    m_everScored = m_everScored || opened;
    m_scoredWhole = m_readWhole;
    // A file replaced while it was read gets a new stamp and is read again.
    m_scoredStamp = opened && SessionFileStamp::of(sessionFileName) == stamp ? stamp : SessionFileStamp();
    m_scoredPath = sessionFileName;
    // Voters are remembered only under a stamp that matched both before and after reading, keyed
    // by normalised ID.
    if (m_scoredStamp.isValid()) {
        QSet<QString> voters;
        voters.reserve(sessionClickers.size());
        for (auto it = sessionClickers.cbegin(); it != sessionClickers.cend(); ++it)
            voters.insert(it.key());
        SessionVoters::remember(sessionFileName, m_scoredStamp, voters);
    }
}

void clsSession::scoreContent(const SessionFileContent &content)
{
    // The order is fixed. Each question adds its maximum, the total is capped, participation is
    // added, and only then are students credited. For example, maxima of 4 and 6 capped at 8, plus
    // 2 participation, give 10 possible and 8 performance points.
    pointsPossible = 0.0;
    deletedQuestions.clear();
    participationPoints = SessionText::toNumber(content.root.value(Names::qPart_TG));
    capSessionPoints = SessionText::toNumber(content.root.value(Names::qPerf_TG));
    minimumResponsesRequired = SessionText::toPlainInteger(content.root.value(Names::qMinRep_TG));
    studentVotes.reserve(content.questions.size());
    for (const SessionQuestionContent &question : content.questions)
        scoreQuestion(question, SessionText::us());
    if (capSessionPoints > 0 && pointsPossible > capSessionPoints)
        pointsPossible = capSessionPoints;
    pointsPossible += participationPoints;
    applyParticipation();
    const int n = studentScores.size();
    // With no students the averages are left unchanged rather than divided by zero.
    if (n > 0) {
        averageScore = totalScoreSum / n;
        averagePerformanceScore = performanceScoreSum / n;
        averageParticipationScore = participationScoreSum / n;
    }
    performancePointsPossible = pointsPossible - participationPoints;
}

void clsSession::scoreQuestion(const SessionQuestionContent &question, const QLocale &)
{
    const SessionAttributes &p = question.attributes;
    const QString type = p.value(Names::qType_TG).trimmed().toUpper();
    const bool deleted = p.value(Names::qIsDeleted_TG, QStringLiteral("N")).toUpper().trimmed() == QLatin1String("Y");
    const int idx = SessionText::toInteger(p.value(Names::qIdx_TG));
    const bool typed = SessionText::isTypedType(type);
    const bool numeric = type == NumericQuestionType;
    const QString sig = p.value(Names::qSigChar_TG);
    const unsigned int usSig = unsigned(qMax(0, SessionText::toInteger(sig)));

    // Every vote with a non-empty ID, on a deleted question or not, adds its normalised ID to the
    // session's voters. The vote row is kept only when m_keepVoteTables is set.
    auto record = [this, idx](const QStringList &vote) {
        const QString id = vote.at(SessionVoteFields::Id).trimmed();
        if (id.isEmpty())
            return;
        const QString normalised = normalizeClicker(id);
        sessionClickers.insert(normalised, QString());
        if (m_keepVoteTables)
            votesByQuestion[idx].insert(normalised, voteFields(vote));
    };

    // A deleted question records its voters but adds no points, scores or points possible.
    if (deleted) {
        deletedQuestions.insert(idx, true);
        for (const QStringList &vote : question.votes)
            record(vote);
        return;
    }
    deletedQuestions.insert(idx, false);
    const double anspt = SessionText::toNumber(p.value(Names::qCorrectAnswerPoints_TG));
    // This member is overwritten for each question and is read again when points possible are
    // summed at the end.
    correctAnswerPoints = anspt;
    const QString cans = p.value(Names::qCorrectAnswer_TG).trimmed();
    double bestVotePoints = 0.0;
    int answeredVotes = 0;

    QVector<ResponseRow> rows;
    if (typed) {
        for (const SessionAttributes &row : question.responseRows) {
            ResponseRow entry;
            entry.key = row.value(Names::qResponseLowerString_TAG);
            // Numeric keys are rounded to the question's significant digits so that votes compare
            // after the same rounding. For example, with 2 digits both 0.294 and 0.29 become
            // "0.29".
            if (numeric)
                entry.key = doSigChanges(SessionText::toNumber(entry.key), usSig);
            responsePoints(row.value(Names::qResponseCountPoint_TAG), entry.points);
            rows.append(entry);
        }
    }

    // Everything that follows from the answer alone, worked out once per
    // distinct answer of the question: most votes repeat an earlier one.
    struct AnswerScore
    {
        bool answered = false;
        bool anonymous = false;
        double points = 0.0;
        QString vote;
        QString numericVote;
    };
    QHash<QString, AnswerScore> byAnswer;
    const auto scoreOf = [&](const QString &answer) {
        AnswerScore score;
        // An empty or blank answer is unanswered and earns nothing.
        if (answer.toUpper().trimmed().isEmpty()) {
            score.vote = kNotResponded;
            return score;
        }
        score.answered = true;
        if (!typed) {
            // Points come from the attribute named by the prefix and the lower-case answer. A
            // missing attribute, or one without a points part, gives 0.
            const QString name = kResponsePrefix + answer.toLower().trimmed();
            if (p.contains(name) && !responsePoints(p.value(name), score.points))
                score.points = 0.0;
        } else {
            QString key = SessionText::comparableAnswer(answer.toLower(), type, sig);
            if (numeric)
                key = doSigChanges(SessionText::toNumber(key), usSig);
            // The first row whose key matches gives the points; no match gives 0.
            for (const ResponseRow &row : qAsConst(rows)) {
                if (row.key == key) {
                    score.points = row.points;
                    break;
                }
            }
        }
        // An anonymous vote is masked in the report, but its points still count toward the
        // student's score.
        score.anonymous = answer.trimmed().toUpper() == voting_Vote_Anonymous_DefaultValue;
        score.vote = score.anonymous ? reports_Anonymous_Response_Mask : answer.trimmed();
        if (numeric && score.vote != kNotResponded)
            score.numericVote = doSigChanges(SessionText::toNumber(score.vote),
                                             unsigned(qMax(0, SessionText::toPlainInteger(sig))));
        return score;
    };

    for (const QStringList &vote : question.votes) {
        record(vote);
        const QString &rawId = vote.at(SessionVoteFields::Id);
        const QString &answer = vote.at(SessionVoteFields::Ans);
        auto known = byAnswer.constFind(answer);
        // The cache is keyed by the raw answer, so " a" and "a" are scored separately, with the
        // same result.
        if (known == byAnswer.cend())
            known = byAnswer.insert(answer, scoreOf(answer));
        const AnswerScore &score = *known;
        double votePoints = 0.0;
        QuestionInformation info;
        info.correctAnswer = cans;
        info.vote = score.vote;
        if (score.answered) {
            // A loan is recorded only for a vote that has an answer.
            const QString loan = vote.at(SessionVoteFields::Lto).trimmed();
            if (!loan.isEmpty())
                loanClickers.insert(normalizeClicker(rawId.trimmed()), loan);
            ++answeredVotes;
            votePoints = score.points;
            bestVotePoints = qMax(bestVotePoints, score.points);
            // A single vote can be worth no more than the session cap.
            if (capSessionPoints > 0 && votePoints >= capSessionPoints)
                votePoints = capSessionPoints;

            // Scores are keyed by the raw ID, not the normalised one used for voters. A voter who
            // never answered gets no score record.
            auto found = studentScores.find(rawId);
            if (found == studentScores.end()) {
                studentScores.insert(rawId, {{student_Score, votePoints}, {student_PartPoints, 0.0},
                                             {student_ResponseCount, 1.0}, {student_PerfPoints, votePoints}});
            } else {
                // Later answers add to the total, which is capped again. Participation points
                // return to 0 until applyParticipation runs.
                double total = found->value(student_Score) + votePoints;
                if (capSessionPoints > 0 && total > capSessionPoints)
                    total = capSessionPoints;
                QHash<QString, double> &student = *found;
                student[student_ResponseCount] += 1.0;
                student[student_Score] = total;
                student[student_PartPoints] = 0.0;
                student[student_PerfPoints] = total;
            }
            if (!score.anonymous)
                info.points = votePoints;
        }
        if (numeric && info.vote != kNotResponded)
            info.numericVote = score.numericVote;
        // Every vote, answered or not, is stored for the student.
        studentVotes.insert(rawId, idx, info);
        // The running count is rewritten after each vote, so the last write holds the question's
        // total.
        responseCountByQuestion.insert(idx, answeredVotes);
        pointsByQuestion[idx] += votePoints;
    }

    // anyResponsePoints is a member and carries over between questions. An explicit value can only
    // raise it.
    if (p.contains(Names::qAnyResponsePoints)) {
        const double anypt = SessionText::toNumber(p.value(Names::qAnyResponsePoints));
        if (anypt > anyResponsePoints)
            anyResponsePoints = anypt;
    } else {
        QStringList values;
        if (typed) {
            for (const SessionAttributes &row : question.responseRows)
                values.append(row.value(Names::qResponseCountPoint_TAG));
        } else {
            for (const auto &attribute : p.items()) {
                if (attribute.first.startsWith(kResponsePrefix))
                    values.append(attribute.second);
            }
        }
        for (const QString &value : qAsConst(values)) {
            double points = 0.0;
            if (!responsePoints(value, points) || points <= anyResponsePoints)
                continue;
            // Otherwise it is derived from the largest response points above its current value,
            // less the correct-answer points when that stays positive. For example, with 2
            // correct-answer points and a response worth 3, starting from 0, it becomes 1.
            anyResponsePoints = (anspt > 0 && points - anspt > 0) ? points - anspt : points;
        }
    }
    // For example, a best vote of 3, 2 correct-answer points and 1 any-response point add 3.
    pointsPossible += cans.isEmpty() ? bestVotePoints : qMax(bestVotePoints, correctAnswerPoints + anyResponsePoints);
}

// A student with at least the required number of answers has the score capped and then gains the
// participation points. For example, with a minimum of 2, a cap of 8, a score of 9 and
// participation of 2, the score becomes 10 and the participation points 2. Students below the
// minimum keep their score, with no participation.
void clsSession::applyParticipation()
{
    // Only the records' values change, so they are updated where they are.
    for (auto it = studentScores.begin(); it != studentScores.end(); ++it) {
        QHash<QString, double> &record = it.value();
        if (record.value(student_ResponseCount) >= minimumResponsesRequired) {
            double performance = record.value(student_Score);
            if (capSessionPoints > 0 && capSessionPoints < performance)
                performance = capSessionPoints;
            record.insert(student_Score, performance + participationPoints);
            record.insert(student_PartPoints, participationPoints);
            totalScoreSum += performance + participationPoints;
            performanceScoreSum += performance;
            participationScoreSum += participationPoints;
        } else {
            totalScoreSum += record.value(student_Score);
            performanceScoreSum += record.value(student_Score);
        }
        perfPointsSum += record.value(student_PerfPoints);
        partPointsSum += record.value(student_PartPoints);
    }
}
