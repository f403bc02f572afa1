#pragma once

#include "chart/stringintpair.h"
#include "votemodel/ivoteconstants.h"
#include "votemodel/votetypes.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

class ChartWebKit;
class CorrectAnswersDialog;
class IChartSettings;
class IVoteEvents;
class IVoteSession;
class IVoteSessionStack;
class NimboQuestion;
class QCloseEvent;
class QTimer;
class TallyoSettings;
namespace Ui {
class ChartContainer;
}

// The results chart window: the answer distribution of one question of the
// running class session, with controls to step through the questions. It
// follows every vote, redraws at most once per 500 ms, and is where correct
// answers are set and cleared.
class ChartContainer : public QDialog
{
    Q_OBJECT
public:
    ChartContainer(IVoteSessionStack *voteSessionStack, IVoteEvents *voteEvents, TallyoSettings *settings,
                   const bool &showNow, bool useGivenIndex, int givenIndex, bool isSppChart, int sppQuestionIndex,
                   int sppNumOfQuestions, const QStringList &sppCorrectAnswers, QWidget *parent = nullptr);
    ~ChartContainer() override;

    // Source of the chart colour and numeric sort settings; without one the
    // chart is coloured and numeric bars are ordered by value.
    void setChartSettings(const IChartSettings *chartSettings);
    // The redraw delay after the first vote notification (500 ms).
    void setUpdateDelay(int milliseconds) { m_updateDelay = milliseconds; }

    void insertQuestions(bool useGivenIndex, int givenIndex);
    void resetForNewVoteSession();
    void resetForNewSppVoteSession();
    void setPolling(const bool &polling);
    void refreshCurrentQuestion();
    void setPrecision(unsigned int precision, VoteSessionID id);
    void setCorrectBin(QString answer, VoteSessionID id);
    void unsetCorrectBin(QString answer, VoteSessionID id);
    void setCurrentQuestionListIndex(int index);
    int getCurrentQuestionListIndex() const;
    void updateTotalVotes(const int &votes);

    // Chart data.
    void updateChart(unsigned int startIndex);
    void updateSppChart(unsigned int startIndex);
    void updateNimboQuestion();
    // Cycles the correct answer through the received answers: none, first, ..., last, none.
    void nextAnswerSelectionRequest();

    VoteSessionID boundVoteSessionID() const { return m_voteSessionID; }
    unsigned int currentIndex() const { return m_currentIndex; }
    ChartWebKit *chartView() const { return m_chartWebKit; }
    NimboQuestion *nimboQuestion() const { return m_nimboQuestion; }
    CorrectAnswersDialog *correctAnswersDialog() const { return m_correctAnswersDialog; }

signals:
    void compareRequest();
    void recomputePrecision(int numPrecision, VoteSessionID questionID);
    void correctAnswerSignal(QString answer, VoteSessionID id, NimboQuestion *question, bool set);
    void windowClosed();

public slots:
    // Closes the window the way its close button does, so whoever follows the
    // window (the toolbar's chart button) hears of it.
    void reject() override;
    void updateGUI(QString clickerID, bool isSppPolling, int qIndex);
    // Toggles one answer's correct state.
    void correctAnswerSlot(QString answer);
    void init();
    void prevClicked();
    void nextClicked();
    void changedQuestionSlot(int index);
    void correctAnswerDialogSlot();
    void clearAnswersSlot();
    void precisionChangeRequest(int numPrecision);
    void verticalRequest();
    void horizontalRequest();
    void histogramRequest();
    void scrollDownRequest();
    void scrollUpRequest();
    void dragScrollDownRequest(int position);
    void dragScrollUpRequest(int position);
    void dragStopScrollRequest();
    void oneShotTimerUpdateChart();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void connectChartView();
    bool hasCurrentVoteSession() const;
    void bind(VoteSessionID id);
    void unbind();
    void applyButtonRule();
    void redrawBoundQuestion();
    void applyAnswerMenuRule();
    void stepForward();
    void stepBack();
    void emitUnset(const QString &answer, bool withRecord);
    void setAnswer(const QString &answer);
    QString questionEntry(int number) const;

    Ui::ChartContainer *m_ui;
    ChartWebKit *m_chartWebKit;
    CorrectAnswersDialog *m_correctAnswersDialog = nullptr;
    IVoteSessionStack *m_voteSessionStack;
    IVoteEvents *m_voteEvents;
    TallyoSettings *m_settings;
    const IChartSettings *m_chartSettings = nullptr;
    IVoteSession *m_voteSession = nullptr;
    VoteSessionID m_voteSessionID = 0;
    unsigned int m_currentIndex = 0;
    int m_lastDragDownPos = -1;
    int m_lastDragUpPos = -1;
    bool m_polling = false;
    NimboQuestion *m_nimboQuestion;
    QSize m_minimumSize{465, 370};
    QSize m_maximumSize{1180, 645};
    bool m_updatePending = false;
    bool m_isSppChart;
    int m_sppQuestionIndex;
    int m_sppNumOfQuestions;
    QStringList m_sppCorrectAnswers;
    int m_updateDelay = 500;
};
