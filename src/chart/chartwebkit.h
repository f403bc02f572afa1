#pragma once

#include "chart/stringintpair.h"
#include "votemodel/ivoteconstants.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class ChartScriptBridge;
class IChartSettings;
class QWebFrame;
class QWebView;
class TallyoSettings;
namespace Ui {
class ChartWebKit;
}

// The chart view of the results chart window: a web view showing the chart
// pages, and the only bridge between them and the application. Operations
// call page functions; the page answers through the "callback" object,
// whose calls come out as the signals below.
//
// Every value reaches the page as a JSON literal, so an answer text is
// always drawn as text and never runs as script.
class ChartWebKit : public QWidget
{
    Q_OBJECT
public:
    ChartWebKit(TallyoSettings *settings, bool selfPaced, int sppQuestionNumber, int numberOfQuestions,
                QWidget *parent = nullptr);
    ~ChartWebKit() override;

    // Source of the numeric sort order; without one, numeric bars are ordered by value.
    void setChartSettings(const IChartSettings *chartSettings) { m_chartSettings = chartSettings; }

    // Forgets the texts of the last update, then starts the page's drawing.
    void init();
    void setScrollDirection(const QString &direction);
    void loadPrecision(unsigned int precision);
    void loadCorrectAnswers(const QStringList &answers);
    void setColor(const bool &color);
    // Sends the (at most five) shown bars, unless the texts equal those sent last.
    void updateValues(const QMap<QString, int> &counts, const QMap<double, StringIntPair> &numericAnswers,
                      const QList<StringIntPair> &popularAnswers, unsigned int totalVotes,
                      unsigned int currentIndex, int binCount, int maxLabelLength,
                      const IVoteConstants::VoteMode &mode);
    void updateHistogramData(const QString &data, unsigned int totalVotes);
    void reInitVertical();
    void reInitHorizontal();
    void setCorrectBin(const QString &key);
    void unsetCorrectBin(const QString &key);
    // Greys the page's Answer menu out (anonymous questions have no correct answer).
    void setAnswerMenuEnabled(bool enabled);
    // Closes a sub-menu open in the page; true when one was open.
    bool closeOpenMenus();

    // Loads the page for the vote mode; other modes keep the page shown.
    void resetChart(const IVoteConstants::VoteMode &mode, const bool &categorized);
    void resetSppChart(const IVoteConstants::VoteMode &mode, const bool &categorized);

    // A change of the page's zoom scale by this factor is one scroll step.
    static constexpr double ScrollStepFactor = 1.1;

    // Called by the page through "callback".
    void callbackCorrectAnswer();
    void callbackCorrectAnswer(QString key, QString value);
    void callbackClearAnswers();
    void callbackCompare();
    void callbackVertical();
    void callbackHorizontal();
    void callbackHistogram();
    void callbackScrollEvent(QString scale);
    void callbackPrecision(QString num);
    void callbackDragScroll(QString indexDelta);
    void callbackStopDragScroll();

    // A text as a script string literal, with every quote, backslash and line break escaped.
    static QString scriptString(const QString &text);

signals:
    void compareClickedSignal();
    void precisionClickedSignal(int precision);
    void correctAnswerSignal();
    void correctAnswerSignal(QString key);
    void clearAnswersSignal();
    void readySignal();
    void verticalChartSignal();
    void horizontalChartSignal();
    void histogramChartSignal();
    void scrollDownSignal();
    void scrollUpSignal();
    void dragScrollDownSignal(int index);
    void dragScrollUpSignal(int index);
    void dragStopScrollSignal();

protected:
    void changeEvent(QEvent *event) override;
    // Evaluates one script text in the page's current frame; the result is ignored.
    virtual void evaluateInPage(const QString &script);

private slots:
    void readySignalEmitter(bool ok);
    void exposeBridge();

private:
    // Puts the page's menu (written in English in the page) into the
    // current language, through the page's elements, never its scripts.
    void translateMenu();
    void runScripts(const QStringList &scripts);
    void forgetLastUpdate();
    void loadPage(const QString &url);
    QString dataItems(const QMap<QString, int> &counts, const QMap<double, StringIntPair> &numericAnswers,
                      const QList<StringIntPair> &popularAnswers, const IVoteConstants::VoteMode &mode) const;
    QWebFrame *frame() const;

    Ui::ChartWebKit *m_ui;
    TallyoSettings *m_settings;
    const IChartSettings *m_chartSettings = nullptr;
    QWebView *m_view;
    ChartScriptBridge *m_bridge;
    double m_lastScale = 1.0;
    QString m_lastTotalVotesCall;
    QString m_lastIndexCall;
    QString m_lastDataCall;
    int m_sppQuestionNumber;
    // Scripts of one operation run together; an operation started from a
    // page callback while another runs is queued behind it instead of
    // blocking (everything runs on the GUI thread).
    QStringList m_pendingScripts;
    bool m_evaluating = false;
};
