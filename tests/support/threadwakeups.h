#pragma once

#include <string>

// How often the threads of this process with a given name went to sleep
// of their own accord (the kernel's voluntary context switches). A thread
// that waits for an event adds one per event; one that polls on a timer
// adds one per tick, so the count over an idle stretch tells them apart.
class ThreadWakeups final
{
public:
    // -1 when no thread has that name.
    static long voluntarySwitches(const std::string &name);
    // Whether a thread of that name exists now.
    static bool exists(const std::string &name);
    // The switches of the named threads during an idle stretch of the given length.
    static long duringIdle(const std::string &name, int milliseconds);
};
