#pragma once

#include "sessionlog/ianswerkeysource.h"

#include <QList>

// Reads the answer key from table UTB_SPP_ANSWER_KEY of an SQLite file,
// through a connection of its own that is removed before returning. The
// file is opened read-only, so a missing path is not created.
class SqliteAnswerKeySource final : public IAnswerKeySource
{
public:
    // One stored question as the file holds it.
    struct Record {
        QString answer; // CorrectAnswer as stored (NULL reads as empty), not trimmed
        double points = 0.0;
    };

    QList<QStringList> answerKeyRows(const QString &fileName) const override;

    // The stored questions in ascending question order; empty when the file
    // is missing, cannot be opened or has no answer-key table.
    static QList<Record> readRecords(const QString &fileName);
    // The row the session file takes of a record: the answer trimmed and the
    // points with two decimals.
    static QStringList rowOf(const Record &record);
};
