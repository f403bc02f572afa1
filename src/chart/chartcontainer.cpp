/*
 * A results-chart dialog that browses a vote-session stack question by question and feeds the
 * bound session's totals to an embedded chart view. m_voteSession and m_voteSessionID name the
 * shown question. bind, the question list, the arrow buttons and the reset methods move them, and
 * redrawBoundQuestion rebuilds the view for them. Incoming answers pass through updateGUI, which
 * refreshes the vote count at once and batches chart redraws behind a single-shot timer. Scroll
 * signals move the window start m_currentIndex over the entries, and correct-answer clicks toggle
 * answers in the session and emit correctAnswerSignal with a question record filled from the
 * session.
 */
#include "chart/chartcontainer.h"
#include "settings/tallyosettings.h"

#include "chart/chartentries.h"
#include "chart/chartwebkit.h"
#include "chart/correctanswersdialog.h"
#include "cloud/client/nimboquestion.h"
#include "platform/loghandlers.h"
#include "settings/ichartsettings.h"
#include "ui_chartcontainer.h"
#include "votemodel/ivoteevents.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteeventsqtsignals.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QIcon>
#include <QStyle>
#include <QTimer>

namespace {

// Uses the resource icon when the file exists, else the style's standard arrow.
QIcon arrowIcon(const QString &path, QStyle::StandardPixmap fallback, const QStyle *style)
{
    if (QFile::exists(path))
        return QIcon(path);
    return style->standardIcon(fallback);
}

// The number sent as the question type in updateNimboQuestion: short answer 3, numeric 2, any
// other mode 1.
int questionTypeOf(IVoteConstants::VoteMode mode)
{
    switch (mode) {
    case IVoteConstants::ShortAnswer:
        return 3;
    case IVoteConstants::Numeric:
        return 2;
    default:
        return 1;
    }
}

} // namespace

