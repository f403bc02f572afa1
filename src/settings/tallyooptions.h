#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The record of the course selected last: <folder>Classes/Options.csv.
class TallyoOptions : public QObject
{
    Q_OBJECT
public:
    explicit TallyoOptions(QObject *parent = nullptr);

    // Writes the file atomically; empty when the name is empty. False when
    // the file could not be written.
    bool savePersistence(const QString &folder, const QString &selectedCourse);
    QString exportCSVoptionsFile() const;
    // Where savePersistence(folder, ...) writes.
    QString filePath(const QString &folder) const;

private:
    QString m_optionsFileName;
    QMap<QString, QString> m_options;
};
