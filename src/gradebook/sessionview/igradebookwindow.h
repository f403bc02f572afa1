#pragma once

#include <QString>

// What the session view needs of the gradebook window that built it: the
// gradebook's names of the question types, and a refresh of its table so it
// shows the edits made in the session view.
class IGradebookWindow
{
public:
    virtual ~IGradebookWindow() = default;

    virtual void updateTableData() = 0;

    // The question-type codes as stored sessions give them; comparisons are
    // exact and case-sensitive.
    static const QString MultipleChoiceQuestionType;
    static const QString ShortAnswerQuestionType;
    static const QString NumericQuestionType;
    static const QString LongAnswerQuestionType;
    static const QString AlphaNumericQuizQuestionType;

    // The translated display name of a question-type code; empty for a code
    // that is none of the above.
    static QString displayQuestionType(const QString &code);
};
