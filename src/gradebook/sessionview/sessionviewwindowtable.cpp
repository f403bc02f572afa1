// Loading the current question and building the response table: one row
// per distinct response, with its check box, bar, share, votes and points.
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/sessionview/sessionviewwindowform.h"

#include "chart/correctanswersdialog.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/igradebookwindow.h"
#include "platform/loghandlers.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Turns a response's percentage into the bar's pixel width: 100% gives 315 px and 40% gives 126
// px. The int conversion truncates.
constexpr double kBarScale = 3.15;
// These three keys name the values in each response's inner map.
const QString kVoteCount = QStringLiteral("VoteCount");
const QString kPercentage = QStringLiteral("Percentage");
const QString kPoints = QStringLiteral("Points");

// Maps rows 0–4 to "a" to "e": row 2 gives 'a'+2, which is "c". Any other row gives an empty
// string.
QString multipleChoiceResponse(int row)
{
    return row >= 0 && row < 5 ? QString(QChar(QLatin1Char('a').unicode() + row)) : QString();
}

} // namespace

// Gives one colour for each of the five multiple-choice rows and an invalid QColor for any other
// row; buildBar replaces an invalid colour with the neutral one.
QColor SessionViewWindow::rowColour(int row)
{
    static const QColor colours[] = {QColor(23, 151, 221), QColor(197, 53, 104), QColor(238, 238, 0),
                                     QColor(132, 71, 214), QColor(233, 141, 0)};
    return row >= 0 && row < 5 ? colours[row] : QColor();
}

QColor SessionViewWindow::correctColour()
{
    return QColor(40, 205, 40);
}

QColor SessionViewWindow::incorrectColour()
{
    return QColor(139, 0, 0);
}

QColor SessionViewWindow::neutralColour()
{
    return QColor(160, 160, 160);
}

// Numeric maps to 2, short answer and alpha-numeric quiz map to 3, and every other code, including
// multiple choice and long answer, maps to 1.
int SessionViewWindow::cloudQuestionType(const QString &typeCode)
{
    if (typeCode == IGradebookWindow::NumericQuestionType)
        return 2;
    if (typeCode == IGradebookWindow::ShortAnswerQuestionType
        || typeCode == IGradebookWindow::AlphaNumericQuizQuestionType)
        return 3;
    return 1;
}

// Returns at once when the index is past the session's question list. Long-answer questions also
// fetch the response order, which the row builders follow. A deleted question disables editing,
// but the delete button stays enabled so it can act as Undelete. For example, a long answer with 3
// distinct responses gets 4 rows; the last one is the other-response row.
void SessionViewWindow::loadQuestionWindowData(clsSession *s)
{
    if (!s || questionIndex >= s->questionParams.size())
        return;
    const QSignalBlocker blocker(ui->tableWidget);
    updateQuestionUI();

    const int number = questionIndex + 1;
    const QString type = s->getTypeOfQuestion(number);
    const bool longAnswer = type == IGradebookWindow::LongAnswerQuestionType;
    QStringList order;
    const QMap<QString, QMap<QString, double>> responses = s->getResponses(number, longAnswer ? &order : nullptr);
    TYO7_DEBUG() << "responses" << responses;

    const bool deleted = s->isQuestionDeleted(number);
    const QStringList correctAnswers = s->getCorrectAnswer(number);
    bool otherCorrect = false;
    // The other-response marker is matched case-insensitively, as rows are in buildRows.
    for (const QString &answer : correctAnswers) {
        if (answer.compare(CorrectAnswersDialog::OtherResponseCorrectAnswerQString, Qt::CaseInsensitive) == 0)
            otherCorrect = true;
    }
    const QString joined = correctAnswers.join(QLatin1Char(','));
    ui->correctAnswer->setText(joined);

    ui->correctAnswer->setEnabled(!deleted);
    ui->deleteQuestion->setEnabled(true);
    ui->deleteQuestion->setText(deleted ? tr("Undelete Question") : tr("Delete Question"));
    ui->deleteQuestion->setToolTip(deleted ? tr("Undelete question.") : tr("Delete question."));
    ui->viewChart->setEnabled(!deleted && !longAnswer);
    ui->tableWidget->setEnabled(!deleted);
    ui->significantFigures->setEnabled(!deleted);

    clearRows();
    QTableWidget *table = ui->tableWidget;
    // Sorting is off while filling; with sorting on, setItem could move rows in the middle of the
    // fill.
    table->setSortingEnabled(false);
    table->setRowCount(responses.size() + (longAnswer ? 1 : 0));
    table->setColumnCount(6);
    table->setColumnWidth(1, longAnswer ? 400 : 100);
    // Long answers hide the bar column and widen the response column instead.
    table->setColumnHidden(2, longAnswer);
    table->resizeRowsToContents();
    // answerTextSet is true once any correct answer is stored. It switches the bars from row
    // colours to right/wrong colours.
    buildRows(responses, type, order, correctAnswers, !joined.isEmpty(), otherCorrect);
    setCorrectAnswerValidator(type);
}

