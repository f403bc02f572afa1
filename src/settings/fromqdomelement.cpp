/*
 * Writes an element and its children into a string through a text stream, indented four spaces per
 * level, using the document's encoding.
 */
#include "fromqdomelement.h"

#include <QTextStream>

FromQDomElement::FromQDomElement(QObject *parent)
    : QObject(parent)
{
}

QString FromQDomElement::toString(const QDomElement &element)
{
    QString text;
    QTextStream stream(&text, QIODevice::ReadWrite);
    element.save(stream, 4, QDomNode::EncodingFromDocument);
    stream.flush();
    return text;
}
