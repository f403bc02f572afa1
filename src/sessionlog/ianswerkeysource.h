#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads a self-paced answer key for the session file: one row per stored
// question in ascending question order, position 0 the correct answer text
// (several answers separated by ","), position 1 the points with two
// decimals. A file that cannot be read gives an empty list.
class IAnswerKeySource
{
public:
    virtual ~IAnswerKeySource() = default;
    virtual QList<QStringList> answerKeyRows(const QString &fileName) const = 0;
};
