#pragma once

// Keeps the operating system from napping the application while an activity
// is held. Linux has no App Nap, so this only records whether the activity
// is held; callers behave exactly as they would on macOS.
class CocoaAppNapController final
{
public:
    explicit CocoaAppNapController(bool preventNap);
    ~CocoaAppNapController();

    CocoaAppNapController(const CocoaAppNapController &) = delete;
    CocoaAppNapController &operator=(const CocoaAppNapController &) = delete;

    // true begins the activity that prevents App Nap, false ends it.
    void resume(bool preventNap);
    bool isActivityHeld() const { return m_activityHeld; }

    // Number of controllers holding an activity in this process.
    static int heldActivities();

private:
    bool m_activityHeld = false;
};
