/*
 * A modal dialog for editing one self-paced answer key. The constructor opens a dbConnection on
 * the given key, or on the course folder for a new key, and takes its table model. An opened key
 * gets missing questions filled in and is renumbered; a new key gets default rows. The user edits
 * through the count box, the table cells and the up and down buttons. Save checks that no answer
 * is blank, asks for a file name and hands the rows to dbConnection::save. Cancel and close roll
 * back a count lowering that was already written (tracked in m_backupTaken), then release the
 * connections, which also removes the model.
 */
#include "selfpaced/newanswerkey.h"

#include "platform/loghandlers.h"
#include "platform/savefilechooser.h"
#include "selfpaced/dbconnection.h"
#include "selfpaced/sqltablemodel.h"
#include "settings/tallyosettings.h"
#include "ui_newanswerkey.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

const int NewAnswerKey::DefaultNumOfQ = 10;
const char *const NewAnswerKey::UpArrowToolTip = QT_TRANSLATE_NOOP("NewAnswerKey", "Move Question Up");
const char *const NewAnswerKey::DownArrowToolTip = QT_TRANSLATE_NOOP("NewAnswerKey", "Move Question Down");
const char *const NewAnswerKey::EmptyCellErrMsg = QT_TRANSLATE_NOOP(
    "NewAnswerKey",
    "To save an incomplete answer key, the text \"BLANK\" must be typed in the Correct Answer field.");
const char *const NewAnswerKey::RecordsFailedMsg =
    QT_TRANSLATE_NOOP("NewAnswerKey", "Unable to save records to the database.");
const char *const NewAnswerKey::OverwriteFailedMsg = QT_TRANSLATE_NOOP(
    "NewAnswerKey", "Unable to overwrite to existing file please verify the path and then try again.");
const char *const NewAnswerKey::RenameFailedMsg =
    QT_TRANSLATE_NOOP("NewAnswerKey",
                      "Error renaming the file to a new name please make sure the file does not already exist or "
                      "is not open by another process and then try again.");

namespace {
constexpr int QuestionColumn = 1;
constexpr int AnswerColumn = 2;
constexpr int PointsColumn = 3;
} // namespace

// The course model is unused. setupUi must run before initializeModel, because that method reads
// and sets the count box.
NewAnswerKey::NewAnswerKey(CourseModel * /*courseModel*/, Controller *controller, TallyoSettings *settings,
                           TallyoVariables *variables, QString fileName, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::NewAnswerKey)
    , m_controller(controller)
    , m_settings(settings)
    , m_variables(variables)
    , m_numOfQuestions(DefaultNumOfQ)
    , m_fileName(fileName)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint
                    | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    m_ui->setupUi(this);
    // Fixes the dialog at its designed size; together with the removed maximize button, it cannot
    // be resized.
    setFixedSize(size());
    m_ui->numQSpinBox->setValue(m_numOfQuestions);

    initializeModel(m_numOfQuestions);
    // Starts on row 0's answer cell; showEvent opens an editor there when the dialog first
    // appears.
    m_ui->tableView->setCurrentIndex(m_model->index(m_currentRow, AnswerColumn));

    m_ui->upArrowToolButton->setToolTip(tr(UpArrowToolTip));
    m_ui->downArrowToolButton->setToolTip(tr(DownArrowToolTip));
    // editingFinished is used instead of value changes, so typing a count such as 12 cannot remove
    // rows while it passes through 1.
    connect(m_ui->numQSpinBox, &QSpinBox::editingFinished, this, &NewAnswerKey::numOfQChanged);
    connect(m_ui->tableView, &QTableView::clicked, this, &NewAnswerKey::clickedRowHandler);
    connect(m_ui->upArrowToolButton, &QToolButton::pressed, this, &NewAnswerKey::upArrowPressed);
    connect(m_ui->downArrowToolButton, &QToolButton::pressed, this, &NewAnswerKey::downArrowPressed);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            &NewAnswerKey::cmdSaveClicked);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &NewAnswerKey::cmdCancelClicked);
}

