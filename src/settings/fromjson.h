#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// JSON object to text.
class FromJson : public QObject
{
    Q_OBJECT
public:
    explicit FromJson(QObject *parent = nullptr);
    // Qt's indented form: four blanks a level, one member a line.
    static QString toString(const QJsonObject &object);
};