ChartContainer::ChartContainer(IVoteSessionStack *voteSessionStack, IVoteEvents *voteEvents, TallyoSettings *settings,
                               const bool &showNow, bool useGivenIndex, int givenIndex, bool isSppChart,
                               int sppQuestionIndex, int sppNumOfQuestions, const QStringList &sppCorrectAnswers,
                               QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::ChartContainer)
    , m_chartWebKit(new ChartWebKit(settings, isSppChart, sppQuestionIndex, sppNumOfQuestions, this))
    , m_voteSessionStack(voteSessionStack)
    , m_voteEvents(voteEvents)
    , m_settings(settings)
    , m_nimboQuestion(new NimboQuestion(nullptr))
    , m_isSppChart(isSppChart)
    , m_sppQuestionIndex(sppQuestionIndex)
    , m_sppNumOfQuestions(sppNumOfQuestions)
    , m_sppCorrectAnswers(sppCorrectAnswers)
{
    // Showing the chart does not take focus from the window the presenter is using.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_ui->setupUi(this);
    // With null settings this is skipped; the chart-data methods check m_chartSettings and fall
    // back to colour on and value order.
    if (settings)
        setChartSettings(settings);
    // The view goes at position 1 of the form's vertical layout, below its first item.
    m_ui->verticalLayout->insertWidget(1, m_chartWebKit);
    setWindowTitle(tr("Results Chart"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowCloseButtonHint);

    QFont votesFont = font();
    votesFont.setPointSize(votesFont.pointSize() + 3);
    m_ui->votesLabel->setFont(votesFont);
    m_ui->verticalLayout->setSpacing(0);
    setMinimumSize(m_minimumSize);
    setMaximumSize(m_maximumSize);
    move(600, 360);
    resize(m_minimumSize);

    m_ui->prevButton->setEnabled(false);
    m_ui->nextButton->setEnabled(false);
    m_ui->prevButton->setIcon(arrowIcon(QStringLiteral(":/resources/Icons/left_arrow.svg"), QStyle::SP_ArrowLeft, style()));
    m_ui->nextButton->setIcon(arrowIcon(QStringLiteral(":/resources/Icons/right_arrow.svg"), QStyle::SP_ArrowRight, style()));

    connect(m_ui->nextButton, &QPushButton::clicked, this, &ChartContainer::nextClicked);
    connect(m_ui->prevButton, &QPushButton::clicked, this, &ChartContainer::prevClicked);
    connect(m_ui->questionList, qOverload<int>(&QComboBox::activated), this, &ChartContainer::changedQuestionSlot);
    // Live redraws on each answer are wired only when the events object is a VoteEventsQtSignals;
    // otherwise updateGUI runs only from explicit calls.
    if (auto *events = dynamic_cast<VoteEventsQtSignals *>(m_voteEvents))
        connect(events, &VoteEventsQtSignals::voteAnswerReceivedSignal, this, &ChartContainer::updateGUI);
    connectChartView();

    // The window may appear before any question is listed; insertQuestions then selects and draws
    // one.
    if (showNow)
        show();
    insertQuestions(useGivenIndex, givenIndex);
}

ChartContainer::~ChartContainer()
{
    unbind();
    // m_chartWebKit is a child of this dialog, and deleting it here also removes it from the
    // children list, so the QObject destructor does not delete it again. m_nimboQuestion has no
    // parent and is freed only here.
    delete m_chartWebKit;
    delete m_ui;
    delete m_correctAnswersDialog;
    delete m_nimboQuestion;
}

void ChartContainer::connectChartView()
{
    ChartWebKit *view = m_chartWebKit;
    connect(view, &ChartWebKit::compareClickedSignal, this, &ChartContainer::compareRequest);
    connect(view, &ChartWebKit::precisionClickedSignal, this, &ChartContainer::precisionChangeRequest);
    connect(view, qOverload<QString>(&ChartWebKit::correctAnswerSignal), this, &ChartContainer::correctAnswerSlot);
    connect(view, &ChartWebKit::clearAnswersSignal, this, &ChartContainer::clearAnswersSlot);
    // Queued: the modal dialog must not run its event loop inside the page's
    // script call, where a new poll could replace the page under it.
    connect(view, qOverload<>(&ChartWebKit::correctAnswerSignal), this, &ChartContainer::correctAnswerDialogSlot,
            Qt::QueuedConnection);
    connect(view, &ChartWebKit::readySignal, this, &ChartContainer::init);
    connect(view, &ChartWebKit::verticalChartSignal, this, &ChartContainer::verticalRequest);
    connect(view, &ChartWebKit::horizontalChartSignal, this, &ChartContainer::horizontalRequest);
    connect(view, &ChartWebKit::histogramChartSignal, this, &ChartContainer::histogramRequest);
    connect(view, &ChartWebKit::scrollDownSignal, this, &ChartContainer::scrollDownRequest);
    connect(view, &ChartWebKit::scrollUpSignal, this, &ChartContainer::scrollUpRequest);
    connect(view, &ChartWebKit::dragScrollDownSignal, this, &ChartContainer::dragScrollDownRequest);
    connect(view, &ChartWebKit::dragScrollUpSignal, this, &ChartContainer::dragScrollUpRequest);
    connect(view, &ChartWebKit::dragStopScrollSignal, this, &ChartContainer::dragStopScrollRequest);
}

void ChartContainer::setChartSettings(const IChartSettings *chartSettings)
{
    m_chartSettings = chartSettings;
    m_chartWebKit->setChartSettings(chartSettings);
}

bool ChartContainer::hasCurrentVoteSession() const
{
    // A null stack counts as no current session, so every method that goes through this check
    // leaves the stack alone.
    return m_voteSessionStack && m_voteSessionStack->isCurrentVoteSessionSet();
}

void ChartContainer::bind(VoteSessionID id)
{
    m_voteSessionID = id;
    // Without a stack the pointer becomes null while the ID is still stored; callers check
    // m_voteSession before drawing.
    m_voteSession = m_voteSessionStack ? m_voteSessionStack->pointToSession(id) : nullptr;
}

void ChartContainer::unbind()
{
    m_voteSession = nullptr;
}

QString ChartContainer::questionEntry(int number) const
{
    return tr("Question %1").arg(number);
}

void ChartContainer::insertQuestions(bool useGivenIndex, int givenIndex)
{
    if (!hasCurrentVoteSession())
        return;
    bind(m_voteSessionStack->getLastVoteSessionID());

    // Rows are "Question 1" to "Question n", and row i is session ID i + 1. Without an index
    // given, a normal chart with last ID 4 gets four rows with row 3 selected. A self-paced chart
    // gets m_sppNumOfQuestions rows with its 1-based question index minus one selected. givenIndex
    // is used as a row as it stands.
    int count = 0;
    int selected = 0;
    if (m_isSppChart) {
        if (m_sppNumOfQuestions < 1)
            return;
        count = m_sppNumOfQuestions;
        selected = useGivenIndex ? givenIndex : m_sppQuestionIndex - 1;
    } else {
        // ID 0 means no question has been asked yet, so the list stays empty.
        if (m_voteSessionID == 0)
            return;
        count = int(m_voteSessionID);
        selected = useGivenIndex ? givenIndex : int(m_voteSessionID) - 1;
    }
    for (int number = 1; number <= count; ++number)
        m_ui->questionList->addItem(questionEntry(number));
    m_ui->questionList->setCurrentIndex(selected);
    // setCurrentIndex does not emit activated, which fires only on user choice, so the slot is
    // called directly to bind and draw.
    changedQuestionSlot(selected);
}

void ChartContainer::changedQuestionSlot(int index)
{
    if (hasCurrentVoteSession()) {
        // Row index + 1 is the session ID, so row 2 shows ID 3. With no such session,
        // m_voteSession is left null and the view keeps its old drawing.
        IVoteSession *session = m_voteSessionStack->pointToSession(VoteSessionID(index + 1));
        m_voteSession = session;
        if (!session)
            return;
        m_voteSessionID = session->getVoteSessionID();
        applyButtonRule();
    }
    redrawBoundQuestion();
}

void ChartContainer::applyButtonRule()
{
    const VoteSessionID last = m_voteSessionStack->getLastVoteSessionID();
    // Next is off on the newest question and previous is off on ID 1.
    m_ui->nextButton->setEnabled(m_voteSessionID != last);
    m_ui->prevButton->setEnabled(m_voteSessionID != 1);
}

void ChartContainer::redrawBoundQuestion()
{
    if (!m_voteSession)
        return;
    // A newly shown question starts its scroll window at the first entry.
    m_currentIndex = 0;
    m_chartWebKit->resetChart(m_voteSession->getVoteMode(), m_voteSession->isChartTypeNotHisto());
    // Self-paced charts take their correct answers from m_sppCorrectAnswers in updateSppChart
    // instead.
    if (!m_isSppChart)
        m_chartWebKit->loadCorrectAnswers(m_voteSession->getCorrectAnswers());
    m_chartWebKit->loadPrecision(unsigned(m_voteSession->getPrecision()));
    applyAnswerMenuRule();
    // Data is drawn through the same batched path as live answers.
    updateGUI(QString(), false, 0);
}

void ChartContainer::applyAnswerMenuRule()
{
    // The answer menu is off only for an anonymous session, matching correctAnswerSlot, which
    // ignores clicks for those; with no session it stays on.
    m_chartWebKit->setAnswerMenuEnabled(!(m_voteSession && m_voteSession->isAnonymous()));
}

void ChartContainer::prevClicked()
{
    // Steps back only from ID 2 or above. Otherwise, or with no stack, the current question is
    // just redrawn.
    if (hasCurrentVoteSession() && m_voteSessionID > 1) {
        bind(m_voteSessionID - 1);
        m_ui->prevButton->setEnabled(m_voteSessionID != 1);
        m_ui->nextButton->setEnabled(true);
    }
    if (hasCurrentVoteSession())
        m_ui->questionList->setCurrentIndex(int(m_voteSessionID) - 1);
    redrawBoundQuestion();
}

void ChartContainer::nextClicked()
{
    // Steps forward only below the newest ID; on the newest question the click only redraws it.
    if (hasCurrentVoteSession() && m_voteSessionID < m_voteSessionStack->getLastVoteSessionID()) {
        bind(m_voteSessionID + 1);
        m_ui->nextButton->setEnabled(m_voteSessionID != m_voteSessionStack->getLastVoteSessionID());
        m_ui->prevButton->setEnabled(true);
    }
    if (hasCurrentVoteSession())
        m_ui->questionList->setCurrentIndex(int(m_voteSessionID) - 1);
    redrawBoundQuestion();
}

void ChartContainer::refreshCurrentQuestion()
{
    if (height() < m_minimumSize.height() || width() < m_minimumSize.width())
        resize(m_minimumSize);
    if (!hasCurrentVoteSession())
        return;
    // Fetches the session pointer for the same ID from the stack again before the buttons and view
    // are refreshed.
    bind(m_voteSessionID);
    if (!m_voteSession)
        return;
    applyButtonRule();
    redrawBoundQuestion();
}

void ChartContainer::resetForNewVoteSession()
{
    IVoteSession *current = m_voteSessionStack ? m_voteSessionStack->currentVoteSession() : nullptr;
    m_voteSession = current;
    m_voteSessionID = current ? current->getVoteSessionID() : 0;
    m_currentIndex = 0;
    // One row is appended, named after the new ID. Row ID - 1 is that row when rows for IDs 1 to
    // ID - 1 already exist; for example ID 5 after four rows adds "Question 5" at row 4.
    m_ui->questionList->addItem(questionEntry(int(m_voteSessionID)));
    if (hasCurrentVoteSession())
        m_ui->questionList->setCurrentIndex(int(m_voteSessionID) - 1);
    // The view is only reset here; data appears with the next updateGUI.
    if (current)
        m_chartWebKit->resetChart(current->getVoteMode(), current->isChartTypeNotHisto());
}

void ChartContainer::resetForNewSppVoteSession()
{
    IVoteSession *current = m_voteSessionStack ? m_voteSessionStack->currentVoteSession() : nullptr;
    m_voteSession = current;
    m_voteSessionID = current ? current->getVoteSessionID() : 0;
    m_currentIndex = 0;
    // The self-paced list already holds every question from insertQuestions, so only the selection
    // moves, to the 1-based index minus one.
    if (hasCurrentVoteSession())
        m_ui->questionList->setCurrentIndex(m_sppQuestionIndex - 1);
    if (current)
        m_chartWebKit->resetChart(current->getVoteMode(), current->isChartTypeNotHisto());
}

void ChartContainer::setPolling(const bool &polling)
{
    m_polling = polling;
    // While polling, all navigation is locked, so the bound question cannot change under incoming
    // answers.
    if (polling) {
        m_ui->questionList->setEnabled(false);
        m_ui->nextButton->setEnabled(false);
        m_ui->prevButton->setEnabled(false);
        return;
    }
    // After polling, the list comes back and previous is enabled from ID 2; next stays as polling
    // left it, disabled.
    m_ui->questionList->setEnabled(true);
    if (hasCurrentVoteSession())
        m_ui->prevButton->setEnabled(m_voteSessionID >= 2);
    else
        m_ui->prevButton->setEnabled(false);
}

// Runs on the view's ready signal. The freshly loaded page gets its correct answers and precision
// again; without a current session the pointer is dropped, so later draws do nothing.
void ChartContainer::init()
{
    m_chartWebKit->init();
    if (hasCurrentVoteSession() && m_voteSession) {
        if (!m_isSppChart)
            m_chartWebKit->loadCorrectAnswers(m_voteSession->getCorrectAnswers());
        m_chartWebKit->loadPrecision(unsigned(m_voteSession->getPrecision()));
    } else {
        unbind();
    }
    applyAnswerMenuRule();
    updateGUI(QString(), false, 0);
}

void ChartContainer::updateGUI(QString clickerID, bool isSppPolling, int qIndex)
{
    Q_UNUSED(clickerID)
    if (isSppPolling && qIndex != m_sppQuestionIndex)
        return;
    if (!hasCurrentVoteSession() || !m_voteSession)
        return;
    TotalAnswers *totals = m_voteSession->ptrTotalAnswers();
    // The vote count label changes on every accepted update, without waiting for the timer.
    if (totals)
        updateTotalVotes(int(isSppPolling ? totals->getVisualizedTotalVotes(qIndex) : totals->getVisualizedTotalVotes()));
    // At most one redraw is pending. Updates arriving within m_updateDelay milliseconds share it,
    // and oneShotTimerUpdateChart clears the flag.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(m_updateDelay, this, &ChartContainer::oneShotTimerUpdateChart);
}

void ChartContainer::updateTotalVotes(const int &votes)
{
    // %n picks the singular or plural form of the translation for votes.
    m_ui->votesLabel->setText(tr("Votes: %n", nullptr, votes));
}

void ChartContainer::verticalRequest()
{
    if (m_voteSession) {
        // Switches the session back to a non-histogram chart and lays the view out vertically.
        m_voteSession->setChartTypeNotHisto(true, 0);
        m_chartWebKit->reInitVertical();
    }
    updateGUI(QString(), false, 0);
}

void ChartContainer::horizontalRequest()
{
    if (m_voteSession) {
        // A numeric question may be showing a histogram, so it is set back to a bar chart and the
        // view is fully reset. Other modes only re-lay out horizontally.
        if (m_voteSession->getVoteMode() == IVoteConstants::Numeric) {
            m_voteSession->setChartTypeNotHisto(true, 0);
            m_chartWebKit->resetChart(m_voteSession->getVoteMode(), m_voteSession->isChartTypeNotHisto());
        } else {
            m_chartWebKit->reInitHorizontal();
        }
    }
    updateGUI(QString(), false, 0);
}

void ChartContainer::histogramRequest()
{
    // Histograms exist only for numeric questions; for other modes this only redraws.
    if (m_voteSession && m_voteSession->getVoteMode() == IVoteConstants::Numeric) {
        m_voteSession->setChartTypeNotHisto(false, 0);
        m_chartWebKit->resetChart(m_voteSession->getVoteMode(), m_voteSession->isChartTypeNotHisto());
    }
    updateGUI(QString(), false, 0);
}

void ChartContainer::precisionChangeRequest(int numPrecision)
{
    // Requests are dropped while no question is bound (ID 0).
    if (m_voteSessionID != 0)
        emit recomputePrecision(numPrecision, m_voteSessionID);
}

void ChartContainer::setPrecision(unsigned int precision, VoteSessionID id)
{
    // Results for a question other than the shown one are ignored, here and in the two correct-bin
    // setters below.
    if (id == m_voteSessionID)
        m_chartWebKit->loadPrecision(precision);
}

void ChartContainer::setCorrectBin(QString answer, VoteSessionID id)
{
    if (id == m_voteSessionID)
        m_chartWebKit->setCorrectBin(answer);
}

void ChartContainer::unsetCorrectBin(QString answer, VoteSessionID id)
{
    if (id == m_voteSessionID)
        m_chartWebKit->unsetCorrectBin(answer);
}

void ChartContainer::correctAnswerDialogSlot()
{
    // The new dialog replaces and frees the previous one, then runs modally; the queued connection
    // makes this run after the page's script call has returned.
    auto *dialog = new CorrectAnswersDialog(m_voteSession, this);
    delete m_correctAnswersDialog;
    m_correctAnswersDialog = dialog;
    dialog->exec();
}

void ChartContainer::setCurrentQuestionListIndex(int index)
{
    m_ui->questionList->setCurrentIndex(index);
}

int ChartContainer::getCurrentQuestionListIndex() const
{
    return m_ui->questionList->currentIndex();
}

void ChartContainer::keyPressEvent(QKeyEvent *event)
{
    // Escape on an open chart menu is meant for the menu, not the window.
    if (event->key() == Qt::Key_Escape && m_chartWebKit && m_chartWebKit->closeOpenMenus()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChartContainer::reject()
{
    // Escape and other rejects close the window, so closeEvent runs and windowClosed is emitted
    // instead of only hiding the dialog.
    close();
}

void ChartContainer::closeEvent(QCloseEvent *event)
{
    // Every close is accepted, so the window cannot refuse to close.
    emit windowClosed();
    event->accept();
}

void ChartContainer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The title is set again after retranslateUi, which may reset it from the form.
        setWindowTitle(tr("Results Chart"));
        // Entry i names question i + 1, however the list was filled.
        for (int i = 0; i < m_ui->questionList->count(); ++i)
            m_ui->questionList->setItemText(i, questionEntry(i + 1));
    }
    QDialog::changeEvent(event);
}

void ChartContainer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}

