/*
 * Declares a QObject holding one static conversion, from an XML element to text.
 */
#pragma once

#include <QDomElement>
#include <QObject>
#include <QString>

// XML element to text.
class FromQDomElement : public QObject
{
    Q_OBJECT
public:
    explicit FromQDomElement(QObject *parent = nullptr);
    static QString toString(const QDomElement &element);
};
