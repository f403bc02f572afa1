#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the answer totals read of the self-paced results window. Called on
// vote threads, so implementations return copies taken under their own lock.
class ISppProgress
{
public:
    virtual ~ISppProgress() = default;
    // Question number -> the correct answer texts of the answer key.
    virtual QMap<int, QStringList> answerKeyCorrectAnswers() const = 0;
    // The rounded average completion as "%1%", or empty.
    virtual QString averageCompleteText() const = 0;
};