// Chart data.

void ChartContainer::oneShotTimerUpdateChart()
{
    // A new redraw shows the first entries, so the page and the next scroll
    // step start from there too.
    m_currentIndex = 0;
    // Self-paced charts are drawn from their own question index.
    if (m_isSppChart)
        updateSppChart(0);
    else
        updateChart(0);
    // Clearing the flag after drawing lets the next updateGUI schedule a new redraw.
    m_updatePending = false;
}

void ChartContainer::updateChart(unsigned int startIndex)
{
    // Colour is on when there are no chart settings.
    m_chartWebKit->setColor(m_chartSettings ? m_chartSettings->getChartColor() : true);
    TotalAnswers *totals = (hasCurrentVoteSession() && m_voteSession) ? m_voteSession->ptrTotalAnswers() : nullptr;
    const unsigned int total = totals ? totals->getVisualizedTotalVotes() : 0;
    if (!m_voteSession)
        return;

    // A histogram takes its whole data as JSON from the totals and is sent only once there is at
    // least one vote; with zero votes the view stays as reset.
    if (!m_voteSession->isChartTypeNotHisto()) {
        if (totals && total != 0)
            m_chartWebKit->updateHistogramData(totals->getHistogramDataJSON(total), total);
        return;
    }

    QMap<QString, int> counts;
    QMap<double, StringIntPair> numeric;
    QList<StringIntPair> popular;
    int entryCount = 0;
    int longest = 0;
    const IVoteConstants::VoteMode mode = m_voteSession->getVoteMode();
    if (totals) {
        counts = totals->getVisualizedDataSource();
        // Numeric answers are listed by popularity or, by default, in value order through a map
        // keyed by number; other modes use the answer-text map. entryCount and longest are taken
        // from the full set before the cut, so the view learns the size of every entry while only
        // the window starting at windowStart is sent.
        const bool byPopularity = m_chartSettings && m_chartSettings->isNumSortByPopular();
        if (mode == IVoteConstants::Numeric && byPopularity) {
            popular = ChartEntries::popularEntries(counts);
            entryCount = popular.size();
            longest = ChartEntries::longestLabel(popular);
            popular = ChartEntries::cut(popular, ChartEntries::windowStart(entryCount, startIndex, m_currentIndex));
        } else if (mode == IVoteConstants::Numeric) {
            numeric = ChartEntries::numericEntries(counts);
            entryCount = numeric.size();
            QList<StringIntPair> all = numeric.values();
            longest = ChartEntries::longestLabel(all);
            numeric = ChartEntries::cut(numeric, ChartEntries::windowStart(entryCount, startIndex, m_currentIndex));
        } else {
            entryCount = counts.size();
            longest = ChartEntries::longestLabel(counts);
            counts = ChartEntries::cut(counts, ChartEntries::windowStart(entryCount, startIndex, m_currentIndex));
        }
    }
    // Without totals, every container is empty and total, entryCount and longest are 0.
    m_chartWebKit->updateValues(counts, numeric, popular, total, m_currentIndex, entryCount, longest, mode);
}

