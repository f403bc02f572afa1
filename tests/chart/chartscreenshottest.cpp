#include <gtest/gtest.h>

#include "chart/chartwebkit.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

// Draws a multiple-choice chart with a correct answer as the instructor sees
// it. scripts/screenshot-chart.sh runs this under a virtual display and names
// the PNG file through TALLYO_CHART_SCREENSHOT.
TEST(ChartScreenshotTest, multipleChoiceChartWithACorrectAnswer)
{
    ChartWebKit chart(nullptr, false, 0, 0);
    chart.resize(465, 340);
    chart.show();
    QSignalSpy ready(&chart, &ChartWebKit::readySignal);
    chart.resetChart(IVoteConstants::MultipleChoice, true);
    ASSERT_TRUE(ready.wait(10000));
    chart.init();
    chart.setColor(true);
    chart.updateValues({{"A", 4}, {"B", 11}, {"C", 3}, {"D", 2}, {"E", 1}}, {}, {}, 21, 0, 5, 1,
                       IVoteConstants::MultipleChoice);
    chart.setCorrectBin("B");
    QTest::qWait(700);

    const QImage image = chart.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString path = qEnvironmentVariable("TALLYO_CHART_SCREENSHOT");
    if (!path.isEmpty())
        EXPECT_TRUE(image.save(path, "PNG"));
}
