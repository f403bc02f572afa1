#include "xmlfilehandler.h"

#include "gradebook/model/errorhandler.h"
#include "gradebook/model/xmlkeptsections.h"
#include "gradebook/model/xmltextencoding.h"
#include "platform/loghandlers.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>
#include <QUrl>
#include <QXmlNamePool>
#include <QXmlQuery>

namespace {

// The engine's serializer writes line breaks, carriage returns and tabs raw
// in attribute values, where every parser reads them as spaces: a student's
// answer typed over several lines would come back as one. Written as
// references they read back as they were. The serializer escapes "<" in
// text and values, so a "<" opens markup. Text with no such value is
// returned as it is.
QString keepAttributeWhitespace(const QString &xml)
{
    QString out;
    int copied = 0;
    int i = 0;
    const int size = xml.size();
    while (i < size) {
        if (xml.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        const int keptEnd = XmlKeptSections::endOf(xml, i);
        if (keptEnd >= 0) {
            i = keptEnd;
            continue;
        }
        QChar quote;
        for (++i; i < size; ++i) {
            const QChar c = xml.at(i);
            if (quote.isNull()) {
                if (c == QLatin1Char('>'))
                    break;
                if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                    quote = c;
                continue;
            }
            if (c == quote) {
                quote = QChar();
                continue;
            }
            if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
                continue;
            out += QStringRef(&xml, copied, i - copied);
            out += QStringLiteral("&#%1;").arg(c.unicode());
            copied = i + 1;
        }
    }
    if (copied == 0)
        return xml;
    out += QStringRef(&xml, copied, size - copied);
    return out;
}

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
    // A null text would reach the engine as a null value, which crashes it
    // when the stylesheet is compiled; it is bound as the empty text it means.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.bindVariable(it.key(), QVariant(it.value().isNull() ? QString(QLatin1String("")) : it.value()));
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
    out = keepAttributeWhitespace(result);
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