void ChartContainer::updateSppChart(unsigned int startIndex)
{
    m_chartWebKit->setColor(m_chartSettings ? m_chartSettings->getChartColor() : true);
    TotalAnswers *totals = (hasCurrentVoteSession() && m_voteSession) ? m_voteSession->ptrTotalAnswers() : nullptr;
    // Totals and data come from the self-paced question's own index.
    const unsigned int total = totals ? totals->getVisualizedTotalVotes(m_sppQuestionIndex) : 0;
    if (!m_voteSession)
        return;

    if (!m_voteSession->isChartTypeNotHisto()) {
        if (totals && total != 0)
            m_chartWebKit->updateHistogramData(totals->getHistogramDataJSON(total), total);
        return;
    }

    QMap<QString, int> counts;
    int entryCount = 0;
    int longest = 0;
    const IVoteConstants::VoteMode mode = m_voteSession->getVoteMode();
    if (totals) {
        counts = totals->getVisualizedDataSource(m_sppQuestionIndex);
        // Only self-paced mode is windowed; in any other mode counts is passed whole with
        // entryCount and longest at 0.
        if (mode == IVoteConstants::SelfPaced) {
            entryCount = counts.size();
            longest = ChartEntries::longestLabel(counts);
            counts = ChartEntries::cut(counts, ChartEntries::windowStart(entryCount, startIndex, m_currentIndex));
        }
    }
    // The constructor's correct answers are loaded again with every self-paced draw.
    m_chartWebKit->loadCorrectAnswers(m_sppCorrectAnswers);
    m_chartWebKit->updateValues(counts, {}, {}, total, m_currentIndex, entryCount, longest, mode);
}

