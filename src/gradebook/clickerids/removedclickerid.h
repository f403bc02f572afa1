#pragma once

#include "gradebook/window/gradebookwindowservices.h"

#include <QMap>
#include <QObject>
#include <QString>

using QClickerID = QString;

// The course's list of remote IDs removed from the gradebook,
// "SessionData/GradebookRemovedID.csv": one quoted "#ID" per line.
class RemovedClickerID final : public QObject, public IRemovedClickerIDSource
{
    Q_OBJECT
public:
    static const QString fileName;

    explicit RemovedClickerID(QObject *parent = nullptr);

    QMap<QString, QString> loadRemovedClickerID(const QString &coursePath) override;
    // Both writers replace the whole file atomically; false when it could not be written.
    bool appendRemoteID(const QString &coursePath, const QClickerID &id);
    bool deleteExistingRemoteID(const QString &coursePath, const QClickerID &id);

    static QString filePath(const QString &coursePath);

private:
    QMap<QString, QString> removedIDs;
};
