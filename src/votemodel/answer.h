#pragma once

#include <QString>

// One remote's stored votes for one question.
struct Answer
{
    QString clickerId;
    QString lastAnswer;   // raw text of the newest vote
    QString usedAnswer;   // the text the totals counted
    float lastTime = 0.0f;
    int attempts = 0;
    QString firstAnswer;
    float firstTime = 0.0f;
};