void ChartContainer::stepForward()
{
    ++m_currentIndex;
    // The letter tells the view which way it scrolled before it is redrawn from the new start.
    m_chartWebKit->setScrollDirection(QStringLiteral("F"));
    updateChart(m_currentIndex);
}

void ChartContainer::stepBack()
{
    // Stepping back stops at 0.
    if (m_currentIndex > 0)
        --m_currentIndex;
    m_chartWebKit->setScrollDirection(QStringLiteral("B"));
    updateChart(m_currentIndex);
}

void ChartContainer::scrollDownRequest()
{
    stepForward();
}

void ChartContainer::scrollUpRequest()
{
    stepBack();
}

void ChartContainer::dragScrollDownRequest(int position)
{
    // A drag down steps forward when its position grows and back when it shrinks, and ignores a
    // repeat of the same position. After a stop (both -1), the first event at 0 or beyond steps
    // forward, for example -1 to 40; 40 to 35 then steps back.
    if (position == m_lastDragDownPos)
        return;
    const bool forward = position > m_lastDragDownPos;
    m_lastDragDownPos = position;
    forward ? stepForward() : stepBack();
}

void ChartContainer::dragScrollUpRequest(int position)
{
    if (position == m_lastDragUpPos)
        return;
    // Inverted from dragScrollDownRequest: a growing position steps back.
    const bool back = position > m_lastDragUpPos;
    m_lastDragUpPos = position;
    back ? stepBack() : stepForward();
}

