#pragma once

#include "votemodel/votetypes.h"

#include <QMap>
#include <QState>
#include <QString>

class ActionList;
class ChartContainer;
class Controller;
class IDesktopGeometry;
class ISppProgressWindow;
class IVoteEvents;
class IVoteSessionStack;
class NimboQuestion;
class TallyoLite;
class TallyoSettings;

// The results chart is shown. The state owns every results chart window: the
// main window for all questions, an optional compare window and, during a
// self-paced poll, one hidden window per quiz question for the screenshots.
// It keeps the charts in step with the polls and spreads correct-answer and
// precision changes to the charts and the cloud bases.
//
// Chart windows hold the question they show. Whenever the vote session stack
// is emptied (end of a class session), call reInit() afterwards; called before
// it, reInit() builds the new main window only once the stack is empty, on the
// next turn of the event loop or when ptrToChart() is first asked for it.
class StateChartShown final : public QState
{
    Q_OBJECT
    Q_PROPERTY(bool polling READ getPolling WRITE setPolling)
public:
    StateChartShown(IVoteSessionStack *voteSessionStack, IVoteEvents *voteEvents, TallyoSettings *settings,
                    ActionList *actionList, Controller *controller, TallyoLite *toolbar,
                    ISppProgressWindow *sppProgress, QState *parent = nullptr);
    ~StateChartShown() override;

    bool getPolling() const { return polling; }
    void setPolling(const bool &value);
    bool getCorrectAnswerHasBeenSet() const { return m_correctAnswerHasBeenSet; }
    void setCorrectAnswerHasBeenSet(const bool &value) { m_correctAnswerHasBeenSet = value; }
    void emitCorrectAnswerSignal();

    // The main chart window; never null.
    ChartContainer *ptrToChart();
    ChartContainer *compareChart() const { return m_compareChart; }
    const QMap<int, ChartContainer *> &getChartMap() const { return m_chartMap; }

    // Hides the main window and deletes the compare window.
    void clearCharts();
    // Deletes every chart window and builds a new main window over the stack.
    void rebuildChartOnResumeSessionOrRestart();
    // The class session ended: new main window, no compare window.
    void reInit();
    void connectChartX(ChartContainer *chart, bool withCompare);

    // Redraw delay handed to every chart window built from now on (500 ms).
    void setChartUpdateDelay(int milliseconds) { m_chartUpdateDelay = milliseconds; }
    // The screens the main window is centred across; Qt's unless a test gives
    // its own. Not owned.
    void setDesktopGeometry(IDesktopGeometry *desktop) { m_desktop = desktop; }

signals:
    void on_receivedCorrectAnswer();

public slots:
    void compareBuild();
    void correctAnswerSpread(QString answer, VoteSessionID voteSessionID, NimboQuestion *question, bool set);
    void selectNextAnswerSlot();
    void precisionChanged(int precision, VoteSessionID voteSessionID);
    void sendCorrectAnswerToServer();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private slots:
    void buildDeferredChart();

private:
    bool isSppSession() const;
    ChartContainer *newChart(bool showNow, bool useGivenIndex, int givenIndex, bool isSpp, int sppQuestion,
                             int sppQuestions, const QStringList &answerKey);
    void buildMainChart();
    void deleteCompareChart();
    void deleteSppCharts();
    void centreOnToolbarScreen();
    void startSppCharts();

    bool polling = false;
    IVoteSessionStack *m_voteSessionStack;
    IVoteEvents *m_voteEvents;
    TallyoSettings *m_settings;
    ActionList *m_actionList;
    Controller *m_controller;
    TallyoLite *m_toolbar;
    ISppProgressWindow *m_sppProgress;
    ChartContainer *m_chart = nullptr;
    ChartContainer *m_compareChart = nullptr;
    QMap<int, ChartContainer *> m_chartMap;
    bool m_correctAnswerHasBeenSet = false;
    QString m_pendingAnswer;
    VoteSessionID m_pendingVoteSessionID = 0;
    NimboQuestion *m_pendingQuestion;
    bool m_pendingSet = false;
    IDesktopGeometry *m_desktop;
    bool m_deferredBuildQueued = false;
    int m_chartUpdateDelay = 500;
};
