/*
 * Checks SleeperBoost's pauses. It uses lower bounds on the time taken where a pause must last,
 * and upper bounds where it must return at once. It also checks that a pause ends early when a
 * boost thread is interrupted.
 */
#include "station/usb/sleeperboost.h"

#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>

#include <chrono>
#include <functional>

namespace {

long long elapsedMs(const std::function<void()> &pause)
{
    const auto start = std::chrono::steady_clock::now();
    pause();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(SleeperBoostTest, NamedPausesLastTheirDurations)
{
    // A configurable duration of 25 ms; the named pauses have fixed minimums checked below.
    SleeperBoost sleeper(25);
    EXPECT_GE(elapsedMs([&] { sleeper.shortSleep(); }), 10);
    EXPECT_GE(elapsedMs([&] { sleeper.midSleep(); }), 40);
    EXPECT_GE(elapsedMs([&] { sleeper.longSleep(); }), 100);
    EXPECT_GE(elapsedMs([&] { sleeper.configurableSleep(); }), 25);
    // The unit letter decides the scale: 2000 with 'u' must take at least 2 ms, while an
    // unrecognised letter or a zero count returns within 5 ms.
    EXPECT_GE(elapsedMs([&] { sleeper.sleep(2000, 'u'); }), 2);
    EXPECT_LT(elapsedMs([&] { sleeper.sleep(5, 'x'); }), 5);
    EXPECT_LT(elapsedMs([&] { sleeper.sleep(0, 'm'); }), 5);
    // A default-built sleeper's configurable pause returns at once.
    EXPECT_LT(elapsedMs([] { SleeperBoost().configurableSleep(); }), 5);
}

TEST(SleeperBoostTest, DurationsAreSettableAndPausesInterruptible)
{
    // All durations zero, so even the longest pauses return at once.
    SleeperBoost quick(SleeperBoost::Durations{0, 0, 0, 0, 0});
    EXPECT_LT(elapsedMs([&] {
                  quick.longSleep();
                  quick.veryVeryLongSleep();
              }),
              5);
    SleeperBoost sleeper;
    bool interrupted = false;
    // veryVeryLongSleep() is an interruption point, so interrupt() makes it throw
    // thread_interrupted out of the pause.
    boost::thread thread([&] {
        try {
            sleeper.veryVeryLongSleep();
        } catch (const boost::thread_interrupted &) {
            interrupted = true;
        }
    });
    const long long ms = elapsedMs([&] {
        thread.interrupt();
        thread.join();
    });
    EXPECT_TRUE(interrupted);
    EXPECT_LT(ms, 1000);
}

} // namespace
