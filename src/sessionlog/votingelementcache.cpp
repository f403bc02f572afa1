/*
 * Keeps the serialized v elements of each stored question between session-file writes. refresh
 * rebuilds a question's tails (ans to tm) only when the answers, the anonymous flag, the correct
 * text or either point value differ from what was cached. elements walks the ascending voter list
 * against each question's ascending tails to add up scores, turns the sums into final totals,
 * builds a fresh head (id, lto, tscr) per voter, and then joins heads with tails, or with the
 * blank tail, question by question. m_rebuilt counts the rebuilt questions of the last call.
 */
#include "votingelementcache.h"

#include "rollcall/iloanregister.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "sessionlog/utf8xmlstream.h"
#include "votemodel/votesessionstackprocess.h"

namespace {

// Written into ans and fans in place of the real answers for anonymous questions.
const QString kAnonymous = QStringLiteral("%ap%");
// The tail of a voter with no answer to the question. Its size also drives the reservation
// estimate in elements.
const QByteArray kBlankTail = QByteArrayLiteral(" ans=\"\" scr=\"\" fanst=\"\" att=\"\" fans=\"\" tm=\"\"/>");

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// name carries the opening quote, so appendAttribute(out, " ans=\"", "B") appends ` ans="B"` with
// the value escaped.
void appendAttribute(QByteArray &out, const char *name, const QString &value)
{
    out.append(name);
    Utf8XmlStream::appendEscaped(out, value);
    out.append('"');
}

} // namespace

bool VotingElementCache::sameAnswers(const QMap<QString, Answer> &a, const QMap<QString, Answer> &b)
{
    // entry.answers is assigned from the stored map, so an unchanged question usually shares its
    // data and compares equal without a walk.
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    // Both maps iterate in key order, and the sizes are equal, so j stays in step with i and never
    // passes b's end.
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        const Answer &x = *i;
        const Answer &y = *j;
        if (i.key() != j.key() || x.clickerId != y.clickerId || x.lastAnswer != y.lastAnswer
            || x.usedAnswer != y.usedAnswer || x.lastTime != y.lastTime || x.attempts != y.attempts
            || x.firstAnswer != y.firstAnswer || x.firstTime != y.firstTime)
            return false;
    }
    return true;
}

VotingElementCache::Tail VotingElementCache::tailOf(const Answer &answer, bool anonymous, const QString &correctText,
                                                    const QStringList &correctParts, const ScoringValues &scoring)
{
    Tail tail;
    // The score is taken from usedAnswer, while ans shows lastAnswer and fans shows firstAnswer.
    tail.score = SessionRowsBuilder::answerScore(answer.usedAnswer, anonymous, correctText, correctParts, scoring);
    QByteArray &out = tail.bytes;
    out.reserve(96);
    appendAttribute(out, " ans=\"", (anonymous ? kAnonymous : answer.lastAnswer).trimmed());
    appendAttribute(out, " scr=\"", twoDecimals(tail.score));
    appendAttribute(out, " fanst=\"", twoDecimals(answer.lastTime));
    appendAttribute(out, " att=\"", QString::number(answer.attempts));
    // Anonymous questions hide both answer texts, but their times and attempt counts are still
    // written.
    appendAttribute(out, " fans=\"", (anonymous ? kAnonymous : answer.firstAnswer).trimmed());
    appendAttribute(out, " tm=\"", twoDecimals(answer.firstTime));
    out.append("/>");
    return tail;
}

void VotingElementCache::refresh(Entry &entry, const QMap<QString, Answer> &answers, bool anonymous,
                                 const QString &correctText, const ScoringValues &scoring)
{
    // Of the scoring values, only anyPoints and correctPoints take part in this check. The rest
    // are applied later through finalTotal.
    if (entry.built && entry.anonymous == anonymous && entry.correctText == correctText
        && entry.anyPoints == scoring.anyPoints && entry.correctPoints == scoring.correctPoints
        && sameAnswers(entry.answers, answers))
        return;
    ++m_rebuilt;
    entry.built = true;
    entry.answers = answers;
    entry.anonymous = anonymous;
    entry.correctText = correctText;
    entry.anyPoints = scoring.anyPoints;
    entry.correctPoints = scoring.correctPoints;
    // Empty parts are skipped, so "A||B" gives ["A", "B"].
    const QStringList correctParts = correctText.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    entry.tails.clear();
    entry.tails.reserve(answers.size());
    // QMap iterates in ascending key order, which keeps tails in ascending voter order as the
    // merge in elements requires.
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        Tail tail = tailOf(*it, anonymous, correctText, correctParts, scoring);
        tail.voter = it.key();
        entry.tails.append(std::move(tail));
    }
}

