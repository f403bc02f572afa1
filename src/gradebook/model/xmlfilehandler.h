#pragma once

#include <QMap>
#include <QString>

// Runs the session-file stylesheets with the XSLT 2.0 engine of QtXmlPatterns.
// Results: 0 success, -100 the stylesheet does not compile (out untouched),
// -101 the evaluation failed (out holds what was produced).
class XmlFileHandler final
{
public:
    using Parameters = QMap<QString, QString>;

    // The whole file as text (UTF-8 unless a byte-order mark says otherwise);
    // empty when it cannot be read.
    static QString ReadFileToString(QString path);
    // The whole file as text, decoded as an XML reader decodes it, only when
    // every byte decodes and an edit can write it back in its encoding
    // (XmlTextEncoding): false, with the reason in why, for a file that
    // cannot be read, holds bytes that are not text in its encoding (they
    // would come back as replacement characters) or is in another encoding.
    static bool ReadWholeFileToString(const QString &path, QString &text, QString *why = nullptr);

    // The engine gets the text in the encoding its XML declaration names;
    // -101 when the text cannot be carried whole in it.
    static int applyTemplate_xsl_xml_FromStrings(QString xslt, QString xml, QString &out,
                                                 const Parameters &parameters = {});
    static int applyTemplate_xsl_xml_FromStringFile(QString xslt, QString xmlPath, QString &out,
                                                    const Parameters &parameters = {});
};
