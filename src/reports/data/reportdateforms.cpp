#include "reports/data/reportdateforms.h"

#include <QDateTime>
#include <QLocale>

bool ReportDateForms::twentyFourHour()
{
    return QLocale().language() == QLocale::Portuguese;
}

QString ReportDateForms::generated(const QDateTime &moment)
{
    const QString form = twentyFourHour() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("MM/dd/yyyy hh:mm:ss");
    return tr("Generated: ") + QLocale::c().toString(moment, form);
}

QString ReportDateForms::date(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return twentyFourHour() ? QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy"))
                            : QLocale().toString(date, QLocale::ShortFormat);
}

QString ReportDateForms::dateOfDigits(const QString &yyyyMMdd)
{
    return date(QDate::fromString(yyyyMMdd, QStringLiteral("yyyyMMdd")));
}

QString ReportDateForms::time(const QTime &time, bool withSeconds)
{
    if (!time.isValid())
        return QString();
    QString form;
    if (twentyFourHour())
        form = withSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    else
        form = withSeconds ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm AP");
    return QLocale::c().toString(time, form);
}

QString ReportDateForms::storedTime(const QString &hhmmss, bool withSeconds)
{
    return time(QTime::fromString(hhmmss, QStringLiteral("hh:mm:ss")), withSeconds);
}
