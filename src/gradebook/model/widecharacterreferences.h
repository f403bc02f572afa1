#pragma once

#include <QString>

// QDomDocument keeps only the low 16 bits of a character reference above
// U+FFFF ("&#x1F600;" comes back as U+F600), so a session file parsed with
// it and written back would have its names and IDs changed. The references
// are decoded to the characters themselves before the document is parsed,
// where the parser would resolve them (text and attribute values); comments,
// CDATA sections and processing instructions keep them as written, as the
// parser does. In a document with a document type declaration the parser
// reads literals and the internal subset by rules of its own, so there no
// reference above U+FFFF is carried, wherever it stands.
class WideCharacterReferences final
{
public:
    // Decodes every reference above U+FFFF in place. False, with the text
    // left as it was, when one cannot be carried whole: a reference beyond
    // U+10FFFF, or one in a file with a document type declaration.
    static bool decode(QString &text);

    // QDomDocument writes a character its document's encoding cannot hold
    // as one reference per UTF-16 unit ("&#xd83d;&#xde00;"), which no reader
    // takes. Joins each such pair into one reference to the character, in
    // place. False, with the text left as it was, when a reference to a
    // surrogate would stay: one of no pair, or one in a file with a document
    // type declaration.
    static bool joinSurrogatePairs(QString &text);
};
