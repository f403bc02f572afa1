#pragma once

#include "sessionlog/xmlnode.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QDomDocument;
class QDomElement;

// Serialises session documents and writes them with their copy. Each file
// is replaced atomically, so a crash or a full disk leaves the earlier
// content in place.
class SessionFileWriter final
{
public:
    // The document's text, indented by one blank per level, as UTF-8 without
    // a declaration.
    static QByteArray text(const QDomDocument &doc);

    // The same text for a document whose root element gets the given
    // elements streamed after its own children; the document is not changed.
    static QByteArray text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children);
    // The same where rawChildren[i], text already serialised, follows the
    // children of children[i].
    static QByteArray text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children,
                           const QVector<QByteArray> &rawChildren);

    // The node as an element of the document, with its children.
    static QDomElement toElement(QDomDocument &doc, const XmlNode &node);

    // Writes the text to path and then, when copyPath is not blank, to
    // copyPath. False as soon as one of them could not be written; a file
    // written before the failure stays written.
    static bool write(const QByteArray &text, const QString &path, const QString &copyPath);

private:
    static bool writeOne(const QByteArray &text, const QString &path);
};
