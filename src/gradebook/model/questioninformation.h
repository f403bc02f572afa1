#pragma once

#include <QString>

// What one remote ID answered in one question, as the gradebook scored it.
struct QuestionInformation
{
    QString vote;           // "(NR)", "-NA-" or the trimmed answer
    double points = 0.0;    // after the per-vote cap
    QString numericVote;    // numeric questions: the answer cut to the question's figures
    QString correctAnswer;  // the question's trimmed cans
};
