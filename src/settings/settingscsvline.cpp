/*
 * Writes and reads the quoted name and text lines of the settings CSV files. format and
 * formatUnquoted share one line builder after flattening line breaks, and parse undoes the quote
 * doubling that format applies.
 */
#include "settingscsvline.h"

#include <QRegExp>

namespace {
QString onOneLine(QString text)
{
    // Windows line ends are replaced first, so each becomes a single blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString line(const QString &name, const QString &text)
{
    return QLatin1Char('"') + name + QLatin1String("\",\"") + text + QLatin1String("\"\n");
}
} // namespace

QString SettingsCsvLine::format(const QString &name, const QString &text)
{
    QString safe = onOneLine(text);
    // A text such as say "hi" is written as "say ""hi""" inside its quotes. The name is flattened
    // but its quotes are not doubled.
    safe.replace(QLatin1String("\""), QLatin1String("\"\""));
    return line(onOneLine(name), safe);
}

QString SettingsCsvLine::formatUnquoted(const QString &name, const QString &text)
{
    return line(onOneLine(name), onOneLine(text));
}

bool SettingsCsvLine::parse(const QString &line, QString &name, QString &text)
{
    static const QRegExp pattern(QStringLiteral("\"\\w+\",\"?.+\"?"));
    // exactMatch changes the QRegExp it runs on, so each call matches with its own copy of the
    // shared static pattern.
    QRegExp matcher = pattern;
    if (!matcher.exactMatch(line))
        return false;
    // Trace for "Timer","05:00": the separator is at 6, the name is mid(1, 5) = Timer, and the
    // rest is "05:00", whose outer quotes are then stripped.
    const int separator = line.indexOf(QLatin1String("\","));
    name = line.mid(1, separator - 1);
    QString rest = line.mid(separator + 2);
    if (rest.startsWith(QLatin1Char('"')))
        rest.remove(0, 1);
    if (rest.endsWith(QLatin1Char('"')))
        rest.chop(1);
    rest.replace(QLatin1String("\"\""), QLatin1String("\""));
    text = rest;
    return true;
}
