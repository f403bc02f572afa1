/*
 * Builds a checkable list of a question's possible answers, pre-checks those the session already
 * marks correct, and on Apply sends each answer whose check changed to the parent chart window's
 * correct-answer toggle. The constructor adds the buttons and then fills the list. listTexts picks
 * the rows by vote mode and, for numeric histograms, also keeps a parallel list of interval ticks.
 * answerAt maps a row back to the answer string the session uses. Clear only unchecks rows;
 * nothing reaches the chart until Apply.
 */
#include "chart/correctanswersdialog.h"

#include "chart/chartcontainer.h"
#include "platform/loghandlers.h"
#include "votemodel/histogramdata.h"
#include "ui_correctanswersdialog.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"

#include <QPushButton>

const QString CorrectAnswersDialog::OtherCorrectAnswerQString = QStringLiteral("Other");
const QString CorrectAnswersDialog::OtherResponseCorrectAnswerQString = QStringLiteral("[ Other Response ]");

CorrectAnswersDialog::CorrectAnswersDialog(IVoteSession *session, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::CorrectAnswersDialog)
    , m_voteSession(session)
    , m_chartContainer(qobject_cast<ChartContainer *>(parent))
{
    m_ui->setupUi(this);
    // Takes the parent's window flags so the dialog matches the chart window, and keeps it above
    // it.
    setWindowFlags((parent ? parent->windowFlags() : windowFlags()) | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Correct Answer"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    addButtons();
    fillList();
}

CorrectAnswersDialog::~CorrectAnswersDialog()
{
    delete m_ui;
}

void CorrectAnswersDialog::addButtons()
{
    QPushButton *clear = new QPushButton(tr("Clear"), this);
    QPushButton *apply = new QPushButton(tr("Apply"), this);
    QPushButton *cancel = new QPushButton(tr("Cancel"), this);
    // The roles only place the buttons in the box; each click is handled by the connections below.
    m_ui->buttonBox->addButton(clear, QDialogButtonBox::ResetRole);
    m_ui->buttonBox->addButton(apply, QDialogButtonBox::ApplyRole);
    m_ui->buttonBox->addButton(cancel, QDialogButtonBox::RejectRole);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &CorrectAnswersDialog::applySlot);
    connect(clear, &QPushButton::clicked, this, &CorrectAnswersDialog::clearSlot);
    connect(cancel, &QPushButton::clicked, this, &CorrectAnswersDialog::cancelSlot);
}

QStringList CorrectAnswersDialog::listTexts()
{
    const IVoteConstants::VoteMode mode = m_voteSession->getVoteMode();
    TotalAnswers *totals = m_voteSession->ptrTotalAnswers();
    if (!totals)
        return {};

    // A numeric question drawn as a histogram lists its intervals instead of the raw answers.
    if (mode == IVoteConstants::Numeric && !m_voteSession->isChartTypeNotHisto()) {
        m_histogramList = true;
        // Sorting stays off so row numbers keep matching m_intervalTicks indices, which answerAt
        // relies on.
        m_ui->answersList->setSortingEnabled(false);
        totals->refHistogramDataConst()->getIntervals(m_intervalLabels, m_intervalTicks);
        // The catch-all is appended to both lists together, so labels and ticks stay the same
        // length and rows stay aligned.
        if (!m_intervalLabels.contains(OtherCorrectAnswerQString)) {
            m_intervalLabels.append(OtherCorrectAnswerQString);
            m_intervalTicks.append(OtherCorrectAnswerQString);
        }
        return m_intervalLabels;
    }

    // Answer texts of the shown data; QMap keys come out sorted as strings.
    QMap<QString, int> data = totals->getVisualizedDataSource();
    const QString catchAll =
        mode == IVoteConstants::LongAnswer ? OtherResponseCorrectAnswerQString : OtherCorrectAnswerQString;
    // The catch-all row is listed even when nobody chose it, with a zero count.
    if (!data.contains(catchAll))
        data.insert(catchAll, 0);
    if (mode != IVoteConstants::Numeric)
        return data.keys();

    // Numeric answers are reordered by value instead of by string: "10", "2.5", "9" come out as
    // 2.5, 9, 10, with "Other" moved to the end.
    QMap<double, QString> byValue;
    for (const QString &answer : data.keys()) {
        if (answer != OtherCorrectAnswerQString)
            byValue.insert(answer.toDouble(), answer);
    }
    QStringList texts = byValue.values();
    texts.append(OtherCorrectAnswerQString);
    return texts;
}