void ChartContainer::dragStopScrollRequest()
{
    m_lastDragDownPos = -1;
    m_lastDragUpPos = -1;
}

void ChartContainer::updateNimboQuestion()
{
    if (!m_voteSession)
        return;
    const QList<QString> correct = m_voteSession->getCorrectAnswers();
    QList<QString> listed;
    for (const QString &answer : correct) {
        // The catch-all answer is left out of the listed answers and reported by the flag below
        // instead.
        if (answer != CorrectAnswersDialog::OtherCorrectAnswerQString)
            listed.append(answer);
    }
    m_nimboQuestion->setQuestionType(questionTypeOf(m_voteSession->getVoteMode()));
    m_nimboQuestion->setQuestionNumber(int(m_voteSession->getVoteSessionID()));
    m_nimboQuestion->setQuestionId(m_voteSession->getQuestionUuid());
    m_nimboQuestion->setCorrectAnswers(listed);
    m_nimboQuestion->setCorrectAnswerOther(correct.contains(CorrectAnswersDialog::OtherCorrectAnswerQString));
}

// Needs a bound session; every caller checks m_voteSession first. withRecord false sends a null
// record, so in a run of unsets only the call that refreshed the record carries it.
void ChartContainer::emitUnset(const QString &answer, bool withRecord)
{
    m_voteSession->unsetCorrectAnswer(answer);
    if (withRecord)
        updateNimboQuestion();
    emit correctAnswerSignal(answer, m_voteSessionID, withRecord ? m_nimboQuestion : nullptr, false);
}