NewAnswerKey::~NewAnswerKey()
{
    // The dialog base hides a still-shown window as it goes; the count box
    // then loses focus and would report its edit to this half-destroyed dialog.
    disconnect(m_ui->numQSpinBox, nullptr, this, nullptr);
    delete m_ui;
}

QString NewAnswerKey::coursePath() const
{
    // Without settings the path is empty, so a new key's working database and the proposed save
    // name have no course folder in front.
    return m_settings ? m_settings->getCurrentCoursePath() : QString();
}

void NewAnswerKey::initializeModel(int numQuestions)
{
    // A name of only spaces counts as no name, so it starts a new key.
    const bool existing = !m_fileName.trimmed().isEmpty();
    // Both connections are children of the dialog and are deleted with it.
    m_db = existing ? new dbConnection(m_fileName, true, this) : new dbConnection(coursePath(), false, this);
    m_model = m_db->getSppTable();
    // Editing stays switched on for every row written below, until setupTable switches it off
    // again.
    m_model->turnOnEditable();
    if (existing) {
        fillQuestionGaps();
        // The spin box clamps the value to its range, so the count is read back from the box
        // rather than taken from rowCount; renumberQuestions then uses the smaller of the two.
        m_ui->numQSpinBox->setValue(m_model->rowCount());
        m_numOfQuestions = m_ui->numQSpinBox->value();
        renumberQuestions();
    } else {
        // New rows take the performance score as their points, or 1.0 when there are no settings.
        const double points = m_settings ? m_settings->getPerformanceScore() : 1.0;
        for (int i = 0; i < numQuestions; ++i)
            appendQuestionRow(i + 1, points);
    }
    setupTable();
}

void NewAnswerKey::appendQuestionRow(int question, double points)
{
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    m_model->setData(m_model->index(row, QuestionColumn), question);
    // Rows start with an empty answer, so Save refuses them until they are filled in or marked
    // "BLANK".
    m_model->setData(m_model->index(row, AnswerColumn), QString(QLatin1String("")));
    m_model->setData(m_model->index(row, PointsColumn), points);
}

// Scoring reads a key by position, so a question a converted key lacks must
// keep its place; otherwise every later answer would move up one question.
void NewAnswerKey::fillQuestionGaps()
{
    // Trace for stored questions 1 and 4: at row 1, question 4 is greater than the expected 2, so
    // questions 2 and 3 are inserted with NoCorrectAnswer and 0 points, and expected then becomes
    // 5.
    int expected = 1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int question = m_model->index(row, QuestionColumn).data().toInt();
        // A duplicate or lower number is left in place here; renumberQuestions later gives it its
        // positional number.
        if (question < expected)
            continue;
        while (question > expected) {
            m_model->insertRow(row);
            m_model->setData(m_model->index(row, QuestionColumn), expected);
            m_model->setData(m_model->index(row, AnswerColumn), dbConnection::NoCorrectAnswer);
            m_model->setData(m_model->index(row, PointsColumn), 0.0);
            // The insert pushed the original row down, so row advances to keep pointing at it.
            ++row;
            ++expected;
        }
        expected = question + 1;
    }
}

void NewAnswerKey::renumberQuestions()
{
    const int rows = qMin(m_numOfQuestions, m_model->rowCount());
    for (int i = 0; i < rows; ++i)
        m_model->setData(m_model->index(i, QuestionColumn), i + 1);
}

void NewAnswerKey::setupTable()
{
    QTableView *view = m_ui->tableView;
    view->setModel(m_model);
    view->hideColumn(0);
    m_model->turnOffEditable();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(true);
    view->setAlternatingRowColors(false);
    view->verticalHeader()->hide();
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setColumnWidth(QuestionColumn, 80);
    view->setColumnWidth(AnswerColumn, 400);
    // The last column, points, takes all remaining width.
    view->horizontalHeader()->setStretchLastSection(true);
}

