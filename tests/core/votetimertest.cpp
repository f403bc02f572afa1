/*
 * These tests cover VoteTimer, which counts down from a wished duration, or counts up when that
 * duration is zero, and shows its time as minutes and seconds. Most tests use TimerFixture, which
 * swaps the timer's clock for a counter moved by hand, so elapsed time is exact and no real
 * waiting happens. The run-out tests instead use a real clock with very short seconds and wait for
 * the stopped signal. Other tests cover repeated start and stop, add and sub during and between
 * polls, and how a duration from retrieveSppDuration takes precedence over the settings' timer
 * time.
 */
#include "core/votetimer.h"
#include "settings/tallyosettings.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// A poll timer on a hand-driven clock; one timer second lasts 10 ms for the
// count-down's own timer.
struct TimerFixture {
    explicit TimerFixture(unsigned int duration)
        : timer(duration, 20)
    {
        // The lambda captures this, so the fixture must stay in place while the timer holds the
        // clock. It reads now, which advance() moves.
        timer.setClock([this] { return now; });
        timer.setSecondLength(10);
    }
    // Advances the clock by timer milliseconds.
    void advance(qint64 timerMilliseconds) { now += timerMilliseconds / 100; }

    // Ten clock units make one timer second. For example, advance(5000) adds 50 units, which reads
    // as 00:05, and the integer division drops any remainder under 100 ms.
    qint64 now = 1000000;
    VoteTimer timer;
};

} // namespace

TEST(VoteTimer, TimeStringsPadBothFieldsAndWidenMinutes)
{
    struct Case { qint64 ms; const char *text; };
    // In a count-up the elapsed time shows as zero-padded minutes and seconds with the seconds
    // truncated, so 75.9 s reads 01:15. Minutes grow past two digits, so 7200 s reads 120:00.
    const Case cases[] = {{5000, "00:05"}, {75900, "01:15"}, {599000, "09:59"}, {7200000, "120:00"}};
    for (const Case &c : cases) {
        TimerFixture f(0);
        f.timer.start();
        f.advance(c.ms);
        EXPECT_EQ(f.timer.getTimeString(), QString::fromLatin1(c.text)) << c.ms;
        // After stop the string must stay at the same value. The clock is not moved again, so any
        // change would come from the stop itself.
        f.timer.stop();
        EXPECT_EQ(f.timer.getTimeString(), QString::fromLatin1(c.text)) << "stopped " << c.ms;
    }
}

TEST(VoteTimer, CountDownReadsWholeSecondsLeft)
{
    TimerFixture f(60);
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountDown);
    f.timer.start();
    EXPECT_EQ(f.timer.getTime(), 60);
    EXPECT_EQ(f.timer.getTimeString(), QStringLiteral("01:00"));
    // 300 timer ms leaves 59.7 s of a 60 s count-down, and that reads 00:59, so the part second is
    // dropped rather than rounded up.
    f.advance(300);
    EXPECT_EQ(f.timer.getTimeString(), QStringLiteral("00:59"));
    f.timer.stop();
}

TEST(VoteTimer, ACountDownRunningOutStopsOnceAndReadsZero)
{
    // This test uses no fixture, so the real clock runs. With 5 ms seconds the 3-second count-down
    // ends in about 15 ms, well inside the 2 s wait.
    VoteTimer timer(3, 20);
    timer.setSecondLength(5);
    QSignalSpy stopped(&timer, &VoteTimer::stopped);
    QSignalSpy started(&timer, &VoteTimer::started);
    timer.start();
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(stopped.wait(2000));
    EXPECT_EQ(timer.getStatus(), VoteTimer::Stopped);
    EXPECT_EQ(timer.getTime(), 0);
    EXPECT_EQ(timer.getTimeString(), QStringLiteral("00:00"));
    EXPECT_TRUE(timer.isTimerAutoStopped());

    // A second stop after the automatic one is refused with a log line. Even after pending events
    // are processed, it adds no second stopped signal.
    LogCapture log;
    timer.stop();
    EXPECT_TRUE(log.contains(QStringLiteral("Trying to stop VoteTimer while status is not Started")));
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.count(), 1);
}

TEST(VoteTimer, ACountDownStoppedByHandEmitsNothing)
{
    TimerFixture f(30);
    QSignalSpy stopped(&f.timer, &VoteTimer::stopped);
    f.timer.start();
    // A stop by hand also reads zero and reports auto-stopped, yet unlike running out it sends no
    // stopped signal.
    f.timer.stop();
    EXPECT_EQ(f.timer.getTime(), 0);
    EXPECT_TRUE(f.timer.isTimerAutoStopped());
    EXPECT_FALSE(stopped.wait(50));
}

TEST(VoteTimer, StartWhileStartedIsIgnored)
{
    TimerFixture f(0);
    QSignalSpy started(&f.timer, &VoteTimer::started);
    f.timer.start();
    // After 4 s of counting up, the repeated start is only logged: there is no second started
    // signal and the time keeps counting from the first start.
    f.advance(4000);
    LogCapture log;
    f.timer.start();
    EXPECT_TRUE(log.contains(QStringLiteral("Trying to start VoteTimer while status is not Inactive")));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(f.timer.getTime(), 4);
}

