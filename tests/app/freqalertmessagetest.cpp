/*
 * Tests for FreqAlertMessage, the reminder dialog that shows the two frequency letters from the
 * settings and reports it is done through messageReceived. The countdown is driven by the object's
 * "cb" slot, which the real timer calls or tick() calls by hand. Each showWindow() rereads the
 * settings and sets the shown-before-screenshot flag. Closing the window reports done but does not
 * hide it; only hideWindow() hides it. The "nextQ" check box feeds doesAlertToBeShown(), and
 * destroying the dialog also reports done.
 */
#include "app/freqalertmessage.h"
#include "support/fakecoresettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

namespace {

QString plainText(const FreqAlertMessage &alert)
{
    // Rendering the HTML through a document drops the markup, so checks match the text a reader
    // sees even if the letters are wrapped in tags.
    QTextDocument doc;
    doc.setHtml(alert.mainHtml());
    return doc.toPlainText();
}

// Runs one countdown step as the one-second timer would.
void tick(FreqAlertMessage &alert)
{
    // invokeMethod finds the slot by name, so a slot the test cannot call directly still runs. If
    // no invokable "cb" exists, the assertion fails and returns from tick() only, not from the
    // calling test.
    ASSERT_TRUE(QMetaObject::invokeMethod(&alert, "cb"));
}

} // namespace

TEST(FreqAlertMessage, CountdownReadsFiveToOneAndEndsOnTheFifthTick)
{
    FakeCoreSettings settings;
    QWidget toolbar;
    FreqAlertMessage alert(&settings, &toolbar);
    // An interval this long keeps the real timer from firing during the test, so only tick()
    // advances the countdown.
    alert.setTickInterval(3600 * 1000);
    QSignalSpy done(&alert, &FreqAlertMessage::messageReceived);
    // Five seconds shows "5" before any tick and "1" after four ticks. The fifth tick ends the
    // countdown and emits done once.
    alert.setTimer(5);
    EXPECT_TRUE(alert.isTimeLabelVisible());
    QStringList labels{alert.timeText()};
    for (int i = 0; i < 4; ++i) {
        tick(alert);
        labels << alert.timeText();
    }
    EXPECT_EQ(labels, (QStringList{"Auto-closes in 5.", "Auto-closes in 4.", "Auto-closes in 3.",
                                   "Auto-closes in 2.", "Auto-closes in 1."}));
    EXPECT_EQ(done.count(), 0);
    tick(alert);
    EXPECT_EQ(done.count(), 1);
    // Ending the countdown leaves the label at 1; it never reads 0.
    EXPECT_EQ(alert.timeText(), QStringLiteral("Auto-closes in 1."));
}

TEST(FreqAlertMessage, TheRealCountdownEndsTheReminder)
{
    FakeCoreSettings settings;
    FreqAlertMessage alert(&settings, nullptr);
    // A five-unit interval lets setTimer(3) finish on its own within the 30-second wait. The extra
    // 50 ms wait then checks that the timer stopped after emitting once.
    alert.setTickInterval(5);
    QSignalSpy done(&alert, &FreqAlertMessage::messageReceived);
    alert.setTimer(3);
    ASSERT_TRUE(done.wait(30000));
    EXPECT_FALSE(done.wait(50));
    EXPECT_EQ(done.count(), 1);
}

TEST(FreqAlertMessage, WithoutATimeThereIsNoLabelAndNoAutomaticEnd)
{
    FakeCoreSettings settings;
    FreqAlertMessage alert(&settings, nullptr);
    alert.setTickInterval(5);
    QSignalSpy done(&alert, &FreqAlertMessage::messageReceived);
    // Zero means no countdown, so the label stays hidden and done is never emitted.
    alert.setTimer(0);
    EXPECT_FALSE(alert.isTimeLabelVisible());
    EXPECT_FALSE(done.wait(50));
}

