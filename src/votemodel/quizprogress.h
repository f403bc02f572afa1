#pragma once

#include "votemodel/votetypes.h"

// A remote's progress in a self-paced poll, in percent of its questions.
struct QuizProgress
{
    QClickerID clickerID;
    double score = 0.0;
    double completion = 0.0;
};
