/*
 * Keeps one table row per clicker with its quiz score and completion, plus the class averages,
 * while a self-paced poll runs. Each answer-received signal reaches updateGUI, which asks the
 * current vote session's answer totals for that clicker's progress, maps the clicker to a
 * registered student and roster name, and writes or overwrites the clicker's row; the per-row
 * score and completion then feed refreshAverages. clear() empties the rows, reloads registrations
 * and roster names, and loads the answer key from the controller's pending path; until it runs, no
 * registrations are loaded and m_hasAnswerKey stays false. The answer key and the average-complete
 * text are read from other threads, so they are swapped in and copied out under m_sharedLock.
 * Showing the window can go through a warning box first, and msgBoxResponded shows the window once
 * the box is answered.
 */
#include "selfpaced/sppprogress.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
#include "roster/lmsentry.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "selfpaced/dbconnection.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"
#include "ui_sppprogress.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/quizprogress.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteeventsqt.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QMutexLocker>
#include <QStandardItemModel>

#include <cmath>

// Only marked for translation here; retranslateTexts passes these through tr at each language
// change, so the stored pointers stay untranslated.
const char *const SppProgress::PriorToOpeningSppProgressMsg =
    QT_TRANSLATE_NOOP("SppProgress", "You are about to display student data. Make sure that your screen is not "
                                     "viewable by students before continuing.");
const char *const SppProgress::PriorToOpeningSppProgressCheckboxText =
    QT_TRANSLATE_NOOP("SppProgress", "Don't show this message again.");

namespace {
// ID, name, score, completion; setModelColumns and the cell loop in updateGUI both depend on this
// count.
constexpr int ColumnCount = 4;
// Shown for a score when there is no answer key, and for any value that is not finite.
const QString NotAvailable = QStringLiteral("NA");

// Example: 62.5 gives floor(63.0) = 63, 62.4 gives 62, and -2.5 gives ceil(-3.0) = -3.
double roundedHalfAwayFromZero(double value)
{
    return value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}
} // namespace

// The model is a child of this dialog, and the remote-ID handler is owned here and deleted in the
// destructor.
SppProgress::SppProgress(TallyoLite *toolbar, Controller *controller, IVoteSessionStack *voteSessionStack,
                         VoteEventsQt *voteEvents, ActionList *actionList, TallyoSettings *settings,
                         QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SppProgress)
    , m_toolbar(toolbar)
    , m_controller(controller)
    , m_voteSessionStack(voteSessionStack)
    , m_voteEvents(voteEvents)
    , m_actionList(actionList)
    , m_settings(settings)
    , m_model(new QStandardItemModel(this))
    , m_remoteIdHandler(new RemoteIDFileHandler)
{
    // Keeps only the close button, with no maximize or context-help button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    m_ui->setupUi(this);

    // Parented to the toolbar, not to this dialog; Qt::Sheet makes it a sheet on macOS.
    m_warningBox = new QMessageBox(toolbar);
    m_warningBox->setWindowFlags(m_warningBox->windowFlags() | Qt::Sheet);
    m_warningBox->setIcon(QMessageBox::Warning);
    m_warningBox->setStandardButtons(QMessageBox::Ok);
    m_warningCheckBox = new QCheckBox;
    m_warningBox->setCheckBox(m_warningCheckBox);
    // Must come before initializeModel, because setModelColumns labels the header from
    // m_headerTexts.
    retranslateTexts();
    initializeModel();

    // Without vote events the table never fills on its own.
    if (m_voteEvents)
        connect(m_voteEvents, &VoteEventsQtSignals::voteAnswerReceivedSignal, this, &SppProgress::updateGUI);
    // Any answer to the warning box ends in msgBoxResponded, which shows this window.
    connect(m_warningBox, &QMessageBox::finished, this, &SppProgress::msgBoxResponded);
    // Accept and reject both go to closeButtonClicked, so every way the dialog ends is reported to
    // the polling state.
    connect(this, &QDialog::accepted, this, &SppProgress::closeButtonClicked);
    connect(this, &QDialog::rejected, this, &SppProgress::closeButtonClicked);
}

SppProgress::~SppProgress()
{
    // The warning may belong to the toolbar, which can outlive this window.
    delete m_warningBox;
    // The handler and the UI are created with new and no parent, so the Qt parent chain never
    // frees them.
    delete m_remoteIdHandler;
    delete m_ui;
}

void SppProgress::setModelColumns()
{
    // Rows go, columns stay: the view keeps its column widths.
    m_model->removeRows(0, m_model->rowCount());
    if (m_model->columnCount() != ColumnCount)
        m_model->setColumnCount(ColumnCount);
    // Labels are set again on every reset, so texts from the last language change survive clear().
    m_model->setHorizontalHeaderLabels(m_headerTexts);
}

