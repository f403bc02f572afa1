#pragma once

// Names the calling thread for the system (top -H, /proc/<pid>/task/*/comm,
// debuggers), so the worker threads can be told apart and measured one by one.
class ThreadName final
{
public:
    // At most 15 characters are kept.
    static void setCurrent(const char *name);
};
