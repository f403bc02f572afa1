#pragma once

#include <QCoreApplication>
#include <QString>

class QDate;
class QDateTime;
class QTime;

// The one date form and one time form a report uses, chosen by the interface
// language (the default locale). English keeps the forms the reports always
// had: "MM/dd/yyyy hh:mm:ss" for the generation time, the locale's short date
// and the 12-hour clock for session and poll times. Portuguese writes
// dd/MM/yyyy and the 24-hour clock everywhere.
class ReportDateForms final
{
    Q_DECLARE_TR_FUNCTIONS(ReportDateForms)

public:
    // "Generated: " and the moment, translated.
    static QString generated(const QDateTime &moment);
    // A session's date; "" for an invalid date.
    static QString date(const QDate &date);
    // A session's date from its "yyyyMMdd" digits; "" when they are no date.
    static QString dateOfDigits(const QString &yyyyMMdd);
    // A clock time without seconds (the session's start) or with them (a
    // poll's start and stop); "" for an invalid time.
    static QString time(const QTime &time, bool withSeconds);
    // A time stored as "hh:mm:ss" in a session file, in the report's form.
    static QString storedTime(const QString &hhmmss, bool withSeconds);

private:
    static bool twentyFourHour();
};
