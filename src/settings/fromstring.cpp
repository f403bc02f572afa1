/*
 * Tests whether an answer text, after trimming, exactly equals one of four fixed decimal strings;
 * other spellings such as "555.30" do not match.
 */
#include "fromstring.h"

#include <QStringList>

FromString::FromString(QObject *parent)
    : QObject(parent)
{
}

bool FromString::isSpecial4DigitStringForDouble(const QString &text)
{
    static const QStringList specials{QStringLiteral("555.3"), QStringLiteral("555.8"), QStringLiteral("666.3"),
                                      QStringLiteral("666.8")};
    return specials.contains(text.trimmed());
}
