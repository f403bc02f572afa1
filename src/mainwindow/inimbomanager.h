#pragma once

// The cloud account and course state the main window asks about.
class INimboManager
{
public:
    virtual ~INimboManager() = default;

    // Signs in and asks the cloud service whether the current course is
    // enabled; false on any failure.
    virtual bool isNimboCourseEnabled() = 0;
    // The last recorded answer, without asking the service.
    virtual bool getClickerNimboEnabled() const = 0;
};
