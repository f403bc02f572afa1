#pragma once

// The course's scoring settings as one session file records them.
struct ScoringValues
{
    float cap = -1.0f;           // the session points cap, -1 when totals are not limited
    float participation = 1.0f;  // points for meeting the participation requirement
    float correctPoints = 1.0f;  // points for a correct answer
    float anyPoints = 0.0f;      // points for answering at all
    unsigned int requirement = 1; // participation requirement code 0 to 4
};
