#pragma once

#include "support/localhttpsserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// A remote registered with the registration lookup service.
struct Registration
{
    QString clickerId;
    QString firstName;
    QString lastName;
    QString studentId;
};

// Answers the registration lookup as the service does: the registrations of
// the asked remote ID (any letter case), as a JSON array.
inline LocalHttpsServer::Handler registrationLookup(const QList<Registration> &known)
{
    return [known](const LocalHttpRequest &request) {
        const QString id = request.query.queryItemValue(QStringLiteral("clickerId"));
        QJsonArray array;
        for (const Registration &r : known) {
            if (r.clickerId.compare(id, Qt::CaseInsensitive) != 0)
                continue;
            array.append(QJsonObject{{"clickerId", r.clickerId},
                                     {"firstName", r.firstName},
                                     {"lastName", r.lastName},
                                     {"studentId", r.studentId}});
        }
        LocalHttpResponse response;
        response.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
        return response;
    };
}
