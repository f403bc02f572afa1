#pragma once

#include "core/votebasetypes.h"

#include <QString>
#include <QUuid>

class IScreenshot;

// The parameters of the poll being started or stopped. One record for the
// whole run, owned by the Controller and shared by pointer with the toolbar
// and the bases.
class SessionsParameters
{
public:
    static constexpr int MultipleChoiceMode = 102;
    static constexpr int SelfPacedMode = 106;

    int m_voteMode = MultipleChoiceMode;
    bool m_anonymous = false;
    VoteSessionID m_voteSessionID = 0;
    QString m_questionName;
    QUuid m_nimboQuestionId;
    int m_numericPrecision = 0;
    int m_alphaPrecision = 0;
    int m_sessionPoints = 0;
    int m_partReq = 0;
    int m_perfPoints = 0;
    int m_correctPoints = 0;
    int m_partPoints = 0;
    int m_capPoints = 0;
    QString m_timerMode;
    int m_timerValue = 0;
    QString m_baseSessionID;
    IScreenshot *m_screenshot = nullptr;
};
