#pragma once

#include <QString>

class QDateTime;

// The fixed clock forms of the report data. The templates show them as they
// are, so they read alike whatever the interface language; only dates follow
// the default locale.
class ReportDateForms final
{
public:
    // "Generated: " and the moment as "MM/dd/yyyy hh:mm:ss" (24-hour clock).
    static QString generated(const QDateTime &moment);
    // A time stored as "hh:mm:ss" on the 12-hour clock, "hh:mm:ss AP" or
    // "hh:mm AP"; "" when the text is no time.
    static QString twelveHourTime(const QString &hhmmss, bool withSeconds);
};
