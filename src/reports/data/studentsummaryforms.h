#pragma once

#include <QLocale>
#include <QString>

// The text forms of the student-summary files: numbers always in English
// (United States) form, whatever the interface language, and remote keys.
namespace StudentSummaryForms {

inline const QLocale &usLocale()
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us;
}

// Points: two decimals, "," between thousands (1234.5 gives "1,234.50").
inline QString points(double value)
{
    return usLocale().toString(value, 'f', 2);
}

inline QString percentText(double value)
{
    return usLocale().toString(value, 'f', 0) + QLatin1Char('%');
}

// part / whole as a percentage; "0%" unless both are above 0.
inline QString share(double part, double whole)
{
    return percentText(part > 0 && whole > 0 ? part / whole * 100.0 : 0.0);
}

// "#" and the trimmed ID without any "#", case kept.
inline QString remoteKeyOf(const QString &id)
{
    return QLatin1Char('#') + QString(id).remove(QLatin1Char('#')).trimmed();
}

// A gradebook cell's number, read with the locale the gradebook wrote it in
// (the interface language); ok is false for marks such as "Ab".
inline double cellValue(const QString &text, bool *ok = nullptr)
{
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool read = false;
    const double value = number.isEmpty() ? 0.0 : QLocale().toDouble(number.trimmed(), &read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

// The cell text with its number in English (United States) form, keeping
// its number of decimals and its "%"; anything that is not a number of the
// gradebook's locale stays as it is.
inline QString cellInUsForm(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = cellValue(trimmed, &ok);
    if (!ok)
        return trimmed;
    const bool isPercent = trimmed.endsWith(QLatin1Char('%'));
    const QString number = isPercent ? trimmed.left(trimmed.size() - 1).trimmed() : trimmed;
    const int point = number.lastIndexOf(QLocale().decimalPoint());
    const int decimals = point < 0 ? 0 : number.size() - point - 1;
    const QString written = usLocale().toString(value, 'f', decimals);
    return isPercent ? written + QLatin1Char('%') : written;
}

} // namespace StudentSummaryForms
