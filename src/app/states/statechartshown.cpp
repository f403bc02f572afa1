/*
 * Shows the vote charts while the state is active. On entry it shows the main chart window,
 * centred on the toolbar's screen, and on exit hides it; in a self-paced session the progress
 * window takes its place. The main ChartContainer is built on demand by ptrToChart, and reInit may
 * defer that build to the event loop. A compare chart and one chart per self-paced question
 * (m_chartMap) are kept beside it; all are parentless and owned here. A correct answer or
 * precision change from a chart is spread to both windows and passed on to the controller or the
 * stack, and the last correct answer is kept so that a queued signal can resend it.
 */
#include "app/states/statechartshown.h"

#include "chart/chartcontainer.h"
#include "cloud/client/nimboquestion.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "selfpaced/isppprogresswindow.h"
#include "toolbar/qtdesktopgeometry.h"
#include "toolbar/tallyolite.h"
#include "votemodel/ivotesessionstack.h"

#include <QAction>
#include <QTimer>
#include <QUuid>

namespace {

// The screen that holds the window's centre; -1 when none does.
int screenOf(const IDesktopGeometry &desktop, const QWidget &widget)
{
    const QPoint centre = widget.frameGeometry().center();
    const QList<QRect> screens = desktop.screenGeometries();
    // Screens are tried in list order, so where rectangles overlap the lowest index wins.
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i).contains(centre))
            return i;
    }
    return -1;
}

} // namespace

StateChartShown::StateChartShown(IVoteSessionStack *voteSessionStack, IVoteEvents *voteEvents,
                                 TallyoSettings *settings, ActionList *actionList, Controller *controller,
                                 TallyoLite *toolbar, ISppProgressWindow *sppProgress, QState *parent)
    : QState(parent)
    , m_voteSessionStack(voteSessionStack)
    , m_voteEvents(voteEvents)
    , m_settings(settings)
    , m_actionList(actionList)
    , m_controller(controller)
    , m_toolbar(toolbar)
    , m_sppProgress(sppProgress)
    , m_pendingQuestion(new NimboQuestion(nullptr))
    , m_desktop(new QtDesktopGeometry(this))
{
    // The chart window and its web page are built when first asked for (the
    // first poll or the first showing), not while the application starts.
    // Queued: the resend must run after the polling-stopped state's exit has
    // stored the question.
    connect(this, &StateChartShown::on_receivedCorrectAnswer, this, &StateChartShown::sendCorrectAnswerToServer,
            Qt::QueuedConnection);
    // Closing the progress window presses Show/Hide Chart, as the instructor would. This is wired
    // only when both exist.
    QAction *showHide = m_actionList ? m_actionList->action(ActionList::ActionShowHideChart) : nullptr;
    if (m_sppProgress && showHide)
        connect(m_sppProgress->qObject(), SIGNAL(windowClosed()), showHide, SLOT(trigger()));
}

StateChartShown::~StateChartShown()
{
    // Every chart is built without a Qt parent, so each one is deleted here explicitly.
    // m_pendingQuestion also has no parent.
    deleteCompareChart();
    deleteSppCharts();
    delete m_chart;
    delete m_pendingQuestion;
}

bool StateChartShown::isSppSession() const
{
    // Without a controller or its session parameters, the session counts as not self-paced.
    return m_controller && m_controller->sessionsParameters
        && m_controller->sessionsParameters->m_voteMode == SessionsParameters::SelfPacedMode;
}

ChartContainer *StateChartShown::newChart(bool showNow, bool useGivenIndex, int givenIndex, bool isSpp,
                                          int sppQuestion, int sppQuestions, const QStringList &answerKey)
{
    // The chart is parentless and belongs to the caller; every chart gets the same update delay.
    auto *chart = new ChartContainer(m_voteSessionStack, m_voteEvents, m_settings, showNow, useGivenIndex,
                                     givenIndex, isSpp, sppQuestion, sppQuestions, answerKey, nullptr);
    chart->setUpdateDelay(m_chartUpdateDelay);
    return chart;
}

void StateChartShown::buildMainChart()
{
    m_chart = newChart(false, false, 0, false, 0, 0, {});
    // Only the main chart is wired for compare requests and for closing through Show/Hide Chart.
    connectChartX(m_chart, true);
}

void StateChartShown::rebuildChartOnResumeSessionOrRestart()
{
    // Only the main chart and the self-paced charts are freed here; the next ptrToChart builds a
    // new main chart.
    delete m_chart;
    m_chart = nullptr;
    deleteSppCharts();
}

