// Correcting a stored question: correct answers typed or ticked, the points
// of one response, significant figures; each change goes into the session
// file at once, and correct answers go to the cloud bases only once the file
// holds them.
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/sessionview/sessionviewwindowform.h"

#include "chart/correctanswersdialog.h"
#include "cloud/client/nimboquestion.h"
#include "core/controller.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/igradebookwindow.h"
#include "platform/loghandlers.h"

#include <QGraphicsScene>

// Ignores the signal's text and reads the field itself. For multiple-choice and short-answer
// questions it upper-cases the text in place. It then splits on commas and keeps empty parts:
// "a,,c" becomes ["A","","C"], and the empty part is dropped when the stored answer map is built.
// Finally the points column is refreshed with an empty key, so the other-response branch of
// updatePointsValueUI is not taken.
void SessionViewWindow::correctAnswerEdited(const QString &)
{
    if (!session)
        return;
    QString text = ui->correctAnswer->text();
    const QString type = currentType();
    if (type == IGradebookWindow::MultipleChoiceQuestionType || type == IGradebookWindow::ShortAnswerQuestionType) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end of the field. Restoring the saved position lets
            // typing continue where it was.
            const int cursor = ui->correctAnswer->cursorPosition();
            ui->correctAnswer->setText(upper);
            ui->correctAnswer->setCursorPosition(cursor);
            text = upper;
        }
    }
    updateCheckBoxAndBarGraphUI(text.split(QLatin1Char(','), Qt::KeepEmptyParts));
    updatePointsValueUI(QString(), Qt::Unchecked);
}

// Copies the typed answers onto the table. A row is ticked when its key is among the answers, its
// bar turns green or dark red, and rowCorrect records the state. Typed answers with no row of
// their own go into the map too; every value is -1.0. For example, rows A–E and answers ["B","X"]
// give {B:-1, X:-1}. Nothing goes to the cloud unless the file write succeeds.
void SessionViewWindow::updateCheckBoxAndBarGraphUI(QStringList answers)
{
    QMap<QString, double> correct;
    {
        // Blocks the table's signals so that setCheckState does not fire itemChanged back into the
        // editing slots. The blocker's scope ends before the cloud send.
        const QSignalBlocker blocker(ui->tableWidget);
        for (auto it = rowBars.cbegin(); it != rowBars.cend(); ++it) {
            const QString &key = it.key();
            QTableWidgetItem *box = rowItems.value(key).value(0);
            if (!box)
                continue;
            box->setCheckState(answers.contains(key) ? Qt::Checked : Qt::Unchecked);
            const bool checked = box->checkState() == Qt::Checked;
            rowCorrect.insert(key, checked);
            if (checked)
                correct.insert(key, -1.0);
            paintBar(key, checked ? correctColour() : incorrectColour());
        }
        for (const QString &answer : qAsConst(answers)) {
            if (!answer.isEmpty() && !correct.contains(answer))
                correct.insert(answer, -1.0);
        }
        // On a failed write, editStored shows the error and reloads the question as the file holds
        // it, so the ticks set above are replaced.
        if (!editStored(session->setCorrectAnswer(questionIndex + 1, correct, false)))
            return;
    }
    sendCorrectAnswer(questionIndex + 1, correct);
}

// Acts only on column 0. The row's key comes from the status tip that buildRows set, because
// sorting can move rows. For multiple choice, ticking one box unticks every other box, so only one
// letter is correct at a time. The correct answers are then rebuilt from the boxes.
void SessionViewWindow::itemClicked(QTableWidgetItem *item)
{
    if (!session || !item || item->column() != 0)
        return;
    const QString key = item->statusTip();
    const Qt::CheckState state = item->checkState();
    if (currentType() == IGradebookWindow::MultipleChoiceQuestionType && state == Qt::Checked) {
        for (auto it = rowCorrect.cbegin(); it != rowCorrect.cend(); ++it) {
            if (it.key() == key)
                continue;
            if (QTableWidgetItem *other = rowItems.value(it.key()).value(0))
                other->setCheckState(Qt::Unchecked);
        }
    }
    updateCorrectAnswerAndBarGraphUI();
    updatePointsValueUI(key, state);
}

// Works in the opposite direction to updateCheckBoxAndBarGraphUI: the boxes fill the text field
// and the stored answer. Stored answers that match no row are kept and appended after the ticked
// keys. For example, stored ["B","7"] with only C ticked gives the text "C,7" and the map {C,7}.
// Ticked keys come in rowBars key order.
void SessionViewWindow::updateCorrectAnswerAndBarGraphUI()
{
    QMap<QString, double> correct;
    {
        const QSignalBlocker blocker(ui->tableWidget);
        QString text;
        const auto append = [&text](const QString &answer) {
            if (!text.isEmpty())
                text += QLatin1Char(',');
            text += answer;
        };
        // removeAll is case-sensitive, so a stored answer survives as a leftover unless its case
        // matches a row key exactly.
        QStringList leftovers = session->getCorrectAnswer(questionIndex + 1);
        for (auto it = rowBars.cbegin(); it != rowBars.cend(); ++it) {
            const QString &key = it.key();
            leftovers.removeAll(key);
            QTableWidgetItem *box = rowItems.value(key).value(0);
            const bool checked = box && box->checkState() == Qt::Checked;
            rowCorrect.insert(key, checked);
            if (checked) {
                correct.insert(key, -1.0);
                append(key);
            }
            paintBar(key, checked ? correctColour() : incorrectColour());
        }
        for (const QString &left : qAsConst(leftovers)) {
            if (left.isEmpty())
                continue;
            append(left);
            if (!correct.contains(left))
                correct.insert(left, -1.0);
        }
        ui->correctAnswer->setText(text);
        if (!editStored(session->setCorrectAnswer(questionIndex + 1, correct, false)))
            return;
    }
    sendCorrectAnswer(questionIndex + 1, correct);
}