// Takes each item out of the table before deleting it, so the table no longer holds it. The maps
// are cleared last, so later lookups such as paintBar find nothing from the old question.
void SessionViewWindow::clearRows()
{
    for (auto it = rowItems.begin(); it != rowItems.end(); ++it) {
        for (QTableWidgetItem *item : qAsConst(it.value())) {
            if (!item)
                continue;
            if (item->tableWidget())
                ui->tableWidget->takeItem(item->row(), item->column());
            delete item;
        }
    }
    for (auto it = rowBars.begin(); it != rowBars.end(); ++it) {
        // Deferred deletion can wait for the event loop; until then the old
        // bar must not stay drawn over the new rows.
        it->second->hide();
        it->second->deleteLater();
        it->first->deleteLater();
    }
    // Removes the bar cell widget from column 2 of every current row.
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row)
        ui->tableWidget->removeCellWidget(row, 2);
    rowItems.clear();
    rowBars.clear();
    rowCorrect.clear();
}

// Builds one row per table row. rowItems, rowBars and rowCorrect are keyed by the row key, so a
// later row with the same key replaces the earlier entry. Column 2 gets no item, only the bar
// widget; its vector slot stays null, which clearRows skips.
void SessionViewWindow::buildRows(const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                                  const QStringList &order, const QStringList &correctAnswers, bool answerTextSet,
                                  bool otherCorrect)
{
    QTableWidget *table = ui->tableWidget;
    const bool longAnswer = type == IGradebookWindow::LongAnswerQuestionType;
    const int rows = table->rowCount();
    for (int row = 0; row < rows; ++row) {
        // Before sorting, the other-response row is always the last row.
        const bool otherRow = longAnswer && row == rows - 1;
        const QString key = getRowKey(row, responses, type, order, otherRow, false);
        const int bar = getRowBar(row, responses, type, order, otherRow, false);
        const QString percent = getRowVotePercent(row, responses, type, order, otherRow, false);
        const QString votes = getRowVotes(row, responses, type, order, otherRow, false);
        // otherCorrect is passed only for the other-response row. Every other row gets false.
        const QString points = getRowPoints(row, responses, type, order, otherRow, otherRow && otherCorrect);

        QVector<QTableWidgetItem *> items(6, nullptr);
        for (int column : {0, 1, 3, 4, 5})
            items[column] = new QTableWidgetItem;
        rowItems.insert(key, items);
        bool correct = false;
        for (const QString &answer : correctAnswers) {
            if (answer.compare(key, Qt::CaseInsensitive) == 0)
                correct = true;
        }
        rowCorrect.insert(key, correct);

        // Only column 0 can be checked and only column 5 can be edited; the rest are read-only.
        const Qt::ItemFlags readOnly = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        items[0]->setFlags(readOnly | Qt::ItemIsUserCheckable);
        items[0]->setCheckState(correct ? Qt::Checked : Qt::Unchecked);
        items[0]->setStatusTip(key);
        table->setItem(row, 0, items[0]);
        items[1]->setText(key);
        items[1]->setTextAlignment(longAnswer ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter));
        items[1]->setFlags(readOnly);
        table->setItem(row, 1, items[1]);
        buildBar(row, key, bar, correct, answerTextSet);
        items[3]->setText(percent);
        items[3]->setTextAlignment(Qt::AlignCenter);
        items[3]->setFlags(readOnly);
        table->setItem(row, 3, items[3]);
        items[4]->setText(votes);
        items[4]->setTextAlignment(Qt::AlignCenter);
        items[4]->setFlags(readOnly);
        table->setItem(row, 4, items[4]);
        items[5]->setText(points);
        items[5]->setTextAlignment(Qt::AlignCenter);
        items[5]->setFlags(readOnly | Qt::ItemIsEditable);
        table->setItem(row, 5, items[5]);
        table->resizeRowToContents(row);
    }
    if (longAnswer) {
        // Long answers are ordered by the votes column, descending, and the rows are resized
        // afterwards.
        table->sortItems(4, Qt::DescendingOrder);
        table->resizeRowsToContents();
    }
    // Sorting is turned back on so the header can sort the finished rows.
    table->setSortingEnabled(true);
}

