#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Small readers of session-file texts shared by the scoring, question and
// edit passes of the scored session.
class SessionText final
{
public:
    // English (United States): "." for decimals, "," between thousands.
    static const QLocale &us();
    // A number in the US form; 0 when missing or not a number.
    static double toNumber(const QString &text);
    static int toInteger(const QString &text);
    // A plain decimal integer; 0 otherwise.
    static int toPlainInteger(const QString &text);
    // Two decimals with US grouping ("1,000.50").
    static QString twoDecimals(double value);
    // Count and points: split at "||" when present, else at "," (older files).
    static QStringList splitResponseValue(const QString &value);
    // "LA", "AN", "NU" and "AN_QUIZ" keep their responses as rows.
    static bool isTypedType(const QString &upperType);
    // Short answers are compared cut to the question's characters (16 when unset).
    static bool isShortAnswerType(const QString &upperType);
    static int significantCharacters(const QString &sig);
    // The answer as the live count compares it for the question type.
    static QString comparableAnswer(const QString &answer, const QString &upperType, const QString &sig);
};
