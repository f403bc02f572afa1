/*
 * Serializes a JSON object through QJsonDocument and decodes the UTF-8 bytes into text.
 */
#include "fromjson.h"

#include <QJsonDocument>

FromJson::FromJson(QObject *parent)
    : QObject(parent)
{
}

QString FromJson::toString(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}
