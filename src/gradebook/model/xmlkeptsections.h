#pragma once

#include <QString>

// Comments, CDATA sections and processing instructions hold text a parser
// keeps as written: no reference is resolved there and no quote or "<"
// there is markup. Walks over a document's text pass over them whole.
class XmlKeptSections final
{
public:
    // The index just past the section that starts at from (the text's end
    // when it is never closed); -1 when none starts there.
    static int endOf(const QString &text, int from);
};
