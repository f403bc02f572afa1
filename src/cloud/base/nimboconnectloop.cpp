/*
 * Defines the connect loop's shared run flag, its mutex and condition, and the registration
 * switch.
 */
#include "nimboconnectloop.h"

std::atomic<bool> bGlobalNimboBaseConnectLoop{true};
boost::mutex globalNimboConnectMutex;
boost::condition_variable globalNimboConnectCond;
std::atomic<bool> bGlobalEnableInstructorRegistration{true};

void stopNimboConnectLoop()
{
    bGlobalNimboBaseConnectLoop = false;
    // Notifying while holding the mutex keeps a waiter from missing the wake.
    boost::lock_guard<boost::mutex> lock(globalNimboConnectMutex);
    globalNimboConnectCond.notify_all();
}
