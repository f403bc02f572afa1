#include <gtest/gtest.h>

#include "chart/chartcontainer.h"
#include "chartsessionfixture.h"
#include "chartwindowprobe.h"

#include <QImage>

namespace {

// Draws a results chart window as the instructor sees it and saves it when
// TALLYO_CHART_SCREENSHOT names a PNG file (scripts/screenshot-chart.sh runs
// this under a virtual display). TALLYO_CHART_SCREENSHOT_MODE picks another
// chart: "text", "histogram", "horizontal" (multiple choice drawn
// sideways) or "menu" (multiple choice with its "Answer" menu open);
// multiple choice by default.
TEST(ChartScreenshotTest, resultsChartWithACorrectAnswer)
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
    probe.settle(1000);
    if (mode == "menu")
        probe.page("$('#Answer > a').trigger('click')");

    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString path = qEnvironmentVariable("TALLYO_CHART_SCREENSHOT");
    if (!path.isEmpty())
        EXPECT_TRUE(image.save(path, "PNG"));
}

} // namespace
