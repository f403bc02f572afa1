#pragma once

#include "votemodel/ivoteconstants.h"

#include <QMap>
#include <QObject>
#include <QString>

// Initials and display names of the vote modes.
class VoteConstantsQt final : public QObject, public IVoteConstants
{
    Q_OBJECT
public:
    VoteConstantsQt();

    virtual QString getInitialsFromVoteMode(IVoteConstants::VoteMode mode) const;
    virtual QString getHumanFromVoteMode(IVoteConstants::VoteMode mode) const;
    QMap<int, QString> getVoteModeHumanReadableList() const { return m_humanNamesByMode; }

    // The mode whose initials these are; 0 when none has them.
    static int voteModeFromInitials(const QString &initials);

private:
    QMap<int, QString> m_initialsByMode;
    QMap<int, QString> m_humanNamesByMode;
};
