#include "controllerfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The background registration sends call the Controller's registration
// operations from their own threads while start-up may still register
// cloud bases on the main thread.
TEST(ControllerRegistrationThreads, RegistrationCallsFromAWorkerWhileBasesAreAdded)
{
    ControllerFixture f;
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread worker([&] {
        while (!stop.load()) {
            ErrResp resp;
            QJsonObject unused;
            f.controller.getInstructorRegistrationServerTime(unused, true, resp, true);
            ++calls;
        }
    });
    // Wait for the worker's first call, then grow the base list under it.
    while (calls.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 200; ++i)
        f.add(TallyoInterface::NimboBase);
    const int before = calls.load();
    while (calls.load() < before + 2)
        std::this_thread::yield();
    stop = true;
    worker.join();

    // Each added base took part in the calls made after it joined, and
    // the last one in at least the final call.
    EXPECT_GT(f.bases.front()->count("getInstructorRegistrationServerTime"), 0);
    EXPECT_GT(f.bases.back()->count("getInstructorRegistrationServerTime"), 0);
}
