#pragma once

#include <QSettings>

// The per-user preferences in Qt's settings store: "lastCourseUsed" and
// "language".
class AppSettings : public QSettings
{
    Q_OBJECT
public:
    AppSettings(const QString &organization, const QString &application, QObject *parent = nullptr);
};