void ChartContainer::setAnswer(const QString &answer)
{
    m_voteSession->setCorrectAnswer(answer);
    updateNimboQuestion();
    emit correctAnswerSignal(answer, m_voteSessionID, m_nimboQuestion, true);
}

void ChartContainer::correctAnswerSlot(QString answer)
{
    if (!m_voteSession || m_voteSession->isAnonymous())
        return;
    // Clicking an answer that is already correct toggles it off. In multiple choice only one
    // answer is correct, so all existing ones are unset without a record before the new one is
    // set; other modes add it to the set.
    if (m_voteSession->isACorrectAnswer(answer)) {
        emitUnset(answer, true);
        return;
    }
    if (m_voteSession->getVoteMode() == IVoteConstants::MultipleChoice) {
        for (const QString &correct : m_voteSession->getCorrectAnswers())
            emitUnset(correct, false);
    }
    setAnswer(answer);
}

void ChartContainer::clearAnswersSlot()
{
    if (!m_voteSession)
        return;
    // The list is copied before unsetting changes it. Only the last unset carries the refreshed
    // record, and an empty list emits nothing.
    const QList<QString> correct = m_voteSession->getCorrectAnswers();
    for (int i = 0; i < correct.size(); ++i)
        emitUnset(correct.at(i), i == correct.size() - 1);
}

void ChartContainer::nextAnswerSelectionRequest()
{
    if (!m_voteSession || !m_voteSession->ptrTotalAnswers())
        return;
    // The received answers are the map's keys in sorted order.
    const QStringList received = m_voteSession->ptrTotalAnswers()->getVisualizedDataSource().keys();
    if (received.isEmpty())
        return;
    const QList<QString> correct = m_voteSession->getCorrectAnswers();
    // The cycle runs from none to the first answer, then each next one, and after the last to
    // none. More than one correct answer clears them all. With received A, B, C: correct B becomes
    // C, and correct C becomes none.
    if (correct.isEmpty()) {
        setAnswer(received.first());
        return;
    }
    if (correct.size() > 1) {
        clearAnswersSlot();
        return;
    }
    const QString only = correct.first();
    const int position = received.indexOf(only);
    if (position == received.size() - 1) {
        emitUnset(only, true);
        return;
    }
    // An answer nobody gave (or the catch-all) starts the cycle again at the first answer.
    emitUnset(only, false);
    setAnswer(received.at(position + 1));
}
