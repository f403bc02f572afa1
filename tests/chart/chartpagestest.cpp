/*
 * Loads each chart HTML page from the Qt resources into a QWebView and drives its script functions
 * directly, with no ChartContainer involved. ChartPage waits for loading, exposes CallbackRecorder
 * to the page as window.callback, and runs scripts that read back the bars, labels, fills and menu
 * state. Because the page animates its changes, tests call settle before reading positions or
 * colours. Menu and click tests check the calls the page makes back to the application as plain
 * strings in recorder.calls.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <memory>

#include "qtprinters.h"

namespace {

// Records what a page reports through its "callback" object.
class CallbackRecorder : public QObject
{
    Q_OBJECT
public:
    // Each invokable appends its own name and arguments, so tests compare the whole sequence of
    // page calls as strings.
    QStringList calls;

    Q_INVOKABLE void callbackCorrectAnswer() { calls << "callbackCorrectAnswer()"; }
    // The page calls this form when a bar or menu entry is chosen. The calls show the key followed
    // by the bar's count, or 0 when the choice came from the menu.
    Q_INVOKABLE void callbackCorrectAnswer(QString key, QString value)
    {
        calls << QString("callbackCorrectAnswer(%1,%2)").arg(key, value);
    }
    Q_INVOKABLE void callbackClearAnswers() { calls << "callbackClearAnswers()"; }
    Q_INVOKABLE void callbackCompare() { calls << "callbackCompare()"; }
    Q_INVOKABLE void callbackVertical() { calls << "callbackVertical()"; }
    Q_INVOKABLE void callbackHorizontal() { calls << "callbackHorizontal()"; }
    Q_INVOKABLE void callbackHistogram() { calls << "callbackHistogram()"; }
    Q_INVOKABLE void callbackScrollEvent(QString scale) { calls << "callbackScrollEvent(" + scale + ")"; }
    Q_INVOKABLE void callbackPrecision(QString num) { calls << "callbackPrecision(" + num + ")"; }
    Q_INVOKABLE void callbackDragScroll(QString delta) { calls << "callbackDragScroll(" + delta + ")"; }
    Q_INVOKABLE void callbackStopDragScroll() { calls << "callbackStopDragScroll()"; }
};

class ChartPage
{
public:
    // The fixed 465 by 330 view sets the plot sizes that the height and handle checks rely on. The
    // constructor waits up to 10 s only when loadFinished has not been caught yet. loaded() is
    // true only for a load that finished with success.
    explicit ChartPage(const QString &page)
    {
        m_view.resize(465, 330);
        QSignalSpy loaded(&m_view, &QWebView::loadFinished);
        m_view.load(QUrl("qrc:/html/" + page));
        if (loaded.isEmpty())
            loaded.wait(10000);
        m_ok = !loaded.isEmpty() && loaded.first().first().toBool();
        // Added after loading, so the scripts and clicks the test runs later reach the recorder.
        frame()->addToJavaScriptWindowObject("callback", &recorder);
    }

    bool loaded() const { return m_ok; }
    QWebFrame *frame() { return m_view.page()->mainFrame(); }
    QVariant run(const QString &script) { return frame()->evaluateJavaScript(script); }
    // Lets the 300 ms transitions finish: waits until the drawing stops changing.
    void settle()
    {
        QTest::qWait(350);
        QString before = drawing();
        for (int waited = 0; waited < 5000; waited += 50) {
            QTest::qWait(50);
            const QString now = drawing();
            if (now == before)
                return;
            before = now;
        }
    }
    QString drawing()
    {
        // Joins every rect and text's position, size, transform and fill into one string, so any
        // element still moving changes the result.
        return run("d3.selectAll('rect,text')[0].map(function (e) { return [e.getAttribute('x'), "
                   "e.getAttribute('y'), e.getAttribute('height'), e.getAttribute('width'), "
                   "e.getAttribute('transform'), e.style.fill].join(','); }).join('|')")
            .toString();
    }

    QStringList texts(const QString &selector)
    {
        // Reads the keys bound to the elements as data, not their displayed text.
        return run(QString("d3.selectAll('%1').data().map(function (d) { return String(d.key); })").arg(selector))
            .toStringList();
    }
    QStringList fills(const QString &selector)
    {
        // Reads the inline style fill, which comes back in rgb() form; that is why the colour
        // constants are written that way.
        return run(QString("d3.selectAll('%1')[0].map(function (e) { return e.style.fill; })").arg(selector))
            .toStringList();
    }

    CallbackRecorder recorder;

private:
    QWebView m_view;
    bool m_ok = false;
};

// LimeGreen marks a correct answer and DarkRed the other bars while colour is on.
const QString LimeGreen = "rgb(50, 205, 50)";
const QString DarkRed = "rgb(139, 0, 0)";
const QString RoyalBlue = "rgb(65, 105, 225)";
const QString Grey = "rgb(128, 128, 128)";

TEST(ChartPagesTest, everyPageAndTheNumberedCopiesExist)
{
    for (const QString page : {"barchartEmpty.html", "barchartMC.html", "barchartNU.html", "barchartAN.html",
                               "histogram.html", "barchartAN1.html", "barchartAN37.html", "barchartAN99.html",
                               "d3/d3.v3.js", "jqueryui/jquery.js", "jqueryui/jquery-ui.js", "css/style.css"}) {
        EXPECT_TRUE(QFile::exists(":/html/" + page)) << page.toStdString();
    }
    // The numbered copies stop short of 100.
    EXPECT_FALSE(QFile::exists(":/html/barchartAN100.html"));
    QFile original(":/html/barchartAN.html");
    QFile copy(":/html/barchartAN37.html");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The numbered copies must match barchartAN.html byte for byte.
    EXPECT_EQ(original.readAll(), copy.readAll());
}

TEST(ChartPagesTest, emptyPageShowsTheFourMenuItemsAndNoChart)
{
    ChartPage page("barchartEmpty.html");
    ASSERT_TRUE(page.loaded());
    EXPECT_EQ(page.run("$('#menu > li > a').map(function () { return $(this).text(); }).get()").toStringList(),
              QStringList({"Answer", "Compare", "Characters", "Type"}));
    EXPECT_EQ(page.run("document.querySelectorAll('svg').length").toInt(), 0);
}

// Five bars out of 15 votes, with C marked correct. The rounded percentages are 5/15 = 33%, 2/15 =
// 13%, 4/15 = 27%, 3/15 = 20% and 1/15 = 7%.
TEST(ChartPagesTest, multipleChoiceDrawsFiveBarsWithTheCorrectAnswerInGreen)
{
    ChartPage page("barchartMC.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("setColor(1)");
    page.run("updateTotalVotes(15)");
    page.run("updateData([{key: \"A\", value: 5},{key: \"B\", value: 2},{key: \"C\", value: 4},"
             "{key: \"D\", value: 3},{key: \"E\", value: 1}],1)");
    page.run("setBin(\"C\")");
    page.settle();

    EXPECT_EQ(page.texts("rect.bar"), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(page.run("d3.selectAll('text.xAxis')[0].map(function (e) { return e.textContent; })").toStringList(),
              QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(page.fills("rect.bar"), QStringList({DarkRed, DarkRed, LimeGreen, DarkRed, DarkRed}));
    EXPECT_EQ(page.fills("text.xAxis")[2], LimeGreen);
    EXPECT_EQ(page.run("d3.selectAll('tspan.percentage')[0].map(function (e) { return e.textContent; })")
                  .toStringList(),
              QStringList({"33%", "13%", "27%", "20%", "7%"}));
    EXPECT_EQ(page.run("d3.selectAll('tspan.count')[0][0].textContent").toString(), "(5)");
    // Bar A holds 5 of 15 votes over a plot 270 px high.
    EXPECT_EQ(page.run("d3.select('rect.bar').attr('height')").toInt(), 90);
    EXPECT_TRUE(page.run("$('#C').hasClass('checkmark')").toBool());
    EXPECT_FALSE(page.run("$('#A').hasClass('checkmark')").toBool());
}

// With no correct answer each bar takes the colour of its position. In monochrome, correct bars
// stay lime green and the others share one grey. Two setBin calls mark both A and C.
TEST(ChartPagesTest, multipleChoiceColoursByPositionWithoutACorrectAnswerAndKeepsGreenInMonochrome)
{
    ChartPage page("barchartMC.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("updateTotalVotes(2)");
    page.run("updateData([{key: \"A\", value: 1},{key: \"B\", value: 1},{key: \"C\", value: 0},"
             "{key: \"D\", value: 0},{key: \"E\", value: 0}],1)");
    page.settle();
    EXPECT_EQ(page.fills("rect.bar"),
              QStringList({"rgb(23, 151, 221)", "rgb(197, 53, 104)", "rgb(238, 238, 0)", "rgb(132, 71, 214)",
                           "rgb(233, 141, 0)"}));

    page.run("setColor(0)");
    page.run("setBin(\"A\")");
    page.run("setBin(\"C\")");
    page.settle();
    EXPECT_EQ(page.fills("rect.bar"),
              QStringList({LimeGreen, "rgb(211, 211, 211)", LimeGreen, "rgb(211, 211, 211)", "rgb(211, 211, 211)"}));
    EXPECT_TRUE(page.run("$('#A').hasClass('checkmark') && $('#C').hasClass('checkmark')").toBool());
}

TEST(ChartPagesTest, multipleChoiceHorizontalRedrawAndMenuCallbacks)
{
    ChartPage page("barchartMC.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("clear()");
    page.run("initHorizontal()");
    page.settle();
    EXPECT_EQ(page.run("chartKind").toString(), "Horizontal");
    EXPECT_TRUE(page.run("$('#Horizontal').hasClass('checkmark') && !$('#Vertical').hasClass('checkmark')").toBool());
    EXPECT_EQ(page.texts("rect.bar").size(), 5);

    // Through the menu bar itself: a click opens "Answer", a click on an entry chooses it.
    page.run("$('#Answer > a').trigger('click')");
    EXPECT_TRUE(page.run("$('#Answer > ul').is(':visible')").toBool());
    page.run("$('#D > div').trigger('click')");
    EXPECT_FALSE(page.run("$('#Answer > ul').is(':visible')").toBool());
    page.run("$('#Characters > a').trigger('click')");
    page.run("$('#Compare > a').trigger('click')");
    EXPECT_EQ(page.recorder.calls, QStringList({"callbackCorrectAnswer(D,0)", "callbackCompare()"}));
    page.recorder.calls.clear();

    // menuSelected maps menu item ids to callbacks: an answer id reports that key, None clears,
    // and the layout ids switch the chart.
    page.run("menuSelected(document.getElementById('B'))");
    page.run("menuSelected(document.getElementById('None'))");
    page.run("menuSelected(document.getElementById('Compare'))");
    page.run("menuSelected(document.getElementById('Vertical'))");
    EXPECT_EQ(page.recorder.calls, QStringList({"callbackCorrectAnswer(B,0)", "callbackClearAnswers()",
                                                "callbackCompare()", "callbackVertical()"}));
}

// Dispatches a real click on the second bar, which reports key B with its count of 2.
TEST(ChartPagesTest, clickingABarReportsItsKeyAndCount)
{
    ChartPage page("barchartMC.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("updateTotalVotes(3)");
    page.run("updateData([{key: \"A\", value: 1},{key: \"B\", value: 2},{key: \"C\", value: 0},"
             "{key: \"D\", value: 0},{key: \"E\", value: 0}],1)");
    page.run("var e = document.createEvent('MouseEvents'); e.initEvent('click', true, true);"
             "d3.selectAll('rect.bar')[0][1].dispatchEvent(e);");
    EXPECT_EQ(page.recorder.calls, QStringList({"callbackCorrectAnswer(B,2)"}));
}

// The second argument of updateData sizes the left margin: 8 gives 88 and 6 gives 66, or 11 px per
// unit. Labels are inserted as text, so the <b> markup creates no element.
TEST(ChartPagesTest, textPageDrawsLabelsAsTextAndSizesTheMargin)
{
    ChartPage page("barchartAN.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("updateTotalVotes(6)");
    page.run("updateCurrentIndex(\"2\", \"7\")");
    page.run("updateData([{key: \"<b>x</b>\", value: 1},{key: \"banana\", value: 5}],8)");
    page.run("setBin(\"banana\")");
    page.settle();

    EXPECT_EQ(page.run("leftMargin").toInt(), 88);
    EXPECT_EQ(page.run("d3.selectAll('text.xAxis')[0].map(function (e) { return e.firstChild.nodeValue; })")
                  .toStringList(),
              QStringList({"<b>x</b>", "banana"}));
    EXPECT_EQ(page.run("document.querySelectorAll('b').length").toInt(), 0);
    EXPECT_EQ(page.fills("rect.bar"), QStringList({DarkRed, LimeGreen}));
    // Five of six shown votes: the labels sit inside the bar's end.
    EXPECT_EQ(page.run("d3.selectAll('tspan.percentage')[0][1].textContent").toString(), "83%");
    // 7 answers, first shown 2: the handle spans positions 2 to 7 of 7 over 280 px.
    EXPECT_EQ(page.run("d3.select('rect.scrollHandle').attr('width')").toInt(), 8);
    // 2 / 7 * 280 = 80 and (7 - 2) / 7 * 280 = 200.
    EXPECT_EQ(page.run("d3.select('rect.scrollHandle').attr('y')").toInt(), 80);
    EXPECT_EQ(page.run("d3.select('rect.scrollHandle').attr('height')").toInt(), 200);

    page.run("updateData([{key: \"kiwi\", value: 1}],6)");
    EXPECT_EQ(page.run("leftMargin").toInt(), 66);
    // The mark survives the next update with the same keys, so that update reuses the svg element
    // and does not rebuild it.
    page.run("d3.select('svg').attr('data-mark', 'same')");
    page.run("updateData([{key: \"kiwi\", value: 2}],6)");
    EXPECT_EQ(page.run("d3.select('svg').attr('data-mark')").toString(), "same");
    // When all five answers fit, the scroll handle collapses to width 0.
    page.run("updateCurrentIndex(\"0\", \"5\")");
    EXPECT_EQ(page.run("d3.select('rect.scrollHandle').attr('width')").toInt(), 0);
}

// In monochrome the correct bar is grey and the other a lighter grey. loadPrecision checks the
// matching precision entry. Choosing Answer clears the page's answers and calls back with no
// arguments.
TEST(ChartPagesTest, numericPageMenusAndMonochromeColours)
{
    ChartPage page("barchartNU.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("setColor(0)");
    page.run("updateTotalVotes(3)");
    page.run("updateData([{key: \"2\", value: 1},{key: \"10\", value: 2}],2)");
    page.run("loadPrecision(\"3\")");
    page.run("setBin(\"10\")");
    page.settle();
    EXPECT_EQ(page.texts("rect.bar"), QStringList({"2", "10"}));
    EXPECT_EQ(page.fills("rect.bar"), QStringList({"rgb(211, 211, 211)", Grey}));
    EXPECT_TRUE(page.run("$('#3').hasClass('checkmark') && !$('#2').hasClass('checkmark')").toBool());

    page.run("menuSelected(document.getElementById('5'))");
    page.run("menuSelected(document.getElementById('Answer'))");
    page.run("menuSelected(document.getElementById('Histogram'))");
    EXPECT_TRUE(page.run("answers.isEmpty()").toBool());
    EXPECT_EQ(page.recorder.calls,
              QStringList({"callbackPrecision(5)", "callbackCorrectAnswer()", "callbackHistogram()"}));
}

TEST(ChartPagesTest, zoomReportsTheCumulativeScale)
{
    ChartPage page("barchartAN.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    page.run("updateTotalVotes(12)");
    page.run("updateCurrentIndex(\"0\", \"10\")");
    page.run("updateData([{key: \"a\", value: 1},{key: \"b\", value: 1},{key: \"c\", value: 1},"
             "{key: \"d\", value: 1},{key: \"e\", value: 1}],1)");
    // The cumulative scale reaches the application as the string form of the number.
    page.run("zoomScale = 1.2; notifyApplication('callbackScrollEvent', zoomScale)");
    EXPECT_EQ(page.recorder.calls, QStringList({"callbackScrollEvent(1.2)"}));
}

TEST(ChartPagesTest, histogramDrawsBinsTicksAndStatistics)
{
    ChartPage page("histogram.html");
    ASSERT_TRUE(page.loaded());
    page.run("init()");
    // Before any data the histogram shows placeholder bins keyed 0, 1 and 2.
    EXPECT_EQ(page.texts("rect.bar"), QStringList({"0", "1", "2"}));
    page.run("updateTotalVotes(3)");
    // Three bins need four ticks, binNum + 1, from min 2 to max 4.
    page.run("updateData({mean: \"3\",median: 3,stdev: \"1\",binNum: 3,numInHisto: 3,totalVotesRegistered: 3,"
             "totalVotes: 3,min: 2,max: 4,showStat: 1,binTicks: [\"2\",\"2.66667\",\"3.33333\",\"4\"],"
             "histoValues: [1,1,1],chartData: [{key:\"2\", value:1},{key:\"2.66667\", value:1},"
             "{key:\"3.33333\", value:1}]})");
    page.run("setBin(\"2.66667\")");
    page.settle();

    EXPECT_EQ(page.texts("rect.bar"), QStringList({"2", "2.66667", "3.33333"}));
    EXPECT_EQ(page.fills("rect.bar"), QStringList({DarkRed, LimeGreen, DarkRed}));
    EXPECT_EQ(page.run("d3.selectAll('text.binTick')[0].map(function (e) { return e.textContent; })").toStringList(),
              QStringList({"2", "2.66667", "3.33333", "4"}));
    EXPECT_EQ(page.fills("text.binTick"), QStringList({"rgb(0, 0, 0)", LimeGreen, "rgb(0, 0, 0)", "rgb(0, 0, 0)"}));
    EXPECT_NE(page.run("d3.select('text.stat').style('display')").toString(), "none");
    EXPECT_EQ(page.run("d3.select('tspan.mean').text()").toString(), "Mean  = 3");

    // Clicking the last tick, 4, reports the bin to its left, 3.33333, with its count of 1.
    page.run("var e = document.createEvent('MouseEvents'); e.initEvent('click', true, true);"
             "d3.selectAll('text.binTick')[0][3].dispatchEvent(e);");
    page.run("menuSelected(document.getElementById('Horizontal'))");
    page.run("menuSelected(document.getElementById('7'))");
    EXPECT_EQ(page.recorder.calls, QStringList({"callbackCorrectAnswer(3.33333,1)", "callbackHorizontal()",
                                                "callbackPrecision(7)"}));
}

} // namespace

#include "chartpagestest.moc"
