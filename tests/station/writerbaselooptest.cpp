/*
 * Tests WriterBaseLoop on a FakeHID: a report queued before run is still sent, reports go out in
 * order with the pause between them, and stop ends a writer that has nothing to send.
 */
#include "fakehid.h"
#include "station/usb/sleeperboost.h"
#include "station/usb/writerbaseloop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Polls every 2 ms, up to 1000 times (about 2 s), until count reports exist. It returns either
// way, so the assertions catch any shortfall.
void waitForReports(const FakeHID &hid, size_t count)
{
    for (int i = 0; i < 1000 && hid.reports().size() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(WriterBaseLoopTest, ReportQueuedBeforeTheWriterWaitsIsStillSent)
{
    FakeHID hid;
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0});
    WriterBaseLoop writer(&hid, &sleeper, 64);
    // Only byte 2 differs between reports, and it is the byte the tests check.
    unsigned char report[64] = {0, 1, 0x12};
    writer.addCommandToQueue(report); // before run(): no wake-up to catch
    std::thread thread([&] { writer.run(); });
    waitForReports(hid, 1);
    writer.stop();
    thread.join();
    ASSERT_EQ(hid.reports().size(), 1u);
    EXPECT_EQ(hid.reports()[0][2], 0x12);
}

TEST(WriterBaseLoopTest, ReportsGoOutInOrderWithTheMidPauseBetween)
{
    FakeHID hid;
    // The second duration, 40 ms, is the pause between reports. Three reports give two pauses,
    // hence the 80 ms floor below.
    SleeperBoost sleeper(SleeperBoost::Durations{1, 40, 1, 0, 0});
    WriterBaseLoop writer(&hid, &sleeper, 64);
    std::thread thread([&] { writer.run(); });
    const auto start = std::chrono::steady_clock::now();
    for (unsigned char value : {0x10, 0x11, 0x12}) {
        unsigned char report[64] = {0, 1, value};
        writer.addCommandToQueue(report);
    }
    waitForReports(hid, 3);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    writer.stop();
    thread.join();
    const auto reports = hid.reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0][2], 0x10);
    EXPECT_EQ(reports[1][2], 0x11);
    EXPECT_EQ(reports[2][2], 0x12);
    EXPECT_GE(elapsed, std::chrono::milliseconds(80)); // two pauses before the third report
}

TEST(WriterBaseLoopTest, StopEndsAnIdleWriter)
{
    FakeHID hid;
    // Default durations. No report is queued, so stop alone must end run.
    SleeperBoost sleeper;
    WriterBaseLoop writer(&hid, &sleeper, 64);
    std::thread thread([&] { writer.run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    writer.stop();
    thread.join();
    EXPECT_TRUE(hid.reports().empty());
}

} // namespace