void StateChartShown::reInit()
{
    deleteCompareChart();
    deleteSppCharts();
    delete m_chart;
    m_chart = nullptr;
    // A window built now would bind to the stack's last question; while the
    // stack still holds the ending session's questions (about to be deleted)
    // wait until it has been emptied.
    if (!m_voteSessionStack || !m_voteSessionStack->isCurrentVoteSessionSet()) {
        buildMainChart();
        return;
    }
    // At most one deferred build is queued at a time.
    if (m_deferredBuildQueued)
        return;
    m_deferredBuildQueued = true;
    QTimer::singleShot(0, this, &StateChartShown::buildDeferredChart);
}

void StateChartShown::buildDeferredChart()
{
    m_deferredBuildQueued = false;
    // Skipped when ptrToChart has already built a chart in the meantime.
    if (!m_chart)
        buildMainChart();
}

ChartContainer *StateChartShown::ptrToChart()
{
    if (!m_chart)
        buildMainChart();
    return m_chart;
}

void StateChartShown::connectChartX(ChartContainer *chart, bool withCompare)
{
    connect(chart, &ChartContainer::correctAnswerSignal, this, &StateChartShown::correctAnswerSpread);
    connect(chart, &ChartContainer::recomputePrecision, this, &StateChartShown::precisionChanged);
    if (!withCompare)
        return;
    connect(chart, &ChartContainer::compareRequest, this, &StateChartShown::compareBuild);
    QAction *showHide = m_actionList ? m_actionList->action(ActionList::ActionShowHideChart) : nullptr;
    if (!showHide)
        return;
    // Closing the window presses Show/Hide Chart, so the machine leaves m_chartShown instead of
    // staying in it with a closed window.
    connect(chart, &ChartContainer::windowClosed, showHide, &QAction::trigger);
    // So that the shortcut also works while the chart window has the focus.
    chart->addAction(showHide);
}

void StateChartShown::deleteCompareChart()
{
    if (!m_compareChart)
        return;
    // Hidden and disconnected before deletion, so no signal from the dying chart reaches this
    // state.
    m_compareChart->hide();
    m_compareChart->disconnect();
    delete m_compareChart;
    m_compareChart = nullptr;
}

void StateChartShown::deleteSppCharts()
{
    qDeleteAll(m_chartMap);
    m_chartMap.clear();
}

void StateChartShown::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (isSppSession()) {
        if (m_sppProgress)
            m_sppProgress->displayProgressWindow();
        return;
    }
    deleteCompareChart();
    ChartContainer *chart = ptrToChart();
    centreOnToolbarScreen();
    chart->show();
    chart->refreshCurrentQuestion();
    if (QAction *next = m_actionList ? m_actionList->action(ActionList::ActionSelectNextAnswer) : nullptr)
        connect(next, &QAction::triggered, this, &StateChartShown::selectNextAnswerSlot, Qt::UniqueConnection);
}

void StateChartShown::centreOnToolbarScreen()
{
    if (!m_toolbar || !m_desktop)
        return;
    const int toolbarScreen = screenOf(*m_desktop, *m_toolbar);
    // Nothing moves when the toolbar lies on no screen or when the chart is already on the
    // toolbar's screen.
    if (toolbarScreen < 0 || toolbarScreen == screenOf(*m_desktop, *m_chart))
        return;
    const QRect area = m_desktop->screenGeometries().at(toolbarScreen);
    // Example: a screen with left 1920 and right 3839, and a chart 800 wide, give x = 5759 / 2 -
    // 400 = 2879 - 400 = 2479.
    const int x = (area.left() + area.right()) / 2 - m_chart->width() / 2;
    const int y = (area.top() + area.bottom()) / 2 - m_chart->height() / 2;
    m_chart->move(x, y);
}

void StateChartShown::onExit(QEvent *event)
{
    QState::onExit(event);
    if (isSppSession()) {
        if (m_sppProgress)
            m_sppProgress->hideProgressWindow();
        return;
    }
    clearCharts();
    if (QAction *next = m_actionList ? m_actionList->action(ActionList::ActionSelectNextAnswer) : nullptr)
        disconnect(next, &QAction::triggered, this, &StateChartShown::selectNextAnswerSlot);
}

void StateChartShown::clearCharts()
{
    if (m_chart)
        m_chart->hide();
    deleteCompareChart();
}

