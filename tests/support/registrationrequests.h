#pragma once

#include "support/cloudtestservice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The instructor registration requests a test service received, in order:
// "insert", "update" or "time", with the body of the first two.
inline QList<QPair<QString, QJsonObject>> registrationRequestsTo(const CloudTestService &service)
{
    QList<QPair<QString, QJsonObject>> found;
    for (const CloudTestService::Received &r : service.received()) {
        const QString path = r.request.path;
        if (!path.startsWith(QLatin1String("/v1/instructor/registration/")))
            continue;
        const QString kind = path.endsWith(QLatin1String("insert"))   ? QStringLiteral("insert")
                             : path.endsWith(QLatin1String("update")) ? QStringLiteral("update")
                                                                      : QStringLiteral("time");
        found.append({kind, QJsonDocument::fromJson(r.request.body).object()});
    }
    return found;
}
