#pragma once

#include "sessionlog/ianswerkeysource.h"

// Reads the answer key from table UTB_SPP_ANSWER_KEY of an SQLite file,
// through a connection of its own that is removed before returning. The
// file is opened read-only, so a missing path is not created.
class SqliteAnswerKeySource final : public IAnswerKeySource
{
public:
    QList<QStringList> answerKeyRows(const QString &fileName) const override;
};
