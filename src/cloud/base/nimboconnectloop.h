#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>

// The cloud base's connect loop runs while this is true; it sleeps on the
// condition between attempts, so clearing the flag must be followed by a
// notify_all on the condition.
extern std::atomic<bool> bGlobalNimboBaseConnectLoop;
extern boost::mutex globalNimboConnectMutex;
extern boost::condition_variable globalNimboConnectCond;

// Whether instructor registration is offered; it always is in this application.
extern std::atomic<bool> bGlobalEnableInstructorRegistration;

// Clears the flag and wakes the loop so that it ends.
void stopNimboConnectLoop();
