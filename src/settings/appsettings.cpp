/*
 * Passes organization and application to QSettings, adding nothing else.
 */
#include "appsettings.h"

AppSettings::AppSettings(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
}
