#include <gtest/gtest.h>

#include "chart/chartcontainer.h"
#include "chartsessionfixture.h"
#include "chartwindowprobe.h"
#include "support/windowcheck.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QWebView>

namespace {

// Draws a results chart window as the instructor sees it and saves it when
// TALLYO_CHART_SCREENSHOT names a PNG file (scripts/screenshot-chart.sh runs
// this under a virtual display). The chart itself is drawn by the page's
// script, so what is checked is the window around it: shown, its controls
// and the web view visible with room, texts whole, and the page holding bars
// for the votes. TALLYO_CHART_SCREENSHOT_MODE picks another
// chart: "text", "histogram", "horizontal" (multiple choice drawn
// sideways) or "menu" (multiple choice with its "Answer" menu open);
// multiple choice by default.
void checkChart(const QString &path)
{
    ChartSessionFixture session;
    const QString mode = qEnvironmentVariable("TALLYO_CHART_SCREENSHOT_MODE");
    IVoteSession *question = nullptr;
    QString correct;
    if (mode == "text") {
        question = session.poll(IVoteConstants::ShortAnswer);
        session.votes(question, {"photosynthesis", "photosynthesis", "respiration", "osmosis", "photosynthesis",
                                 "diffusion", "respiration", "mitosis", "osmosis"});
        correct = "photosynthesis";
    } else if (mode == "histogram") {
        question = session.poll(IVoteConstants::Numeric);
        question->setChartTypeNotHisto(false, 0);
        session.votes(question, {"9.8", "9.81", "10", "9.7", "9.8", "12", "9.9", "9.8"});
    } else {
        question = session.poll(IVoteConstants::MultipleChoice);
        session.votes(question, {"B", "B", "A", "C", "B", "D", "B", "A", "B", "E", "C", "B", "A", "B", "D", "B",
                                 "C", "B", "B", "A", "B"});
        correct = "B";
    }
    ChartContainer window(&session.stack(), &session.events(), &session.settings(), true, false, 0, false, 0, 0,
                          QStringList(), nullptr);
    ChartWindowProbe probe(window);
    ASSERT_TRUE(probe.waitForPage());
    ASSERT_TRUE(probe.waitForVotes());
    if (!correct.isEmpty()) {
        window.correctAnswerSlot(correct);
        window.setCorrectBin(correct, question->getVoteSessionID());
    }
    if (mode == "horizontal")
        window.horizontalRequest();
    if (!path.isEmpty())
        probe.settle(1000); // the bars finish growing before the picture
    if (mode == "menu")
        probe.page("$('#Answer > a').trigger('click')");

    WindowCheck::showAndSettle(&window);
    const int votes = probe.page("totalVotes").toInt();
    EXPECT_TRUE(WindowCheck::looksRight(&window, {QCoreApplication::translate("ChartContainer", "Results Chart"),
                                                  QCoreApplication::translate("ChartContainer", "Votes: %n",
                                                                              nullptr, votes)}));
    for (const char *name : {"prevButton", "nextButton", "questionList", "votesLabel"}) {
        const QWidget *control = window.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        EXPECT_FALSE(control->size().isEmpty()) << name;
    }
    const QWebView *view = window.findChild<QWebView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), 200);
    EXPECT_GE(view->height(), 200);
    EXPECT_TRUE(probe.waitForBars());

    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (!path.isEmpty())
        EXPECT_TRUE(image.save(path, "PNG"));
}

TEST(ChartScreenshotTest, resultsChartWithACorrectAnswer)
{
    checkChart(qEnvironmentVariable("TALLYO_CHART_SCREENSHOT"));
}

TEST(ChartScreenshotTest, resultsChartInPortuguese)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkChart(QString());
    QCoreApplication::removeTranslator(&portuguese);
}

} // namespace
