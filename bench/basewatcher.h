/*
 * Holds what the USB base benchmarks share. OpenWatcher is a base-events listener whose only state
 * is a flag: baseIsOpen sets it, baseDisconnected clears it, and every other event is ignored.
 * processCpuSeconds reads the CPU time used by the whole process.
 */
#pragma once

// What the USB base benchmarks share: a listener that tracks whether the base
// is open, and the process's CPU time.
#include "core/ibasemanagementevents.h"

#include <atomic>
#include <ctime>

namespace basebench {

class OpenWatcher final : public IBaseManagementEvents
{
public:
    // Atomic, so the thread delivering base events can write it while another thread reads it
    // without a data race. It starts false until baseIsOpen is called.
    std::atomic<bool> open{false};
    void baseOpening() override {}
    void baseIsOpen() override { open = true; }
    void baseDisconnected() override { open = false; }
    void basePingFailed() override {}
    void frequenciesAreFree() override {}
    void frequenciesAreOccupied() override {}
    void instructorRemoteCommandReceived(ClickerID, VoteAnswer) override {}
    void instructorRemoteCommandStartStopSelect() override {}
    void instructorRemoteCommandShowResults() override {}
    void instructorRemoteCommandNext() override {}
    void instructorRemoteCommandPrev() override {}
    void instructorRemoteCommandSelectAnswer() override {}
    void instructorRemoteCommandLeft() override {}
    void instructorRemoteCommandRight() override {}
    void instructorRemoteCommandUp() override {}
    void instructorRemoteCommandDown() override {}
    void instructorRemoteCommandPrevBis() override {}
    void instructorRemoteCommandNextBis() override {}
    void instructorRemoteCommandUnrecognized() override {}
    void instructorRemoteCommandPressedTwice() override {}
};

inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds as a fraction: for example, tv_sec 2 and tv_nsec 500000000
    // give 2.5. CLOCK_PROCESS_CPUTIME_ID counts every thread of the process.
    return t.tv_sec + t.tv_nsec / 1e9;
}

} // namespace basebench
