/*
 * Checks minute entries in two steps: a one- or two-digit pattern first, then a numeric range
 * check.
 */
#include "selfpaced/minutevalidator.h"

#include "platform/loghandlers.h"

#include <QRegExp>
#include <QRegExpValidator>

MinuteValidator::MinuteValidator(QObject *parent)
    : QValidator(parent)
    , m_digits(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,2}")), nullptr))
{
}

MinuteValidator::~MinuteValidator()
{
    delete m_digits;
}

QValidator::State MinuteValidator::validate(QString &input, int &pos) const
{
    TYO7_DEBUG() << "validate" << QStringLiteral("\"%1\"").arg(input) << pos;
    const State state = m_digits->validate(input, pos);
    // Whatever the pattern does not fully accept keeps the pattern's verdict; "75" passes the
    // pattern but fails below, because 75 is not below 60.
    if (state != Acceptable)
        return state;
    bool ok = false;
    const int value = input.toInt(&ok);
    return ok && value >= 0 && value < 60 ? Acceptable : Invalid;
}
