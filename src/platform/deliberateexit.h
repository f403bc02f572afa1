#pragma once

// Ends the process with a given status where the application must stop (a
// write it cannot go on without). Other threads of the application may still
// be running and waiting on shared locks: running the exit-time destructors
// under them would destroy those locks and end in an abort instead of the
// status. So the process leaves without them, after flushing the standard
// streams; every log file is already flushed line by line.
class DeliberateExit final
{
public:
    [[noreturn]] static void now(int status);
};
