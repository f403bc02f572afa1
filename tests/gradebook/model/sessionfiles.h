#pragma once

#include "support/tempworkingfolder.h"

#include <QByteArray>
#include <QDir>
#include <QString>

// A course folder with a SessionData folder inside a temporary working folder.
struct CourseFolder
{
    CourseFolder() { QDir().mkpath(sessionData()); }

    QString course() const { return folder.filePath(QStringLiteral("Classes/Biology 101")); }
    QString sessionData() const { return course() + QStringLiteral("/SessionData"); }
    QString path(const QString &name) const { return sessionData() + QLatin1Char('/') + name; }

    // Writes <ssn rootAttributes>body</ssn> as the named session file.
    QString write(const QString &name, const QString &rootAttributes, const QString &body) const
    {
        return folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + name,
                                (QStringLiteral("<ssn ") + rootAttributes + QStringLiteral(">") + body
                                 + QStringLiteral("</ssn>\n"))
                                    .toUtf8());
    }

    QByteArray read(const QString &name) const
    {
        return folder.readFile(QStringLiteral("Classes/Biology 101/SessionData/") + name);
    }

    TempWorkingFolder folder;
};
