/*
 * Checks that OnlineMonitor starts online and follows onlineStateChanged, with the offline state
 * read back from a second thread that is joined before the check.
 */
#include "settings/onlinemonitor.h"

#include <gtest/gtest.h>

#include <thread>

TEST(OnlineMonitor, OnlineUntilToldOtherwise)
{
    OnlineMonitor monitor;
    EXPECT_TRUE(monitor.isOnline());
    monitor.onlineStateChanged(false);
    bool seenFromThread = true;
    std::thread reader([&] { seenFromThread = monitor.isOnline(); });
    reader.join();
    EXPECT_FALSE(seenFromThread);
    monitor.onlineStateChanged(true);
    EXPECT_TRUE(monitor.isOnline());
}
