/*
 * Tests ChartWebKit through a subclass that records each script it hands to the page, so most
 * tests compare the exact script text without loading any page. The record shows which scripts
 * updateValues resends and which it skips, how strings are escaped into literals, and which
 * histogram texts are sent. Tests that need the page loaded call show(), which resets the chart
 * and waits for readySignal. Other tests run script in the page to call its callback object and
 * check the signals it turns into. The scroll and drag tests call the callback methods directly.
 */
#include <gtest/gtest.h>

#include "chart/chartwebkit.h"
#include "settings/ichartsettings.h"
#include "qtprinters.h"

#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// Records each script sent to the page, then forwards it. The constructor passes true as the
// second argument only for a positive number: 37 gives (nullptr, true, 37, 0), and 0 gives
// (nullptr, false, 0, 0).
class RecordingChartWebKit : public ChartWebKit
{
public:
    explicit RecordingChartWebKit(int sppQuestionNumber = 0)
        : ChartWebKit(nullptr, sppQuestionNumber > 0, sppQuestionNumber, 0)
    {
    }

    // Scripts in the order they were sent. Tests clear it between steps so each check sees only
    // the scripts from that step.
    QStringList sent;

    QWebView *view() const { return findChild<QWebView *>(); }
    // Runs script in the main frame and returns its result, so tests can read the page's state.
    QVariant page(const QString &script) const { return view()->page()->mainFrame()->evaluateJavaScript(script); }
    QString pageUrl() const { return view()->url().toString(); }

    // Loads the page for the mode and waits until it reports ready.
    bool show(IVoteConstants::VoteMode mode, bool categorized = true)
    {
        // The spy is made before resetChart so that a readySignal raised during the reset is still
        // counted. wait returns false if no signal comes within ten seconds.
        QSignalSpy ready(this, &ChartWebKit::readySignal);
        resetChart(mode, categorized);
        return ready.wait(10000);
    }

protected:
    // Forwards after recording, so the page still runs every script the tests look at.
    void evaluateInPage(const QString &script) override
    {
        sent << script;
        ChartWebKit::evaluateInPage(script);
    }
};

// Settings with a fixed popular-sort flag and color always on, so the sort path under test does
// not depend on stored settings.
class FixedChartSettings : public IChartSettings
{
public:
    explicit FixedChartSettings(bool popular)
        : m_popular(popular)
    {
    }
    bool isNumSortByPopular() const override { return m_popular; }
    bool getChartColor() const override { return true; }

private:
    bool m_popular;
};

// Empty inputs for the updateValues arguments a test does not use.
const QMap<QString, int> NoCounts;
const QMap<double, StringIntPair> NoNumbers;
const QList<StringIntPair> NoPopular;

// The first update sends three scripts and an identical repeat sends none. A changed current index
// (0 to 1) resends all three. init() forgets what was sent, giving init() plus three, so four.
// Each re-init sends clear() and the new init, then the three again, so five.
TEST(ChartWebKitTest, updateSendsThreeTextsOnceUntilSomethingChanges)
{
    RecordingChartWebKit chart;
    const QMap<QString, int> counts{{"apple", 10}, {"pear", 5}};
    chart.updateValues(counts, NoNumbers, NoPopular, 15, 0, 2, 5, IVoteConstants::ShortAnswer);
    // Keys come in QMap order, and the last updateData argument, 5, is the eighth updateValues
    // argument.
    EXPECT_EQ(chart.sent, QStringList({"updateTotalVotes(15)", "updateCurrentIndex(\"0\", \"2\")",
                                       "updateData([{key: \"apple\", value: 10},{key: \"pear\", value: 5}],5)"}));

    chart.sent.clear();
    chart.updateValues(counts, NoNumbers, NoPopular, 15, 0, 2, 5, IVoteConstants::ShortAnswer);
    EXPECT_TRUE(chart.sent.isEmpty());

    chart.updateValues(counts, NoNumbers, NoPopular, 15, 1, 2, 5, IVoteConstants::ShortAnswer);
    EXPECT_EQ(chart.sent.size(), 3);
    EXPECT_EQ(chart.sent.at(1), "updateCurrentIndex(\"1\", \"2\")");

    chart.sent.clear();
    chart.init();
    chart.updateValues(counts, NoNumbers, NoPopular, 15, 1, 2, 5, IVoteConstants::ShortAnswer);
    EXPECT_EQ(chart.sent.size(), 4);
    EXPECT_EQ(chart.sent.first(), "init()");

    // Turning the chart empties the page's data; the same update goes out again.
    chart.sent.clear();
    chart.reInitHorizontal();
    chart.updateValues(counts, NoNumbers, NoPopular, 15, 1, 2, 5, IVoteConstants::ShortAnswer);
    EXPECT_EQ(chart.sent.size(), 5);
    EXPECT_EQ(chart.sent.mid(0, 2), QStringList({"clear()", "initHorizontal()"}));
    chart.sent.clear();
    chart.reInitVertical();
    chart.updateValues(counts, NoNumbers, NoPopular, 15, 1, 2, 5, IVoteConstants::ShortAnswer);
    EXPECT_EQ(chart.sent.size(), 5);
}