// Rewrites the points column from the stored responses. Long-answer keys are used as they are;
// other keys are upper-cased to match the row keys. Responses without a row are skipped, and a
// cell is set only when its text differs. For the long-answer other-response row, the points are
// anyResponsePoints plus the correct-answer points when ticked: 0.5 and 1 give "1.50".
void SessionViewWindow::updatePointsValueUI(QString key, Qt::CheckState state)
{
    // Without the blocker, each setText on column 5 would fire itemChanged and write the shown
    // value back to the file.
    const QSignalBlocker blocker(ui->tableWidget);
    const int number = questionIndex + 1;
    const QMap<QString, QMap<QString, double>> responses = session->getResponses(number);
    const QString type = session->getTypeOfQuestion(number);
    const bool longAnswer = type == IGradebookWindow::LongAnswerQuestionType;
    for (auto it = responses.cbegin(); it != responses.cend(); ++it) {
        const QString rowKey = longAnswer ? it.key() : it.key().toUpper();
        if (!rowBars.contains(rowKey))
            continue;
        const QString text = QLocale().toString(it->value(QStringLiteral("Points")), 'f', 2);
        QTableWidgetItem *points = rowItems.value(rowKey).value(5);
        if (points && points->text() != text)
            points->setText(text);
    }
    if (longAnswer && key == CorrectAnswersDialog::OtherResponseCorrectAnswerQString) {
        const double value = session->anyResponsePoints
                             + (state == Qt::Checked ? session->getCorrectAnswerPoints() : 0.0);
        if (QTableWidgetItem *points = rowItems.value(key).value(5))
            points->setText(QLocale().toString(value, 'f', 2));
    }
}

// Acts only on the points column. The key is read from the status tip of column 0 in the same row.
// The value is parsed in the current locale and stored under the lower-cased key. A failed write
// shows the error and restores the shown points. A successful write rebuilds the correct answers,
// which writes the file and sends to the cloud.
void SessionViewWindow::itemChanged(QTableWidgetItem *item)
{
    if (!session || !item || item->column() != 5)
        return;
    QTableWidgetItem *box = ui->tableWidget->item(item->row(), 0);
    if (!box)
        return;
    const QString key = box->statusTip();
    bool ok = false;
    const double points = QLocale().toDouble(item->text().trimmed(), &ok);
    if (!ok) {
        // Text that is no number in this locale ("2,5" in English) would
        // otherwise wipe the response's points without a sign; keep them.
        updatePointsValueUI(key, box->checkState());
        return;
    }
    if (!session->setResponsePoints(questionIndex + 1, key.toLower(), points, false)) {
        showFileError();
        updatePointsValueUI(key, box->checkState());
        return;
    }
    updateCorrectAnswerAndBarGraphUI();
}

// Only numeric and short-answer questions write significant figures. Any other type counts as
// written and simply reloads the question.
void SessionViewWindow::significantFigureChanged(int value)
{
    if (!session)
        return;
    const QString type = currentType();
    bool written = true;
    if (type == IGradebookWindow::NumericQuestionType)
        written = session->setSigCharacters(unsigned(questionIndex + 1), unsigned(value));
    else if (type == IGradebookWindow::ShortAnswerQuestionType)
        written = session->setSigCharactersForAN(QString(), unsigned(questionIndex + 1), unsigned(value));
    if (editStored(written))
        loadQuestionWindowData(session);
}

// For example, a failed setCorrectAnswer gives false here, after the error box and a reload of the
// question, so the caller skips the cloud send.
bool SessionViewWindow::editStored(bool written)
{
    if (written)
        return true;
    showFileError();
    loadQuestionWindowData(session);
    return false;
}

// The Other marker travels as a flag rather than in the answer list. The list keeps the remaining
// keys in QMap's sorted order. The function returns true in every case, including when there is no
// session.
bool SessionViewWindow::sendCorrectAnswer(int questionNumber, QMap<QString, double> answers)
{
    if (!session)
        return true;
    const QUuid sessionUuid = session->getSessionUuid();
    NimboQuestion question;
    question.setQuestionNumber(questionNumber);
    question.setQuestionType(cloudQuestionType(session->getTypeOfQuestion(questionNumber)));
    question.setSessionId(sessionUuid);
    question.setQuestionId(session->getQuestionUuid(questionNumber));
    question.setCorrectAnswerOther(answers.contains(CorrectAnswersDialog::OtherCorrectAnswerQString));
    QList<QString> list;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        if (it.key() != CorrectAnswersDialog::OtherCorrectAnswerQString)
            list.append(it.key());
    }
    question.setCorrectAnswers(list);
    if (controller)
        controller->sendCorrectAnswer(QString(), VoteSessionID(questionNumber), sessionUuid, &question, false);
    return true;
}