TEST(FreqAlertMessage, CloseControlAndButtonReportDoneButLeaveTheWindowShown)
{
    FakeCoreSettings settings;
    FreqAlertMessage alert(&settings, nullptr);
    QSignalSpy done(&alert, &FreqAlertMessage::messageReceived);
    alert.showWindow();
    // close() returns false because the close was refused, yet done is still counted. The button
    // named "close" behaves the same way.
    EXPECT_FALSE(alert.close());
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(done.count(), 1);
    alert.findChild<QPushButton *>(QStringLiteral("close"))->click();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(done.count(), 2);
    alert.hideWindow();
    EXPECT_FALSE(alert.isVisible());
}

TEST(FreqAlertMessage, EachShowingDisplaysTheCurrentFrequencies)
{
    FakeCoreSettings settings;
    // Lowercase letters in the settings appear in upper case, so "a" and "b" display as "AB".
    settings.first = QLatin1Char('a');
    settings.second = QLatin1Char('b');
    FreqAlertMessage alert(&settings, nullptr);
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Base Frequency"));
    EXPECT_TRUE(plainText(alert).contains(QStringLiteral("AB")));
    EXPECT_TRUE(plainText(alert).contains(QStringLiteral("2. Press A, then B.")));
    EXPECT_FALSE(alert.getShownBeforeTakingScreenshot());

    // The letters change after construction, so "CD" can appear only if showWindow() rebuilt the
    // text.
    settings.first = QLatin1Char('C');
    settings.second = QLatin1Char('D');
    alert.showWindow();
    EXPECT_TRUE(plainText(alert).contains(QStringLiteral("CD")));
    EXPECT_TRUE(plainText(alert).contains(QStringLiteral("2. Press C, then D.")));
    EXPECT_TRUE(alert.getShownBeforeTakingScreenshot());
    alert.clearShownBeforeTakingScreenshot();
    EXPECT_FALSE(alert.getShownBeforeTakingScreenshot());
    EXPECT_TRUE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(FreqAlertMessage, WarnAgainFollowsTheCheckBoxUntilCleared)
{
    FakeCoreSettings settings;
    FreqAlertMessage alert(&settings, nullptr);
    auto *next = alert.findChild<QCheckBox *>(QStringLiteral("nextQ"));
    // The box starts unchecked. doesAlertToBeShown() follows it, and clearShowOnNext() unchecks
    // the box as well as clearing the result.
    EXPECT_FALSE(alert.doesAlertToBeShown());
    next->setChecked(true);
    EXPECT_TRUE(alert.doesAlertToBeShown());
    alert.clearShowOnNext();
    EXPECT_FALSE(alert.doesAlertToBeShown());
    EXPECT_FALSE(next->isChecked());
}

TEST(FreqAlertMessage, DestroyingItReportsDone)
{
    FakeCoreSettings settings;
    auto alert = std::make_unique<FreqAlertMessage>(&settings, nullptr);
    QSignalSpy done(alert.get(), &FreqAlertMessage::messageReceived);
    // reset() runs the destructor, which emits done exactly once.
    alert.reset();
    EXPECT_EQ(done.count(), 1);
}

// The code is centred by its paragraph, not pushed with spaces, and the text
// is sized so that it never scrolls.
TEST(FreqAlertMessage, TheCodeIsCentredAndTheTextFitsWithoutScrolling)
{
    FakeCoreSettings settings;
    settings.first = QLatin1Char('B');
    settings.second = QLatin1Char('C');
    FreqAlertMessage alert(&settings, nullptr);
    alert.showWindow();
    auto *text = alert.findChild<QTextEdit *>(QStringLiteral("mainText"));
    ASSERT_NE(text, nullptr);
    QTextBlock code;
    // This keeps the last block containing "BC". Requiring its text to be exactly "BC" rules out
    // centring by padding with spaces.
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(QStringLiteral("BC")))
            code = b;
    ASSERT_TRUE(code.isValid());
    EXPECT_EQ(code.text(), QStringLiteral("BC"));
    EXPECT_TRUE(code.blockFormat().alignment().testFlag(Qt::AlignHCenter));
    EXPECT_FALSE(text->verticalScrollBar()->isVisible());
    // The viewport may be up to two pixels shorter than the rounded-up document height and still
    // count as fitting.
    EXPECT_GE(text->viewport()->height() + 2, qCeil(text->document()->size().height()));
}