// In numeric mode the bars come in 9, 10 order both ways. With popular on they follow the popular
// list (9 first). With popular off they follow the numbers map, keyed 9.0 then 10.0. In
// short-answer mode they follow the text order of counts, where "10" sorts before "9".
TEST(ChartWebKitTest, numericBarsFollowTheSortSettingAndTextBarsTheTextOrder)
{
    const QMap<QString, int> counts{{"10", 1}, {"9", 2}};
    const QMap<double, StringIntPair> numbers{{10.0, {"10", 1}}, {9.0, {"9", 2}}};
    const QList<StringIntPair> popular{{"9", 2}, {"10", 1}};
    struct Case {
        IVoteConstants::VoteMode mode;
        bool popular;
        QString data;
    } cases[] = {
        {IVoteConstants::Numeric, true, "updateData([{key: \"9\", value: 2},{key: \"10\", value: 1}],2)"},
        {IVoteConstants::Numeric, false, "updateData([{key: \"9\", value: 2},{key: \"10\", value: 1}],2)"},
        {IVoteConstants::ShortAnswer, true, "updateData([{key: \"10\", value: 1},{key: \"9\", value: 2}],2)"},
    };
    for (const Case &c : cases) {
        RecordingChartWebKit chart;
        FixedChartSettings settings(c.popular);
        chart.setChartSettings(&settings);
        // With popular off, the list passed puts 10 first, so a result with 9 first shows the
        // numbers map was used, not this list.
        chart.updateValues(counts, numbers, c.popular ? popular : QList<StringIntPair>{{"10", 1}, {"9", 2}}, 3, 0,
                           2, 2, c.mode);
        ASSERT_EQ(chart.sent.size(), 3);
        EXPECT_EQ(chart.sent.at(2), c.data);
    }
}

TEST(ChartWebKitTest, valuesGoToThePageAsEscapedLiterals)
{
    RecordingChartWebKit chart;
    chart.setCorrectBin("say \"hi\"\\\n");
    chart.loadCorrectAnswers({"A", "B"});
    chart.setScrollDirection("F");
    chart.loadPrecision(3);
    chart.setColor(false);
    chart.unsetCorrectBin(QString("x") + QChar(0x2028));
    EXPECT_EQ(chart.sent, QStringList({"setBin(\"say \\\"hi\\\"\\\\\\n\")", "loadAnswer(\"A\")", "loadAnswer(\"B\")",
                                       "setScrollDirection(\"F\")", "loadPrecision(\"3\")", "setColor(0)",
                                       "unsetBin(\"x\\u2028\")"}));
}

// The crafted answer tries to close its string literal and call a callback. It must end up only as
// a label's text and a member of the page's answers, with no signal raised.
TEST(ChartWebKitTest, aCraftedAnswerIsDrawnAsTextAndCallsNothing)
{
    RecordingChartWebKit chart;
    ASSERT_TRUE(chart.show(IVoteConstants::ShortAnswer));
    QSignalSpy picked(&chart, qOverload<QString>(&ChartWebKit::correctAnswerSignal));
    QSignalSpy dialog(&chart, qOverload<>(&ChartWebKit::correctAnswerSignal));
    const QString crafted = "\"); callback.callbackCorrectAnswer(\"A\",\"B\"); (\"";
    chart.init();
    chart.updateValues({{crafted, 1}, {"</text><script>callback.callbackCompare()</script>", 1}}, NoNumbers,
                       NoPopular, 2, 0, 2, 10, IVoteConstants::ShortAnswer);
    chart.setCorrectBin(crafted);
    // Gives the page time to draw and any callback it made time to arrive as a signal.
    QTest::qWait(400);

    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(dialog.count(), 0);
    const QStringList labels =
        chart.page("d3.selectAll('text.xAxis').data().map(function (d) { return d.key; })").toStringList();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels.contains(crafted));
    // The lookup is built with scriptString, so it escapes the crafted text the same way the chart
    // does.
    EXPECT_TRUE(chart.page("answers.has(" + ChartWebKit::scriptString(crafted) + ")").toBool());
}

