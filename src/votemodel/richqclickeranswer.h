#pragma once

#include "votemodel/votetypes.h"

// One remote's counted answer in the answer totals.
class RichQClickerAnswer final
{
public:
    RichQClickerAnswer(const QClickerID &clickerID, const QVoteAnswer &originalAnswer,
                       const QVoteAnswer &usedAnswer, double numericAnswer);

    QClickerID getClickerID() const { return m_clickerID; }
    QVoteAnswer getOriginalAnswer() const { return m_originalAnswer; }
    QVoteAnswer getUsedAnswer() const { return m_usedAnswer; }
    QVoteAnswer getPrevUsedAnswer() const { return m_prevUsedAnswer; }
    double getNumericAnswer() const { return m_numericAnswer; }
    int getHistogramIndex() const { return m_histogramIndex; }
    bool isInHistogram() const { return m_inHistogram; }

    // Keeps the current used answer as the previous one.
    void setUsedAnswer(const QVoteAnswer &answer);
    void setHistogramIndex(int index, bool inHistogram);
    void setProperty(const QString &name, const QString &value) { m_properties.insert(name, value); }
    bool doesPropertyMatch(const QString &name, const QString &value) const;

    // A number, or base^exponent with "^"; ok tells whether the text converted.
    static double TallyotoDouble(const QString &text, bool *ok);

private:
    QMap<QString, QString> m_properties;
    QClickerID m_clickerID;
    QVoteAnswer m_originalAnswer;
    QVoteAnswer m_usedAnswer;
    QVoteAnswer m_prevUsedAnswer;
    double m_numericAnswer;
    int m_histogramIndex = -1;
    bool m_inHistogram = false;
};
