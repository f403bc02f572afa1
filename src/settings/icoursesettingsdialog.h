#pragma once

// What the pages and windows below the "Course Settings" dialog need of it:
// the gradebook window opens it at its Gradebook tab, the Gradebook page
// notes that the course's LMS type changed so the registration is sent again.
class ICourseSettingsDialog
{
public:
    virtual ~ICourseSettingsDialog() = default;

    virtual void displaySettingsWindow(bool bSetTabIndex = false, int index = 1) = 0;
    // Where the Gradebook tab sits: after the mobile tab when that is shown.
    virtual int gradebookTabIndex() = 0;
    virtual void noteLmsChanged() = 0;
};