// Colours a bar by a fixed rule. With any correct answer set, it is green when the row is correct
// and dark red otherwise. With none set, it takes the row colour: row 1 gives (197,53,104). The
// bar is 20 px high and as wide as getRowBar computed.
void SessionViewWindow::buildBar(int row, const QString &key, int width, bool correct, bool answerTextSet)
{
    auto *scene = new QGraphicsScene(this);
    QColor colour = rowColour(row);
    if (answerTextSet)
        colour = correct ? correctColour() : incorrectColour();
    // Rows past the five row colours would otherwise be painted with an
    // invalid (black) brush.
    if (!colour.isValid())
        colour = neutralColour();
    scene->setBackgroundBrush(QBrush(colour, Qt::SolidPattern));
    auto *view = new QGraphicsView(scene, this);
    view->setFixedHeight(20);
    view->setFixedWidth(width);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowBars.insert(key, qMakePair(scene, view));
    ui->tableWidget->setCellWidget(row, 2, view);
    view->setLayoutDirection(Qt::LayoutDirectionAuto);
}

// A key with no bar is ignored.
void SessionViewWindow::paintBar(const QString &key, const QColor &colour)
{
    const auto it = rowBars.constFind(key);
    if (it != rowBars.cend())
        it->first->setBackgroundBrush(QBrush(colour, Qt::SolidPattern));
}

// Multiple choice accepts exactly one letter from A to E, in either case. Other types get no
// validator. The old validator is deleted only after the swap, so the line edit never holds a
// deleted one.
void SessionViewWindow::setCorrectAnswerValidator(const QString &type)
{
    const QValidator *old = ui->correctAnswer->validator();
    if (type == IGradebookWindow::MultipleChoiceQuestionType) {
        ui->correctAnswer->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Ea-e]{1,1}")), ui->correctAnswer));
    } else {
        ui->correctAnswer->setValidator(nullptr);
    }
    delete old;
}

// The trailing flag is unused here and in the bar, share and votes dispatchers; only getRowPoints
// uses it.
QString SessionViewWindow::getRowKey(int row, const QMap<QString, QMap<QString, double>> &responses,
                                     const QString &type, const QStringList &order, bool otherRow, bool)
{
    if (type == IGradebookWindow::MultipleChoiceQuestionType)
        return getMultipleChoiceRowKey(row);
    return getGenericRowKey(row, responses, type, order, otherRow);
}

int SessionViewWindow::getRowBar(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                                 const QStringList &order, bool otherRow, bool)
{
    if (type == IGradebookWindow::MultipleChoiceQuestionType)
        return getMultipleChoiceRowBar(row, responses);
    return getGenericRowBar(row, responses, order, otherRow);
}

QString SessionViewWindow::getRowVotePercent(int row, const QMap<QString, QMap<QString, double>> &responses,
                                             const QString &type, const QStringList &order, bool otherRow, bool)
{
    if (type == IGradebookWindow::MultipleChoiceQuestionType)
        return getMultipleChoiceRowVotePercent(row, responses);
    return getGenericRowVotePercent(row, responses, order, otherRow);
}

QString SessionViewWindow::getRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses,
                                       const QString &type, const QStringList &order, bool otherRow, bool)
{
    if (type == IGradebookWindow::MultipleChoiceQuestionType)
        return getMultipleChoiceRowVotes(row, responses);
    return getGenericRowVotes(row, responses, order, otherRow);
}

QString SessionViewWindow::getRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses,
                                        const QString &type, const QStringList &order, bool otherRow,
                                        bool otherCorrect)
{
    if (type == IGradebookWindow::MultipleChoiceQuestionType)
        return getMultipleChoiceRowPoints(row, responses);
    return getGenericRowPoints(row, responses, order, otherRow, otherCorrect);
}