void NewAnswerKey::numOfQChanged()
{
    // m_model is a QPointer. After releaseKey the model is gone, and a late editingFinished must
    // then do nothing.
    if (!m_model)
        return;
    const double points = m_settings ? m_settings->getPerformanceScore() : 1.0;
    m_numOfQuestions = m_ui->numQSpinBox->value();
    const int rows = m_model->rowCount();
    if (m_numOfQuestions == rows)
        return;
    // Growing only adds rows in memory: going from 10 to 12 appends questions 11 and 12 with
    // default points, and nothing reaches the file before Save.
    if (m_numOfQuestions > rows) {
        m_model->turnOnEditable();
        for (int r = rows; r < m_numOfQuestions; ++r)
            appendQuestionRow(r + 1, points);
        m_model->turnOffEditable();
        return;
    }
    // The current row is about to disappear, so the selection moves to the new last row; going
    // from 10 to 8 with row 9 selected puts it on row 7.
    if (m_ui->tableView->currentIndex().row() >= m_numOfQuestions) {
        m_ui->tableView->setCurrentIndex(m_model->index(m_numOfQuestions - 1, QuestionColumn));
        m_ui->numQSpinBox->setFocus();
    }
    m_model->removeRows(m_numOfQuestions, rows - m_numOfQuestions);
    // For an opened key, the table is backed up before the shortened rows are submitted, so
    // releaseKey can restore the rows as they were before the removal.
    if (!m_fileName.isEmpty()) {
        m_db->backupExistingTable();
        m_model->submitAll();
        m_backupTaken = true;
    }
}

void NewAnswerKey::clickedRowHandler(const QModelIndex &index)
{
    // Kept only as the last clicked row; moving rows reads the view's current index instead.
    m_currentRow = index.row();
}

void NewAnswerKey::upArrowPressed()
{
    moveCurrentRow(-1);
}

void NewAnswerKey::downArrowPressed()
{
    moveCurrentRow(1);
}

void NewAnswerKey::moveCurrentRow(int offset)
{
    if (!m_model)
        return;
    const int row = m_ui->tableView->currentIndex().row();
    // The first row cannot move up and the last cannot move down.
    if ((offset < 0 && row == 0) || (offset > 0 && row == m_model->rowCount() - 1))
        return;
    // With no current row, the first press only selects row 0 and focuses the table.
    if (row < 0) {
        m_ui->tableView->setCurrentIndex(m_model->index(0, QuestionColumn));
        m_ui->tableView->setFocus();
        return;
    }
    // Only the content moves: pressing down on row 2 exchanges the answers and points of questions
    // 3 and 4, and the selection follows to row 3.
    swap(row, row + offset);
    m_ui->tableView->setCurrentIndex(m_model->index(row + offset, QuestionColumn));
}

void NewAnswerKey::swap(int rowA, int rowB)
{
    // All four values are read before any write; otherwise row A's new values would already be in
    // place when row B reads them.
    const QVariant answerA = m_model->index(rowA, AnswerColumn).data(Qt::EditRole);
    const QVariant pointsA = m_model->index(rowA, PointsColumn).data(Qt::EditRole);
    const QVariant answerB = m_model->index(rowB, AnswerColumn).data(Qt::EditRole);
    const QVariant pointsB = m_model->index(rowB, PointsColumn).data(Qt::EditRole);
    m_model->setData(m_model->index(rowA, AnswerColumn), answerB);
    m_model->setData(m_model->index(rowA, PointsColumn), pointsB);
    m_model->setData(m_model->index(rowB, AnswerColumn), answerA);
    m_model->setData(m_model->index(rowB, PointsColumn), pointsA);
}

void NewAnswerKey::showWarning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Answer Key"), text, QMessageBox::Ok, this, Qt::Sheet);
    box.exec();
}

