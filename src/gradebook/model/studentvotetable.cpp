/*
 * Keeps each remote's answers as an append-only list in m_answers, with m_rows giving the index of
 * that remote's list; value() folds one list into a map only when it is asked for.
 */
#include "studentvotetable.h"

void StudentVoteTable::clear()
{
    m_rows.clear();
    m_answers.clear();
}

void StudentVoteTable::insert(const QString &remote, int question, const QuestionInformation &info)
{
    auto row = m_rows.constFind(remote);
    if (row == m_rows.cend()) {
        row = m_rows.insert(remote, m_answers.size());
        m_answers.append(QVector<Answer>());
        m_answers.last().reserve(m_perRemote);
    }
    m_answers[row.value()].append(Answer{question, info});
}

QMap<int, QuestionInformation> StudentVoteTable::value(const QString &remote) const
{
    QMap<int, QuestionInformation> answers;
    const auto row = m_rows.constFind(remote);
    if (row == m_rows.cend())
        return answers;
    // QMap::insert overwrites an existing key, so for a question answered twice the answer
    // appended later wins.
    for (const Answer &answer : m_answers.at(row.value()))
        answers.insert(answer.question, answer.info);
    return answers;
}