// Row 0 gives "A"; rows past 4 give an empty key.
QString SessionViewWindow::getMultipleChoiceRowKey(int row)
{
    return multipleChoiceResponse(row).toUpper();
}

int SessionViewWindow::getMultipleChoiceRowBar(int row, const QMap<QString, QMap<QString, double>> &responses)
{
    const QString response = multipleChoiceResponse(row);
    if (response.isEmpty())
        return 0;
    // A letter nobody chose has no entry, so value() gives an empty map and the width is 0.
    return int(responses.value(response).value(kPercentage) * kBarScale);
}

QString SessionViewWindow::getMultipleChoiceRowVotePercent(int row,
                                                           const QMap<QString, QMap<QString, double>> &responses)
{
    const QString response = multipleChoiceResponse(row);
    if (response.isEmpty())
        return QString();
    return QLocale().toString(responses.value(response).value(kPercentage), 'f', 0) + QLatin1Char('%');
}

QString SessionViewWindow::getMultipleChoiceRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses)
{
    const QString response = multipleChoiceResponse(row);
    if (response.isEmpty())
        return QString();
    return QLocale().toString(qRound64(responses.value(response).value(kVoteCount)));
}

QString SessionViewWindow::getMultipleChoiceRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses)
{
    const QString response = multipleChoiceResponse(row);
    if (response.isEmpty())
        return QString();
    return QLocale().toString(responses.value(response).value(kPoints), 'f', 2);
}

// When an order is given, the row indexes it, and a row out of range gives an empty string.
// Otherwise the row is a position in the map's sorted keys: for {"12","3.5","7"}, row 1 is "3.5".
QString SessionViewWindow::genericResponseAt(int row, const QMap<QString, QMap<QString, double>> &responses,
                                             const QStringList &order)
{
    if (!order.isEmpty())
        return order.value(row);
    if (row < 0 || row >= responses.size())
        return QString();
    return (responses.cbegin() + row).key();
}

// The other-response row uses the dialog's marker as its key; non-long-answer keys are upper-cased
// to match typed answers.
QString SessionViewWindow::getGenericRowKey(int row, const QMap<QString, QMap<QString, double>> &responses,
                                            const QString &type, const QStringList &order, bool otherRow)
{
    if (otherRow)
        return CorrectAnswersDialog::OtherResponseCorrectAnswerQString;
    QString key = genericResponseAt(row, responses, order);
    if (type != IGradebookWindow::LongAnswerQuestionType)
        key = key.toUpper();
    TYO7_DEBUG() << "getGenericRowKey(): retStr=" << key;
    return key;
}

// The other-response row has no votes of its own, so its bar width is 0.
int SessionViewWindow::getGenericRowBar(int row, const QMap<QString, QMap<QString, double>> &responses,
                                        const QStringList &order, bool otherRow)
{
    if (otherRow)
        return 0;
    return int(responses.value(genericResponseAt(row, responses, order)).value(kPercentage) * kBarScale);
}

QString SessionViewWindow::getGenericRowVotePercent(int row, const QMap<QString, QMap<QString, double>> &responses,
                                                    const QStringList &order, bool otherRow)
{
    // The other-response row always shows 0% and 0 votes.
    if (otherRow)
        return QStringLiteral("0%");
    return QLocale().toString(responses.value(genericResponseAt(row, responses, order)).value(kPercentage), 'f', 0)
           + QLatin1Char('%');
}

QString SessionViewWindow::getGenericRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses,
                                              const QStringList &order, bool otherRow)
{
    if (otherRow)
        return QStringLiteral("0");
    return QLocale().toString(qRound64(responses.value(genericResponseAt(row, responses, order)).value(kVoteCount)));
}

// The other-response row shows anyResponsePoints, plus the correct-answer points when it is marked
// correct; without a session it shows 0.00. Every other row shows its stored points with two
// decimals.
QString SessionViewWindow::getGenericRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses,
                                               const QStringList &order, bool otherRow, bool otherCorrect)
{
    if (otherRow) {
        const double points = session ? session->anyResponsePoints
                                            + (otherCorrect ? session->getCorrectAnswerPoints() : 0.0)
                                      : 0.0;
        return QLocale().toString(points, 'f', 2);
    }
    return QLocale().toString(responses.value(genericResponseAt(row, responses, order)).value(kPoints), 'f', 2);
}
