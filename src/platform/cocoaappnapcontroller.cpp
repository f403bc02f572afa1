/*
 * Counts, across the process, the controllers that hold an activity: a controller adds one when it
 * starts holding and takes it back when it stops or is destroyed.
 */
#include "cocoaappnapcontroller.h"

#include <atomic>

namespace {
std::atomic<int> s_heldActivities{0};
}

CocoaAppNapController::CocoaAppNapController(bool preventNap)
{
    resume(preventNap);
}

CocoaAppNapController::~CocoaAppNapController()
{
    resume(false);
}

void CocoaAppNapController::resume(bool preventNap)
{
    // Asking for the state already held changes nothing, so the shared count moves only on a real
    // change and never twice for one controller.
    if (preventNap == m_activityHeld)
        return;
    m_activityHeld = preventNap;
    s_heldActivities += preventNap ? 1 : -1;
}

int CocoaAppNapController::heldActivities()
{
    return s_heldActivities.load();
}
