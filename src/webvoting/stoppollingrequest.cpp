/*
 * Builds the stop parameters of one question and hands them to the caller's sender synchronously,
 * then clears the question number whichever way it returns.
 */
#include "webvoting/stoppollingrequest.h"

#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"

bool StopPollingRequest::send(const QString &sessionId, int &questionNumber, const Sender &sender)
{
    // An empty session ID or a question number of zero or below counts as unset. Writing -1 back
    // makes a repeat call with the same variable refuse as well.
    if (sessionId.isEmpty() || questionNumber <= 0) {
        questionNumber = -1;
        TYO7_DEBUG() << "Session ID is has not been set";
        return false;
    }
    SessionsParameters parameters;
    parameters.m_voteMode = SessionsParameters::MultipleChoiceMode;
    parameters.m_anonymous = false;
    parameters.m_voteSessionID = static_cast<VoteSessionID>(questionNumber);
    parameters.m_baseSessionID = sessionId;
    // parameters lives in this stack frame, so sender must not keep the pointer after it returns.
    sender(&parameters);
    questionNumber = -1;
    return true;
}
