#pragma once

#include <QString>
#include <QUuid>

// One stored question of the class session, as the session file keeps it.
struct Question
{
    QString mode;            // vote-mode initials: "MC", "NU", "AN", "LA" or "AN_QUIZ"
    QString correctAnswers;  // joined with "|"
    QString startTime;
    QString stopTime;
    bool anonymous = false;
    int precision = 0;
    QUuid questionUuid;
    bool deleted = false;    // deleted in the gradebook; a resumed session keeps the mark
};
