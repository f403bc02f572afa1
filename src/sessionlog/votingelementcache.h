#pragma once

#include "sessionlog/scoringvalues.h"
#include "votemodel/answer.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class ILoanRegister;
class VoteSessionStackProcess;

// The v elements of every stored question, ready to go into the session
// file. The file is rewritten whole after every question, but a question's
// answers rarely change once it is stored, so the part of each v element
// that belongs to the question (ans to tm) is kept from the last write and
// rebuilt only when the question's answers, flags, correct answers or
// points changed. The voter's part (id, lto, tscr) is made anew each time:
// totals and loans change with every question.
class VotingElementCache final
{
public:
    // The bytes of the v elements of questions 1 to the stored count, each
    // one on a line of its own at depth 2, for the voters in ascending order.
    // Every stored question must have its question and answer records.
    QVector<QByteArray> elements(const VoteSessionStackProcess &process, const QStringList &voters,
                                 const ScoringValues &scoring, unsigned int minimum, ILoanRegister *loans);

    // How many questions had their elements rebuilt by the last call.
    int rebuiltCount() const { return m_rebuilt; }

private:
    struct Tail
    {
        QString voter;
        float score = 0.0f;
        QByteArray bytes;   // from ' ans="' to '/>'
    };
    struct Entry
    {
        bool built = false;
        QMap<QString, Answer> answers;
        bool anonymous = false;
        QString correctText;
        float anyPoints = 0.0f;
        float correctPoints = 0.0f;
        QVector<Tail> tails;   // in ascending voter order
    };

    static bool sameAnswers(const QMap<QString, Answer> &a, const QMap<QString, Answer> &b);
    static Tail tailOf(const Answer &answer, bool anonymous, const QString &correctText,
                       const QStringList &correctParts, const ScoringValues &scoring);
    void refresh(Entry &entry, const QMap<QString, Answer> &answers, bool anonymous, const QString &correctText,
                 const ScoringValues &scoring);
    QVector<QByteArray> heads(const QStringList &voters, const QVector<float> &totals, ILoanRegister *loans) const;

    QVector<Entry> m_entries;   // question n at n - 1
    int m_rebuilt = 0;
};