void CorrectAnswersDialog::fillList()
{
    // Without a session the list stays empty.
    if (!m_voteSession)
        return;
    const QList<QString> correct = m_voteSession->getCorrectAnswers();
    const QStringList texts = listTexts();
    for (int row = 0; row < texts.size(); ++row) {
        auto *item = new QListWidgetItem(texts.at(row), m_ui->answersList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // answerAt works here because the item for this row was just added, or for histograms
        // because it reads m_intervalTicks.
        item->setCheckState(correct.contains(answerAt(row)) ? Qt::Checked : Qt::Unchecked);
    }
}

QString CorrectAnswersDialog::answerAt(int row) const
{
    // Histogram rows show interval labels but stand for ticks; value gives an empty string past
    // the end.
    if (m_histogramList)
        return m_intervalTicks.value(row);
    const QListWidgetItem *item = m_ui->answersList->item(row);
    return item ? item->text() : QString();
}

QStringList CorrectAnswersDialog::listedAnswers() const
{
    QStringList answers;
    for (int row = 0; row < m_ui->answersList->count(); ++row)
        answers << answerAt(row);
    return answers;
}

QStringList CorrectAnswersDialog::checkedAnswers() const
{
    QStringList answers;
    for (int row = 0; row < m_ui->answersList->count(); ++row) {
        if (m_ui->answersList->item(row)->checkState() == Qt::Checked)
            answers << answerAt(row);
    }
    return answers;
}

// Sends only differences: an answer that was correct and is now unchecked, and one newly checked,
// each go to correctAnswerSlot once, which toggles it. Unchanged answers are not sent, since
// sending them would flip them.
void CorrectAnswersDialog::setCorrectAnswers()
{
    if (!m_voteSession || !m_chartContainer)
        return;
    const QList<QString> before = m_voteSession->getCorrectAnswers();
    const QStringList after = checkedAnswers();
    for (const QString &answer : before) {
        if (!after.contains(answer)) {
            TYO7_DEBUG() << "deselecting" << answer;
            m_chartContainer->correctAnswerSlot(answer);
        }
    }
    for (const QString &answer : after) {
        if (!before.contains(answer)) {
            TYO7_DEBUG() << "selecting" << answer;
            m_chartContainer->correctAnswerSlot(answer);
        }
    }
}

// Unchecks rows only; the session keeps its correct answers until Apply.
void CorrectAnswersDialog::clearAnswers()
{
    for (int row = 0; row < m_ui->answersList->count(); ++row)
        m_ui->answersList->item(row)->setCheckState(Qt::Unchecked);
}

void CorrectAnswersDialog::applySlot()
{
    TYO7_DEBUG() << "Apply";
    setCorrectAnswers();
    // Closes only after the changes have been sent to the chart window.
    accept();
}

void CorrectAnswersDialog::clearSlot()
{
    TYO7_DEBUG() << "Clear";
    clearAnswers();
}

void CorrectAnswersDialog::cancelSlot()
{
    TYO7_DEBUG() << "Cancel";
    reject();
}

void CorrectAnswersDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}

void CorrectAnswersDialog::changeEvent(QEvent *event)
{
    // Only the prompt label is set again on a language change.
    if (event->type() == QEvent::LanguageChange)
        m_ui->label->setText(tr("Select all the student responses that are correct."));
    QDialog::changeEvent(event);
}
