/*
 * Defines the stored question-type codes and maps each one to its translated display name by
 * exact, case-sensitive comparison in a fixed order; an unknown code, such as a lowercase "mc",
 * gives an empty string.
 */
#include "gradebook/sessionview/igradebookwindow.h"

#include <QCoreApplication>

const QString IGradebookWindow::MultipleChoiceQuestionType = QStringLiteral("MC");
const QString IGradebookWindow::ShortAnswerQuestionType = QStringLiteral("AN");
const QString IGradebookWindow::NumericQuestionType = QStringLiteral("NU");
const QString IGradebookWindow::LongAnswerQuestionType = QStringLiteral("LA");
const QString IGradebookWindow::AlphaNumericQuizQuestionType = QStringLiteral("AN_QUIZ");

// The names keep the gradebook window's translation context, where the
// catalogues hold them.
QString IGradebookWindow::displayQuestionType(const QString &code)
{
    if (code == MultipleChoiceQuestionType)
        return QCoreApplication::translate("GradebookWindow", "Multiple Choice");
    if (code == NumericQuestionType)
        return QCoreApplication::translate("GradebookWindow", "Numeric");
    if (code == ShortAnswerQuestionType)
        return QCoreApplication::translate("GradebookWindow", "Short Answer");
    if (code == LongAnswerQuestionType)
        return QCoreApplication::translate("GradebookWindow", "Long Answer");
    // "AN_QUIZ" never matches the "AN" check above, since the test is equality, not prefix.
    if (code == AlphaNumericQuizQuestionType)
        return QCoreApplication::translate("GradebookWindow", "Self Paced Polling");
    // A null or empty code also ends here, as none of the constants is empty.
    return QString();
}
