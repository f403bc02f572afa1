#include "platform/deliberateexit.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A lock with static lifetime that a thread keeps waiting on, as the
// application's connection threads do.
std::mutex g_sharedLock;
std::condition_variable g_sharedCondition;

void waitForeverInShortCycles()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(g_sharedLock);
        g_sharedCondition.wait_for(lock, std::chrono::milliseconds(1));
    }
}

} // namespace

TEST(DeliberateExitDeathTest, EndsWithTheGivenStatusWhileAThreadWaitsOnASharedLock)
{
    for (const int status : {-1, 0, 3}) {
        EXPECT_EXIT(
            {
                std::thread(waitForeverInShortCycles).detach();
                std::this_thread::yield();
                DeliberateExit::now(status);
            },
            ::testing::ExitedWithCode(status & 0xff), "")
            << status;
    }
}
