/*
 * Serialises session DOM documents into UTF-8 bytes through Utf8XmlStream and writes them with
 * AtomicFileWriter. The streaming text overload walks the document's top-level nodes and writes
 * each one as it stands, except the given root. The root first gets its own DOM children, then the
 * XmlNode children and any text already serialised, so a long list of elements never has to be
 * added to the DOM. Each element's attributes are written in a fixed order first and then
 * alphabetically. write stores the main file before the copy.
 */
#include "sessionfilewriter.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"
#include "sessionlog/clsxml.h"
#include "sessionlog/utf8xmlstream.h"

#include <QDomDocument>

namespace {

// The root's attributes in the order they are set, whatever order the DOM keeps.
const QStringList &rootAttributeOrder()
{
    // Built once. Any attribute name not listed here follows the listed ones in sorted order.
    static const QStringList order = {
        ClsXml::qRoot_MinParticipationRequiredSetting_TG, ClsXml::qRoot_isSelfPacedSession_TG,
        ClsXml::qRoot_sppAnswerKeyFilePath_TG, ClsXml::qRoot_MiscInfo, ClsXml::qSessionName_TG,
        ClsXml::qRoot_CreatedDateAndTimeSignature_TG, ClsXml::Session_UUID, ClsXml::qPerf_TG, ClsXml::qPart_TG,
        ClsXml::qMinRep_TG};
    return order;
}

void writeDomAttributes(Utf8XmlStream &out, const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    for (const QString &name : rootAttributeOrder()) {
        // removeOne takes the name out of the list, so a listed attribute is not written a second
        // time, and listed names the element lacks are skipped. This runs for every DOM element,
        // not only the root.
        if (names.removeOne(name))
            out.writeAttribute(name, element.attribute(name));
    }
    names.sort();
    for (const QString &name : qAsConst(names))
        out.writeAttribute(name, element.attribute(name));
}

// The raw text goes after the node's child elements and before its end tag. Nested children are
// written without any raw text.
void writeNode(Utf8XmlStream &out, const XmlNode &node, const QByteArray &rawChildren = QByteArray())
{
    out.writeStartElement(node.name);
    for (const auto &attribute : node.attributes)
        out.writeAttribute(attribute.first, attribute.second);
    for (const XmlNode &child : node.children)
        writeNode(out, child);
    out.writeRawChildren(rawChildren);
    out.writeEndElement();
}

// Text nodes are not written: session documents hold none.
void writeDomNode(Utf8XmlStream &out, const QDomNode &node)
{
    // Comments are kept. Other node kinds are dropped, along with text.
    if (node.isComment()) {
        out.writeComment(node.toComment().data());
        return;
    }
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    out.writeStartElement(element.tagName());
    writeDomAttributes(out, element);
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        writeDomNode(out, child);
    out.writeEndElement();
}

} // namespace

QByteArray SessionFileWriter::text(const QDomDocument &doc)
{
    // Neither the DOM nor the stream writer refuses a character XML forbids;
    // markup is plain ASCII, so dropping them from the whole text is enough.
    return XmlSafeText::clean(doc.toString(1)).toUtf8();
}

QByteArray SessionFileWriter::text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children)
{
    return text(doc, root, children, {});
}

QByteArray SessionFileWriter::text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children,
                                   const QVector<QByteArray> &rawChildren)
{
    int rawSize = 0;
    for (const QByteArray &raw : rawChildren)
        rawSize += raw.size();
    QByteArray bytes;
    // The reserve covers the raw text plus 64 KiB, to limit how often the buffer grows while a
    // large session is written.
    bytes.reserve(rawSize + (1 << 16));
    Utf8XmlStream out(bytes);
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Nodes outside the root, such as leading comments, keep their place in the file.
        if (node != root) {
            writeDomNode(out, node);
            continue;
        }
        out.writeStartElement(root.tagName());
        writeDomAttributes(out, root);
        for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
            writeDomNode(out, child);
        for (int i = 0; i < children.size(); ++i)
            writeNode(out, children.at(i), rawChildren.value(i));
        out.writeEndElement();
    }
    out.writeEndDocument();
    // The file starts with the first comment, not with a line break.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    // Makes sure the file ends in a line break.
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

QDomElement SessionFileWriter::toElement(QDomDocument &doc, const XmlNode &node)
{
    // createElement does not insert the element into the document, so the caller still has to
    // append the result somewhere.
    QDomElement element = doc.createElement(node.name);
    for (const auto &attribute : node.attributes)
        element.setAttribute(attribute.first, attribute.second);
    for (const XmlNode &child : node.children)
        element.appendChild(toElement(doc, child));
    return element;
}

bool SessionFileWriter::writeOne(const QByteArray &text, const QString &path)
{
    const AtomicFileWriter::Result result = AtomicFileWriter::write(path, text);
    // On failure the error text is logged; the caller sees only false.
    if (!result)
        TYO7_DEBUG() << "cannot write" << result.errorString;
    return result.ok;
}

bool SessionFileWriter::write(const QByteArray &text, const QString &path, const QString &copyPath)
{
    if (!writeOne(text, path))
        return false;
    // The copy is tried only after the main file was written, and a blank copyPath counts as
    // success.
    if (copyPath.trimmed().isEmpty())
        return true;
    return writeOne(text, copyPath);
}
