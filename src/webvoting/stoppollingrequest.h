#pragma once

#include <QString>

#include <functional>

class SessionsParameters;

// Closes the open question of a web session, on the web-voting service and
// the cloud service alike.
class StopPollingRequest final
{
public:
    using Sender = std::function<void(SessionsParameters *)>;

    // Hands sender the stop parameters of question questionNumber in session
    // sessionId (multiple choice, not anonymous); sends nothing and returns
    // false while either is unset. No question is open afterwards
    // (questionNumber is -1).
    static bool send(const QString &sessionId, int &questionNumber, const Sender &sender);

private:
    StopPollingRequest() = default;
};