QString NewAnswerKey::getFileName()
{
    // The proposed name lies in the course folder; the chooser returns an empty name on cancel.
    const QString proposed = coursePath() + QStringLiteral("/answerkey.sqlite");
    const QString chosen =
        SaveFileChooser::getSaveFileName(this, tr("Save Answer Key File"), proposed, tr("Sqllite files (*.sqlite)"));
    TYO7_DEBUG() << "saveAsFileName=" << chosen;
    return chosen;
}

void NewAnswerKey::cmdSaveClicked()
{
    if (!m_model)
        return;
    // An open cell editor and a count being typed are finished before anything is read.
    m_ui->buttonBox->setFocus();
    const QModelIndex current = m_ui->tableView->currentIndex();
    if (current.isValid())
        m_ui->tableView->setCurrentIndex(m_model->index(current.row(), QuestionColumn));
    // interpretText turns the text typed into the box into its value, and numOfQChanged is then
    // called directly, so the check below sees the final set of rows.
    m_ui->numQSpinBox->interpretText();
    numOfQChanged();

    // An answer of only spaces counts as empty; one empty row stops the whole save.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->index(row, AnswerColumn).data().toString().trimmed().isEmpty()) {
            showWarning(tr(EmptyCellErrMsg));
            return;
        }
    }
    const QString fileName = getFileName();
    // A cancelled name choice changes nothing, and a pending rollback stays pending.
    if (fileName.isEmpty())
        return;
    TYO7_DEBUG() << "fileName=" << fileName;

    const dbConnection::dbSaveStatus status = m_db->save(fileName);
    // A refused write leaves the file as it was, so a lowering can still be undone.
    if (status != dbConnection::SaveRecordsFailed)
        m_backupTaken = false;
    // Only success closes the dialog. After any failure the rows stay in the editor, and Save can
    // be tried again.
    switch (status) {
    case dbConnection::SaveSucceeded:
        accept();
        return;
    case dbConnection::SaveRecordsFailed:
        showWarning(tr(RecordsFailedMsg));
        return;
    case dbConnection::SaveOverwriteFailed:
        showWarning(tr(OverwriteFailedMsg));
        return;
    case dbConnection::SaveRenameFailed:
        showWarning(tr(RenameFailedMsg));
        return;
    }
}

void NewAnswerKey::releaseKey()
{
    // Rolls back only a lowering that was written and not taken over by a later save; this must
    // happen before the connections go below, because it needs them.
    if (m_backupTaken && m_db)
        m_db->rollBackChanges();
    m_backupTaken = false;
    if (m_db)
        m_db->clearOpenConnections();
}

void NewAnswerKey::cmdCancelClicked()
{
    // Cancel and close both go through releaseKey; a repeated call finds m_backupTaken false and
    // does not roll back a second time.
    releaseKey();
}

void NewAnswerKey::closeEvent(QCloseEvent *event)
{
    releaseKey();
    event->accept();
}

void NewAnswerKey::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show opens the answer editor; later shows leave the cells alone.
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // A hidden view opens no editor, so the first answer cell is opened once the editor shows.
    const QModelIndex current = m_ui->tableView->currentIndex();
    if (current.isValid() && current.column() == AnswerColumn)
        m_ui->tableView->edit(current);
}

void NewAnswerKey::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || m_ui->numQSpinBox->hasFocus()) {
        // Escape must not close the editor, and Return in the count only applies it.
        event->accept();
        return;
    }
    // Only Return or Enter pressed outside the count box reaches the dialog's default key
    // handling.
    QDialog::keyPressEvent(event);
}

void NewAnswerKey::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets only the texts set in the designer, so the tooltips set in code are
        // applied again.
        m_ui->retranslateUi(this);
        m_ui->upArrowToolButton->setToolTip(tr(UpArrowToolTip));
        m_ui->downArrowToolButton->setToolTip(tr(DownArrowToolTip));
    }
    QDialog::changeEvent(event);
}
