#pragma once

#include "support/tempworkingfolder.h"

#include <QByteArray>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>
#include <QStringList>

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

// The responses below an element (a question, or a whole session), each as
// "respS/respLS/respCP".
inline QStringList responseRows(const QDomElement &element)
{
    QStringList rows;
    const QDomNodeList list = element.elementsByTagName(QStringLiteral("respR"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement r = list.at(i).toElement();
        rows << r.attribute("respS") + QLatin1Char('/') + r.attribute("respLS") + QLatin1Char('/') + r.attribute("respCP");
    }
    return rows;
}
