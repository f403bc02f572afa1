#pragma once

#include <QByteArray>
#include <QString>

// Session files from elsewhere or edited by hand may declare another
// encoding than the UTF-8 the product writes. An edit reads such a file as
// an XML reader does and writes it back in the encoding its declaration
// names, for the encodings that every reader of the file maps alike: UTF-8,
// UTF-16 with a byte-order mark, ISO-8859-1 and US-ASCII. Readers map others
// (windows-874, CP949, ...) by tables of their own, so edits leave those files
// as they are.
class XmlTextEncoding final
{
public:
    // The text of an XML file's bytes as an XML reader decodes them: by the
    // byte-order mark, else by the encoding the XML declaration names, else
    // as UTF-8. False, with the reason in why, when a byte does not decode,
    // the mark and the declaration disagree or the encoding is none of the
    // above.
    static bool decode(const QByteArray &bytes, QString &text, QString *why = nullptr);

    // The bytes of an XML text in the encoding its declaration names: none or
    // UTF-8 as UTF-8, as ever; UTF-16 little-endian after a byte-order mark.
    // False, with the reason in why, when the text cannot be carried whole:
    // an encoding none of the above, a character the encoding cannot hold, a
    // reference to half a character, or bytes that do not decode back to it.
    static bool encode(const QString &text, QByteArray &bytes, QString *why = nullptr);
};
