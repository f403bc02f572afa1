/*
 * Holds one remote's answer in its original, used and numeric forms, along with its histogram
 * placement and name/value properties, and parses answer text into numbers.
 */
#include "votemodel/richqclickeranswer.h"

#include <QStringList>

#include <cmath>

RichQClickerAnswer::RichQClickerAnswer(const QClickerID &clickerID, const QVoteAnswer &originalAnswer,
                                       const QVoteAnswer &usedAnswer, double numericAnswer)
    : m_clickerID(clickerID)
    , m_originalAnswer(originalAnswer)
    , m_usedAnswer(usedAnswer)
    , m_numericAnswer(numericAnswer)
{
}

void RichQClickerAnswer::setUsedAnswer(const QVoteAnswer &answer)
{
    // The replaced answer is kept, so the previous used answer can still be read after a change.
    m_prevUsedAnswer = m_usedAnswer;
    m_usedAnswer = answer;
}

void RichQClickerAnswer::setHistogramIndex(int index, bool inHistogram)
{
    m_histogramIndex = index;
    m_inHistogram = inHistogram;
}

bool RichQClickerAnswer::doesPropertyMatch(const QString &name, const QString &value) const
{
    const auto it = m_properties.constFind(name);
    // A missing property matches no value at all.
    return it != m_properties.cend() && it.value() == value;
}

double RichQClickerAnswer::TallyotoDouble(const QString &text, bool *ok)
{
    bool converted = false;
    double result = 0.0;
    if (!text.contains(QLatin1Char('^'))) {
        result = text.toDouble(&converted);
    } else {
        // For example, "2^3" splits into "2" and "3" and returns 8. "^3" leaves only one part once
        // empty parts are skipped, so it fails. In "2^3^4" only the first two parts count, which
        // also gives 8.
        const QStringList parts = text.split(QLatin1Char('^'), Qt::SkipEmptyParts);
        if (parts.size() >= 2) {
            bool baseOk = false;
            bool exponentOk = false;
            const double base = parts.at(0).toDouble(&baseOk);
            const double exponent = parts.at(1).toDouble(&exponentOk);
            converted = baseOk && exponentOk;
            result = converted ? std::pow(base, exponent) : 0.0;
        }
    }
    if (ok)
        *ok = converted;
    // Every failure returns 0.0 with ok set to false, and ok may be null.
    return converted ? result : 0.0;
}
