#pragma once

#include <QString>

// The stylesheets that edit a stored session file, held in code. Fill the
// placeholders with QString::arg before running them with XmlFileHandler.
class XsltTemplates final
{
public:
    // The question-marking stylesheet: %1 the match pattern of the question
    // element to mark, %2 the mark ("Y" or "N"); adds isDel where missing.
    static QString GetXSLT_For(QString name);

    // "XSLT_For_RecalcMinrep", "XSLT_For_SignificantCharacters" (%1 question
    // index, %2 characters) or "RemoveClickerQuestion.xslt" (the two IDs are
    // the parameters firstId and secondId); any other name gives empty text.
    static QString GetXSLT_For22(QString name);

    static QString XSLT_For_RecalcMinrep();
    static QString XSLT_For_SignificantCharacters();
    static QString RemoveClickerQuestion();
};