// Unlike updateValues, an identical histogram update is sent again: two calls give four scripts.
// Text holding a call, or text that closes the object, sends nothing, not even the total votes.
TEST(ChartWebKitTest, histogramTextGoesThroughOnlyWhenItIsData)
{
    RecordingChartWebKit chart;
    const QString histogram = "{mean: \"3\",median: 3,stdev: \"1\",showStat: 0,binTicks: [\"2\",\"4\"],"
                              "histoValues: [1],chartData: [{key:\"2\", value:1}]}";
    chart.updateHistogramData(histogram, 3);
    EXPECT_EQ(chart.sent, QStringList({"updateTotalVotes(3)", "updateData(" + histogram + ")"}));
    chart.updateHistogramData(histogram, 3);
    EXPECT_EQ(chart.sent.size(), 4);

    chart.sent.clear();
    chart.updateHistogramData("{mean: alert(1)}", 3);
    chart.updateHistogramData("{}); callback.callbackCompare(); ({", 3);
    EXPECT_TRUE(chart.sent.isEmpty());
}

// Numeric mode uses the histogram page only when categorized is false. Short and long answers
// share one page.
TEST(ChartWebKitTest, pageForEachVoteMode)
{
    struct Case {
        IVoteConstants::VoteMode mode;
        bool categorized;
        QString page;
    } cases[] = {
        {IVoteConstants::MultipleChoice, true, "qrc:/html/barchartMC.html"},
        {IVoteConstants::Numeric, true, "qrc:/html/barchartNU.html"},
        {IVoteConstants::Numeric, false, "qrc:/html/histogram.html"},
        {IVoteConstants::ShortAnswer, true, "qrc:/html/barchartAN.html"},
        {IVoteConstants::LongAnswer, true, "qrc:/html/barchartAN.html"},
    };
    RecordingChartWebKit chart;
    for (const Case &c : cases) {
        ASSERT_TRUE(chart.show(c.mode, c.categorized)) << c.page.toStdString();
        EXPECT_EQ(chart.pageUrl(), c.page);
        // Each page must expose the callback object with callbackCompare as a function.
        EXPECT_EQ(chart.page("typeof callback.callbackCompare").toString(), "function");
    }
    // The LongAnswer case already left barchartAN loaded, so this only checks that BaseReported
    // ends on the same page after a short wait.
    chart.resetChart(IVoteConstants::BaseReported, true);
    QTest::qWait(50);
    EXPECT_EQ(chart.pageUrl(), "qrc:/html/barchartAN.html");
}

// A positive number loads the copy named after it, so 37 gives barchartAN37.html.
TEST(ChartWebKitTest, selfPacedChartsLoadTheirNumberedCopy)
{
    RecordingChartWebKit chart(37);
    ASSERT_TRUE(chart.show(IVoteConstants::SelfPaced));
    EXPECT_EQ(chart.pageUrl(), "qrc:/html/barchartAN37.html");

    for (int number : {0, 100}) {
        RecordingChartWebKit outside(number);
        QSignalSpy ready(&outside, &ChartWebKit::readySignal);
        // Uses up the placeholder page's ready signal so the next wait can only see one caused by
        // resetSppChart.
        ready.wait(10000); // the placeholder page
        outside.resetSppChart(IVoteConstants::SelfPaced, true);
        // For 0 and 100 the empty page stays, and it never reports ready.
        EXPECT_FALSE(ready.wait(300));
        EXPECT_EQ(outside.pageUrl(), "qrc:/html/barchartEmpty.html");
    }
}

TEST(ChartWebKitTest, thePageSeesOnlyTheCallbacksAndNoUnneededWebFeatures)
{
    RecordingChartWebKit chart;
    ASSERT_TRUE(chart.show(IVoteConstants::MultipleChoice));
    // The page must not reach widget members such as close or setStyleSheet, or resetChart,
    // through the callback object.
    for (const QString member : {"close", "hide", "show", "setStyleSheet", "windowTitle", "resetChart"})
        EXPECT_EQ(chart.page("typeof callback." + member).toString(), "undefined") << member.toStdString();
    QWebSettings *settings = chart.view()->settings();
    EXPECT_FALSE(settings->testAttribute(QWebSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavascriptCanOpenWindows));
}

// The page's init is replaced so that running init() calls callbackCompare while the script is
// still being evaluated. The handler's setBin is sent only after init(), and it still reaches the
// page.
TEST(ChartWebKitTest, aCallbackDuringAnEvaluationIsQueuedNotDeadlocked)
{
    RecordingChartWebKit chart;
    ASSERT_TRUE(chart.show(IVoteConstants::MultipleChoice));
    chart.page("init = function () { callback.callbackCompare(); }");
    QObject::connect(&chart, &ChartWebKit::compareClickedSignal, &chart, [&chart] { chart.setCorrectBin("B"); });
    chart.sent.clear();
    chart.init();
    EXPECT_EQ(chart.sent, QStringList({"init()", "setBin(\"B\")"}));
    EXPECT_TRUE(chart.page("answers.has('B')").toBool());
}

