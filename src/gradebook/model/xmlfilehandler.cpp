#include "xmlfilehandler.h"

#include "gradebook/model/errorhandler.h"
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

bool XmlFileHandler::ReadWholeFileToString(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QTextCodec *codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"));
    QTextCodec::ConverterState state;
    text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

int XmlFileHandler::applyTemplate_xsl_xml_FromStrings(QString xslt, QString xml, QString &out,
                                                      const Parameters &parameters)
{
    QByteArray document = xml.toUtf8();
    QBuffer documentDevice(&document);
    documentDevice.open(QIODevice::ReadOnly);
    return run(xslt, &documentDevice, QUrl(), out, parameters);
}

int XmlFileHandler::applyTemplate_xsl_xml_FromStringFile(QString xslt, QString xmlPath, QString &out,
                                                         const Parameters &parameters)
{
    return run(xslt, nullptr, QUrl::fromLocalFile(xmlPath), out, parameters);
}