void StateChartShown::setPolling(const bool &value)
{
    // Repeating the same value changes nothing. In a self-paced session only the start builds
    // charts, and a stop leaves them in place.
    if (value == polling)
        return;
    polling = value;
    if (isSppSession()) {
        if (polling)
            startSppCharts();
        return;
    }
    // A window built only now already lists the question that starts.
    const bool builtNow = !m_chart;
    for (ChartContainer *chart : {ptrToChart(), m_compareChart}) {
        if (!chart)
            continue;
        chart->setPolling(polling);
        // Example: at the first poll with no window yet, builtNow is true, so the new main chart
        // gets polling without a reset, while an existing compare chart is still reset.
        if (polling && !(builtNow && chart == m_chart))
            chart->resetForNewVoteSession();
    }
}

void StateChartShown::startSppCharts()
{
    deleteSppCharts();
    // The stack's self-paced session was created from the pending start request,
    // so it carries the number of quiz questions the instructor chose.
    const int questions = m_voteSessionStack ? m_voteSessionStack->getSppVoteSessionNumOfQuestions() : 0;
    const QMap<int, QStringList> answerKey =
        m_sppProgress ? m_sppProgress->answerKeyCorrectAnswers() : QMap<int, QStringList>();
    // Questions are numbered from 1 and keyed by number, so zero questions builds no chart. A
    // question without an answer key gets an empty list.
    for (int question = 1; question <= questions; ++question) {
        ChartContainer *chart = newChart(false, false, 0, true, question, questions, answerKey.value(question));
        chart->resetForNewSppVoteSession();
        chart->setPolling(true);
        m_chartMap.insert(question, chart);
    }
}

void StateChartShown::compareBuild()
{
    ChartContainer *main = ptrToChart();
    // A visible compare chart is closed; a hidden one is brought to the main chart's question and
    // shown again; otherwise a new one is built.
    if (m_compareChart && m_compareChart->isVisible()) {
        deleteCompareChart();
        return;
    }
    if (m_compareChart) {
        const int index = main->getCurrentQuestionListIndex();
        m_compareChart->setCurrentQuestionListIndex(index);
        m_compareChart->changedQuestionSlot(index);
        m_compareChart->show();
        m_compareChart->init();
        return;
    }
    m_compareChart = newChart(true, true, main->getCurrentQuestionListIndex(), false, 0, 0, {});
    // It is wired without compare, so it cannot open a compare of its own; it is placed 50 pixels
    // right of and below the main chart.
    connectChartX(m_compareChart, false);
    m_compareChart->move(main->pos() + QPoint(50, 50));
}

void StateChartShown::correctAnswerSpread(QString answer, VoteSessionID voteSessionID, NimboQuestion *question,
                                          bool set)
{
    for (ChartContainer *chart : {m_chart, m_compareChart}) {
        if (!chart)
            continue;
        if (set)
            chart->setCorrectBin(answer, voteSessionID);
        else
            chart->unsetCorrectBin(answer, voteSessionID);
    }
    // With no question, only the windows change, and nothing is stored or sent.
    if (!question)
        return;
    m_correctAnswerHasBeenSet = true;
    m_pendingAnswer = answer;
    m_pendingVoteSessionID = voteSessionID;
    *m_pendingQuestion = *question;
    m_pendingSet = set;
    if (m_controller)
        m_controller->sendCorrectAnswer(answer, voteSessionID, QUuid(), question, set);
}

void StateChartShown::emitCorrectAnswerSignal()
{
    emit on_receivedCorrectAnswer();
}

void StateChartShown::sendCorrectAnswerToServer()
{
    // Nothing is resent until a correct answer has been stored once.
    if (!m_correctAnswerHasBeenSet || !m_controller)
        return;
    m_controller->sendCorrectAnswer(m_pendingAnswer, m_pendingVoteSessionID, QUuid(), m_pendingQuestion,
                                    m_pendingSet);
}

void StateChartShown::selectNextAnswerSlot()
{
    if (m_chart)
        m_chart->nextAnswerSelectionRequest();
}

void StateChartShown::precisionChanged(int precision, VoteSessionID voteSessionID)
{
    // The stack's precision is changed first, then each window is refreshed and given the new
    // precision.
    if (m_voteSessionStack)
        m_voteSessionStack->changePrecision(precision, voteSessionID);
    for (ChartContainer *chart : {m_chart, m_compareChart}) {
        if (!chart)
            continue;
        chart->updateGUI(QString(), false, 0);
        chart->setPrecision(unsigned(precision), voteSessionID);
    }
}
