/*
 * Tests StyleWhite's six style sheets and its prepareSheet helper, which loads a sheet file and
 * replaces each "<StylePath>" with an image folder. It also makes small checks of StatusWidget and
 * LeftBar. The helper sheets collects the six sheets, and ruleOf cuts one selector's rule out of a
 * sheet for the image checks.
 */
#include "toolbar/leftbar.h"
#include "toolbar/statuswidget.h"
#include "toolbar/stylewhite.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
QStringList sheets(const StyleWhite &style)
{
    // Normal, small, the two self-paced ones, main, and loan clicker, in that order.
    return {style.getNormalStyleSheet(), style.getSmallStyleSheet(), style.getSppNormalStyleSheet(),
            style.getSppSmallStyleSheet(), style.getMainStyleSheet(), style.getLoanClickerStyleSheet()};
}

QString ruleOf(const QString &sheet, const QString &selector)
{
    // Finds "selector {" and returns the text up to, but not including, the first closing brace
    // after it. For example, "a { x }" with "a" gives "a { x ". A selector that is absent gives an
    // empty string.
    const int start = sheet.indexOf(selector + QStringLiteral(" {"));
    if (start < 0)
        return QString();
    return sheet.mid(start, sheet.indexOf(QLatin1Char('}'), start) - start);
}
} // namespace

TEST(StyleWhiteTest, EverySheetIsLoadedWithItsImageFolder)
{
    const StyleWhite style;
    for (const QString &sheet : sheets(style)) {
        EXPECT_FALSE(sheet.isEmpty());
        // A leftover placeholder would mean an image path was never filled in.
        EXPECT_FALSE(sheet.contains(QStringLiteral("<StylePath>")));
    }
    EXPECT_TRUE(style.getNormalStyleSheet().contains(QStringLiteral("url(:/Styles/White/Large/toolbar_inactive.svg)")));
    EXPECT_TRUE(style.getSmallStyleSheet().contains(QStringLiteral("url(:/Styles/White/Small/m_toolbar_inactive.svg)")));
    EXPECT_TRUE(style.getMainStyleSheet().contains(QStringLiteral("url(:/Styles/startScreen/")));
}

// A sheet that names an image the resources do not hold shows nothing there.
TEST(StyleWhiteTest, EveryImageASheetNamesExists)
{
    const StyleWhite style;
    // Captures whatever lies between "url(" and the next ")". "noimg" is skipped because it is not
    // a resource path.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString &sheet : sheets(style)) {
        auto it = url.globalMatch(sheet);
        while (it.hasNext()) {
            const QString path = it.next().captured(1);
            if (path == QLatin1String("noimg"))
                continue;
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

TEST(StyleWhiteTest, ChartButtonAndStartButtonImagesPerSheet)
{
    const StyleWhite style;
    const QString chart = QStringLiteral("QToolButton#showBarchartToolButton");
    const QString start = QStringLiteral("QToolButton#voteTriggerButton");
    EXPECT_TRUE(ruleOf(style.getSmallStyleSheet(), chart).contains(QStringLiteral("m_btn_ResultsChart_REST.svg")));
    EXPECT_TRUE(ruleOf(style.getSppSmallStyleSheet(), chart).contains(QStringLiteral("m_btn_ProgressTable_REST.svg")));
    EXPECT_TRUE(ruleOf(style.getNormalStyleSheet(), start).contains(QStringLiteral("btn_StartPoll_REST.svg")));
    EXPECT_TRUE(ruleOf(style.getSppNormalStyleSheet(), start).contains(QStringLiteral("btn_StopPoll_REST.svg")));
    EXPECT_TRUE(ruleOf(style.getSppSmallStyleSheet(), start).contains(QStringLiteral("m_btn_StopPoll_REST.svg")));
}

TEST(StyleWhiteTest, MissingSheetGivesAnEmptyText)
{
    EXPECT_TRUE(StyleWhite::prepareSheet(QStringLiteral(":/Styles/none.qss"), QStringLiteral(":/")).isEmpty());
    // A case mismatch ("mainwin" against "mainWin") reads as a missing sheet, so it gives empty
    // text too.
    EXPECT_TRUE(StyleWhite::prepareSheet(QStringLiteral(":/Styles/mainwin-style.qss"), QStringLiteral(":/")).isEmpty());
}

TEST(StatusWidgetTest, StartsWithInitializingAndAnnouncesEveryText)
{
    StatusWidget status;
    EXPECT_EQ(status.getStatusText(), QStringLiteral("Initializing"));
    int changes = 0;
    // Counts emissions: setting the same text twice still announces twice.
    QObject::connect(&status, &StatusWidget::statusTextChanged, [&changes] { ++changes; });
    status.setStatusText(QStringLiteral("Roll call"));
    status.setStatusText(QStringLiteral("Roll call"));
    EXPECT_EQ(changes, 2);
    status.switchSmallStyle();
    EXPECT_EQ(status.size(), QSize(130, 36));
}

TEST(LeftBarTest, PollingDisablesBothButtons)
{
    // Built with null arguments; the left bar is 40x48 in the normal size.
    LeftBar bar(nullptr, nullptr, nullptr);
    EXPECT_EQ(bar.size(), QSize(40, 48));
    EXPECT_EQ(bar.closeButton()->toolTip(), QStringLiteral("Close toolbar"));
    bar.setPolling(true);
    EXPECT_FALSE(bar.closeButton()->isEnabled());
    EXPECT_FALSE(bar.minimizeButton()->isEnabled());
    bar.setPolling(false);
    EXPECT_TRUE(bar.closeButton()->isEnabled());
}

TEST(StyleWhiteTest, EveryPlaceholderIsReplacedAndTheTextEndsAtAZeroByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.qss"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Explicit byte counts are needed: 88 covers both lines, including the single byte 0xE9. A
    // QByteArray from a plain char pointer would stop at the zero byte that the second write
    // starts with.
    file.write(QByteArray("a { image: url(<StylePath>x.svg); border-image: url(<StylePath>y.svg); }\n"
                          "b { color: \xe9; }", 88));
    file.write(QByteArray("\0trailing <StylePath>", 21));
    file.close();
    // Both placeholders become ":/P/", and 0xE9 reads as "é". Everything from the zero byte on is
    // dropped, including its placeholder.
    EXPECT_EQ(StyleWhite::prepareSheet(path, QStringLiteral(":/P/")),
              QStringLiteral("a { image: url(:/P/x.svg); border-image: url(:/P/y.svg); }\nb { color: \u00e9; }"));
}
