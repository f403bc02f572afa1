#include "xmlfilehandler.h"

#include "gradebook/model/errorhandler.h"
#include "gradebook/model/xmltextencoding.h"
#include "platform/loghandlers.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>
#include <QUrl>
#include <QXmlNamePool>
#include <QXmlQuery>

namespace {

// Outside values reach the stylesheet as bound parameters, never as text
// pasted into it.
int run(const QString &xslt, QIODevice *source, const QUrl &sourceUrl, QString &out,
        const XmlFileHandler::Parameters &parameters)
{
    TYO7_DEBUG() << xslt;
    QByteArray stylesheet = xslt.toUtf8();
    QBuffer stylesheetDevice(&stylesheet);
    stylesheetDevice.open(QIODevice::ReadOnly);
    QXmlNamePool pool;
    QXmlQuery query(QXmlQuery::XSLT20, pool);
    ErrorHandler handler;
    query.setMessageHandler(&handler);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.bindVariable(it.key(), QVariant(it.value()));
    const bool focused = source ? query.setFocus(source) : query.setFocus(sourceUrl);
    query.setQuery(&stylesheetDevice, QUrl());
    if (!query.isValid()) {
        TYO7_DEBUG() << handler.messages();
        return -100;
    }
    if (!focused)
        return -101;
    QString result;
    const bool ok = query.evaluateTo(&result);
    out = result;
    return ok ? 0 : -101;
}

} // namespace

QString XmlFileHandler::ReadFileToString(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QTextCodec *codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"));
    return codec->toUnicode(bytes);
}

bool XmlFileHandler::ReadWholeFileToString(const QString &path, QString &text, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return XmlTextEncoding::decode(bytes, text, why);
}

int XmlFileHandler::applyTemplate_xsl_xml_FromStrings(QString xslt, QString xml, QString &out,
                                                      const Parameters &parameters)
{
    // The engine decodes the bytes by the document's own declaration.
    QByteArray document;
    QString why;
    if (!XmlTextEncoding::encode(xml, document, &why)) {
        TYO7_DEBUG() << "XmlFileHandler: the document cannot be handed to the engine:" << why;
        return -101;
    }
    QBuffer documentDevice(&document);
    documentDevice.open(QIODevice::ReadOnly);
    return run(xslt, &documentDevice, QUrl(), out, parameters);
}

int XmlFileHandler::applyTemplate_xsl_xml_FromStringFile(QString xslt, QString xmlPath, QString &out,
                                                         const Parameters &parameters)
{
    return run(xslt, nullptr, QUrl::fromLocalFile(xmlPath), out, parameters);
}
