#pragma once

#include "gradebook/model/questioninformation.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

// What each remote ID answered in each question of a session, keyed by the
// remote ID as stored and by the question's idx. Scoring adds one answer per
// vote; the table keeps them in one short list per remote rather than a map
// node per answer, and builds a remote's map when it is asked for it.
class StudentVoteTable final
{
public:
    // Room for this many answers per remote, as a session has questions.
    void reserve(int questions) { m_perRemote = questions; }
    void clear();
    // A later answer to the same question replaces the earlier one.
    void insert(const QString &remote, int question, const QuestionInformation &info);
    bool contains(const QString &remote) const { return m_rows.contains(remote); }
    // The remote's answers by question; empty when it answered nothing.
    QMap<int, QuestionInformation> value(const QString &remote) const;
    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    struct Answer
    {
        int question;
        QuestionInformation info;
    };

    QHash<QString, int> m_rows;
    QVector<QVector<Answer>> m_answers;
    int m_perRemote = 0;
};
