/*
 * Maps each vote mode to a fixed initials code and a translated display name, and maps initials
 * back to a mode.
 */
#include "votemodel/voteconstantsqt.h"

VoteConstantsQt::VoteConstantsQt()
{
    m_initialsByMode.insert(MultipleChoice, QStringLiteral("MC"));
    m_initialsByMode.insert(ShortAnswer, QStringLiteral("AN"));
    m_initialsByMode.insert(Numeric, QStringLiteral("NU"));
    m_initialsByMode.insert(LongAnswer, QStringLiteral("LA"));
    m_initialsByMode.insert(SelfPaced, QStringLiteral("AN_QUIZ"));

    // The display names carry line breaks, so two-word names print on two lines.
    m_humanNamesByMode.insert(MultipleChoice, tr("Multiple\nChoice"));
    m_humanNamesByMode.insert(ShortAnswer, tr("Short\nAnswer"));
    m_humanNamesByMode.insert(Numeric, tr("Numeric"));
    m_humanNamesByMode.insert(LongAnswer, tr("Long\nAnswer"));
    m_humanNamesByMode.insert(SelfPaced, tr("Self-Paced\nPolling"));
}

QString VoteConstantsQt::getInitialsFromVoteMode(IVoteConstants::VoteMode mode) const
{
    // An unknown mode gives an empty string.
    return m_initialsByMode.value(mode);
}

QString VoteConstantsQt::getHumanFromVoteMode(IVoteConstants::VoteMode mode) const
{
    return m_humanNamesByMode.value(mode);
}

int VoteConstantsQt::voteModeFromInitials(const QString &initials)
{
    // Built once, on the first call. The lookup is exact and case-sensitive, so mc maps to 0.
    static const QMap<QString, int> modes{{QStringLiteral("MC"), MultipleChoice},
                                          {QStringLiteral("NU"), Numeric},
                                          {QStringLiteral("AN"), ShortAnswer},
                                          {QStringLiteral("LA"), LongAnswer},
                                          {QStringLiteral("AN_QUIZ"), SelfPaced}};
    return modes.value(initials, 0);
}
