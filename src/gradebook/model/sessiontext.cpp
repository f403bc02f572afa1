/*
 * Converts between session-file texts and numbers through a US English locale, and classes
 * question types by how their responses are kept and compared.
 */
#include "sessiontext.h"

#include "platform/charactertext.h"

const QLocale &SessionText::us()
{
    // One per thread: sessions of a course are scored on the loader thread.
    static thread_local const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

double SessionText::toNumber(const QString &text)
{
    bool ok = false;
    const double value = us().toDouble(text.trimmed(), &ok);
    // Text the locale cannot parse reads as 0.0, which a caller cannot tell from a written zero.
    return ok ? value : 0.0;
}

int SessionText::toInteger(const QString &text)
{
    bool ok = false;
    const int value = us().toInt(text.trimmed(), &ok);
    return ok ? value : 0;
}

int SessionText::toPlainInteger(const QString &text)
{
    bool ok = false;
    // Unlike toInteger, QString::toInt ignores the locale, so a grouped "1,000" fails and gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString SessionText::twoDecimals(double value)
{
    return us().toString(value, 'f', 2);
}

QStringList SessionText::splitResponseValue(const QString &value)
{
    // "||" takes precedence: "a,b||c" splits into "a,b" and "c".
    if (value.contains(QLatin1String("||")))
        return value.split(QStringLiteral("||"));
    return value.split(QLatin1Char(','));
}

bool SessionText::isTypedType(const QString &upperType)
{
    return upperType == QLatin1String("LA") || upperType == QLatin1String("AN") || upperType == QLatin1String("NU")
           || upperType == QLatin1String("AN_QUIZ");
}

bool SessionText::isShortAnswerType(const QString &upperType)
{
    return upperType == QLatin1String("AN") || upperType == QLatin1String("AN_QUIZ");
}

int SessionText::significantCharacters(const QString &sig)
{
    bool ok = false;
    const int value = sig.trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative value falls back to 16.
    return ok && value > 0 ? value : 16;
}

QString SessionText::comparableAnswer(const QString &answer, const QString &upperType, const QString &sig)
{
    const QString trimmed = answer.trimmed();
    if (!isShortAnswerType(upperType))
        return trimmed;
    // Only short-answer types are cut, to the leading significantCharacters(sig) characters as
    // CharacterText::left counts them; the other types are only trimmed.
    return CharacterText::left(trimmed, significantCharacters(sig));
}