void SppProgress::initializeModel()
{
    // The remote-to-row map is cleared together with the rows, so no stored row index can point
    // past the model.
    m_rowOfRemote.clear();
    setModelColumns();
    QTableView *view = m_ui->table;
    view->setModel(m_model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(true);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starting widths for ID, name, score and completion; Interactive mode lets the user drag
    // them, and the last section stretches to fill.
    view->setColumnWidth(0, 160);
    view->setColumnWidth(1, 220);
    view->setColumnWidth(2, 60);
    view->setColumnWidth(3, 60);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// Only the correct-answer lists, copied under the lock, so a vote thread never reads the map while
// clear() replaces it.
QMap<int, QStringList> SppProgress::answerKeyCorrectAnswers() const
{
    QMutexLocker locker(&m_sharedLock);
    QMap<int, QStringList> answers;
    for (auto it = m_answerKey.cbegin(); it != m_answerKey.cend(); ++it)
        answers.insert(it.key(), it->correctAnswers);
    return answers;
}

QMap<int, CorrectPoints> SppProgress::answerKey() const
{
    QMutexLocker locker(&m_sharedLock);
    // Returns a copy taken while the lock is held.
    return m_answerKey;
}

QString SppProgress::averageCompleteText() const
{
    QMutexLocker locker(&m_sharedLock);
    return m_averageCompleteText;
}

bool SppProgress::isPolling() const
{
    // With no controller this counts as not polling, so closing the window emits nothing.
    return m_controller && m_controller->getPolling();
}

QString SppProgress::pendingAnswerKeyFile() const
{
    // An empty path means the pending start has no answer key.
    return m_controller ? m_controller->sppAnswerKeyPath : QString();
}

bool SppProgress::getSelfPacedProgressAlertShow() const
{
    // With no settings the warning is treated as turned off.
    return m_settings && m_settings->getSelfPacedProgressAlertShow();
}

void SppProgress::clear()
{
    m_rowOfRemote.clear();
    setModelColumns();
    loadRosterAndRegistration();
    // Per-row values go too, so the averages start again from no rows.
    m_scoreOfRow.clear();
    m_completionOfRow.clear();

    const QString file = pendingAnswerKeyFile();
    QMap<int, CorrectPoints> key;
    // Follows the path alone, not what getAnswerKeyMap loads.
    m_hasAnswerKey = !file.isEmpty();
    if (m_hasAnswerKey)
        dbConnection::getAnswerKeyMap(file, true, key);
    {
        // The key is read from the file outside the lock and only swapped in under it, so vote
        // threads never wait on the file read.
        QMutexLocker locker(&m_sharedLock);
        m_answerKey = key;
        m_averageCompleteText.clear();
    }
    m_ui->classAverageValue->clear();
    m_ui->averageCompleteValue->clear();
    // A fresh poll starts with no stop prompt recorded as open.
    m_stopPromptOpen = false;
}

void SppProgress::loadRosterAndRegistration()
{
    // Everything is cleared before the settings check, so without settings no clicker is
    // registered and every row shows "#" plus its clicker ID.
    m_studentOfRemote.clear();
    m_nameOfStudent.clear();
    m_remoteIdHandler->clearAllData();
    if (!m_settings)
        return;
    const QString course = m_settings->getCurrentCoursePath();
    m_remoteIdHandler->loadRegisteredStudents(course);
    // Maps a clicker's remote ID to the student ID it is registered to.
    m_studentOfRemote = m_remoteIdHandler->remoteToStudent();

    // The loan-clicker list is refreshed for this course and LMS type, then each student's
    // "Surname, Name" is indexed by lower-cased nickname.
    LMSManagement::updateLoanClickerStudentList(course, m_settings->getLMSType());
    for (const LMSEntry &student : LMSManagement::getLoanClickerStudentsList()) {
        const QString name = student.surname + QStringLiteral(", ") + student.name;
        m_nameOfStudent.insert(student.nickname.toLower(), name);
        TYO7_DEBUG() << student.nickname << student.surname << student.name;
    }
}

QString SppProgress::percentText(double value)
{
    if (!std::isfinite(value))
        return NotAvailable;
    // Example: 87.5 gives "88%"; NaN or infinity gives "NA".
    return QString::number(static_cast<qint64>(roundedHalfAwayFromZero(value))) + QLatin1Char('%');
}

// The poll-mode flag and the question number are not used; the current session is fetched on each
// call, and with no session or no answer totals nothing changes.
void SppProgress::updateGUI(QString clickerID, bool, int)
{
    TYO7_DEBUG() << "clickerID=" << QStringLiteral("\"%1\"").arg(clickerID);
    m_currentVoteSession = m_voteSessionStack ? m_voteSessionStack->currentVoteSession() : nullptr;
    if (!m_currentVoteSession || !m_currentVoteSession->ptrTotalAnswers())
        return;
    QuizProgress progress;
    m_currentVoteSession->ptrTotalAnswers()->getQuizProgress(clickerID, progress);

    // An unregistered clicker "1A2B3C" is keyed "#1A2B3C" and gets an empty name.
    const auto registered = m_studentOfRemote.constFind(clickerID);
    const bool isRegistered = registered != m_studentOfRemote.cend();
    const QString key = isRegistered ? *registered : QStringLiteral("#") + clickerID;
    const QString name = isRegistered ? m_nameOfStudent.value(key) : QString();

    // A value that is no number (a quiz without questions) shows as "NA" and counts as 0.
    const double completion = std::isfinite(progress.completion) ? progress.completion : 0.0;
    // The score counts only with an answer key; its text uses the raw value, so a NaN score shows
    // "NA" while 0 goes into the average.
    const double score = m_hasAnswerKey && std::isfinite(progress.score) ? progress.score : 0.0;
    const QString scoreText = m_hasAnswerKey ? percentText(progress.score) : NotAvailable;
    const QString completionText = percentText(progress.completion);
    // A row appears only once completion is above zero; a zero or non-finite completion, or an
    // empty clicker ID, adds no row and leaves the averages alone.
    if (clickerID.isEmpty() || !(completion > 0))
        return;

    // A new clicker gets a row at the end and its index is stored; later answers overwrite that
    // same row, because rows are only appended until clear().
    auto row = m_rowOfRemote.constFind(clickerID);
    if (row == m_rowOfRemote.cend()) {
        m_model->insertRow(m_model->rowCount());
        row = m_rowOfRemote.insert(clickerID, m_model->rowCount() - 1);
    }
    // Cells in column order; this list must have ColumnCount entries.
    const QStringList cells = {key, name, scoreText, completionText};
    for (int column = 0; column < ColumnCount; ++column)
        m_model->setData(m_model->index(*row, column), cells.at(column), Qt::EditRole);
    // Replaces the row's earlier values, so each clicker counts once in the averages.
    m_scoreOfRow.insert(*row, score);
    m_completionOfRow.insert(*row, completion);
    refreshAverages();
}

void SppProgress::refreshAverages()
{
    // Example: scores 80 and 50 give 65, shown as "65%"; no rows give 0, shown as "0%".
    auto mean = [](const QMap<int, double> &values) {
        double sum = 0.0;
        for (double value : values)
            sum += value;
        return values.isEmpty() ? 0.0 : sum / values.size();
    };
    m_ui->classAverageValue->setText(m_hasAnswerKey ? percentText(mean(m_scoreOfRow)) : NotAvailable);
    const QString average = percentText(mean(m_completionOfRow));
    {
        // Stored under the lock because vote threads read it through averageCompleteText.
        QMutexLocker locker(&m_sharedLock);
        m_averageCompleteText = average;
    }
    m_ui->averageCompleteValue->setText(average);
}

void SppProgress::displayProgressWindow()
{
    // While the stop prompt is open the window is never shown; only a running poll is told it
    // closed.
    if (m_stopPromptOpen) {
        if (isPolling())
            emit windowClosed();
        return;
    }
    if (getSelfPacedProgressAlertShow()) {
        // The box is unticked each time, so turning the warning off takes a fresh tick.
        m_warningCheckBox->setChecked(false);
        m_warningBox->show();
        return;
    }
    show();
}

void SppProgress::hideProgressWindow()
{
    hide();
}

bool SppProgress::isProgressWindowVisible() const
{
    return isVisible();
}

void SppProgress::closeWarning()
{
    // Closing the box still ends in msgBoxResponded through its finished signal.
    if (m_warningBox->isVisible())
        m_warningBox->close();
}

void SppProgress::msgBoxResponded()
{
    // A ticked box turns the warning off and saves the settings at once; the signal and show()
    // follow either way.
    if (m_warningCheckBox->isChecked() && m_settings) {
        m_settings->setSelfPacedProgressAlertShow(false);
        m_settings->saveToDisk();
    }
    emit on_closePriorToOpeningSppProgressWarning();
    show();
}

void SppProgress::closeButtonClicked()
{
    // Outside polling, closing the window is not reported.
    if (isPolling())
        emit windowClosed();
}

void SppProgress::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Averages are blanked and come back on the next refreshAverages; model header labels are
        // outside the UI file, so they are set again here.
        m_ui->classAverageValue->clear();
        m_ui->averageCompleteValue->clear();
        retranslateTexts();
        m_model->setHorizontalHeaderLabels(m_headerTexts);
    }
    QDialog::changeEvent(event);
}

void SppProgress::retranslateTexts()
{
    // The window is built at start-up, before the instructor's language
    // applies: every text it sets itself follows each language change.
    m_warningBox->setWindowTitle(tr("Self-Paced Polling"));
    m_warningBox->setText(tr(PriorToOpeningSppProgressMsg));
    m_warningCheckBox->setText(tr(PriorToOpeningSppProgressCheckboxText));
    // The header texts are looked up in the QObject translation context; the other texts here use
    // the SppProgress context.
    m_headerTexts = QStringList{QObject::tr("Student ID"), QObject::tr("Student Name"), QObject::tr("Score"),
                                QObject::tr("Complete")};
}