QVector<QByteArray> VotingElementCache::heads(const QStringList &voters, const QVector<float> &totals,
                                              ILoanRegister *loans) const
{
    QVector<QByteArray> heads;
    heads.reserve(voters.size());
    for (int i = 0; i < voters.size(); ++i) {
        const QString &voter = voters.at(i);
        QString student;
        // The student text is cleared on a failed lookup, in case the lookup wrote into it before
        // failing.
        if (!loans || !loans->getRemoteIDTemporaryRegistered(voter, student))
            student.clear();
        QByteArray head;
        head.reserve(64);
        Utf8XmlStream::appendIndent(head, 2);
        // Example: voter "ab12" gives id="#AB12".
        appendAttribute(head, "<v id=\"", (QStringLiteral("#") + voter).trimmed().toUpper());
        appendAttribute(head, " lto=\"", student.trimmed());
        // The leading blank is trimmed away again, leaving the number text from generalNumber
        // trimmed.
        appendAttribute(head, " tscr=\"",
                        (QStringLiteral(" ") + SessionRowsBuilder::generalNumber(totals.at(i))).trimmed());
        heads.append(head);
    }
    return heads;
}

QVector<QByteArray> VotingElementCache::elements(const VoteSessionStackProcess &process, const QStringList &voters,
                                                 const ScoringValues &scoring, unsigned int minimum,
                                                 ILoanRegister *loans)
{
    m_rebuilt = 0;
    // A negative counter counts as 0. The resize drops cached entries past the count and adds
    // unbuilt ones for new questions.
    const int stored = qMax(0, process.questionCounter());
    m_entries.resize(stored);
    QVector<float> totals(voters.size(), 0.0f);
    QVector<int> answered(voters.size(), 0);
    for (int n = 1; n <= stored; ++n) {
        const Question question = process.questions().value(unsigned(n));
        Entry &entry = m_entries[n - 1];
        refresh(entry, process.answers().value(unsigned(n)), question.anonymous, question.correctAnswers, scoring);
        // Both lists are in ascending order of the remote ID.
        int t = 0;
        // This merges two ascending lists. Voters [A, C] against tails [A, B, C]: A matches at
        // t=0, then t skips B and C matches at t=2.
        for (int v = 0; v < voters.size() && t < entry.tails.size(); ++v) {
            while (t < entry.tails.size() && entry.tails.at(t).voter < voters.at(v))
                ++t;
            if (t < entry.tails.size() && entry.tails.at(t).voter == voters.at(v)) {
                totals[v] += entry.tails.at(t).score;
                ++answered[v];
            }
        }
    }
    // answered[v] counts the stored questions voter v answered, and finalTotal uses it with
    // minimum.
    for (int v = 0; v < voters.size(); ++v)
        totals[v] = SessionRowsBuilder::finalTotal(totals.at(v), answered.at(v), minimum, scoring);

    const QVector<QByteArray> voterHeads = heads(voters, totals, loans);
    int headBytes = 0;
    for (const QByteArray &head : voterHeads)
        headBytes += head.size();
    QVector<QByteArray> result;
    result.reserve(stored);
    for (const Entry &entry : qAsConst(m_entries)) {
        QByteArray out;
        // The estimate allows each tail up to twice the blank tail's size.
        out.reserve(headBytes + voters.size() * kBlankTail.size() * 2);
        int t = 0;
        for (int v = 0; v < voters.size(); ++v) {
            out.append(voterHeads.at(v));
            // t is not reset between voters within a question, which only works because voters
            // ascend.
            while (t < entry.tails.size() && entry.tails.at(t).voter < voters.at(v))
                ++t;
            const bool hasAnswer = t < entry.tails.size() && entry.tails.at(t).voter == voters.at(v);
            out.append(hasAnswer ? entry.tails.at(t).bytes : kBlankTail);
        }
        result.append(out);
    }
    return result;
}
