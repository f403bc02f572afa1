#pragma once

#include "votemodel/votetypes.h"

#include <QMap>
#include <QObject>
#include <QString>

class IVoteSessionMutators;

// Turns answers from students' devices into ordinary votes of one question's
// vote session. A service reports the same answer on several fetches, so an
// answer is passed on only when it differs from the last one passed on for
// that voter. Used from one collecting thread at a time.
class WebVotes final : public QObject
{
    Q_OBJECT
public:
    explicit WebVotes(IVoteSessionMutators *voteSession);
    ~WebVotes() override;

    void insertVote(const QVoteAnswer &answer, const QClickerID &clickerId);
    IVoteSessionMutators *voteSession() const { return m_voteSession; }

private:
    IVoteSessionMutators *m_voteSession;
    QMap<QString, QString> m_lastAnswers;
    unsigned char m_packetNumber = 0;
};