TEST(VoteTimer, AddAndSubMoveTheEndOfARunningCountDown)
{
    TimerFixture f(60);
    f.timer.start();
    // Ten seconds into a 60 s count-down, add() raises the wished duration by 20 to 80, which
    // leaves 70 s. sub(5) then leaves 65 s.
    f.advance(10000);
    f.timer.add();
    EXPECT_EQ(f.timer.getWishedDuration(), 80u);
    EXPECT_EQ(f.timer.getTime(), 70);
    f.timer.sub(5);
    EXPECT_EQ(f.timer.getTime(), 65);
    f.timer.stop();
}

TEST(VoteTimer, SubbingMoreThanRemainsEndsThePollAtOnce)
{
    TimerFixture f(60);
    QSignalSpy stopped(&f.timer, &VoteTimer::stopped);
    f.timer.start();
    // At 40.5 s in, taking 30 from 60 would put the end before the time already gone. The wished
    // duration therefore becomes the 40 whole seconds elapsed, and the poll stops at once with one
    // stopped signal.
    f.advance(40500);
    f.timer.sub(30);
    EXPECT_EQ(f.timer.getWishedDuration(), 40u);
    ASSERT_TRUE(stopped.wait(500));
    EXPECT_EQ(stopped.count(), 1);
}

TEST(VoteTimer, AddAndSubInCountUpOnlyLog)
{
    TimerFixture f(0);
    f.timer.start();
    // In a count-up, add and sub are only logged, as 20 and -5. The elapsed 12 s and the zero
    // wished duration stay unchanged.
    f.advance(12000);
    LogCapture log;
    f.timer.add();
    f.timer.sub(5);
    EXPECT_TRUE(log.contains(QStringLiteral("rescheduling: 20")));
    EXPECT_TRUE(log.contains(QStringLiteral("rescheduling: -5")));
    EXPECT_EQ(f.timer.getTime(), 12);
    EXPECT_EQ(f.timer.getWishedDuration(), 0u);
}

TEST(VoteTimer, TimeAddedDuringOnePollIsGoneAtTheNext)
{
    TimerFixture f(30);
    f.timer.start();
    // The 15 s added during the first poll does not carry over, so the next start begins again
    // from the 30 s wished duration.
    f.timer.add(15);
    f.timer.stop();
    f.timer.start();
    EXPECT_EQ(f.timer.getTime(), 30);
    f.timer.stop();
}

TEST(VoteTimer, AWishedDurationBroughtToZeroBetweenPollsStartsACountUp)
{
    TimerFixture f(20);
    // Between polls, sub acts on the wished duration itself, and bringing it to 0 makes the next
    // start a count-up.
    f.timer.sub(20);
    EXPECT_EQ(f.timer.getWishedDuration(), 0u);
    f.timer.start();
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountUp);
    f.advance(3000);
    EXPECT_EQ(f.timer.getTime(), 3);
    f.timer.stop();
}

TEST(VoteTimer, SelfPacedDurationOverridesTheSettingsUntilReleased)
{
    TallyoSettings settings;
    settings.setTimerTime(45);
    TimerFixture f(45);
    f.timer.setSettings(&settings);

    // A duration of 0 from retrieveSppDuration gives a count-up. While that duration holds,
    // retrieveSettings with a timer time of 90 does not change the mode.
    f.timer.retrieveSppDuration(0);
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountUp);
    settings.setTimerTime(90);
    f.timer.retrieveSettings();
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountUp);

    // 600 then becomes the initial duration, and retrieveSppNoTimeLimit switches back to a
    // count-up.
    f.timer.retrieveSppDuration(600);
    EXPECT_EQ(f.timer.getInitialDuration(), 600u);
    f.timer.retrieveSppNoTimeLimit();
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountUp);

    // A duration of -1 releases the override, so the settings' 90 comes back as a count-down.
    // After that, a settings time of 0 gives a count-up.
    f.timer.retrieveSppDuration(-1);
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountDown);
    EXPECT_EQ(f.timer.getInitialDuration(), 90u);
    settings.setTimerTime(0);
    f.timer.retrieveSettings();
    EXPECT_EQ(f.timer.getTimerMode(), VoteTimer::CountUp);
}

TEST(VoteTimer, WithoutSettingsOrBeforeAStartItWarnsAndKeepsItsValues)
{
    TimerFixture f(25);
    LogCapture log;
    // No settings object was given, so retrieveSettings only logs a warning and the 25 s duration
    // stays. The timer also logs that it is neither started nor stopped.
    f.timer.retrieveSettings();
    EXPECT_TRUE(log.contains(QStringLiteral("Warning, settings are not set!")));
    EXPECT_EQ(f.timer.getTime(), 25);
    EXPECT_TRUE(log.contains(QStringLiteral("stopwatch but not started not stopped")));
}