TEST(ChartWebKitTest, zoomScalesBecomeScrollSteps)
{
    RecordingChartWebKit chart;
    QSignalSpy down(&chart, &ChartWebKit::scrollDownSignal);
    QSignalSpy up(&chart, &ChartWebKit::scrollUpSignal);
    struct Step {
        QString scale;
        int downs;
        int ups;
    } steps[] = {{"1.0", 0, 0}, {"1.2", 1, 0}, {"1.3", 1, 0}, {"1.35", 1, 0}, {"1.1", 1, 1}, {"wheel", 1, 1}};
    for (const Step &step : steps) {
        chart.callbackScrollEvent(step.scale);
        EXPECT_EQ(down.count(), step.downs) << step.scale.toStdString();
        EXPECT_EQ(up.count(), step.ups) << step.scale.toStdString();
    }
}

TEST(ChartWebKitTest, dragReportsBecomeStepsAndPrecisionBecomesANumber)
{
    RecordingChartWebKit chart;
    QSignalSpy down(&chart, &ChartWebKit::dragScrollDownSignal);
    QSignalSpy up(&chart, &ChartWebKit::dragScrollUpSignal);
    QSignalSpy stop(&chart, &ChartWebKit::dragStopScrollSignal);
    QSignalSpy precision(&chart, &ChartWebKit::precisionClickedSignal);
    // "3" becomes a down step of 3 and "-2" an up step of 2. "0" and the non-number "two" raise
    // nothing.
    for (const QString report : {"3", "-2", "0", "two"})
        chart.callbackDragScroll(report);
    chart.callbackStopDragScroll();
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.first().first().toInt(), 3);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.first().first().toInt(), 2);
    EXPECT_EQ(stop.count(), 1);

    chart.callbackPrecision("7");
    // A non-number precision is still reported, as 0.
    chart.callbackPrecision("seven");
    ASSERT_EQ(precision.count(), 2);
    EXPECT_EQ(precision.at(0).first().toInt(), 7);
    EXPECT_EQ(precision.at(1).first().toInt(), 0);
}

TEST(ChartWebKitTest, pageCallbacksBecomeSignals)
{
    RecordingChartWebKit chart;
    ASSERT_TRUE(chart.show(IVoteConstants::MultipleChoice));
    QSignalSpy picked(&chart, qOverload<QString>(&ChartWebKit::correctAnswerSignal));
    QSignalSpy dialog(&chart, qOverload<>(&ChartWebKit::correctAnswerSignal));
    QSignalSpy clear(&chart, &ChartWebKit::clearAnswersSignal);
    QSignalSpy compare(&chart, &ChartWebKit::compareClickedSignal);
    QSignalSpy vertical(&chart, &ChartWebKit::verticalChartSignal);
    QSignalSpy horizontal(&chart, &ChartWebKit::horizontalChartSignal);
    QSignalSpy histogram(&chart, &ChartWebKit::histogramChartSignal);
    // callbackCorrectAnswer with an answer raises the string overload with "C". With no arguments
    // it raises the overload that takes no arguments. Each of the other callbacks raises its
    // signal once.
    chart.page("callback.callbackCorrectAnswer('C', 0); callback.callbackCorrectAnswer();"
               "callback.callbackClearAnswers(); callback.callbackCompare(); callback.callbackVertical();"
               "callback.callbackHorizontal(); callback.callbackHistogram();");
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toString(), "C");
    for (QSignalSpy *spy : {&dialog, &clear, &compare, &vertical, &horizontal, &histogram})
        EXPECT_EQ(spy->count(), 1);
}

} // namespace

// The page's menu is written in English; it reads in the application's
// language, and follows a switch while the chart is open.
TEST(ChartWebKitTest, ThePageMenuFollowsTheApplicationLanguage)
{
    RecordingChartWebKit chart;
    ASSERT_TRUE(chart.show(IVoteConstants::Numeric));
    // Reads the text of the link inside the menu entry with the given id.
    const auto menuText = [&chart](const char *id) {
        return chart.view()->page()->mainFrame()->findFirstElement(QStringLiteral("#%1 > a").arg(QLatin1String(id)))
            .toPlainText();
    };
    EXPECT_EQ(menuText("Compare"), QStringLiteral("Compare"));

    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // Lets the language change reach the chart before the menu is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(menuText("Compare"), QStringLiteral("Comparar"));
    EXPECT_EQ(menuText("Type"), QStringLiteral("Tipo"));

    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::processEvents();
    EXPECT_EQ(menuText("Compare"), QStringLiteral("Compare"));
    // The page still answers to its entries by their ids.
    EXPECT_FALSE(chart.view()->page()->mainFrame()->findFirstElement(QStringLiteral("li#Compare")).isNull());
}
