/*
 * Builds fixed clock texts with the C locale, so digits and AM/PM never follow the interface
 * language.
 */
#include "reports/data/reportdateforms.h"

#include <QDateTime>
#include <QLocale>

QString ReportDateForms::generated(const QDateTime &moment)
{
    return QStringLiteral("Generated: ") + QLocale::c().toString(moment, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QString ReportDateForms::twelveHourTime(const QString &hhmmss, bool withSeconds)
{
    const QTime time = QTime::fromString(hhmmss, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        return QString();
    // "13:05:00" becomes "01:05 PM" without seconds and "01:05:00 PM" with them; text that does
    // not parse gives "".
    return QLocale::c().toString(time, withSeconds ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm AP"));
}
