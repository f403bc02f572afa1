/*
 * Turns the local offset from UTC into "+hh:mm" text: one static method reads the current offset
 * through QDateTime and hands it to a static formatter, which can also be called directly with any
 * offset.
 */
#include "offsetfromutc.h"

#include "platform/loghandlers.h"

#include <QDateTime>

#include <cstdlib>

OffsetFromUtc::OffsetFromUtc(QObject *parent)
    : QObject(parent)
{
}

QString OffsetFromUtc::getHourMinuteStringOfOffsetFromUtc()
{
    const QString result = formatOffset(QDateTime::currentDateTime().offsetFromUtc());
    TYO7_DEBUG() << '"' + result + '"';
    return result;
}

QString OffsetFromUtc::formatOffset(int offsetSeconds)
{
    const QChar sign = offsetSeconds >= 0 ? QLatin1Char('+') : QLatin1Char('-');
    // Hours and minutes come from the absolute value, and leftover seconds are dropped. For
    // example, -12600 seconds gives sign '-', 3 hours and 30 minutes, so "-03:30"; zero gives
    // "+00:00".
    const int seconds = std::abs(offsetSeconds);
    return QStringLiteral("%1%2:%3")
        .arg(sign)
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}
